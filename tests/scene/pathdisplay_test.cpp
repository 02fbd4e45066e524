// The current object, the flight and hand path display, the guide objects, the random prop and
// the object chooser's frames, on wrap tables made by hand and on the sample patterns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/localtext.h"
#include "core/prefs.h"
#include "core/runstate.h"
#include "core/viewrecords.h"
#include "pattern/store.h"
#include "pattern/throws.h"
#include "scene/objects.h"
#include "scene/pathdisplay.h"
#include "scene/placements.h"
#include "tests/scene/path_fixture.h"
#include "tests/scene/scene_fixture.h"
#include "tests/support/loadpattern.h"

namespace {

// Three objects a, b, c with the wrap lines given, or none.
class WrapTable : public ::testing::Test {
 public:
  // Each test starts with three objects a, b and c, no current object, no waiting request, a cycle
  // of 3 s, and wrap lines "abc" and "abc" with wrapping off.
  void SetUp() override {
    objekte = 3;
    snprintf(Objektbuchstaben, sizeof Objektbuchstaben, "abc-");
    currentObjectLetter = 0;
    nextObjectRequest = 0;
    t_zyklus = 3.0;
    wrap("abc", "abc", 0);
  }
  // The objects, the letters and the wrap table are globals shared by every test in the process,
  // so they are emptied here for the next test.
  void TearDown() override {
    wrap("", "", 0);
    objekte = 0;
    currentObjectLetter = 0;
  }
  // Writes the two lines as text and also as the pair table: one (before, after) byte pair per
  // letter of before. For example, wrap("bca", "cab", 1) gives b c, c a, a b and then the end
  // byte. The loop reads after[n] for each letter of before, so after must be at least as long as
  // before.
  static void wrap(const char *before, const char *after, int on) {
    snprintf(Wraplinie[0], sizeof Wraplinie[0], "%s", before);
    snprintf(Wraplinie[1], sizeof Wraplinie[1], "%s", after);
    WRAP = on;
    int n = 0;
    for (; before[n]; n++) {
      wraptable[2 * n] = uint8_t(before[n]);
      wraptable[2 * n + 1] = uint8_t(after[n]);
    }
    // The end byte goes right after the last pair, so wrap("", "", 0) leaves a table that holds
    // only the end byte.
    wraptable[2 * n] = 0xFF;
  }
};

TEST_F(WrapTable, CurrentObjectStartsStepsAndFollowsTheWrap) {
  wrap("bca", "cab", 1);
  int step = 0;
  // With step 0 and no current object, the object starts on the first letter of the wrap table,
  // not the first object letter.
  trackCurrentObject(&step);
  EXPECT_EQ(currentObjectLetter, 'b');  // the first letter of the wrap table
  // One step follows the pair (b, c) once. The step count is used up and set back to 0.
  step = 1;
  trackCurrentObject(&step);
  EXPECT_EQ(currentObjectLetter, 'c');
  EXPECT_EQ(step, 0);
  // Two steps follow the wrap twice: c goes to a by (c, a), then a goes to b by (a, b).
  step = 2;
  trackCurrentObject(&step);
  EXPECT_EQ(currentObjectLetter, 'b');
  const char next[] = {'c', 'a', 'b', 'c'};  // in object order, round the end
  for (char expected : next) {
    // A request for the next object goes by the order of the object letters, not by the wrap, so
    // from b it gives c, a, b, c. The request is cleared each time it is served.
    nextObjectRequest = 1;
    trackCurrentObject(nullptr);
    EXPECT_EQ(currentObjectLetter, expected);
    EXPECT_EQ(nextObjectRequest, 0);
  }
}

// With no objects, the current letter, a waiting request and a waiting step are all cleared, and
// there is no letter to draw a path for.
TEST_F(WrapTable, NoObjectsNoCurrentObjectAndNoWaitingRequest) {
  objekte = 0;
  currentObjectLetter = 'a';
  nextObjectRequest = 1;
  int step = 1;
  trackCurrentObject(&step);
  EXPECT_EQ(currentObjectLetter, 0);
  EXPECT_EQ(nextObjectRequest, 0);
  EXPECT_EQ(step, 0);
  EXPECT_EQ(currentObjectForPath(), 0);
}

// The blank at index 0 is skipped to the next object, 'a'. With only blanks the lookup gives 0
// after a bounded search instead of looping.
TEST_F(WrapTable, ABlankLetterStepsToTheNextObject) {
  snprintf(Objektbuchstaben, sizeof Objektbuchstaben, " ab-");
  currentObjectLetter = ' ';
  EXPECT_EQ(currentObjectForPath(), 'a');
  snprintf(Objektbuchstaben, sizeof Objektbuchstaben, "   -");
  currentObjectLetter = ' ';
  EXPECT_EQ(currentObjectForPath(), 0);  // blanks only: asked a bounded number of times
}

TEST_F(WrapTable, SamplesOneCycleForEveryObjectOfTheWrapChain) {
  struct Case {
    const char *before, *after;
    int wrapOn;
    double cycle;
    char letter;
    int count, cycles;
  } cases[] = {
      {"abc", "abc", 0, 3.0, 'a', 60, 1},   // no wrap lines
      {"abc", "bca", 1, 3.0, 'a', 180, 3},  // a -> b -> c -> a
      {"abc", "bac", 1, 3.0, 'a', 120, 2},  // a and b swap
      {"abc", "bac", 1, 3.0, 'c', 60, 1},   // c stays
      {"abc", "bbc", 1, 3.0, 'a', 180, 3},  // a chain that never comes back ends after every object
      {"abc", "bca", 1, 3.0, 'x', 60, 1},   // a letter without a partner
      {"abc", "abc", 0, 0.02, 'a', 1, 1},   // a cycle shorter than one sample still gets one
      {"abc", "bca", 1, 0.02, 'a', 3, 3},
      {"abc", "abc", 0, 1.234, 'b', 24, 1},
      {"abc", "abc", 0, 1e9, 'a', MAX_CYCLE_SAMPLES, 1},  // a cycle of years stays within memory
      {"abc", "bca", 1, NAN, 'a', 3, 3},
  };
  for (const Case &c : cases) {
    // All cases run in one loop, so the trace names the after line, the letter and the cycle of
    // the case that failed.
    SCOPED_TRACE(std::string(c.after) + " " + c.letter + " " + std::to_string(c.cycle));
    wrap(c.before, c.after, c.wrapOn);
    t_zyklus = c.cycle;
    PathSamples s = flightPathSamples(c.letter);
    EXPECT_EQ(s.count, c.count);
    EXPECT_EQ(s.cycles, c.cycles);
    if (!std::isnan(c.cycle)) {
      // The samples are spaced evenly over all cycles. For example, 180 samples over 9 s gives a
      // step of 0.05 s. A NaN cycle has no step to compare, so the check is skipped for it.
      EXPECT_NEAR(s.step * s.count, c.cycle * c.cycles, 1e-9 * c.cycle);
    }
  }
}

// The name is the temporary folder, the last part of the pattern path, a dot and the letter, plus
// ".hpp" when the flag is set. '/' and '.' are written as their two hex ASCII digits. The two
// globals are saved and put back because later tests read them.
TEST(PathFiles, NamedAfterThePatternAndTheLetter) {
  std::string temp = qPrefs.temp, file = currentPatternFile;
  qPrefs.temp = "tmp/";
  currentPatternFile = "m/sub/3ball_cascade";
  EXPECT_EQ(pathFileName('a', false), "tmp/3ball_cascade.a");
  EXPECT_EQ(pathFileName('Z', true), "tmp/3ball_cascade.Z.hpp");
  EXPECT_EQ(pathFileName('7', false), "tmp/3ball_cascade.7");
  EXPECT_EQ(pathFileName('/', false), "tmp/3ball_cascade.2f");  // never a path of its own
  EXPECT_EQ(pathFileName('.', true), "tmp/3ball_cascade.2e.hpp");
  qPrefs.temp = temp;
  currentPatternFile = file;
}

// The turn is 2048 units a second, and the time passed in is added up. 0.5 s gives 1024, and
// another 0.25 s gives 0.75 s, which is 1536.
TEST(ChooserTurn, OneTurnASecondKeptWithinATurn) {
  double time = 0;
  EXPECT_EQ(chooserTurnAfter(&time, 0.5), 1024);
  EXPECT_EQ(chooserTurnAfter(&time, 0.25), 1536);
  EXPECT_EQ(chooserTurnAfter(&time, 0.5), 512);  // past one turn it starts again
  // Many uneven steps must keep the turn in the range 0 to 2047.
  for (int i = 0; i < 100; i++) {
    int turn = chooserTurnAfter(&time, 0.37);
    ASSERT_GE(turn, 0);
    ASSERT_LT(turn, 2048);
  }
  // A NaN or negative time leaves the summed time as it was.
  double before = time;
  chooserTurnAfter(&time, NAN);
  chooserTurnAfter(&time, -3);
  EXPECT_EQ(time, before);
  time = 40000;  // after hours the turn is still within one turn
  EXPECT_LT(chooserTurnAfter(&time, 0.1), 2048);
}

// A sample pattern loaded and placed, with the temporary directory in the test's scratch directory.
class PathDisplay : public PathTest<SceneTest> {
 public:
  // The path display is reset before loading so that lists shown in an earlier test do not carry
  // over. An ASSERT inside a helper ends only the helper, so a failure here is reported while the
  // test body still runs on.
  void load(const char *name) {
    resetPathDisplay();
    ASSERT_EQ(loadPattern(sourcePath(std::string("data/m/") + name)), 0) << name;
    ASSERT_EQ(qPlaceJugglers(), 0) << name;
  }
  // Counts the placements of the named model, leaving out the last entry, which is the end marker.
  // A name that is not loaded gives 0.
  int placed(const std::string &name) {
    int model = findLoadedObject(name.c_str()), n = 0;
    for (int i = 0; model >= 0 && i < sceneObjectCount - 1; i++) n += sceneObjects[i].model == model;
    return n;
  }
  // A file that cannot be opened gives an empty string.
  static std::string contents(const std::string &path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

// The first toggle shows the path of the first object, writes its file, and places that file once.
TEST_F(PathDisplay, FlightPathOfTheCurrentObjectShownRemovedAndItsPlaceReused) {
  load("3ball_cascade");
  toggleFlightPathDisplay(0);
  char a = Objektbuchstaben[0], b = Objektbuchstaben[1];
  EXPECT_EQ(shownFlightPaths, std::string(1, a));
  std::string fileA = pathFileName(a, false);
  EXPECT_EQ(fileA, qPrefs.temp + "3ball_cascade." + a);
  ASSERT_TRUE(std::filesystem::exists(fileA));
  // The cascade has no wrap, so its file holds a single cycle of 20 samples a second, truncated.
  int samples = int(std::trunc(t_zyklus * 20));
  EXPECT_NE(contents(fileA).find("\n" + std::to_string(samples) + " POINTS\n"), std::string::npos);
  EXPECT_EQ(placed(fileA), 1);

  // Toggling the same object again removes its placement, and its entry stays in the list as '-'.
  toggleFlightPathDisplay(0);
  EXPECT_EQ(shownFlightPaths, "-");
  EXPECT_EQ(placed(fileA), 0);

  // The request moves the current object to the second letter before the toggle.
  nextObjectRequest = 1;
  toggleFlightPathDisplay(0);
  EXPECT_EQ(shownFlightPaths, std::string(1, b));  // the removed entry is taken again
  EXPECT_EQ(placed(pathFileName(b, false)), 1);
}

TEST_F(PathDisplay, AllPathsWhenNoneIsShownElseNone) {
  load("5ball_cascade");
  toggleFlightPathDisplay(1);
  ASSERT_EQ(int(shownFlightPaths.size()), objekte);
  for (int o = 0; o < objekte; o++) {
    EXPECT_NE(shownFlightPaths.find(Objektbuchstaben[o]), std::string::npos) << o;
    EXPECT_EQ(placed(pathFileName(Objektbuchstaben[o], false)), 1) << o;
  }
  nextObjectRequest = 1;
  toggleFlightPathDisplay(0);  // one removed: some are still shown, so "all" removes the rest
  toggleFlightPathDisplay(1);
  EXPECT_EQ(shownFlightPaths, std::string(objekte, '-'));
  for (int o = 0; o < objekte; o++) EXPECT_EQ(placed(pathFileName(Objektbuchstaben[o], false)), 0) << o;
  // With every entry at '-', none is shown, so "all" shows every path again.
  toggleFlightPathDisplay(1);
  EXPECT_EQ(shownFlightPaths.find('-'), std::string::npos);
  toggleFlightPathDisplay(2);
  EXPECT_EQ(shownFlightPaths, std::string(objekte, '-'));
}

TEST_F(PathDisplay, WrapPatternPathRunsThroughTheWholeChain) {
  load("3ball_cascade_wrap");
  ASSERT_EQ(WRAP, 1);
  // The current object has to be set first, so that its letter is known before the toggle writes
  // its file.
  trackCurrentObject(nullptr);
  char letter = currentObjectLetter;
  PathSamples s = flightPathSamples(letter);
  toggleFlightPathDisplay(0);
  std::string text = contents(pathFileName(letter, false));
  EXPECT_NE(text.find("\n" + std::to_string(s.count) + " POINTS\n"), std::string::npos) << s.count;
  // The file of a wrap pattern runs through every cycle of the chain, not just one.
  EXPECT_EQ(s.count, s.cycles * int(std::trunc(t_zyklus * 20)));
}

// A file that already has the path file's name is placed as it is. Its contents, here a copy of
// the select box, stay the same.
TEST_F(PathDisplay, AFileThatIsThereIsPlacedWithoutWritingItAgain) {
  load("3ball_cascade");
  trackCurrentObject(nullptr);
  std::string file = pathFileName(currentObjectLetter, false);
  std::string box = contents("o/basic/SelectBox");
  std::ofstream(file) << box;
  toggleFlightPathDisplay(0);
  EXPECT_EQ(contents(file), box);
  EXPECT_EQ(placed(file), 1);
}

// A symbolic link under the path file's name is swapped for a real file. The place the link points
// to is never created.
TEST_F(PathDisplay, ALinkInTheTemporaryDirectoryIsReplacedNotFollowed) {
  load("3ball_cascade");
  trackCurrentObject(nullptr);
  std::string file = pathFileName(currentObjectLetter, false);
  std::string target = scratch.string() + "/elsewhere";
  std::filesystem::create_symlink(target, file);
  toggleFlightPathDisplay(0);
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_FALSE(std::filesystem::is_symlink(file));
  EXPECT_NE(contents(file).find(" POINTS\n"), std::string::npos);
  EXPECT_EQ(placed(file), 1);
}

// A link put in place of the temporary directory while the program runs: no path file is
// written where it points, none that lies there already is read, the path is not shown, and the
// refusal is said once for the flight paths.
TEST_F(PathDisplay, ALinkInPlaceOfTheTemporaryDirectoryIsRefused) {
  const struct {
    const char *name;
    bool fileThere;  // a path file of the pattern lies in the folder the link points to
  } cases[] = {{"empty target", false}, {"path file in the target", true}};
  // Each case loads the pattern again and starts from a freshly made, empty victim folder.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    load("3ball_cascade");
    trackCurrentObject(nullptr);
    std::string victim = scratch.string() + "/victim";
    std::filesystem::remove_all(victim);
    std::filesystem::create_directory(victim);
    // The temporary folder setting ends in '/', so dropping the last character gives the folder
    // itself.
    std::string directory = qPrefs.temp.substr(0, qPrefs.temp.size() - 1);
    std::string file = pathFileName(currentObjectLetter, false);
    std::string box = contents("o/basic/SelectBox");
    // Only when fileThere is set, a file with the path file's name is put in the target. It must
    // not be read or placed.
    if (c.fileThere) std::ofstream(victim + "/" + std::filesystem::path(file).filename().string()) << box;
    std::filesystem::remove_all(directory);
    std::filesystem::create_directory_symlink(victim, directory);
    testing::internal::CaptureStdout();
    // Toggling twice checks that the refusal is printed only once.
    toggleFlightPathDisplay(0);
    toggleFlightPathDisplay(0);
    std::string said = testing::internal::GetCapturedStdout();
    // A real folder is put back so that the next case and the tear-down find one.
    std::filesystem::remove(directory);
    std::filesystem::create_directory(directory);
    // The victim folder stays empty unless the test put a file there itself, so nothing was
    // written through the link.
    EXPECT_EQ(std::filesystem::is_empty(victim), !c.fileThere);
    EXPECT_EQ(placed(file), 0);
    // A refused path leaves no entry at all, not even '-'.
    EXPECT_TRUE(shownFlightPaths.empty()) << shownFlightPaths;
    std::string refusal = localMessage(2921, directory.c_str());
    size_t first = said.find(refusal);
    EXPECT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find(refusal, first + 1), std::string::npos) << said;
  }
}

TEST_F(PathDisplay, NoTemporaryDirectoryOneMessageAndNoPath) {
  load("3ball_cascade");
  qPrefs.temp = "nix/QuoitParab/";  // the start-up puts its folder below the word
  testing::internal::CaptureStdout();
  toggleFlightPathDisplay(0);
  toggleFlightPathDisplay(1);
  toggleHandPathDisplay(0);
  std::string out = testing::internal::GetCapturedStdout();
  std::string message = localMessage(367);
  size_t first = out.find(message);
  ASSERT_NE(first, std::string::npos) << out;
  // One message for the flight paths and one for the hand paths, none for the second flight toggle.
  size_t second = out.find(message, first + 1);
  ASSERT_NE(second, std::string::npos) << out;
  EXPECT_EQ(out.find(message, second + 1), std::string::npos) << out;
  EXPECT_TRUE(shownFlightPaths.empty());
  EXPECT_TRUE(shownHandPaths.empty());
}

// Showing a hand path adds a letter to the list but no scene placement.
TEST_F(PathDisplay, HandPathsOnlyKeepTheirListInClassicMode) {
  load("3ball_cascade");
  int count = sceneObjectCount;
  toggleHandPathDisplay(0);
  char a = Objektbuchstaben[0];
  EXPECT_EQ(shownHandPaths, std::string(1, a));
  EXPECT_EQ(sceneObjectCount, count);
  toggleHandPathDisplay(0);
  EXPECT_EQ(shownHandPaths, "-");
  // Show it again, then "all" finds one shown and so removes it, leaving '-'.
  toggleHandPathDisplay(0);
  toggleHandPathDisplay(1);
  EXPECT_EQ(shownHandPaths, "-");
}

// Toggling twice with the height scale flag still leaves exactly one scale placed. Changing the
// flags then swaps the scale for the coordinate system, and flags of 0 remove that as well.
TEST_F(PathDisplay, GuideObjectsFollowTheirFlags) {
  load("3ball_cascade");
  const char *scale = "o/basic/Heightscale", *system = "o/basic/KO_System";
  qMode.flags = FLAG_HEIGHT_SCALE;
  toggleHelperObjects();
  toggleHelperObjects();
  EXPECT_EQ(placed(scale), 1);
  EXPECT_EQ(placed(system), 0);
  qMode.flags = FLAG_COORDINATES;
  toggleHelperObjects();
  EXPECT_EQ(placed(scale), 0);
  EXPECT_EQ(placed(system), 1);
  qMode.flags = 0;
  toggleHelperObjects();
  EXPECT_EQ(placed(system), 0);
}

// With every choosable flag cleared, message 368 is printed and nothing is placed.
TEST_F(PathDisplay, RandomPropFromTheChoosableModelsOnly) {
  load("3ball_cascade");
  int count = sceneObjectCount;
  std::vector<int> flags;
  for (int i = 0; i < loadedObjectCount; i++) {
    flags.push_back(objekt_geladen[i].flags);
    objekt_geladen[i].flags &= ~OBJ_CHOOSABLE;
  }
  testing::internal::CaptureStdout();
  placeRandomObject();  // nothing choosable
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(localMessage(368)), std::string::npos) << out;
  EXPECT_EQ(sceneObjectCount, count);

