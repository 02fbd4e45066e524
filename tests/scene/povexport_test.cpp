// POV-Ray export: the short names and frame names, golden scene, INI and parameter files of a
// small pattern, the numbering of repeated exports, the film length and frame size, a declared
// hand for every time, the hands of every juggler and the VRML-mode copy made relative, the light
// and camera of the window, numbers in any locale, failures while creating and writing the files,
// file names that cannot reach the INI file as options, the include files, a real render, and the
// window's colours on a rendered frame.
#include <gtest/gtest.h>
#include <GL/freeglut.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <map>

#include <clocale>
#include <csignal>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/localtext.h"
#include "core/prefs.h"
#include "core/utils.h"
#include "app/framestep.h"
#include "core/viewrecords.h"
#include "pattern/handpaths.h"
#include "pattern/objectpaths.h"
#include "pattern/store.h"
#include "scene/classic_renderer.h"
#include "scene/placements.h"
#include "scene/povexport.h"
#include "tests/scene/scene_fixture.h"
#include "tests/support/childprocess.h"
#include "tests/support/glut_test_window.h"
#include "tests/support/loadpattern.h"
#include "tests/support/picture_fixture.h"
#include "tests/support/quoit_test_support.h"

namespace fs = std::filesystem;

static std::string fixture(const std::string &name) { return sourcePath("tests/scene/fixtures/pov/" + name); }

static std::string textOf(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

static int countOf(const std::string &text, const std::string &line) {
  int n = 0;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) n += l == line;
  return n;
}

// Whether the text has a number with a decimal comma, as "%f" writes it in such a locale.
static bool hasDecimalComma(const std::string &text) {
  for (size_t i = 1; i + 6 < text.size(); i++) {
    if (text[i] != ',' || !isdigit(uint8_t(text[i - 1]))) continue;
    size_t digits = 0;
    while (digits < 6 && isdigit(uint8_t(text[i + 1 + digits]))) digits++;
    if (digits == 6) return true;
  }
  return false;
}

TEST(PovNames, ShortNamesHaveAtMostFiveCharacters) {
  struct Case {
    const char *name;
    int counter;
    const char *expected;
  } cases[] = {
      {"3ball", 0, "3all0"},           {"3ball_cascade", 0, "3all0"}, {"3ball_cascade", 12, "3al12"},
      {"123456789", 7, "12347"},       {"club_ring", 3, "lub_3"},     {"", 4, "4"},
      {"5", 99999, "99999"},           {"42x", 1, "421"},
  };
  for (const Case &c : cases) EXPECT_EQ(qPovShortName(c.name, c.counter), c.expected) << c.name << " " << c.counter;
}

// POV-Ray 3.7 with Cyclic_Animation renders frames 0 to Final_Frame and pads their numbers to the
// digits of Final_Frame + 1 (Final_Frame 9 gives name_00 .. name_09).
TEST(PovNames, FrameNumbersPadToTheFrameCount) {
  struct Case {
    int finalFrame;
    const char *digits;
  } cases[] = {{1, "%d"},       {8, "%d"},       {9, "%02d"},     {98, "%02d"},     {99, "%03d"},
               {998, "%03d"},   {999, "%04d"},   {9998, "%04d"},  {9999, "%05d"},   {99999, "%06d"}};
  for (const Case &c : cases) EXPECT_STREQ(povFrameDigits(c.finalFrame), c.digits) << c.finalFrame;
}

TEST(PovData, IncludeFilesDeclareEveryModelAndTheFigure) {
  std::ifstream list(sourcePath("data/list_of_objects"));
  std::string objects = textOf(sourcePath("data/pov/QuoitObj.inc"));
  int numbers = 0;
  for (std::string line; std::getline(list, line);) {
    int n;
    if (sscanf(line.c_str(), "%d:", &n) != 1) continue;
    numbers++;
    std::string name = "#declare QU_" + std::to_string(n) + " ";
    size_t at = objects.find(name);
    ASSERT_NE(at, std::string::npos) << n;
    at = objects.find_first_not_of(' ', at + name.size());
    EXPECT_EQ(objects[at], '=') << n;
  }
  EXPECT_GT(numbers, 20);
  std::string figure = textOf(sourcePath("data/pov/" POV_FIGURE_INCLUDE));
  EXPECT_NE(figure.find("#declare " POV_FIGURE_OBJECT " ="), std::string::npos);
  for (const char *name : {"lefthandx", "lefthandy", "lefthandz", "righthandx", "righthandy", "righthandz",
                           "JugglerHeadAngle"})
    EXPECT_NE(figure.find(name), std::string::npos) << name;
}

// Exports of patterns loaded as the pattern loop loads them, into a scratch directory.
class PovExport : public SceneTest {
 public:
  QuoitPrefs savedPrefs = qPrefs;
  std::string out;

  void SetUp() override {
    SceneTest::SetUp();
    if (!localTextTables[qPrefs.language]) {
      ASSERT_EQ(readLocalTexts(), 0);
    }
    out = childprocess::makeScratchDirectory();
    qPrefs.povout = out + "/";
    qPrefs.povShortNames = 0;
    qPrefs.freq = 25;
    qPrefs.width = 320;
    qPrefs.height = 256;
    qPrefs.abitrate = 1152000;
    qPrefs.homeDirectory = sourcePath("data");
  }
  void TearDown() override {
    freePatternData();
    qPrefs = savedPrefs;
    childprocess::removeScratchDirectory(out);
    SceneTest::TearDown();
  }

  PovView view(const std::string &pattern) {
    return PovView{pattern, {0, 0, 1}, {-1, 0, 0}, 8, 300, 600, 1438, 0.2};
  }
  void load(const std::string &pattern) {
    ASSERT_EQ(loadPattern(pattern), 0) << pattern;
    ASSERT_EQ(qPlaceJugglers(), 0);
  }
  // What the user sees of the export: the messages and the status lines.
  std::string exportAndListen(const PovView &v) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    qPovExport(v);
    std::string said = testing::internal::GetCapturedStdout();
    return said + testing::internal::GetCapturedStderr();
  }
  std::string file(const std::string &name) { return textOf(out + "/" + name); }
  // A written file as the golden files hold it: the scratch and home directories and the seed,
  // which change from run to run, replaced by fixed words.
  std::string normalised(const std::string &name) {
    std::string text = file(name);
    for (const auto &[from, to] : {std::pair{out + "/", std::string("@OUT@/")},
                                  std::pair{povIncludeDirectory(), std::string("@INCLUDES@")}}) {
      for (size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
    }
    size_t seed = text.find("seed(");
    if (seed != std::string::npos) text.replace(seed + 5, text.find(')', seed) - seed - 5, "@SEED@");
    return text;
  }
};

