// Pattern loop: every source of the next pattern with the real files of data/m, the siteswap
// converters, the failures and their codes, and the round trips through the pattern dialog.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include <filesystem>
#include <set>
#include <thread>

#include "core/Tcl.h"
#include "core/localtext.h"
#include "app/patternloop.h"
#include "core/prefs.h"
#include "core/random.h"
#include "app/startup.h"
#include "core/utils.h"
#include "pattern/catalogue.h"
#include "pattern/siteswaps.h"
#include "pattern/store.h"
#include "scene/placements.h"
#include "tests/support/quoit_test_support.h"
#include "tests/support/scratch_home.h"
#include "ui/keys.h"
#include "ui/modes.h"

namespace fs = std::filesystem;

// The converter settings of the default preferences.
static void defaultConverterSettings() {
  qPrefs.fre_ratio = 0.0;
  qPrefs.current = 0;
  qPrefs.multihand = 2;
  qPrefs.q2_persons = 1;
  qPrefs.q2_at = 0;
  qPrefs.sym = qPrefs.hold = qPrefs.ss_opt = qPrefs.donotcheck = qPrefs.thlist = 0;
  qPrefs.show_scmd = qPrefs.show_bcmd = qPrefs.bophase = 0;
  qPrefs.ss_hfile.clear();
  qPrefs.ss_sfile.clear();
  converterOptions[0] = '\0';
  objectCountOption = 0;
}

class PatternLoop : public ScratchHomeTest {
 protected:
  std::vector<std::string> samples;  // the sorted names of data/m
  void SetUp() override {
    ScratchHomeTest::SetUp();
    qPrefs.vrml = 0;
    qPrefs.patterndir = "m/";
    qPrefs.catalogueSort = 1;
    qPrefs.timefactor = 1.0;
    defaultConverterSettings();
    for (const char *program : {"kovex", "patconv"}) fs::create_symlink(programPath(program), home + "/" + program);
    qMode.benchmark = 0;
    randomInterval = orderInterval = 0;
    firstLoad = 1;
    patternStepped = 0;
    restartRequest = 0;
    shownSiteswap[0] = listSiteswap[0] = '\0';
    GetAllPatterns(nullptr, CATALOGUE_FREE, nullptr);
    GetAllPatterns("m/", CATALOGUE_LIST, nullptr);
    GetAllPatterns("m/", CATALOGUE_SORT, nullptr);
    for (int i = 0; i < catalogueCount(); i++) samples.push_back(std::string("m/") + catalogueEntry(i));
  }
  void TearDown() override {
    freePatternData();
    GetAllPatterns(nullptr, CATALOGUE_FREE, nullptr);
    currentPatternFile.clear();
    ScratchHomeTest::TearDown();
  }
  // One pass of the idle function's restart: release the pattern, then load the next one.
  int load(int action) {
    cleanUp(1);
    nextPatternAction = action;
    return loadNextPattern();
  }
  int loadNamed(const std::string &name) {
    currentPatternFile = name;
    return load(ACTION_NAMED_FILE);
  }
};

TEST_F(PatternLoop, NamedFileLoadsAndPositionsTheCatalogue) {
  ASSERT_EQ(samples.size(), 10u);
  int counter = patternLoadCounter;
  restartRequest = 2;
  keyTableState = 3;
  clockBeatValue = 5;
  ASSERT_EQ(loadNamed("m/5ball_cascade"), 0);
  EXPECT_EQ(keyTableState, 0);
  EXPECT_EQ(clockBeatValue, -12345);
  EXPECT_EQ(currentPatternFile, "m/5ball_cascade");
  EXPECT_EQ(objekte, 5);
  EXPECT_EQ(patternLoadCounter, counter + 1);
  EXPECT_EQ(restartRequest, 0);
  EXPECT_EQ(firstLoad, 0);
  EXPECT_STREQ(shownSiteswap, "");
  int index = int(std::find(samples.begin(), samples.end(), "m/5ball_cascade") - samples.begin());
  EXPECT_EQ(catalogueCursor(), index + 1);
  // The next step goes on after the named file.
  ASSERT_EQ(load(ACTION_NEXT), 0);
  EXPECT_EQ(currentPatternFile, samples[size_t(index) + 1]);
}

// A load places one figure per juggler and points the flying list at the pattern's block; the
// release points it away from the freed block.
TEST_F(PatternLoop, LoadPlacesTheJugglersAndReleaseLeavesNoFlyingBlock) {
  ASSERT_EQ(loadNamed("m/6club_2count_pass"), 0);
  ASSERT_NE(flyingObjects, nullptr);
  EXPECT_EQ(flyingPlacements, flyingObjects);
  EXPECT_EQ(flyingPlacements[0].model, 0);
  EXPECT_EQ(flyingPlacements[1].model, PLACEMENT_END_FLYING);
  int figures = 0;
  for (int i = 0; i < sceneObjectCount - 1; i++) figures += sceneObjects[i].model >= 1 && sceneObjects[i].model <= jugglers;
  EXPECT_EQ(figures, jugglers);
  const Placement *block = flyingObjects;
  cleanUp(1);
  EXPECT_EQ(flyingObjects, nullptr);
  EXPECT_NE(flyingPlacements, block);
  EXPECT_EQ(flyingPlacements[0].model, 0);
  EXPECT_EQ(flyingPlacements[1].model, PLACEMENT_END_FLYING);
}