  // The flags are put back and the models loaded again before the random placements.
  for (int i = 0; i < int(flags.size()); i++) objekt_geladen[i].flags = flags[i];
  ASSERT_EQ(AlleObjekteLaden(), 0);
  for (int i = 0; i < 20; i++) {
    placeRandomObject();
    ASSERT_EQ(sceneObjectCount, count + 1);
    // The new placement is the entry just before the end marker.
    const Placement &p = sceneObjects[sceneObjectCount - 2];
    bool choosable = false;  // a model with random colours is placed as an entry of its own
    for (int m = 0; m < loadedObjectCount; m++)
      choosable |= (objekt_geladen[m].flags & OBJ_CHOOSABLE) && strcmp(objekt_geladen[m].name, objekt_geladen[p.model].name) == 0;
    EXPECT_TRUE(choosable) << objekt_geladen[p.model].name;
    EXPECT_LE(std::abs(p.x), 2500);
    EXPECT_LE(std::abs(p.y), 2500);
    EXPECT_EQ(p.z, 60);
    count++;
  }
}

// The chooser's frames with a cursor that picks when it is told to.
class ChooserFrames : public PathDisplay {
 public:
  // The value the cursor hook returns: 0 from SetUp, -1 where a test wants a pick.
  static int pickNow;
  // Records the low mode word of each call to the mode hook.
  static std::vector<uint32_t> modes;
  // Copied when the fixture is made and restored in TearDown, so the stub hooks do not leak into
  // later tests.
  AidCalls saved = aidCalls;
  static int cursor(int *rowOffset, int16_t *, int16_t *) {
    *rowOffset = 0;
    return pickNow;
  }
  // Switches the main mode between the pick mode and 0 on each call. Two calls therefore end at 0,
  // while a call made when the pick mode is already set goes straight to 0.
  static int setMode(uint32_t low, uint32_t) {
    modes.push_back(low);
    qMode.main = qMode.main == MAIN_CHOOSER_PICK ? int64_t(0) : int64_t(MAIN_CHOOSER_PICK);
    return 0;
  }
  // Row 0, column 1 makes a pick take chooserModels[1].
  void SetUp() override {
    PathDisplay::SetUp();
    aidCalls = {setMode, cursor};
    pickNow = 0;
    modes.clear();
    chooserRow = 0;
    chooserColumn = 1;
  }
  void TearDown() override {
    aidCalls = saved;
    chooserState = 0;
    qMode.main = 0;
    chosenModel = -1;
    PathDisplay::TearDown();
  }
  // The saved display 3 with shadows differs from the current display 1, so a test can see whether
  // the display is restored when the chooser ends.
  void enter() {
    chooserState = 1;
    qMode.main = MAIN_CHOOSER;
    savedChooserDisplay[0] = 3;
    savedChooserDisplay[1] = FLAG_SHADOWS;
    qMode.display = 1;
  }
};
// The static members need one definition outside the class.
int ChooserFrames::pickNow;
std::vector<uint32_t> ChooserFrames::modes;

