// Start-up and shutdown: the command line, the temporary directory, cleanUp, and the real
// program's exit codes and trace file.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>

#include "core/Tcl.h"
#include "core/localtext.h"
#include "app/patternloop.h"
#include "core/prefs.h"
#include "core/userfiles.h"
#include "app/startup.h"
#include "pattern/catalogue.h"
#include "pattern/store.h"
#include "tests/support/quoit_test_support.h"
#include "tests/support/scratch_home.h"
#include "ui/keyframes.h"
#include "ui/modes.h"

namespace fs = std::filesystem;

// Tests in this fixture work with relative paths such as "p", "tmp" and "victim", and one of them
// expects the current directory to equal the fixture's home after the temporary directory is set
// up.
class Startup : public ScratchHomeTest {};

// Resets every global that the command-line test checks, and qPrefs.vrml, which a case sets to
// choose the model path form. It runs before each case so one case's words cannot leak into the
// next, and once more after the loop because these globals are shared with later tests.
static void resetCommandLineState() {
  currentPatternFile.clear();
  nextPatternAction = 0;
  randomInterval = orderInterval = 0;
  checkLanguagesRequested = patternDebugLevel = objectCountOption = objectOptionKind = 0;
  modelFileArgument.clear();
  qMode.benchmark = 0;
  qPrefs.vrml = 0;
}