TEST_F(PatternLoop, NextWalksEverySampleAndWrapsOnce) {
  for (const std::string &sample : samples) {
    ASSERT_EQ(load(ACTION_NEXT), 0) << sample;
    EXPECT_EQ(currentPatternFile, sample);
    EXPECT_GT(objekte, 0) << sample;
    EXPECT_EQ(restartRequest, 0) << sample;
  }
  // A manual walk wraps to the first file and loads it once more without the dialog.
  ASSERT_EQ(load(ACTION_NEXT), 0);
  EXPECT_EQ(currentPatternFile, samples.front());
  EXPECT_EQ(nextPatternAction, ACTION_NAMED_FILE);
  EXPECT_EQ(restartRequest, 1);
  ASSERT_EQ(load(nextPatternAction), 0);
  EXPECT_EQ(currentPatternFile, samples.front());
  EXPECT_EQ(restartRequest, 0);
  ASSERT_EQ(load(ACTION_NEXT), 0);
  EXPECT_EQ(currentPatternFile, samples[1]);
}

TEST_F(PatternLoop, PreviousWrapsToTheLastAndATimedShowEnds) {
  ASSERT_EQ(loadNamed(samples[1]), 0);
  ASSERT_EQ(load(ACTION_PREVIOUS), 0);
  EXPECT_EQ(currentPatternFile, samples[0]);
  EXPECT_EQ(restartRequest, 0);
  // A timed show ends at the wrap without loading (and drawing) the wrapped-to pattern.
  orderInterval = 10.0;
  EXPECT_EQ(load(ACTION_PREVIOUS), LOAD_NOTHING_CHOSEN);
  EXPECT_STREQ(Mustertitel, "");
}

// Once a pattern shows, a pattern that cannot be loaded never ends the run and opens no dialog:
// the failure is said on the message line and in the trace; a step of the user's keeps the pattern
// that was showing, a timed show goes on to its next pattern, and ends at the catalogue's end.
TEST_F(PatternLoop, AFailedStepKeepsThePatternOrTheShowGoesOn) {
  for (const char *folder : {"f", "e"}) {
    fs::create_directories(folder);
    fs::copy_file("m/3ball_cascade", std::string(folder) + "/1_good");
    writeWholeFile(std::string(folder) + "/2zz_broken", "junk\n");
  }
  fs::copy_file("m/5ball_cascade", "f/3_good");
  struct Case {
    const char *name, *folder, *start;
    double order, random;
    int action, code;
    std::set<std::string> shown;
  } cases[] = {
      {"PgDn", "f", "f/1_good", 0, 0, ACTION_NEXT, 0, {"f/1_good"}},
      {"PgUp", "f", "f/3_good", 0, 0, ACTION_PREVIOUS, 0, {"f/3_good"}},
      {"order show", "f", "f/1_good", 5, 0, ACTION_NEXT, 0, {"f/3_good"}},
      {"random show", "f", "f/1_good", 0, 5, ACTION_RANDOM, 0, {"f/1_good", "f/3_good"}},
      {"order show at its end", "e", "e/1_good", 5, 0, ACTION_NEXT, LOAD_NOTHING_CHOSEN, {"e/1_good"}},
  };
  for (const Case &c : cases) {
    GetAllPatterns(nullptr, CATALOGUE_FREE, nullptr);
    GetAllPatterns(c.folder, CATALOGUE_LIST, nullptr);
    GetAllPatterns(c.folder, CATALOGUE_SORT, nullptr);
    orderInterval = randomInterval = 0;
    firstLoad = 1;
    ASSERT_EQ(loadNamed(c.start), 0) << c.name;
    orderInterval = c.order;
    randomInterval = c.random;
    // A random show draws every entry once a round: within a round it meets the broken one.
    int steps = c.action == ACTION_RANDOM ? catalogueCount() : 1;
    std::string said;
    for (int step = 0; step < steps; step++) {
      fs::remove(TCL_PASSING_FILE);
      testing::internal::CaptureStdout();
      testing::internal::CaptureStderr();
      int code = load(c.action);
      said += testing::internal::GetCapturedStdout();
      std::string errors = testing::internal::GetCapturedStderr();
      EXPECT_EQ(code, c.code) << c.name;
      EXPECT_EQ(c.shown.count(currentPatternFile), 1u) << c.name << ": " << currentPatternFile;
      if (code == 0) {
        EXPECT_EQ(objekte, currentPatternFile == "f/3_good" ? 5 : 3) << c.name;
      }
      // An error dialog would have been handed the message through the exchange file.
      std::string passed = readWholeFile(TCL_PASSING_FILE);
      EXPECT_TRUE(passed.empty() || errors.find(passed) == std::string::npos) << c.name << ": " << passed;
    }
    std::string line = "message line: The pattern " + std::string(c.folder) + "/2zz_broken cannot be loaded. The";
    EXPECT_NE(said.find(line), std::string::npos) << c.name << "\n" << said;
    EXPECT_NE(said.find("loading " + std::string(c.folder) + "/2zz_broken failed with code"), std::string::npos)
        << c.name << "\n" << said;
  }
  orderInterval = randomInterval = 0;
  // A converted siteswap stays too, when the conversion that failed has removed its file.
  firstLoad = 1;
  ASSERT_EQ(loadNamed(patternFileArgument("531")), 0);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int code = loadNamed(patternFileArgument("54"));
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 0);
  EXPECT_EQ(currentPatternFile, SITESWAP_FILE);
  EXPECT_STREQ(shownSiteswap, "531");
  EXPECT_EQ(objekte, 3);
}

TEST_F(PatternLoop, RandomLoadsEverySampleOnceARound) {
  qSeedRandom(2026);
  std::set<std::string> loaded;
  for (size_t i = 0; i < samples.size(); i++) {
    ASSERT_EQ(load(ACTION_RANDOM), 0);
    EXPECT_GT(objekte, 0) << currentPatternFile;
    loaded.insert(currentPatternFile);
  }
  EXPECT_EQ(loaded, std::set<std::string>(samples.begin(), samples.end()));
}