TEST_F(ChooserFrames, FirstFrameLoadsTheModelsAndShowsTheGrid) {
  load("3ball_cascade");
  enter();
  // The first frame loads the cursor model and the list of 25 entries, and switches the flying
  // list away from the juggled objects to the chooser grid.
  selectObjectInBox();
  ASSERT_GT(chooserCursorModel, 0);
  EXPECT_STREQ(objekt_geladen[chooserCursorModel].name, "o/basic/SelectBox");
  EXPECT_EQ(chooserEntryCount(), 25);  // every line of the object list
  EXPECT_EQ(chooserState, 1);
  EXPECT_NE(flyingPlacements, flyingObjects);
  EXPECT_EQ(flyingPlacements[0].z, CHOOSER_FLOOR_Z);
  int shown = 0, frames = 0;
  // Walks from just after the floor up to the end marker. Entries of the cursor model count as
  // frames and all others as shown models.
  for (const Placement *p = flyingPlacements + 1; p->model != PLACEMENT_END_FLYING; p++)
    (p->model == chooserCursorModel ? frames : shown)++;
  EXPECT_EQ(shown, 20);
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(viewState.radius, 1750);
  EXPECT_EQ(viewState.zoom, 200);
  EXPECT_EQ(viewState.elevation, 512);
  EXPECT_TRUE(modes.empty());
}