// The golden files are written anew when QUOIT_UPDATE_GOLDEN is set.
TEST_F(PovExport, GoldenFilesOfAClubAndARing) {
  load(fixture("club_ring"));
  std::string said = exportAndListen(view(fixture("club_ring")));
  for (const char *name : {"club_ring_0.pov", "club_ring_0_.ini", "club_ring.par"}) {
    SCOPED_TRACE(name);
    std::string golden = fixture(std::string("golden_") + name);
    if (getenv("QUOIT_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << normalised(name);
    EXPECT_EQ(normalised(name), textOf(golden));
  }
  EXPECT_NE(said.find("> povray " + out + "/club_ring_0_.ini -D\n"), std::string::npos) << said;
  EXPECT_NE(said.find("> mpeg2encode " + out + "/club_ring.par " + out + "/club_ring-0.mpg"), std::string::npos);
}

TEST_F(PovExport, SecondExportTakesTheNextFreeNumber) {
  load(fixture("club_ring"));
  struct Case {
    int shortNames;
    std::vector<std::string> first, second;
  } cases[] = {
      {0, {"club_ring_0.pov", "club_ring_0_.ini"}, {"club_ring_1.pov", "club_ring_1_.ini"}},
      {1, {"lub_0.pov", "lub_0.ini"}, {"lub_1.pov", "lub_1.ini"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.shortNames);
    for (const auto &name : childprocess::listDirectory(out)) fs::remove(out + "/" + name);
    qPrefs.povShortNames = c.shortNames;
    exportAndListen(view(fixture("club_ring")));
    for (const auto &name : c.first) EXPECT_TRUE(fs::exists(out + "/" + name)) << name;
    exportAndListen(view(fixture("club_ring")));
    for (const auto &name : c.second) EXPECT_TRUE(fs::exists(out + "/" + name)) << name;
    std::string base = c.second[0].substr(0, c.second[0].size() - 4);
    EXPECT_NE(file(c.second[1]).find("Output_File_Name=" + out + "/" + base + "_\n"), std::string::npos);
    EXPECT_NE(file("club_ring.par").find(out + "/" + base + "_%02d\n"), std::string::npos);
  }
  // An INI file of that number left by the user is kept, and the number is passed over.
  for (const auto &name : childprocess::listDirectory(out)) fs::remove(out + "/" + name);
  qPrefs.povShortNames = 0;
  childprocess::writeFile(out + "/club_ring_0_.ini", "mine\n");
  exportAndListen(view(fixture("club_ring")));
  EXPECT_EQ(file("club_ring_0_.ini"), "mine\n");
  EXPECT_FALSE(fs::exists(out + "/club_ring_0.pov"));
  EXPECT_TRUE(fs::exists(out + "/club_ring_1.pov"));
}

TEST_F(PovExport, FilmLengthAndFrameSize) {
  load(fixture("club_ring"));  // four takts of 0.3 s
  struct Case {
    int recordTakts;
    double freq;
    int width, height;
    const char *finalFrame, *finalClock, *size, *frames;
    bool oneCycleMessage;
  } cases[] = {
      {0, 25, 320, 256, "Final_Frame=30\n", "Final_Clock=1.200000\n", "Width=328 ", "_%02d\n-\n", true},
      {8, 25, 320, 256, "Final_Frame=60\n", "Final_Clock=2.400000\n", "Width=328 ", "_%02d\n-\n", false},
      {2, 25, 641, 481, "Final_Frame=15\n", "Final_Clock=0.600000\n", "Width=648 ", "_%02d\n-\n", false},
      {0, 0.5, 320, 256, "Final_Frame=1\n", "Final_Clock=1.200000\n", "Width=328 ", "_%d\n-\n", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.finalFrame);
    for (const auto &name : childprocess::listDirectory(out)) fs::remove(out + "/" + name);
    qInternal[QINTERNAL_RECORD_TAKTS] = c.recordTakts;
    qPrefs.freq = c.freq;
    qPrefs.width = c.width;
    qPrefs.height = c.height;
    std::string said = exportAndListen(view(fixture("club_ring")));
    std::string ini = file("club_ring_0_.ini");
    EXPECT_NE(ini.find(c.finalFrame), std::string::npos) << ini;
    EXPECT_NE(ini.find(c.finalClock), std::string::npos) << ini;
    EXPECT_NE(ini.find(c.size), std::string::npos) << ini;
    std::string par = file("club_ring.par");
    EXPECT_NE(par.find(c.frames), std::string::npos) << par;
    EXPECT_NE(par.find(formatText("\n2\n%d\n", povFiles.finalFrame + 1)), std::string::npos) << par;
    EXPECT_EQ(said.find(localMessage(905)) != std::string::npos, c.oneCycleMessage) << said;
  }
  EXPECT_NE(file("club_ring_0_.ini").find("Height=260 "), std::string::npos);
}

// Every #switch ends in an #else, so POV-Ray finds the variables declared at any clock; the
// hands of juggler p are its hands 2p and 2p + 1.
TEST_F(PovExport, EveryTimeDeclaresTheHandsOfEveryJuggler) {
  load(sourcePath("data/m/6club_2count_pass"));
  ASSERT_EQ(jugglers, 2);
  // The right hand of juggler 0 waits all the cycle in one segment.
  handbahn[1][0].t_from = 0;
  handbahn[1][0].t_to = t_zyklus;
  exportAndListen(view(sourcePath("data/m/6club_2count_pass")));
  std::string pov = file("6club_2count_pass_0.pov");
  int switches = countOf(pov, "#switch (maintime)");
  EXPECT_EQ(switches, 2 * jugglers + objekte);
  EXPECT_EQ(countOf(pov, "  #else"), switches);
  size_t person1 = pov.find("/* person no. 1 */");
  ASSERT_NE(person1, std::string::npos);
  char expected[200];
  snprintf(expected, sizeof expected, "  #range ( %f , %f )\n", handbahn[1][0].t_from, handbahn[1][0].t_to);
  size_t right0 = pov.find("#declare righthandx");
  ASSERT_LT(right0, person1);
  EXPECT_NE(pov.rfind(expected, right0), std::string::npos);
  const Handbahn &left1 = handbahn[2][0];
  snprintf(expected, sizeof expected, "  #range ( %f , %f )\n    #declare time=maintime-(%f)\n", left1.t_from,
           left1.t_to, left1.t_from);
  EXPECT_EQ(pov.find(expected, person1), pov.find("#switch (maintime)", person1) + 19);
  snprintf(expected, sizeof expected, "    #declare lefthandx = emt2*(emt*(%f)+tm3*(%f))+t2*(emtm3*(%f)+tv*(%f))\n",
           left1.B0[0], left1.B1[0], left1.B2[0], left1.B3[0]);
  EXPECT_NE(pov.find(expected, person1), std::string::npos);
  EXPECT_EQ(countOf(pov, "#include \"" POV_FIGURE_INCLUDE "\""), 2);
}

// A held ball's centre stands one radius above the hand point, as in the window, whatever its spin.
TEST_F(PovExport, HeldBallSitsOnTheHandPoint) {
  load(sourcePath("data/m/3ball_cascade"));
  exportAndListen(view(sourcePath("data/m/3ball_cascade")));
  std::string pov = file("3ball_cascade_0.pov");
  int holds = 0;
  for (int s = 0; s <= paraz[0]; s++) holds += (flugbahn[0][s].flag & FB_HOLD_Z) != 0;
  ASSERT_GT(holds, 0);
  size_t from = pov.find("/* Object number 0 */"), to = pov.find("/* Object number 1 */");
  std::string object0 = pov.substr(from, to - from);
  // the chain's holds and the #else branch, which repeats the first segment (a hold here)
  EXPECT_EQ(countOf(object0, "    #declare QU_0z = QU_0z + (0.060000)"), holds + 1);
  EXPECT_EQ(object0.find("*sin(radians(QU_0yr))"), std::string::npos);
}

// In VRML mode the hand chains are in world coordinates: the export writes them relative to the
// figure and leaves the chains as they are.
TEST_F(PovExport, VrmlModeWritesTheHandsRelativeToTheFigure) {
  load(fixture("club_ring"));
  quoitPos[0].position[0] = 1;
  quoitPos[0].position[1] = 2;
  quoitPos[0].ZWinkel = M_PI / 2;
  Handbahn before = handbahn[0][0];
  qPrefs.vrml = 1;
  exportAndListen(view(fixture("club_ring")));
  qPrefs.vrml = 0;
  EXPECT_EQ(memcmp(&before, &handbahn[0][0], sizeof before), 0);
  Handbahn relative = before;
  double reference[3] = {1, 2, 0};
  Handbahn_abs2rel(&relative, -M_PI / 2, reference);
  std::string pov = file("club_ring_0.pov");
  char expected[200];
  snprintf(expected, sizeof expected, "    #declare lefthandy = emt2*(emt*(%f)+tm3*(%f))+t2*(emtm3*(%f)+tv*(%f))\n",
           relative.B0[1], relative.B1[1], relative.B2[1], relative.B3[1]);
  EXPECT_NE(pov.find(expected), std::string::npos) << expected;
  EXPECT_NE(pov.find("  rotate degrees(1.570796)*z\n  translate< 1.000000 , 2.000000 , 0.000000 >\n"), std::string::npos);
}

// A juggler the pattern hides (marked i in its j block) stands in neither window, and in no frame:
// the scene places a figure exactly for each juggler shown, in either mode.
TEST_F(PovExport, HiddenJugglersStandInNoFrame) {
  struct Case {
    const char *marks[2];
    bool shown[2];
  } cases[] = {
      {{"", ""}, {true, true}},
      {{"i", ""}, {false, true}},
      {{"", " i"}, {true, false}},
      {{"i", "i"}, {false, false}},
  };
  for (const Case &c : cases) {
    for (int vrml : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "marks '" << c.marks[0] << "' '" << c.marks[1] << "', vrml " << vrml);
      for (const auto &name : childprocess::listDirectory(out)) fs::remove(out + "/" + name);
      std::string pattern = writeTempPattern("pov_hidden",
          formatText("dt=0.3 l=1.0\nj 0    -1.25 0 0   c c %s\n  180   1.25 0 0   c c %s\n*\na  -  b  -\n-  a  -  b\n",
                     c.marks[0], c.marks[1]));
      load(pattern);
      qPrefs.vrml = vrml;
      exportAndListen(view(pattern));
      qPrefs.vrml = 0;
      std::string pov = textOf(povFiles.povName);
      int figures = 0;
      for (int p = 0; p < 2; p++) {
        std::string placed = formatText("  translate< %f , %f , %f >\n", p == 0 ? -1.25 : 1.25, 0.0, 0.0);
        EXPECT_EQ(pov.find(placed) != std::string::npos, c.shown[p]) << "juggler " << p;
        figures += c.shown[p];
      }
      EXPECT_EQ(countOf(pov, "#include \"" POV_FIGURE_INCLUDE "\""), figures);
      freePatternData();
      remove(pattern.c_str());
    }
  }
}

// The scene declares the colours the window shows on the floor's two tiles, the tile from (0, 0) to
// (1, 1) first: the classic floor's light and dark grey, the VRML floor's bluish greys.
TEST_F(PovExport, SceneDeclaresTheWindowsFloorColours) {
  struct Case {
    int vrml;
    const char *first, *second;
  } cases[] = {
      {0, "#declare QuoitSeenFloorA = color rgb < 0.690196 , 0.690196 , 0.690196 >;",
       "#declare QuoitSeenFloorB = color rgb < 0.250980 , 0.250980 , 0.250980 >;"},
      {1, "#declare QuoitSeenFloorA = color rgb < 0.550000 , 0.550000 , 0.600000 >;",
       "#declare QuoitSeenFloorB = color rgb < 0.350000 , 0.350000 , 0.420000 >;"},
  };
  std::string pattern = sourcePath("data/m/3ball_cascade");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.vrml);
    for (const auto &name : childprocess::listDirectory(out)) fs::remove(out + "/" + name);
    if (c.vrml) {
      ASSERT_EQ(loadVrmlPattern(pattern), 0);
    } else {
      load(pattern);
    }
    exportAndListen(view(pattern));
    std::string pov = textOf(povFiles.povName);
    EXPECT_EQ(countOf(pov, c.first), 1) << pov.substr(0, 3000);
    EXPECT_EQ(countOf(pov, c.second), 1);
    freePatternData();
    qPrefs.vrml = 0;
  }
}