TEST_F(PatternLoop, SiteswapWordIsConvertedAndReloadKeepsItsFiles) {
  ASSERT_EQ(loadNamed(patternFileArgument("531")), 0);
  EXPECT_EQ(currentPatternFile, SITESWAP_FILE);
  EXPECT_STREQ(shownSiteswap, "531");
  EXPECT_EQ(convertedSiteswap.text, "531");
  EXPECT_EQ(convertedSiteswap.file, SITESWAP_FILE);
  EXPECT_EQ(objekte, 3);
  EXPECT_FALSE(fs::exists("q2.out"));
  // Reload keeps the converted file and loads it again; the title line is not the siteswap's.
  ASSERT_EQ(load(ACTION_RELOAD), 0);
  EXPECT_TRUE(fs::exists(SITESWAP_FILE));
  EXPECT_EQ(currentPatternFile, SITESWAP_FILE);
  EXPECT_EQ(convertedSiteswap.text, "");
  EXPECT_EQ(objekte, 3);
  // Any other pattern removes the converter's files once it has loaded.
  ASSERT_EQ(loadNamed("m/3ball_cascade"), 0);
  EXPECT_FALSE(fs::exists(SITESWAP_FILE));
}

// `quoit -5 531`: a siteswap from the command line goes to the converter without the number; the
// pattern reader gives every object of the converted pattern model 5, also with converter lists on.
TEST_F(PatternLoop, ModelWordReachesTheObjectsOfAConvertedSiteswap) {
  qPrefs.current = 1;
  const char *words[] = {"quoit", "-5", "531"};
  ASSERT_EQ(parseCommandLine(3, const_cast<char **>(words)), 0);
  ASSERT_EQ(load(nextPatternAction), 0);
  EXPECT_EQ(currentPatternFile, SITESWAP_FILE);
  EXPECT_EQ(readWholeFile(SITESWAP_FILE).find("\na="), std::string::npos);
  ASSERT_EQ(objekte, 3);
  for (int o = 0; o < objekte; o++) EXPECT_EQ(objectModelNumber[o], 5) << o;
  objectOptionKind = 0;
}

TEST_F(PatternLoop, DoNotCheckConvertsAnExistingNameAsSiteswap) {
  writeWholeFile("531", "not a pattern\n");
  qPrefs.donotcheck = 1;
  ASSERT_EQ(loadNamed("531"), 0);
  EXPECT_EQ(currentPatternFile, SITESWAP_FILE);
  EXPECT_STREQ(shownSiteswap, "531");
}

TEST_F(PatternLoop, FailedConversions) {
  // On the first load a siteswap that cannot be juggled ends the loop with 26.
  EXPECT_EQ(loadNamed(patternFileArgument("54")), LOAD_CONVERSION_FAILED);
  EXPECT_STREQ(shownSiteswap, "");
  // Later the missing file goes to the pattern reader, which fails with its own code.
  firstLoad = 0;
  EXPECT_EQ(loadNamed(patternFileArgument("54")), 112);
  // A converter that cannot be found converts nothing.
  fs::remove("kovex");
  firstLoad = 1;
  EXPECT_EQ(loadNamed(patternFileArgument("531")), LOAD_CONVERSION_FAILED);
  // An overlong siteswap is refused, not cut.
  firstLoad = 1;
  EXPECT_EQ(loadNamed(std::string(SITESWAP_TEXT_SIZE, '3')), LOAD_CONVERSION_FAILED);
}

// Each failure is named for what went wrong: a name that holds what no siteswap holds (an option,
// a mistyped file name) names a missing file and is not sent to the converter; a name of letters
// may be either, and is said as both; a name that stands in the file system but is no readable file (a dangling link too) is not
// sent to the converter; a converter that cannot write its file says so.
TEST_F(PatternLoop, FailuresAreReportedForWhatWentWrong) {
  ASSERT_EQ(mkfifo("fifo.pat", 0600), 0);
  fs::create_symlink("nowhere.pat", "gone.pat");
  fs::create_directories("QuoitSiteSwap/full");
  struct Case {
    std::string name, message;
    double ratio;  // the preference fre_ratio
  } cases[] = {
      {"--help", "There is no pattern file --help.\n", 0},
      {"-Hquoit.prefsV9", "There is no pattern file -Hquoit.prefsV9.\n", 0},
      {"m/3ball_cascad", "There is no pattern file m/3ball_cascad.\n", 0},
      {"3ball_cascad", "There is no pattern file m/3ball_cascad.\n", 0},
      {"hello", "There is no pattern file hello. hello is not a juggleable siteswap: the average 97/5", 0},
      {"532", "532 is not a juggleable siteswap: the average 10/3 is not a whole number.", 0},
      {"fifo.pat", "Cannot read the file fifo.pat: not a regular file", 0},
      {"3", "The siteswap converter refused its options: -r1.500000: the share of a hand's turn", 1.5},
      {"gone.pat", "Cannot read the file gone.pat: No such file or directory", 0},
      {"531", "Cannot write the file QuoitSiteSwap.", 0},
  };
  for (const Case &c : cases) {
    firstLoad = 1;
    qPrefs.fre_ratio = c.ratio;
    testing::internal::CaptureStderr();
    EXPECT_EQ(loadNamed(c.name), LOAD_CONVERSION_FAILED) << c.name;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.message), std::string::npos) << c.name << "\n" << err;
    if (c.name != "531") {
      EXPECT_EQ(err.find("Cannot write"), std::string::npos) << c.name << "\n" << err;
    }
    if (c.message.back() == '\n') {  // a file name only: the converter was not asked
      EXPECT_EQ(err.find("siteswap"), std::string::npos) << c.name << "\n" << err;
    }
  }
}

