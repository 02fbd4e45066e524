// Classic renderer: one frame of the 3D window from the flying and the fixed placement lists, with the
// floor, its mirror image, planar shadows, fog, light 0 and the effects of the display modes.
#include "scene/classic_renderer.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
#include <GL/glut.h>

#include <cmath>
#include <cstdlib>

#include "core/Tcl.h"
#include "core/viewrecords.h"
#include "core/prefs.h"
#include "core/vecmath.h"
#include "pattern/clock.h"
#include "pattern/reader.h"
#include "pattern/store.h"
#include "pattern/throws.h"
#include "scene/colours.h"
#include "scene/objects.h"
#include "scene/pathdisplay.h"
#include "scene/placements.h"
#include "scene/renderer.h"
#include "scene/textures.h"
#include "scene/vrml_renderer.h"
#include "core/native_windows.h"
#include "core/uistate.h"

QOpenGL qOpenGL;

// Set to 1 by the mirror and shadow passes when they write the stencil, and read and cleared by
// interlaceRows in display mode 6, which then confines the scene to its rows.
int stencilDirty;
// Toggled on each mode-6 frame by interlaceRows. It picks whether the even or the odd rows are
// painted, and whether the stencil test passes the scene.
int interlacePhase = 1;
// drawNoise advances this state in place, so the speckle goes on from frame to frame instead of
// repeating.
NoiseState noiseState = {100, 6, 10, 7, 77, 3};
// Column-major. Element 8 shears x by z. drawSpotCone overwrites elements 0 and 8 before each use.
float spotConeMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1};
// RGBA. Alpha 0.4 lets the floor show through the blended shadows.
float shadowColour[4] = {0, 0, 0, 0.4f};
// One mark per window in qGlutShowWindows: nonzero when a hide call hid it, so a later show call
// shows only those windows.
int hiddenWindows[3];
int arrowObject = ARROW_ENTRY;

// Stored angles use 2048 steps to a turn, so a value of 512 gives 90 degrees.
static const double TURN_DEGREES = 360.0 / 2048;
static const GLuint STENCIL_MASK = 0xffff;
// ROTATE_ALL is the value of model property 2 that applies all three angles. LETTER_KIND stands
// for letters mode and skips every turn. MAX_REPORTED_ERRORS bounds the loop if the driver keeps
// returning errors.
enum { ROTATE_ALL = 1, LETTER_KIND = -17, MAX_REPORTED_ERRORS = 32 };

// Drains and logs up to 32 queued GL errors with the location. Returns the first one as an int,
// which is 0 (GL_NO_ERROR) when none was queued.
int qGlCheckError(const char *location) {
  GLenum first = glGetError();
  GLenum error = first;
  for (int n = 0; error != GL_NO_ERROR && n < MAX_REPORTED_ERRORS; n++) {
    qMsg(QMSG_ERROR, "\nOpenGL Error! %s\nLocation: %s\n", (const char *)gluErrorString(error), location);
    error = glGetError();
  }
  return int(first);
}

// Nonzero makes qGlCheckStage query and log errors at each stage.
int glStageChecks;

// Every glGetError waits for the driver, so outside debugging only the end of the frame asks.
int qGlCheckStage(const char *location) { return glStageChecks ? qGlCheckError(location) : 0; }

static int64_t displayMode() { return qMode.display; }
static bool flagOn(int64_t bit) { return (qMode.flags & bit) != 0; }
static bool lettersMode() { return flagOn(FLAG_LETTERS); }

// Display mode 4 clears to light grey. Otherwise a non-empty intensity preference is parsed as a
// grey level (atof gives 0 for text that is not a number); otherwise the clear is dark blue.
int qGlClearScreen() {
  if (displayMode() == 4) {
    glClearColor(0.8f, 0.8f, 0.8f, 0);
  } else if (!qPrefs.intensity.empty()) {
    float g = float(atof(qPrefs.intensity.c_str()));
    glClearColor(g, g, g, 0);
  } else {
    glClearColor(0, 0, 0.1f, 0);
  }
  GLbitfield buffers = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
  // Mode 6 keeps the colour buffer, so what earlier frames drew stays wherever this frame draws
  // nothing. The stencil is cleared only when a mirror or shadow pass will write its values 2 or
  // 1.
  if (displayMode() == 6) buffers = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  else if (flagOn(FLAG_SHADOWS | FLAG_MIRROR)) buffers |= GL_STENCIL_BUFFER_BIT;
  glClear(buffers);
  return qGlCheckStage("after clear screen");
}

