// Juggler figures, floor and panorama: loads the floor and its properties, chooses and loads one
// figure per juggler from the juggler lists, and turns each figure's head toward its highest throw.
#include "scene/figures.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/Tcl.h"
#include "core/localtext.h"
#include "core/prefs.h"
#include "core/random.h"
#include "core/tclthreads.h"
#include "core/userfiles.h"
#include "core/utils.h"
#include "core/vecmath.h"
#include "pattern/objectpaths.h"
#include "pattern/store.h"
#include "scene/kinematics.h"
#include "scene/objects.h"
#include "scene/textread.h"
#include "scene/textures.h"
#include "core/uistate.h"
#include "scene/vrml/modeltree.h"

// Read as the number of figures already loaded: it caps the loop in Mensch_laden at MAX_FIGURES
// and gives the VRML label number.
int figuresLoaded;
// 0 when the panorama has no circle of figures; an 'a' property line sets it to 1, and each figure
// then chosen raises it, which turns the next figure of the circle.
int panoramaCircleCount;
int panoramaOwnFigures;
int invisibleJugglers;
// Index of the next line in an ordered juggler list; wraps to 0 once it reaches the list's count,
// so with 3 lines the figures run 0, 1, 2, 0.
int orderCursor;

// Resets the time scale but leaves gravity and orderCursor as they are.
void resetFigureState() {
  figuresLoaded = 0;
  panoramaCircleCount = 0;
  panoramaOwnFigures = 0;
  gravityTimeScale = 1.0;
  invisibleJugglers = 0;
}

static int jugglerCount() { return qInternal[QINTERNAL_JUGGLERS]; }

// ---- floor and panorama -------------------------------------------------------------------------

static std::string panoramaPath(const char *file) {
  std::string ground = backslashToSlash(qPrefs.ground);
  return ground.empty() ? std::string("pano/") + file : "pano/" + ground + "/" + file;
}

// Each line acts by its first letter; the number of a 'g' line starts at its third character. For
// "g 1.62" the time scale is sqrt(9.81 / 1.62) = 2.461.
static void applyPanoramaProperties(FILE *f) {
  std::string line;
  while (readLine(f, line, 98)) {
    if (line.empty()) continue;
    if (line[0] == 'a') panoramaCircleCount = 1;
    if (line[0] == 'w') panoramaOwnFigures = 1;
    if (line[0] != 'g') continue;
    const char *text = line.size() > 2 ? line.c_str() + 2 : "";
    char *end;
    double g = strtod(text, &end);
    // A gravity so small that the time scale overflows is refused like one that is no number.
    if (end == text || !std::isfinite(g) || g <= 0 || !std::isfinite(9.81 / g)) {
      qMsg(QMSG_ERROR, localText(122), text);
      continue;
    }
    gravity = g;
    gravityTimeScale = sqrt(9.81 / g);
  }
}

// Kind 1 loads the benchmark floor, any other kind the panorama's floor; the properties file is
// read either way, and a missing one leaves the panorama state unchanged. Returns 1100 when the
// floor fails to load, else 0.
int Boden_laden(int kind) {
  std::string path;
  if (kind == 1) path = "b/floor" + std::to_string(qMode.benchmark);
  else path = panoramaPath("Karoboden");
  if (Objektdatei_laden(path.c_str(), 0, 0, 0, 0, 0, OBJ_FIXED) == LOAD_FAILED) {
    qMsg(QMSG_ERROR, localText(2914), path.c_str());
    return 1100;
  }
  // The floor takes one instance number; each figure loaded after it takes the next.
  firstObjectInstance++;
  // In VRML mode the first scene node is put back at the origin, unturned.
  if (qPrefs.vrml && qScene) {
    qScene->objectIndex = 0;
    qScene->number = 0;
    for (int i = 0; i < 3; i++) qScene->position[i] = qScene->angles[i] = 0;
    qScene->letter = 0;
  }
  std::string propertiesPath = panoramaPath("properties.dat");
  FILE *properties = openTextFile(propertiesPath.c_str());
  if (properties) {
    applyPanoramaProperties(properties);
    fclose(properties);
  }
  return 0;
}

// ---- juggler lists ------------------------------------------------------------------------------

int readListCount(FILE *&file, const char *listName) {
  std::string line;
  if (file && readLine(file, line, 99)) {
    char *end;
    long count = strtol(line.c_str(), &end, 10);
    if (end != line.c_str() && count >= -32768 && count <= 32767) return int(count);
    qMsg(QMSG_ERROR, localText(601), listName);
  }
  if (file) fclose(file);
  file = nullptr;
  return -42;
}

static bool skipLines(FILE *file, int n) {
  std::string line;
  for (int i = 0; i < n; i++)
    if (!readLine(file, line, 0)) return false;
  return true;
}

