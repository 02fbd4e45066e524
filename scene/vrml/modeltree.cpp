// Model tree: making, linking, finding, hiding and freeing object and polygon nodes of the two scene lists.
#include "scene/vrml/modeltree.h"
#include "core/uistate.h"

#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "core/Tcl.h"
#include "core/localtext.h"
#include "core/native_windows.h"
#include "scene/kinematics.h"

// The scene list, the one used outside the chooser modes that activeSceneList tests for.
ObjectNode *qScene;
// The object chooser's list, used only in the chooser modes that activeSceneList tests for.
ObjectNode *qScene_CO;
ObjectNode *currentObjectNode;
PolyNode *currentPolyNode;
ObjectNode *fileRootNode;
// Shared by both lists: it is reset to 0 whenever either list gets its first node, and is raised
// by one for each later node.
int vrmlNodeCounter;

static const char NO_MEMORY[] = "Error: No memory for VRML parser\n";

// Every operation here that takes no list goes through this. A change of qMode.main between two
// allocations therefore sends them to different lists.
ObjectNode **activeSceneList() {
  return qMode.main == MAIN_CHOOSER || qMode.main == MAIN_CHOOSER_PICK ? &qScene_CO : &qScene;
}

// Counts each step that lastListNode and lastBrother take along next or brother links.
long modelTreeLinkSteps;

// Returns null for an empty list. Otherwise it follows next from the head, so each call walks the
// whole flat chain.
ObjectNode *lastListNode(ObjectNode *head) {
  for (; head && head->next; modelTreeLinkSteps++) head = head->next;
  return head;
}

// The node must not be null. It follows brother links to the youngest sibling.
static ObjectNode *lastBrother(ObjectNode *node) {
  for (; node->brother; modelTreeLinkSteps++) node = node->brother;
  return node;
}

static PolyNode *lastBrother(PolyNode *node) {
  for (; node->brother; modelTreeLinkSteps++) node = node->brother;
  return node;
}

// Links node as the youngest child of parent.
static void linkChild(PolyNode *parent, PolyNode *node) {
  // lastChild lets the node be added after the youngest child without a walk, so siblings stay in
  // creation order.
  if (parent->lastChild) parent->lastChild->brother = node;
  else parent->child = node;
  parent->lastChild = node;
  node->parent = parent;
}

// The current polygon node is the one node that carries POLY_CURRENT.
void setCurrentPolyNode(PolyNode *node) {
  // The old mark is cleared before the pointer moves, so these calls leave the flag on one node
  // only. A null node just drops the mark.
  if (currentPolyNode) currentPolyNode->flags &= ~POLY_CURRENT;
  currentPolyNode = node;
  if (node) node->flags |= POLY_CURRENT;
}

// The node is appended to its owner's ownedPolys chain. freeObjectNode frees polygon nodes through
// that chain, so the shape of the polygon tree does not matter when freeing. With a null owner the
// node is in no chain.
static PolyNode *newPolyNode(ObjectNode *owner) {
  PolyNode *node = static_cast<PolyNode *>(qAlloc(sizeof(PolyNode)));
  if (!node) return nullptr;
  node->textureIndex = -1;
  if (owner) {
    if (owner->lastPoly) owner->lastPoly->next = node;
    else owner->ownedPolys = node;
    owner->lastPoly = node;
  }
  return node;
}

