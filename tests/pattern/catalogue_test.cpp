// Pattern catalogue and stepping: listing and sorting a directory, next, previous and random
// steps with their wraps, positioning, the kind filters and the converter list "q2.out".
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <set>

#include "core/localtext.h"
#include "core/runstate.h"
#include "core/prefs.h"
#include "core/random.h"
#include "core/userfiles.h"
#include "core/utils.h"
#include "pattern/catalogue.h"
#include "tests/support/quoit_test_support.h"
#include "tests/support/scratch_home.h"

namespace fs = std::filesystem;

class Catalogue : public ScratchHomeTest {
 protected:
  void SetUp() override {
    ScratchHomeTest::SetUp();
    qPrefs.catalogueSort = 1;
    qPrefs.current = 0;
    qPrefs.q2_at = 0;
    qPrefs.q2_persons = 1;
    GetAllPatterns(nullptr, CATALOGUE_FREE, nullptr);
  }
  void TearDown() override {
    GetAllPatterns(nullptr, CATALOGUE_FREE, nullptr);
    // KindFilters sets these globals directly. Zeroing them here keeps later tests from starting
    // with a filter on.
    bounceFilter = passingFilter = multiplexFilter = 0;
    ScratchHomeTest::TearDown();
  }
  // Writes each named file with one line, then lists and sorts. With an empty list it only lists
  // what is already there, which is how the tests reach the sample directory m.
  void listDirectory(const char *directory, std::initializer_list<const char *> files) {
    fs::create_directories(directory);
    for (const char *name : files) writeWholeFile(std::string(directory) + "/" + name, "x\n");
    GetAllPatterns(directory, CATALOGUE_LIST, nullptr);
    GetAllPatterns(directory, CATALOGUE_SORT, nullptr);
  }
  std::vector<std::string> entries() {
    std::vector<std::string> names;
    for (int i = 0; i < catalogueCount(); i++) names.push_back(catalogueEntry(i));
    return names;
  }
  // The text and wrap result of one step.
  std::pair<std::string, int> step(int operation) {
    // The sentinel shows whether the step wrote anything: on an empty catalogue it comes back
    // unchanged. The returned int is 1 when the step wrapped past an end, otherwise 0.
    std::string text = "unchanged";
    int wrapped = GetAllPatterns(nullptr, operation, &text);
    return {text, wrapped};
  }
};

TEST_F(Catalogue, ListingSkipsBackupsAndDirectoriesAndSortsByRule) {
  fs::create_directories("d/sub");
  listDirectory("d", {"3b.pat", "10x.pat", "Zz", "abc~"});
  // The backup name abc~ and the subdirectory sub are left out, and entries are bare names. Under
  // rule 1 the leading numbers compare by value, so 3b comes before 10x.
  EXPECT_EQ(entries(), (std::vector<std::string>{"3b.pat", "10x.pat", "Zz"}));
  qPrefs.catalogueSort = 2;
  GetAllPatterns(nullptr, CATALOGUE_SORT, nullptr);
  EXPECT_EQ(entries(), (std::vector<std::string>{"10x.pat", "3b.pat", "Zz"}));
  // Listing again starts a new catalogue.
  GetAllPatterns("d", CATALOGUE_LIST, nullptr);
  // The count is three, not six: a second listing replaces the catalogue instead of adding to it.
  EXPECT_EQ(catalogueCount(), 3);
}

// A save that was killed leaves its temporary file beside the pattern; the listing skips it.
TEST_F(Catalogue, ListingSkipsTheTemporaryFileOfAKilledSave) {
  listDirectory("d", {"3ball_cascade", "3ball_cascade.quoit"});
  pid_t child = startSlowSave("d/3ball_cascade", [] {});
  ASSERT_GT(child, 0);
  // SIGKILL ends the child midway, so it cannot remove its own temporary file. waitpid reaps it so
  // the directory is settled before listing.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  ASSERT_EQ(namesBeside("d/3ball_cascade").size(), 2u);
  GetAllPatterns("d", CATALOGUE_LIST, nullptr);
  GetAllPatterns("d", CATALOGUE_SORT, nullptr);
  EXPECT_EQ(entries(), (std::vector<std::string>{"3ball_cascade", "3ball_cascade.quoit"}));
}