// The eye and the main light stand where the 3D window has them; the light's distance is in
// 1/100 m and it stands 10 m up.
TEST_F(PovExport, CameraAndLightOfTheWindow) {
  load(fixture("club_ring"));
  PovView v{fixture("club_ring"), {0.5, -0.25, 1.2}, {-0.6, 0.8, 0}, 5, 190, 600, 1438, 0.5};
  exportAndListen(v);
  std::string pov = file("club_ring_0.pov");
  EXPECT_NE(pov.find("  location < 3.500000 , -4.250000 , 1.200000 >\n  look_at  < 0.500000 , -0.250000 , 1.200000 >\n"
                     "  angle degrees(2 * atan2( 189.000000 , 190.000000 ))\n"),
            std::string::npos);
  double theta = -(1438 / 2048.0 * 2 * M_PI) - M_PI / 2;
  char expected[200];
  snprintf(expected, sizeof expected, "light_source {< %f , %f , %f > color White}", cos(theta) * 6, sin(theta) * 6, 10.0);
  EXPECT_NE(pov.find(expected), std::string::npos) << expected;
  EXPECT_NE(pov.find("  #declare maintime=0.500000\n"), std::string::npos);
}

// The film sees what the window sees: at two window shapes the camera's horizontal angle, and
// through the frame's shape its vertical one, are those of the 3D window's projection at the
// frame's size.
class PovExportGui : public PovExport {
 protected:
  static constexpr int W = 152, H = 116;  // frames of 160 x 120
  PictureState saved;
  // POV-Ray at hand, the window of W x H ready for pictures and the pattern loaded.
  void startPictures(const std::string &pattern) {
    ASSERT_TRUE(fs::exists("/usr/bin/povray")) << "povray is missing: scripts/setup installs it";
    static int window = openGlutTestWindow("quoit POV-Ray pictures", W, H, GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    ASSERT_GT(window, 0);
    beginPictures(window, W, H, &saved);
    load(pattern);
  }
};

TEST_F(PovExportGui, CameraAngleIsTheWindowFrustum) {
  static int window = openGlutTestWindow("quoit POV-Ray camera", 64, 64, GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
  ASSERT_GT(window, 0);
  load(fixture("club_ring"));
  int16_t savedZoom = viewState.zoom;
  struct Case {
    int width, height;
  } cases[] = {{640, 480}, {1280, 480}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.width);
    for (const auto &name : childprocess::listDirectory(out)) fs::remove(out + "/" + name);
    qPrefs.width = c.width;
    qPrefs.height = c.height;
    exportAndListen(view(fixture("club_ring")));  // zoom 300
    std::string pov = file("club_ring_0.pov");
    int w = 0, h = 0;
    double across = 0, along = 0;
    size_t right = pov.find("  right <-"), angle = pov.find("  angle degrees(2 * atan2(");
    ASSERT_NE(right, std::string::npos) << pov;
    ASSERT_NE(angle, std::string::npos) << pov;
    ASSERT_EQ(sscanf(pov.c_str() + right, "  right <-%d/%d", &w, &h), 2);
    ASSERT_EQ(sscanf(pov.c_str() + angle, "  angle degrees(2 * atan2( %lf , %lf ))", &across, &along), 2);
    EXPECT_EQ(w, povFiles.width);
    EXPECT_EQ(h, povFiles.height);
    viewState.zoom = 300;
    qGlSetProjection(w, h);
    GLdouble p[16];
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    double halfAngleTangent = across / along;
    EXPECT_NEAR(halfAngleTangent, 1 / p[0], 1e-6);  // half width / near plane
    // Half height / near plane, up to the window's width truncated to 1/300 of its height.
    EXPECT_NEAR(halfAngleTangent * h / w, 1 / p[5], 2e-3);
  }
  viewState.zoom = savedZoom;
}

// A numeric locale with a decimal comma, made for this test; skipped where the system cannot build one.
TEST_F(PovExport, NumbersHaveAPointInAnyLocale) {
  std::string locales = out + "-locales";
  fs::create_directories(locales);
  load(fixture("club_ring"));  // the pattern reader reads numbers in the C locale
  childprocess::Result built = childprocess::run({"/usr/bin/localedef", "-i", "de_DE", "-f", "UTF-8", locales + "/de_DE.UTF-8"}, out);
  setenv("LOCPATH", locales.c_str(), 1);
  bool comma = setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  char probe[16];
  snprintf(probe, sizeof probe, "%.1f", 1.5);
  if (!comma || std::string(probe) != "1,5") {
    setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
    fs::remove_all(locales);
    GTEST_SKIP() << "no locale with a decimal comma: " << built.output;
  }
  exportAndListen(view(fixture("club_ring")));
  setlocale(LC_NUMERIC, "C");
  unsetenv("LOCPATH");
  fs::remove_all(locales);
  std::string all = file("club_ring_0.pov") + file("club_ring_0_.ini");
  EXPECT_FALSE(hasDecimalComma(all));
  EXPECT_NE(all.find("Final_Clock=1.200000\n"), std::string::npos);
}

static std::vector<std::string> openDescriptors() {
  std::vector<std::string> fds;
  for (const auto &e : fs::directory_iterator("/proc/self/fd")) fds.push_back(e.path().filename());
  std::sort(fds.begin(), fds.end());
  return fds;
}

// When the INI file cannot be made, the scene file is closed and removed again, and the next
// export starts afresh.
TEST_F(PovExport, FailedIniFileClosesTheSceneFile) {
  load(fixture("club_ring"));
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int lowest = open("/dev/null", O_RDONLY);
  close(lowest);
  std::vector<std::string> before = openDescriptors();
  rlimit saved;
  getrlimit(RLIMIT_NOFILE, &saved);
  rlimit one = {rlim_t(lowest + 1), saved.rlim_max};  // room for the scene file only
  setrlimit(RLIMIT_NOFILE, &one);
  int result = qPovOpenFiles(view(fixture("club_ring")));
  setrlimit(RLIMIT_NOFILE, &saved);
  std::vector<std::string> after = openDescriptors();
  std::string said = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, POV_NO_FILE);
  EXPECT_EQ(povFiles.pov, nullptr);
  EXPECT_GE(lowest, 0);
  EXPECT_EQ(after, before);
  EXPECT_NE(said.find(localMessage(901, (out + "/club_ring_0_.ini").c_str())), std::string::npos) << said;
  EXPECT_TRUE(childprocess::listDirectory(out).empty());
  exportAndListen(view(fixture("club_ring")));
  EXPECT_TRUE(fs::exists(out + "/club_ring_0.pov"));
  EXPECT_TRUE(fs::exists(out + "/club_ring_0_.ini"));
}