// Takes the words by value so the char pointers into them stay valid during the call. The program
// name is put in front as argv[0], and the argv array ends with a null pointer that argc does not
// count.
static int parse(std::vector<std::string> words) {
  words.insert(words.begin(), "quoit");
  std::vector<char *> argv;
  for (auto &w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return parseCommandLine(int(words.size()), argv.data());
}

// Worked examples from the table: "random -5" gives action 2 and an interval of 5, while "order"
// alone or with an unusable number such as "1e99999" falls back to 10. "531" becomes the file
// "m/531". "--abc" is collected as "-abc " in converterOptions. "-ball" names "o/ball", or
// "v/ball.wrl" when vrml is set, and the last model word wins. "?" returns 1.
TEST_F(Startup, CommandLineWords) {
  struct Case {
    std::vector<std::string> words;
    int vrml;
    int result, action;
    std::string file;
    double random, order;
    int benchmark, debug, checkl;
    std::string options;
    int objects, kind;
    std::string model;
  } cases[] = {
      {{}, 0, 0, 0, "", 0, 0, 0, 0, 0, "", 0, 0, ""},
      {{"random"}, 0, 0, 2, "", 10, 0, 0, 0, 0, "", 0, 0, ""},
      {{"random", "-5", "x.pat"}, 0, 0, 2, "", 5, 0, 0, 0, 0, "", 0, 0, ""},
      {{"order", "3", "m/x.pat", "y.pat"}, 0, 0, 3, "", 0, 3, 0, 0, 0, "", 0, 0, ""},
      {{"order"}, 0, 0, 3, "", 0, 10, 0, 0, 0, "", 0, 0, ""},
      {{"order", "1e99999"}, 0, 0, 3, "", 0, 10, 0, 0, 0, "", 0, 0, ""},
      {{"random", "-nan"}, 0, 0, 2, "", 10, 0, 0, 0, 0, "", 0, 0, ""},
      {{"benchmark2", "x.pat"}, 0, 0, 0, "", 0, 0, 2, 0, 0, "", 0, 0, ""},
      {{"debug", "x.pat"}, 0, 0, -1, "x.pat", 0, 0, 0, 3, 0, "", 0, 0, ""},
      {{"x.pat", "debug"}, 0, 0, -1, "x.pat", 0, 0, 0, 3, 0, "", 0, 0, ""},
      {{"checkl"}, 0, 0, 0, "", 0, 0, 0, 0, 1, "", 0, 0, ""},
      {{"531"}, 0, 0, -1, "m/531", 0, 0, 0, 0, 0, "", 0, 0, ""},
      {{"--abc", "--de"}, 0, 0, 0, "", 0, 0, 0, 0, 0, "-abc -de ", 0, 0, ""},
      {{"--" + std::string(97, 'x')}, 0, 0, 0, "", 0, 0, 0, 0, 0, "-" + std::string(97, 'x') + " ", 0, 0, ""},
      {{"--" + std::string(98, 'x')}, 0, 0, 0, "", 0, 0, 0, 0, 0, "", 0, 0, ""},
      {{"-7"}, 0, 0, 0, "", 0, 0, 0, 0, 0, "", 7, 1, ""},
      {{"-99999999999"}, 0, 0, 0, "", 0, 0, 0, 0, 0, "", 0, 0, ""},
      {{"-7", "-4294967303"}, 0, 0, 0, "", 0, 0, 0, 0, 0, "", 7, 1, ""},
      {{"+window=99999999999x1"}, 0, 0, 0, "", 0, 0, 0, 0, 0, "", 0, 0, ""},
      {{"-ball"}, 0, 0, 0, "", 0, 0, 0, 0, 0, "", 0, 2, "o/ball"},
      {{"-ball"}, 1, 0, 0, "", 0, 0, 0, 0, 0, "", 0, 2, "v/ball.wrl"},
      {{"-ball", "-club"}, 0, 0, 0, "", 0, 0, 0, 0, 0, "", 0, 2, "o/club"},
      {{"-" + std::string(120, 'm')}, 0, 0, 0, "", 0, 0, 0, 0, 0, "", 0, 2, "o/" + std::string(95, 'm')},
      {{"?"}, 0, 1, 0, "", 0, 0, 0, 0, 0, "", 0, 0, ""},
      {{"--?"}, 0, 1, 0, "", 0, 0, 0, 0, 0, "", 0, 0, ""},
      {{"x.pat", "?about"}, 0, 1, -1, "x.pat", 0, 0, 0, 0, 0, "", 0, 0, ""},
  };
  // Each case starts from cleared globals, except that vrml is set from the case because the model
  // path depends on it.
  for (const Case &c : cases) {
    resetCommandLineState();
    qPrefs.vrml = c.vrml;
    // The words are joined with spaces only to label failures and for the number-message check
    // further down.
    std::string words;
    for (const auto &w : c.words) words += w + " ";
    // Both streams are captured so the about text and the warnings can be checked, and so they do
    // not clutter the test output.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(parse(c.words), c.result) << words;
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(nextPatternAction, c.action) << words;
    EXPECT_EQ(currentPatternFile, c.file) << words;
    EXPECT_DOUBLE_EQ(randomInterval, c.random) << words;
    EXPECT_DOUBLE_EQ(orderInterval, c.order) << words;
    EXPECT_EQ(qMode.benchmark, c.benchmark) << words;
    EXPECT_EQ(patternDebugLevel, c.debug) << words;
    EXPECT_EQ(checkLanguagesRequested, c.checkl) << words;
    EXPECT_EQ(std::string(converterOptions), c.options) << words;
    EXPECT_EQ(objectCountOption, c.objects) << words;
    EXPECT_EQ(objectOptionKind, c.kind) << words;
    EXPECT_EQ(modelFileArgument, c.model) << words;
    // The about banner must be printed exactly when parsing returns 1, for "?", "--?" and a word
    // starting with "?" after a file name.
    EXPECT_EQ(out.find("QUOIT V14.8") != std::string::npos, c.result == 1) << words;
    // The drop message is expected only for the single 100-character word ("--" plus 98 x's). The
    // 99-character word with 97 x's still fits and is kept as "-" plus 97 x's plus a space.
    EXPECT_EQ(err.find("does not fit and is dropped") != std::string::npos, c.words.size() == 1 && c.words[0].size() == 100)
        << words << err;
    // "99999" also matches "1e99999", "-99999999999" and "+window=99999999999x1". 4294967303 is
    // 2^32 + 7, so a 32-bit wrap would read 7. With "-7" before it, the count must still be 7,
    // from the first word, and the warning must appear.
    EXPECT_EQ(err.find("the number does not fit; it is not used") != std::string::npos,
              words.find("99999") != std::string::npos || words.find("4294967303") != std::string::npos ||
                  words.find("nan") != std::string::npos)
        << words << err;
  }
  // Leaves the shared globals cleared for the tests that follow.
  resetCommandLineState();
}

// A "+key=value" word acts as the same line of the preferences file: the catalogue that the
// steps walk follows the pattern directory and the sort named on the command line, in either order.
TEST_F(Startup, CatalogueFollowsPatternDirectoryAndSortOfTheCommandLine) {
  // The names are chosen so the two sorts differ. By name, "10_b" comes before "9_a". By number, 9
  // comes before 10. "only_a" has no leading number and stays last in both orders.
  fs::create_directories("p");
  for (const char *name : {"10_b", "9_a", "only_a"}) writeWholeFile("p/" + std::string(name), "junk\n");
  struct Case {
    std::vector<std::string> words;
    std::vector<std::string> entries;
  } cases[] = {
      {{"+patterndir=p/"}, {"10_b", "9_a", "only_a"}},
      {{"+fqsort=num", "+patterndir=p/"}, {"9_a", "10_b", "only_a"}},
      {{"+patterndir=p/", "+fqsort=num"}, {"9_a", "10_b", "only_a"}},
      {{"+patterndir=p/", "+fqsort=num", "+fqsort=name"}, {"10_b", "9_a", "only_a"}},
  };
  for (const Case &c : cases) {
    resetCommandLineState();
    testing::internal::CaptureStdout();
    // Preferences are read again before each parse, so each case starts from the preference file's
    // settings rather than from the sort left by the previous case.
    readPreferences(0);
    EXPECT_EQ(parse(c.words), 0);
    testing::internal::GetCapturedStdout();
    std::vector<std::string> entries;
    // The catalogue is read back entry by entry through its index to compare the whole order at
    // once.
    for (int i = 0; i < catalogueCount(); i++) entries.push_back(catalogueEntry(i));
    EXPECT_EQ(entries, c.entries) << c.words[0] << " " << c.words.back();
  }
  resetCommandLineState();
  // The catalogue built here is handed back to GetAllPatterns with CATALOGUE_FREE, so it does not
  // stay around for later tests.
  GetAllPatterns(nullptr, CATALOGUE_FREE, nullptr);
}

TEST_F(Startup, AboutText) {
  testing::internal::CaptureStdout();
  printAbout();
  std::string out = testing::internal::GetCapturedStdout();
  // A rfind at position 0 that returns 0 is a prefix test. The text must begin with a newline, the
  // version followed by two spaces, and "developer build ".
  EXPECT_EQ(out.rfind("\nQUOIT V14.8  \ndeveloper build ", 0), 0u) << out;
  EXPECT_NE(out.find("\n\nThe Ultimate Juggling Simulation Program by\n"), std::string::npos) << out;
  // Printing the about text is also expected to leave the version in the Tcl information file.
  EXPECT_NE(readWholeFile(TCL_INFO_FILE).find("QUOIT V14.8"), std::string::npos);
}

// The cases show the rules: a missing trailing slash is added, backslashes become slashes, an
// empty preference falls back to "tmp/", and "QuoitParab/" is always appended.
TEST_F(Startup, TemporaryDirectoryIsPreparedAndCleared) {
  struct Case {
    const char *temp;
    const char *prepared;
  } cases[] = {{"tmp/", "tmp/QuoitParab/"}, {"scratch-temp", "scratch-temp/QuoitParab/"},
               {"deep\\temp\\", "deep/temp/QuoitParab/"}, {"", "tmp/QuoitParab/"}};
  fs::create_directories("deep");
  for (const Case &c : cases) {
    qPrefs.temp = c.temp;
    setupTempDirectory();
    EXPECT_EQ(qPrefs.temp, c.prepared) << c.temp;
    EXPECT_TRUE(fs::is_directory(c.prepared)) << c.temp;
    // Setting up may change directory while it works, but it must end in the home directory again.
    EXPECT_EQ(fs::current_path(), fs::path(home)) << c.temp;
    // With the trailing slash, "tmp/QuoitParab/" has parent "tmp/QuoitParab", whose parent is
    // "tmp". That is the folder that holds QuoitParab, where "keep" must survive.
    std::string parent = fs::path(c.prepared).parent_path().parent_path().string();
    writeWholeFile(std::string(c.prepared) + "old", "x");
    writeWholeFile(parent + "/keep", "x");
    // Clearing empties only the prepared QuoitParab folder, not the folder above it.
    clearTempDirectory();
    EXPECT_FALSE(fs::exists(std::string(c.prepared) + "old")) << c.temp;
    EXPECT_TRUE(fs::exists(parent + "/keep")) << c.temp;
  }
}

// A link planted in the temporary directory's place, or inside it, is removed itself; what it
// points to is never touched.
TEST_F(Startup, TemporaryDirectoryNeverFollowsLinks) {
  fs::create_directories("shared");
  fs::create_directories("victim");
  writeWholeFile("victim/precious", "x");
  writeWholeFile("victim/other", "x");
  // A link to "victim" is planted where setup will look for QuoitParab, before setup runs.
  fs::create_directory_symlink(fs::absolute("victim"), "shared/QuoitParab");
  qPrefs.temp = "shared";
  setupTempDirectory();
  // Setup must replace the planted link with a real directory instead of using the folder it
  // points to.
  EXPECT_FALSE(fs::is_symlink("shared/QuoitParab"));
  EXPECT_TRUE(fs::is_directory("shared/QuoitParab"));
  // A link inside the real folder, pointing to a file that must survive the clear.
  fs::create_symlink(fs::absolute("victim/other"), "shared/QuoitParab/link");
  writeWholeFile("shared/QuoitParab/made", "x");
  clearTempDirectory();
  // symlink_status looks at the link itself, so a link left behind is found even when its target
  // exists.
  EXPECT_FALSE(fs::exists(fs::symlink_status("shared/QuoitParab/link")));
  EXPECT_FALSE(fs::exists("shared/QuoitParab/made"));
  EXPECT_TRUE(fs::exists("victim/precious"));
  EXPECT_TRUE(fs::exists("victim/other"));
}

// A link in place of the home's tmp (there before the start) or of the temporary directory (put
// there while the program runs): what clears or writes there refuses and names the folder, and
// the folder the link points to keeps every file.
TEST_F(Startup, LinkedTemporaryFoldersAreRefused) {
  // Each action writes or clears in a different folder. The first one clears QuoitParab, and the
  // other two write the exchange file and the information file in "tmp".
  struct Action {
    const char *name;
    const char *folder;  // where it clears or writes
    std::function<void()> act;
  } actions[] = {{"clear", "tmp/QuoitParab", clearTempDirectory},
                 {"exchange file", "tmp", [] { writeTclPassing("new request"); }},
                 {"information file", "tmp", [] { qMsg(QMSG_INFO, "new info\n"); }}};
  struct Case {
    const char *link;
    bool beforeStart;
  } cases[] = {{"tmp", true}, {"tmp/QuoitParab", false}};
  // The names mirror what the actions might write or clear, so any write through the link would
  // change one of these contents.
  const char *const files[] = {"precious", "tcl_passing", "info.txt", "QuoitParab/precious"};
  for (const Case &c : cases) {
    for (const Action &a : actions) {
      SCOPED_TRACE(std::string(c.link) + ", " + a.name);
      fs::remove_all("tmp");
      fs::remove_all("victim");
      fs::create_directories("victim/QuoitParab");
      for (const char *file : files) writeWholeFile(std::string("victim/") + file, file);
      // For "tmp", the link exists before setup. For QuoitParab, setup first makes a real folder,
      // and the folder is swapped for a link afterwards.
      if (c.beforeStart) fs::create_directory_symlink(fs::absolute("victim"), c.link);
      testing::internal::CaptureStdout();
      qPrefs.temp = "tmp/";
      setupTempDirectory();
      if (!c.beforeStart) {
        fs::remove_all(c.link);
        fs::create_directory_symlink(fs::absolute("victim"), c.link);
      }
      a.act();
      std::string said = testing::internal::GetCapturedStdout();
      for (const char *file : files) EXPECT_EQ(readWholeFile(std::string("victim/") + file), file) << file;
      // A refusal is expected when the action's folder lies at or below the link. A link at "tmp"
      // refuses all three actions. A link at "tmp/QuoitParab" refuses only the clear, because the
      // other two write in "tmp".
      bool refused = std::string(a.folder).rfind(c.link, 0) == 0;
      EXPECT_EQ(said.find(c.link) != std::string::npos, refused) << said;
    }
  }
  // Leaves an empty real "tmp" for later tests in the fixture.
  fs::remove_all("tmp");
  fs::create_directory("tmp");
}

// A temporary folder the user named is reached through the links the user made, also when it is
// a link itself or lies below one; only QuoitParab below it is the program's own: a link there is
// replaced, a file there is kept and the folder refused. A refusal, also of a link put in place
// while the program runs, is said once a run and names the name that is refused.
TEST_F(Startup, TemporaryFolderFollowsTheUsersLinksOnly) {
  struct Case {
    const char *name;
    std::string temp;           // the preference, absolute like a user's
    std::string made;           // where the temporary files land, or the name refused
    bool usable;
    std::function<void()> whileRunning;
  } cases[] = {
      {"folder is a link", fs::absolute("linked").string() + "/", "real/QuoitParab", true, [] {}},
      {"folder below a link", fs::absolute("linked/sub").string() + "/", "real/sub/QuoitParab", true, [] {}},
      {"link in place of QuoitParab", "planted", "planted/QuoitParab", true, [] {}},
      {"file in place of QuoitParab", "occupied", "occupied/QuoitParab", false, [] {}},
      {"link put in place while running", "swapped", "swapped/QuoitParab", false,
       [] {
         fs::remove_all("swapped/QuoitParab");
         fs::create_directory_symlink(fs::absolute("victim"), "swapped/QuoitParab");
       }},
  };
  // "linked" is a user link to "real". "planted/QuoitParab" is a link to "victim".
  // "occupied/QuoitParab" is a plain file.
  fs::create_directories("real/sub");
  fs::create_directories("victim");
  fs::create_directories("occupied");
  fs::create_directories("planted");
  fs::create_directory_symlink(fs::absolute("real"), "linked");
  fs::create_directory_symlink(fs::absolute("victim"), "planted/QuoitParab");
  writeWholeFile("occupied/QuoitParab", "mine");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    qPrefs.temp = c.temp;
    testing::internal::CaptureStdout();
    setupTempDirectory();
    c.whileRunning();
    // The write goes into the prepared folder and reports whether it succeeded. It must fail in
    // the two refused cases.
    bool written = replaceTemporaryFile((qPrefs.temp + "path.a").c_str(), "path");
    // The clear is done twice, so the check below shows the refusal is said only once per run,
    // even when it is hit again.
    clearTempDirectory();
    clearTempDirectory();
    std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(written, c.usable);
    EXPECT_EQ(fs::is_directory(c.made) && !fs::is_symlink(c.made), c.usable);
    // In usable cases the file must be gone after clearing. In refused cases it must never have
    // been made there.
    EXPECT_FALSE(fs::exists(c.made + "/path.a"));  // cleared
    std::string refusal = "Folder " + c.made + " not used for temporary files";
    size_t first = said.find(refusal);
    EXPECT_EQ(first != std::string::npos, !c.usable) << said;
    if (first != std::string::npos) {
      EXPECT_EQ(said.find(refusal, first + 1), std::string::npos) << said;
    }
    if (c.usable) {
      EXPECT_EQ(said.find("not used for temporary files"), std::string::npos) << said;
    }
  }
  // The occupied file keeps its content, and "victim" stays empty, so nothing was written through
  // the planted or swapped links.
  EXPECT_EQ(readWholeFile("occupied/QuoitParab"), "mine");
  EXPECT_TRUE(fs::is_empty("victim"));
  // The global is cleared so later tests start from an empty value.
  followedTemporaryFolder.clear();
}