// A zoom of zero or below would give glFrustum a near plane it refuses, so the nearest is 1 mm.
WindowFrustum windowFrustum(int width, int height, double zoom, double cameraDistance) {
  double nearPlane = frustumNearPlane(zoom > 0 ? zoom : 1);
  // Half a millimetre above: the packed camera distance is whole millimetres.
  bool eyeView = cameraDistance < EYE_VIEW_DISTANCE + 0.0005 && nearPlane > EYE_VIEW_NEAR_PLANE;
  // The near plane and both half sizes are scaled by the same factor, so the field of view is
  // unchanged. For example, if the near plane were 0.5 and the eye-view plane 0.1, the scale would
  // be 0.2 and each half size would shrink fivefold.
  double scale = eyeView ? EYE_VIEW_NEAR_PLANE / nearPlane : 1;
  return {frustumHalfWidth(width, height) * scale, FRUSTUM_HALF_HEIGHT * scale, nearPlane * scale};
}

void qGlSetProjection(int width, int height) {
  qGlCheckStage("before Projection Matrix");
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // A window with no height leaves both matrices at identity.
  if (height > 0) {
    WindowFrustum f = windowFrustum(width, height, viewState.zoom, viewState.radius * 0.001);
    // The far plane sits at 70 m, and the camera distance is converted from millimetres to metres.
    glFrustum(-f.halfWidth, f.halfWidth, -f.halfHeight, f.halfHeight, f.nearPlane, 70.0);
  }
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  qGlCheckStage("after Projection Matrix");
}

// Vertices pass through these steps in reverse order. The look-at point is moved to the origin,
// the scene is turned about z by the azimuth, tilted by the elevation, and pushed back by the
// distance. The light is placed afterwards because GL transforms its position by the current
// modelview, which keeps it fixed in the world.
void ModifyWorld(float extraAzimuth) {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslated(0, 0, -viewState.radius * 0.001);
  glRotated(-(viewState.elevation * TURN_DEGREES), 1, 0, 0);
  glRotated(270 - viewState.azimuth * TURN_DEGREES + extraAzimuth, 0, 0, 1);
  glTranslated(-viewState.x * 0.001, -viewState.y * 0.001, -viewState.z * 0.001);
  qGlSetLight(1);
  qGlCheckStage("after ModifyWorld");
}

// The light's direction in the floor plane, from the light angle.
static double lightTheta() { return -(lightState.angle / 2048.0 * 2 * PI) - PI / 2; }
static double lightDistance() { return lightState.distance * 0.01; }

// A positional light (w = 1) at 10 m times heightSign. Under the mirror pass's z flip, a sign of 1
// lights the reflection from below, and -1 puts the light back at its real height.
void qGlSetLight(int heightSign) {
  double theta = lightTheta(), d = lightDistance();
  GLfloat position[4] = {float(cos(theta) * d + lightState.xOffset * 0.001),
                         float(sin(theta) * d + lightState.yOffset * 0.001), float(10 * heightSign), 1};
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, 20);
  if (displayMode() == 7) {
    GLfloat direction[3] = {float(-cos(theta) * d), float(-sin(theta) * d), float(-10 * heightSign)};
    // The cutoff is the half-angle of a cone whose radius 10 m below the light is 2 × spotRadius ×
    // 0.001, the same radius drawSpotCone uses. For example, spotRadius 500 gives a radius of 1 m
    // and atan(0.1) ≈ 5.7 degrees.
    glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, float(atan(lightState.spotRadius * 0.001 * 2 / 10) * 180 / PI));
    glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, direction);
  } else {
    // A cutoff of 180 makes it a plain point light.
    glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 180);
  }
}

// Projects points along the rays from the light onto the floor z = 0.
void qGlShadowMatrix() {
  // The matrix is dot·I − light·planeᵀ, column-major, with the light at (cos θ·d, sin θ·d, 10) and
  // dot = 10. For example, with the light at (d, 0, 10), the point (0, 0, 1) maps to (−d, 0, 0,
  // 9), which is (−d/9, 0, 0): exactly where the ray from the light through it meets the floor.
  double theta = lightTheta(), d = lightDistance();
  const double plane[4] = {0, 0, 1, 0};
  const double light[4] = {cos(theta) * d, sin(theta) * d, 10, 1};
  double dot = 0;
  for (int i = 0; i < 4; i++) dot += plane[i] * light[i];
  GLdouble m[16];
  for (int column = 0; column < 4; column++)
    for (int row = 0; row < 4; row++) m[column * 4 + row] = (row == column ? dot : 0) - light[row] * plane[column];
  glMultMatrixd(m);
}

