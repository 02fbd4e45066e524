// Key command table: what each key runs, in and outside the editors, the repeat guard and the
// speed keys, with fakes for the mode commands and the editor calls.
#include <GL/freeglut.h>

#include "core/Tcl.h"
#include "core/native_windows.h"
#include "core/pointer.h"
#include "scene/classic_renderer.h"
#include "ui/glut_windows.h"
#include "tests/ui/mode_fakes.h"

// Each key-call hook is replaced with a fake that logs one line, so the effect of a key is read
// from callLog. The real hooks are saved here and put back in TearDown.
class Keys : public ModeTest {
 protected:
  KeyCalls savedKeys;
  void SetUp() override {
    ModeTest::SetUp();
    savedKeys = keyCalls;
    keyCalls.setMode = [](unsigned low, unsigned high) {
      // The two 32-bit halves become one 64-bit hex value: high 1 with low 0 prints "mode
      // 0x100000000".
      logCall("mode " + hex((long long)((uint64_t(high) << 32) | low)));
      return 0;
    };
    keyCalls.debugInfo = [](int code) { logCall("debuginfo " + std::to_string(code)); };
    keyCalls.endEditor = [] {
      logCall("end editor");
      return 0;
    };
    keyCalls.addEditorObject = [](int what) {
      logCall("add " + std::to_string(what));
      return 0;
    };
    keyCalls.toggleEditMode = [](int how) { logCall("edit mode " + std::to_string(how)); };
    keyCalls.resetEditorView = [] { logCall("editor view"); };
    keyCalls.deleteEditorObject = [] {
      logCall("delete");
      return 0;
    };
    keyCalls.groundEditorObject = [] { logCall("ground"); };
    keyCalls.remoteToggle = [] { logCall("remote"); };
    keyCalls.fullScreen = [] { logCall("full screen"); };
    keyCalls.stepPattern = [](int command) { logCall("step " + std::to_string(command)); };
  }
  void TearDown() override {
    keyCalls = savedKeys;
    ModeTest::TearDown();
  }
  std::vector<std::string> press(int key) {
    // Clearing the log and lastKey before every press keeps the repeat guard from swallowing a key
    // pressed again in the next case.
    callLog.clear();
    lastKey = 0;
    keyCommand(17, key);
    return callLog;
  }
};

using Log = std::vector<std::string>;
// Special keys are written as SK plus a code, so they never clash with a typed byte.
const int SK = SPECIAL_KEY;

// A key whose command fails says why in the message line: the first line of the first error it
// said, for the notice's time, whatever is said there meanwhile. A key that says no error leaves the
// line alone.
TEST_F(Keys, AFailingKeySaysWhyInTheMessageLine) {
  int (*savedClock)() = qGlutClockMs;
  // The clock and the errors pointer are static so that capture-free lambdas, which convert to
  // plain function pointers, can reach them.
  static int clockMs = 1000;
  qGlutClockMs = [] { return clockMs; };
  const struct {
    std::vector<std::string> errors;
    const char *line;
  } cases[] = {
      {{}, ""},
      {{"Cannot write the file x: Permission denied.\n"}, "Cannot write the file x: Permission denied."},
      {{"first line\nsecond line\n", "Error 20051108 in StartEditor.\n"}, "first line"},
  };
  static const std::vector<std::string> *said = nullptr;
  keyCalls.setMode = [](unsigned, unsigned) {
    for (const std::string &error : *said) qMsg(QMSG_ERROR, "%s", error.c_str());
    return 0;
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    messageLine[0] = '\0';
    // Moving the clock on by NOTICE_MS in each case lets the previous notice expire before the
    // next key is pressed.
    clockMs += NOTICE_MS;
    said = &c.errors;
    testing::internal::CaptureStderr();
    press('p');
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::string(messageLine), c.line);
    qGlutStatusText("another text", 3, STATUS_MESSAGE);
    qGlutExpireStatusLines();
    // After other text is shown and the status lines expire, the first error line is still shown;
    // a key with no error sets no notice to check.
    if (c.line[0]) {
      EXPECT_EQ(std::string(messageLine), c.line);
    }
  }
  qGlutClockMs = savedClock;
}