// A name that is a directory is no pattern file: the one-letter siteswaps whose names the home
// holds as directories are converted like any other siteswap.
TEST_F(PatternLoop, DirectoryNameIsSiteswapText) {
  struct Case {
    const char *name;
    int objects;
  } cases[] = {{"b", 11}, {"l", 21}, {"m", 22}, {"o", 24}, {"v", 31}};
  for (const Case &c : cases) {
    ASSERT_TRUE(fs::is_directory(c.name)) << c.name;
    firstLoad = 1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(loadNamed(patternFileArgument(c.name)), 0) << c.name;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(currentPatternFile, SITESWAP_FILE) << c.name;
    EXPECT_STREQ(shownSiteswap, c.name);
    EXPECT_EQ(objekte, c.objects) << c.name;
    EXPECT_EQ(err, "") << c.name;
  }
}

// A converter that does not end in time is stopped and the load fails with a message.
TEST_F(PatternLoop, ConverterTimeLimit) {
  int limit = converterTimeLimitMs;
  converterTimeLimitMs = 200;
  testing::internal::CaptureStderr();
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(runConverter("/bin/sleep", {"20"}), -1);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::string err = testing::internal::GetCapturedStderr();
  converterTimeLimitMs = limit;
  EXPECT_LT(seconds, 5.0);
  EXPECT_NE(err.find("/bin/sleep did not finish within 0 seconds"), std::string::npos) << err;
}

// A benchmark run loads its own file whatever the action says, without choosing a source: the first
// load stays the first (what the loader makes of the benchmark's floor and figures is its own).
TEST_F(PatternLoop, BenchmarkLoadsItsOwnFile) {
  qMode.benchmark = 2;
  currentPatternFile = "m/3ball_cascade";
  load(ACTION_DIALOG);
  qMode.benchmark = 0;
  EXPECT_EQ(currentPatternFile, "b/benchmark2");
  EXPECT_EQ(firstLoad, 1);
}

TEST_F(PatternLoop, PatconvRunsAfterTheConverter) {
  qPrefs.ss_opt = 3;
  qPrefs.bophase = 1;
  ASSERT_EQ(loadNamed(patternFileArgument("531")), 0);
  EXPECT_EQ(currentPatternFile, PATCONV_FILE);
  EXPECT_EQ(convertedSiteswap.file, PATCONV_FILE);  // saving keeps the Boston-Mess form on show
  EXPECT_TRUE(fs::exists(PATCONV_FILE));
  EXPECT_EQ(objekte, 3);
}

// A patconv that fails, or that writes nothing, leaves the unconverted pattern in place.
TEST_F(PatternLoop, FailingPatconvKeepsTheUnconvertedPattern) {
  qPrefs.ss_opt = 3;
  struct Case {
    const char *name, *script;
  } cases[] = {
      {"exit status", "#!/bin/sh\necho partial > QuoitSiteSwap_Patconv\nexit 3\n"},
      {"no file", "#!/bin/sh\nexit 0\n"},
  };
  for (const Case &c : cases) {
    fs::remove("patconv");
    writeWholeFile("patconv", c.script);
    fs::permissions("patconv", fs::perms::owner_all);
    firstLoad = 1;
    ASSERT_EQ(loadNamed(patternFileArgument("531")), 0) << c.name;
    EXPECT_EQ(currentPatternFile, SITESWAP_FILE) << c.name;
    EXPECT_EQ(convertedSiteswap.file, SITESWAP_FILE) << c.name;
    EXPECT_EQ(objekte, 3) << c.name;
  }
}

TEST_F(PatternLoop, ConverterCommandLineOf531) {
  std::string options = converterOptionText(ACTION_DIALOG, "531");
  EXPECT_EQ(options, " -r0.000000   -p1");
  EXPECT_EQ(converterCommandLine(options, "531"), "kovex -n -q   -r0.000000   -p1 \"531\" QuoitSiteSwap");
  EXPECT_EQ(converterArguments(options, "531"),
            (std::vector<std::string>{"-n", "-q", "-r0.000000", "-p1", "--", "531", "QuoitSiteSwap"}));
  // The siteswap stays one argument whatever it holds, after the end of the options.
  EXPECT_EQ(converterArguments(options, "<3p 3|3p 3>; rm x").at(5), "<3p 3|3p 3>; rm x");
  EXPECT_EQ(converterArguments(options, "-Hquoit.prefsV9").at(4), "--");
}

TEST_F(PatternLoop, ConverterOptions) {
  struct Case {
    const char *name;
    void (*set)();
    int action;
    const char *siteswap, *options;
  } cases[] = {
      {"defaults", [] {}, ACTION_NAMED_FILE, "531", " -r0.000000   -p1"},
      {"ratio", [] { qPrefs.fre_ratio = 0.25; }, ACTION_DIALOG, "531", " -r0.250000   -p1"},
      {"header file", [] { qPrefs.current = 1; qPrefs.ss_opt = 1; qPrefs.ss_hfile = "h.txt"; objectCountOption = 4; },
       ACTION_DIALOG, "531", " -r0.000000 -Hh.txt -o4  -p1"},
      {"style file", [] { qPrefs.current = 2; qPrefs.ss_opt = 2; qPrefs.ss_sfile = "s.txt"; objectCountOption = -1; },
       ACTION_DIALOG, "531", " -r0.000000 -Ss.txt  -p1"},
      {"named file ignores them", [] { qPrefs.current = 1; qPrefs.ss_opt = 1; qPrefs.ss_hfile = "h.txt"; },
       ACTION_NAMED_FILE, "531", " -r0.000000   -p1"},
      {"word options", [] { snprintf(converterOptions, sizeof converterOptions, "-x -y "); }, ACTION_DIALOG, "531",
       " -r0.000000  -x -y  -p1"},
      {"sym", [] { qPrefs.sym = 1; }, ACTION_DIALOG, "531", " -r0.000000   -s -p1"},
      {"user's hands", [] { snprintf(converterOptions, sizeof converterOptions, "-m4 "); }, ACTION_DIALOG, "531",
       " -r0.000000  -m4 "},
      {"user's persons over preferred hands",
       [] {
         qPrefs.multihand = 6;
         snprintf(converterOptions, sizeof converterOptions, "-x -p2 ");
       },
       ACTION_DIALOG, "531", " -r0.000000  -x -p2 "},
      {"a word with m inside", [] { snprintf(converterOptions, sizeof converterOptions, "-x-m4 "); }, ACTION_DIALOG,
       "531", " -r0.000000  -x-m4  -p1"},
      {"hands", [] { qPrefs.multihand = 6; }, ACTION_DIALOG, "531", " -r0.000000   -m6"},
      {"persons", [] { qPrefs.current = 2; qPrefs.q2_persons = 3; objectCountOption = -1; }, ACTION_DIALOG, "531",
       " -r0.000000   -p1 -p3"},
      {"user's hands over list persons",
       [] {
         qPrefs.current = 2;
         qPrefs.q2_persons = 3;
         objectCountOption = -1;
         snprintf(converterOptions, sizeof converterOptions, "-m4 ");
       },
       ACTION_DIALOG, "531", " -r0.000000  -m4 "},
      {"holds", [] { qPrefs.hold = 1; }, ACTION_DIALOG, "42", " -r0.000000   -p1 -l"},
      {"holds with a 1", [] { qPrefs.hold = 1; }, ACTION_DIALOG, "421", " -r0.000000   -p1"},
      {"holds with hands", [] { qPrefs.hold = 1; qPrefs.multihand = 4; }, ACTION_DIALOG, "42", " -r0.000000   -m4"},
  };
  for (const Case &c : cases) {
    defaultConverterSettings();
    c.set();
    EXPECT_EQ(converterOptionText(c.action, c.siteswap), c.options) << c.name;
  }
}

