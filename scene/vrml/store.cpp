// VRML model store: the parse buffers, the Inline list and the PROTO field buffer, the file loader that
// runs the parser over a model and its Inline files, finishing geometry nodes, loading models by name
// and compiling their display lists.
#include <GL/gl.h>
#include <GL/glx.h>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

#include "core/figuregeometry.h"
#include "core/Tcl.h"
#include "core/uistate.h"
#include "core/userfiles.h"
#include "core/localtext.h"
#include "core/native_windows.h"
#include "core/utils.h"
#include "pattern/store.h"
#include "pattern/throws.h"
#include "scene/figures.h"
#include "scene/kinematics.h"
#include "scene/objects.h"
#include "scene/textures.h"
#include "scene/vrml/reader.h"
#include "scene/vrml_renderer.h"


// Each entry's width and capacity fix its buffer size. The first four entries hold doubles of
// width 3 or 2, and the last four hold int32 indices. isIndexList depends on this order.
ParseList parseLists[LIST_COUNT] = {
    {nullptr, nullptr, 3, VRML_MAX_COORDS, 0, "VRML_MAX_COORDS exceeded! Too many coords.\n"},
    {nullptr, nullptr, 3, VRML_MAX_COORDS, 0, "VRML_MAX_COORDS exceeded! Too many colors.\n"},
    {nullptr, nullptr, 2, VRML_MAX_COORDS, 0, "VRML_MAX_COORDS exceeded! Too many TextureCoordinates.\n"},
    {nullptr, nullptr, 3, VRML_MAX_NORMALS, 0, "VRML_MAX_NORMALS exceeded! Too many normals.\n"},
    {nullptr, nullptr, 1, VRML_MAX_INDEX, 0, "VRML_MAX_INDEX exceeded! Too many coordIndices.\n"},
    {nullptr, nullptr, 1, VRML_MAX_INDEX, 0, "VRML_MAX_INDEX exceeded! Too many normalIndices.\n"},
    {nullptr, nullptr, 1, VRML_MAX_INDEX, 0, "VRML_MAX_INDEX exceeded! Too many texCoordIndices.\n"},
    {nullptr, nullptr, 1, VRML_MAX_INDEX, 0, "VRML_MAX_INDEX exceeded! Too many colorIndices.\n"},
};

// The inline array has a fixed size, so inlineList never moves. inlineCount is the number of
// entries in use.
static InlineEntry inlineEntries[VRML_INLINE_MAX];
InlineEntry *inlineList = inlineEntries;
int inlineCount;

// The PROTO field array is fixed too, so emptying or freeing it only resets protoFieldCount.
static ProtoField protoFieldBuffer[PROTO_FIELD_MAX];
ProtoField *protoFields = protoFieldBuffer;
int protoFieldCount;

// ---- buffers -------------------------------------------------------------------------------------

static size_t listBytes(const ParseList &list) {
  // For example, a width-3 list of capacity 1000 takes 24000 bytes, and a width-1 list takes 4000
  // bytes.
  return size_t(list.capacity) * (list.width == 1 ? sizeof(int32_t) : sizeof(double) * size_t(list.width));
}

// This relies on the index lists following all value lists, from LIST_COORD_INDEX on.
static bool isIndexList(int i) { return i >= LIST_COORD_INDEX; }

int vrmlParseBuffers(int op) {
  // Lists that already have a buffer are skipped, so a repeated call is cheap. On failure it
  // returns the failing list's position plus one, and the earlier buffers stay allocated.
  if (op == BUFFER_ALLOC) {
    for (int i = 0; i < LIST_COUNT; i++) {
      ParseList &list = parseLists[i];
      if (list.values || list.indices) continue;
      void *block = qAlloc(listBytes(list));
      if (!block) return i + 1;
      if (isIndexList(i)) list.indices = static_cast<int32_t *>(block);
      else list.values = static_cast<double *>(block);
    }
    return 0;
  }
  if (op == BUFFER_FREE) {
    for (ParseList &list : parseLists) {
      // Each buffer is freed with the same byte count used to allocate it, and its count is reset.
      if (list.values) qFree(list.values, listBytes(list));
      if (list.indices) qFree(list.indices, listBytes(list));
      list.values = nullptr;
      list.indices = nullptr;
      list.count = 0;
    }
    return 0;
  }
  // Any other op is reported and returns -17.
  qMsg(QMSG_ERROR, localText(45), op, "vrmlParseBuffers");
  return -17;
}

