// Model colours as the window draws them: rays are met with the faces and spheres of a classic
// model's packed shape (read with the same bounds as the model compiler) or of a VRML model's
// polygon nodes, and the colour of the nearest face side the window shows there is taken.
#include "scene/modelcolours.h"

#include <cmath>
#include <cstdint>

#include "core/prefs.h"
#include "core/vecmath.h"
#include "pattern/modeltable.h"
#include "scene/colours.h"
#include "scene/objects.h"
#include "scene/renderer.h"
#include "scene/vrml/modeltree.h"

namespace {

const double MM = 0.001;
enum { ATTR_BACK_FACE = 2, POLYGON_WORDS = 5, MAX_DEPTH = 8, MAX_POLY_NODES = 100000 };

struct Ray {
  double o[3], d[3];
};

// The nearest hit so far along the ray.
struct Hit {
  double t = INFINITY;
  double rgb[3] = {0, 0, 0};
  void take(double at, const double colour[3]) {
    if (!(at < t)) return;
    t = at;
    for (int i = 0; i < 3; i++) rgb[i] = colour[i];
  }
};

// Where the ray meets the triangle (either side), as a distance along it; NAN when it misses.
double meetTriangle(const Ray &r, const double a[3], const double b[3], const double c[3]) {
  double e1[3], e2[3], p[3], s[3], q[3];
  vectorDifference(e1, b, a);
  vectorDifference(e2, c, a);
  crossProduct(p, r.d, e2);
  double det = dotProduct(e1, p);
  if (std::fabs(det) < 1e-15) return NAN;
  vectorDifference(s, r.o, a);
  double u = dotProduct(s, p) / det;
  if (u < 0 || u > 1) return NAN;
  crossProduct(q, s, e1);
  double v = dotProduct(r.d, q) / det;
  if (v < 0 || u + v > 1) return NAN;
  double t = dotProduct(e2, q) / det;
  return t > 0 ? t : NAN;
}

// The side of a face seen from the ray's start: true when it sees the side the points run
// clockwise on (the front of a classic face, whose front is drawn with its points reversed).
bool seesFront(const Ray &r, const double a[3], const double b[3], const double c[3]) {
  double e1[3], e2[3], n[3];
  vectorDifference(e1, b, a);
  vectorDifference(e2, c, a);
  crossProduct(n, e1, e2);
  return dotProduct(n, r.d) > 0;
}

double sphereDistance(const Ray &r, const double centre[3], double radius) {
  double oc[3];
  vectorDifference(oc, r.o, centre);
  double a = dotProduct(r.d, r.d), b = dotProduct(oc, r.d), c = dotProduct(oc, oc) - radius * radius;
  double disc = b * b - a * c;
  if (a == 0 || disc < 0) return NAN;
  double t = (-b - std::sqrt(disc)) / a;
  if (t <= 0) t = (-b + std::sqrt(disc)) / a;
  return t > 0 ? t : NAN;
}

// ---------------------------------------------------------------------------------------------
// Classic models: the packed shape's words, every index checked against the block.

struct Shape {
  const int16_t *w = nullptr;
  int size = 0, points = 0;
  bool fits(int position, int count) const { return position >= 0 && count >= 0 && position <= size - count; }
  bool point(int index, double out[3]) const {
    if (index < 0 || index >= points) return false;
    const int16_t *p = w + SHAPE_POINTS + 3 * index;
    for (int i = 0; i < 3; i++) out[i] = p[i] * MM;
    return true;
  }
};

void paletteColour(int c, double rgb[3]) {
  const unsigned char *p = quoitPalette[(c & 0xff) % PALETTE_SIZE];
  for (int i = 0; i < 3; i++) rgb[i] = p[i] / 255.0;
}

// A face met t along the ray shows its front colour on its front side, its back colour on the
// back when it has a back, and nothing there otherwise (the back is culled).
void takeFaceSide(const Ray &r, double t, const double a[3], const double b[3], const double c[3], int front,
                  int back, bool twoSided, Hit &hit) {
  bool frontSeen = seesFront(r, a, b, c);
  if (!frontSeen && !twoSided) return;
  double rgb[3];
  paletteColour(frontSeen ? front : back, rgb);
  hit.take(t, rgb);
}

int classicTriangles(const Shape &s, int position, const Ray &r, Hit &hit) {
  if (!s.fits(position, 1)) return -1;
  int count = s.w[position++];
  for (int i = 0; i < count; i++, position += 5) {
    if (!s.fits(position, 5)) return -1;
    const int16_t *w = s.w + position;
    double a[3], b[3], c[3];
    if (!s.point(w[2], a) || !s.point(w[3], b) || !s.point(w[4], c)) return -1;
    int colour = (uint16_t(w[0]) >> 8) & 0xff;
    double t = meetTriangle(r, a, b, c);
    if (!std::isnan(t)) takeFaceSide(r, t, a, b, c, colour, colour, (w[1] & ATTR_BACK_FACE) != 0, hit);
  }
  return position;
}

// How many fan triangles of the point list (first point to each pair) the ray passes through, and
// where it meets their plane.
int fanCrossings(const Shape &s, int list, int count, const Ray &r, double &t) {
  int crossings = 0;
  double first[3], b[3], c[3];
  if (count < 3 || !s.point(s.w[list], first)) return 0;
  for (int i = 1; i + 1 < count; i++) {
    if (!s.point(s.w[list + i], b) || !s.point(s.w[list + i + 1], c)) return 0;
    double at = meetTriangle(r, first, b, c);
    if (std::isnan(at)) continue;
    t = at;
    crossings++;
  }
  return crossings;
}

int classicPolygons(const Shape &s, int count, int position, int depth, const Ray &r, Hit &hit) {
  for (int i = 0; i < count; i++) {
    if (!s.fits(position, POLYGON_WORDS)) return -1;
    const int16_t *w = s.w + position;
    int front = (uint16_t(w[0]) >> 8) & 0xff, back = w[0] & 0xff, attributes = w[1];
    int k = w[2], m = w[3], attached = w[4];
    int outline = position + POLYGON_WORDS, hole = outline + k + 1;
    if (k < 0 || m < 0 || attached < 0 || !s.fits(outline, k + 1) || (m > 0 && !s.fits(hole, m + 1))) return -1;
    position = hole + (m > 0 ? m + 1 : 0);
    // Inside the outline and not inside the hole: an odd count of fan triangles each.
    double t = NAN;
    int crossings = fanCrossings(s, outline, k, r, t) + (m > 0 ? fanCrossings(s, hole, m, r, t) : 0);
    double a[3], b[3], c[3];
    if (crossings % 2 == 1 && s.point(s.w[outline], a) && s.point(s.w[outline + 1], b) &&
        s.point(s.w[outline + 2], c))
      takeFaceSide(r, t, a, b, c, front, back, (attributes & ATTR_BACK_FACE) != 0, hit);
    if (attached > 0) {
      if (depth >= MAX_DEPTH) return -1;
      position = classicPolygons(s, attached, position, depth + 1, r, hit);
      if (position < 0) return -1;
    }
  }
  return position;
}

int classicSpheres(const Shape &s, int position, const Ray &r, Hit &hit) {
  if (!s.fits(position, 1)) return -1;
  int count = s.w[position++];
  for (int i = 0; i < count; i++, position += 4) {
    if (!s.fits(position, 4)) return -1;
    const int16_t *w = s.w + position;
    double centre[3];
    if (!s.point(w[2], centre)) return -1;
    double t = sphereDistance(r, centre, w[3] * MM);
    if (std::isnan(t)) continue;
    double rgb[3];
    paletteColour(w[0] & 0xff, rgb);
    hit.take(t, rgb);
  }
  return position;
}

bool classicColour(int e, const Ray &r, Hit &hit) {
  int type = objekt_geladen[e].objektnummer;
  bool figure = objekt_geladen[e].flags & OBJ_FIGURE;
  if (!figure && (type == BUILTIN_SPHEROID || type == BUILTIN_CLUB || type == BUILTIN_ARROW)) return false;
  Shape s;
  s.w = objectShapes[e];
  if (!s.w) return false;
  s.size = int(shapeBytes(s.w) / 2);
  if (s.size < SHAPE_POINTS) return false;
  s.points = s.w[SHAPE_POINT_COUNT];
  if (s.points < 0 || !s.fits(SHAPE_POINTS, 3 * s.points)) return false;
  // Lines first (not met by a ray), then triangles, polygons and spheres, as far as they are sound.
  int position = SHAPE_POINTS + 3 * s.points;
  if (!s.fits(position, 1)) return false;
  int lines = s.w[position];
  position += 1 + 3 * (lines > 0 ? lines : 0);
  position = classicTriangles(s, position, r, hit);
  if (position >= 0 && s.fits(position, 1)) position = classicPolygons(s, s.w[position], position + 1, 0, r, hit);
  if (position >= 0) classicSpheres(s, position, r, hit);
  return std::isfinite(hit.t);
}

// ---------------------------------------------------------------------------------------------
// VRML models: the face sets and spheres of the node's polygon nodes, each in its own transform.

// The ray in a polygon node's own coordinates: its translation and its rotation undone.
Ray intoNode(const PolyNode *n, const Ray &r) {
  Ray local = r;
  if (n->flags & POLY_TRANSLATION) vectorDifference(local.o, r.o, n->translation);
  const double *axis = n->rotationAxis;
  double length = vectorLength(axis);
  if (n->rotationAngle == 0 || !std::isfinite(n->rotationAngle) || !(length > 1e-4)) return local;
  // Rodrigues' rotation by the negative angle, of the start and the direction.
  double k[3] = {axis[0] / length, axis[1] / length, axis[2] / length};
  double c = std::cos(-n->rotationAngle), s = std::sin(-n->rotationAngle);
  for (double *v : {local.o, local.d}) {
    double kv[3], turned[3];
    crossProduct(kv, k, v);
    double along = dotProduct(k, v) * (1 - c);
    for (int i = 0; i < 3; i++) turned[i] = v[i] * c + kv[i] * s + k[i] * along;
    for (int i = 0; i < 3; i++) v[i] = turned[i];
  }
  return local;
}

void vrmlFaces(const PolyNode *n, const Ray &r, Hit &hit) {
  int face = 0, start = 0;
  for (int k = 0; k <= n->coordIndexCount; k++) {
    if (k < n->coordIndexCount && n->coordIndex[k] != -1) continue;
    const double *colour = n->colorPerVertex == 2 && n->colors && face < n->colorCount ? n->colors[face] : n->diffuseColor;
    for (int i = start + 1; i + 1 < k; i++) {
      int a = n->coordIndex[start], b = n->coordIndex[i], c = n->coordIndex[i + 1];
      if (a < 0 || b < 0 || c < 0 || a >= n->coordCount || b >= n->coordCount || c >= n->coordCount) continue;
      double t = meetTriangle(r, n->coords[a], n->coords[b], n->coords[c]);
      if (!std::isnan(t)) hit.take(t, colour);
    }
    face++;
    start = k + 1;
  }
}

bool vrmlColour(const ObjectNode *node, const Ray &r, Hit &hit) {
  int visited = 0;
  for (const PolyNode *n = node->poly; n && visited < MAX_POLY_NODES; n = n->next, visited++) {
    Ray local = intoNode(n, r);
    if ((n->flags & POLY_FACE_SET) && n->coordIndex && n->coords) vrmlFaces(n, local, hit);
    if (n->flags & POLY_SPHERE) {
      const double centre[3] = {0, 0, 0};
      double t = sphereDistance(local, centre, n->radius);
      if (!std::isnan(t)) hit.take(t, n->diffuseColor);
    }
  }
  return std::isfinite(hit.t);
}

}  // namespace

bool modelColourOnRay(int entry, const double origin[3], const double dir[3], double rgb[3]) {
  if (!objekt_geladen || entry < 0 || entry >= LOO_MAX) return false;
  Ray r;
  for (int i = 0; i < 3; i++) {
    r.o[i] = origin[i];
    r.d[i] = dir[i];
  }
  Hit hit;
  const ObjectNode *node = objekt_geladen[entry].node;
  bool met = qPrefs.vrml && node ? vrmlColour(node, r, hit) : !qPrefs.vrml && classicColour(entry, r, hit);
  if (!met) return false;
  for (int i = 0; i < 3; i++) rgb[i] = hit.rgb[i];
  return true;
}