TEST_F(PatternLoop, HugeRatioAndLongOptionsFit) {
  qPrefs.fre_ratio = 1e300;
  snprintf(converterOptions, sizeof converterOptions, "%s", std::string(98, 'w').c_str());
  std::string options = converterOptionText(ACTION_DIALOG, "531");
  EXPECT_GT(options.size(), 400u);
  EXPECT_NE(options.find(std::string(98, 'w')), std::string::npos);
  EXPECT_EQ(converterArguments(options, "531").size(), 8u);
}

TEST(ConverterReason, LastKovexLineWithoutTheSiteswap) {
  struct Case {
    const char *errors, *siteswap, *reason;
  } cases[] = {
      {"kovex: 532: the average 10/3 is not a whole number\n", "532", "the average 10/3 is not a whole number"},
      // a list names the siteswap that failed: it stays in the reason
      {"kovex: 543: three throws land on beat 2\n", "441 543", "543: three throws land on beat 2"},
      {"kovex: option -x ignored\nkovex: the siteswap is empty", "", "the siteswap is empty"},
      {"kovex: 53: a longer siteswap\n", "5", "53: a longer siteswap"},
      {"Segmentation fault\n", "3", ""},
      {"", "3", ""},
  };
  for (const Case &c : cases) EXPECT_EQ(converterReason(c.errors, c.siteswap), c.reason) << c.errors;
}

TEST_F(PatternLoop, ConverterErrorsAreKept) {
  std::string errors;
  EXPECT_EQ(runConverter(converterProgram("kovex"), {"-q", "54"}, &errors), 1);
  EXPECT_EQ(errors, "kovex: 54: the average 9/2 is not a whole number\n");
  // A flood of error output neither blocks the converter nor grows without bound.
  errors.clear();
  EXPECT_EQ(runConverter("/bin/sh", {"-c", "head -c 1000000 /dev/zero >&2; exit 4"}, &errors), 4);
  EXPECT_EQ(errors.size(), 4096u);
}

TEST_F(PatternLoop, ConverterProgramsAreFoundInTheHome) {
  EXPECT_EQ(converterProgram("kovex"), home + "/kovex");
  EXPECT_EQ(converterProgram("no-such-converter"), "");
  EXPECT_EQ(runConverter(converterProgram("kovex"), {"-q", "54"}), 1);
  EXPECT_EQ(runConverter(home + "/missing", {}), -1);
}

// The real program: a failed first load ends it with its own code, after the converter ran.
class PatternLoopProgramGui : public ::testing::Test {};

TEST_F(PatternLoopProgramGui, FailedFirstLoadEndsWith18) {
  std::string home = makeScratchHome(currentTestName());
  RunOptions options;
  options.display = sharedDisplay();
  struct Case {
    const char *word, *siteswap;  // no siteswap: the name is no siteswap and not converted
  } cases[] = {{"54", "54"}, {"m/no_such_pattern.pat", nullptr}};
  for (const Case &c : cases) {
    RunResult run = runProgram(programPath("quoit"), {"+show_scmd=1", c.word}, home, options);
    EXPECT_EQ(run.exitCode, EXIT_LOAD_FAILED) << c.word << "\n" << run.standardError;
    if (!c.siteswap) {
      EXPECT_NE(run.standardError.find("There is no pattern file m/no_such_pattern.pat."), std::string::npos);
      EXPECT_EQ(run.trace.find("kovex"), std::string::npos) << run.trace;
      continue;
    }
    std::string command = std::string("kovex -n -q   -r0.000000   -p1 \"") + c.siteswap + "\" QuoitSiteSwap";
    EXPECT_NE(run.trace.find(command), std::string::npos) << run.trace;
    EXPECT_NE(run.trace.find("kovex exited with status 1"), std::string::npos) << run.trace;
  }
}

