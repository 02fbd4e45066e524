// Camera navigation: drags, limits and drift, the movement keys, panning, the follow view, the
// chooser cursor and the light controls.
#include <cmath>

#include "app/framestep.h"
#include "core/native_windows.h"
#include "core/stopwatch.h"
#include "core/vecmath.h"
#include "pattern/store.h"
#include "scene/pathdisplay.h"
#include "scene/placements.h"
#include "tests/ui/mode_fakes.h"

using Camera = ModeTest;

// Button 1 alone scales the distance and holds it between 0.5 and 50, so 0.6 with a drag of -40
// becomes 0.5 and 3 with a drag of 20 becomes 3.15. Button 2 alone changes the zoom within 40 to
// 1500. With no button the elevation moves instead, from 1 to 1.1 for a drag of 20. Both buttons
// act as button 1 alone.
TEST_F(Camera, DragsAndTheirLimits) {
  struct Case {
    int button1, button2, dragY;
    double distance, zoom, elevation;
    double newDistance, newZoom, newElevation;
  } cases[] = {
      {1, 0, -40, 0.6, 185, 1, 0.5, 185, 1},
      {1, 0, 100, 49.5, 185, 1, 50, 185, 1},
      {1, 0, 20, 3, 185, 1, 3.15, 185, 1},
      {0, 1, -10, 3, 1490, 1, 3, 1500, 1},
      {0, 1, 500, 3, 100, 1, 3, 40, 1},
      {0, 1, 100, 3, 100, 1, 3, 85, 1},
      {0, 0, 20, 3, 185, 1, 3, 185, 1.1},
      {1, 1, 20, 3, 185, 1, 3.15, 185, 1},
  };
  for (const Case &c : cases) {
    qMode.button1 = c.button1;
    qMode.button2 = c.button2;
    qMode.dragY = c.dragY;
    cameraState.distance = c.distance;
    cameraState.zoom = c.zoom;
    cameraState.elevation = c.elevation;
    mouseCamera(1);
    EXPECT_NEAR(cameraState.distance, c.newDistance, 1e-12) << c.dragY;
    EXPECT_NEAR(cameraState.zoom, c.newZoom, 1e-9) << c.dragY;
    EXPECT_NEAR(cameraState.elevation, c.newElevation, 1e-12) << c.dragY;
  }
}

// The camera's drift in tests: the time source reads a clock that the test sets.
static int64_t fakeMicroseconds;
// Splits the fake time into seconds and microseconds. 1000016666 µs gives 1000 s and 16666 µs.
static void fakeClock(uint32_t *s, uint32_t *us) {
  *s = uint32_t(fakeMicroseconds / 1000000);
  *us = uint32_t(fakeMicroseconds % 1000000);
}

class CameraDrift : public ModeTest {
 protected:
  void SetUp() override {
    ModeTest::SetUp();
    // The clock starts at 1000 s rather than zero, and SetUp calls mouseCamera(1) after
    // frameStepTime is set, so the first timed frame measures from this time.
    fakeMicroseconds = 1000000000;
    frameStepTime = fakeClock;
    mouseCamera(1);  // no drift: the camera starts timing its turns
  }
  void TearDown() override {
    // Puts the real time source back, so later tests do not run on the fake clock.
    frameStepTime = qGetTime;
    ModeTest::TearDown();
  }
  // One frame of the given length in microseconds.
  void frame(int64_t microseconds) {
    fakeMicroseconds += microseconds;
    mouseCamera(1);
  }
};

TEST_F(CameraDrift, KeepsTurningUntilStopped) {
  qPrefs.mousespeed = 1;
  mouseCamera(2);
  EXPECT_DOUBLE_EQ(azimuthStep, 0.00025);
  qMode.dragX = 100;
  double start = cameraState.azimuth;
  // 1000000 / 60 truncates to 16666 µs, which is why the expected turns carry a tolerance.
  int64_t sixtieth = 1000000 / 60;
  frame(sixtieth);
  qMode.dragX = 0;
  frame(sixtieth);
  frame(sixtieth);
  EXPECT_NEAR(cameraState.azimuth - start, 3 * 0.025, 1e-5);  // frames of whole microseconds
  // A frame whose key is 127 stops the drift, and the next frame leaves the azimuth unchanged.
  frameKey = 127;
  frame(sixtieth);
  frameKey = 0;
  double stopped = cameraState.azimuth;
  frame(sixtieth);
  EXPECT_DOUBLE_EQ(cameraState.azimuth, stopped);
  qMode.dragX = 100;
  frame(sixtieth);
  // After this mode change, a frame still turns by one drag step, 100 × 0.00025 = 0.025.
  qSetMode(0x9000, 0);
  stopped = cameraState.azimuth;
  frame(sixtieth);
  EXPECT_NEAR(cameraState.azimuth, stopped + 100 * 0.00025, 1e-5);
}