// 'Q' and 'A' do nothing. 228 acts like 'c', 246 like 'M', and 252 like 'y'.
TEST_F(Keys, OrdinaryKeys) {
  struct Case {
    int key;
    Log log;
  } cases[] = {
      {'D', {"mode 0x8"}},        {'F', {"mode 0xe000"}},      {'G', {"mode 0xb"}},
      {'I', {"mode 0x30000"}},    {'J', {"remote"}},           {'K', {"mode 0x80000000"}},
      {'M', {"mode 0x100000000"}}, {'O', {"mode 0x7"}},         {'P', {"mode 0xd000"}},
      {'R', {"mode 0x5000"}},     {'S', {"mode 0x1000000"}},   {'T', {"mode 0x50000"}},
      {'W', {"full screen"}},     {'X', {"mode 0x8000"}},      {'Z', {"mode 0x20000000"}},
      {'a', {"mode 0x40000000"}}, {'b', {"mode 0x200"}},       {'c', {"mode 0x20"}},
      {228, {"mode 0x20"}},       {'d', {"mode 0x3"}},         {'f', {"mode 0x1000"}},
      {'g', {"mode 0x2"}},        {'h', {"mode 0x6000"}},      {'i', {"mode 0x20000"}},
      {'j', {"mode 0x2000"}},     {'k', {"mode 0xc00"}},       {'l', {"mode 0xa000"}},
      {'m', {"mode 0x8000000"}},  {'n', {"mode 0x4"}},         {'o', {"mode 0x300"}},
      {'p', {"mode 0x3000"}},     {'q', {"mode 0x10000000"}},  {'r', {"mode 0x4000"}},
      {'s', {"mode 0x9"}},        {'t', {"mode 0x200000"}},    {'u', {"mode 0x400000"}},
      {'v', {"mode 0x800"}},      {'x', {"mode 0x7000"}},      {'y', {"mode 0x2000000"}},
      {'z', {"mode 0x200000000"}}, {246, {"mode 0x100000000"}}, {252, {"mode 0x2000000"}},
      {5, {"mode 0x50"}},         {8, {"debuginfo 71"}},       {9, {"mode 0xc000"}},
      {13, {"mode 0x10"}},        {18, {"mode 0x40000"}},      {19, {"mode 0x60000"}},
      {23, {"mode 0x60"}},        {27, {"mode 0x40"}},         {' ', {"mode 0x9000"}},
      {'*', {"debuginfo 75"}},    {'?', {"mode 0xb000"}},      {'^', {"mode 0xb000"}},
      {127, {"debuginfo 72"}},    {SK + 162, {"mode 0x10"}},   {SK + 232, {"step 22"}},
      {SK + 233, {"step 21"}},         {'Q', {}},                   {'A', {}},
  };
  for (const Case &c : cases) EXPECT_EQ(press(c.key), c.log) << c.key;
}

// Keys as the window's callbacks store them: a special key is never taken for the typed key of
// the same byte, so the left arrow only moves the camera while 'ä' opens the chooser, and page up
// and down step the patterns while 'è' and 'é' do nothing.
TEST_F(Keys, SpecialKeysAreNotTheTypedKeysOfTheirByte) {
  struct Case {
    int special;  // a GLUT special-key code, or -1 for the typed key below
    int typed;
    Log log;
  } cases[] = {
      {GLUT_KEY_LEFT, 0, {}},          {GLUT_KEY_RIGHT, 0, {}},          {GLUT_KEY_UP, 0, {}},
      {GLUT_KEY_DOWN, 0, {}},          {-1, 228, {"mode 0x20"}},          {-1, 'c', {"mode 0x20"}},
      {GLUT_KEY_PAGE_UP, 0, {"step 22"}}, {GLUT_KEY_PAGE_DOWN, 0, {"step 21"}}, {-1, 232, {}},
      {-1, 233, {}},                   {GLUT_KEY_F1, 0, {}},             {-1, 129, {}},
  };
  WindowCalls saved = windowCalls;
  // The window callbacks store keys through the real qGlutTakeKey, so keyCommand below, called
  // with 0, runs whatever key the callback stored.
  windowCalls.takeKey = qGlutTakeKey;
  for (const Case &c : cases) {
    callLog.clear();
    lastKey = 0;
    qMode.cameraPreset = 0;
    if (c.special >= 0) qGlutSpecial(c.special, 0, 0);
    else qGlutKeyboard((unsigned char)c.typed, 0, 0);
    keyCommand(17, 0);
    EXPECT_EQ(callLog, c.log) << c.special << " " << c.typed;
    // Of these keys only F1 sets a camera preset, to 1; the arrows leave it at 0.
    EXPECT_EQ(qMode.cameraPreset, c.special == GLUT_KEY_F1 ? 1 : 0) << c.special << " " << c.typed;
    // Releasing the special key keeps it from being seen as held in the next case.
    if (c.special >= 0) qGlutSpecialUp(c.special, 0, 0);
  }
  windowCalls = saved;
  pointerReset();
}

TEST_F(Keys, PresetsAndCounter) {
  for (int digit = 1; digit <= 9; digit++) {
    press('0' + digit);
    EXPECT_EQ(qMode.viewPreset, digit);
  }
  press('0');
  // '0' gives view preset 10, not 0.
  EXPECT_EQ(qMode.viewPreset, 10);
  for (int f = 1; f <= 10; f++) {
    press(SK + 128 + f);
    EXPECT_EQ(qMode.cameraPreset, f);
  }
  press('~');
  press('~');
  // The second '~' still acts because press clears lastKey; the two presses leave keyTableState at
  // 2.
  EXPECT_EQ(keyTableState, 2);
}