// Only the sign is checked. Under rule 1, numbers compare by value (0a before 10b), and letters
// compare without regard to case (7a before 7B, abc equal to ABC). Zz sorts after 10x.pat. Rule 0
// puts 3b after 10x.
TEST_F(Catalogue, ComparePatternNames) {
  struct Case {
    int sort;
    const char *a, *b;
    int sign;
  } cases[] = {
      {1, "3b", "10x", -1}, {1, "10x", "3b", 1}, {1, "7a", "7B", -1}, {1, "0a", "10b", -1},
      {1, "abc", "ABC", 0}, {0, "3b", "10x", 1},  {2, "b", "A", 1},    {1, "Zz", "10x.pat", 1},
  };
  for (const Case &c : cases) {
    qPrefs.catalogueSort = c.sort;
    int result = comparePatternNames(c.a, c.b);
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " " << c.b << " sort " << c.sort;
  }
}

// The real pattern directory: next walks it in order and wraps to the first entry, after which
// the walk goes on with the second.
TEST_F(Catalogue, NextWalksTheSamplesAndWraps) {
  GetAllPatterns("m/", CATALOGUE_LIST, nullptr);
  GetAllPatterns("m/", CATALOGUE_SORT, nullptr);
  std::vector<std::string> names = entries();
  ASSERT_EQ(names.size(), 10u);
  EXPECT_EQ(names.front(), "3ball_cascade");
  EXPECT_EQ(names.back(), "9club_feed_pass");
  for (const std::string &name : names) EXPECT_EQ(step(CATALOGUE_NEXT), std::make_pair("m/" + name, 0));
  // Stepping past the last entry returns the first with wrap 1. The following step reports 0, so
  // each wrap is flagged once.
  EXPECT_EQ(step(CATALOGUE_NEXT), std::make_pair("m/" + names[0], 1));
  EXPECT_EQ(step(CATALOGUE_NEXT), std::make_pair("m/" + names[1], 0));
}

TEST_F(Catalogue, PreviousGoesBackAndWrapsToTheLast) {
  listDirectory("m", {});
  std::vector<std::string> names = entries();
  const size_t last = names.size() - 1;
  std::string text = "m/" + names[1];
  // The cursor lands one past names[1], so previous returns names[0], the entry before the one
  // just named.
  GetAllPatterns(nullptr, CATALOGUE_AFTER_NAME, &text);
  EXPECT_EQ(catalogueCursor(), 2);
  EXPECT_EQ(step(CATALOGUE_PREVIOUS), std::make_pair("m/" + names[0], 0));
  EXPECT_EQ(step(CATALOGUE_PREVIOUS), std::make_pair("m/" + names[last], 1));
  EXPECT_EQ(step(CATALOGUE_PREVIOUS), std::make_pair("m/" + names[last - 1], 0));
  // After a wrap to the last entry, next wraps to the first.
  step(CATALOGUE_PREVIOUS);
  // Trace: entry last - 1 was shown. Previous shows last - 2, this next shows last - 1, and the
  // next two show last (wrap 0) and entry 0 (wrap 1).
  step(CATALOGUE_NEXT);
  EXPECT_EQ(step(CATALOGUE_NEXT), std::make_pair("m/" + names[last], 0));
  EXPECT_EQ(step(CATALOGUE_NEXT), std::make_pair("m/" + names[0], 1));
}