// A save cut short by a signal that ends the program leaves the old file and no temporary file.
TEST_F(Startup, SignalsThatEndTheProgramRemoveASavesTemporaryFile) {
  // Each signal is run in a fresh child, with the same old file restored first.
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal));
    writeWholeFile("quoit.prefsV9", "old");
    // The lambda switches core dumps off, which matters because SIGQUIT would otherwise dump core,
    // and installs the handlers. A positive pid is then killed in the middle of the slow save.
    pid_t child = startSlowSave("quoit.prefsV9", [] {
      rlimit none = {0, 0};
      setrlimit(RLIMIT_CORE, &none);
      removeTemporariesOnSignals();
    });
    ASSERT_GT(child, 0);
    kill(child, signal);
    int status = 0;
    waitpid(child, &status, 0);
    // The handler must remove the temporary files and still let the child end by the same signal,
    // not by a normal exit.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(readWholeFile("quoit.prefsV9"), "old");
    // No name may remain beside the save target, so no temporary copy is left behind.
    EXPECT_EQ(namesBeside("quoit.prefsV9"), std::vector<std::string>{});
  }
}

TEST_F(Startup, CleanUpRunsOnce) {
  // A title and one keyframe are set so there is something for cleanUp to clear.
  snprintf(Mustertitel, sizeof Mustertitel, "%s", "3 ball cascade");
  Keyframe keyframe{};
  KeyframeList(KEYFRAMES_INSERT, &keyframe);
  // cleanUp(4) returns 1 and frees the keyframes and title, but it leaves cleanUpDone at 0 and
  // keeps the language tables.
  EXPECT_EQ(cleanUp(4), 1);
  EXPECT_EQ(keyframeList, nullptr);
  EXPECT_STREQ(Mustertitel, "");
  EXPECT_EQ(cleanUpDone, 0);
  EXPECT_NE(localTextTables[ENGLISH], nullptr);
  // cleanUp(0) returns 0, frees the language tables and sets cleanUpDone. After that, both kinds
  // of call return 0.
  EXPECT_EQ(cleanUp(0), 0);
  EXPECT_EQ(cleanUpDone, 1);
  EXPECT_EQ(localTextTables[ENGLISH], nullptr);
  EXPECT_EQ(cleanUp(0), 0);
  EXPECT_EQ(cleanUp(4), 0);
  // cleanUpDone is reset so later tests can run cleanUp again.
  cleanUpDone = 0;
}

