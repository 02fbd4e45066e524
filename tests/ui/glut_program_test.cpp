#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/quoit_test_support.h"
#include "tests/support/xwindows.h"
#include "tests/ui/glut_xvfb.h"
#include "tests/ui/running_quoit.h"

namespace {

// The real program: its window carries the pattern's title, it keeps running, and Esc ends it with code 0.
TEST(QuoitProgramGui, WindowShowsThePatternAndQuitsWithEsc) {
  std::string display = PrivateXvfb::display();
  ASSERT_FALSE(display.empty());
  std::string home = makeScratchHome(currentTestName());
  RunOptions options;
  options.display = display;
  std::string title;
  bool aliveAfterASecond = false;
  std::thread keys([&] {
    std::string env = "DISPLAY=" + display + " ";
    for (int i = 0; i < 150 && title.empty(); i++) {
      std::string id = commandOutput(env + "xdotool search --name '^Quoit: ' 2>/dev/null | head -1");
      if (!id.empty()) {
        id = id.substr(0, id.find('\n'));
        std::this_thread::sleep_for(std::chrono::seconds(1));
        title = commandOutput(env + "xdotool getwindowname " + id + " 2>/dev/null");
        aliveAfterASecond = !title.empty();
        commandOutput(env + "xdotool key --window " + id + " Escape 2>/dev/null");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  RunResult run = runProgram(programPath("quoit"), {"531"}, home, options);
  keys.join();
  EXPECT_TRUE(aliveAfterASecond);
  EXPECT_NE(title.find("531"), std::string::npos) << title;
  EXPECT_NE(title.find("   [100%]"), std::string::npos) << title;
  EXPECT_EQ(run.exitCode, 0) << run.trace;
}

// A benchmark lasts 15 s, or the seconds QUOIT_BENCHMARK_SECONDS names; its report gives the frame
// rate, then the triangles and fragments of a frame, counted once the rate is taken.
TEST(QuoitProgramGui, BenchmarkEndsAfterFifteenSecondsWithItsFrameRate) {
  std::string display = PrivateXvfb::display();
  ASSERT_FALSE(display.empty());
  struct Case {
    const char *seconds;  // nullptr: not set
    double least, most;   // the run's length in seconds, start-up and end included
  };
  const Case cases[] = {{nullptr, 15, 60}, {"2", 2, 12}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.seconds ? c.seconds : "unset");
    std::string home = makeScratchHome(currentTestName());
    RunOptions options;
    options.display = display;
    options.timeLimitSeconds = 60;
    if (c.seconds) options.environment.push_back({"QUOIT_BENCHMARK_SECONDS", c.seconds});
    auto start = std::chrono::steady_clock::now();
    RunResult run = runProgram(programPath("quoit"), {"benchmark1"}, home, options);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(run.exitCode, 0) << run.trace;
    EXPECT_GE(seconds, c.least);
    EXPECT_LT(seconds, c.most);
    size_t rate = run.trace.find(" frames per second, ");
    EXPECT_NE(rate, std::string::npos) << run.trace;
    long triangles = 0, fragments = 0;
    size_t counts = run.trace.find("benchmark 1: window 320x240, ");
    ASSERT_NE(counts, std::string::npos) << run.trace;
    EXPECT_GT(counts, rate);
    EXPECT_EQ(sscanf(run.trace.c_str() + counts, "benchmark 1: window 320x240, %ld triangles and %ld fragments", &triangles,
                     &fragments),
              2)
        << run.trace;
    EXPECT_GT(triangles, 1000);
    EXPECT_GT(fragments, 10000);
  }
}

// Closing the information window ends the program with 10, whether the window manager asks it to
// close, another client destroys it, or its connection is killed (as xkill does); at any moment:
// as soon as it shows, while the program is still starting, and once the pattern runs. The end
// comes once, from the main thread: no crash, no other code.
TEST(QuoitProgramGui, ClosingTheInformationWindowEndsWithTen) {
  std::string display = PrivateXvfb::display();
  ASSERT_FALSE(display.empty());
  const struct {
    const char *way;
    void (*close)(const std::string &window);
  } ways[] = {
      {"through the window manager", [](const std::string &w) { askWindowToClose(std::stoul(w)); }},
      {"destroyed from outside", [](const std::string &w) { commandOutput("xdotool windowclose " + w + " 2>/dev/null"); }},
      {"its connection killed", [](const std::string &w) { commandOutput("xdotool windowkill " + w + " 2>/dev/null"); }},
  };
  const int momentsMs[] = {0, 150, -1};  // -1: once the 3D window shows
  for (const auto &way : ways) {
    for (int moment : momentsMs) {
      std::string name = std::string(way.way) + " after " + std::to_string(moment) + " ms";
      std::string home = makeScratchHome(currentTestName() + "." + std::to_string(&way - ways) + "." +
                                         std::to_string(moment < 0 ? 9 : moment));
      RunOptions options;
      options.display = display;
      RunResult run;
      std::thread program([&] { run = runProgram(programPath("quoit"), {"531"}, home, options); });
      std::string information;
      for (int i = 0; i < 1000 && information.empty(); i++) {
        information = commandOutput("xdotool search --name '^quoit information$' 2>/dev/null | head -1");
        information = information.substr(0, information.find('\n'));
      }
      if (moment < 0) findWindow("^Quoit: ", 30);
      std::this_thread::sleep_for(std::chrono::milliseconds(moment > 0 ? moment : 0));
      if (!information.empty()) way.close(information);
      program.join();
      EXPECT_FALSE(information.empty()) << name;
      EXPECT_EQ(run.exitCode, 10) << name << "\n" << run.standardError;
    }
  }
}

// A second quoit started in a home where one runs, from the home or from elsewhere, ends at once
// with 19 and says why; the first keeps its pattern and its exchange files.
TEST(QuoitProgramGui, SecondQuoitInTheSameHomeIsRefused) {
  ASSERT_FALSE(PrivateXvfb::display().empty());
  RunningQuoit first({"3"});
  ASSERT_FALSE(first.window().empty());
  std::string title = first.waitForTitle("3", 5);
  std::string elsewhere = first.home() + "_elsewhere";
  std::filesystem::create_directories(elsewhere);
  const struct {
    const char *from;
    std::string directory;
  } starts[] = {{"the home", first.home()}, {"elsewhere", elsewhere}};
  for (const auto &start : starts) {
    SCOPED_TRACE(start.from);
    std::string information = readWholeFile(first.home() + "/tmp/info.txt");
    RunOptions options;
    options.display = PrivateXvfb::display();
    options.timeLimitSeconds = 20;
    options.environment = {{"QUOIT", first.home()}};
    RunResult second = runProgram(programPath("quoit"), {"97531"}, start.directory, options);
    EXPECT_EQ(second.exitCode, 19) << second.standardError;
    EXPECT_NE(second.standardError.find("Another quoit runs in "), std::string::npos) << second.standardError;
    EXPECT_EQ(readWholeFile(first.home() + "/tmp/info.txt"), information);
    EXPECT_EQ(first.title(), title);
  }
  RunResult run = first.finish();
  EXPECT_EQ(run.exitCode, 0) << run.standardError;
  std::filesystem::remove_all(elsewhere);
}

// A random show that changes the pattern every frame still ends with Esc.
TEST(QuoitProgramGui, EscEndsAFastRandomShow) {
  ASSERT_FALSE(PrivateXvfb::display().empty());
  RunningQuoit quoit({"random", "0.01"});
  ASSERT_FALSE(quoit.window().empty());
  quoit.key("Escape");
  EXPECT_TRUE(quoit.waitForWindowGone(10));
  EXPECT_EQ(quoit.finish().exitCode, 0);
}

// A window size the window layer cannot open is brought into its range (from 16 pixels up to the
// screen's 1280 x 1024), with a message, and the program runs and quits as usual.
TEST(QuoitProgramGui, HostileWindowSizesOpenWithinRange) {
  ASSERT_FALSE(PrivateXvfb::display().empty());
  const struct {
    const char *word;
    int width, height;
  } cases[] = {
      {"+window=-5x-5", 16, 16},
      {"+window=32767x32767", 1280, 1024},
      {"+width=0", 16, 480},
      {"+height=0", 640, 16},
  };
  for (const auto &c : cases) {
    RunningQuoit quoit({"531", c.word}, currentTestName() + "." + std::to_string(&c - cases));
    // The message comes first, in a window that a search ignoring case also takes for quoit's.
    std::string window = findWindow("^Quoit: siteswap 531", 30);
    ASSERT_FALSE(window.empty()) << c.word;
    Geometry geometry = windowGeometry(window);
    EXPECT_EQ(geometry.width, c.width) << c.word;
    EXPECT_EQ(geometry.height, c.height) << c.word;
    commandOutput("xdotool key --window " + window + " Escape 2>/dev/null");
    RunResult run = quoit.finish();
    EXPECT_EQ(run.exitCode, 0) << c.word << "\n" << run.standardError;
    EXPECT_NE(run.trace.find("cannot be opened; using"), std::string::npos) << c.word;
  }
}

// With the dialog thread, no display is the first failure: stderr says so, with the reason, for a
// DISPLAY that names no server and for none at all.
TEST(QuoitProgram, MissingDisplayIsSaid) {
  const struct {
    const char *display, *reason;
  } cases[] = {
      {":8191", "couldn't connect to display \":8191\""},
      {nullptr, "no display name and no $DISPLAY environment variable"},
  };
  for (const auto &c : cases) {
    std::string home = makeScratchHome(currentTestName());
    RunOptions options;
    if (c.display) options.environment.push_back({"DISPLAY", c.display});
    RunResult run = runProgram(programPath("quoit"), {"531"}, home, options);
    EXPECT_EQ(run.exitCode, 17) << run.trace;
    std::string said = std::string("No display can be opened for quoit's windows: ") + c.reason;
    EXPECT_NE(run.standardError.find(said), std::string::npos) << run.standardError;
  }
}

// Without the Tcl dialog thread (which needs a display of its own) the window opening is the first to fail.
TEST(QuoitProgram, MissingDisplayEndsWithTheWindowError) {
  std::string home = makeScratchHome(currentTestName());
  std::string prefs = readWholeFile(home + "/quoit.prefsV9");
  size_t notcl = prefs.find("notcl=0");
  if (notcl != std::string::npos) writeWholeFile(home + "/quoit.prefsV9", prefs.replace(notcl, 7, "notcl=1"));
  RunOptions options;
  options.environment.push_back({"DISPLAY", ":8191"});
  RunResult run = runProgram(programPath("quoit"), {"531"}, home, options);
  EXPECT_EQ(run.exitCode, 16) << run.trace;
  EXPECT_NE((run.standardError + run.trace).find("Error opening Quoit 3D Window"), std::string::npos);
}

}  // namespace