// A scene that does not fit on the disk is reported, and no commands are offered for it.
TEST_F(PovExport, WriteFailureIsReported) {
  load(fixture("club_ring"));
  void (*previousHandler)(int) = signal(SIGXFSZ, SIG_IGN);
  rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = {4096, saved.rlim_max};  // the header fits, the jugglers do not
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  setrlimit(RLIMIT_FSIZE, &small);
  qPovExport(view(fixture("club_ring")));
  setrlimit(RLIMIT_FSIZE, &saved);
  std::string said = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  signal(SIGXFSZ, previousHandler);
  EXPECT_NE(said.find(localMessage(41, (out + "/club_ring_0.pov").c_str())), std::string::npos) << said;
  EXPECT_EQ(said.find("> povray"), std::string::npos);
  EXPECT_FALSE(fs::exists(out + "/club_ring.par"));
}

// An export folder that is a link the user made is followed for all three files; a link at a
// file's own name is never written through: the scene and INI files take the next free number, and
// the parameter file is refused with a message, the link left as it is.
TEST_F(PovExport, LinkedExportFolderIsFollowedLinkedFilesAreNot) {
  load(fixture("club_ring"));
  const struct {
    const char *link;     // the file name that is a link
    const char *written;  // the scene file written
  } cases[] = {{nullptr, "club_ring_0.pov"},
               {"club_ring_0.pov", "club_ring_1.pov"},
               {"club_ring_0_.ini", "club_ring_1.pov"},
               {"club_ring.par", "club_ring_0.pov"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.link ? c.link : "no link at a file");
    for (const auto &name : childprocess::listDirectory(out)) fs::remove_all(out + "/" + name);
    fs::create_directory(out + "/real");
    fs::create_directory_symlink(out + "/real", out + "/linked");
    childprocess::writeFile(out + "/elsewhere", "mine\n");
    if (c.link) fs::create_symlink(out + "/elsewhere", out + "/real/" + c.link);
    qPrefs.povout = out + "/linked/";
    std::string said = exportAndListen(view(fixture("club_ring")));
    bool parLinked = c.link && std::string(c.link) == "club_ring.par";
    std::string par = out + "/linked/club_ring.par";
    EXPECT_EQ(said.find("> mpeg2encode " + par) != std::string::npos, !parLinked) << said;
    EXPECT_EQ(said.find(localMessage(302, par.c_str())) != std::string::npos, parLinked) << said;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out + "/real/" + c.written)));
    EXPECT_EQ(fs::is_regular_file(fs::symlink_status(out + "/real/club_ring.par")), !parLinked);
    EXPECT_EQ(file("elsewhere"), "mine\n");
  }
}