// A language file with falling numbers stops the start with 12; without any display the
// message still reaches the trace file and stderr.
TEST(StartupProgram, BrokenLanguageFileWithoutDisplay) {
  // Runs the built program in a scratch home of its own, with no display option set.
  std::string home = makeScratchHome(currentTestName());
  // 30 followed by 20 is a falling number, which ends the start.
  writeWholeFile(home + "/l/espanol", "1 Español\n30 treinta\n20 veinte\n");
  RunResult run = runProgram(programPath("quoit"), {}, home, RunOptions{});
  EXPECT_EQ(run.exitCode, 12);
  const char *message = "Local text file l/espanol, text no. 20: number has to be greater than the preceding!";
  EXPECT_NE(run.standardError.find(message), std::string::npos) << run.standardError;
  EXPECT_NE(run.trace.find(message), std::string::npos) << run.trace;
}

// The texts are read before the preferences file, so a message about the file is a text of
// ours in one line, not a missing text's fallback.
TEST(StartupProgram, OverlongPreferencesLineAtStart) {
  std::string home = makeScratchHome(currentTestName());
  writeWholeFile(home + "/quoit.prefsV9", "QuoitPrefsV9\nnotcl=1\nwidth=7" + std::string(1100, '0') + "\n");
  RunResult run = runProgram(programPath("quoit"), {"?"}, home, RunOptions{});
  EXPECT_EQ(run.exitCode, 13);
  EXPECT_NE(run.standardError.find("Line 3 of quoit.prefsV9 is longer than 1023 characters.\n"), std::string::npos)
      << run.standardError;
  // No "localText" fallback may show, which proves the texts were loaded before the preferences
  // were read.
  EXPECT_EQ(run.standardError.find("localText"), std::string::npos) << run.standardError;
}