TEST_F(ChooserFrames, APickBecomesTheObjectsModel) {
  load("3ball_cascade");
  enter();
  selectObjectInBox();
  int wanted = chooserModels[1];  // row 0, column 1
  // The row's model before the pick, so the test can check that it loses its juggled flag.
  int before = objectModelForRow(0);
  pickNow = -1;
  selectObjectInBox();
  EXPECT_EQ(chosenModel, wanted);
  EXPECT_EQ(objectModelForRow(0), wanted);
  EXPECT_EQ(chooserState, 0);
  EXPECT_EQ(flyingPlacements, flyingObjects);
  EXPECT_EQ(qMode.display, 3);  // the display the chooser was entered with
  EXPECT_EQ(qMode.flags & FLAG_SHADOWS, FLAG_SHADOWS);
  EXPECT_EQ(modes, (std::vector<uint32_t>{uint32_t(MAIN_CHOOSER_PICK), uint32_t(MAIN_CHOOSER_PICK)}));
  EXPECT_EQ(qMode.main, 0);
  EXPECT_NE(objekt_geladen[wanted].flags & OBJ_JUGGLED, 0);
  EXPECT_NE(objekt_geladen[wanted].flags & OBJ_NEW_LIST, 0);
  // If the pick keeps the same model, its flag is not expected to be cleared.
  if (before != wanted) {
    EXPECT_EQ(objekt_geladen[before].flags & OBJ_JUGGLED, 0);
  }
}

