// What the running program says, and where: a model that cannot be read is named on stderr without
// a dialog, a key that fails says why in the message line, a cancelled pattern dialog ends the
// program with 0, a dialog script that fails or shows nothing is named, and every way out stops the
// Tcl thread before the process ends.
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/runstate.h"
#include "tests/support/quoit_test_support.h"
#include "tests/ui/glut_xvfb.h"
#include "tests/ui/running_quoit.h"

namespace {

size_t occurrences(const std::string &text, const std::string &part) {
  size_t count = 0;
  for (size_t at = text.find(part); !part.empty() && at != std::string::npos; at = text.find(part, at + 1)) count++;
  return count;
}

// Waits up to the time for the file to hold the text `count` times; what it held last.
std::string waitForText(const std::string &path, const std::string &text, double seconds, size_t count = 1) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  std::string seen = readWholeFile(path);
  while (occurrences(seen, text) < count && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    seen = readWholeFile(path);
  }
  return seen;
}

// What the trace says the message line showed last, or "" when it showed nothing.
std::string lastMessageLine(const std::string &trace) {
  const std::string mark = "message line: ";
  size_t at = trace.rfind(mark);
  if (at == std::string::npos) return "";
  at += mark.size();
  return trace.substr(at, trace.find('\n', at) - at);
}

// quoit in a home the test has prepared, with the environment it gives; the 3D window once it is
// there, its keys and its end.
class PreparedQuoit {
 public:
  PreparedQuoit(const std::string &home, std::vector<std::string> words,
                std::vector<std::pair<std::string, std::string>> environment = {}, bool unattended = true) {
    options_.display = PrivateXvfb::display();
    options_.timeLimitSeconds = 40;
    options_.environment = std::move(environment);
    options_.unattendedDialogs = unattended;
    program_ = std::thread([this, home, words] {
      run_ = runProgram(programPath("quoit"), words, home, options_);
      ended_ = true;
    });
  }
  ~PreparedQuoit() {
    if (program_.joinable()) program_.join();
  }
  // The 3D window, waiting up to the time; "" when the program ended or no window came.
  std::string window(double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!ended_ && std::chrono::steady_clock::now() < end) {
      std::string id = commandOutput("xdotool search --onlyvisible --name '^Quoit: ' 2>/dev/null | head -1");
      if (!id.empty()) return id.substr(0, id.find('\n'));
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "";
  }
  // A key sent to a window that has only just come may come before the program takes keys, or
  // to a window the start replaced: the key goes to the 3D window found anew each second until the
  // program ends, for up to ten seconds.
  void keyUntilEnded(const std::string &name) {
    for (int i = 0; i < 10 && !ended_; i++) {
      commandOutput("xdotool key --window " + window(1) + " " + name + " 2>/dev/null");
      for (int j = 0; j < 10 && !ended_; j++) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  RunResult finish() {
    program_.join();
    return run_;
  }

 private:
  RunOptions options_;
  RunResult run_;
  std::atomic<bool> ended_{false};
  std::thread program_;
};

class SaidInTheWindowGui : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(PrivateXvfb::display().empty()) << "Xvfb did not start"; }
};

// The unknown model stands in for the model of "-foo", and the reason is on stderr, on the message
// line and in the trace once for each pattern shown. No dialog here answers by itself: a dialog
// would keep the window from coming, and PgDn from going on.
TEST_F(SaidInTheWindowGui, AModelThatCannotBeReadIsNamedOnStderrWithoutADialog) {
  const std::string message = "Cannot read the file o/foo: No such file or directory.";
  RunningQuoit quoit({"-foo", "m/3ball_cascade"}, "", false);
  ASSERT_FALSE(quoit.window().empty()) << "a dialog kept the window from coming";
  std::string first = quoit.title();
  quoit.key("Next");
  for (int i = 0; i < 100 && quoit.title() == first; i++) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_NE(quoit.title(), first) << "PgDn did not go on";
  waitForText(quoit.home() + "/debug.quoit.txt", message, 10, 2);
  RunResult run = quoit.finish();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(occurrences(run.standardError, message), 2u) << run.standardError;
  // In the trace as the note and as the window's message line.
  EXPECT_EQ(occurrences(run.trace, message), 4u);
  EXPECT_EQ(occurrences(run.trace, "message line: " + std::string(message)), 2u) << run.trace;
}

