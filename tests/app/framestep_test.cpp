/*
 * Tests the per-frame step by setting the shared globals it reads, calling one of its functions
 * and checking the globals or the return value. The functions covered pack the camera into the
 * view state, build the status word, serve the view and camera presets, detect cycle wraps, meter
 * frame time, run the auto-advance and benchmark timers, time frames with the stop watch, and fill
 * the status texts after rendering. The FrameStep fixture resets those globals before each test.
 * It also points frameStepTime at a clock the test moves by hand, so the timer results do not
 * depend on the real time, and TearDown restores the real clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/vecmath.h"
#include "app/framestep.h"
#include "core/localtext.h"
#include "core/native_windows.h"
#include "core/pointer.h"
#include "app/patternloop.h"
#include "core/prefs.h"
#include "app/startup.h"
#include "pattern/clock.h"
#include "pattern/store.h"
#include "scene/placements.h"
#include "ui/camera.h"
#include "ui/glut_windows.h"
#include "ui/keys.h"
#include "ui/modes.h"
#include "ui/remote.h"

namespace {

// A clock the test moves by hand, in milliseconds.
int64_t fakeNowMs;
// Splits fakeNowMs into whole seconds and microseconds, so 1000040 ms gives 1000 s and 40000 µs;
// SetUp installs it as frameStepTime.
void fakeTime(uint32_t *seconds, uint32_t *microseconds) {
  *seconds = uint32_t(fakeNowMs / 1000);
  *microseconds = uint32_t(fakeNowMs % 1000) * 1000;
}

// Drops a single trailing newline so a local text can be compared with messageLine, which these
// tests expect to hold the text without it; an empty text stays empty.
std::string withoutLineEnd(const char *text) {
  std::string s = text;
  if (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

class FrameStep : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each mode is rebuilt from a default value first, so a field a test changed cannot leak into
    // the next test; only the fields the frame step needs are then set.
    qMode = decltype(qMode)();
    qMode.speed = 100;
    qMode.move = 0x100;
    qMode.view = 0x400;
    qMode.display = 1;
    qDisplay = decltype(qDisplay)();
    qPrefs.sh_kind = 0;
    chooserState = 0;
    nextObjectRequest = 0;
    keyTableState = 0;
    wrapFlag = 0;
    frameCounter = 0;
    restartRequest = 0;
    nextPatternAction = ACTION_NAMED_FILE;
    randomInterval = orderInterval = 0;
    realTimeTotal = 0;
    // The records are zeroed and each headTilt is then set to this odd value, which
    // ViewPresetNeedsALoadedFigure treats as a head angle not yet set.
    memset(quoitPos, 0, sizeof quoitPos);
    for (QuoitPosRecord &p : quoitPos) p.headTilt = 1717.1717;
    qInternal[QINTERNAL_JUGGLERS] = 0;
    cameraState = CameraState();
    cameraState.distance = 3.34;
    cameraState.zoom = 185;
    messageLine[0] = hintLine[0] = 0;
    lineHoldFlags = 0;
    // The start is large enough that seconds and milliseconds are both nonzero, yet small enough
    // for the uint32_t seconds of fakeTime.
    fakeNowMs = 1000000;
    frameStepTime = fakeTime;
  }
  // Later tests and suites would otherwise keep reading the frozen fake clock.
  void TearDown() override { frameStepTime = qGetTime; }
};

// Metres become millimetres truncated toward zero, so -0.0009 packs to 0 and not to -1. Results
// are clamped to the int16 range, and NaN packs to 0.
TEST(ViewPacking, MillimetresTruncateAndClampInto16Bits) {
  struct Case {
    double metres;
    int packed;
  } cases[] = {{1.2345, 1234}, {-0.0009, 0}, {-1.2345, -1234}, {32.767, 32767}, {40.0, 32767}, {-40.0, -32768}};
  for (const Case &c : cases) EXPECT_EQ(packMillimetres(c.metres), c.packed) << c.metres;
  EXPECT_EQ(packMillimetres(NAN), 0);
}

// Distances pack as unsigned 16-bit millimetres: 70 m would be 70000 and clamps to 65535, and
// negative distances clamp to 0.
TEST(ViewPacking, DistanceUpToTheCameraLimitKeepsItsValue) {
  EXPECT_EQ(packDistance(3.34), 3340);
  EXPECT_EQ(packDistance(50.0), 50000);
  EXPECT_EQ(packDistance(70.0), 65535);
  EXPECT_EQ(packDistance(-1.0), 0);
}

TEST_F(FrameStep, FreeViewIsPackedFromTheCamera) {
  cameraState.lookAt[0] = 1.2345;
  cameraState.lookAt[1] = -0.0009;
  cameraState.lookAt[2] = 1.0;
  cameraState.azimuth = -0.1;
  cameraState.elevation = 2 * PI + 0.1;
  cameraState.distance = 45.0;
  cameraState.zoom = 185.9;
  // Angles pack in 1/2048 of a turn, wrapped into 0..2047 and truncated. Azimuth -0.1 rad is -32.6
  // units, which wraps to 2015; elevation 2π+0.1 wraps to 0.1 rad, which is 32. Zoom 185.9
  // truncates to 185.
  packViewState();
  EXPECT_EQ(viewState.x, 1234);
  EXPECT_EQ(viewState.y, 0);
  EXPECT_EQ(viewState.z, 1000);
  EXPECT_EQ(viewState.azimuth, 2015);
  EXPECT_EQ(viewState.elevation, 32);
  EXPECT_EQ(viewState.radius, 45000);
  EXPECT_EQ(viewState.zoom, 185);
}

// In light mode the remote's panel sets the light and frames without a drag keep it, even with a
// button held; a drag in the 3D window then steers the light on from where the panel put it.
TEST_F(FrameStep, LightModeKeepsThePanelsLightUntilADragSteersIt) {
  qMode.move = 0x300;
  panelSize[0] = panelSize[1] = 100;
  pointerReset();
  qGlutqrc2DPanel(0, 100, 50);  // 48 right of the dead zone: distance 960, three quarters of a turn
  qGlutqrc2DPanel(2, 100, 50);  // spot radius 1000
  ASSERT_EQ(lightState.distance, 960);
  ASSERT_EQ(lightState.angle, 1536);
  ASSERT_EQ(lightState.spotRadius, 1000);
  moveCamera();
  // A shift-click with no motion is a frame with a button held but no drag, so the panel's light
  // must survive it.
  pointerButton(POINTER_LEFT, true, POINTER_SHIFT, 100, 100);
  moveCamera();
  pointerButton(POINTER_LEFT, false, 0, 100, 100);
  EXPECT_EQ(lightState.distance, 960);
  EXPECT_EQ(lightState.angle, 1536);
  EXPECT_EQ(lightState.spotRadius, 1000);
  pointerButton(POINTER_LEFT, true, 0, 100, 100);
  pointerMotion(110, 100);  // lightTurn + 10: the light turns back by 0.1 rad, 33 steps
  moveCamera();
  pointerButton(POINTER_LEFT, false, 0, 110, 100);
  EXPECT_NEAR(lightState.distance, 960, 1);
  EXPECT_NEAR(lightState.angle, 1536 - 33, 2);
  // Clears the pointer state so the held-button state does not leak into other tests.
  pointerReset();
}

// Each row changes one input from the defaults, and the expected word shows which bit that input
// drives. For example, shadow kind 13 in display 9 is 13 mod 8 = 5, shifted into bits 2-4 to give
// 20.
TEST_F(FrameStep, StatusWordBits) {
  struct Case {
    int64_t flags, display;
    int shadowKind, wrap, nextObject, keyState;
    int64_t status;
  } cases[] = {
      {0, 1, 0, 0, 0, 0, 0},
      {0x200000000LL, 1, 0, 0, 0, 0, 1},
      {0x100000, 1, 0, 0, 0, 0, 2},
      {0, 9, 3, 0, 0, 0, 12},       // shadow kind in bits 2-4 for class-0 display modes
      {0, 9, 13, 0, 0, 0, 20},      // modulo 8
      {0, 2, 3, 0, 0, 0, 0x10000},  // class 1: no shadow kind
      {0, 4, 0, 0, 0, 0, 4},        // display mode with bit 4
      {0x800000, 1, 0, 0, 0, 0, 0x80},
      {0, 6, 0, 0, 0, 0, 0x204},
      {0, 1, 0, 1, 0, 0, 0x400},
      {0, 1, 0, 0, 1, 0, 0x800},
      {0x10000000, 1, 0, 0, 0, 0, 0x1000},
      {0, 8, 0, 0, 0, 0, 0x2000},
      {0, 1, 0, 0, 0, 1, 0x40000000},
      {0, 1, 0, 0, 0, 6, int64_t(int32_t(0x80000000u))},  // bit 31 repeated in the upper half
  };
  for (const Case &c : cases) {
    qMode.flags = c.flags;
    qMode.display = c.display;
    qPrefs.sh_kind = c.shadowKind;
    wrapFlag = c.wrap;
    nextObjectRequest = c.nextObject;
    keyTableState = c.keyState;
    EXPECT_EQ(viewStatusWord(), c.status) << std::hex << c.flags << " display " << c.display;
  }
}

// View preset n uses quoitPos[n-1]. It is refused, and cleared without moving the camera, while
// that record's head angle is unset or the record lies beyond the loaded jugglers.
TEST_F(FrameStep, ViewPresetNeedsALoadedFigure) {
  cameraState.distance = 7;
  qInternal[QINTERNAL_JUGGLERS] = 2;
  qMode.viewPreset = 1;  // head angle still unset
  servePresets();
  EXPECT_EQ(qMode.viewPreset, 0);
  EXPECT_EQ(cameraState.distance, 7);

  quoitPos[2].headTilt = 0.3;  // a record beyond the loaded jugglers
  qMode.viewPreset = 3;
  servePresets();
  EXPECT_EQ(qMode.viewPreset, 0);
  EXPECT_EQ(cameraState.distance, 7);

  quoitPos[1].headTilt = 0.3;
  quoitPos[1].reference[0] = 1.5;
  quoitPos[1].reference[2] = 1.2;
  qMode.viewPreset = 2;
  servePresets();
  // A served preset frames the figure's reference point at a fixed distance, zoom and angles.
  EXPECT_EQ(cameraState.distance, 2.5);
  EXPECT_EQ(cameraState.zoom, 180);
  EXPECT_EQ(cameraState.azimuth, 1.0);
  EXPECT_EQ(cameraState.elevation, 1.0);
  EXPECT_EQ(cameraState.lookAt[0], 1.5);
  EXPECT_EQ(cameraState.lookAt[2], 1.2);
}

TEST_F(FrameStep, CameraPresetLooksFromTheJugglersEyes) {
  qInternal[QINTERNAL_JUGGLERS] = 1;
  quoitPos[0].headTilt = 0.2;
  quoitPos[0].ZWinkel = 0.5;
  quoitPos[0].base[0] = 1.4;  // the figure's chest, under its head, is the reference point behind it
  quoitPos[0].base[1] = 2.2;
  quoitPos[0].reference[0] = 1;
  quoitPos[0].reference[1] = 2;
  quoitPos[0].reference[2] = 1.2;
  rotationDrift[0] = 40;
  qMode.cameraPreset = 1;
  servePresets();
  // The eye sits 0.25 m out, and c is the horizontal part of that offset at a 0.2 rad head tilt.
  // The look-at point lies 1.5·c from the reference along the heading, and its height is 0.5 m
  // above the reference minus the vertical part of the offset. The camera faces back along the
  // heading, so azimuth is heading plus π, and serving the preset also zeroes rotationDrift.
  double c = cos(0.2) * 0.25;
  EXPECT_EQ(qMode.cameraPreset, 0);
  EXPECT_EQ(rotationDrift[0], 0);
  EXPECT_DOUBLE_EQ(cameraState.distance, 0.25);
  EXPECT_DOUBLE_EQ(cameraState.zoom, 150);
  EXPECT_DOUBLE_EQ(cameraState.lookAt[0], 1 + cos(0.5) * 1.5 * c);
  EXPECT_DOUBLE_EQ(cameraState.lookAt[1], 2 + sin(0.5) * 1.5 * c);
  EXPECT_DOUBLE_EQ(cameraState.lookAt[2], 1.2 + 0.5 - sin(0.2) * 0.25);
  EXPECT_DOUBLE_EQ(cameraState.elevation, PI / 2 - 0.2);
  EXPECT_DOUBLE_EQ(cameraState.azimuth, 0.5 + PI);
}

// Arguments are the previous phase, the new phase and the speed. A forward wrap needs a positive
// speed and a falling phase, a backward wrap needs a negative speed and a rising phase, and a zero
// speed never wraps.
TEST(CycleWrap, DirectionFollowsTheSpeed) {
  EXPECT_EQ(cycleWrapFlag(1.9, 0.1, 100), WRAP_FORWARD);
  EXPECT_EQ(cycleWrapFlag(0.1, 0.2, 100), WRAP_NONE);
  EXPECT_EQ(cycleWrapFlag(0.1, 1.9, -100), WRAP_BACKWARD);
  EXPECT_EQ(cycleWrapFlag(1.9, 0.1, -100), WRAP_NONE);
  EXPECT_EQ(cycleWrapFlag(0.5, 0.5, 0), WRAP_NONE);
}

TEST_F(FrameStep, WrapFlagLastsOneFrame) {
  // With speed 0 the phase cannot wrap again, so any wrap flag left after the frame could only be
  // the stale one.
  WRAP = 1;
  qMode.speed = 0;  // the animation time stands still
  wrapFlag = WRAP_FORWARD;
  advanceFrame();
  EXPECT_EQ(wrapFlag, WRAP_NONE);
  // 0x400 is the status word's wrap bit, as the StatusWordBits wrap row shows.
  EXPECT_EQ(viewState.status & 0x400, 0);
  WRAP = 0;
}

// The time meter gets the real time of each frame in 1/50 s; after a new pattern started its clock
// again the step counts from one cycle (4 takts of 0.25 s: 50 units) later.
TEST_F(FrameStep, TimeMeterCountsFiftiethsOfASecond) {
  // Four takts of 0.25 s make a 1 s cycle, which is 50 fiftieths.
  takte = 4;
  dt = 0.25;
  timeMeterValue(0);
  struct Case {
    double elapsed;
    int meter;
  } cases[] = {{0.1, 5}, {0.1, 0}, {0.5, 20}, {0.2, 35}, {1.0, 40}};
  for (const Case &c : cases) EXPECT_EQ(timeMeterValue(c.elapsed), c.meter) << c.elapsed;
}

// A request made before the timer (Esc, a menu's next pattern) is kept as it was made.
TEST_F(FrameStep, AutoAdvanceTimers) {
  struct Case {
    double randomSeconds, orderSeconds, loadedFor;
    int pendingRequest, pendingAction, request, action;
  } cases[] = {
      {3, 0, 4, 0, ACTION_NAMED_FILE, 1, ACTION_RANDOM},
      {3, 0, 2, 0, ACTION_NAMED_FILE, 0, ACTION_NAMED_FILE},
      {0, 3, 4, 0, ACTION_NAMED_FILE, 1, ACTION_NEXT},
      {3, 3, 4, 0, ACTION_NAMED_FILE, 1, ACTION_NEXT},  // the order interval wins
      {0, 0, 100, 0, ACTION_NAMED_FILE, 0, ACTION_NAMED_FILE},
      {0.01, 0, 4, 1, ACTION_QUIT, 1, ACTION_QUIT},
      {0, 0.02, 4, 1, ACTION_QUIT, 1, ACTION_QUIT},
      {3, 3, 4, 2, ACTION_PREVIOUS, 2, ACTION_PREVIOUS},
  };
  // Each row's interval is compared with the time the pattern has been loaded. With both intervals
  // set the order one decides, and a request already pending keeps its action.
  for (const Case &c : cases) {
    restartRequest = c.pendingRequest;
    nextPatternAction = c.pendingAction;
    randomInterval = c.randomSeconds;
    orderInterval = c.orderSeconds;
    realTimeTotal = c.loadedFor;
    autoAdvanceTimer();
    EXPECT_EQ(restartRequest, c.request) << c.randomSeconds << " " << c.orderSeconds << " " << c.pendingAction;
    EXPECT_EQ(nextPatternAction, c.action) << c.randomSeconds << " " << c.orderSeconds << " " << c.pendingAction;
  }
}

TEST_F(FrameStep, BenchmarkEndsAfterFifteenSeconds) {
  benchmarkTimer();  // no benchmark: the deadline stays unset
  qMode.benchmark = 2;
  fakeNowMs = 5000000;
  // The first call with a benchmark on takes the current time as the start.
  benchmarkTimer();
  fakeNowMs += 15000;
  // Exactly 15000 ms later the run goes on: it ends only once the time is past the limit.
  benchmarkTimer();
  EXPECT_EQ(restartRequest, 0);
  fakeNowMs += 1;
  restartRequest = 1;  // a request of this frame is served as made
  nextPatternAction = ACTION_NEXT;
  // A pending request of this frame keeps its action; the quit comes one call later.
  benchmarkTimer();
  EXPECT_EQ(nextPatternAction, ACTION_NEXT);
  restartRequest = 0;
  benchmarkTimer();
  EXPECT_EQ(restartRequest, 1);
  EXPECT_EQ(nextPatternAction, ACTION_QUIT);
}

// QUOIT_BENCHMARK_SECONDS shortens a benchmark to a number of seconds from 1 to 15; any other
// value, as no value, leaves the 15 s.
TEST_F(FrameStep, BenchmarkLengthFromTheEnvironment) {
  struct Case {
    const char *seconds;  // nullptr: not set
    int afterMs;          // since the first timer call
    bool ends;
  };
  const Case cases[] = {
      {"4", 3990, false},  {"4", 4010, true},    {"0", 4010, false},    {"-4", 4010, false}, {"abc", 4010, false},
      {"4x", 4010, false}, {"", 4010, false},    {"nan", 4010, false},  {"16", 4010, false}, {"0.5", 4010, false},
      {"1e1", 9990, false}, {"1e1", 10010, true}, {"15", 14990, false}, {nullptr, 14990, false},
      {nullptr, 15010, true},
  };
  // The start is taken once; each later call must read the variable again, because the cases
  // change it between calls.
  qMode.benchmark = 1;
  fakeNowMs = 7000000;
  benchmarkTimer();
  for (const Case &c : cases) {
    // A row's value counts only as a whole number from 1 to 15: "1e1" is accepted as 10 s, while
    // "0.5", "16" and text fall back to 15 s.
    if (c.seconds) setenv("QUOIT_BENCHMARK_SECONDS", c.seconds, 1);
    else unsetenv("QUOIT_BENCHMARK_SECONDS");
    fakeNowMs = 7000000 + c.afterMs;
    restartRequest = 0;
    nextPatternAction = ACTION_NEXT;
    benchmarkTimer();
    EXPECT_EQ(restartRequest, c.ends ? 1 : 0) << (c.seconds ? c.seconds : "unset") << " after " << c.afterMs << " ms";
    EXPECT_EQ(nextPatternAction, c.ends ? ACTION_QUIT : ACTION_NEXT) << (c.seconds ? c.seconds : "unset");
  }
  // Later tests expect the default 15 s.
  unsetenv("QUOIT_BENCHMARK_SECONDS");
}

TEST_F(FrameStep, StopWatchLapsAndFrameRate) {
  // -1 starts the watch. Each call with 0 returns the microseconds since the previous call, so 40
  // ms gives 40000.
  stopWatch(-1);
  fakeNowMs += 40;
  EXPECT_EQ(stopWatch(0), 40000);
  fakeNowMs += 1960;
  EXPECT_EQ(stopWatch(0), 1960000);
  qMode.benchmark = 1;
  testing::internal::CaptureStdout();
  // With a benchmark on, a frame count prints the rate over the time since the start: 500 frames
  // in 40 + 1960 ms is 250 per second.
  EXPECT_EQ(stopWatch(500), 0);
  std::string trace = testing::internal::GetCapturedStdout();
  EXPECT_NE(trace.find("benchmark 1: 250.0 frames per second, 500 frames in 2.0 s, renderer "), std::string::npos)
      << trace;
}

// Each call counts one frame. Move modes 0x200 and 0x300 choose texts 206 and 207, and a benchmark
// replaces either with 211.
TEST_F(FrameStep, AfterRenderingShowsTheMoveModeAndCountsFrames) {
  qMode.move = 0x200;
  qAfterRendering(1);
  EXPECT_EQ(frameCounter, 1);
  EXPECT_EQ(messageLine, withoutLineEnd(localText(206)));
  qMode.move = 0x300;
  qAfterRendering(1);
  EXPECT_EQ(messageLine, withoutLineEnd(localText(207)));
  qMode.benchmark = 1;
  qAfterRendering(1);
  EXPECT_EQ(messageLine, withoutLineEnd(localText(211)));
  EXPECT_EQ(frameCounter, 3);
}

TEST_F(FrameStep, StatusLineShowsTitleOrFileAsData) {
  // The title holds format directives, so it must be copied as data; its trailing newline is
  // dropped from hintLine.
  snprintf(Mustertitel, sizeof Mustertitel, "%s", "100%s juggled %n\n");
  qDisplay.statusline = 1;
  qAfterRendering(1);
  EXPECT_STREQ(hintLine, "100%s juggled %n");
  currentPatternFile = "m/531.pat";
  qDisplay.statusline = 2;
  qAfterRendering(1);
  EXPECT_STREQ(hintLine, "m/531.pat");
}

// With the help screen up the message line stays empty, but the frame is still counted.
TEST_F(FrameStep, HelpScreenHidesTheStatusTexts) {
  qDisplay.help = 1;
  qMode.move = 0x200;
  qAfterRendering(1);
  EXPECT_STREQ(messageLine, "");
  EXPECT_EQ(frameCounter, 1);
}

}  // namespace
