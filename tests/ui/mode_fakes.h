// Fakes for what the mode machine and the key table call: every call is written into one log, and
// the fixture starts each test from the state of a freshly loaded pattern.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/localtext.h"
#include "app/patternloop.h"
#include "core/prefs.h"
#include "pattern/store.h"
#include "tests/support/loadpattern.h"
#include "ui/camera.h"
#include "ui/keys.h"
#include "ui/modes.h"

// Replaces each ModeCalls hook with a lambda that appends a short text to callLog, so a test
// checks which handlers ran, and in what order, by comparing the log with an expected vector.
// FakeResults holds what the fakes return or report. The ModeTest fixture swaps the fakes in,
// resets the globals the mode machine reads to known values, and puts the saved hooks and
// preferences back in TearDown. Tests call mode() to send a 64-bit command as its two 32-bit
// halves.
inline std::vector<std::string> callLog;

inline void logCall(const std::string &what) { callLog.push_back(what); }
// Prints v as lower-case hex with a 0x prefix, e.g. 0x202 gives "0x202"; used for the status flags
// and for failure messages.
inline std::string hex(long long v) {
  char text[32];
  snprintf(text, sizeof text, "0x%llx", v);
  return text;
}

struct FakeResults {
  int startEditor = 0;
  bool editorStays = false;  // the fake EndEditor keeps the editor running
  std::string savedSiteswap;  // the name the fake saveSiteswap reports as saved
};
inline FakeResults fakeResults;

inline ModeCalls fakeModeCalls() {
  ModeCalls c;
  c.remakeMenu = [] { logCall("menu"); };
  c.showWindows = [](int show) { logCall("windows " + std::to_string(show)); };
  c.redrawPanel = [] { logCall("panel"); };
  c.setTitle = [] { logCall("title"); };
  c.flightPaths = [](int op) { logCall("flight " + std::to_string(op)); };
  c.handPaths = [](int op) { logCall("hand " + std::to_string(op)); };
  c.randomObject = [] { logCall("random"); };
  // Also clears chooserState, so after a leave the trigger and height-scale checks see the chooser
  // closed.
  c.leaveChooser = [] {
    logCall("leave chooser");
    chooserState = 0;
  };
  c.restoreShapes = [] { logCall("shapes"); };
  c.clearTemp = [] { logCall("temp"); };
  c.adjustFlights = [] {
    logCall("adjust");
    return 0;
  };
  c.startEditor = [] {
    logCall("start editor");
    return fakeResults.startEditor;
  };
  // Clears qMode.main unless editorStays is set, so a test can model an editor that stays open and
  // check that the pending command does not run.
  c.endEditor = [] {
    logCall("end editor");
    if (!fakeResults.editorStays) qMode.main = 0;
    return 0;
  };
  c.nextEditorObject = [] { logCall("next editor object"); };
  c.saveImage = [](int kind, int counter) {
    logCall("image " + std::to_string(kind) + " " + std::to_string(counter));
    return 0;
  };
  c.povExport = [] { logCall("pov"); };
  c.saveSiteswap = [](int how, std::string &savedFile) {
    logCall("siteswap " + std::to_string(how));
    savedFile = fakeResults.savedSiteswap;
    return 0;
  };
  c.startNotation = [](const char *siteswap, int hands, int objects) {
    logCall(std::string("notation ") + siteswap + " " + std::to_string(hands) + " " + std::to_string(objects));
    return 0;
  };
  // Logs one line per header change as "rewrite <type> <line>" and reports success; a test that
  // needs real file access puts savedCalls.rewrite back.
  c.rewrite = [](const char *, const std::vector<HeaderChange> &changes) {
    for (const HeaderChange &change : changes) logCall("rewrite " + std::to_string(change.type) + " " + change.line);
    return true;
  };
  c.statusText = [](const char *text, int level, int flags) {
    logCall(std::string("status ") + text + " " + std::to_string(level) + " " + hex(flags));
  };
  c.clearAccumulation = [] { logCall("accum"); };
  c.statusLineTitle = [] { logCall("status title"); };
  return c;
}

class ModeTest : public ::testing::Test {
 protected:
  // Copies of the globals SetUp replaces, put back in TearDown so later tests see the real hooks
  // and preferences.
  ModeCalls savedCalls;
  QuoitPrefs savedPrefs;
  void SetUp() override {
    savedCalls = modeCalls;
    savedPrefs = qPrefs;
    modeCalls = fakeModeCalls();
    callLog.clear();
    fakeResults = FakeResults();
    qMode = QuoitMode();
    qMode.display = 1;
    qMode.move = MOVE_ROTATE;
    qMode.view = VIEW_FREE;
    qMode.speed = 100;
    qMode.flags = FLAG_METERS;
    qDisplay = QuoitDisplay{1, 0, 0, 1, 0};
    chooserState = 0;
    nextObjectRequest = 0;
    chosenModel = -1;
    textRefresh = 0;
    qPrefs.vrml = 0;
    qPrefs.sh_kind = 0;
    restartRequest = 0;
    nextPatternAction = ACTION_NEXT;
    jugglers = 1;
    objekte = 3;
    lastKey = 0;
    frameKey = 0;
    keyTableState = 0;
    savedCamera = SavedCamera();
    // These values equal what the one-juggler camera reset produces, so the reset tests compare
    // against them.
    cameraState = CameraState{3.34, 1.65, 0.085, 185, {0, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, 0, 1}};
    stopCameraRotation();
  }
  void TearDown() override {
    modeCalls = savedCalls;
    qPrefs = savedPrefs;
    freeLocalTexts();
  }
  void loadEnglish() {
    ASSERT_EQ(readLocalTextFile(ENGLISH, sourcePath("data/l/english").c_str()), 0);
    qPrefs.language = ENGLISH;
  }
  // Splits a 64-bit command into its low and high 32-bit halves, e.g. 0x100000010 becomes
  // qSetMode(0x10, 1); flags above bit 31 reach the mode machine this way.
  static void mode(long long value) { qSetMode(uint32_t(value), uint32_t(uint64_t(value) >> 32)); }
};