// An unattended show over a folder with a broken file runs to its end: no dialog waits for anyone.
TEST_F(PatternLoopProgramGui, ShowOverABrokenFileRunsToItsEnd) {
  std::string home = makeScratchHome(currentTestName());
  fs::create_directories(home + "/f");
  fs::copy_file(home + "/m/3ball_cascade", home + "/f/1_good");
  writeWholeFile(home + "/f/2zz_broken", "junk\n");
  fs::copy_file(home + "/m/5ball_cascade", home + "/f/3_good");
  RunOptions options;
  options.display = sharedDisplay();
  options.unattendedDialogs = false;
  RunResult run = runProgram(programPath("quoit"), {"+patterndir=f/", "+fqsort=num", "order", "0.5"}, home, options);
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0) << run.standardError;
  EXPECT_NE(run.trace.find("message line: The pattern f/2zz_broken cannot be loaded."), std::string::npos) << run.trace;
  EXPECT_NE(run.trace.find("f/3_good"), std::string::npos) << run.trace;
}

// Without its pattern dialog the program cannot choose a pattern: it ends with 18 and says why.
TEST_F(PatternLoopProgramGui, MissingPatternDialogIsNamed) {
  std::string home = makeScratchHome(currentTestName());
  fs::remove(home + "/tcl/prefs.tcl");
  RunOptions options;
  options.display = sharedDisplay();
  RunResult run = runProgram(programPath("quoit"), {}, home, options);
  EXPECT_EQ(run.exitCode, EXIT_LOAD_FAILED);
  const char *message = "The dialog script tcl/prefs.tcl failed: No such file or directory\n";
  EXPECT_NE(run.standardError.find(message), std::string::npos) << run.standardError;
}

// Round trips through the pattern dialog, answered by QUOIT_TEST_ANSWER. A recording script in
// front of the dialog keeps every request it gets.
class PatternDialogGui : public PatternLoop {
 protected:
  void SetUp() override {
    PatternLoop::SetUp();
    ASSERT_FALSE(sharedDisplay().empty());
    setenv("DISPLAY", sharedDisplay().c_str(), 1);
    fs::rename("tcl/prefs.tcl", "tcl/prefs_dialog.tcl");
    writeWholeFile("tcl/prefs.tcl", "source tcl/qdialog.tcl\n"
                                    "set record [open tmp/requests a]\n"
                                    "puts -nonewline $record \"[qReadPassing]\\x1e\"\n"
                                    "close $record\n"
                                    "source tcl/prefs_dialog.tcl\n");
    fs::remove("tmp/requests");
  }
  void TearDown() override {
    unsetenv("DISPLAY");
    setenv("QUOIT_TEST_ANSWER", "1", 1);
    PatternLoop::TearDown();
  }
  std::vector<std::string> requests() {
    std::vector<std::string> list;
    std::string all = readWholeFile("tmp/requests");
    for (size_t at = 0, end; (end = all.find('\x1e', at)) != std::string::npos; at = end + 1)
      list.push_back(all.substr(at, end - at));
    return list;
  }
  int answerDialog(const char *answer) {
    setenv("QUOIT_TEST_ANSWER", answer, 1);
    return load(ACTION_DIALOG);
  }
};

TEST_F(PatternDialogGui, ChosenFileIsLoaded) {
  int counter = patternLoadCounter + 1;
  ASSERT_EQ(answerDialog("m/6club_2count_pass"), 0);
  EXPECT_EQ(currentPatternFile, "m/6club_2count_pass");
  EXPECT_GT(objekte, 0);
  EXPECT_NE(readWholeFile("quoit.prefsV9").find("jugglingfile=m/6club_2count_pass\n"), std::string::npos);
  EXPECT_EQ(requests(), std::vector<std::string>{"Quoit V14.8\nNO\n\n0\n" + std::to_string(counter) + "\n"});
}

// A chosen name that starts with a digit is read from the pattern directory; that resolved name
// is the current pattern file, so storing the camera ('p') rewrites the file that was loaded.
TEST_F(PatternDialogGui, NameStartingWithADigitIsResolvedOnce) {
  ASSERT_EQ(answerDialog("6club_2count_pass"), 0);
  EXPECT_EQ(currentPatternFile, "m/6club_2count_pass");
  EXPECT_GT(objekte, 0);
  std::string before = readWholeFile("m/6club_2count_pass");
  qSetMode(0x3000, 0);
  std::string after = readWholeFile("m/6club_2count_pass");
  EXPECT_NE(after, before);
  EXPECT_NE(after.find("B="), std::string::npos) << after;
  EXPECT_FALSE(fs::exists("6club_2count_pass"));
}

TEST_F(PatternDialogGui, TypedSiteswapWithOptionsIsConverted) {
  ASSERT_EQ(answerDialog("531|sym=1|multihand=4"), 0);
  EXPECT_EQ(currentPatternFile, SITESWAP_FILE);
  EXPECT_STREQ(shownSiteswap, "531");
  EXPECT_EQ(qPrefs.sym, 1);
  EXPECT_EQ(qPrefs.multihand, 4);
  EXPECT_EQ(objekte, 3);
}

TEST_F(PatternDialogGui, TypedDirectoryNameIsSiteswapText) {
  for (const char *name : {"b", "v"}) {
    ASSERT_EQ(answerDialog(name), 0) << name;
    EXPECT_EQ(currentPatternFile, SITESWAP_FILE) << name;
    EXPECT_STREQ(shownSiteswap, name);
  }
}

TEST_F(PatternDialogGui, CancelAndBrokenDialog) {
  EXPECT_EQ(answerDialog(""), LOAD_NOTHING_CHOSEN);
  writeWholeFile("tcl/prefs.tcl", "error {this dialog is broken}\n");
  EXPECT_EQ(answerDialog("m/3ball_cascade"), LOAD_DIALOG_FAILED);
}