TEST_F(Keys, EditorKeys) {
  struct Case {
    long long main;
    int key;
    Log log;
  } cases[] = {
      {MAIN_SCENE_EDITOR, 'J', {"add 0"}},      {MAIN_SCENE_EDITOR, 'j', {"add 1"}},
      {MAIN_SCENE_EDITOR, 'e', {"edit mode 0"}}, {MAIN_WALKING_EDITOR, 'e', {"edit mode 0"}},
      {MAIN_SCENE_EDITOR, 'r', {"editor view"}}, {MAIN_WALKING_EDITOR, 'r', {"editor view"}},
      {MAIN_SCENE_EDITOR, 5, {"end editor"}},   {MAIN_WALKING_EDITOR, 5, {"mode 0x50"}},
      {MAIN_WALKING_EDITOR, 23, {"end editor"}}, {MAIN_SCENE_EDITOR, 23, {"mode 0x60"}},
      {MAIN_SCENE_EDITOR, '0', {"ground"}},     {MAIN_SCENE_EDITOR, 127, {"delete"}},
      {MAIN_WALKING_EDITOR, 127, {"debuginfo 72"}}, {MAIN_WALKING_EDITOR, 'j', {"mode 0x2000"}},
  };
  for (const Case &c : cases) {
    qMode.main = c.main;
    qMode.viewPreset = 0;
    // Editor keys go to the editor hooks, and other keys fall through to the ordinary table: in
    // the walking editor 'j' and 127 act as they do outside it. Key 5 ends the scene editor but
    // not the walking editor, and 23 does the reverse.
    EXPECT_EQ(press(c.key), c.log) << c.main << " " << c.key;
    if (c.key == '0') {
      // In the scene editor '0' grounds the object and leaves the view preset alone.
      EXPECT_EQ(qMode.viewPreset, 0);
    }
  }
}

TEST_F(Keys, VrmlModeAndAnimationFlags) {
  qPrefs.vrml = 1;
  // With vrml set, 'g' and 'G' do nothing, and what 'x' does depends on animationFlags.
  EXPECT_EQ(press('g'), Log{});
  EXPECT_EQ(press('G'), Log{});
  EXPECT_EQ(press('d'), Log{"mode 0x3"});
  qPrefs.animationFlags = 4;
  EXPECT_EQ(press('x'), Log{"mode 0xf000"});
  qPrefs.animationFlags = 8;
  EXPECT_EQ(press('x'), Log{"mode 0x10000"});
}

// The repeat guard: a key held over several frames acts once; with a frame without a key between,
// it acts again. Unguarded keys act every frame.
TEST_F(Keys, RepeatGuard) {
  struct Case {
    std::vector<int> frames;
    size_t actions;
  } cases[] = {
      {{'q', 'q', 'q'}, 1},  {{'q', 0, 'q'}, 2},   {{'F', 'F'}, 1},     {{'+', '+', '+'}, 3},
      {{228, 'c'}, 2},       {{'c', 228}, 1},      {{228, 228}, 1},     {{'^', '?'}, 1},
      {{'?', '?'}, 2},       {{13, SK + 162}, 1},  {{SK + 162, SK + 162}, 1},     {{'h', 'h'}, 2},
  };
  // Speed keys go through setModeValue; logging "speed" makes them count as actions.
  keyCalls.setModeValue = [](unsigned, unsigned, int, int) {
    logCall("speed");
    return 0;
  };
  for (const Case &c : cases) {
    callLog.clear();
    lastKey = 0;
    for (int key : c.frames) keyCommand(17, key);
    // For example, 'q', 0, 'q' acts twice and 'q' three times in a row acts once. 228 then 'c'
    // acts twice, but 'c' then 228 only once. '^' then '?' acts once, while '?' twice acts twice.
    // '+' acts on every frame.
    EXPECT_EQ(callLog.size(), c.actions) << c.frames[0] << " " << c.frames[1];
  }
}

TEST_F(Keys, NoKeyStillSetsTheLastKey) {
  keyCommand(17, 'q');
  // lastKey and frameKey follow every call, including a call with no key.
  EXPECT_EQ(lastKey, 'q');
  EXPECT_EQ(frameKey, 'q');
  keyCommand(17, 0);
  EXPECT_EQ(lastKey, 0);
  EXPECT_EQ(frameKey, 0);
}