// 0 when all sections were passed, 1 when a count line failed (readListCount already closed the
// file), 2 when a section held fewer lines than its count.
int skipListSections(FILE *&file, const char *listName, int sections) {
  for (int s = 0; s < sections; s++) {
    int count = readListCount(file, listName);
    if (count == -42) return 1;
    if (!skipLines(file, count)) {
      fclose(file);
      file = nullptr;
      return 2;
    }
  }
  return 0;
}

// Skips n lines and takes the first word of the next as the model "o/basic/<word>"; a negative n
// only closes the file.
static const char *takeModel(FILE *&file, int n) {
  // A static buffer: the next call overwrites it, so Mensch_laden copies the name before loading.
  // The file is closed on every path.
  static char model[MODEL_NAME_SIZE];
  std::string line;
  bool ok = file && n >= 0 && skipLines(file, n) && readLine(file, line, 0);
  if (file) fclose(file);
  file = nullptr;
  if (!ok) return nullptr;
  size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos) return nullptr;
  std::string word = line.substr(start, line.find_first_of(" \t", start) - start);
  // "o/basic/" takes 8 characters, so the word must leave room for the terminator too.
  if (word.size() + 8 >= sizeof model) return nullptr;
  snprintf(model, sizeof model, "o/basic/%s", backslashToSlash(word).c_str());
  return model;
}

// Scales the generator's value to 0..count-1 when it lies below 32768: a value of 16384 with count
// 10 gives 5.
static int randomPick(int count) { return int(long(qRandom()) * count / 32768); }

// A random line of the section whose count line comes next.
static const char *randomInSection(FILE *&file, const char *listName) {
  int count = readListCount(file, listName);
  if (count <= 0) {
    if (file) fclose(file);
    file = nullptr;
    return nullptr;
  }
  return takeModel(file, randomPick(count));
}

static const char *fromShirtSections(FILE *&file, const char *listName, int c1) {
  if (!skipLines(file, c1 > 0 ? c1 : 0)) return takeModel(file, -1);
  int c2 = readListCount(file, listName);
  if (c2 == -42 || !skipLines(file, c2 > 0 ? c2 : 0)) return takeModel(file, -1);
  int c3 = readListCount(file, listName);
  if (c3 == -42) return nullptr;
  c1 = c1 > 0 ? c1 : 0;
  c2 = c2 > 0 ? c2 : 0;
  int shirts = tshirt_count > 0 ? tshirt_count : 0;
  int total = c1 + c2 + (c3 > 0 ? c3 : 0) * shirts;
  if (total <= 0) return takeModel(file, -1);
  int h = randomPick(total);
  if (h >= c1 + c2) {
    int s = h - c1 - c2;
    const char *model = takeModel(file, s / shirts);
    if (model) loadShirtTextures(s % shirts);
    return model;
  }
  // A pick in the first two sections is read again from the start, since the file is already past
  // them.
  rewind(file);
  if (readListCount(file, listName) == -42) return nullptr;
  if (h < c1) return takeModel(file, h);
  if (!skipLines(file, c1) || readListCount(file, listName) == -42) return takeModel(file, -1);
  return takeModel(file, h - c1);
}

// In panorama mode the sections are counted from the file's start: own figures take the fourth,
// the first figure of a circle the fifth, each later figure the sixth.
static const char *randomFigure(FILE *&file, const char *listName, bool shirts) {
  int c1 = readListCount(file, listName);
  if (c1 == -42) return nullptr;
  if (panoramaOwnFigures || panoramaCircleCount > 0) {
    int skip = panoramaOwnFigures ? 3 : panoramaCircleCount > 1 ? 5 : 4;
    if (!panoramaOwnFigures) panoramaCircleCount++;
    rewind(file);
    if (skipListSections(file, listName, skip)) return nullptr;
    return randomInSection(file, listName);
  }
  if (shirts) return fromShirtSections(file, listName, c1);
  if (c1 <= 0) return takeModel(file, -1);
  return takeModel(file, randomPick(c1));
}

static const char *orderedFigure(FILE *&file, const char *listName) {
  int c1 = readListCount(file, listName);
  if (c1 == -42) return nullptr;
  if (c1 <= 0) return takeModel(file, -1);
  if (orderCursor >= c1 || orderCursor < 0) orderCursor = 0;
  if (panoramaCircleCount > 0) panoramaCircleCount++;  // the next figure of the circle turns on
  return takeModel(file, orderCursor++);
}