int vrmlInlineList(int op, const char *name, PolyNode *poly, ObjectNode *object) {
  switch (op) {
    case INLINE_APPEND: {
      // Returns the new count, 1 or more, or -17 when the list is full. The name is cut to fit.
      if (inlineCount >= VRML_INLINE_MAX) return -17;
      InlineEntry &entry = inlineList[inlineCount];
      snprintf(entry.name, sizeof entry.name, "%s", name);
      entry.poly = poly;
      entry.object = object;
      return ++inlineCount;
    }
    case BUFFER_EMPTY: inlineCount = 0; return 0;
    default: return -17;
  }
}

int qPROTObuffer(int op) {
  // Both ops only reset the count, because the buffer is static.
  if (op == BUFFER_EMPTY || op == BUFFER_FREE) {
    protoFieldCount = 0;
    return 0;
  }
  qMsg(QMSG_ERROR, localText(45), op, "qPROTObuffer");
  return 1;
}

// ---- object properties for the pattern engine ----------------------------------------------------

static int nodeProperty(int model, int property) {
  // Looks up the first node of the model by objectIndex. Every property is 0 when no such node
  // exists.
  const ObjectNode *node = findSceneNode(model, -17);
  if (!node) return 0;
  switch (property) {
    case 1: return 1;
    case 2: return node->flags & NODE_TURN_ALL ? 1 : 0;
    // A spherical node reports 4, not 1.
    case 3: return node->flags & NODE_SPHERICAL ? 4 : 0;
    case 4: {
      double mm = node->handle * 1000;
      // The negated test also catches NaN. For example, a handle of -0.0325 m gives -32.5 mm,
      // which the int conversion cuts to -32.
      if (!(std::fabs(mm) < 1e6)) return 0;
      return int(mm);
    }
    case 5: return node->type;
    default: return 0;
  }
}

// The buffers the reader needs, made once; the pattern engine reads object properties from the scene.
static int readerReady() {
  // The callback is set on every call. Returns 3 when a parse buffer cannot be made.
  vrmlObjectProperty = nodeProperty;
  if (vrmlParseBuffers(BUFFER_ALLOC)) {
    qMsg(QMSG_DEBUG, "no mem for VRML parse buffer\n");
    return 3;
  }
  return 0;
}

int allocVRMLBuffers() {
  // With no current node, the next node is linked at the top level of its list rather than under a
  // node from an earlier read.
  currentObjectNode = nullptr;
  return readerReady();
}

// Frees both lists, then the reader's buffers, the Inline list, the PROTO fields and the scanner.
void freeVRMLAll() {
  freeObjectList(&qScene);
  freeObjectList(&qScene_CO);
  vrmlParseBuffers(BUFFER_FREE);
  vrmlInlineList(BUFFER_EMPTY, nullptr, nullptr, nullptr);
  qPROTObuffer(BUFFER_FREE);
  freeProtos();
  vrmlScannerFree();
}

void resetVRMLScene() {
  // Only the scene list is freed; the chooser's list and the parse buffers stay. Every IK record
  // is cleared, not only the ones that pointed into freed nodes.
  freeObjectList(&qScene);
  vrmlInlineList(BUFFER_EMPTY, nullptr, nullptr, nullptr);
  qPROTObuffer(BUFFER_EMPTY);
  freeProtos();
  for (InvKinRecord &record : invKinTable) record = InvKinRecord{};
}

// ---- finishing a geometry node -------------------------------------------------------------------

template <typename T>
static T *copyList(const void *source, int count, size_t element) {
  // A count of zero or less gives null without allocating. Callers set the count to 0 whenever
  // null comes back, so pointer and count always agree for freeArray.
  if (count <= 0) return nullptr;
  T *copy = static_cast<T *>(qAlloc(size_t(count) * element));
  if (!copy) {
    qMsg(QMSG_ERROR, "Error: No memory for VRML parser\n");
    return nullptr;
  }
  memcpy(copy, source, size_t(count) * element);
  return copy;
}