// An image or shirt list that cannot be used stops nothing: the window comes without a dialog (none
// answers by itself here), the model is drawn without its texture, the background goes off, the
// figures go without shirts, and which file and why is said once, on stderr and, for what the
// window shows, on its message line.
TEST_F(SaidInTheWindowGui, AnImageOrShirtListThatCannotBeUsedIsSaidOnceAndTheWindowComes) {
  const std::string texturedBall =
      "#VRML V2.0 utf8\n# QUOITDATA r=1 t=B\nShape { appearance Appearance { texture ImageTexture { url \"@\" } "
      "material Material { diffuseColor 0.85 0.1 0.1 } } geometry Sphere { radius 0.035 } }\n";
  const std::vector<std::string> ballWords = {"+vrml=1", "+textures=1", "-ball_tex", "m/3ball_cascade"};
  const std::string drawnWithout = "v/ball_tex.wrl is drawn without its image: ";
  const struct Case {
    const char *what;
    std::string url;                            // of the ball's texture; empty: no such ball
    std::vector<std::pair<std::string, std::string>> files;  // written into the home; "" removes
    std::vector<std::string> words;
    std::string said;                           // on stderr once, if anything
    bool onMessageLine;                         // and once on the message line
  } cases[] = {
      {"a missing texture", "tex/nosuch.png", {}, ballWords,
       drawnWithout + "Cannot read the file tex/nosuch.png: No such file or directory.", true},
      {"a PNG that is no PNG", "tex/fake.png", {{"tex/fake.png", "no PNG at all"}}, ballWords,
       drawnWithout + "tex/fake.png is not a PNG image.", true},
      {"a GIF", "tex/picture.gif", {{"tex/picture.gif", "GIF89a"}}, ballWords,
       drawnWithout + "tex/picture.gif: the image format is unknown (only PPM, PNG).", true},
      {"a 32 x 32 PPM", "tex/small.ppm", {{"tex/small.ppm", "P6\n32 32\n255\n" + std::string(32 * 32 * 3, 'x')}}, ballWords,
       drawnWithout + "tex/small.ppm: width and height must be 64, 128 or 256.", true},
      {"a background tile that is missing", "", {{"tex/bgr/5.ppm", ""}},
       {"+vrml=1", "+textures=1", "+background=tex/bgr/", "m/3ball_cascade"},
       "The background is switched off: Cannot read the file tex/bgr/5.ppm: No such file or directory.", true},
      {"no shirt list, classic mode", "", {{"list_of_shirts", ""}}, {"+vrml=0", "+textures=1", "m/3ball_cascade"}, "", false},
      {"no shirt list", "", {{"list_of_shirts", ""}}, {"+vrml=1", "+textures=1", "m/3ball_cascade"},
       "Shirt list list_of_shirts not read (No such file or directory): no shirts from it.", false},
      {"a line the shirt list does not know", "", {{"list_of_shirts", "Red:\n frontBitmap = tex/shirts/dots.png\nnonsense here\n"}},
       {"+vrml=1", "+textures=1", "m/3ball_cascade"},
       "list_of_shirts, line 3 is not understood and left out: nonsense here", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::string home = makeScratchHome(currentTestName());
    if (!c.url.empty()) {
      std::string model = texturedBall;
      model.replace(model.find('@'), 1, c.url);
      writeWholeFile(home + "/v/ball_tex.wrl", model);
    }
    for (const auto &file : c.files) {
      if (file.second.empty()) remove((home + "/" + file.first).c_str());
      else writeWholeFile(home + "/" + file.first, file.second);
    }
    PreparedQuoit quoit(home, c.words, {}, false);
    ASSERT_FALSE(quoit.window(30).empty()) << "a dialog kept the window from coming, or the program ended";
    if (c.onMessageLine) waitForText(home + "/debug.quoit.txt", "message line: " + c.said, 10);
    quoit.keyUntilEnded("Escape");
    RunResult run = quoit.finish();
    EXPECT_EQ(run.exitCode, 0);
    if (!c.said.empty()) {
      EXPECT_EQ(occurrences(run.standardError, c.said), 1u) << run.standardError;
    } else {
      EXPECT_EQ(run.standardError.find("list_of_shirts"), std::string::npos) << run.standardError;
    }
    EXPECT_EQ(occurrences(run.trace, "message line: " + c.said), c.onMessageLine ? 1u : 0u) << run.trace;
    EXPECT_EQ(run.trace.find("initTextures"), std::string::npos);
  }
}

// A floor that cannot be read is named in the user's words, not by the reader's internal code.
TEST_F(SaidInTheWindowGui, AMissingFloorIsNamedInPlainWords) {
  std::string home = makeScratchHome(currentTestName());
  PreparedQuoit quoit(home, {"+ground=nosuch", "m/3ball_cascade"});
  RunResult run = quoit.finish();
  EXPECT_EQ(run.exitCode, EXIT_LOAD_FAILED);
  EXPECT_EQ(occurrences(run.standardError, "The floor pano/nosuch/Karoboden cannot be read, so the pattern cannot be shown."), 1u)
      << run.standardError;
  EXPECT_EQ(run.standardError.find("error="), std::string::npos) << run.standardError;
}

// Where no dialog can show (a directory at the exchange file) or a write fails (the pattern
// directory is read-only), a key that fails says why in the message line, and no success text
// follows. Running as root, the program is started without the right to override file modes, so
// that the read-only directory holds for it too.
TEST_F(SaidInTheWindowGui, AKeyThatFailsSaysWhyInTheMessageLine) {
  if (geteuid() == 0) {
    ASSERT_EQ(prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0), 0);
  }
  struct Key {
    const char *name, *why, *success;  // success: what the key's command says when it works, if anything
  };
  const struct Condition {
    const char *what, *pattern;
    bool exchangeIsDirectory;  // else the pattern directory is read-only
    std::vector<Key> keys;
  } conditions[] = {
      {"a directory at the exchange file",
       "531",
       true,
       {{"ctrl+w", "Cannot write the file tmp/tcl_passing", nullptr},
        {"P", "Cannot write the file tmp/tcl_passing", "The pattern is saved as"},
        {"ctrl+s", "Cannot write the file tmp/tcl_passing", "The start notation is added"}}},
      {"a read-only pattern directory (Ctrl-S: a pattern without a siteswap)",
       "m/3ball_cascade",
       false,
       {{"p", "Cannot write the file m/3ball_cascade", "Camera stored in the pattern file."},
        {"T", "Cannot write the file m/3ball_cascade", "The beat duration is stored in the pattern file."},
        {"ctrl+s", "This pattern has no siteswap for a start notation.", "The start notation is added"}}},
      {"a read-only pattern directory, a converted siteswap",
       "531",
       false,
       {{"P", "Cannot write the file m/", "The pattern is saved as"}}},
  };
  for (const Condition &c : conditions) {
    SCOPED_TRACE(c.what);
    RunningQuoit quoit({c.pattern});
    ASSERT_FALSE(quoit.window().empty());
    std::string exchange = quoit.home() + "/tmp/tcl_passing";
    if (c.exchangeIsDirectory) {
      remove(exchange.c_str());
      ASSERT_EQ(mkdir(exchange.c_str(), 0700), 0);
    } else {
      ASSERT_EQ(chmod((quoit.home() + "/m").c_str(), 0555), 0);
    }
    std::string trace = quoit.home() + "/debug.quoit.txt";
    size_t shown = 0;
    for (const Key &k : c.keys) {
      SCOPED_TRACE(k.name);
      quoit.key(k.name);
      std::string seen = waitForText(trace, "message line: ", 10, ++shown);
      EXPECT_EQ(lastMessageLine(seen).rfind(k.why, 0), 0u) << lastMessageLine(seen);
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      if (k.success) {
        EXPECT_EQ(readWholeFile(trace).find(k.success), std::string::npos) << "success said after a failure";
      }
    }
    RunResult run = quoit.finish();
    chmod((quoit.home() + "/m").c_str(), 0755);
    EXPECT_EQ(run.exitCode, 0);
  }
}