// Benchmarks take their own figure; outside VRML the old list is taken in order. In VRML the
// selector file's first character chooses between the random and the ordered list, and only the
// random path uses shirts. The result is a static buffer or a literal.
const char *chooseJugglerModel(double heading) {
  static char chosen[MODEL_NAME_SIZE];
  if (qMode.benchmark) {
    snprintf(chosen, sizeof chosen, "b/juggler%d", qMode.benchmark);
    return chosen;
  }
  std::string listName = "list_of_Oldjugglers";
  bool random = false, shirts = false;
  if (qPrefs.vrml) {
    if (heading == INVISIBLE_HEADING) {
      invisibleJugglers++;
      return "o/basic/invisibleJuggler";
    }
    shirts = qPrefs.displayFlags == 8;
    if (qPrefs.jugglerlist == 1) {
      listName = "list_of_VRMLQjugglers";
    } else {
      FILE *selector = openRegularFile("list_of_VRMLjugglers");
      if (!selector) {
        qMsg(QMSG_ERROR, localText(40), "list_of_VRMLjugglers");
        return nullptr;
      }
      random = getc(selector) == 'r';
      fclose(selector);
      listName = std::string("list_of_VRMLjugglers.") + (random ? "random" : "order");
    }
  }
  FILE *file = openTextFile(listName.c_str());
  if (!file) {
    if (errno != EFBIG) qMsg(QMSG_ERROR, localText(40), listName.c_str());
    return nullptr;
  }
  const char *model = random ? randomFigure(file, listName.c_str(), shirts) : orderedFigure(file, listName.c_str());
  // The helpers may already have closed the file and set it to null.
  if (file) fclose(file);
  return model;
}

// Loads 1 figure, or 3 on the first call of a circle panorama and 2 on each later call; the count
// is fixed before the loop. In a circle the figures stand at the origin, turned in steps of 360 /
// (2 x jugglers): with 2 jugglers, 0, 90, 180 degrees. Returns 60301, 612 or 613 on failure, else
// 0.
int Mensch_laden(const double position[3], double heading) {
  reportProgress(0);
  int figures = panoramaCircleCount == 0 ? 1 : panoramaCircleCount == 1 ? 3 : 2;
  for (int i = 0; i < figures; i++) {
    if (figuresLoaded >= MAX_FIGURES) {
      qMsg(QMSG_ERROR, localText(751), MAX_FIGURES);
      return 60301;
    }
    double p[3] = {position[0], position[1], position[2]};
    if (panoramaCircleCount) {
      int jugglers = jugglerCount() > 0 ? jugglerCount() : 1;
      p[0] = p[1] = p[2] = 0;
      heading = (panoramaCircleCount - 1) * 360.0 / (2 * jugglers);
    }
    const char *chosen = chooseJugglerModel(heading);
    if (!chosen) {
      qMsg(QMSG_ERROR, "%s", localText(717));
      return 612;
    }
    std::string name = chosen;
    if (Objektdatei_laden(name.c_str(), firstObjectInstance, p[0], p[1], p[2], heading, OBJ_FIGURE) == LOAD_FAILED) {
      qMsg(QMSG_ERROR, localText(716), name.c_str());
      return 613;
    }
    if (qPrefs.vrml && fileRootNode) fileRootNode->labelNumber = figuresLoaded - 1;
    firstObjectInstance++;
  }
  return 0;
}

// ---- throw heights and head angles --------------------------------------------------------------

double maxThrowHeight(int juggler) {
  double highest = 1.9;
  if (!flugbahn) return highest;
  for (int o = 0; o < objekte && o < MAX_OBJECTS; o++) {
    if (!flugbahn[o]) continue;
    for (int s = 0; s <= paraz[o]; s++) {
      const Flugbahn &b = flugbahn[o][s];
      int column = Hand(b.handbis, 0);
      if (!(b.flag & FB_FREE_FLIGHT) || (column != 2 * juggler && column != 2 * juggler + 1)) continue;
      double t = b.t_apex;
      double z = b.X0[2] + b.V[2] * t + b.az * t * t / 2;
      if (z > highest) highest = z;
    }
  }
  return highest;
}

// Tilt runs linearly from pi/8 (22.5 degrees down) at a height difference of -0.2 m or less to
// -pi/5 (36 degrees up) at 2 m or more: dz = 1 gives -0.314. The static result is overwritten by
// the next call.
double *headAngles(double dz, double dx, double dy) {
  static double angles[3];
  const double down = 0.39269908169872414, up = -0.6283185307179586;
  double tilt;
  if (dz <= -0.2) tilt = down;
  else if (dz >= 2) tilt = up;
  else if (dz < 0) tilt = dz / -0.2 * down;
  else tilt = dz / 2 * up;
  angles[0] = tilt;
  angles[1] = 0;
  // The same angle as -atan2(dy, dx) up to a whole turn, lying between pi/2 and 3pi/2 when dx is
  // negative.
  angles[2] = dx >= 0 ? -atan2(dy, dx) : atan2(dy, -dx) + PI;
  return angles;
}