TEST_F(PovExport, MissingDirectoryGivesTheMessageAndNoFiles) {
  load(fixture("club_ring"));
  qPrefs.povout = out + "/missing/";
  std::string said = exportAndListen(view(fixture("club_ring")));
  EXPECT_NE(said.find(localMessage(901, (out + "/missing/club_ring_0.pov").c_str())), std::string::npos) << said;
  EXPECT_TRUE(childprocess::listDirectory(out).empty());
}

// The pattern's file name reaches the INI file, which POV-Ray reads line by line as options.
TEST_F(PovExport, PatternFileNameCannotAddIniOptions) {
  load(fixture("club_ring"));
  exportAndListen(view("/patterns/odd name\nPre_Scene_Command=touch x;.pat"));
  std::string base = "odd_name_Pre_Scene_Command_touch_x_";
  std::string ini = file(base + "_0_.ini");
  EXPECT_NE(ini.find("Input_File_Name=" + out + "/" + base + "_0.pov\n"), std::string::npos) << ini;
  EXPECT_EQ(ini.find("\nPre_Scene_Command"), std::string::npos);
  EXPECT_TRUE(fs::exists(out + "/" + base + ".par"));
}

struct PpmImage {
  int width = 0, height = 0;
  std::string pixels;
};

// A binary PPM as POV-Ray writes it: comment lines may follow the magic word.
static bool readPpm(const std::string &path, PpmImage &image) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maximum = 0;
  if (!(in >> magic) || magic != "P6") return false;
  while (in >> std::ws && in.peek() == '#') in.ignore(1 << 16, '\n');
  if (!(in >> image.width >> image.height >> maximum) || maximum != 255) return false;
  in.get();
  image.pixels.resize(size_t(image.width) * size_t(image.height) * 3);
  return bool(in.read(image.pixels.data(), std::streamsize(image.pixels.size())));
}

// The .par file's frame-name pattern names the files POV-Ray renders, at every film length about a
// change in the number of digits: the first and the last frame of each film are rendered by the
// real POV-Ray from the exported INI file and must be found under the names the pattern gives.
TEST_F(PovExport, FrameNamePatternNamesTheRenderedFiles) {
  ASSERT_TRUE(fs::exists("/usr/bin/povray")) << "povray is missing: scripts/setup installs it";
  load(fixture("club_ring"));
  qPrefs.width = 8;  // frames of 16 x 8
  qPrefs.height = 4;
  for (int finalFrame : {8, 9, 10, 98, 99, 100, 998, 999, 1000}) {
    SCOPED_TRACE(finalFrame);
    for (const auto &name : childprocess::listDirectory(out)) fs::remove_all(out + "/" + name);
    qPrefs.freq = (finalFrame + 0.5) / t_zyklus;
    exportAndListen(view(fixture("club_ring")));
    ASSERT_EQ(povFiles.finalFrame, finalFrame);
    std::istringstream par(file("club_ring.par"));
    std::string title, frames;
    std::getline(par, title);
    std::getline(par, frames);
    for (int frame : {0, finalFrame}) {
      std::string only = std::to_string(frame);
      RunResult run = runProgram("/usr/bin/povray", {povFiles.iniName, "-D", "+WT1", "+SF" + only, "+EF" + only}, out, RunOptions());
      ASSERT_EQ(run.exitCode, 0) << run.standardError.substr(run.standardError.size() > 2000 ? run.standardError.size() - 2000 : 0);
      char name[512];
      snprintf(name, sizeof name, frames.c_str(), frame);
      PpmImage image;
      EXPECT_TRUE(readPpm(std::string(name) + ".ppm", image)) << name << " among " << testing::PrintToString(childprocess::listDirectory(out));
    }
  }
}

static bool oneColour(const PpmImage &image) {
  for (size_t i = 3; i < image.pixels.size(); i++)
    if (image.pixels[i] != image.pixels[i % 3]) return false;
  return true;
}

