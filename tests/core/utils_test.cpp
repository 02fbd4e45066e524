/*
 * Unit tests of the core path, text and file helpers: file nodes and directory parts, pattern-file
 * arguments, blank and word skipping, throw characters, file existence and copying, and numbered
 * output names. The file tests run on the ScratchDir fixture and use relative names. NumberedNames
 * also resets the global qPrefs and sets currentPatternFile before each test, because
 * numberedFileName reads both.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>

#include "core/prefs.h"
#include "core/runstate.h"
#include "core/userfiles.h"
#include "core/utils.h"
#include "scratch_dir.h"

namespace {

TEST(Paths, FileNode) {
  const struct {
    const char *path;
    int strip;
    const char *node;
  } cases[] = {
      {"m\\12\\abc.pat", 1, "abc"}, {"m\\12\\abc.pat", 0, "abc.pat"}, {"plain", 1, "plain"},
      {"a/b.c/d", 1, "d"},          {"dir/x.tar.gz", 1, "x.tar"},     {"dir/", 0, ""},
      {"", 0, ""},                  {"c:name.pat", 1, "c:name"},
  };
  // Both '/' and '\\' end a directory here, but ':' does not. Strip 1 drops only the last
  // extension ("x.tar.gz" gives "x.tar"), and a dot inside a directory name is never taken as one.
  for (const auto &c : cases) EXPECT_STREQ(qGetFileNode(c.path, c.strip), c.node) << c.path;
  // A strip value other than 0 or 1 yields nullptr, not a name.
  EXPECT_EQ(qGetFileNode("a/b", 2), nullptr);
  std::string longPath = std::string(300, 'd') + "/" + std::string(260, 'n') + ".pat";
  // A 260-character node comes back whole, even behind a 300-character directory.
  EXPECT_EQ(std::string(qGetFileNode(longPath.c_str(), 1)), std::string(260, 'n'));
}

TEST(Paths, DirectoryPart) {
  // A '\\' is a character of a name, as the file system has it: a folder "a\\b" holds "c.txt".
  EXPECT_EQ(directoryOfPath("a/b\\c.txt"), "a/");
  // Unlike qGetFileNode, only '/' splits here. The trailing slash is kept, and a name with no
  // slash has an empty directory.
  EXPECT_EQ(directoryOfPath("a\\b/c.txt"), "a\\b/");
  EXPECT_EQ(directoryOfPath("name"), "");
  EXPECT_EQ(directoryOfPath("/"), "/");
  std::string longDir = std::string(400, 'x') + "/";
  EXPECT_EQ(directoryOfPath(longDir + "f"), longDir);
}

TEST(Paths, PatternFileArgument) {
  // A name made only of digits gains the "m/" prefix; any other name is returned unchanged.
  EXPECT_EQ(patternFileArgument("531"), "m/531");
  EXPECT_EQ(patternFileArgument("531"), "m/531");
  EXPECT_EQ(patternFileArgument("x531"), "x531");
  EXPECT_EQ(patternFileArgument(""), "");
}

TEST(Text, BackslashToSlash) {
  char text[] = "a\\b\\\\c/d";
  // The source and target may be the same buffer. A doubled backslash becomes "//" and is not
  // merged into one slash.
  backslashToSlash(text, text);
  EXPECT_STREQ(text, "a/b//c/d");
  EXPECT_EQ(backslashToSlash(std::string("tmp\\")), "tmp/");
}

TEST(Text, StripTrailingSpace) {
  const struct {
    const char *in, *out;
  } cases[] = {{"abc \t\r\n", "abc"}, {"   ", ""}, {"", ""}, {" a b ", " a b"}};
  for (const auto &c : cases) {
    char buffer[32];
    // The literals are read-only, so each case is copied into a writable buffer first.
    snprintf(buffer, sizeof buffer, "%s", c.in);
    stripTrailingSpace(buffer);
    EXPECT_STREQ(buffer, c.out) << '"' << c.in << '"';
  }
}

TEST(Text, SkipSpaceAndWords) {
  EXPECT_STREQ(skipSpace(" \t\n x y"), "x y");
  EXPECT_STREQ(skipSpace(""), "");
  const struct {
    const char *text;
    int n;
    const char *rest;
  } cases[] = {
      {"a  b c", 2, "c"}, {"a  b c", 0, "a  b c"}, {"a b", 5, ""}, {"a\tb\nc", 1, "b\nc"}, {"", 3, ""},
  };
  // Each skipped word takes the blanks after it with it. Asking for more words than the text holds
  // gives the empty end rather than failing.
  for (const auto &c : cases) EXPECT_STREQ(skipWords(c.text, c.n), c.rest) << c.text << " " << c.n;
}

TEST(Text, ThrowCharacter) {
  const struct {
    char c;
    int side;
    const char *text;
  } cases[] = {
      {'5', 0, "5x"}, {'5', 1, "5"}, {'3', 0, "3"}, {'3', 1, "3x"}, {'4', 0, "4"},
      {'4', 1, "4"},  {'b', 1, "bx"}, {'b', 0, "b"}, {'9', 0, "9x"}, {'0', 0, "0"},
  };
  // Per these cases, even values never get an "x". 5 and 9 get one on side 0, while 3 and b get
  // one on side 1.
  for (const auto &c : cases) EXPECT_STREQ(throwCharacter(c.c, c.side), c.text) << c.c << " side " << c.side;
}

using Files = ScratchDir;

TEST_F(Files, FileExists) {
  writeFile("f", "x");
  mkdir("d", 0777);
  EXPECT_TRUE(fileExists("f"));
  // Only a regular file counts; a directory reports false.
  EXPECT_FALSE(fileExists("d"));
  EXPECT_FALSE(fileExists("missing"));
}

TEST_F(Files, CopyFile) {
  using namespace std::string_literals;
  // The "s" suffix keeps the embedded NUL, so the 24 bytes are 10 + 9 + 1 + 4. CR, LF and NUL must
  // all survive the copy.
  const std::string text = "line one\r\nline two\n\0tail"s;
  ASSERT_EQ(text.size(), 24u);
  writeFile("source", text);
  EXPECT_EQ(copyFile("target", "source"), COPY_OK);
  EXPECT_EQ(readFile("target"), text);

  writeFile("empty", "");
  EXPECT_EQ(copyFile("empty-copy", "empty"), COPY_OK);
  EXPECT_TRUE(std::filesystem::exists("empty-copy"));
  EXPECT_EQ(readFile("empty-copy"), "");

  // A missing source must not leave an empty target behind.
  EXPECT_EQ(copyFile("never", "missing"), COPY_NO_SOURCE);
  EXPECT_FALSE(std::filesystem::exists("never"));
  EXPECT_EQ(copyFile("no/such/dir/target", "source"), COPY_NO_TARGET);
}

class NumberedNames : public ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    // Default prefs stop earlier tests from leaking. "cascade" is the node taken from
    // currentPatternFile.
    qPrefs = QuoitPrefs();
    qPrefs.hardcopy = "shots/";
    qPrefs.povout = "pov/";
    currentPatternFile = "m/12/cascade.pat";
  }
};

TEST_F(NumberedNames, HardcopySkipsExistingFiles) {
  writeFile("shots/cascade-0.png", "x");
  writeFile("shots/cascade-1.png", "x");
  std::string name;
  // Numbers 0 and 1 already exist, so 2 is used and 3 is returned as the next number.
  EXPECT_EQ(numberedFileName(name, 0, NUMBERED_HARDCOPY, "png"), 3);
  EXPECT_EQ(name, "shots/cascade-2.png");
  EXPECT_EQ(numberedFileName(name, 5, NUMBERED_HARDCOPY, "png"), 6);
  EXPECT_EQ(name, "shots/cascade-5.png");
}

TEST_F(NumberedNames, PovrayDirectory) {
  std::string name;
  EXPECT_EQ(numberedFileName(name, 0, NUMBERED_POVRAY, "pov"), 1);
  EXPECT_EQ(name, "pov/cascade-0.pov");
}

TEST_F(NumberedNames, ImageSequenceReplacesAnOldFile) {
  writeFile("shots/cascade-007.ppm", "old");
  std::string name;
  // An image sequence pads the number to three digits and deletes the old file instead of skipping
  // it.
  EXPECT_EQ(numberedFileName(name, 7, NUMBERED_IMAGE_SEQUENCE, "ppm"), 8);
  EXPECT_EQ(name, "shots/cascade-007.ppm");
  EXPECT_FALSE(std::filesystem::exists(name));
}

TEST_F(NumberedNames, OtherKindsDoNothing) {
  std::string name = "previous";
  // An unknown kind clears the name and returns the number unchanged.
  EXPECT_EQ(numberedFileName(name, 4, 553, "png"), 4);
  EXPECT_EQ(name, "");
}

}  // namespace