// A drag turns the view as far in a second at any frame rate: the drift's step of each 1/60 s,
// scaled by mousespeed. A frame after a long stall turns as one of a quarter second.
TEST_F(CameraDrift, TurnsAsFarEachSecondAtAnyFrameRate) {
  struct Case {
    int framesPerSecond;
    double mousespeed;
    double turn;  // radians in the second after a drag of 100 units
  } cases[] = {
      {60, 1, 1.5}, {30, 1, 1.5}, {24, 1, 1.5}, {144, 1, 1.5}, {700, 1, 1.5}, {700, 2, 3}, {60, 0.5, 0.75}, {1, 1, 0.375},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.framesPerSecond << " frames a second, mousespeed " << c.mousespeed);
    qPrefs.mousespeed = c.mousespeed;
    qMode.dragX = 0;
    // Stops any drift left by the previous case and starts the timing again, so each case measures
    // only its own second.
    stopCameraRotation();
    mouseCamera(2);
    double start = cameraState.azimuth;
    int64_t second = 1000000;
    for (int f = 1; f <= c.framesPerSecond; f++) {
      qMode.dragX = f == 1 ? 100 : 0;
      // Each frame's length is the difference of two truncated running totals, so the frames add
      // up to exactly one second. At 700 frames a second, each lasts 1428 or 1429 µs.
      frame(second * f / c.framesPerSecond - second * (f - 1) / c.framesPerSecond);
    }
    EXPECT_NEAR(cameraState.azimuth - start, c.turn, 1e-6);
  }
  qMode.dragX = 0;
}

// The key of the frame reaches the camera although the key table has taken it already.
TEST_F(Camera, DeleteKeyOfTheFrameStopsTheDrift) {
  // The key table is saved and its debugInfo replaced by a no-op for the call, then restored, so
  // the table leaves no mark on later tests.
  KeyCalls saved = keyCalls;
  keyCalls.debugInfo = [](int) {};
  rotationDrift[0] = 500;
  keyCommand(17, 127);
  mouseCamera(1);
  EXPECT_EQ(rotationDrift[0], 0);
  keyCalls = saved;
}

// In a benchmark, mouseCamera(0) leaves the drag untouched. Outside one, it clears dragY and
// button1, and the elevation keeps its starting 1.65 in both cases.
TEST_F(Camera, NothingInABenchmarkOrWalkClearsTheDrag) {
  qMode.benchmark = 1;
  qMode.dragY = 50;
  mouseCamera(0);
  EXPECT_EQ(qMode.dragY, 50);
  EXPECT_DOUBLE_EQ(cameraState.elevation, 1.65);
  qMode.benchmark = 0;
  qMode.button1 = 1;
  mouseCamera(0);
  EXPECT_EQ(qMode.dragY, 0);
  EXPECT_EQ(qMode.button1, 0);
  EXPECT_DOUBLE_EQ(cameraState.elevation, 1.65);
}

TEST_F(Camera, MovementKeys) {
  struct Case {
    int keys[5];
    int result;
    double dx, dy, dz;
  } cases[] = {
      {{0, 0, 0, 0, 0}, 1, 0, 0, 0},    {{1, 0, 0, 0, 0}, 0, 0, -0.1, 0}, {{0, 1, 0, 0, 0}, 0, 0, 0.1, 0},
      {{0, 0, 1, 0, 0}, 0, 0, 0, 0.1},  {{0, 0, 0, 1, 0}, 0, 0, 0, -0.1}, {{0, 0, 1, 0, 1}, 0, 0, 0, -0.1},
      {{0, 0, 0, 1, 1}, 0, 0, 0, 0.1},  {{1, 0, 1, 0, 0}, 0, 0, -0.1, 0}, {{0, 0, 0, 0, 1}, 1, 0, 0, 0},
  };
  for (const Case &c : cases) {
    for (int i = 0; i < 5; i++) qMode.moveKeys[i] = c.keys[i];
    // The look-at point carries over from case to case, so each case checks only its own change.
    double before[3] = {cameraState.lookAt[0], cameraState.lookAt[1], cameraState.lookAt[2]};
    EXPECT_EQ(keyCameraTranslation(), c.result);
    EXPECT_NEAR(cameraState.lookAt[0] - before[0], c.dx, 1e-12);
    EXPECT_NEAR(cameraState.lookAt[1] - before[1], c.dy, 1e-12);
    EXPECT_NEAR(cameraState.lookAt[2] - before[2], c.dz, 1e-12);
  }
}