// The last mouse position moves by half the change in size, so a drag in progress stays relative
// to the window centre. The new size goes to the preferences that the projection and the overlays
// read.
void qGlReshape(int width, int height) {
  glViewport(0, 0, width, height);
  lastMouseX += (width - qPrefs.width) / 2;
  lastMouseY += (height - qPrefs.height) / 2;
  qPrefs.width = width;
  qPrefs.height = height;
}

void qGlSetModes() {
  // Back faces are culled with counter-clockwise fronts. The mirror pass switches to clockwise
  // while it draws the reflection.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_NORMALIZE);
  glDisable(GL_DITHER);
  qGlSetMaterial(0);
  qGlSetColors(255);
  const GLfloat ambient[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Marks the arrow's model entry so its list is built again the next time it is drawn.
  if (objekt_geladen && arrowObject >= 0 && arrowObject < OBJECT_RECORDS)
    objekt_geladen[arrowObject].flags |= OBJ_NEW_LIST;
  qGlCheckError("set modes");
}

void qGlutShowWindows(int show) {
  const int which[3] = {WIN_3D, WIN_QRC, WIN_QRCSUB};
  // Hiding records which windows setWindow could select. Showing reopens only those and clears
  // each mark.
  for (int i = 0; i < 3; i++) {
    if (show == 0) {
      hiddenWindows[i] = windowCalls.setWindow(qWindowIds[which[i]]);
      if (hiddenWindows[i]) glutHideWindow();
    } else if (hiddenWindows[i] && windowCalls.setWindow(qWindowIds[which[i]])) {
      glutShowWindow();
      hiddenWindows[i] = 0;
    }
  }
  glFlush();
}

// ---------------------------------------------------------------------------------------------------------
// The placement lists

// The entry of a model index of a placement; null for an index outside the table.
static LoadedObject *entryOf(int model) {
  if (!objekt_geladen || model < 0 || model >= LOO_MAX) return nullptr;
  return &objekt_geladen[model];
}

static bool needsCompiling(const LoadedObject &entry) { return entry.flags & (OBJ_NEW_LIST | OBJ_RECOMPILE); }

// A list id of zero or below leaves the previous list in place, so the model keeps drawing its
// last good list.
static void keepList(LoadedObject &entry, int list) {
  if (list > 0) entry.displayList = list;
}

// A figure is prepared once a frame for each colour set its passes draw with; its part lists are
// compiled only when its shape changed, what its hands move is drawn as it stands. It keeps the
// entry's own list.
static void compileModel(int e) {
  LoadedObject &entry = objekt_geladen[e];
  // OBJ_RECOMPILE takes precedence: the figure path runs instead of the plain list compile.
  if (entry.flags & OBJ_RECOMPILE) qGlPrepareFigure(e);
  else if (needsCompiling(entry)) keepList(entry, qGlDefineObject(e));
}

// Juggled objects may be built-in shapes; an arrow among them keeps its old list.
static void compileFlyingModel(int e) {
  LoadedObject &entry = objekt_geladen[e];
  if (!needsCompiling(entry)) return;
  int type = entry.objektnummer;
  if (type == BUILTIN_SPHEROID || type == BUILTIN_CLUB) keepList(entry, qGlDefineBuiltinObject(e, type, OBJ_NEW_LIST));
  else if (type == BUILTIN_ARROW) qMsg(QMSG_DEBUG, "arrow-error.\n");
  else keepList(entry, qGlDefineObject(e));
}

// Placement positions are millimetres; GL works in metres.
static void translateTo(const Placement &p) { glTranslated(p.x * 0.001, p.y * 0.001, p.z * 0.001); }
static void rotateAbout(int16_t angle, double x, double y, double z) { glRotated(angle * TURN_DEGREES, x, y, z); }

// The triangles of one frame: the model compiler counts those of every model list the frame calls;
// and the fragments that passed the depth and stencil tests, from GL's sample query.
static bool countRequested, countingTriangles;
// The counts stay at −1 until a counted frame has finished.
static long frameTriangles, countedTriangles = -1, countedFragments = -1;
static GLuint fragmentQuery;

static int64_t firstFrameTick = -1;

void countNextFrameTriangles() { countRequested = true; }
int64_t firstFrameMs() { return firstFrameTick; }
long lastCountedTriangles() { return countedTriangles; }
long lastCountedFragments() { return countedFragments; }

// The request is used up here, so each countNextFrameTriangles call counts exactly one frame. The
// query object is made once, on first use.
static void beginCounting() {
  countingTriangles = countRequested;
  countRequested = false;
  frameTriangles = 0;
  if (!countingTriangles) return;
  if (!fragmentQuery) glGenQueries(1, &fragmentQuery);
  glBeginQuery(GL_SAMPLES_PASSED, fragmentQuery);
}

static void endCounting() {
  if (!countingTriangles) return;
  countingTriangles = false;
  glEndQuery(GL_SAMPLES_PASSED);
  GLuint fragments = 0;
  // GL_QUERY_RESULT waits for the GPU to finish the frame's work, so only counted frames pay for
  // that wait.
  glGetQueryObjectuiv(fragmentQuery, GL_QUERY_RESULT, &fragments);
  countedTriangles = frameTriangles;
  countedFragments = long(fragments);
}

// A model whose list is not made yet draws nothing; a figure draws its moving elements as they stand.
static void callList(const LoadedObject &entry) {
  if (entry.displayList <= 0) return;
  // The entry index comes from its offset in objekt_geladen, so the entry must lie in that table.
  int e = int(&entry - objekt_geladen);
  if (!qGlDrawFigure(e)) {
    // Only entries below LOO_MAX have a coloured list. A positive coloured list is drawn in place
    // of the plain one.
    int coloured = e < LOO_MAX ? qGlColouredList(e) : 0;
    glCallList(GLuint(coloured > 0 ? coloured : entry.displayList));
  }
  if (countingTriangles) frameTriangles += qGlModelTriangles(e);
}

// Texts and letters turn to face the camera.
void faceCamera() {
  // Turns back the camera's azimuth and then its elevation, so text drawn after a translation lies
  // in a plane facing the viewer.
  glRotated(viewState.azimuth * TURN_DEGREES, 0, 0, 1);
  glRotated(viewState.elevation * TURN_DEGREES, 0, 1, 0);
  glRotated(90, 0, 0, 1);
}

void strokeFacingCamera(double scale, int character) {
  glColor3f(1, 1, 1);
  glScaled(scale, scale, scale);
  faceCamera();
  glutStrokeCharacter(GLUT_STROKE_ROMAN, character);
}

static void drawFloor() {
  if (displayMode() == 11) qGlSetGhostColors(0);
  // The first flying placement is the floor, which is why drawFlyingList starts at the second one.
  const Placement *floor = flyingPlacements;
  LoadedObject *entry = floor ? entryOf(floor->model) : nullptr;
  if (entry) {
    compileModel(floor->model);
    glPushMatrix();
    translateTo(*floor);
    // Turns in the order x, z, y, the same order the objects use.
    rotateAbout(floor->angleX, 1, 0, 0);
    rotateAbout(floor->angleZ, 0, 0, 1);
    rotateAbout(floor->angleY, 0, 1, 0);
    callList(*entry);
    glPopMatrix();
  }
  qGlCheckStage("drawscenes Draw Ground");
}

static void drawArrowAt(const Placement &p) { qGlDrawArrow(p.x * 0.001, p.y * 0.001, p.z * 0.001, 0); }

void drawInlineComments(char letter) {
  int row = Objekt_Nummer(letter);
  // Letters without an object row, or no comment table, draw nothing.
  if (row < 0 || !qInlineComment) return;
  for (int i = 0; i < qInlineCommentCount; i++) {
    const QInlineComment &c = qInlineComment[i];
    // A comment shows only while simTime lies within its range, both ends included.
    if (c.objekt != row || simTime < c.t_from || simTime > c.t_to) continue;
    glPushMatrix();
    glColor3f(1, 1, 1);
    glScaled(0.0017, 0.0017, 0.0017);
    faceCamera();
    windowCalls.strokeString(c.text);
    glPopMatrix();
  }
}

static void drawFlyingObject(const Placement &p, int counter) {
  char letter = char(p.letter & 0xff);
  // The arrow is drawn before the model is checked, so it shows even for a model outside the
  // table. A zero letter never gets one.
  if (flagOn(FLAG_ARROW) && letter != 0 && letter == currentObjectLetter) drawArrowAt(p);
  LoadedObject *entry = entryOf(p.model);
  if (!entry) return;
  compileFlyingModel(p.model);
  // In mode 11 each flying object gets ghost colours from its position in the list.
  if (displayMode() == 11) qGlSetGhostColors(counter);
  glPushMatrix();
  translateTo(p);
  int kind = lettersMode() ? LETTER_KIND : ObjektEigenschaft(p.model, -17, 2);
  // Comments are drawn after the move but before the turns, so they sit at the object without
  // spinning with it.
  if (flagOn(FLAG_COMMENTS)) drawInlineComments(letter);
  // Kind ROTATE_ALL turns about all three axes; other kinds take only the heading about z. In
  // letters mode every turn is skipped because the letter faces the camera anyway.
  if (kind == ROTATE_ALL) rotateAbout(p.angleX, 1, 0, 0);
  if (kind != LETTER_KIND) rotateAbout(p.angleZ, 0, 0, 1);
  if (kind == ROTATE_ALL) rotateAbout(p.angleY, 0, 1, 0);
  if (lettersMode()) strokeFacingCamera(0.0025, (unsigned char)letter);
  else callList(*entry);
  glPopMatrix();
  qGlCheckStage("drawscenes Draw Flying Objects inner Loop 2");
}

static void drawFlyingList() {
  if (!flyingPlacements) return;
  int counter = 0;
  // The list must end with a PLACEMENT_END_FLYING entry, because the loop has no other bound.
  for (const Placement *p = flyingPlacements + 1; p->model != PLACEMENT_END_FLYING; p++) {
    drawFlyingObject(*p, counter++);
    qGlCheckStage("drawscenes Draw Flying Objects inner Loop");
  }
  qGlCheckStage("drawscenes Draw Flying Objects");
}

// Figures carry their number in letters mode: 1-9, then A, B, ...
static void drawFixedObject(const Placement &p) {
  LoadedObject *entry = entryOf(p.model);
  if (!entry) return;
  compileModel(p.model);
  glPushMatrix();
  translateTo(p);
  if (lettersMode() && (entry->flags & OBJ_FIGURE)) {
    int n = entry->objektnummer;
    // The letter gets its own matrix push so its scale and camera turns don't reach the model.
    glPushMatrix();
    // objektnummer counts from 0: 0 becomes '1' (49) and 8 becomes '9' (57), while 9 gives 65,
    // which is 'A'.
    strokeFacingCamera(0.0018, n <= 8 ? n + 49 : n + 56);
    glPopMatrix();
  }
  int kind = ObjektEigenschaft(p.model, -17, 2);
  if (kind == ROTATE_ALL) rotateAbout(p.angleX, 1, 0, 0);
  // Fixed objects always take their heading, even in letters mode.
  rotateAbout(p.angleZ, 0, 0, 1);
  if (kind == ROTATE_ALL) rotateAbout(p.angleY, 0, 1, 0);
  callList(*entry);
  glPopMatrix();
  qGlCheckStage("after drawing one static object ");
}

static void drawFixedList() {
  if (!sceneObjectDrawList) return;
  // The fixed list has no floor entry, so it starts at index 0 and ends at PLACEMENT_END_FIXED.
  for (const Placement *p = sceneObjectDrawList; p->model != PLACEMENT_END_FIXED; p++) {
    drawFixedObject(*p);
    qGlCheckStage("drawscenes Draw Static szene inner loop");
  }
  qGlCheckStage("drawscenes Draw Static szene");
}

void drawscenes(int kind) {
  qGlCheckStage("before drawscenes");
  // The quadric is made once and shared with drawSpotCone, which runs only after a drawscenes call
  // has created it.
  if (!qQuadric) qQuadric = gluNewQuadric();
  gluQuadricDrawStyle(qQuadric, GLU_FILL);
  gluQuadricNormals(qQuadric, GLU_SMOOTH);
  // DRAW_FLOOR and DRAW_FLOOR_BELOW draw the floor the same way; the caller sets the depth state
  // around them.
  if (kind == DRAW_FLOOR || kind == DRAW_FLOOR_BELOW) drawFloor();
  if (kind == DRAW_OBJECTS) {
    drawFlyingList();
    drawFixedList();
  }
  qGlCheckStage("after drawscenes");
}

// ---------------------------------------------------------------------------------------------------------
// One frame

// The floor triangle (0, 0, 0), (0, 0.01, 0), (0.01, 0, 0) turns clockwise on the screen when seen from
// above. A point behind the eye is mirrored through it by the projection, which turns the triangle
// over, so the side is flipped then.
double floorSide() {
  GLdouble model[16], projection[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  const double points[3][2] = {{0, 0}, {0, 0.01}, {0.01, 0}};
  double x[3] = {0, 0, 0}, y[3] = {0, 0, 0}, sign = 1;
  for (int i = 0; i < 3; i++) {
    double z = 0;
    gluProject(points[i][0], points[i][1], 0, model, projection, viewport, &x[i], &y[i], &z);
    // Eye-space z comes from the third row of the column-major modelview (elements 2, 6, 14).
    // Since the camera looks down −z, zero or above means the point is at or behind the eye.
    double eyeZ = model[2] * points[i][0] + model[6] * points[i][1] + model[14];
    if (eyeZ >= 0) sign = -1;
  }
  // Twice the signed screen area, by the shoelace formula. It is negative when the camera sees the
  // floor from above, and qGlUpdateDisplay takes that as its above-floor case.
  return (x[0] * y[1] + x[1] * y[2] + x[2] * y[0] - x[0] * y[2] - x[1] * y[0] - x[2] * y[1]) * sign;
}

void setFog(float density) {
  int64_t mode = displayMode();
  GLfloat colour[4] = {0, 0, 0.1f, 0};
  // The fog colour matches the clear colour of each display mode, so distant objects fade into the
  // background.
  if (mode == 4) colour[0] = colour[1] = colour[2] = 0.8f;
  if (mode == 6) {
    colour[0] = 0.4f;
    colour[2] = 0.2f;
  }
  glFogfv(GL_FOG_COLOR, colour);
  // Only modes 3, 4 and 6 use exponential fog, at the given density.
  if (mode == 3 || mode == 4 || mode == 6) {
    glFogi(GL_FOG_MODE, GL_EXP);
    glFogf(GL_FOG_START, 0);
    glFogf(GL_FOG_END, 30);
    glFogf(GL_FOG_DENSITY, density);
    glEnable(GL_FOG);
  } else {
    glDisable(GL_FOG);
  }
}

static bool lightingOn(bool fogModesLit) {
  int64_t mode = displayMode();
  // Modes 9 and 7 are always lit; modes 3 and 4 are lit only when asked.
  return mode == 9 || mode == 7 || (fogModesLit && (mode == 3 || mode == 4));
}

void setLighting(bool fogModesLit) {
  if (lightingOn(fogModesLit)) {
    glEnable(GL_LIGHT0);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_LIGHTING);
    // With colour material on, glColor sets the ambient and diffuse of front faces, so coloured
    // lists still take light.
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
  } else {
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    glShadeModel(GL_FLAT);
  }
}

static bool windowHasArea() { return qPrefs.width > 0 && qPrefs.height > 0; }

static void beginWindowMapping() {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // Pixel coordinates with the origin at the bottom left. endWindowMapping must follow to pop both
  // matrix stacks.
  gluOrtho2D(0, qPrefs.width, 0, qPrefs.height);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
}

static void endWindowMapping() {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

// Display mode 6: every second row of the window; the scene shows only in the frames of phase 1, or
// only inside the rows when the stencil holds values from a mirror or shadow pass.
static void interlaceRows() {
  interlacePhase = !interlacePhase;
  if (!windowHasArea()) return;
  // Rows are height/150 + 1 pixels tall; for example, a window 600 pixels high gets 5-pixel rows.
  int width = qPrefs.width, height = qPrefs.height, rowHeight = height / 150 + 1;
  beginWindowMapping();
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  qGlSetGradientColors();
  glColor3f(0.2f, 0, 0);
  glEnable(GL_STENCIL_TEST);
  // Set by a mirror or shadow pass since the last call: the phase is forced to 0, and each row
  // pixel still at stencil 0 is raised to 1.
  if (stencilDirty) {
    stencilDirty = 0;
    interlacePhase = 0;
    glStencilFunc(GL_EQUAL, 0, STENCIL_MASK);
    glStencilOp(GL_INCR, GL_INCR, GL_INCR);
  } else {
    // Without those passes the rows are painted over the colour with no stencil test.
    glDisable(GL_STENCIL_TEST);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  }
  for (int r = interlacePhase; r * rowHeight < height; r += 2)
    glRecti(0, r * rowHeight, width, r * rowHeight + rowHeight);
  endWindowMapping();
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glEnable(GL_STENCIL_TEST);
  // Phase 1 passes where the stencil is still 0; phase 0 passes only in the marked rows. When the
  // stencil is all cleared, phase 0 therefore hides the scene entirely.
  glStencilFunc(interlacePhase == 1 ? GL_EQUAL : GL_NOTEQUAL, 0, STENCIL_MASK);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  qGlCheckStage("after IR 2nd Row clean");
}

// The scene mirrored in the floor, visible only where the floor is (stencil value 2): the floor marks
// its pixels, the objects are drawn upside down through them, and blending is left on for the
// translucent floor that the caller draws over its mirror image.
void drawMirrorPass(void (*drawFloor)(), void (*drawObjects)()) {
  glEnable(GL_STENCIL_TEST);
  glDisable(GL_DEPTH_TEST);
  glStencilFunc(GL_NOTEQUAL, 2, STENCIL_MASK);
  // Depth testing is off, so every floor pixel that does not already hold 2 gets 2. Colour writes
  // are off during this step.
  glStencilOp(GL_KEEP, GL_REPLACE, GL_REPLACE);
  glDepthFunc(GL_NEVER);
  glDrawBuffer(GL_NONE);
  drawFloor();
  glDrawBuffer(GL_BACK);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glStencilFunc(GL_EQUAL, 2, STENCIL_MASK);
  stencilDirty = 1;
  glPushMatrix();
  // Mirrors the scene through z = 0. The mirror reverses the winding, so fronts become clockwise;
  // otherwise culling would remove the faces that should be visible.
  glScaled(1, 1, -1);
  glFrontFace(GL_CW);
  qGlSetLight(1);
  drawObjects();
  glFrontFace(GL_CCW);
  qGlSetLight(-1);
  glPopMatrix();
  glDisable(GL_STENCIL_TEST);
  // Blending is left on for the translucent floor the caller draws over the reflection.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

static void drawMirror() {
  drawMirrorPass([] { drawscenes(DRAW_FLOOR); }, [] { drawscenes(DRAW_OBJECTS); });
  // Leaves colour set 160 for the floor drawn over the reflection; drawFloorFromAbove restores 255
  // afterwards.
  qGlSetColors(160);
}

void drawShadowPass(double lift, void (*drawObjects)()) {
  glPushAttrib(GL_ENABLE_BIT);
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  glEnable(GL_STENCIL_TEST);
  stencilDirty = 1;
  // Each pixel takes shadow once and is then set to 1, so overlapping shadows do not darken it
  // twice.
  glStencilFunc(GL_NOTEQUAL, 1, STENCIL_MASK);
  glStencilOp(GL_KEEP, GL_REPLACE, GL_REPLACE);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glPushMatrix();
  // A nonzero lift raises the plane the shadows fall on.
  if (lift != 0) glTranslated(0, 0, lift);
  qGlShadowMatrix();
  glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
  drawObjects();
  glPopMatrix();
  // Restores the enables pushed above, including lighting.
  glPopAttrib();
  glDisable(GL_STENCIL_TEST);
}

static void drawShadows() {
  qGlSetShadowColors(shadowColour);
  drawShadowPass(0, [] { drawscenes(DRAW_OBJECTS); });
  qGlSetColors(255);
  qGlCheckStage("Stencil");
}

static void drawFloorFromAbove() {
  if (flagOn(FLAG_MIRROR)) drawMirror();
  // The floor is drawn without depth testing, so it writes no depth and the objects drawn later
  // are never hidden by it.
  glDisable(GL_DEPTH_TEST);
  drawscenes(DRAW_FLOOR);
  glDisable(GL_BLEND);
  // The shadow pass turns blending on again itself. Letters mode casts no shadows.
  if (flagOn(FLAG_SHADOWS) && !lettersMode()) drawShadows();
  else if (flagOn(FLAG_MIRROR)) qGlSetColors(255);
  glEnable(GL_DEPTH_TEST);
}

// The noise products wrap around in 32 bits; the remainder takes the sign of the dividend.
static int32_t wrappedProduct(int32_t x, int32_t y) { return int32_t(uint32_t(x) * uint32_t(y)); }

void drawNoise() {
  if (!windowHasArea()) return;
  // One point per 100 pixels; for example, 800 × 600 gives 4800 points.
  int width = qPrefs.width, height = qPrefs.height, count = width * height / 100;
  NoiseState &n = noiseState;
  beginWindowMapping();
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glBegin(GL_POINTS);
  for (int i = 0; i < count; i++) {
    int32_t ab = wrappedProduct(n.a, n.b);
    glColor3f(1, float(ab % 30) / 100, float(ab % 40) / 100);
    glVertex2i(n.a % width, n.b % height);
    n.g1 = wrappedProduct(n.g1, n.g1) % 95743;
    n.g2 = wrappedProduct(n.g2, n.g2) % 98789;
    n.g3 = wrappedProduct(n.g3, n.g3) % 99773;
    n.g4 = wrappedProduct(n.g4, n.g4) % 57437;
    n.a = n.g1 + n.g3;
    n.b = n.g2 + n.g4;
  }
  glEnd();
  endWindowMapping();
  glEnable(GL_DEPTH_TEST);
}

// Display mode 7: a translucent cone from the floor's lit spot up to the light, 10 m above.
void drawSpotCone() {
  gluQuadricDrawStyle(qQuadric, GLU_FILL);
  gluQuadricNormals(qQuadric, GLU_SMOOTH);
  gluQuadricOrientation(qQuadric, GLU_INSIDE);
  glDisable(GL_COLOR_MATERIAL);
  glEnable(GL_BLEND);
  glDisable(GL_LIGHTING);
  glColor4f(1, 1, 0, 0.15f);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glPushMatrix();
  // Under the shear the cone's tip at height 10 moves by 10 × distance × 0.001 = lightDistance(),
  // which lands it on the light. Element 0 stretches the base along the light's direction.
  spotConeMatrix[8] = float(lightState.distance * 0.001);
  spotConeMatrix[0] = float(lightState.distance * 0.001 + 1);
  glTranslated(lightState.xOffset * 0.001, lightState.yOffset * 0.001, 0);
  // 270 − angle·TURN_DEGREES equals lightTheta() in degrees modulo 360, so local +x points toward
  // the light.
  glRotated(270 - lightState.angle * TURN_DEGREES, 0, 0, 1);
  glMultMatrixf(spotConeMatrix);
  double radius = 2 * lightState.spotRadius * 0.001;
  // Drawn twice, with inside and outside normals, so that back-face culling still leaves a surface
  // showing from either side. The base radius matches the spot cutoff.
  gluCylinder(qQuadric, radius, 0, 10, 21, 1);
  gluQuadricOrientation(qQuadric, GLU_OUTSIDE);
  gluCylinder(qQuadric, radius, 0, 10, 21, 1);
  glPopMatrix();
  glEnable(GL_COLOR_MATERIAL);
  glDisable(GL_BLEND);
}

static bool hasAccumulationBuffer() {
  GLint bits = 0;
  glGetIntegerv(GL_ACCUM_RED_BITS, &bits);
  return bits > 0;
}

// Without an accumulation buffer there is no blur; the buffer starts empty whenever blur comes on.
void motionBlur(float keep) {
  static bool blurring;
  bool on = flagOn(FLAG_MOTION_BLUR) && hasAccumulationBuffer();
  if (on && !blurring) glClear(GL_ACCUM_BUFFER_BIT);
  blurring = on;
  if (!on) return;
  glReadBuffer(GL_BACK);
  glDrawBuffer(GL_BACK);
  // The buffer becomes keep × old + (1 − keep) × frame and is copied back. With keep 0.6, an image
  // from one frame ago weighs 0.24 and one from two frames ago weighs 0.144.
  glAccum(GL_MULT, keep);
  glAccum(GL_ACCUM, 1 - keep);
  glAccum(GL_RETURN, 1.0f);
  qGlCheckStage("Motion Blur loop");
}

// Does not clear the buffers; that is done by qGlClearScreen. Returns the first GL error still
// queued after the frame.
int qGlUpdateDisplay() {
  qGlCheckStage("before update Display");
  beginCounting();
  qGlModelNormals(lightingOn(false));
  if (!qQuadric) qQuadric = gluNewQuadric();
  qGlSetProjection(qPrefs.width, qPrefs.height);
  ModifyWorld(0);
  // Must follow ModifyWorld, because it reads the modelview matrix that ModifyWorld builds.
  double side = floorSide();
  setFog(0.2f);
  setLighting(false);
  int64_t mode = displayMode();
  if (mode == 6) interlaceRows();
  if (mode == 2) qGlSetColors2();
  if (mode == 11) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  qGlDrawBackground();
  // From above, the mirror, floor and shadows are drawn before the objects. From below, the
  // objects come first and the floor is drawn over them without depth testing.
  if (side < 0) drawFloorFromAbove();
  drawscenes(DRAW_OBJECTS);
  if (side >= 0) {
    glDisable(GL_DEPTH_TEST);
    drawscenes(DRAW_FLOOR_BELOW);
    glEnable(GL_DEPTH_TEST);
  }
  if (mode == 6) drawNoise();
  if (mode == 7) drawSpotCone();
  glDisable(GL_STENCIL_TEST);
  motionBlur(0.6f);
  qGlSetColors(255);
  if (mode == 11 || side >= 0) glDisable(GL_BLEND);
  endCounting();
  // Records the time of the first frame that completes.
  if (firstFrameTick < 0) firstFrameTick = qTickMs();
  qGlCheckDisplayFlags();
  return qGlCheckError("after update Display");
}