// An empty answer cancels the pattern dialog, at the start and after Enter: the user's choice
// ends the program with 0, not with the code of a failed load.
TEST_F(SaidInTheWindowGui, CancellingThePatternDialogEndsWith0) {
  const struct {
    const char *when;
    std::vector<std::string> words;
  } cases[] = {{"at the start", {}}, {"after Enter", {"m/3ball_cascade"}}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.when);
    std::string home = makeScratchHome(currentTestName());
    PreparedQuoit quoit(home, c.words, {{"QUOIT_TEST_ANSWER", ""}}, false);
    if (!c.words.empty()) {
      ASSERT_FALSE(quoit.window(30).empty());
      quoit.keyUntilEnded("Return");
    }
    RunResult run = quoit.finish();
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
  }
}

// A dialog script that fails or leaves its window empty is named on stderr with the reason; an
// empty pattern dialog at the start is a failed first load, and one that is only told of the
// pattern shown lets the program go on; a failing thread script is a failed start.
TEST_F(SaidInTheWindowGui, AScriptThatFailsOrShowsNothingIsNamed) {
  const struct {
    const char *script, *text;
    std::vector<std::string> words;
    int exitCode;  // -1: the program goes on and Esc ends it with 0
    const char *said;
  } cases[] = {
      {"tcl/prefs.tcl", "", {}, EXIT_LOAD_FAILED, "The dialog script tcl/prefs.tcl failed: its window is empty"},
      {"tcl/prefs.tcl", "", {"m/3ball_cascade"}, -1, "The dialog script tcl/prefs.tcl failed: its window is empty"},
      {"tcl/tcl_thread.tcl", "error {broken on purpose}", {"m/3ball_cascade"}, 17,
       "The dialog script tcl/tcl_thread.tcl failed: broken on purpose"},
      {"tcl/tcl_thread.tcl", "", {"m/3ball_cascade"}, 17, "The dialog script tcl/tcl_thread.tcl failed: its window is empty"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.script) + (c.words.empty() ? " at the start" : " with a pattern"));
    std::string home = makeScratchHome(currentTestName());
    writeWholeFile(home + "/" + c.script, c.text);
    PreparedQuoit quoit(home, c.words);
    if (c.exitCode == -1) {
      ASSERT_FALSE(quoit.window(30).empty()) << "the program did not go on";
      quoit.keyUntilEnded("Escape");
    }
    RunResult run = quoit.finish();
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, c.exitCode == -1 ? 0 : c.exitCode);
    EXPECT_EQ(occurrences(run.standardError, c.said), 1u) << run.standardError;
  }
}

// Whichever way the program ends, its Tcl thread has closed its window and ended before the
// process goes, so that nothing draws while exit tears down the X libraries.
TEST_F(SaidInTheWindowGui, EveryWayOutStopsTheTclThreadFirst) {
  const char *stopped = "qTclFork(): thread 2 stopped for the end of the program";
  const struct {
    const char *way;
    std::vector<std::string> words;
    int exitCode;
  } cases[] = {
      {"a failed first load", {"54"}, EXIT_LOAD_FAILED},
      {"the about text", {"?"}, 13},
      {"Esc", {"m/3ball_cascade"}, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.way);
    std::string home = makeScratchHome(currentTestName());
    PreparedQuoit quoit(home, c.words);
    if (c.exitCode == 0) {
      ASSERT_FALSE(quoit.window(30).empty());
      quoit.keyUntilEnded("Escape");
    }
    RunResult run = quoit.finish();
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(occurrences(run.trace, stopped), 1u) << run.trace.substr(run.trace.size() > 2000 ? run.trace.size() - 2000 : 0);
  }
}

}  // namespace
