// Mode machine: display, flag, move, view and main-mode commands, the triggers, qSetModeValue,
// qGetMode and the shadow kind, with fakes for everything the handlers call.
#include <algorithm>
#include <cstdio>

#include "core/Tcl.h"
#include "pattern/clock.h"
#include "pattern/objectpaths.h"
#include "scene/figures.h"
#include "scene/objects.h"
#include "tests/support/quoit_test_support.h"
#include "tests/ui/mode_fakes.h"
#include "app/startup.h"

using Modes = ModeTest;

// Each case runs its commands in order: 9 from display 1 gives 9 and again 1, vrml 1 refuses
// display 6, display 6 drops the mirror, displays 4 and 8 drop shadows and reset shadow kind 3 to
// 0, and display 6 refuses shadows and mirror while display 9 takes both.
TEST_F(Modes, DisplayCommands) {
  struct Case {
    int vrml;
    long long startDisplay, startFlags;
    int startShadowKind;
    std::vector<long long> commands;
    long long display, flags;
    int shadowKind;
  } cases[] = {
      {0, 1, 0, 3, {9}, 9, 0, 3},
      {0, 1, 0, 3, {9, 9}, 1, 0, 3},
      {1, 1, 0, 0, {6}, 1, 0, 0},
      {0, 1, 0, 0, {6}, 6, 0, 0},
      {0, 1, FLAG_MIRROR, 0, {6}, 6, 0, 0},
      {0, 1, FLAG_SHADOWS, 3, {4}, 4, 0, 0},
      {0, 1, FLAG_SHADOWS, 3, {8}, 8, 0, 0},
      {0, 6, 0, 0, {FLAG_SHADOWS, FLAG_MIRROR}, 6, 0, 0},
      {0, 9, 0, 0, {FLAG_SHADOWS, FLAG_MIRROR}, 9, FLAG_SHADOWS | FLAG_MIRROR, 0},
  };
  // Cases share the fixture state, so each case sets every field it checks; the first command
  // labels a failure.
  for (const Case &c : cases) {
    qPrefs.vrml = c.vrml;
    qMode.display = c.startDisplay;
    qMode.flags = c.startFlags;
    qPrefs.sh_kind = c.startShadowKind;
    for (long long command : c.commands) mode(command);
    EXPECT_EQ(qMode.display, c.display) << c.commands[0];
    EXPECT_EQ(qMode.flags, c.flags) << c.commands[0];
    EXPECT_EQ(qPrefs.sh_kind, c.shadowKind) << c.commands[0];
  }
}

TEST_F(Modes, FlagsAndWhatGoesWithThem) {
  // Meters start on from SetUp, so this toggles them off, and both meters in qDisplay must go to 0
  // with them.
  mode(FLAG_METERS);
  EXPECT_EQ(qMode.flags & FLAG_METERS, 0);
  EXPECT_EQ(qDisplay.timeMeter, 0);
  EXPECT_EQ(qDisplay.speedMeter, 0);
  // Two motion-blur toggles log one accumulation clear, so only one of the two directions clears
  // it.
  mode(FLAG_MOTION_BLUR);
  mode(FLAG_MOTION_BLUR);
  EXPECT_EQ(callLog, std::vector<std::string>{"accum"});
  // Height scale is refused while chooserState is nonzero and taken once it is 0 again.
  chooserState = 1;
  mode(FLAG_HEIGHT_SCALE);
  EXPECT_EQ(qMode.flags & FLAG_HEIGHT_SCALE, 0);
  chooserState = 0;
  mode(FLAG_HEIGHT_SCALE);
  mode(FLAG_LETTERS);
  EXPECT_EQ(qMode.flags, FLAG_HEIGHT_SCALE | FLAG_LETTERS);
  // Query 7 answers 0 although two flags are set, so it reports only part of the flags; GetMode
  // shows it answering nonzero.
  EXPECT_EQ(qGetMode(7), 0);
}