// The dialog's title and texts are the session's local texts, and the field for the pattern has a
// label: a script in front of the dialog notes the title and every label's and button's text.
TEST_F(PatternDialogGui, TitleAndLabelsInEveryLanguage) {
  writeWholeFile("tcl/prefs.tcl", "source tcl/prefs_dialog.tcl\n"
                                  "proc texts {window file} {\n"
                                  "    foreach w [winfo children $window] {\n"
                                  "        if {[winfo class $w] in {Label Button Checkbutton}} {puts $file [$w cget -text]}\n"
                                  "        texts $w $file\n"
                                  "    }\n"
                                  "}\n"
                                  "after 10 {\n"
                                  "    set file [open shown.txt w]\n"
                                  "    fconfigure $file -encoding utf-8\n"
                                  "    puts $file [wm title .]\n"
                                  "    texts . $file\n"
                                  "    close $file\n"
                                  "}\n");
  // The load reads the preferences again, and with them the language: the texts are taken first.
  for (int language = 0; language < LANGUAGE_COUNT; language++) {
    qPrefs.language = language;
    std::string title = utf8FromLatin1(localTextLine(2722));
    std::vector<std::string> texts;
    for (int n : {2721, 20, 70, 2941, 2942, 2943, 2944, 2945}) texts.push_back(utf8FromLatin1(localTextLine(n)));
    ASSERT_EQ(answerDialog("m/3ball_cascade"), 0) << languageNames[language];
    std::string shown = readWholeFile("shown.txt");
    EXPECT_EQ(shown.substr(0, shown.find('\n')), title) << languageNames[language];
    for (const std::string &text : texts)
      EXPECT_NE(shown.find("\n" + text + "\n"), std::string::npos) << languageNames[language] << " lacks " << text
                                                                   << ":\n" << shown;
  }
  qPrefs.language = ENGLISH;
}

// The objects field shows the stored count, and nothing when none is stored: OK with the field
// empty stores "none" (-1), which the next dialog shows empty again, not as -1.
TEST_F(PatternDialogGui, ObjectsFieldShowsNoCountAsEmpty) {
  writeWholeFile("tcl/prefs.tcl", "source tcl/prefs_dialog.tcl\n"
                                  "after 10 {\n"
                                  "    set file [open shown.txt a]\n"
                                  "    puts $file <[.options.objects get]>\n"
                                  "    close $file\n"
                                  "    set choice m/3ball_cascade\n"
                                  "    chooseFromDialog\n"
                                  "}\n");
  const struct {
    const char *stored, *shown;
  } cases[] = {{"", "<>"}, {"-1", "<>"}, {"5", "<5>"}, {"0", "<0>"}};
  for (const auto &c : cases) {
    ASSERT_EQ(writePreferenceSettings({{"objects", c.stored}}), PREFS_WRITTEN);
    fs::remove("shown.txt");
    for (int time = 0; time < 2; time++) ASSERT_EQ(answerDialog("m/3ball_cascade"), 0) << c.stored;
    EXPECT_EQ(readWholeFile("shown.txt"), std::string(c.shown) + "\n" + c.shown + "\n") << c.stored;
  }
}

TEST_F(PatternDialogGui, NamedFileIsAnnouncedWithoutTheDialog) {
  ASSERT_EQ(loadNamed("m/3ball_cascade"), 0);
  EXPECT_EQ(requests(), std::vector<std::string>{"Quoit NO_TRANS\n\nm/3ball_cascade\n0\n0\n"});
  fs::remove("tmp/requests");
  ASSERT_EQ(load(ACTION_RANDOM), 0);
  EXPECT_TRUE(requests().empty());
}

// Converter-list mode, stepped onto the list's second line (siteswap 531).
void stepIntoConverterList() {
  qPrefs.current = 2;
  qPrefs.thlist = 1;
  writeWholeFile(CONVERTER_LIST_FILE, "441\n4 531 3\n");
  stepPattern(STEP_NEXT);
  ASSERT_EQ(currentPatternFile, "531");
}

TEST_F(PatternDialogGui, ConverterListLineIsAskedFromTheDialog) {
  ASSERT_NO_FATAL_FAILURE(stepIntoConverterList());
  ASSERT_EQ(load(nextPatternAction), 0);
  EXPECT_EQ(currentPatternFile, SITESWAP_FILE);
  EXPECT_STREQ(listSiteswap, "531");
  EXPECT_STREQ(shownSiteswap, "");
  std::vector<std::string> asked = requests();
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked[0], "Quoit V14.8\n531\n531\n1\n0\n");
}

// A FIFO in the list's place never stops the dialog: the list is read only as a regular file. A
// dialog that waits on it is let go after five seconds, which the test then sees.
TEST_F(PatternDialogGui, ConverterListThatIsAFifoIsNotWaitedOn) {
  ASSERT_NO_FATAL_FAILURE(stepIntoConverterList());
  fs::remove(CONVERTER_LIST_FILE);
  ASSERT_EQ(mkfifo(CONVERTER_LIST_FILE, 0600), 0);
  std::thread release([] {
    std::this_thread::sleep_for(std::chrono::seconds(5));
    int fd = open(CONVERTER_LIST_FILE, O_WRONLY | O_NONBLOCK);
    if (fd >= 0) close(fd);
  });
  auto start = std::chrono::steady_clock::now();
  load(nextPatternAction);
  auto waited = std::chrono::steady_clock::now() - start;
  release.join();
  EXPECT_LT(waited, std::chrono::seconds(4));
}