// Returns 0 on success. It returns 1 when the object node cannot be made, and then nothing is
// linked. It returns 2 when its first polygon node cannot be made; the object node is then already
// linked and current.
int allocObjectNodeIn(ObjectNode **list, const char *name, int objectIndex, int how) {
  ObjectNode *node = static_cast<ObjectNode *>(qAlloc(sizeof(ObjectNode)));
  if (!node) {
    qMsg(QMSG_ERROR, NO_MEMORY);
    return 1;
  }
  // For an empty list the node becomes the head and gets number 0. After that each new node gets
  // the counter raised by one: 1, 2, and so on.
  if (!*list) {
    *list = node;
    vrmlNodeCounter = 0;
  } else {
    ObjectNode *anchor = nullptr;
    switch (how) {
      case LINK_BROTHER:
        // The node is added after the youngest brother of the current node, or of the list head
        // when there is none, and shares that brother's parent.
        anchor = currentObjectNode ? lastBrother(currentObjectNode) : lastBrother(*list);
        anchor->brother = node;
        node->parent = anchor->parent;
        break;
      case LINK_CHILD:
        // With no current node, a child request falls back to a top-level brother of the head.
        if (!currentObjectNode) {
          anchor = lastBrother(*list);
          anchor->brother = node;
        } else if (currentObjectNode->child) {
          lastBrother(currentObjectNode->child)->brother = node;
          node->parent = currentObjectNode;
        } else {
          currentObjectNode->child = node;
          node->parent = currentObjectNode;
        }
        break;
      // The node is added after the last of the head's brothers and takes that brother's parent.
      case LINK_TOP_LEVEL:
        anchor = lastBrother(*list);
        anchor->brother = node;
        node->parent = anchor->parent;
        break;
      // An unknown kind is reported but is not rejected. The node gets no tree link, yet it still
      // joins the flat chain and gets a number.
      default:
        qMsg(QMSG_ERROR, "Wrong type (=%d) in AllocObjectNode()\n", how);
        break;
    }
    // Every node joins the flat chain, whatever its tree link.
    lastListNode(*list)->next = node;
    vrmlNodeCounter++;
  }
  // The name is cut to fit the buffer, and a null name gives an empty string.
  snprintf(node->name, sizeof node->name, "%s", name ? name : "");
  node->number = vrmlNodeCounter;
  node->objectIndex = objectIndex;
  // The new node becomes current, so a later LINK_CHILD call nests under it.
  currentObjectNode = node;
  // Each object node starts with one root polygon node, which becomes current.
  PolyNode *poly = newPolyNode(node);
  if (!poly) {
    qMsg(QMSG_ERROR, NO_MEMORY);
    return 2;
  }
  node->poly = poly;
  setCurrentPolyNode(poly);
  return 0;
}

int AllocObjectNode(const char *name, int objectIndex, int how) {
  return allocObjectNodeIn(activeSceneList(), name, objectIndex, how);
}

// Returns 18 for a kind outside POLY_BROTHER..POLY_CHILD_UNCHAINED and 17 when out of memory. The
// owner is the current object node.
int AllocPolyNode(int kind) {
  if (kind < POLY_BROTHER || kind > POLY_CHILD_UNCHAINED) {
    qMsg(QMSG_ERROR, localText(45), kind, "AllocPolyNode");
    return 18;
  }
  PolyNode *node = newPolyNode(currentObjectNode);
  if (!node) {
    qMsg(QMSG_ERROR, NO_MEMORY);
    return 17;
  }
  PolyNode *at = currentPolyNode;
  // The UNCHAINED kinds are linked here exactly like their plain kinds. A brother goes under the
  // current node's parent, or after the last root-level sibling when it has no parent.
  if (at && (kind == POLY_BROTHER || kind == POLY_BROTHER_UNCHAINED)) {
    if (at->parent) linkChild(at->parent, node);
    else lastBrother(at)->brother = node;
  } else if (at) {
    // With no current polygon node, the new node stays out of every tree but is still owned and
    // made current.
    linkChild(at, node);
  }
  setCurrentPolyNode(node);
  return 0;
}

// Null blocks and counts of zero or less are skipped. qFree needs the byte size, so count times
// element must match the size at allocation.
static void freeArray(void *block, int count, size_t element) {
  if (block && count > 0) qFree(block, size_t(count) * element);
}

static void freePolyNode(PolyNode *p) {
  // The sizes match copyList in store.cpp, which allocates count times element and sets the count
  // only when the copy succeeds.
  freeArray(p->coordIndex, p->coordIndexCount, sizeof(int32_t));
  freeArray(p->normalIndex, p->normalIndexCount, sizeof(int32_t));
  freeArray(p->texCoordIndex, p->texCoordIndexCount, sizeof(int32_t));
  freeArray(p->colorIndex, p->colorIndexCount, sizeof(int32_t));
  freeArray(p->coords, p->coordCount, sizeof(double[3]));
  freeArray(p->normals, p->normalCount, sizeof(double[3]));
  freeArray(p->colors, p->colorCount, sizeof(double[3]));
  freeArray(p->texCoords, p->texCoordCount, sizeof(double[2]));
  qFree(p, sizeof(PolyNode));
}