TEST_F(Catalogue, OneEntryAndNoEntry) {
  listDirectory("one", {"only"});
  qSeedRandom(7);
  for (int operation : {CATALOGUE_NEXT, CATALOGUE_PREVIOUS, CATALOGUE_RANDOM, CATALOGUE_NEXT, CATALOGUE_RANDOM})
    EXPECT_EQ(step(operation).first, "one/only") << operation;
  GetAllPatterns(nullptr, CATALOGUE_FREE, nullptr);
  listDirectory("none", {});
  for (int operation : {CATALOGUE_NEXT, CATALOGUE_PREVIOUS, CATALOGUE_RANDOM})
    EXPECT_EQ(step(operation), std::make_pair(std::string("unchanged"), 0)) << operation;
}

// In each round of catalogueCount() draws no entry comes twice. Three rounds check that this holds
// again after each round is used up.
TEST_F(Catalogue, RandomDrawsEveryEntryOnceARound) {
  listDirectory("m", {});
  qSeedRandom(12345);
  for (int round = 0; round < 3; round++) {
    std::set<std::string> drawn;
    for (int i = 0; i < catalogueCount(); i++) drawn.insert(step(CATALOGUE_RANDOM).first);
    EXPECT_EQ(int(drawn.size()), catalogueCount()) << "round " << round;
  }
}

TEST_F(Catalogue, PositionByNumberAndByName) {
  listDirectory("n", {"3a", "5b", "5c", "7c", "x"});
  struct Case {
    const char *text;
    int operation, cursor;
  } cases[] = {
      {"5", CATALOGUE_AT_NUMBER, 1},     {"4", CATALOGUE_AT_NUMBER, 1},       {"7", CATALOGUE_AT_NUMBER, 3},
      {"8", CATALOGUE_AT_NUMBER, 0},     {"n/x", CATALOGUE_AT_NUMBER, 4},     {"m/5c", CATALOGUE_AT_NUMBER, 2},
      {"5d", CATALOGUE_AT_NUMBER, 1},    {"n/5b", CATALOGUE_AFTER_NAME, 2},   {"x", CATALOGUE_AFTER_NAME, 5},
      {"n/none", CATALOGUE_AFTER_NAME, 0},
  };
  // The catalogue is 3a 5b 5c 7c x. By number, the cursor goes to the first entry whose number is
  // at least the one given (4 and 5 give 1, 7 gives 3), or to 0 when none is that high. A name in
  // the catalogue is found by name whatever its directory (n/x gives 4, m/5c gives 2), while 5d,
  // not in it, gives 1 like 5. By name, the cursor goes one past the match (x gives 5, the count),
  // or to 0 without a match.
  for (const Case &c : cases) {
    std::string text = c.text;
    GetAllPatterns(nullptr, c.operation, &text);
    EXPECT_EQ(catalogueCursor(), c.cursor) << c.text;
  }
  std::string start = "5";
  // Positioning by number leaves the cursor on the found entry, so next returns 5b itself.
  GetAllPatterns(nullptr, CATALOGUE_AT_NUMBER, &start);
  EXPECT_EQ(step(CATALOGUE_NEXT).first, "n/5b");
}

TEST_F(Catalogue, OverlongNamesAreReportedNotCut) {
  // A name CATALOGUE_NAME_SIZE characters long is left out rather than stored shortened. A
  // directory path of that length lists nothing.
  std::string longName(CATALOGUE_NAME_SIZE, 'a');
  fs::create_directories("d");
  writeWholeFile("d/" + longName, "x");
  writeWholeFile("d/short", "x");
  GetAllPatterns("d", CATALOGUE_LIST, nullptr);
  EXPECT_EQ(entries(), std::vector<std::string>{"short"});
  GetAllPatterns(nullptr, CATALOGUE_FREE, nullptr);
  GetAllPatterns(longName.c_str(), CATALOGUE_LIST, nullptr);
  EXPECT_EQ(catalogueCount(), 0);
  EXPECT_EQ(GetAllPatterns(nullptr, 9, nullptr), 0);
}