// The dialog's preferences writer keeps what the file is: its mode and a link to it stay, and
// nothing is left beside it.
TEST_F(PatternDialogGui, PreferencesWriterKeepsModeAndLink) {
  fs::rename("quoit.prefsV9", "real.prefs");
  fs::permissions("real.prefs", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("real.prefs", "quoit.prefsV9");
  ASSERT_EQ(answerDialog("m/3ball_cascade"), 0);
  EXPECT_TRUE(fs::is_symlink("quoit.prefsV9"));
  EXPECT_NE(readWholeFile("real.prefs").find("jugglingfile=m/3ball_cascade\n"), std::string::npos);
  EXPECT_EQ(fs::status("real.prefs").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  for (const auto &entry : fs::directory_iterator(".")) {
    std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "real.prefs" || name == "quoit.prefsV9" || name.find(".prefs") == std::string::npos) << name;
  }
}

// A preferences file that cannot be read is never replaced, and a failed write is a message of
// ours after which the dialog goes on: the old file stays.
TEST_F(PatternDialogGui, PreferencesThatCannotBeReadOrWrittenStay) {
  std::string large = "QuoitPrefsV9\n";
  while (large.size() <= (1u << 20)) large += "!" + std::string(999, 'x') + "\n";
  writeWholeFile("quoit.prefsV9", large);
  testing::internal::CaptureStderr();
  answerDialog("m/3ball_cascade");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(readWholeFile("quoit.prefsV9"), large);
  EXPECT_NE(err.find("Cannot read the file quoit.prefsV9: too large"), std::string::npos) << err;
  EXPECT_EQ(err.find("Cannot read the file", err.find("Cannot read the file") + 1), std::string::npos) << "once: " << err;
  fs::remove("quoit.prefsV9");
  fs::create_symlink("/proc/version", "quoit.prefsV9");
  testing::internal::CaptureStderr();
  answerDialog("m/3ball_cascade");
  err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(fs::is_symlink("quoit.prefsV9"));
  EXPECT_NE(err.find("Cannot write the file quoit.prefsV9"), std::string::npos) << err;
}

// The user's answer is what loads, whether or not the preferences file can keep it: one that
// cannot be written (read-only, with or without a pattern named in it) or read is said, and the
// dialog's choice and options still hold for this run.
TEST_F(PatternDialogGui, AnswerHoldsWhenThePreferencesCannotKeepIt) {
  std::string prefs = readWholeFile("quoit.prefsV9");
  std::string large = "QuoitPrefsV9\njugglingfile=m/5ball_cascade\n";
  while (large.size() <= (1u << 20)) large += "!" + std::string(999, 'x') + "\n";
  const struct {
    const char *what, *answer, *loaded;
    std::string text;
    bool readOnly;
    const char *said;
  } cases[] = {
      {"read-only, naming another pattern", "m/3ball_cascade", "m/3ball_cascade",
       prefs + "jugglingfile=m/5ball_cascade\n", true, "Cannot write the file quoit.prefsV9: Permission denied"},
      {"read-only, naming none", "m/3ball_cascade", "m/3ball_cascade", prefs, true,
       "Cannot write the file quoit.prefsV9: Permission denied"},
      {"read-only, a siteswap with options", "531|multihand=4|sym=1", SITESWAP_FILE,
       prefs + "jugglingfile=m/5ball_cascade\nmultihand=2\n", true, "Cannot write the file quoit.prefsV9: Permission denied"},
      {"too large to read", "m/3ball_cascade", "m/3ball_cascade", large, false,
       "Cannot read the file quoit.prefsV9: too large"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove("quoit.prefsV9");
    writeWholeFile("quoit.prefsV9", c.text);
    if (c.readOnly) chmod("quoit.prefsV9", 0444);
    qPrefs.multihand = 2;
    qPrefs.sym = 0;
    testing::internal::CaptureStderr();
    int loaded = answerDialog(c.answer);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(loaded, 0) << err;
    EXPECT_EQ(currentPatternFile, c.loaded);
    EXPECT_NE(err.find(c.said), std::string::npos) << err;
    EXPECT_EQ(readWholeFile("quoit.prefsV9"), c.text);
    if (currentPatternFile == SITESWAP_FILE) {
      EXPECT_EQ(qPrefs.multihand, 4);
      EXPECT_EQ(qPrefs.sym, 1);
    }
    chmod("quoit.prefsV9", 0644);
  }
}

// A chosen file or a typed answer with a line end would add lines to the preferences file, which
// every later start reads: it is refused with a message and the choice is cancelled.
TEST_F(PatternDialogGui, LineEndInAnAnswerIsRefused) {
  ASSERT_EQ(loadNamed("m/3ball_cascade"), 0);
  writeWholeFile("m/3ball_cascade\nhardcopy=..\\..\\..\\tmp\\x", "a listed file\n");
  std::string before = readWholeFile("quoit.prefsV9");
  const char *answers[] = {
      "m/3ball_cascade\nhardcopy=..\\..\\..\\tmp\\x",
      "m/3ball_cascade\rhardcopy=/tmp/x",
      "531|multihand=4\nhardcopy=/tmp/x",
      "531|\nhardcopy=/tmp/x",
  };
  for (const char *answer : answers) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(answerDialog(answer), LOAD_NOTHING_CHOSEN) << answer;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("holds a line end; it is not stored."), std::string::npos) << err;
    std::string after = readWholeFile("quoit.prefsV9");
    EXPECT_EQ(after.find('\r'), std::string::npos) << answer;
    EXPECT_EQ(after.find("hardcopy=", after.find("hardcopy=") + 1), std::string::npos) << answer << "\n" << after;
    EXPECT_NE(after.find("jugglingfile=\n"), std::string::npos) << after;
    readPreferences(0);
    EXPECT_EQ(qPrefs.hardcopy, "hardcopy/") << answer;
  }
}

// An answer longer than a preferences line is refused with the limit, not dropped silently nor
// replaced by the previous pattern.
TEST_F(PatternDialogGui, AnswerLongerThanAPreferencesLineIsRefused) {
  ASSERT_EQ(loadNamed("m/3ball_cascade"), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(answerDialog(std::string(2000, '3').c_str()), LOAD_NOTHING_CHOSEN);
  std::string err = testing::internal::GetCapturedStderr();
  // The user typed a siteswap, not a line of the preferences file.
  EXPECT_NE(err.find("Typed pattern or siteswap longer than 1010 characters."), std::string::npos) << err;
  EXPECT_EQ(err.find("quoit.prefsV9"), std::string::npos) << err;
}