static int32_t *copyIndices(int list, int32_t &count) {
  const ParseList &source = parseLists[list];
  int32_t *copy = copyList<int32_t>(source.indices, source.count, sizeof(int32_t));
  count = copy ? source.count : 0;
  return copy;
}

template <typename T>
static T *copyValues(int list, int32_t &count) {
  const ParseList &source = parseLists[list];
  T *copy = copyList<T>(source.values, source.count, sizeof(T));
  count = copy ? source.count : 0;
  return copy;
}

// Every index names an element of its list (or is -1, the end of a face).
static bool indicesInRange(const int32_t *indices, int count, int size, const char *what) {
  // For example, with size 4 the indices 0 to 3 and -1 pass, while 4 or -2 fails. Only the first
  // bad index is reported. A null list with count 0 passes.
  for (int i = 0; i < count; i++) {
    if (indices[i] >= -1 && indices[i] < size) continue;
    vrmlReaderError(formatText("%s %d is not below the %d elements of its list", what, indices[i], size).c_str());
    return false;
  }
  return true;
}

static int faceCount(const PolyNode *p) {
  int faces = 0;
  for (int i = 0; i < p->coordIndexCount; i++)
    if (p->coordIndex[i] == -1 || i == p->coordIndexCount - 1) faces++;
  return faces;
}

// A list of values without its own index list is indexed like the coordinates, as in VRML.
static int32_t *coordIndexCopy(const PolyNode *p, int32_t &count) {
  int32_t *copy = copyList<int32_t>(p->coordIndex, p->coordIndexCount, sizeof(int32_t));
  count = copy ? p->coordIndexCount : 0;
  return copy;
}

int finishGeometry() {
  // The current polygon node takes copies of the parse buffers. Without a current polygon node it
  // returns VRML_STOP_NODE.
  PolyNode *p = currentPolyNode;
  if (!p) return VRML_STOP_NODE;
  p->coords = copyValues<double[3]>(LIST_COORDS, p->coordCount);
  p->normals = copyValues<double[3]>(LIST_NORMALS, p->normalCount);
  if (!p->normalCount) p->flags |= POLY_NO_NORMALS;
  p->coordIndex = copyIndices(LIST_COORD_INDEX, p->coordIndexCount);
  p->colorIndex = copyIndices(LIST_COLOR_INDEX, p->colorIndexCount);
  p->texCoordIndex = copyIndices(LIST_TEX_COORD_INDEX, p->texCoordIndexCount);
  // A zero scale component becomes 1, so the texture does not collapse to a point.
  for (double &scale : p->textureScale)
    if (scale == 0) scale = 1.0;
  p->normalIndex = copyIndices(LIST_NORMAL_INDEX, p->normalIndexCount);
  p->colors = copyValues<double[3]>(LIST_COLORS, p->colorCount);
  p->texCoords = copyValues<double[2]>(LIST_TEX_COORDS, p->texCoordCount);

  if (p->flags & POLY_FACE_SET) {
    // Normals reuse coordIndex unless normalPerVertex is 2 (FALSE). Colours reuse it only when
    // colorPerVertex is 1. Texture coordinates always reuse it when they have no own index list.
    if (!p->normalIndexCount && p->normalCount && p->normalPerVertex != 2)
      p->normalIndex = coordIndexCopy(p, p->normalIndexCount);
    if (!p->colorIndexCount && p->colorCount && p->colorPerVertex == 1)
      p->colorIndex = coordIndexCopy(p, p->colorIndexCount);
    if (!p->texCoordIndexCount && p->texCoordCount) p->texCoordIndex = coordIndexCopy(p, p->texCoordIndexCount);
    if (!p->colorCount) p->colorPerVertex = 0;
    if (!p->texCoordIndexCount) p->textureIndex = TEXTURE_NONE;
    // The check runs after the index lists are derived, so borrowed copies are tested too. For
    // example, a coordIndex that refers to 8 coordinates fails as normalIndex when there are only
    // 5 normals.
    if (!indicesInRange(p->coordIndex, p->coordIndexCount, p->coordCount, "coordIndex") ||
        !indicesInRange(p->normalIndex, p->normalIndexCount, p->normalCount, "normalIndex") ||
        !indicesInRange(p->colorIndex, p->colorIndexCount, p->colorCount, "colorIndex") ||
        !indicesInRange(p->texCoordIndex, p->texCoordIndexCount, p->texCoordCount, "texCoordIndex"))
      return VRML_STOP_BAD_DATA;
    // Per-face colours need one colour for each face. For example, 3 colours for 4 faces stops the
    // read.
    if (p->colorPerVertex == 2 && p->colorCount < faceCount(p)) {
      vrmlReaderError(formatText("%d colours for %d faces", p->colorCount, faceCount(p)).c_str());
      return VRML_STOP_BAD_DATA;
    }
  }
  // This also applies outside face sets: with no normal index list, no normals are drawn.
  if (p->normalIndexCount == 0) p->flags |= POLY_NO_NORMALS;
  if (!p->texCoordIndexCount && p->textureIndex == TEXTURE_NONE) p->flags |= POLY_NO_TEXTURE;

  ObjectNode *node = currentObjectNode;
  if (node) {
    // The first sphere of a node with no handle sets the handle to its negative radius. For
    // example, radius 0.05 gives a handle of -0.05, which nodeProperty reports as -50.
    if (node->handle == 0 && (p->flags & POLY_SPHERE)) {
      node->handle = -p->radius;
      node->flags |= NODE_SPHERICAL;
    }
    if (node->type == OBJECT_TYPE_BALL) node->flags |= NODE_SPHERICAL;
  }
  // colourOptions is reset so the next geometry node starts without them.
  p->flags |= POLY_COMPLETE;
  vrmlReader.colourOptions = 0;
  return 0;
}