// The exported cycle of two jugglers passing clubs, rendered by POV-Ray as the export tells the user
// to: ten small frames, named
// as the .par file names them, each of several colours and each different from the one before.
TEST_F(PovExport, PovrayRendersTheExportedCycle) {
  ASSERT_TRUE(fs::exists("/usr/bin/povray")) << "povray is missing: scripts/setup installs it";
  load(sourcePath("data/m/6club_2count_pass"));
  qPrefs.width = 72;   // frames of 80 x 60
  qPrefs.height = 56;
  qPrefs.freq = 9.5 / t_zyklus;
  PovView v{sourcePath("data/m/6club_2count_pass"), {0, 0, 1.2}, {-0.8, -0.6, -0.1}, 6, 250, 600, 1438, 0};
  std::string said = exportAndListen(v);
  ASSERT_EQ(povFiles.finalFrame, 9);
  // The command as the export shows it, with two threads.
  size_t shown = said.find("> povray ");
  ASSERT_NE(shown, std::string::npos) << said;
  std::istringstream command(said.substr(shown + 2, said.find('\n', shown) - shown - 2));
  std::vector<std::string> words;
  for (std::string word; command >> word;) words.push_back(word);
  ASSERT_GE(words.size(), 2u);
  words.erase(words.begin());
  words.push_back("+WT2");
  RunOptions options;
  options.timeLimitSeconds = 240;
  RunResult run = runProgram("/usr/bin/povray", words, out, options);
  ASSERT_EQ(run.exitCode, 0) << run.standardError.substr(run.standardError.size() > 3000 ? run.standardError.size() - 3000 : 0);
  std::istringstream par(file("6club_2count_pass.par"));
  std::string title, frames;
  std::getline(par, title);
  std::getline(par, frames);
  PpmImage previous;
  for (int i = 0; i <= povFiles.finalFrame; i++) {
    char name[512];
    snprintf(name, sizeof name, frames.c_str(), i);
    SCOPED_TRACE(name);
    PpmImage image;
    ASSERT_TRUE(readPpm(std::string(name) + ".ppm", image));
    EXPECT_EQ(image.width, 80);
    EXPECT_EQ(image.height, 60);
    EXPECT_FALSE(oneColour(image));
    if (i > 0) {
      EXPECT_NE(image.pixels, previous.pixels);
    }
    previous = image;
  }
}

// An RGB image with its rows from the top down, from a window picture or a POV-Ray frame.
struct TopDownImage {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char *at(int x, int y) const { return &rgb[3 * (size_t(y) * width + x)]; }
};

static TopDownImage fromPicture(const Picture &p) {
  TopDownImage image{p.width, p.height, std::vector<unsigned char>(p.rgb.size())};
  size_t row = size_t(p.width) * 3;
  for (int y = 0; y < p.height; y++)
    std::copy_n(&p.rgb[size_t(p.height - 1 - y) * row], row, &image.rgb[size_t(y) * row]);
  return image;
}

// The single POV-Ray frame rendered into a directory.
static TopDownImage frameIn(const std::string &directory) {
  TopDownImage image;
  for (const auto &name : childprocess::listDirectory(directory)) {
    PpmImage ppm;
    if (!readPpm(directory + "/" + name, ppm)) continue;
    image.width = ppm.width;
    image.height = ppm.height;
    image.rgb.assign(ppm.pixels.begin(), ppm.pixels.end());
  }
  return image;
}

// A 30-degree hue sector (0 red, 4 green, 8 blue) of a clearly coloured pixel; -1 for greys, dark
// pixels and pale ones (the floor, trousers, shadows, skin in the light).
static int hueSector(const unsigned char *c) {
  double r = c[0] / 255.0, g = c[1] / 255.0, b = c[2] / 255.0;
  double high = std::max({r, g, b}), low = std::min({r, g, b});
  if (high < 0.3 || (high - low) / high < 0.5) return -1;
  double h = high == r ? std::fmod((g - b) / (high - low) + 6, 6) : high == g ? (b - r) / (high - low) + 2 : (r - g) / (high - low) + 4;
  return int(h * 2 + 0.5) % 12;
}

// Where a world point appears in an image: the window's camera, in the image's own size (the
// frame's frustum keeps the window's height and widens with the frame's width).
struct ImageCamera {
  const Picture *window;
  int width, height;
  bool project(const double p[3], double *x, double *y) const {
    double clip[4], eye[4];
    for (int row = 0; row < 4; row++)
      eye[row] = window->model[row] * p[0] + window->model[4 + row] * p[1] + window->model[8 + row] * p[2] + window->model[12 + row];
    for (int row = 0; row < 4; row++)
      clip[row] = window->projection[row] * eye[0] + window->projection[4 + row] * eye[1] +
                  window->projection[8 + row] * eye[2] + window->projection[12 + row] * eye[3];
    if (!(clip[3] > 0)) return false;
    double windowWide = std::trunc(window->width * 300.0 / window->height), wide = std::trunc(width * 300.0 / height);
    double nx = clip[0] / clip[3] * windowWide / wide, ny = clip[1] / clip[3];
    *x = (nx + 1) / 2 * width;
    *y = (1 - ny) / 2 * height;
    return *x >= 0 && *x < width && *y >= 0 && *y < height;
  }
};

// The hue sector most of the changed pixels near a point show: the pixels where the image differs
// from the one without the thing, nearer to this thing's point than to any other's.
static int shownSector(const TopDownImage &with, const TopDownImage &without, const ImageCamera &camera,
                       const std::vector<std::array<double, 3>> &things, size_t thing) {
  std::vector<std::array<double, 2>> at;
  for (const auto &p : things) {
    double x = -1e9, y = -1e9;
    camera.project(p.data(), &x, &y);
    at.push_back({x, y});
  }
  int count[12] = {};
  for (int y = 0; y < with.height; y++)
    for (int x = 0; x < with.width; x++) {
      if (std::equal(with.at(x, y), with.at(x, y) + 3, without.at(x, y))) continue;
      size_t nearest = 0;
      for (size_t i = 1; i < at.size(); i++)
        if (std::hypot(x - at[i][0], y - at[i][1]) < std::hypot(x - at[nearest][0], y - at[nearest][1])) nearest = i;
      int sector = hueSector(with.at(x, y));
      if (nearest == thing && sector >= 0) count[sector]++;
    }
  int best = 0;
  for (int s = 1; s < 12; s++)
    if (count[s] > count[best]) best = s;
  return count[best] >= 3 ? best : -1;
}

static bool nearSectors(int a, int b) { return a >= 0 && b >= 0 && std::min((a - b + 12) % 12, (b - a + 12) % 12) <= 1; }

// The scene text rendered by POV-Ray for the moment it was exported at (Quoit_NoAnim), with the
// options of the command the export showed, into its own directory of out.
static TopDownImage renderMoment(const std::string &out, const std::vector<std::string> &words, const std::string &name,
                                 const std::string &text) {
  fs::create_directory(out + "/" + name);
  std::ofstream(out + "/" + name + ".pov") << text;
  std::vector<std::string> run = words;
  for (const char *option : {"Declare=Quoit_NoAnim=1", "+KFI0", "+KFF0", "+WT2"}) run.push_back(option);
  run.push_back("+I" + out + "/" + name + ".pov");
  run.push_back("+O" + out + "/" + name + "/");
  RunOptions options;
  options.timeLimitSeconds = 120;
  RunResult result = runProgram("/usr/bin/povray", run, out, options);
  EXPECT_EQ(result.exitCode, 0) << name << result.standardError.substr(result.standardError.size() > 2000 ? result.standardError.size() - 2000 : 0);
  return frameIn(out + "/" + name);
}

