/*
 * Tests how preferences are read and written. scanPreferenceLine is fed single lines from case
 * tables, prefWordValue, prefRestOfLine, prefIntValue and readPrefsLine are checked on their own,
 * readPreferences reads files in a scratch directory, and writePreferenceSettings edits a copy of
 * the shipped home. Scanning writes globals: qPrefs, qMode.flags, remoteState, objectCountOption,
 * objectOptionKind and currentPatternFile. So each case first calls resetAll and only then scans
 * an optional setup line, because some keys keep or change a value that an earlier line left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/Tcl.h"
#include "core/prefs.h"
#include "core/uistate.h"
#include "core/runstate.h"
#include "scratch_dir.h"
#include "tests/support/quoit_test_support.h"
#include "tests/support/scratch_home.h"

namespace {

// Every case starts from a default-built QuoitPrefs plus the other globals that some keys set.
// Without this, a value left by the previous case would show up as a false pass or failure.
void resetAll() {
  qPrefs = QuoitPrefs();
  // Version 9 is set because scanning depends on it. Under 9, "animation=GIF" maps to flags and
  // "animation=6" to 1, while Version5ReadsAnimationAsNumber shows version 5 taking 6 as it
  // stands.
  qPrefs.version = 9;
  qMode.flags = 0;
  remoteState = 0;
  objectCountOption = 0;
  objectOptionKind = 0;
  currentPatternFile.clear();
}

// Holds one numeric case. The before line builds a state that the line under test must change or
// keep. The value getter runs after scanning, and the result is compared as a double so int and
// double fields share one table.
struct NumberCase {
  const char *before;  // a line scanned first, or nullptr
  const char *line;
  std::function<double()> value;
  double expected;
};

// Wraps the expression in a lambda so the field is read when the case is checked, not when the
// table is built. The double cast lets every field type compare with EXPECT_DOUBLE_EQ.
#define FIELD(expr) [] { return double(expr); }

// Derived values show here. "maxfps=30" gives 33 ms, which is 1000/30 rounded down, and 50 gives
// 20. A later 0 or -5 keeps 20, as an invalid "current" keeps the 3 left by its before line. The
// unchanged defaults below are 320 for width, 25 for freq and 1 for q2_persons. "sh=1 n" shows a
// key must match whole: "sh" is not "sh_kind".
const NumberCase numberCases[] = {
    {nullptr, "abitrate=64000", FIELD(qPrefs.abitrate), 64000},
    {nullptr, "animation=GIF", FIELD(qPrefs.animationFlags), 5},
    {nullptr, "animation=FLI", FIELD(qPrefs.animationFlags), 9},
    {nullptr, "animation=6", FIELD(qPrefs.animationFlags), 1},
    {nullptr, "asize=7", FIELD(qPrefs.asize), 7},
    {nullptr, "background=off", FIELD(qPrefs.backgroundFlag), 1},
    {nullptr, "bgdir=tex/other", FIELD(qPrefs.backgroundFlag), 0},
    {nullptr, "bophase=3", FIELD(qPrefs.bophase), 3},
    {nullptr, "clflag=on", FIELD(qPrefs.clflag), 0},
    {nullptr, "clflag=yes", FIELD(qPrefs.clflag), 1},
    {nullptr, "current=as", FIELD(qPrefs.current), 1},
    {nullptr, "current=e2", FIELD(qPrefs.current), 2},
    {nullptr, "current=  ar", FIELD(qPrefs.current), 3},
    {nullptr, "current=xe", FIELD(qPrefs.current), 4},
    {nullptr, "current=xx", FIELD(qPrefs.current), 5},
    {"current=xr", "current=x", FIELD(qPrefs.current), 3},
    {"current=xr", "current=x?", FIELD(qPrefs.current), 3},
    {nullptr, "dolist=0", FIELD(qPrefs.animationFlags), 0},
    {"dolist=0", "dolist=1", FIELD(qPrefs.animationFlags), 1},
    {nullptr, "donotcheck=1", FIELD(qPrefs.donotcheck), 1},
    {nullptr, "detail=4", FIELD(qPrefs.detail), 4},
    {nullptr, "deutsch", FIELD(qPrefs.language), 0},
    {"deutsch", "english", FIELD(qPrefs.language), 1},
    {"deutsch", "espanol", FIELD(qPrefs.language), 1},
    {nullptr, "fontsize=12", FIELD(qPrefs.textFont), 3},
    {nullptr, "fontsize=16", FIELD(qPrefs.textFont), 2},
    {nullptr, "fontsize=16", FIELD(qPrefs.fontsize), 16},
    {nullptr, "fps=0", FIELD(qPrefs.fps), 0},
    {nullptr, "fqsort=num", FIELD(qPrefs.catalogueSort), 1},
    {nullptr, "fqsort=name", FIELD(qPrefs.catalogueSort), 2},
    {nullptr, "fre_ratio=0.25", FIELD(qPrefs.fre_ratio), 0.25},
    {nullptr, "freq=30", FIELD(qPrefs.freq), 30.0},
    {nullptr, "height=600", FIELD(qPrefs.height), 600},
    {nullptr, "hold=1", FIELD(qPrefs.hold), 1},
    {nullptr, "hwmode=vga", FIELD(qPrefs.displayFlags), 9},
    {"hwmode=v", "hwmode=off", FIELD(qPrefs.displayFlags), 0},
    {nullptr, "iflag=10", FIELD(qPrefs.iflag), 10},
    {nullptr, "q2_at=5", FIELD(qPrefs.q2_at), 5},
    {nullptr, "q2_persons=3", FIELD(qPrefs.q2_persons), 3},
    {nullptr, "qremote=1", FIELD(remoteState), 1},
    {nullptr, "qremote=0", FIELD(remoteState), 2},
    {nullptr, "jugglerlist=yes", FIELD(qPrefs.jugglerlist), 1},
    {"jugglerlist=yes", "jugglerlist=No", FIELD(qPrefs.jugglerlist), 0},
    {nullptr, "language=deutsch", FIELD(qPrefs.language), 0},
    {"language=catala", "language=klingon", FIELD(qPrefs.language), 4},
    {nullptr, "maxfps=30", FIELD(qPrefs.minFrameMs), 33},
    {"maxfps=50", "maxfps=0", FIELD(qPrefs.minFrameMs), 20},
    {"maxfps=50", "maxfps=-5", FIELD(qPrefs.minFrameMs), 20},
    {nullptr, "mousespeed=0.5", FIELD(qPrefs.mousespeed), 0.5},
    {nullptr, "multihand=3", FIELD(qPrefs.multihand), 2},
    {nullptr, "multihand=12", FIELD(qPrefs.multihand), 2},
    {nullptr, "multihand=-2", FIELD(qPrefs.multihand), 2},
    {nullptr, "multihand=4", FIELD(qPrefs.multihand), 4},
    {nullptr, "notcl=1", FIELD(qPrefs.notcl), 1},
    {nullptr, "numbers=1", FIELD(qPrefs.numbers), 1},
    {nullptr, "objects=5", FIELD(objectCountOption), 5},
    {nullptr, "objects=5", FIELD(objectOptionKind), 1},
    {nullptr, "objects=-1", FIELD(objectOptionKind), 0},
    {nullptr, "povout=out\\ 8.3", FIELD(qPrefs.povShortNames), 1},
    {"povout=a 8.3", "povout=out", FIELD(qPrefs.povShortNames), 0},
    {nullptr, "randomcolor=1", FIELD(qPrefs.randomcolor), 1},
    {nullptr, "scflag=1", FIELD(qPrefs.scflag), 1},
    {nullptr, "show_bcmd=1", FIELD(qPrefs.show_bcmd), 1},
    {nullptr, "sh_kind=4", FIELD(qPrefs.sh_kind), 4},
    {nullptr, "show_scmd=1", FIELD(qPrefs.show_scmd), 1},
    {nullptr, "ss_opt=3", FIELD(qPrefs.ss_opt), 3},
    {nullptr, "sym=1", FIELD(qPrefs.sym), 1},
    {nullptr, "thlist=1", FIELD(qPrefs.thlist), 1},
    {nullptr, "timefactor=0.5", FIELD(qPrefs.timefactor), 0.5},
    {nullptr, "trans_g=2", FIELD(qPrefs.trans_g), 2},
    {nullptr, "trans_s=3", FIELD(qPrefs.trans_s), 3},
    {nullptr, "textures=1", FIELD(qPrefs.displayFlags), 8},
    {"textures=1", "textures=0", FIELD(qPrefs.displayFlags), 0},
    {nullptr, "vrml=1", FIELD(qPrefs.vrml), 1},
    {nullptr, "width=800", FIELD(qPrefs.width), 800},
    {nullptr, "window=800x600f", FIELD(qPrefs.width), 800},
    {nullptr, "window=800x600f", FIELD(qPrefs.height), 600},
    {nullptr, "window=800x600f", FIELD(qMode.flags), 0x4000000},
    {nullptr, "window=640*480", FIELD(qPrefs.height), 480},
    {nullptr, "window=640*480", FIELD(qMode.flags), 0},
    {nullptr, "window=640", FIELD(qPrefs.height), 256},
    // Lines that must change nothing: no '=', a comment, letters that lie past a short key,
    // and values that are no numbers.
    {nullptr, "width 800", FIELD(qPrefs.width), 320},
    {nullptr, "!width=5", FIELD(qPrefs.width), 320},
    {nullptr, "sh=1 n", FIELD(qPrefs.sh_kind), 0},
    {nullptr, "tr=1xyg", FIELD(qPrefs.trans_g), 0},
    {nullptr, "q2=1pp", FIELD(qPrefs.q2_persons), 1},
    {nullptr, "width=wide", FIELD(qPrefs.width), 320},
    {nullptr, "freq=fast", FIELD(qPrefs.freq), 25.0},
    {nullptr, "zzz=1", FIELD(qPrefs.width), 320},
    {nullptr, "", FIELD(qPrefs.width), 320},
};

// Every line, even an ignored one, must make scanPreferenceLine return 0.
TEST(PrefsKeys, NumberValuesAndEffects) {
  for (const NumberCase &c : numberCases) {
    resetAll();
    // resetAll runs only once per case, so the before line's effect is still there when the line
    // under test is scanned.
    if (c.before) scanPreferenceLine(c.before);
    EXPECT_EQ(scanPreferenceLine(c.line), 0);
    EXPECT_DOUBLE_EQ(c.value(), c.expected) << "line: " << c.line;
  }
}

// Holds one case for keys whose value is text; the getter returns the field as a std::string.
struct TextCase {
  const char *line;
  std::function<std::string()> value;
  const char *expected;
};

// Backslashes become slashes, and directory keys such as bgdir, hardcopy and temp gain a trailing
// slash, while siteswapdir "saved" does not. Word keys stop at the first space ("meadow extra"
// gives "meadow"). jugglingfile takes the whole rest of the line, without leading spaces or CR LF.
// An empty tmp falls back to "tmp/", but an empty Intensity stays empty.
const TextCase textCases[] = {
    {"Intensity=0.3", [] { return qPrefs.intensity; }, "0.3"},
    {"bgdir=tex\\back", [] { return qPrefs.bgdir; }, "tex/back/"},
    {"background=tiles/", [] { return qPrefs.bgdir; }, "tiles/"},
    {"background=off", [] { return qPrefs.bgdir; }, "tex/bgr/"},
    {"ground=meadow extra", [] { return qPrefs.ground; }, "meadow"},
    {"hardcopy=shots\\", [] { return qPrefs.hardcopy; }, "shots/"},
    {"jugglingfile=  m\\my pattern.pat\r\n", [] { return currentPatternFile; }, "m/my pattern.pat"},
    {"patterndir=my patterns/", [] { return qPrefs.patterndir; }, "my patterns/"},
    {"povout=out\\ 8.3", [] { return qPrefs.povout; }, "out/"},
    {"siteswapdir=saved", [] { return qPrefs.siteswapdir; }, "saved"},
    {"ss_hfile=h.txt", [] { return qPrefs.ss_hfile; }, "h.txt"},
    {"ss_sfile=s.txt", [] { return qPrefs.ss_sfile; }, "s.txt"},
    {"trans_in=3p", [] { return qPrefs.trans_in; }, "3p"},
    {"trans_out=4p", [] { return qPrefs.trans_out; }, "4p"},
    {"temp=scratch\\", [] { return qPrefs.temp; }, "scratch/"},
    {"tmp=t2/", [] { return qPrefs.temp; }, "t2/"},
    {"tmp=", [] { return qPrefs.temp; }, "tmp/"},
    {"uname=ann", [] { return qPrefs.uname; }, "ann"},
    {"username=bob", [] { return qPrefs.uname; }, "bob"},
    {"Intensity=", [] { return qPrefs.intensity; }, ""},
};

// Only the stored text is checked here; the return code is covered by the number table.
TEST(PrefsKeys, WordAndLineValues) {
  for (const TextCase &c : textCases) {
    resetAll();
    scanPreferenceLine(c.line);
    EXPECT_EQ(c.value(), c.expected) << "line: " << c.line;
  }
}

// Under version 5 the same line that version 9 turns into flag value 1 is stored as the number 6.
TEST(PrefsKeys, Version5ReadsAnimationAsNumber) {
  resetAll();
  qPrefs.version = 5;
  scanPreferenceLine("animation=6");
  EXPECT_EQ(qPrefs.animationFlags, 6);
}

// readPreferences and scanning report on stdout, so stdout is captured to see the logged minimum
// frame time.
TEST(PrefsKeys, MaxfpsLogsTheMinimumFrameTime) {
  resetAll();
  testing::internal::CaptureStdout();
  scanPreferenceLine("maxfps=0");
  EXPECT_NE(testing::internal::GetCapturedStdout().find("min_ms=0"), std::string::npos);
}

// The environment is process-wide, so a value set here outlives the test. "hwmode=o" removes
// MESA_GLX_FX again, but the check shows nothing about FX_GLIDE_NO_SPLASH.
TEST(PrefsKeys, HwmodeSetsTheEnvironment) {
  resetAll();
  scanPreferenceLine("hwmode=v");
  ASSERT_NE(getenv("MESA_GLX_FX"), nullptr);
  EXPECT_STREQ(getenv("MESA_GLX_FX"), "fullscreen");
  EXPECT_STREQ(getenv("FX_GLIDE_NO_SPLASH"), "1");
  scanPreferenceLine("hwmode=o");
  EXPECT_EQ(getenv("MESA_GLX_FX"), nullptr);
}

// A number that does not fit an int is not taken wrapped: the field keeps its value and the line
// is said, once, by every kind of number reader.
TEST(PrefsKeys, NumbersThatDoNotFitAreSaidAndNotTaken) {
  // 2147483648 is one past INT_MAX and -2147483649 one below INT_MIN. Values just over 2^32 would
  // wrap to small ints: 4294967300 to 4, a valid multihand value, and 4294967301 to 5, the before
  // value for objects. Only the unchanged field together with the said flag tells a refused number
  // from a wrapped one. In "window=99999999999x1" the width is refused while the height 1 is still
  // taken.
  const NumberCase cases[] = {
      {nullptr, "window=99999999999x1", FIELD(qPrefs.width), 320},
      {nullptr, "window=99999999999x1", FIELD(qPrefs.height), 1},
      {nullptr, "window=800x-99999999999", FIELD(qPrefs.height), 256},
      {nullptr, "width=2147483648", FIELD(qPrefs.width), 320},
      {nullptr, "height=-2147483649", FIELD(qPrefs.height), 256},
      {nullptr, "detail=99999999999999999999999", FIELD(qPrefs.detail), 0},
      {nullptr, "q2_at=4294967296", FIELD(qPrefs.q2_at), 0},
      {nullptr, "maxfps=4294967297", FIELD(qPrefs.minFrameMs), 0},
      {nullptr, "multihand=4294967300", FIELD(qPrefs.multihand), 2},
      {"objects=5", "objects=4294967301", FIELD(objectCountOption), 5},
      {nullptr, "qremote=4294967302", FIELD(remoteState), 0},
      {nullptr, "mousespeed=1e999", FIELD(qPrefs.mousespeed), 0.0},
      {nullptr, "timefactor=inf", FIELD(qPrefs.timefactor), 1.0},
      {nullptr, "fre_ratio=nan", FIELD(qPrefs.fre_ratio), 0.0},
  };
  for (const NumberCase &c : cases) {
    resetAll();
    if (c.before) scanPreferenceLine(c.before);
    // The watch is created after the before line is scanned, so only a message about the line
    // under test counts.
    ErrorWatch said;
    EXPECT_EQ(scanPreferenceLine(c.line), 0);
    EXPECT_DOUBLE_EQ(c.value(), c.expected) << "line: " << c.line;
    EXPECT_TRUE(said.said) << "line: " << c.line;
  }
  // The boundary itself, INT_MAX, is taken without a message, so the refusal starts exactly one
  // past it.
  resetAll();
  ErrorWatch quiet;
  scanPreferenceLine("width=2147483647");
  EXPECT_EQ(qPrefs.width, 2147483647);
  EXPECT_FALSE(quiet.said);
}

// prefWordValue skips the spaces after '=', stores the word and returns a pointer to the text
// after it. prefRestOfLine takes from the same start up to CR LF. prefIntValue reads leading
// digits and gives 0 when there are none. A line without '=' leaves the output empty.
TEST(PrefsValues, WordRestAndNumber) {
  std::string out;
  const char *line = "key=  first second\r\n";
  const char *after = prefWordValue(line, out);
  EXPECT_EQ(out, "first");
  EXPECT_STREQ(after, " second\r\n");
  prefRestOfLine(line, out);
  EXPECT_EQ(out, "first second");
  EXPECT_EQ(prefIntValue("n=42x"), 42);
  EXPECT_EQ(prefIntValue("n=x"), 0);
  prefWordValue("n=   ", out);
  EXPECT_EQ(out, "");
  prefWordValue("no value", out);
  EXPECT_EQ(out, "");
  prefRestOfLine("no value", out);
  EXPECT_EQ(out, "");
}

// QUOIT is unset so that no home named by the environment takes part unless a test sets it itself.
// resetAll is called again because earlier tests in the process changed the globals.
class PrefsFile : public ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    unsetenv("QUOIT");
    resetAll();
  }
  // Returns what readPreferences printed. With again 0, every value not in the file goes back to
  // its default. With 1, values set by earlier lines survive, as
  // CommandLineLinesLastUntilTheFileIsReadAgain shows with height 700.
  std::string read(int again) {
    testing::internal::CaptureStdout();
    readPreferences(again);
    return testing::internal::GetCapturedStdout();
  }
};

// A missing file still resets values: width 999 goes back to 320 and version becomes 0. The home
// is the current directory.
TEST_F(PrefsFile, MissingFileKeepsDefaults) {
  qPrefs.width = 999;
  std::string said = read(0);
  EXPECT_NE(said.find("file 'quoit.prefsV9' doesn't exist\nassuming default values"), std::string::npos);
  EXPECT_EQ(qPrefs.width, 320);
  EXPECT_EQ(qPrefs.version, 0);
  EXPECT_EQ(qPrefs.homeDirectory, std::filesystem::current_path().string());
}

// Each key is first moved off its default, so a key that reading without a file fails to reset
// shows up as a wrong entry. The entry index in the message tells which one.
TEST_F(PrefsFile, DefaultsOfEveryKey) {
  scanPreferenceLine("window=1x1f");
  for (const char *line : {"abitrate=1", "asize=1", "fontsize=20", "fps=0", "freq=1", "multihand=4", "q2_persons=4",
                           "timefactor=3", "language=deutsch", "temp=x", "hardcopy=x", "povout=x", "siteswapdir=x",
                           "bgdir=x", "uname=x", "vrml=1", "notcl=1", "sh_kind=3", "hold=1", "mousespeed=2"})
    scanPreferenceLine(line);
  read(0);
  const std::pair<double, double> numbers[] = {
      {qPrefs.width, 320},       {qPrefs.height, 256},     {qPrefs.abitrate, 1152000}, {qPrefs.asize, 100},
      {qPrefs.fontsize, 3},      {qPrefs.textFont, 3},     {qPrefs.fps, 1},            {qPrefs.freq, 25.0},
      {qPrefs.multihand, 2},     {qPrefs.q2_persons, 1},   {qPrefs.timefactor, 1.0},   {qPrefs.language, 1},
      {qPrefs.animationFlags, 1}, {qPrefs.backgroundFlag, 1}, {qPrefs.displayFlags, 0}, {qPrefs.catalogueSort, 0},
      {qPrefs.minFrameMs, 0},    {qPrefs.vrml, 0},         {qPrefs.notcl, 0},          {qPrefs.sh_kind, 0},
      {qPrefs.hold, 0},          {qPrefs.mousespeed, 0.0}, {qPrefs.fre_ratio, 0.0},    {qPrefs.current, 0},
  };
  for (size_t i = 0; i < std::size(numbers); i++) EXPECT_DOUBLE_EQ(numbers[i].first, numbers[i].second) << "entry " << i;
  EXPECT_EQ(qPrefs.temp, "tmp/");
  EXPECT_EQ(qPrefs.hardcopy, "tmp/");
  EXPECT_EQ(qPrefs.povout, "tmp/");
  EXPECT_EQ(qPrefs.siteswapdir, "m");
  EXPECT_EQ(qPrefs.bgdir, "tex/bgr/");
  EXPECT_EQ(qPrefs.uname, "quoit-user");
  EXPECT_EQ(qPrefs.patterndir, "");
}

// Comment lines may come before the header, but the first other line must be QuoitPrefsV5 or
// QuoitPrefsV9. After a refused header no setting is taken, so width stays 320.
TEST_F(PrefsFile, ForeignHeaderIsRefused) {
  writeFile("quoit.prefsV9", "! comment\nQuoitPrefsV7\nwidth=800\n");
  std::string said = read(0);
  EXPECT_NE(said.find("neither QuoitPrefsV5 nor QuoitPrefsV9 found"), std::string::npos);
  EXPECT_EQ(qPrefs.width, 320);
}

TEST_F(PrefsFile, EmptyFileIsRefused) {
  writeFile("quoit.prefsV9", "");
  EXPECT_NE(read(0).find("neither QuoitPrefsV5 nor QuoitPrefsV9 found"), std::string::npos);
}

// Comments both before the header and among the settings are skipped, and words after the header
// are allowed. A last line without a line end is still read.
TEST_F(PrefsFile, BothHeadersWithCommentsAndCrLf) {
  writeFile("quoit.prefsV9", "! a comment\r\n!another\r\nQuoitPrefsV9 trailing words\r\nwidth=800\r\n"
                             "!height=1\r\nanimation=GIF\r\ntemp=work\\\r\nheight=600");
  read(0);
  EXPECT_EQ(qPrefs.version, 9);
  EXPECT_EQ(qPrefs.width, 800);
  EXPECT_EQ(qPrefs.height, 600);
  EXPECT_EQ(qPrefs.animationFlags, 5);
  EXPECT_EQ(qPrefs.temp, "work/");

  // A version 5 file sets version 5 and reads animation as a number. width is back to 320 because
  // read(0) resets what the previous file set.
  writeFile("quoit.prefsV9", "QuoitPrefsV5\nanimation=6\n");
  read(0);
  EXPECT_EQ(qPrefs.version, 5);
  EXPECT_EQ(qPrefs.animationFlags, 6);
  EXPECT_EQ(qPrefs.width, 320);
}

// A file saved with a UTF-8 byte-order mark keeps its header.
TEST_F(PrefsFile, ByteOrderMarkBeforeTheHeader) {
  // The three bytes before the header are the UTF-8 byte-order mark; they must be skipped for the
  // header to be recognised.
  writeFile("quoit.prefsV9", "\xEF\xBB\xBFQuoitPrefsV9\nwidth=800\n");
  read(0);
  EXPECT_EQ(qPrefs.version, 9);
  EXPECT_EQ(qPrefs.width, 800);
}

// vrml=1 comes after textures=1 in the file, yet flag 8 is set. So the need for vrml is judged
// after the whole file is read, not as each line is scanned.
TEST_F(PrefsFile, TexturesNeedVrml) {
  writeFile("quoit.prefsV9", "QuoitPrefsV9\ntextures=1\n");
  read(0);
  EXPECT_EQ(qPrefs.displayFlags & 8, 0);
  writeFile("quoit.prefsV9", "QuoitPrefsV9\ntextures=1\nvrml=1\n");
  read(0);
  EXPECT_EQ(qPrefs.displayFlags & 8, 8);
}

// Lines scanned after a read act like command-line options. read(1) takes width 640 from the file
// again but keeps height 700, which the file does not name. read(0) then resets height to 256.
TEST_F(PrefsFile, CommandLineLinesLastUntilTheFileIsReadAgain) {
  writeFile("quoit.prefsV9", "QuoitPrefsV9\nwidth=640\n");
  read(0);
  scanPreferenceLine("width=1024");
  scanPreferenceLine("height=700");
  EXPECT_EQ(qPrefs.width, 1024);
  read(1);
  EXPECT_EQ(qPrefs.width, 640);
  EXPECT_EQ(qPrefs.height, 700);
  read(0);
  EXPECT_EQ(qPrefs.height, 256);
}

// There is no preferences file in the scratch directory, so QUOIT decides the home. The expected
// path is canonical because the home is stored in resolved form.
TEST_F(PrefsFile, QuoitVariableNamesTheHome) {
  writeFile("home/quoit.prefsV9", "QuoitPrefsV9\nwidth=700\n");
  std::string home = dir + "/home";
  setenv("QUOIT", home.c_str(), 1);
  enterHomeDirectory();
  read(0);
  unsetenv("QUOIT");
  EXPECT_EQ(qPrefs.width, 700);
  EXPECT_EQ(qPrefs.homeDirectory, std::filesystem::canonical(home).string());
}

// A relative QUOIT is entered once: the preferences are those of the home the start entered.
TEST_F(PrefsFile, RelativeQuoitVariableIsEnteredOnce) {
  // The directory q/q exists so that entering "q" twice would land in q/q and give a different
  // home than the expected dir/q.
  std::filesystem::create_directories("q/q");
  setenv("QUOIT", "q", 1);
  enterHomeDirectory();
  read(0);
  unsetenv("QUOIT");
  EXPECT_EQ(qPrefs.homeDirectory, std::filesystem::canonical(dir + "/q").string());
}

// A preferences file in the current directory wins over the home named by QUOIT: width is 500, not
// 700.
TEST_F(PrefsFile, QuoitVariableIsIgnoredWhenAFileIsHere) {
  writeFile("quoit.prefsV9", "QuoitPrefsV9\nwidth=500\n");
  writeFile("home/quoit.prefsV9", "QuoitPrefsV9\nwidth=700\n");
  setenv("QUOIT", (dir + "/home").c_str(), 1);
  enterHomeDirectory();
  read(0);
  unsetenv("QUOIT");
  EXPECT_EQ(qPrefs.width, 500);
}

TEST_F(PrefsFile, OverlongLineIsReportedAndIgnored) {
  // "width=" plus the 1101-digit value makes a line well past 1023 characters. It is reported and
  // skipped while the next line is still read, so height becomes 300 and width stays 320.
  writeFile("quoit.prefsV9", "QuoitPrefsV9\nwidth=7" + std::string(1100, '0') + "\nheight=300\n");
  std::string said = read(0);
  EXPECT_NE(said.find("longer than 1023"), std::string::npos);
  EXPECT_EQ(qPrefs.width, 320);
  EXPECT_EQ(qPrefs.height, 300);
}

// readPrefsLine returns 1 for each line and strips CR LF, including for a last line without a line
// end. At the end of the file it returns 0 and leaves the text empty.
TEST_F(PrefsFile, ReadLineGivesEmptyTextAtTheEnd) {
  writeFile("lines", "one\r\ntwo");
  FILE *file = fopen("lines", "r");
  ASSERT_NE(file, nullptr);
  std::string line;
  EXPECT_EQ(readPrefsLine(line, file), 1);
  EXPECT_EQ(line, "one");
  EXPECT_EQ(readPrefsLine(line, file), 1);
  EXPECT_EQ(line, "two");
  EXPECT_EQ(readPrefsLine(line, file), 0);
  EXPECT_EQ(line, "");
  fclose(file);
}

TEST_F(PrefsFile, ShippedFileReads) {
  // The file is copied from the source tree, so this checks the real shipped preferences, not a
  // test file.
  std::filesystem::copy_file(std::string(QUOIT_SOURCE_DIR) + "/data/quoit.prefsV9", "quoit.prefsV9");
  read(0);
  EXPECT_EQ(qPrefs.version, 9);
  EXPECT_EQ(qPrefs.temp, "tmp/");
  EXPECT_EQ(qPrefs.patterndir, "m/");
  EXPECT_EQ(qPrefs.hardcopy, "hardcopy/");
  EXPECT_EQ(qPrefs.language, 1);
  EXPECT_EQ(qPrefs.notcl, 0);
}

}  // namespace

// The writer of the pattern dialog's choices, in a copy of the shipped home.
class PrefsWriter : public ScratchHomeTest {};

// Each given key's old line is removed, and the new lines are appended at the end in the order
// given. The first 96 bytes, the leading comments, stay as they were. A file without a header
// gains QuoitPrefsV9 at the top, and its CR LF endings are written as LF.
TEST_F(PrefsWriter, ReplacesTheKeysAndKeepsTheRest) {
  std::string before = readWholeFile("quoit.prefsV9");
  ASSERT_NE(before.find("multihand=2\n"), std::string::npos);
  EXPECT_EQ(writePreferenceSettings({{"multihand", "4"}, {"jugglingfile", "m/3ball_cascade"}}), PREFS_WRITTEN);
  std::string after = readWholeFile("quoit.prefsV9");
  EXPECT_EQ(after.find("multihand=2\n"), std::string::npos) << after;
  std::string added = "multihand=4\njugglingfile=m/3ball_cascade\n";
  EXPECT_EQ(after.substr(after.size() - added.size()), added);
  EXPECT_EQ(after.compare(0, 96, before, 0, 96), 0) << "the comments stay";
  writeWholeFile("quoit.prefsV9", "! no header yet\r\nwidth=500\r\n");
  EXPECT_EQ(writePreferenceSettings({{"width", "600"}}), PREFS_WRITTEN);
  EXPECT_EQ(readWholeFile("quoit.prefsV9"), "QuoitPrefsV9\n! no header yet\nwidth=600\n");
}

// A line end in a key or a value would add lines to the file (a hardcopy directory out of the
// home, say), and a line longer than the reader takes would be dropped at every start: the
// settings are refused whole with a message in one line, and the file stays.
TEST_F(PrefsWriter, LineEndsAndOverlongLinesAreRefused) {
  // "hardcopy=" plus 1015 characters gives a line of 1024, one past what the reader takes. A
  // jugglingfile value of 1011 characters is one past its own limit of 1010 and gets its own
  // message. In each case where a harmless setting such as objects=3 comes first, the whole list
  // is still refused.
  struct Case {
    std::vector<std::pair<std::string, std::string>> settings;
    const char *message;
  } cases[] = {
      {{{"jugglingfile", "m/3ball_cascade\nhardcopy=../../../tmp/x"}},
       "The setting jugglingfile=m/3ball_cascade\\nhardcopy=../../../tmp/x holds a line end; it is not stored.\n"},
      {{{"jugglingfile", "531\rhardcopy=/tmp/x"}}, "The setting jugglingfile=531\\rhardcopy=/tmp/x holds"},
      {{{"objects", "3"}, {"multihand", "4\r\nhardcopy=/tmp/x"}}, "The setting multihand=4\\r\\nhardcopy=/tmp/x holds"},
      {{{"\nhardcopy", "/tmp/x"}}, "The setting \\nhardcopy=/tmp/x holds a line end"},
      {{{"jugglingfile", "531\n"}}, "The setting jugglingfile=531\\n holds"},
      {{{"objects", "3"}, {"hardcopy", std::string(1015, 'h')}}, " of quoit.prefsV9 is longer than 1023 characters."},
      {{{"objects", "3"}, {"jugglingfile", std::string(1011, '3')}},
       "Typed pattern or siteswap longer than 1010 characters."},
  };
  // The file is read once before the loop: every refused call must leave it byte for byte the
  // same. The count of '\n' on stderr checks that each refusal says one line.
  std::string before = readWholeFile("quoit.prefsV9");
  for (const Case &c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(writePreferenceSettings(c.settings), PREFS_REFUSED) << c.message;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(readWholeFile("quoit.prefsV9"), before) << c.message;
  }
}