// ---- loading -------------------------------------------------------------------------------------

// Model and Inline files are read whole, through their links, from regular files only: a FIFO
// never waits.
static bool readModelFile(const std::string &path, std::string &text) {
  // The read is capped at MAX_MODEL_FILE_SIZE.
  return readRegularFile(path.c_str(), text, MAX_MODEL_FILE_SIZE) == READ_FILE_OK;
}

// A model or Inline file that was read but lacks the VRML header is said, as an unreadable one
// is: parsed, it would give no shape and an invisible model.
static bool holdsVRMLHeader(const std::string &path, const std::string &text) {
  // The header may appear anywhere in the text, not only at the start.
  if (text.find("#VRML V2.0 utf8") != std::string::npos) return true;
  reportModelProblem(path, formatText(localText(2743), path.c_str()));
  return false;
}

static int parseText(const std::string &text, const std::string &name) {
  vrmlReader.fileName = name;
  vrmlReader.line = 1;
  vrmlReader.headerSeen = 0;
  vrmlReader.stopCode = 0;
  vrmlScanText(text);
  // A parse that succeeds while the reader noted an error counts as failed (1). A stop code
  // replaces any nonzero result, for example VRML_STOP_BAD_DATA from finishGeometry.
  int result = vrmlParse();
  if (result == 0 && vrmlReader.error) result = 1;
  if (result != 0 && vrmlReader.stopCode) result = vrmlReader.stopCode;
  return result;
}

// A failed load leaves the scene, the figure count and the Inline list as they were before it.
struct LoadMark {
  // The last node of the active list before the load, with the figure count and node counter at
  // that time.
  ObjectNode *last;
  int figures;
  int counter;
};

// freeNodesAfter also deletes the dropped nodes' lists and clears IK records that point into them.
// currentObjectNode returns to the last kept node. It returns VRML_FAILED so that callers can
// return its result directly.
static int undoLoad(const LoadMark &mark) {
  vrmlInlineList(BUFFER_EMPTY, nullptr, nullptr, nullptr);
  freeNodesAfter(mark.last);
  // Only the record of the figure this load began is cleared, and only when the load raised the
  // count and the index is in range.
  if (figuresLoaded > mark.figures && mark.figures >= 0 && mark.figures < MAX_FIGURES)
    invKinTable[mark.figures] = InvKinRecord{};
  figuresLoaded = mark.figures;
  vrmlNodeCounter = mark.counter;
  currentObjectNode = mark.last;
  currentPolyNode = nullptr;
  fileRootNode = nullptr;
  vrmlReader.inlineMode = 0;
  return VRML_FAILED;
}