TEST_F(Camera, PanByDrag) {
  qMode.dragX = 10;
  qMode.dragY = 20;
  mouseCameraTranslation();
  // Without a button, a drag of (10, 20) moves y by 10 × 0.0033 and lowers z from 1 by 20 ×
  // 0.0033. With button 1, the same dragY raises z by that amount again.
  EXPECT_NEAR(cameraState.lookAt[1], 10 * 0.0033, 1e-12);
  EXPECT_NEAR(cameraState.lookAt[2], 1 - 20 * 0.0033, 1e-12);
  qMode.button1 = 1;
  mouseCameraTranslation();
  EXPECT_NEAR(cameraState.lookAt[2], 1 - 20 * 0.0033 + 20 * 0.0033, 1e-12);
}

TEST(CameraMaths, AngleFromCosine) {
  // The second argument is the cosine: 1 gives 2π, -1 gives π, and 0 gives π/2 or 1.5π depending
  // on the sign of the first argument.
  EXPECT_DOUBLE_EQ(angleFromCosine(1, 0), PI / 2);
  EXPECT_DOUBLE_EQ(angleFromCosine(-1, 0), 1.5 * PI);
  EXPECT_DOUBLE_EQ(angleFromCosine(0, 1), 2 * PI);
  EXPECT_DOUBLE_EQ(angleFromCosine(0.5, -1), PI);
  // A cosine past the ends, as a capped radius gives it, is no angle of NaN.
  EXPECT_DOUBLE_EQ(angleFromCosine(1, 2), 0);
  EXPECT_DOUBLE_EQ(angleFromCosine(-1, -1.0000000000000002), PI);
}

// The follow view aims from the eye at the current object's flying placement.
TEST(CameraMaths, EyeAboveTheLookAtPointAtElevationZero) {
  cameraState.azimuth = 1.3;
  cameraState.elevation = 0;
  cameraState.distance = 4;
  cameraState.lookAt[0] = 1, cameraState.lookAt[1] = 2, cameraState.lookAt[2] = 1;
  double eye[3];
  // At elevation 0, the eye sits the full distance above the look-at point: (1, 2, 1) + (0, 0, 4)
  // = (1, 2, 5), looking straight down. At elevation π/2 and azimuth π/2, it moves along y
  // instead: 2 + 4 = 6.
  computeEyePosition(eye);
  EXPECT_NEAR(eye[0], 1, 1e-12);
  EXPECT_NEAR(eye[1], 2, 1e-12);
  EXPECT_NEAR(eye[2], 5, 1e-12);
  EXPECT_NEAR(cameraState.viewDir[2], -1, 1e-12);
  cameraState.azimuth = PI / 2;
  cameraState.elevation = PI / 2;
  computeEyePosition(eye);
  EXPECT_NEAR(eye[1], 6, 1e-12);
  EXPECT_NEAR(cameraState.viewDir[1], -1, 1e-12);
}