TEST_F(Keys, SpeedKeys) {
  keyCalls.setModeValue = [](unsigned a, unsigned b, int c, int d) { return qSetModeValue(a, b, c, d); };
  struct Case {
    int start, key, speed;
  } cases[] = {{195, '+', 195}, {199, '>', 200}, {100, '-', 90}, {100, '<', 99}, {-195, '-', -195},
               {-200, '>', -199}, {10, SK + 143, 0}, {10, SK + 146, 20}, {70, 'E', 50}, {70, 'w', 100}, {70, 'e', 0}};
  for (const Case &c : cases) {
    qMode.speed = c.start;
    press(c.key);
    // Worked cases: '+' leaves 195 at 195, '>' takes 199 to 200, '-' takes 100 to 90, and '<'
    // takes 100 to 99. '-' leaves -195 unchanged and '>' takes -200 to -199. From 70, 'E', 'w' and
    // 'e' give 50, 100 and 0.
    EXPECT_EQ(qMode.speed, c.speed) << c.start << " " << c.key;
  }
}

TEST_F(Keys, LeavingTheChooserByKeyDropsThePick) {
  keyCalls.setMode = [](unsigned low, unsigned high) { return qSetMode(low, high); };
  press('c');
  EXPECT_EQ(chooserState, 1);
  EXPECT_EQ(qMode.main, MAIN_CHOOSER);
  // The fake sets chooserState to 2 when the chooser is left, yet the state ends at 0 with main 0,
  // so the pick is dropped after leaveChooser runs.
  modeCalls.leaveChooser = [] { chooserState = 2; };
  press(228);
  EXPECT_EQ(chooserState, 0);
  EXPECT_EQ(qMode.main, 0);
}

TEST_F(Keys, PatternStepLeavesTheEditorFirst) {
  qMode.main = MAIN_SCENE_EDITOR;
  EXPECT_EQ(press(SK + 233), (Log{"end editor", "step 21"}));
  qMode.main = MAIN_SCENE_EDITOR;
  // When the editor stays open the step is not run; only the end call is logged.
  fakeResults.editorStays = true;
  EXPECT_EQ(press(SK + 232), Log{"end editor"});
}

// The arm test mode: table D in place of table A, table B still runs.
TEST_F(Keys, ArmTestMode) {
  // Static so the capture-free loadObject lambda can record the name it was given.
  static std::string loaded;
  keyCalls.loadObject = [](const char *name, const double[3], double, double, double, int) {
    loaded = name;
    return 0;
  };
  keyCalls.findLoaded = [](const char *) { return 5; };
  keyCalls.findNode = [](int, int) { return (ObjectNode *)nullptr; };
  keyCalls.jointAngle = [](int juggler, int joint, double degrees) {
    logCall("joint " + std::to_string(juggler) + " " + std::to_string(joint) + " " + std::to_string(int(degrees)));
  };
  keyCalls.clearJoints = [](int juggler, int count) { logCall("clear " + std::to_string(juggler) + " " + std::to_string(count)); };
  keyCalls.arm = [](int hand, double point[3], double, double, double, double) {
    char text[80];
    snprintf(text, sizeof text, "arm %d %.2f %.2f %.2f", hand, point[0], point[1], point[2]);
    logCall(text);
  };
  resetDebugCross();
  qOpenGL.invkin = 2;
  struct Case {
    int key;
    Log log;
  } cases[] = {
      {'X', {"arm 0 0.05 0.22 1.20"}}, {'z', {"arm 0 0.05 0.22 1.15"}}, {'c', {"joint 1 2 4"}},
      {'Q', {"joint 1 16 -4"}},        {'r', {"clear 1 15"}},           {0, {}},
      {'y', {"arm 0 0.05 0.17 1.15"}}, {'+', {"arm 0 0.05 0.17 1.15", "speed"}},
  };
  keyCalls.setModeValue = [](unsigned, unsigned, int, int) {
    logCall("speed");
    return 0;
  };
  // In this mode 0 logs nothing, and '+' both moves the arm and still reaches the speed call.
  for (const Case &c : cases) EXPECT_EQ(press(c.key), c.log) << c.key;
  EXPECT_EQ(loaded, "v/basic/debug/debugCross.wrl");

  // A non-zero load result makes 'X' do nothing, while Esc still works. The file is named on
  // stderr exactly once, since the first and last finds agree.
  keyCalls.loadObject = [](const char *, const double[3], double, double, double, int) { return 260; };
  resetDebugCross();
  loadEnglish();
  testing::internal::CaptureStderr();
  EXPECT_EQ(press('X'), Log{});
  EXPECT_EQ(press(27), Log{"mode 0x40"});
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("debugCross.wrl"), err.rfind("debugCross.wrl")) << err;
  EXPECT_NE(err.find("debugCross.wrl"), std::string::npos) << err;
  // Clearing invkin and the cross keeps arm mode out of later tests.
  qOpenGL.invkin = 0;
  resetDebugCross();
}