// Because the menu has already set the pick mode, only one mode call is needed to get back to 0.
// In full screen the state ends at 2 instead of 0.
TEST_F(ChooserFrames, AMenuPickLeavesOnceAndFullScreenKeepsTheRelease) {
  load("3ball_cascade");
  enter();
  selectObjectInBox();
  qMode.main = MAIN_CHOOSER_PICK;  // the menu's pick command
  qMode.flags |= FLAG_FULL_SCREEN;
  pickNow = -1;
  selectObjectInBox();
  EXPECT_EQ(modes.size(), 1u);
  EXPECT_EQ(qMode.main, 0);
  EXPECT_EQ(chooserState, 2);
  EXPECT_EQ(chosenModel, chooserModels[1]);
}

TEST_F(ChooserFrames, WithoutTheObjectListTheChooserEnds) {
  load("3ball_cascade");
  enter();
  sceneObjectList(nullptr, 6);
  // No object list can be found from the scratch folder. The printed output is captured and thrown
  // away.
  std::filesystem::current_path(scratch);  // no object list here
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  selectObjectInBox();
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  // Without the list, the chooser ends, has no cursor model, returns to the juggled objects' list,
  // and shows the jugglers again.
  EXPECT_EQ(chooserState, 0);
  EXPECT_EQ(qMode.main, 0);
  EXPECT_EQ(chooserCursorModel, 0);
  EXPECT_EQ(flyingPlacements, flyingObjects);
  EXPECT_EQ(sceneObjectsShown, 1);  // the jugglers are back
}

}  // namespace