// A mode change refused now says why on the message line and changes nothing.
TEST_F(Modes, RefusedModeChangesSayWhy) {
  // Each refusal must leave display and flags unchanged and log exactly one status line, level 3
  // with flags 0x202, holding the English reason.
  loadEnglish();
  const struct {
    const char *name;
    int64_t display, flags, command;
    const char *said;
  } cases[] = {
      {"shadows in display 6", 6, 0, FLAG_SHADOWS, "Display mode 6 draws no shadows and no mirror floor."},
      {"mirror in display 6", 6, 0, FLAG_MIRROR, "Display mode 6 draws no shadows and no mirror floor."},
      {"mode g with the mirror", 1, FLAG_MIRROR, 2, "Mode g is not drawn while the mirror floor (m) is on."},
  };
  for (const auto &c : cases) {
    qMode.display = c.display;
    qMode.flags = c.flags;
    // Cleared per case so the single expected status line is all the log holds.
    callLog.clear();
    mode(c.command);
    EXPECT_EQ(qMode.display, c.display) << c.name;
    EXPECT_EQ(qMode.flags, c.flags) << c.name;
    EXPECT_EQ(callLog, std::vector<std::string>{std::string("status ") + c.said + " 3 0x202"}) << c.name;
  }
  // Leaving mode g with the mirror on is no refusal.
  qMode.display = 2;
  qMode.flags = FLAG_MIRROR;
  callLog.clear();
  // Command 2 from display 2 toggles back to 1 with no message, so the mirror blocks only entering
  // mode g.
  mode(2);
  EXPECT_EQ(qMode.display, 1);
  EXPECT_TRUE(callLog.empty());
}