// The joint table points into object nodes: a record that points into a freed node is cleared.
static void forgetJoints(const std::unordered_set<const void *> &freed) {
  // The cost is records times joints times freed nodes. Joint pointers are only compared as
  // addresses and are never read through, so pointers into memory that is already freed are fine.
  for (InvKinRecord &record : invKinTable) {
    bool stale = false;
    for (double *&joint : record.joint) {
      if (!joint) continue;
      for (const void *node : freed) {
        const char *begin = static_cast<const char *>(node);
        const char *at = reinterpret_cast<const char *>(joint);
        // A joint address counts as inside a node from its first byte up to, but not including,
        // the byte sizeof(ObjectNode) past it.
        if (at >= begin && at < begin + sizeof(ObjectNode)) stale = true;
      }
    }
    if (stale) record = InvKinRecord{};
  }
}

static void freeObjectNode(ObjectNode *node) {
  // next is saved before each free because the node holding it is freed.
  for (PolyNode *p = node->ownedPolys; p;) {
    PolyNode *next = p->next;
    if (currentPolyNode == p) currentPolyNode = nullptr;
    freePolyNode(p);
    p = next;
  }
  // The globals are cleared so that none of them points into freed memory afterwards.
  if (currentObjectNode == node) currentObjectNode = nullptr;
  if (fileRootNode == node) fileRootNode = nullptr;
  // The block was made for roundShapeRoom records, not roundShapeCount, so its size is computed
  // from roundShapeRoom.
  if (node->roundShapes) qFree(node->roundShapes, sizeof(RoundShapeList) * size_t(node->roundShapeRoom));
  qFree(node, sizeof(ObjectNode));
}

static void freeChain(ObjectNode *first) {
  // The display lists are deleted first, because that step reads ownLists and roundShapes from
  // nodes that are still alive.
  deleteVRMLDisplayLists(first);
  std::unordered_set<const void *> freed;
  for (ObjectNode *n = first; n;) {
    ObjectNode *next = n->next;
    // The address is recorded before the free, because forgetJoints only needs the addresses.
    freed.insert(n);
    freeObjectNode(n);
    n = next;
  }
  forgetJoints(freed);
}

void freeObjectList(ObjectNode **head) {
  freeChain(*head);
  *head = nullptr;
  currentObjectNode = nullptr;
  currentPolyNode = nullptr;
  fileRootNode = nullptr;
}

// last->next is cut before the scan, so the scan walks only the kept nodes. Any brother or child
// link from them into the dropped part is cleared. The polygon nodes of kept nodes are not
// touched.
void freeNodesAfter(ObjectNode *last) {
  ObjectNode **list = activeSceneList();
  ObjectNode *first = last ? last->next : *list;
  if (!first) return;
  std::unordered_set<const ObjectNode *> dropped;
  for (ObjectNode *n = first; n; n = n->next) dropped.insert(n);
  if (last) {
    last->next = nullptr;
    for (ObjectNode *n = *list; n; n = n->next) {
      if (dropped.count(n->brother)) n->brother = nullptr;
      if (dropped.count(n->child)) n->child = nullptr;
    }
  } else {
    *list = nullptr;
  }
  freeChain(first);
}

ObjectNode *findSceneNode(int objectIndex, int number) {
  for (ObjectNode *n = *activeSceneList(); n; n = n->next)
    if (number == -17 ? n->objectIndex == objectIndex : n->number == number) return n;
  return nullptr;
}

void hideSceneNodes(const char *name) {
  if (!name) return;
  int walked = 0;
  // Every node whose name matches exactly is hidden, not only the first one. The walk stops after
  // MAX_NODES_WALKED nodes.
  for (ObjectNode *n = *activeSceneList(); n && walked++ < MAX_NODES_WALKED; n = n->next)
    if (strcmp(n->name, name) == 0) n->flags |= NODE_HIDDEN;
}

void setSceneNodePosition(ObjectNode *node, const double position[3]) {
  // A null node is ignored.
  if (!node) return;
  for (int i = 0; i < 3; i++) node->position[i] = position[i];
}