static void placeFigure(double x, double y, double z, double heading) {
  // The heading in degrees is turned to radians. The reference point lies FIGURE_BODY_BACK behind
  // the figure along its heading and 1.2 above it. For example, heading 90 gives dx near 0 and dy
  // = -FIGURE_BODY_BACK. Heading 0 is set exactly, without the rounding of cos and sin.
  double a = heading / 57.29577951;
  double dx = -FIGURE_BODY_BACK * cos(a), dy = -FIGURE_BODY_BACK * sin(a);
  if (heading == 0) dx = -FIGURE_BODY_BACK, dy = 0;
  if (figuresLoaded >= 0 && figuresLoaded < MAX_JUGGLERS) {
    QuoitPosRecord &pos = quoitPos[figuresLoaded];
    const double position[3] = {x, y, z}, reference[3] = {x + dx, y + dy, z + 1.2};
    for (int i = 0; i < 3; i++) {
      pos.position[i] = pos.base[i] = position[i];
      pos.reference[i] = reference[i];
    }
  }
  // The count rises even when no quoitPos record is written.
  figuresLoaded++;
}

static void turnAndMove(double point[3], double a, double x, double y, double z) {
  // The point goes through Punkt_drehen with angle a first and is shifted by (x, y, z) after.
  Punkt_drehen(point, a);
  point[0] += x;
  point[1] += y;
  point[2] += z;
}

// An Inline file is looked for as named, then in the including model's directory. One that stands
// at either name but cannot be read is said with its reason.
static bool readInlineFile(const char *model, const char *inlineName, std::string &name, std::string &text) {
  name = inlineName;
  if (readModelFile(name, text)) return holdsVRMLHeader(name, text);
  // errno is saved now, because the second read overwrites it.
  int error = errno;
  std::string second = std::string(directoryOfPath(model)) + inlineName;
  if (readModelFile(second, text)) {
    name = second;
    return holdsVRMLHeader(name, text);
  }
  // The first name's error is reported when it is not ENOENT, else the second name's error. When
  // both names are missing, both are named.
  if (error != ENOENT) reportUnreadableModel(name, error);
  else if (errno != ENOENT) reportUnreadableModel(second, errno);
  else reportModelProblem(name, formatText("Files %s and %s not found.\n", inlineName, second.c_str()));
  return false;
}

static int readInlineFiles(const char *path) {
  // inlineCount is read on each pass, so entries that a parsed Inline file appends are read in the
  // same loop.
  for (int i = 0; i < inlineCount; i++) {
    InlineEntry entry = inlineList[i];
    std::string name, text;
    if (!readInlineFile(path, entry.name, name, text)) return VRML_FAILED;
    vrmlReader.inlineMode = 1;
    // The current object and polygon nodes are set to where the Inline node stood, so its shapes
    // attach there. The first failure stops all remaining Inline files.
    currentObjectNode = entry.object;
    setCurrentPolyNode(entry.poly);
    int result = parseText(text, name);
    vrmlReader.inlineMode = 0;
    if (result != 0) return VRML_FAILED;
  }
  return 0;
}