// The export's view of a window picture of the pattern at t: its eye, look-at point, zoom and light.
static PovView viewOfPicture(const Picture &onScreen, const std::string &pattern, double t) {
  double eye[3], lookAt[3] = {viewState.x * 0.001, viewState.y * 0.001, viewState.z * 0.001}, dir[3], length = 0;
  onScreen.eye(eye);
  for (int i = 0; i < 3; i++) length += (lookAt[i] - eye[i]) * (lookAt[i] - eye[i]);
  length = std::sqrt(length);
  for (int i = 0; i < 3; i++) dir[i] = (lookAt[i] - eye[i]) / length;
  return PovView{pattern, {lookAt[0], lookAt[1], lookAt[2]}, {dir[0], dir[1], dir[2]}, length, double(viewState.zoom),
                 lightState.distance, lightState.angle, t};
}

// The words of the povray command the export showed, without the program's name.
static std::vector<std::string> povrayWords(const std::string &said) {
  std::vector<std::string> words;
  size_t shown = said.find("> povray ");
  if (shown == std::string::npos) return words;
  std::istringstream command(said.substr(shown + 2, said.find('\n', shown) - shown - 2));
  for (std::string word; command >> word;) words.push_back(word);
  words.erase(words.begin());
  return words;
}

// The export of the moment t of a window picture, seen from the window's eye: the scene's
// text, and the words of the povray command the export showed.
static std::string exportPicture(PovExport &test, const Picture &onScreen, const std::string &pattern, double t,
                                 std::vector<std::string> &words) {
  qPrefs.width = onScreen.width;
  qPrefs.height = onScreen.height;
  words = povrayWords(test.exportAndListen(viewOfPicture(onScreen, pattern, t)));
  return test.file(povFiles.sceneBase + ".pov");
}

// The scene text without the figures or without the props: their objects become unused declarations.
static std::string leftOut(std::string text, const std::string &object) {
  for (size_t at = 0; (at = text.find(object, at)) != std::string::npos; at += 30) text.insert(at, "#declare QuoitLeftOut = ");
  return text;
}

static double luminance(const unsigned char *c) { return (c[0] + c[1] + c[2]) / 765.0; }

// A frame shows the floor and the balls as the window shows them, in a table of what is compared:
// the floor's tiles of 1 m (at their centres the tiles of one parity are lighter than the others in
// both images) in the window's tint, and the default ball's red and white segments (a good share of
// its pixels pale in both images, not a plain red ball).
TEST_F(PovExportGui, FrameShowsTheWindowsFloorAndBalls) {
  std::string pattern = sourcePath("data/m/3ball_cascade");
  ASSERT_NO_FATAL_FAILURE(startPictures(pattern));
  // From above and in front, close enough that the balls are large and the floor fills the lower half.
  cameraState.distance = 2.2;
  cameraState.elevation = 1.1;
  cameraState.azimuth = 0.3;
  for (double &c : cameraState.lookAt) c = 0;
  cameraState.lookAt[2] = 1.1;
  computeEyePosition(cameraState.eye);
  packViewState();
  lightState = LightState{0, 0, 0, 0, 1000};
  double t = cycleMoment(0);
  qComputeObjectPositions(flyingPlacements + 1, 0, t, nullptr, -1);
  Placement firstProp = flyingPlacements[1], firstFixed = sceneObjectDrawList[0];
  Picture onScreen = drawPicture(qGlUpdateDisplay, W, H);
  TopDownImage windowFull = fromPicture(onScreen);
  flyingPlacements[1].model = PLACEMENT_END_FLYING;
  TopDownImage windowNoProps = fromPicture(drawPicture(qGlUpdateDisplay, W, H));
  sceneObjectDrawList[0].model = PLACEMENT_END_FIXED;
  TopDownImage windowFloor = fromPicture(drawPicture(qGlUpdateDisplay, W, H));
  flyingPlacements[1] = firstProp;
  sceneObjectDrawList[0] = firstFixed;

  std::vector<std::string> words;
  std::string scene = exportPicture(*this, onScreen, pattern, t, words);
  ASSERT_FALSE(words.empty());
  std::string noProps = leftOut(scene, "object { QU_");
  TopDownImage frameFull = renderMoment(out, words, "full", scene);
  TopDownImage frameNoProps = renderMoment(out, words, "noProps", noProps);
  TopDownImage frameFloor = renderMoment(out, words, "floor", leftOut(noProps, "object{ " POV_FIGURE_OBJECT));
  ASSERT_EQ(frameFloor.width, povFiles.width);
  ImageCamera windowCamera{&onScreen, W, H}, frameCamera{&onScreen, povFiles.width, povFiles.height};

  struct Seen {
    double parityLight[2] = {0, 0};
    int parityCount[2] = {0, 0};
    double tint = 0;
    int tiles = 0;
    int pale = 0, red = 0;
  };
  auto look = [&](const TopDownImage &floor, const TopDownImage &full, const TopDownImage &noPropsImage,
                  const ImageCamera &camera) {
    Seen s;
    for (int x = -5; x < 5; x++)
      for (int y = -5; y < 5; y++) {
        double centre[3] = {x + 0.5, y + 0.5, 0}, px, py;
        if (!camera.project(centre, &px, &py)) continue;
        const unsigned char *c = floor.at(int(px), int(py));
        int parity = (x + y) & 1;
        s.parityLight[parity] += luminance(c);
        s.parityCount[parity]++;
        s.tint += (c[2] - c[0]) / 255.0;
        s.tiles++;
      }
    for (int p = 0; p < 2; p++) s.parityLight[p] /= std::max(1, s.parityCount[p]);
    s.tint /= std::max(1, s.tiles);
    for (int y = 0; y < full.height; y++)
      for (int x = 0; x < full.width; x++) {
        const unsigned char *c = full.at(x, y);
        if (std::equal(c, c + 3, noPropsImage.at(x, y))) continue;
        double high = std::max({c[0], c[1], c[2]}) / 255.0, low = std::min({c[0], c[1], c[2]}) / 255.0;
        if (hueSector(c) == 0 || hueSector(c) == 11) s.red++;
        else if (low > 0.4 && high - low < 0.15) s.pale++;
      }
    return s;
  };
  Seen seen = look(windowFloor, windowFull, windowNoProps, windowCamera);
  Seen rendered = look(frameFloor, frameFull, frameNoProps, frameCamera);
  ASSERT_GE(seen.parityCount[0] + seen.parityCount[1], 6);
  ASSERT_GT(seen.red, 20);
  struct Check {
    const char *what;
    bool windowShows, frameShows;
  } checks[] = {
      {"tiles of even parity lighter", seen.parityLight[0] > seen.parityLight[1] + 0.1,
       rendered.parityLight[0] > rendered.parityLight[1] + 0.1},
      {"tiles of odd parity lighter", seen.parityLight[1] > seen.parityLight[0] + 0.1,
       rendered.parityLight[1] > rendered.parityLight[0] + 0.1},
      {"a bluish floor", seen.tint > 0.03, rendered.tint > 0.03},
      {"a reddish floor", seen.tint < -0.03, rendered.tint < -0.03},
      {"white on the balls", seen.pale * 5 > seen.red, rendered.pale * 5 > rendered.red},
  };
  for (const Check &c : checks)
    EXPECT_EQ(c.frameShows, c.windowShows) << c.what << ": window tiles " << seen.parityLight[0] << " / "
                                            << seen.parityLight[1] << ", tint " << seen.tint << ", balls " << seen.red
                                            << " red " << seen.pale << " pale; frame tiles " << rendered.parityLight[0]
                                            << " / " << rendered.parityLight[1] << ", tint " << rendered.tint << ", balls "
                                            << rendered.red << " red " << rendered.pale << " pale";
  endPictures(saved);
}