TEST_F(Modes, StatusLineCycle) {
  std::vector<int> lines;
  // Three presses cycle statusline 1, 2, 0; the title is refreshed on the first two steps and not
  // on the step back to 0.
  for (int i = 0; i < 3; i++) {
    mode(FLAG_STATUSLINE);
    lines.push_back(qDisplay.statusline);
  }
  EXPECT_EQ(lines, (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(callLog, (std::vector<std::string>{"status title", "status title"}));
}

// Operation 8 sets the speed: 200 and -200 are taken and refresh the title once, 201 and -201
// leave 100 with no call, and 0x100000064 (low word 100, high word 1) leaves 100 without a title
// refresh.
TEST_F(Modes, SpeedValues) {
  struct Case {
    long long value;
    int speed;
    bool title;
  } cases[] = {{201, 100, false}, {-200, -200, true}, {200, 200, true}, {-201, 100, false}, {0x100000064LL, 100, false}};
  for (const Case &c : cases) {
    qMode.speed = 100;
    callLog.clear();
    // The value goes in as its low and high 32-bit halves; every case must return 0.
    EXPECT_EQ(qSetModeValue(8, 0, int32_t(c.value), int32_t(c.value >> 32)), 0);
    EXPECT_EQ(qMode.speed, c.speed) << c.value;
    EXPECT_EQ(callLog.size(), c.title ? 1u : 0u) << c.value;
  }
}

// Setting the same value twice leaves it set instead of toggling; the second argument is the
// command's high word, so (0, 1) addresses FLAG_HEIGHT_SCALE. The display command returns 1, the
// others 0, and the whole sequence logs one panel redraw.
TEST_F(Modes, SetModeValueSetsInsteadOfToggling) {
  EXPECT_EQ(qSetModeValue(uint32_t(FLAG_SHADOWS), 0, 1, 0), 0);
  EXPECT_EQ(qSetModeValue(uint32_t(FLAG_SHADOWS), 0, 1, 0), 0);
  EXPECT_EQ(qMode.flags & FLAG_SHADOWS, FLAG_SHADOWS);
  EXPECT_EQ(qSetModeValue(0, 1, 1, 0), 0);
  EXPECT_EQ(qMode.flags & FLAG_HEIGHT_SCALE, FLAG_HEIGHT_SCALE);
  EXPECT_EQ(qSetModeValue(9, 0, 1, 0), 1);
  EXPECT_EQ(qSetModeValue(9, 0, 1, 0), 1);
  EXPECT_EQ(qMode.display, 9);
  // Move value 1 selects walking and 0 goes back to rotating.
  EXPECT_EQ(qSetModeValue(0x300, 0, 1, 0), 0);
  EXPECT_EQ(qMode.move, MOVE_WALK);
  EXPECT_EQ(qSetModeValue(0x300, 0, 0, 0), 0);
  EXPECT_EQ(qMode.move, MOVE_ROTATE);
  EXPECT_EQ(callLog, std::vector<std::string>{"panel"});
}

// Each unknown command names its handler on stderr; a main-mode or trigger command carrying high
// word 1 is reported by SetMainMode or SetTriggerMode instead of being run.
TEST_F(Modes, UnknownValuesAreReported) {
  loadEnglish();
  struct Case {
    long long value;
    const char *function;
  } cases[] = {{0x11000, "SetTriggerMode()"}, {0x30, "SetMainMode()"}, {0x100000010LL, "SetMainMode()"}, {0x100001000LL, "SetTriggerMode()"}};
  for (const Case &c : cases) {
    testing::internal::CaptureStderr();
    mode(c.value);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.function), std::string::npos) << err;
  }
  testing::internal::CaptureStderr();
  // An unknown qGetMode operation returns 0, names itself on stderr and leaves the main mode at 0.
  EXPECT_EQ(qGetMode(6), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Unknown operation 6 (qGetMode())"), std::string::npos);
  EXPECT_EQ(qMode.main, 0);
}

// Operations 1, 3, 4, 5 and 8 read display, main, move, view and speed; 7 reads part of the flags
// and 2 answers 0 here.
TEST_F(Modes, GetMode) {
  qMode.display = 7;
  qMode.main = 0x20;
  qMode.move = 0x200;
  qMode.view = 0x800;
  qMode.flags = FLAG_SHADOWS | FLAG_LETTERS;
  qMode.speed = -40;
  const int expected[][2] = {{1, 7}, {2, 0}, {3, 0x20}, {4, 0x200}, {5, 0x800}, {7, 0x1000000}, {8, -40}};
  for (const auto &e : expected) EXPECT_EQ(qGetMode(e[0]), e[1]) << e[0];
}

// Each trigger runs only when chooserState is 0; states 1 and 2 must log nothing.
TEST_F(Modes, TriggersThatWaitWhileChoosing) {
  struct Case {
    long long trigger;
    const char *call;
  } cases[] = {{0x1000, "flight 0"}, {0x2000, "random"}, {0xE000, "flight 1"}, {0x20000, "hand 0"}, {0x30000, "hand 1"}};
  for (const Case &c : cases) {
    for (int state : {1, 2, 0}) {
      chooserState = state;
      callLog.clear();
      mode(c.trigger);
      EXPECT_EQ(callLog, state ? std::vector<std::string>{} : std::vector<std::string>{c.call}) << c.call;
    }
  }
}

TEST_F(Modes, OneShotTriggers) {
  // 0x6000, 0x8000 and 0xD000 call saveImage, povExport and saveSiteswap once each, with the
  // arguments logged below.
  mode(0x6000);
  mode(0x8000);
  mode(0xD000);
  EXPECT_EQ(callLog, (std::vector<std::string>{"image 552 0", "pov", "siteswap 1"}));
  // 0xB000 turns help on and sets textRefresh to 2.
  mode(0xB000);
  EXPECT_EQ(qDisplay.help, 1);
  EXPECT_EQ(textRefresh, 2);
  // 0xC000 requests the next object outside the editor; in the scene editor it calls
  // nextEditorObject and leaves the request at 0.
  mode(0xC000);
  EXPECT_EQ(nextObjectRequest, 1);
  qMode.main = MAIN_SCENE_EDITOR;
  nextObjectRequest = 0;
  mode(0xC000);
  EXPECT_EQ(nextObjectRequest, 0);
  EXPECT_EQ(callLog.back(), "next editor object");
  rotationDrift[0] = 50;
  mode(0x9000);
  EXPECT_EQ(rotationDrift[0], 0);
}

// Animated images cannot be recorded here: each recording command says so in the status line and
// leaves the animation flags as they are.
TEST_F(Modes, RecordingCommandsSayTheyRecordNothing) {
  // Each recording trigger must log only English text 504 at level 3 with flags 0x202 and keep
  // animationFlags as SetUp found them.
  loadEnglish();
  for (long long trigger : {0x7000, 0xF000, 0x10000}) {
    callLog.clear();
    mode(trigger);
    EXPECT_EQ(callLog, std::vector<std::string>{"status " + localTextLine(504) + " 3 0x202"}) << hex(trigger);
    EXPECT_EQ(qPrefs.animationFlags, savedPrefs.animationFlags);
  }
}

// Trigger 0x4000 resets the camera by juggler count: one juggler gives distance 3.34, zoom 185,
// elevation 1.65, azimuth 0.085; two give 4.12, 238, 1.76, 1.5. A saved distance of 0 takes the
// new distance, a saved 7.0 is kept, and the drift and look-at height, half of maxheight, are
// reset.
TEST_F(Modes, CameraResetByJugglerCount) {
  struct Case {
    int jugglerCount;
    double savedDistance;
    double distance, zoom, elevation, azimuth, saved;
  } cases[] = {
      {1, 0, 3.34, 185, 1.65, 0.085, 3.34},
      {2, 0, 4.12, 238, 1.76, 1.5, 4.12},
      {2, 7.0, 4.12, 238, 1.76, 1.5, 7.0},
  };
  for (const Case &c : cases) {
    jugglers = c.jugglerCount;
    savedCamera.distance = c.savedDistance;
    // Disturbed before each reset so the expected values can only come from the reset.
    cameraState.distance = 20;
    rotationDrift[0] = 9;
    mode(0x4000);
    EXPECT_DOUBLE_EQ(cameraState.distance, c.distance);
    EXPECT_DOUBLE_EQ(cameraState.zoom, c.zoom);
    EXPECT_DOUBLE_EQ(cameraState.elevation, c.elevation);
    EXPECT_DOUBLE_EQ(cameraState.azimuth, c.azimuth);
    EXPECT_DOUBLE_EQ(savedCamera.distance, c.saved);
    EXPECT_EQ(rotationDrift[0], 0);
    EXPECT_DOUBLE_EQ(cameraState.lookAt[2], maxheight / 2);
  }
}

TEST_F(Modes, FullResetThenCameraReset) {
  qMode.display = 9;
  // Every flag is set so the reset can be seen to keep only meters and comments.
  qMode.flags = FLAG_SHADOWS | FLAG_MIRROR | FLAG_ARROW | FLAG_MOTION_BLUR | FLAG_STATUS2 | FLAG_HEIGHT_SCALE |
                FLAG_STATUS80 | FLAG_LETTERS | FLAG_METERS | FLAG_COMMENTS;
  qMode.move = MOVE_PAN;
  qMode.view = VIEW_FOLLOW;
  qMode.speed = -30;
  simTime = 1.5;
  clockBeatValue = 3;
  // 0x5000 resets display, flags, move, view, speed, simulation time and clock beat, then the
  // camera; the log shows paths, title and panel in that order.
  mode(0x5000);
  EXPECT_EQ(qMode.display, 1);
  EXPECT_EQ(qMode.flags, FLAG_METERS | FLAG_COMMENTS);
  EXPECT_EQ(qMode.move, MOVE_ROTATE);
  EXPECT_EQ(qMode.view, VIEW_FREE);
  EXPECT_EQ(qMode.speed, 100);
  EXPECT_EQ(simTime, 0);
  EXPECT_EQ(clockBeatValue, -12345);
  EXPECT_DOUBLE_EQ(cameraState.distance, 3.34);
  EXPECT_EQ(callLog, (std::vector<std::string>{"flight 2", "title", "panel"}));
}

TEST_F(Modes, CameraIntoThePatternFileAndBack) {
  // The first field, 4, is the distance, as the restore below checks; the B= line is written as
  // 0.5,1.2,4,60 and the sixth field {0, 0.25, 1} becomes G=.
  cameraState = CameraState{4, 1.2, 0.5, 60, {}, {0, 0.25, 1}, {}, {}, {}};
  // The object buffers must exist before objekt_geladen is written.
  ASSERT_EQ(allocObjectBuffers(), 0);
  int loaded = loadedObjectCount;
  // Raised so model 7 is in range, and put back right after the call.
  loadedObjectCount = 8;
  objekt_geladen[7].objektnummer = 12;  // the chosen model's object number goes into the file
  chosenModel = 7;
  // 0x3000 writes the camera as type 1 changes B= and G=, a type 2 change for Z=, the chosen
  // model's number as a=12, then reports English text 501.
  mode(0x3000);
  loadedObjectCount = loaded;
  EXPECT_EQ(callLog, (std::vector<std::string>{
                         "rewrite 1 B=0.500000,1.200000,4.000000,60.000000",
                         "rewrite 1 G=0.000000,0.250000,1.000000",
                         "rewrite 2 Z=",
                         "rewrite 1 a=12",
                         "status " + localTextLine(501) + " 3 0x202",
                     }));
  cameraState = CameraState{9, 0.1, 0.2, 300, {}, {5, 5, 5}, {}, {}, {}};
  // 0x40000 restores the camera just written: distance 4, zoom 60 and look-at y 0.25 replace the
  // values set above.
  mode(0x40000);
  EXPECT_DOUBLE_EQ(cameraState.distance, 4);
  EXPECT_DOUBLE_EQ(cameraState.zoom, 60);
  EXPECT_DOUBLE_EQ(cameraState.lookAt[1], 0.25);
}

// A saved siteswap becomes the current pattern and gets the camera; a cancelled save changes nothing.
TEST_F(Modes, SavedSiteswapBecomesTheCurrentPattern) {
  // A nonempty name from saveSiteswap becomes currentPatternFile and gets the camera, five calls
  // with the B= rewrite second; an empty name leaves SITESWAP_FILE and logs only the save.
  struct Case {
    const char *saved, *current;
    size_t calls;
  } cases[] = {{"m/3_531", "m/3_531", 5}, {"", SITESWAP_FILE, 1}};
  for (const Case &c : cases) {
    currentPatternFile = SITESWAP_FILE;
    fakeResults.savedSiteswap = c.saved;
    callLog.clear();
    mode(0xD000);
    EXPECT_EQ(currentPatternFile, c.current) << c.saved;
    ASSERT_EQ(callLog.size(), c.calls) << c.saved;
    EXPECT_EQ(callLog[0], "siteswap 1");
    if (c.calls > 1) {
      EXPECT_EQ(callLog[1].substr(0, 12), "rewrite 1 B=");
    }
  }
}

// A save into the pattern file is one save however many header entries it changes: a file that
// cannot be read (deleted after loading) or written is said once, for every writer of the header.
TEST_F(Modes, AFailedSaveIsSaidOnce) {
  // The saved rewrite is put back so the file is really read and written; TearDown restores the
  // fakes.
  modeCalls.rewrite = savedCalls.rewrite;
  loadEnglish();
  const struct {
    const char *name;
    int64_t command;
    bool deleted;
    int model;
  } cases[] = {
      {"camera of a deleted file", 0x3000, true, -1},
      {"camera and model of a deleted file", 0x3000, true, 0},
      {"camera of a file that cannot be written", 0x3000, false, -1},
      {"beat duration of a deleted file", 0x50000, true, -1},
  };
  for (const auto &c : cases) {
    // A deleted file is written and then removed; /proc/version is used as a file that exists but
    // cannot be written.
    std::string file = c.deleted ? writeTempPattern("modes_deleted", "! t\nj 0 0 0 0 c c\n*\na -\n") : "/proc/version";
    if (c.deleted) remove(file.c_str());
    currentPatternFile = file;
    chosenModel = c.model;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // stdout is captured only to keep it out of the test output; stderr must name the file exactly
    // once, counted by searching on from after each match.
    mode(c.command);
    testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    int said = 0;
    for (size_t at = 0; (at = err.find(file, at)) != std::string::npos; at += file.size()) said++;
    EXPECT_EQ(said, 1) << c.name << "\n" << err;
  }
  chosenModel = -1;
}

// A write of the camera or the beat duration that fails says no success, and a camera that the
// file did not take is not the one a restore returns to.
TEST_F(Modes, AFailedWriteSaysNoSuccess) {
  // This rewrite logs the first change, prints an error naming the file and reports failure, so
  // the success text must appear neither in the log nor on stdout.
  modeCalls.rewrite = [](const char *file, const std::vector<HeaderChange> &changes) {
    logCall("rewrite " + changes[0].line);
    qMsg(QMSG_ERROR, "Cannot write the file %s: Permission denied.\n", file);
    return false;
  };
  const struct {
    int64_t command;
    const char *success;
  } cases[] = {{0x3000, "status "}, {0x50000, "The beat duration"}};
  for (const auto &c : cases) {
    currentPatternFile = writeTempPattern("modes_failed", "! t\nj 0 0 0 0 c c\n*\na -\n");
    cameraState = CameraState{4, 1.2, 0.5, 60, {}, {0, 0.25, 1}, {}, {}, {}};
    callLog.clear();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    mode(c.command);
    std::string said = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_FALSE(callLog.empty());
    EXPECT_EQ(callLog[0].substr(0, 8), "rewrite ");
    // For 0x3000 the success is a status line, so no logged call may contain "status "; for
    // 0x50000 it is the beat-duration text.
    for (const std::string &call : callLog) EXPECT_EQ(call.find(c.success), std::string::npos) << call;
    EXPECT_EQ(said.find(c.success), std::string::npos) << said;
    EXPECT_NE(err.find("Cannot write the file"), std::string::npos);
    remove(currentPatternFile.c_str());
  }
  // savedCamera.distance stays 0, so no camera whose write failed becomes the restore target.
  EXPECT_EQ(savedCamera.distance, 0) << "a camera the file did not take is kept";
}

// The beat duration goes back as the file gives it, not as the time factors made it.
TEST_F(Modes, BeatDurationAsTheFileGivesIt) {
  // Each case loads a dt and a time factor that differ from the file and expects the file's own
  // dt: 0.3 although 0.6 was loaded with factor 2; with no dt line, the loaded 0.25 unscaled by
  // factor 2; and 0.2 from the body, not 9 from the %% line.
  struct Case {
    const char *file;
    double loaded, timeFactor;
    const char *written;
  } cases[] = {
      {"! t\ndt=0.3\nj 0 0 0 0 c c\n*\na -\n", 0.6, 2.0, "rewrite 1 dt=0.300000"},
      {"! t\nj 0 0 0 0 c c\n*\na -\n", 0.25, 2.0, "rewrite 1 dt=0.250000"},
      {"! dt in the title\n%% dt=9\nj 0 0 0 0 c c\ndt=0.2\n*\na -\n", 0.1, 0.5, "rewrite 1 dt=0.200000"},
  };
  for (const Case &c : cases) {
    currentPatternFile = writeTempPattern("modes_dt", c.file);
    dt = c.loaded;
    qPrefs.timefactor = c.timeFactor;
    callLog.clear();
    mode(0x50000);
    ASSERT_FALSE(callLog.empty());
    EXPECT_EQ(callLog[0], c.written) << c.file;
    remove(currentPatternFile.c_str());
  }
}

TEST_F(Modes, NextLanguage) {
  // Before any other text file is read here, 0xA000 keeps language 1 but still sets textRefresh to
  // 2.
  qPrefs.language = 1;
  mode(0xA000);
  EXPECT_EQ(qPrefs.language, 1);
  EXPECT_EQ(textRefresh, 2);
  ASSERT_EQ(readLocalTextFile(3, sourcePath("data/l/espanol").c_str()), 0);
  ASSERT_EQ(readLocalTextFile(0, sourcePath("data/l/deutsch").c_str()), 0);
  std::vector<int> visited;
  for (int i = 0; i < 3; i++) {
    mode(0xA000);
    visited.push_back(qPrefs.language);
  }
  // After reading languages 3 and 0 the cycle goes 3, 0, 3: upward from 1, round to 0, and never
  // back to 1.
  EXPECT_EQ(visited, (std::vector<int>{3, 0, 3}));
}

TEST_F(Modes, MoveModes) {
  // 0x200 switches to panning and clears the drift; each move command toggles back to rotating
  // when repeated, and the four switches log two panel redraws.
  rotationDrift[0] = 30;
  mode(0x200);
  EXPECT_EQ(qMode.move, MOVE_PAN);
  EXPECT_EQ(rotationDrift[0], 0);
  mode(0x200);
  EXPECT_EQ(qMode.move, MOVE_ROTATE);
  mode(0x300);
  EXPECT_EQ(qMode.move, MOVE_WALK);
  mode(0x300);
  EXPECT_EQ(qMode.move, MOVE_ROTATE);
  EXPECT_EQ(callLog, (std::vector<std::string>{"panel", "panel"}));
}

TEST_F(Modes, ViewModes) {
  // 0xC00 gives the close view at distance 0.5 and back to free at the earlier 3; 0x800 from the
  // close view gives the follow view still at 0.5, and is refused while the chooser runs.
  cameraState.distance = 3;
  mode(0xC00);
  EXPECT_EQ(qMode.view, VIEW_CLOSE);
  EXPECT_DOUBLE_EQ(cameraState.distance, 0.5);
  mode(0xC00);
  EXPECT_EQ(qMode.view, VIEW_FREE);
  EXPECT_DOUBLE_EQ(cameraState.distance, 3);
  mode(0xC00);
  mode(0x800);
  EXPECT_EQ(qMode.view, VIEW_FOLLOW);
  EXPECT_DOUBLE_EQ(cameraState.distance, 0.5);
  mode(0x800);
  EXPECT_EQ(qMode.view, VIEW_FREE);
  chooserState = 1;
  mode(0x800);
  EXPECT_EQ(qMode.view, VIEW_FREE);
}

TEST_F(Modes, PatternDialogAndQuit) {
  // 0x10 does nothing while the chooser runs; otherwise it asks for the pattern dialog with
  // restart request 2, clears patternStepped and hides the windows. 0x40 asks to quit with restart
  // request 1.
  qMode.main = MAIN_CHOOSER;
  chooserState = 1;
  mode(0x10);
  EXPECT_EQ(restartRequest, 0);
  qMode.main = 0;
  chooserState = 0;
  patternStepped = 1;
  mode(0x10);
  EXPECT_EQ(nextPatternAction, ACTION_DIALOG);
  EXPECT_EQ(restartRequest, 2);
  EXPECT_EQ(patternStepped, 0);
  EXPECT_EQ(callLog, std::vector<std::string>{"windows 0"});
  mode(0x40);
  EXPECT_EQ(nextPatternAction, ACTION_QUIT);
  EXPECT_EQ(restartRequest, 1);
}

TEST_F(Modes, ObjectChooserOnAndOff) {
  // Entering the chooser saves display and flags in savedChooserDisplay, then resets display,
  // shadow kind, flags to meters only, move mode and help, logging paths, temp, shapes and menu in
  // that order.
  qMode.display = 7;
  qMode.flags = FLAG_SHADOWS | FLAG_FULL_STATUS | FLAG_LETTERS | FLAG_METERS;
  qMode.move = MOVE_WALK;
  qDisplay.help = 1;
  qPrefs.sh_kind = 4;
  mode(0x20);
  EXPECT_EQ(chooserState, 1);
  EXPECT_EQ(qMode.main, MAIN_CHOOSER);
  EXPECT_EQ(savedChooserDisplay[0], 7);
  EXPECT_EQ(savedChooserDisplay[1], FLAG_SHADOWS | FLAG_FULL_STATUS | FLAG_LETTERS | FLAG_METERS);
  EXPECT_EQ(qMode.display, 1);
  EXPECT_EQ(qPrefs.sh_kind, 0);
  EXPECT_EQ(qMode.flags, FLAG_METERS);
  EXPECT_EQ(qMode.move, MOVE_ROTATE);
  EXPECT_EQ(qDisplay.help, 0);
  EXPECT_EQ(callLog, (std::vector<std::string>{"flight 2", "temp", "shapes", "menu"}));
  callLog.clear();
  // Leaving with 0x20 logs leave, panel and menu; picking with 0x80 and leaving again logs leave,
  // adjust and menu.
  mode(0x20);
  EXPECT_EQ(qMode.main, 0);
  EXPECT_EQ(chooserState, 0);
  EXPECT_EQ(callLog, (std::vector<std::string>{"leave chooser", "panel", "menu"}));
  callLog.clear();
  mode(0x80);
  EXPECT_EQ(qMode.main, MAIN_CHOOSER_PICK);
  mode(0x80);
  EXPECT_EQ(qMode.main, 0);
  EXPECT_EQ(callLog, (std::vector<std::string>{"leave chooser", "adjust", "menu"}));
}

// A pick puts back every flag bit the chooser found, the ones above bit 31 too; bit 31 does not
// spread into the bits above it.
TEST_F(Modes, ChooserPickRestoresEveryFlag) {
  // The sets include FLAG_HEIGHT_SCALE, which lies above bit 31, and all of FLAG_BITS but full
  // screen and meters, which the next test checks apart.
  const long long flagSets[] = {
      FLAG_BITS & ~(FLAG_FULL_SCREEN | FLAG_METERS),
      FLAG_LETTERS | FLAG_SHADOWS,
      FLAG_HEIGHT_SCALE,
      FLAG_COORDINATES,
      FLAG_COORDINATES | FLAG_LETTERS | FLAG_FULL_STATUS,
  };
  for (long long flags : flagSets) {
    qMode.display = 7;
    qMode.flags = flags;
    chooserState = 0;
    qMode.main = 0;
    // Entering hides shadows, full status and letters; the first 0x80 picks and must bring back
    // display 7 and the exact flag set, the second leaves without changing it.
    mode(0x20);
    EXPECT_EQ(qMode.flags & (FLAG_SHADOWS | FLAG_FULL_STATUS | FLAG_LETTERS), 0) << hex(flags);
    mode(0x80);
    EXPECT_EQ(qMode.main, MAIN_CHOOSER_PICK) << hex(flags);
    EXPECT_EQ(qMode.flags, flags) << hex(flags);
    EXPECT_EQ(qMode.display, 7) << hex(flags);
    mode(0x80);
    EXPECT_EQ(qMode.main, 0) << hex(flags);
    EXPECT_EQ(qMode.flags, flags) << hex(flags);
  }
}

// The full-screen and meters bits follow the window and the meters, not the saved flags.
TEST_F(Modes, ChooserPickKeepsTheWindowAndMeterBits) {
  // Meters goes off and full screen on while choosing; after the pick both keep their current
  // state while the arrow returns from the saved flags, giving FULL_SCREEN | ARROW.
  qMode.flags = FLAG_METERS | FLAG_ARROW;
  mode(0x20);
  qMode.flags ^= FLAG_METERS | FLAG_FULL_SCREEN;
  mode(0x80);
  EXPECT_EQ(qMode.flags, FLAG_FULL_SCREEN | FLAG_ARROW);
}

TEST_F(Modes, EditorsStartAndLeave) {
  // 0x50 starts and leaves the scene editor, rebuilding the menu each time; when startEditor
  // returns nonzero, 270501 here, 0x60 leaves main at 0 and logs the start and one menu rebuild.
  mode(0x50);
  EXPECT_EQ(qMode.main, MAIN_SCENE_EDITOR);
  mode(0x50);
  EXPECT_EQ(qMode.main, 0);
  fakeResults.startEditor = 270501;
  mode(0x60);
  EXPECT_EQ(qMode.main, 0);
  EXPECT_EQ(callLog, (std::vector<std::string>{"start editor", "menu", "menu", "start editor", "menu"}));
}

// A mode switch or a pattern change while an editor runs ends the editor first; an editor that
// will not end keeps the command from running.
TEST_F(Modes, SwitchingLeavesTheEditorFirst) {
  struct Case {
    long long editor, command;
    bool stays;
    int restart;
    long long main;
  } cases[] = {
      {MAIN_SCENE_EDITOR, 0x20, false, 0, 0},
      {MAIN_SCENE_EDITOR, 0x60, false, 0, 0},
      {MAIN_WALKING_EDITOR, 0x50, false, 0, 0},
      {MAIN_SCENE_EDITOR, 0x10, false, 2, 0},
      {MAIN_SCENE_EDITOR, 0x10, true, 0, MAIN_SCENE_EDITOR},
      {MAIN_WALKING_EDITOR, 0x20, true, 0, MAIN_WALKING_EDITOR},
  };
  // In each case the editor is ended first and none is started; if it ends the command runs (0x10
  // then sets restart request 2), and if it stays, main stays the editor and the command is
  // dropped.
  for (const Case &c : cases) {
    qMode.main = c.editor;
    restartRequest = 0;
    chooserState = 0;
    fakeResults.editorStays = c.stays;
    callLog.clear();
    mode(c.command);
    EXPECT_EQ(callLog[0], "end editor") << c.command;
    EXPECT_EQ(std::count(callLog.begin(), callLog.end(), "start editor"), 0) << c.command;
    EXPECT_EQ(chooserState, 0) << c.command;
    EXPECT_EQ(qMode.main, c.main) << c.command;
    EXPECT_EQ(restartRequest, c.restart) << c.command;
  }
  // leaveMainMode from the chooser pick returns 0 and clears main.
  qMode.main = MAIN_CHOOSER_PICK;
  EXPECT_EQ(leaveMainMode(), 0);
  EXPECT_EQ(qMode.main, 0);
}

// schatten_auswerten folds the shadow kind into display and flags, e.g. kind 1 from display 1
// gives display 3, kind 2 sets shadows, kind 3 gives 9 with shadows, kind 4 from 9 gives 7 with
// shadows. Display 8 keeps kind 3 without shadows, display 4 lowers it to 1, and kinds above 5
// write to stderr.
TEST_F(Modes, ShadowKindIntoTheDisplayMode) {
  struct Case {
    long long display;
    int kind;
    long long newDisplay;
    bool shadows;
    int newKind;
  } cases[] = {
      {1, 0, 1, false, 0}, {1, 1, 3, false, 1}, {1, 2, 1, true, 2}, {1, 3, 9, true, 3},
      {9, 4, 7, true, 4},  {1, 5, 9, false, 5}, {8, 3, 8, false, 3}, {4, 3, 4, false, 1},
      {9, 7, 9, false, 7},
  };
  for (const Case &c : cases) {
    qMode.display = c.display;
    qMode.flags = 0;
    qPrefs.sh_kind = c.kind;
    testing::internal::CaptureStderr();
    schatten_auswerten();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(qMode.display, c.newDisplay) << c.kind;
    EXPECT_EQ((qMode.flags & FLAG_SHADOWS) != 0, c.shadows) << c.kind;
    EXPECT_EQ(qPrefs.sh_kind, c.newKind) << c.kind;
    EXPECT_EQ(err.empty(), c.kind <= 5) << c.kind;
  }
}

TEST_F(Modes, StartNotation) {
  struct Case {
    int multihand, ssOpt, current, jugglerCount;
    const char *shown, *patternText;
    const char *call;
  } cases[] = {
      {2, 1, 1, 1, "531", "", nullptr},
      {2, 0, 0, 1, "", "", nullptr},
      {2, 0, 1, 1, "531", "", "notation 531 2 3"},
      {2, 0, 0, 2, "", "44", "notation 44 4 3"},
      {3, 1, 0, 2, "", "", "notation  4 3"},
  };
  // Hands are twice the juggler count in each call (2 for one, 4 for two) and objects come from
  // objekte, 3 from SetUp; the siteswap is shownSiteswap when current is 1 and Siteswap_Text
  // otherwise.
  for (const Case &c : cases) {
    qPrefs.multihand = c.multihand;
    qPrefs.ss_opt = c.ssOpt;
    qPrefs.current = c.current;
    jugglers = c.jugglerCount;
    snprintf(shownSiteswap, sizeof shownSiteswap, "%s", c.shown);
    snprintf(Siteswap_Text, sizeof Siteswap_Text, "%s", c.patternText);
    callLog.clear();
    testing::internal::CaptureStderr();
    mode(0x60000);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(callLog, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{}) << c.shown;
    // A refusal is said.
    EXPECT_EQ(err.find(localTextLine(2677)) != std::string::npos, c.call == nullptr) << c.shown << ": " << err;
  }
  // Both buffers are cleared so later tests do not see these siteswaps.
  shownSiteswap[0] = Siteswap_Text[0] = '\0';
}