// Returns VRML_LOADED on success and VRML_FAILED on failure. Every failure after the mark is taken
// goes through undoLoad.
int loadVRMLFile(const char *rawPath, int number, double x, double y, double z, double heading, int how) {
  if (readerReady()) return VRML_FAILED;
  std::string path = backslashToSlash(std::string(rawPath ? rawPath : ""));
  std::string text;
  bool read = readModelFile(path, text);
  if (!read) reportUnreadableModel(path, errno);
  // A figure that cannot be read, or lacks the header, fails. Other models fall back to
  // v/dunno.wrl, whose header is not checked.
  if (!read || !holdsVRMLHeader(path, text)) {
    if (how & VRML_FIGURE) return VRML_FAILED;
    path = "v/dunno.wrl";
    if (!readModelFile(path, text)) {
      reportUnreadableModel(path, errno);
      return VRML_FAILED;
    }
  }
  // The mark is taken before the root is linked and after the reads, so a failed read changes
  // nothing that needs undoing.
  LoadMark mark = {lastListNode(*activeSceneList()), figuresLoaded, vrmlNodeCounter};
  int figure = -1;
  if (how & VRML_FIGURE) {
    figure = figuresLoaded;
    placeFigure(x, y, z, heading);
    // A figure past MAX_FIGURES is placed, but it has no record to clear.
    if (figure < MAX_FIGURES) invKinTable[figure] = InvKinRecord{};
  }
  // The root is a top-level node named by the path. Its objectIndex is the next loaded-object
  // index.
  if (AllocObjectNode(path.c_str(), loadedObjectCount, LINK_TOP_LEVEL)) return undoLoad(mark);
  ObjectNode *root = currentObjectNode;
  if (how & VRML_JUGGLED) root->flags |= NODE_TAKES_CHOOSER_MODEL;
  clearColourCaches();
  vrmlReader.error = 0;
  vrmlReader.inlineMode = 0;
  vrmlReader.jointProto = 0;
  vrmlReader.colourOptions = 0;
  // With -1 the reader has no IK record to fill.
  vrmlReader.figure = figure < MAX_FIGURES ? figure : -1;
  for (int &keyword : vrmlReader.jointKeywords) keyword = -1;
  qPROTObuffer(BUFFER_EMPTY);
  vrmlInlineList(BUFFER_EMPTY, nullptr, nullptr, nullptr);
  fileRootNode = root;
  if (parseText(text, path) != 0) return undoLoad(mark);
  if (how & VRML_FIGURE) {
    root->objectIndex = firstObjectInstance;
    root->position[0] = x;
    root->position[1] = y;
    root->position[2] = z;
    root->angles[0] = root->angles[1] = 0;
    root->angles[2] = heading;
    root->letter = 0;
    if (vrmlReader.figure >= 0) {
      // The head and shoulder points of the record are moved from model coordinates into the scene
      // by the figure's heading and place.
      InvKinRecord &record = invKinTable[vrmlReader.figure];
      double a = heading / 57.29577951;
      turnAndMove(record.head, a, x, y, z);
      turnAndMove(record.leftShoulder, a, x, y, z);
      turnAndMove(record.rightShoulder, a, x, y, z);
    }
  }
  // Inline files are read after the main file and before any list is compiled, so their shapes end
  // up in the lists.
  if (readInlineFiles(path.c_str()) != 0) return undoLoad(mark);
  vrmlInlineList(BUFFER_EMPTY, nullptr, nullptr, nullptr);
  // The root was appended last before the parse, so the nodes from it along next are exactly this
  // load's nodes.
  for (ObjectNode *n = root; n; n = n->next) defineVRMLDisplayLists(n, VRML_COMPILE);
  currentObjectNode = root;
  fileRootNode = root;
  // A failure here still undoes the whole load, including the lists just compiled.
  if (Fill_objekt_geladen(path.c_str(), number, how, 17, 17, root) != 0) return undoLoad(mark);
  return VRML_LOADED;
}

// The model's first node in the scene, then in the chooser's list.
static ObjectNode *firstNodeOfModel(int index) {
  // The scene is searched before the chooser's list.
  for (ObjectNode *list : {qScene, qScene_CO})
    for (ObjectNode *n = list; n; n = n->next)
      if (n->objectIndex == index) return n;
  return nullptr;
}