// The exported scene of the six clubs rendered for the moment on screen: each juggler's shirt and
// each club's body show the hue the window shows there. Each thing is found in each image by
// what changes when it is left out (the figures, or the props), so the two may stand a little
// apart.
TEST_F(PovExportGui, FrameShowsTheWindowsColours) {
  std::string pattern = sourcePath("data/m/6club_2count_pass");
  ASSERT_NO_FATAL_FAILURE(startPictures(pattern));
  packViewState();
  lightState = LightState{0, 0, 0, 0, 1000};
  double t = cycleMoment(0);
  qComputeObjectPositions(flyingPlacements + 1, 0, t, nullptr, -1);
  Picture onScreen = drawPicture(qGlUpdateDisplay, W, H);
  Placement firstProp = flyingPlacements[1], firstFixed = sceneObjectDrawList[0];
  flyingPlacements[1].model = PLACEMENT_END_FLYING;
  TopDownImage windowNoProps = fromPicture(drawPicture(qGlUpdateDisplay, W, H));
  flyingPlacements[1] = firstProp;
  sceneObjectDrawList[0].model = PLACEMENT_END_FIXED;
  TopDownImage windowNoFigures = fromPicture(drawPicture(qGlUpdateDisplay, W, H));
  sceneObjectDrawList[0] = firstFixed;
  TopDownImage windowFull = fromPicture(onScreen);

  // The export of that moment, seen from the window's eye.
  std::vector<std::string> words;
  std::string scene = exportPicture(*this, onScreen, pattern, t, words);
  ASSERT_FALSE(words.empty());
  std::map<std::string, TopDownImage> frames;
  for (const auto &[name, text] : {std::pair{std::string("full"), scene}, std::pair{std::string("noProps"), leftOut(scene, "object { QU_")},
                                   std::pair{std::string("noFigures"), leftOut(scene, "object{ " POV_FIGURE_OBJECT)}}) {
    frames[name] = renderMoment(out, words, name, text);
    ASSERT_EQ(frames[name].width, povFiles.width) << name;
  }
  ImageCamera windowCamera{&onScreen, W, H}, frameCamera{&onScreen, povFiles.width, povFiles.height};

  // The shirts, looked for around each juggler's chest.
  std::vector<std::array<double, 3>> chests;
  for (int p = 0; p < jugglers; p++) {
    double reference[3], heading;
    handPathOrigin(p, reference, &heading);
    chests.push_back({reference[0], reference[1], 1.2});
  }
  ASSERT_EQ(chests.size(), 2u);
  for (size_t p = 0; p < chests.size(); p++) {
    int seen = shownSector(windowFull, windowNoFigures, windowCamera, chests, p);
    int rendered = shownSector(frames["full"], frames["noFigures"], frameCamera, chests, p);
    EXPECT_TRUE(nearSectors(seen, rendered)) << "juggler " << p << ": window hue sector " << seen << ", frame " << rendered;
  }
  // The clubs' bodies, 21 cm up each club's axis from its grip point as the window turns it;
  // clubs that overlap in either image are left out.
  std::vector<std::array<double, 3>> clubs;
  for (const Placement *q = flyingPlacements + 1; q->model != PLACEMENT_END_FLYING; q++) {
    double turn = 2 * M_PI / 2048, ax = q->angleX * turn, ay = q->angleY * turn, az = q->angleZ * turn;
    double body[3] = {0.21 * std::sin(ay), 0, 0.21 * std::cos(ay)};  // about y
    double zx = body[0] * std::cos(az) - body[1] * std::sin(az), zy = body[0] * std::sin(az) + body[1] * std::cos(az);
    double xy = zy * std::cos(ax) - body[2] * std::sin(ax), xz = zy * std::sin(ax) + body[2] * std::cos(ax);
    clubs.push_back({q->x * 0.001 + zx, q->y * 0.001 + xy, q->z * 0.001 + xz});
  }
  int compared = 0;
  for (size_t c = 0; c < clubs.size(); c++) {
    bool apart = true;
    for (const ImageCamera *camera : {&windowCamera, &frameCamera}) {
      double x, y, u, w;
      if (!camera->project(clubs[c].data(), &x, &y)) apart = false;
      double reach = 0.15 * camera->height / 2.5;  // half a club's length at the scene's distance
      for (size_t o = 0; o < clubs.size() && apart; o++)
        if (o != c && camera->project(clubs[o].data(), &u, &w) && std::hypot(x - u, y - w) < reach) apart = false;
    }
    if (!apart) continue;
    int seen = shownSector(windowFull, windowNoProps, windowCamera, clubs, c);
    int rendered = shownSector(frames["full"], frames["noProps"], frameCamera, clubs, c);
    if (seen < 0) continue;  // hidden behind a figure in the window
    compared++;
    EXPECT_TRUE(nearSectors(seen, rendered)) << "club " << c << ": window hue sector " << seen << ", frame " << rendered;
  }
  EXPECT_GE(compared, 2);
  endPictures(saved);
}
