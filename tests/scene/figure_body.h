// The solid parts of the loaded juggler figures, read from their models in either mode: the boxes
// of the torso and the spheres of the head, in each juggler's own frame; and where a prop is.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <vector>

#include "pattern/modeltable.h"
#include "pattern/store.h"
#include "scene/kinematics.h"
#include "scene/objects.h"
#include "scene/placements.h"
#include "scene/vrml/modeltree.h"
#include "scene/vrmlscene.h"
#include "tests/scene/figure_chain.h"

namespace figure_body {

// A figure's solid parts in its own frame: x forward from the juggler's position, y left, z up.
struct Box {
  double lo[3], hi[3];
};
struct Ball {
  double centre[3], radius;
};
struct Body {
  std::vector<Box> torso;  // the boxes above the legs: shirt, belt, neck
  std::vector<Box> legs;   // the boxes that reach below the hips: legs, trousers, shoes
  std::vector<Ball> head;  // the spheres of the head
  double chest = -1e9, back = 1e9;
};

inline const double HIPS = 0.75;  // boxes whose lowest point lies above this height belong to the torso

inline void addBox(Body &body, const Box &b) {
  if (b.lo[2] < HIPS) {
    body.legs.push_back(b);
    return;
  }
  body.torso.push_back(b);
  body.chest = std::max(body.chest, b.hi[0]);
  body.back = std::min(body.back, b.lo[0]);
}

inline void grow(Box &b, const double p[3]) {
  for (int i = 0; i < 3; i++) b.lo[i] = std::min(b.lo[i], p[i]), b.hi[i] = std::max(b.hi[i], p[i]);
}

inline Box emptyBox() { return {{1e9, 1e9, 1e9}, {-1e9, -1e9, -1e9}}; }

// Juggler j's frame: where a world point lies ahead of, beside and above its position.
inline void toLocal(int j, const double world[3], double out[3]) {
  const QuoitPosRecord &q = quoitPos[j];
  double dx = world[0] - q.position[0], dy = world[1] - q.position[1], c = cos(q.ZWinkel), s = sin(q.ZWinkel);
  out[0] = c * dx + s * dy;
  out[1] = -s * dx + c * dy;
  out[2] = world[2] - q.position[2];
}

// Classic mode: the figure's polygons joined by their shared points into boxes, and its spheres.
inline Body classicBody(int g) {
  Body body;
  const int16_t *s = objectShapes[objectInstanceList[g + 1]];
  int n = s[SHAPE_POINT_COUNT];
  auto point = [&](int i, double out[3]) {
    for (int k = 0; k < 3; k++) out[k] = s[SHAPE_POINTS + 3 * i + k] * 0.001;
  };
  std::vector<int> parent((size_t)n);
  std::iota(parent.begin(), parent.end(), 0);
  std::function<int(int)> root = [&](int i) { return parent[(size_t)i] == i ? i : parent[(size_t)i] = root(parent[(size_t)i]); };
  int pos = SHAPE_POINTS + 3 * n;
  pos += 1 + 3 * s[pos];  // lines
  pos += 1 + 5 * s[pos];  // triangles: the arms, which move
  std::vector<bool> inPolygon((size_t)n, false);
  int polygons = s[pos++];
  for (int i = 0; i < polygons; i++) {
    int count = s[pos + 2], holes = s[pos + 3];
    EXPECT_EQ(s[pos + 4], 0) << "attached polygons are not measured";
    pos += 5;
    for (int k = 0; k <= count; k++) {
      inPolygon[(size_t)s[pos + k]] = true;
      parent[(size_t)root(s[pos + k])] = root(s[pos]);
    }
    pos += count + 1 + (holes > 0 ? holes + 1 : 0);
  }
  std::vector<Box> boxes((size_t)n, emptyBox());
  for (int i = 0; i < n; i++)
    if (inPolygon[(size_t)i]) {
      double p[3];
      point(i, p);
      grow(boxes[(size_t)root(i)], p);
    }
  for (int i = 0; i < n; i++)
    if (inPolygon[(size_t)i] && root(i) == i) addBox(body, boxes[(size_t)i]);
  int spheres = s[pos++];
  for (int i = 0; i < spheres; i++, pos += 4) {
    Ball b;
    point(s[pos + 2], b.centre);
    b.radius = s[pos + 3] * 0.001;
    body.head.push_back(b);
  }
  return body;
}

// A polygon node's own transform: its translation, then its turn.
inline Matrix polyTransform(const PolyNode *p) {
  Matrix m;
  if (p->flags & POLY_TRANSLATION) m = translation(p->translation);
  const double *a = p->rotationAxis;
  double length = sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  if (p->rotationAngle != 0 && length > 1e-4)
    m = m * rotation(p->rotationAngle * DEG, a[0] / length, a[1] / length, a[2] / length);
  return m;
}

// The face sets (as boxes) and spheres of a polygon tree, drawn inside the transform m, in juggler
// j's frame.
inline void collectShapes(const PolyNode *p, const Matrix &m, int j, Body &body, bool head) {
  for (; p; p = p->brother) {
    if (p->flags & POLY_FACE_SET) {
      Box b = emptyBox();
      for (int i = 0; i < p->coordCount; i++) {
        double world[3], local[3];
        m.apply(p->coords[i], 1, world);
        toLocal(j, world, local);
        grow(b, local);
      }
      if (!head) addBox(body, b);
    }
    if ((p->flags & POLY_SPHERE) && head) {
      const double origin[3] = {0, 0, 0};
      double world[3];
      Ball b;
      m.apply(origin, 1, world);
      toLocal(j, world, b.centre);
      b.radius = p->radius;
      body.head.push_back(b);
    }
    collectShapes(p->child, m * polyTransform(p), j, body, head);
  }
}

// VRML mode: the boxes of the figure's own shapes and the spheres under its head joint, as posed now.
inline Body vrmlBody(int j) {
  Body body;
  int figure = 0;
  for (const ObjectNode *n = qScene; n; n = n->brother)
    if ((n->flags & NODE_JUGGLER) && figure++ == j) collectShapes(n->poly, chainTransform(n), j, body, false);
  const ObjectNode *headNode = jointNode(invKinTable[j].joint[0]);
  if (headNode) collectShapes(headNode->poly, chainTransform(headNode), j, body, true);
  return body;
}

inline bool insideBox(const Box &b, const double p[3]) {
  return p[0] > b.lo[0] && p[0] < b.hi[0] && p[1] > b.lo[1] && p[1] < b.hi[1] && p[2] > b.lo[2] && p[2] < b.hi[2];
}

// Inside the legs (the hips, thighs and shins).
inline bool insideLegs(const Body &body, const double p[3]) {
  for (const Box &b : body.legs)
    if (insideBox(b, p)) return true;
  return false;
}

inline bool inside(const Body &body, const double p[3]) {
  for (const Box &b : body.torso)
    if (insideBox(b, p)) return true;
  for (const Ball &b : body.head) {
    double d = 0;
    for (int i = 0; i < 3; i++) d += (p[i] - b.centre[i]) * (p[i] - b.centre[i]);
    if (d < b.radius * b.radius) return true;
  }
  return false;
}


// Object o's centre at t, as the renderer of the mode poses it.
inline void objectCentreAt(bool vrml, int o, double t, double p[3]) {
  if (vrml) {
    buildScene(nullptr, 0, t, p, o);
  } else {
    Placement one;
    qComputeObjectPositions(&one, 0, t, p, o);
  }
}

}  // namespace figure_body