// Rotates p by angles[0] about the horizontal axis (-cos angles[2], sin angles[2], 0); a non-zero
// angles[1] is refused with a message and out left unwritten.
void rotateAboutHeadAxis(const double angles[3], const double p[3], double out[3]) {
  if (angles[1] != 0) {
    qMsg(QMSG_INFO, "%s", localText(1000));
    return;
  }
  double ca = cos(angles[0]), sa = sin(angles[0]), cc = cos(angles[2]), sc = sin(angles[2]);
  out[0] = (cc * cc + ca * sc * sc) * p[0] + (ca - 1) * sc * cc * p[1] + sa * sc * p[2];
  out[1] = (ca - 1) * sc * cc * p[0] + (sc * sc + ca * cc * cc) * p[1] + sa * cc * p[2];
  out[2] = -sa * sc * p[0] - sa * cc * p[1] + ca * p[2];
}

// Truncates toward zero and clamps to the int16 range: 1.2345 m gives 1234.
static int16_t toMillimetres(double metres) {
  double mm = std::trunc(metres * 1000);
  return int16_t(mm > 32767 ? 32767 : mm < -32768 ? -32768 : mm);
}

// Turns the head points of figure g (after both hands' points) toward its highest throw.
static void tiltFigureHead(int g, int16_t *shape) {
  int h = handPointCount[g], k = headPointCount[g];
  int first = 2 * h;
  if (k < 2 || first + k > shape[SHAPE_POINT_COUNT]) {
    quoitPos[g].headTilt = 0;
    return;
  }
  int16_t *points = shape + SHAPE_POINTS;
  auto point = [&](int i, double p[3]) {
    for (int c = 0; c < 3; c++) p[c] = points[3 * i + c] * 0.001;
  };
  double a[3], b[3], neck[3];
  double lowest = 100000.0;
  for (int i = first; i < first + k; i++) {
    point(i, a);
    lowest = fmin(lowest, a[2]);
  }
  point(first, a);
  point(first + 1, b);
  neck[0] = (a[0] + b[0]) / 2;
  neck[1] = (a[1] + b[1]) / 2;
  neck[2] = lowest - 0.1;
  double v[3];
  double *angles = headAngles(maxThrowHeight(g) - neck[2], a[0] - b[0], a[1] - b[1]);
  for (int c = 0; c < 3; c++) v[c] = angles[c];
  quoitPos[g].headTilt = v[0];
  for (int i = first; i < first + k; i++) {
    double p[3], turned[3];
    point(i, p);
    for (int c = 0; c < 3; c++) p[c] -= neck[c];
    rotateAboutHeadAxis(v, p, turned);
    for (int c = 0; c < 3; c++) points[3 * i + c] = toMillimetres(turned[c] + neck[c]);
  }
}

// In VRML the head height comes from the joint table and only the tilt is used, written to the
// joint in degrees with its sign flipped. Otherwise figures are the shapes with rotation -1, met
// in instance order until a negative index, and unused figure slots get UNSET_DOUBLE.
void setHeadUpAngles() {
  if (qPrefs.vrml) {
    for (int j = 0; j < jugglerCount() && j < MAX_JUGGLERS; j++) {
      double tilt = headAngles(maxThrowHeight(j) - invKinTable[j].head[2], 0.5, 0.5)[0];
      if (invKinTable[j].joint[INVKIN_HEAD_UP]) *invKinTable[j].joint[INVKIN_HEAD_UP] = tilt * -57.29577951;
      quoitPos[j].headTilt = tilt;
    }
    return;
  }
  int g = 0;
  for (int i = 0; i < firstObjectInstance && i < INSTANCE_MAX && g < MAX_FIGURES; i++) {
    int index = objectInstanceList[i];
    if (index < 0) break;
    int16_t *shape = index < LOO_MAX ? objectShapes[index] : nullptr;
    if (!shape || shape[SHAPE_ROTATION] != -1) continue;
    tiltFigureHead(g, shape);
    g++;
  }
  for (; g < MAX_FIGURES; g++) quoitPos[g].headTilt = UNSET_DOUBLE;
}

// In VRML mode the figures standing in the scene, else the figures loaded for the pattern.
int jugglerModelCount() {
  if (!qPrefs.vrml) return figuresLoaded;
  int count = 0;
  // Counts juggler nodes that are not hidden.
  for (const ObjectNode *n = qScene; n; n = n->next) count += (n->flags & NODE_JUGGLER) && !(n->flags & NODE_HIDDEN);
  return count;
}