// The cases show 1 keeping only names of that kind and 2 dropping them, matched regardless of
// case. A name ending in ~ fails even with every filter 0. x.pps fails the passing filter while
// x_pps.pat passes.
TEST_F(Catalogue, KindFilters) {
  struct Case {
    int bounce, passing, multiplex;
    const char *path;
    int pass;
  } cases[] = {
      {0, 0, 0, "m/3ball_cascade", 1},       {1, 0, 0, "m/3ball_cascade", 0},  {1, 0, 0, "m/3ball_Forced_BOUNCE", 1},
      {2, 0, 0, "m/3ball_forced_bounce", 0}, {0, 1, 0, "m/9club_feed_pass", 1}, {0, 2, 0, "m/6club_2count_pass", 0},
      {0, 1, 0, "m/x.pps", 0},               {0, 1, 0, "m/x_pps.pat", 1},       {0, 0, 1, "m/4ball_32_3_mplex", 1},
      {0, 0, 2, "m/multi", 0},               {0, 0, 0, "m/backup~", 0},         {1, 1, 1, "m/bounce_pass_mult", 1},
  };
  // A null path with 1 zeroes filterPassCount and returns 0. Each passing check adds one to that
  // count, which is then compared with the expected passes.
  patternKindFilter(nullptr, 1);
  int passed = 0;
  for (const Case &c : cases) {
    bounceFilter = c.bounce;
    passingFilter = c.passing;
    multiplexFilter = c.multiplex;
    EXPECT_EQ(patternKindFilter(c.path, 0), c.pass) << c.path;
    passed += c.pass;
  }
  EXPECT_EQ(filterPassCount, passed);
  EXPECT_EQ(patternKindFilter(nullptr, 1), 0);
  EXPECT_EQ(filterPassCount, 0);
}

// The texts are string literals in read-only memory: changing them would crash.
TEST_F(Catalogue, ContainsIgnoreCaseLeavesItsTextsAlone) {
  EXPECT_EQ(containsIgnoreCase("Nine CLUB Feed", "feed"), 1);
  EXPECT_EQ(containsIgnoreCase("nine club feed", "FEED"), 1);
  EXPECT_EQ(containsIgnoreCase("cascade", "pass"), 0);
  EXPECT_EQ(containsIgnoreCase("", "pass"), 0);
  EXPECT_STREQ(keepCase("KeepMe"), "KeepMe");
}

TEST_F(Catalogue, SiteswapDigitValue) {
  struct Case {
    int character, value;
  } cases[] = {{'0', 0}, {'9', 9}, {'a', 10}, {'A', 10}, {'z', 35}, {'Z', 35}, {'b', 11}};
  for (const Case &c : cases) EXPECT_EQ(siteswapDigitValue(c.character), c.value) << char(c.character);
}

TEST_F(Catalogue, StepPatternInCatalogueMode) {
  for (int command : {STEP_NEXT, STEP_PREVIOUS}) {
    restartRequest = 0;
    patternStepped = 0;
    // In catalogue mode stepPattern only records the step: it sets the next action and raises
    // restartRequest and patternStepped.
    stepPattern(command);
    EXPECT_EQ(nextPatternAction, command == STEP_NEXT ? ACTION_NEXT : ACTION_PREVIOUS);
    EXPECT_EQ(restartRequest, 1);
    EXPECT_EQ(patternStepped, 1);
  }
  qPrefs.current = 1;
  restartRequest = 0;
  stepPattern(STEP_NEXT);
  EXPECT_EQ(restartRequest, 0);
}

// Sets converter-list mode. The CR, the blank line and the final newline leave three usable lines:
// 531, 33 441 51 and 51.
class ConverterList : public Catalogue {
 protected:
  void SetUp() override {
    Catalogue::SetUp();
    qPrefs.current = 2;
    writeWholeFile(CONVERTER_LIST_FILE, "531\r\n\n33 441 51\n51\n");
  }
  void TearDown() override {
    qPrefs.current = 0;
    qPrefs.trans_in.clear();
    qPrefs.trans_out.clear();
    Catalogue::TearDown();
  }
};