// The start clears the information file of the home it enters, not one of the directory it was
// started from.
TEST(StartupProgram, InformationFileOfTheHomeIsCleared) {
  std::string home = makeScratchHome(currentTestName());
  writeWholeFile(home + "/quoit.prefsV9", "QuoitPrefsV9\nnotcl=1\n");
  writeWholeFile(home + "/tmp/info.txt", "left over");
  // The program starts in a separate directory, and the QUOIT variable points it to the home.
  std::string start = home + "_start";
  fs::create_directories(start + "/tmp");
  writeWholeFile(start + "/tmp/info.txt", "mine");
  RunOptions options;
  options.environment = {{"QUOIT", home}};
  RunResult run = runProgram(programPath("quoit"), {"?"}, start, options);
  EXPECT_EQ(run.exitCode, 13) << run.standardError;
  EXPECT_EQ(readWholeFile(start + "/tmp/info.txt"), "mine");
  // The home's information file is either removed or rewritten. Either way, the stale content must
  // not remain.
  EXPECT_FALSE(fs::exists(home + "/tmp/info.txt") && readWholeFile(home + "/tmp/info.txt") == "left over");
  fs::remove_all(start);
}

// A home whose tmp is a file, or a link to another folder, is refused at the start with a text of
// ours (the texts are read by then); the folder the link points to keeps its information file.
TEST(StartupProgram, ExchangeFolderThatIsNoFolderOfTheHome) {
  struct Case {
    const char *kind;
    std::function<void(const std::string &)> place;
    const char *reason;
  } cases[] = {
      {"file", [](const std::string &home) { writeWholeFile(home + "/tmp", "a file"); }, "Not a directory"},
      {"link", [](const std::string &home) { fs::create_directory_symlink(home + "/victim", home + "/tmp"); },
       "a symbolic link"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    std::string home = makeScratchHome(currentTestName() + "_" + c.kind);
    writeWholeFile(home + "/quoit.prefsV9", "QuoitPrefsV9\nnotcl=1\n");
    fs::create_directories(home + "/victim");
    writeWholeFile(home + "/victim/info.txt", "mine");
    // Whatever "tmp" the scratch home has is removed, so the case can put a file or a link in its
    // place.
    fs::remove_all(home + "/tmp");
    c.place(home);
    RunResult run = runProgram(programPath("quoit"), {"?"}, home, RunOptions{});
    EXPECT_EQ(run.exitCode, 13) << run.standardError;
    // For a file, the reason is "Not a directory". For a link, the program names it as a symbolic
    // link.
    std::string message = std::string("Folder tmp not used for temporary files: ") + c.reason + ".";
    EXPECT_NE(run.standardError.find(message), std::string::npos) << run.standardError;
    EXPECT_EQ(run.standardError.find("localText"), std::string::npos) << run.standardError;
    EXPECT_EQ(readWholeFile(home + "/victim/info.txt"), "mine");
  }
}

// Runs the real program on a shared display. The fixture asserts that a display exists.
class StartupGui : public ::testing::Test {
 protected:
  std::string home;
  RunOptions options;
  void SetUp() override {
    home = makeScratchHome(currentTestName());
    ASSERT_FALSE(sharedDisplay().empty());
    options.display = sharedDisplay();
    // Files are planted beforehand so each test can see whether the start cleared the temporary
    // folder.
    fs::create_directories(home + "/tmp/QuoitParab");
    writeWholeFile(home + "/tmp/keep.txt", "mine");
    writeWholeFile(home + "/tmp/QuoitParab/old", "left over");
  }
};

// Both spellings of the about word must end with 13 and write the banner to stdout and the trace.
TEST_F(StartupGui, AboutTextEndsWith13) {
  for (const char *word : {"?", "--?"}) {
    RunResult run = runProgram(programPath("quoit"), {word}, home, options);
    EXPECT_EQ(run.exitCode, 13) << word;
    EXPECT_NE(run.standardOutput.find("QUOIT V14.8"), std::string::npos) << run.standardOutput;
    EXPECT_NE(run.trace.find("QUOIT V14.8"), std::string::npos) << run.trace;
    EXPECT_NE(run.trace.find("The Ultimate Juggling Simulation Program by"), std::string::npos) << run.trace;
    // The temporary directory was not set up yet: nothing of it is removed.
    EXPECT_TRUE(fs::exists(home + "/tmp/keep.txt"));
    EXPECT_TRUE(fs::exists(home + "/tmp/QuoitParab/old"));
  }
}

// The language check ends with 0 and writes one "Name: " line and one block of stars for each of
// the five languages.
TEST_F(StartupGui, LanguageCheckEndsWith0) {
  RunResult run = runProgram(programPath("quoit"), {"checkl"}, home, options);
  EXPECT_EQ(run.exitCode, 0) << run.standardError;
  for (const char *name : {"Deutsch", "English", "Fran\xc3\xa7" "ais", "Espa\xc3\xb1ol", "Catal\xc3\xa0"})
    EXPECT_NE(run.trace.find(std::string(name) + ": "), std::string::npos) << name << "\n" << run.trace;
  size_t blocks = 0;
  // The next search starts 40 characters on, so one long run of stars is counted once.
  for (size_t p = run.trace.find("*****"); p != std::string::npos; p = run.trace.find("*****", p + 40)) blocks++;
  EXPECT_EQ(blocks, 5u);
  // The language check did set up the temporary folder: the old file inside QuoitParab is removed,
  // and keep.txt beside it stays.
  EXPECT_FALSE(fs::exists(home + "/tmp/QuoitParab/old"));
  EXPECT_TRUE(fs::exists(home + "/tmp/keep.txt"));
}

TEST_F(StartupGui, FallingNumbersEndWith12) {
  // Equal numbers are also refused, because each number must be greater than the one before it.
  writeWholeFile(home + "/l/deutsch", "10 zehn\n10 nochmal zehn\n");
  RunResult run = runProgram(programPath("quoit"), {"?"}, home, options);
  EXPECT_EQ(run.exitCode, 12);
  EXPECT_NE(run.standardError.find("text no. 10: number has to be greater than the preceding!"), std::string::npos)
      << run.standardError;
  // The start stops before "?" is handled, so no about text is printed.
  EXPECT_EQ(run.standardOutput.find("QUOIT V14.8"), std::string::npos);
}