int loadObjectByName(const char *name, const double position[3], double ax, double ay, double az, int flags) {
  // Returns 260 for an empty name or any failure, and 0 on success.
  if (!name || !name[0]) return 260;
  int i = findLoadedObject(name);
  ObjectNode *model = i >= 0 ? firstNodeOfModel(i) : nullptr;
  ObjectNode *node;
  // The model is loaded when it is new. When its first node is hidden, that node is shown and
  // reused. Otherwise a new top-level node with the same objectIndex is added.
  if (!model) {
    i = loadedObjectCount;
    // The load places the model at the origin; its position and angles are set below.
    if (loadVRMLFile(name, i, 0, 0, 0, 0, VRML_SCENE_OBJECT) == VRML_FAILED) return 260;
    node = model = currentObjectNode;
  } else if (model->flags & NODE_HIDDEN) {
    model->flags &= ~NODE_HIDDEN;
    node = model;
  } else {
    if (AllocObjectNode(name, i, LINK_TOP_LEVEL)) return 260;
    node = currentObjectNode;
  }
  node->flags |= uint32_t(flags);
  const double angles[3] = {ax, ay, az};
  for (int k = 0; k < 3; k++) {
    node->position[k] = position[k];
    // The angles are taken in radians and stored in degrees, the unit of the angles field. For
    // example, 1.5708 gives about 90.
    node->angles[k] = angles[k] * 57.29577951;
  }
  // Only the drawn lists are shared. ownLists is not touched here, so deleting this node's own
  // lists never deletes the model's.
  node->displayList = model->displayList;
  node->shadowList = model->shadowList;
  return 0;
}

// Lists are names in the context they were made in; without a current context (no window) there
// is nothing to delete, and a GL call would have no context to act on.
static void deleteList(int32_t &list) {
  // glIsList is false when no context is current, so no delete is made then. The field becomes 0
  // either way.
  if (list > 0 && glIsList(GLuint(list))) glDeleteLists(GLuint(list), 1);
  list = 0;
}

static void deleteOwnLists(ObjectNode *node) {
  for (int32_t &list : node->ownLists) deleteList(list);
  // Only the round-shape list names are deleted. The records stay in use for the next compile and
  // are freed with the node.
  for (int i = 0; i < node->roundShapeCount; i++) deleteList(node->roundShapes[i].list);
  node->roundShapeCount = 0;
}

void deleteVRMLDisplayLists(ObjectNode *first) {
  bool any = false;
  int walked = 0;
  // This first pass avoids a window switch when no node in the chain has compiled lists.
  for (const ObjectNode *n = first; n && !any && walked++ < MAX_NODES_WALKED; n = n->next)
    any = n->ownLists[0] > 0 || n->ownLists[1] > 0 || n->roundShapeCount > 0;
  if (!any) return;
  if (qWindowIds[WIN_3D]) windowCalls.setWindow(qWindowIds[WIN_3D]);
  bool current = glXGetCurrentContext() != nullptr;
  walked = 0;
  for (ObjectNode *n = first; n && walked++ < MAX_NODES_WALKED; n = n->next) {
    if (current) deleteOwnLists(n);
    // The fields are zeroed even without a context, so stale names are never deleted later.
    n->ownLists[0] = n->ownLists[1] = 0;
    n->roundShapeCount = 0;
  }
}

void defineVRMLDisplayLists(ObjectNode *node, int source) {
  if (!node) return;
  windowCalls.setWindow(qWindowIds[WIN_3D]);  // the lists belong to the 3D window's context
  if (source == VRML_COMPILE) {
    // The old lists are deleted first, so that compiling again does not leave them behind.
    if (glXGetCurrentContext()) deleteOwnLists(node);  // compiled again: the old lists go
    node->displayList = node->ownLists[0] = qGlDefineGLVRMLObject(node, 0x1000);
    node->shadowList = node->ownLists[1] = qGlDefineGLVRMLObject(node, 0x4000);
    return;
  }
  // Any other source is a loaded-object index whose lists the current node borrows. An index out
  // of range, or a missing model, leaves the node as it was.
  if (source < 0 || source >= loadedObjectCount || !objekt_geladen || !currentObjectNode) return;
  const ObjectNode *model = firstNodeOfModel(source);
  if (!model) return;
  currentObjectNode->displayList = model->displayList;
  currentObjectNode->shadowList = model->shadowList;
}

void placeLastObjectNode(int instance, const double position[3], const double angles[3]) {
  // Sets the instance and placement of the root of the file being read. The angles are copied as
  // given, with no unit change, and nothing happens when no such root is set.
  ObjectNode *node = fileRootNode;
  if (!node) return;
  node->objectIndex = instance;
  for (int i = 0; i < 3; i++) {
    node->position[i] = position[i];
    node->angles[i] = angles[i];
  }
}