TEST_F(ConverterList, NextAndPreviousWrapAround) {
  struct Case {
    int command, at;
    const char *file, *in, *out;
  } cases[] = {
      {STEP_NEXT, 1, "441", "33", "51"}, {STEP_NEXT, 2, "51", "", ""},        {STEP_NEXT, 0, "531", "", ""},
      {STEP_PREVIOUS, 2, "51", "", ""},  {STEP_PREVIOUS, 1, "441", "33", "51"}, {STEP_PREVIOUS, 0, "531", "", ""},
  };
  for (const Case &c : cases) {
    restartRequest = 0;
    nextPatternAction = ACTION_DIALOG;
    stepPattern(c.command);
    EXPECT_EQ(qPrefs.q2_at, c.at);
    EXPECT_EQ(currentPatternFile, c.file);
    EXPECT_EQ(qPrefs.trans_in, c.in);
    EXPECT_EQ(qPrefs.trans_out, c.out);
    // Each step replaces the preset ACTION_DIALOG and sets restartRequest to 2, unlike the 1 of
    // catalogue mode.
    EXPECT_EQ(nextPatternAction, ACTION_NAMED_FILE);
    EXPECT_EQ(restartRequest, 2);
  }
}

TEST_F(ConverterList, CaseByPersons) {
  writeWholeFile(CONVERTER_LIST_FILE, "AB\ncD\n");
  qPrefs.q2_persons = 2;
  ASSERT_EQ(stepConverterList(STEP_NEXT), 0);
  EXPECT_EQ(currentPatternFile, "cd");
  qPrefs.q2_persons = 3;
  ASSERT_EQ(stepConverterList(STEP_NEXT), 0);
  EXPECT_EQ(currentPatternFile, "AB");
}

TEST_F(ConverterList, OneLineTwoPersons) {
  writeWholeFile(CONVERTER_LIST_FILE, "441\n");
  qPrefs.q2_persons = 2;
  qPrefs.trans_in = "old";
  // With one line, next wraps back to it, and its single word still clears the old trans_in.
  ASSERT_EQ(stepConverterList(STEP_NEXT), 0);
  EXPECT_EQ(currentPatternFile, "441");
  EXPECT_EQ(qPrefs.trans_in, "");
  EXPECT_EQ(qPrefs.trans_out, "");
}

static std::string repeated(const std::string &line, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; i++) text += line;
  return text;
}

TEST_F(ConverterList, BrokenListsAreReported) {
  currentPatternFile = "kept";
  struct Case {
    const char *name;
    std::string text;
    int result;
  } cases[] = {
      {"empty", "", 1},
      {"blank lines", "\n  \n", 1},
      {"overlong line", "531\n" + std::string(CONVERTER_LIST_LINE + 1, '3') + "\n", 1},
      {"larger than a pattern file may be", repeated("3\n", MAX_TEXT_FILE_SIZE / 2 + 1), 1},
  };
  for (const Case &c : cases) {
    writeWholeFile(CONVERTER_LIST_FILE, c.text);
    restartRequest = 0;
    EXPECT_EQ(stepConverterList(STEP_NEXT), c.result) << c.name;
    EXPECT_EQ(currentPatternFile, "kept") << c.name;
    EXPECT_EQ(restartRequest, 0) << c.name;
  }
  fs::remove(CONVERTER_LIST_FILE);
  EXPECT_EQ(stepConverterList(STEP_NEXT), 1);
  // A line index past the end of the list starts again at its first line.
  writeWholeFile(CONVERTER_LIST_FILE, "531\n441\n");
  qPrefs.q2_at = 7;
  EXPECT_EQ(stepConverterList(STEP_NEXT), 0);
  EXPECT_EQ(qPrefs.q2_at, 0);
  EXPECT_EQ(currentPatternFile, "531");
}