TEST_F(Camera, FollowTheCurrentObject) {
  struct Case {
    double eye[3];
    int16_t object[3];
    double distance, elevation, azimuth;
  } cases[] = {
      {{3, 0, 1}, {0, 0, 1000}, 3, PI / 2, 2 * PI},
      {{0, 2, 1}, {0, 0, 1000}, 2, PI / 2, PI / 2},
      {{0, 0, 4}, {0, 0, 1000}, 3, 2 * PI, 0.085},  // straight above: the azimuth stays
      {{0, 0, 1}, {0, 0, 1000}, 3.34, 1.65, 0.085},   // on the object: everything stays
  };
  // With letter 'a', the entry followed is list[1], whose position each case sets. The object at z
  // 1000 gives a look-at height of 1.0.
  Placement list[] = {{3, 0, 0, 0, 0, 0, 0, 'b'}, {4, 0, 0, 0, 0, 0, 0, 'a'}, {-1, 0, 0, 0, 0, 0, 0, 0}};
  Placement *savedList = flyingPlacements;
  flyingPlacements = list;
  currentObjectLetter = 'a';
  qMode.view = VIEW_FOLLOW;
  for (const Case &c : cases) {
    for (int i = 0; i < 3; i++) cameraState.eye[i] = c.eye[i];
    list[1].x = c.object[0];
    list[1].y = c.object[1];
    list[1].z = c.object[2];
    int track = 0;
    double lookAt[3], elevation, azimuth, distance;
    followCurrentObject(&track, lookAt, &elevation, &azimuth, &distance);
    EXPECT_DOUBLE_EQ(lookAt[2], 1.0);
    // The distance is the eye's distance to (0, 0, 1). An eye at (3, 0, 1) gives 3, and one at (0,
    // 2, 1) gives 2.
    EXPECT_NEAR(distance, c.distance, 1e-12) << c.eye[0];
    EXPECT_NEAR(elevation, c.elevation, 1e-12) << c.eye[0];
    EXPECT_NEAR(azimuth, c.azimuth, 1e-12) << c.eye[0];
  }
  // A letter with no entry in the list leaves every output equal to the camera's current values.
  currentObjectLetter = 'q';
  int track = 0;
  double lookAt[3], elevation, azimuth, distance;
  followCurrentObject(&track, lookAt, &elevation, &azimuth, &distance);
  EXPECT_DOUBLE_EQ(lookAt[2], cameraState.lookAt[2]);
  EXPECT_DOUBLE_EQ(distance, cameraState.distance);
  // The list is a local array, so the global pointer must be restored before the test returns.
  flyingPlacements = savedList;
  currentObjectLetter = 0;
}

TEST_F(Camera, ChooserCursor) {
  resetChooserCursor();
  qMode.main = MAIN_CHOOSER;
  int16_t x = 0, y = 0;
  int rowOffset = 0;
  struct Step {
    int dragX, dragY, button1;
    int16_t x, y;
    int rowOffset, result;
  } steps[] = {
      {60, 0, 0, 60, 0, -1, 0},  // no entries: the last row is 0
      {20, 0, 0, 0, 0, -1, 0},   // column 3
      {80, 0, 0, 70, 0, -1, 0},  // column 3 stays, x held at the edge
  };
  // x, y and rowOffset carry over from step to step, so each step starts where the previous one
  // left the cursor.
  for (const Step &s : steps) {
    qMode.dragX = s.dragX;
    qMode.dragY = s.dragY;
    qMode.button1 = s.button1;
    int result = moveChooserCursor(&rowOffset, &x, &y);
    EXPECT_EQ(x, s.x);
    EXPECT_EQ(y, s.y);
    EXPECT_EQ(rowOffset, s.rowOffset);
    EXPECT_EQ(result, s.result);
  }
  EXPECT_EQ(qMode.move, MOVE_ROTATE);
}

TEST_F(Camera, LightControlsStartValues) {
  qMode.dragX = qMode.dragY = 0;
  qMode.button1 = qMode.button2 = 0;
  // With no drag and no button, the light keeps its start values of distance 600 and angle 1438.
  walkControlFromMouse();
  EXPECT_EQ(lightState.distance, 600);
  EXPECT_EQ(lightState.angle, 1438);
  qMode.button2 = 1;
  lightState.spotRadius = 300;
  qMode.dragY = 500;
  walkControlFromMouse();
  // Button 2 with a drag of 500 takes the spot radius from 300 down to 50.
  EXPECT_EQ(lightState.spotRadius, 50);
  qMode.button2 = 0;
  qMode.button1 = 1;
  qMode.dragY = 0;
  walkControlFromMouse();
  EXPECT_EQ(lightState.xOffset, 0);
  EXPECT_EQ(lightState.yOffset, 0);
  qMode.dragY = -1000;
  walkControlFromMouse();
  // Button 1 with a drag of -1000 sets walkReach to -500 and the x offset to 5000. walkReach is
  // then set back to 500 for the tests that follow.
  EXPECT_EQ(walkReach, -500);
  EXPECT_EQ(lightState.xOffset, 5000);
  walkReach = 500;
}
