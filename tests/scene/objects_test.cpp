// Object files, the loaded-object table, the instance list and the model list.
#include <cerrno>
#include <chrono>
#include <functional>
#include <cmath>
#include <cstring>
#include <unistd.h>

#include "core/userfiles.h"
#include "scene_fixture.h"

namespace {

using ObjectFiles = SceneTest;

// Returns the packed shape of the newest table entry, so it is only meaningful right after a load
// that answered LOAD_ENTERED; a load that reuses an entry adds none, and this then still points at
// the earlier one.
const int16_t *lastShape() { return objectShapes[loadedObjectCount - 1]; }

// A model file of this test's scratch directory, loaded as a fixed object.
int loadText(SceneTest &t, const std::string &text, int flags = OBJ_FIXED) {
  // The counter lasts for the whole test run and gives every call a file name of its own. A
  // repeated name would make the loader hand back the existing entry instead of LOAD_ENTERED, as
  // SameModelTwiceIsOneEntryWithTwoInstances shows.
  static int serial;
  std::string path = t.writeFile("model" + std::to_string(serial++), text);
  return Objektdatei_laden(path.c_str(), 3, 0, 0, 0, 0, flags);
}

// The counts of one shipped model file as walkShape finds them in its packed shape.
struct AuthoredModel {
  const char *name;
  int points, lines, triangles, polygons, spheres;
};

TEST_F(ObjectFiles, EveryAuthoredModelLoadsWithItsCounts) {
  const AuthoredModel models[] = {
      {"o/ball", 1, 0, 0, 0, 1},           {"o/ball_red", 1, 0, 0, 0, 1},       {"o/ball_random", 1, 0, 0, 0, 1},
      {"o/club", 71, 0, 120, 2, 1},        {"o/club_red", 71, 0, 120, 2, 1},    {"o/ring", 56, 0, 0, 1, 0},
      {"o/ring_random", 56, 0, 0, 1, 0},   {"o/beanbag", 8, 0, 0, 6, 0},        {"o/torch", 33, 0, 56, 1, 0},
      {"o/dunno", 6, 0, 8, 0, 0},          {"o/basic/dunno", 6, 0, 8, 0, 0},    {"o/basic/KO_System", 64, 36, 0, 0, 0},
      {"o/basic/Heightscale", 122, 61, 0, 0, 0}, {"o/basic/SelectBox", 8, 12, 0, 0, 0},
      {"o/basic/juggler", 78, 0, 20, 42, 7},     {"o/basic/juggler_red", 78, 0, 20, 42, 7},
      {"o/basic/juggler_green", 78, 0, 20, 42, 7}, {"o/basic/juggler_yellow", 78, 0, 20, 42, 7},
      {"pano/Karoboden", 121, 0, 0, 100, 0},     {"pano/mars/Karoboden", 121, 0, 0, 100, 0},
  };
  for (const AuthoredModel &m : models) {
    SCOPED_TRACE(m.name);
    ASSERT_EQ(Objektdatei_laden(m.name, 1, 0, 0, 0, 0, OBJ_FIXED), LOAD_ENTERED);
    ShapeCounts c = walkShape(lastShape());
    EXPECT_TRUE(c.consistent);
    EXPECT_EQ(c.points, m.points);
    EXPECT_EQ(c.lines, m.lines);
    EXPECT_EQ(c.triangles, m.triangles);
    EXPECT_EQ(c.polygons, m.polygons);
    EXPECT_EQ(c.spheres, m.spheres);
    const LoadedObject &e = objekt_geladen[loadedObjectCount - 1];
    EXPECT_EQ(e.pointCount, m.points);
    // The table counts three elements per triangle and one per line, per polygon vertex and per
    // sphere. For the club that is 3 * 120 = 360 for its triangles alone, plus its polygons'
    // vertices and its one sphere.
    EXPECT_EQ(e.elementCount, 3 * c.triangles + c.lines + c.polygonVertices + c.spheres);
  }
}

TEST_F(ObjectFiles, EveryModelOfTheListLoads) {
  for (int n = 0;; n++) {
    const char *name = objectModelFromList(n);
    // MODEL_LIST_MISSING means the list itself could not be read, which is not the same as the
    // nullptr that ends a readable list.
    ASSERT_NE(name, MODEL_LIST_MISSING);
    if (!name) {
      // The list numbers its models 0 to 24, so the end comes at n = 25.
      EXPECT_EQ(n, 25);
      break;
    }
    std::string path = name;
    SCOPED_TRACE(path);
    ASSERT_TRUE(std::filesystem::exists(path));
    // The result is either LOAD_ENTERED for a new table entry or the index of an entry that is
    // reused. The shape to walk is picked accordingly on the next lines.
    int loaded = Objektdatei_laden(path.c_str(), n, 0, 0, 0, 0, OBJ_FIXED);
    ASSERT_NE(loaded, LOAD_FAILED);
    EXPECT_TRUE(walkShape(objectShapes[loaded == LOAD_ENTERED ? loadedObjectCount - 1 : loaded]).consistent);
  }
  EXPECT_STREQ(objectModelFromList(6), "o/ball");
  EXPECT_STREQ(objectModelFromList(24), "o/club");
  EXPECT_EQ(objectModelFromList(-1), nullptr);
}

TEST_F(ObjectFiles, PropsHaveJugglersSizes) {
  // Loads a model and returns its span along axis 0, 1 or 2 in shape units, which are millimetres:
  // a coordinate of 1.5 is packed as 1500. A shape with no points would give 32767 - 32768, i.e.
  // -65535.
  auto extent = [](const char *name, int axis) {
    int loaded = Objektdatei_laden(name, 1, 0, 0, 0, 0, OBJ_FIXED);
    const int16_t *s = objectShapes[loaded == LOAD_ENTERED ? loadedObjectCount - 1 : loaded];
    int low = 32767, high = -32768;
    for (int i = 0; i < s[SHAPE_POINT_COUNT]; i++) {
      low = std::min<int>(low, s[SHAPE_POINTS + 3 * i + axis]);
      high = std::max<int>(high, s[SHAPE_POINTS + 3 * i + axis]);
    }
    return high - low;
  };
  int club = extent("o/club", 2) + 25;  // the knob's sphere reaches 25 mm below its centre point
  EXPECT_GE(club, 480);
  EXPECT_LE(club, 540);
  // The ring spans 320 mm in both z and y.
  EXPECT_EQ(extent("o/ring", 2), 320);
  EXPECT_EQ(extent("o/ring", 1), 320);
  int person = extent("o/basic/juggler", 2);
  EXPECT_GE(person, 1650);
  EXPECT_LE(person, 1900);
}

TEST_F(ObjectFiles, BallIsASingleSphere) {
  ASSERT_EQ(Objektdatei_laden("o/ball", 6, 0, 0, 0, 0, OBJ_JUGGLED), LOAD_ENTERED);
  const int16_t *s = lastShape();
  EXPECT_EQ(s[SHAPE_COLOUR], 4);
  EXPECT_EQ(s[SHAPE_ROTATION], 1);
  EXPECT_EQ(s[SHAPE_FLAGS], SHAPE_SINGLE_SPHERE);
  EXPECT_EQ(s[SHAPE_RADIUS], -60);
  // Besides the OBJ_JUGGLED passed in, the first entry gets OBJ_CHOOSABLE and OBJ_NEW_LIST.
  EXPECT_EQ(objekt_geladen[0].flags, OBJ_JUGGLED | OBJ_CHOOSABLE | OBJ_NEW_LIST);
  ASSERT_EQ(Objektdatei_laden("o/club", 24, 0, 0, 0, 0, OBJ_JUGGLED), LOAD_ENTERED);
  s = lastShape();
  EXPECT_EQ(s[SHAPE_FLAGS], 0);
  EXPECT_EQ(s[SHAPE_RADIUS], -100);
  EXPECT_EQ(s[SHAPE_COLOUR], 7);
}

// The header may end at a digit or a star, and a UTF-8 byte-order mark before it is no text.
TEST_F(ObjectFiles, HeaderFormsPackAlike) {
  const std::string body = "3 POINTS\n0 0 0\n1 0 0\n0 1 0\n1 TRIANGLES\n(1 2 1) 0 1 2\n";
  ASSERT_EQ(loadText(*this, "r=1\n" + body), LOAD_ENTERED);
  // Copies every word of the shape: shapeBytes counts bytes, and each word is two.
  std::vector<int16_t> first(lastShape(), lastShape() + shapeBytes(lastShape()) / 2);
  // Two more header forms, a star on the header line and a UTF-8 byte-order mark before it; each
  // must pack to exactly the same words as the plain header.
  for (const char *header : {"r=1 *\n", "\xEF\xBB\xBFr=1\n"}) {
    SCOPED_TRACE(header);
    ASSERT_EQ(loadText(*this, header + body), LOAD_ENTERED);
    std::vector<int16_t> other(lastShape(), lastShape() + shapeBytes(lastShape()) / 2);
    EXPECT_EQ(first, other);
  }
}

TEST_F(ObjectFiles, SectionHeadsInBothLanguages) {
  struct Case {
    const char *text;
    int lines, triangles, polygons, spheres;
  };
  // The first case has no header line at all, and its third line "(2 0) 0 0" joins point 0 to
  // itself; both are accepted. The heads cover the German and English names and the singular LINE.
  const Case cases[] = {
      {"2 PUNKTE\n0 0 0\n1 1 1\n3 LINES\n(1 0) 0 1\n(1 0) 1 0\n(2 0) 0 0\n", 3, 0, 0, 0},
      {"2 POINTS\n0 0 0\n1 1 1\n1 LINIEN\n(1 0) 0 1\n", 1, 0, 0, 0},
      {"2 POINTS\n0 0 0\n1 1 1\n1 LINE\n(1 0) 0 1\n1 DREIECKE\n(1 1 1) 0 1 0\n", 1, 1, 0, 0},
      {"2 POINTS\n0 0 0\n1 1 1\n2 KUGELN\n(3 0) 0 0.1\n(4 0) 1 0.2\n", 0, 0, 0, 2},
      {"3 POINTS\n0 0 0\n1 0 0\n0 1 0\n1 N-ECKE\n(1 2 1) 0 1 2 0\n1 SPHERES\n(5 0) 0 0.05\n", 0, 0, 1, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(loadText(*this, c.text), LOAD_ENTERED);
    ShapeCounts s = walkShape(lastShape());
    EXPECT_TRUE(s.consistent);
    EXPECT_EQ(s.lines, c.lines);
    EXPECT_EQ(s.triangles, c.triangles);
    EXPECT_EQ(s.polygons, c.polygons);
    EXPECT_EQ(s.spheres, c.spheres);
  }
}

TEST_F(ObjectFiles, ValuesArePackedAsStored) {
  // The header g=0.25 becomes SHAPE_RADIUS 250 (metres times 1000). The polygon header's fourth
  // value 1 attaches the next polygon, so "1 POLYGONS" is followed by two records.
  ASSERT_EQ(loadText(*this,
                     "g=0.25 r=2 *\n3 POINTS\n0.0125 -0.0125 1.5\n0 0 0\n1 1 1\n"
                     "1 LINES\n(0x05 3) 0 1\n1 TRIANGLES\n(2 5 3) 0 1 2\n"
                     "1 POLYGONS\n(4 6 1 1) 0 1 2 0 - 2 1 0 2\n(7 8 1) 2 0 1 2\n1 SPHERES\n(9 7) 2 0.125\n"),
            LOAD_ENTERED);
  const int16_t *s = lastShape();
  EXPECT_EQ(s[SHAPE_COLOUR], 9);
  EXPECT_EQ(s[SHAPE_ROTATION], 2);
  EXPECT_EQ(s[SHAPE_RADIUS], 250);
  // Coordinates go to millimetres with the fraction dropped toward zero: 0.0125 gives 12 and
  // -0.0125 gives -12.
  const int16_t points[] = {12, -12, 1500};
  EXPECT_EQ(0, memcmp(s + SHAPE_POINTS, points, sizeof points));
  const int16_t *rest = s + SHAPE_POINTS + 9;
  // Each section starts with its count word. A header's first two colours share one word as first
  // * 256 + second, so (2 5 3) gives 2 * 256 + 5 = 517. The attached polygon has no count word of
  // its own, and the sphere's 0.125 is packed as 125.
  const int16_t expected[] = {1, 251 + (3 << 8), 0, 1,                 // lines
                              1, 2 * 256 + 5, 3, 0, 1, 2,              // triangles
                              1, 4 * 256 + 6, 1, 3, 3, 1, 0, 1, 2, 0, 2, 1, 0, 2,  // polygon with a hole
                              7 * 256 + 8, 1, 3, 0, 0, 2, 0, 1, 2,     // its attached polygon
                              1, 9, 7, 2, 125};                        // sphere
  EXPECT_EQ(0, memcmp(rest, expected, sizeof expected));
  EXPECT_EQ(shapeBytes(s), (SHAPE_POINTS + 9 + sizeof expected / 2) * 2);
  // Polygon vertices are counted without the repeated closing index: 0 1 2 0, the hole 2 1 0 2 and
  // the attached 2 0 1 2 give 3 each. The total is 3 + 1 + 9 + 1 = 14.
  EXPECT_EQ(objekt_geladen[loadedObjectCount - 1].elementCount, 3 + 1 + (3 + 3 + 3) + 1);
}

TEST_F(ObjectFiles, RandomColoursStickWithinAFile) {
  const std::string text = "3 POINTS\n0 0 0\n1 0 0\n0 1 0\n2 TRIANGLES\n(-3 -3 1) 0 1 2\n(-3 -7 1) 0 2 1\n";
  ASSERT_EQ(loadText(*this, text), LOAD_ENTERED);
  // Past the three points' nine words come the empty lines section's count and the triangle count,
  // so t[0] is the first triangle's colour word. t[5] is the second triangle's, after the third
  // header value and three indices.
  const int16_t *t = lastShape() + SHAPE_POINTS + 9 + 2;
  // Every -3 in the file must draw the same colour, so the front and back of the first triangle
  // and the front of the second must agree. The -7 is left unchecked.
  int first = (t[0] >> 8) & 0xff, second = t[0] & 0xff, third = (t[5] >> 8) & 0xff;
  for (int c : {first, second}) {
    EXPECT_GE(c, 1);
    EXPECT_LE(c, 15);
    // Drawn colours lie between 1 and 15 and are never 8.
    EXPECT_NE(c, 8);
  }
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, third);
  EXPECT_TRUE(objekt_geladen[loadedObjectCount - 1].flags & OBJ_RANDOM_COLOURS);
  // A model with random colours is never reused: every instance is a load of its own.
  ASSERT_EQ(Objektdatei_laden("o/ball_random", 13, 0, 0, 0, 0, OBJ_JUGGLED), LOAD_ENTERED);
  // Each load enters a new table entry, giving three entries: the scratch model and the two balls.
  ASSERT_EQ(Objektdatei_laden("o/ball_random", 13, 0, 0, 0, 0, OBJ_JUGGLED), LOAD_ENTERED);
  EXPECT_EQ(loadedObjectCount, 3);
}

TEST_F(ObjectFiles, StickyRandomSlots) {
  // Each later expectation starts from the state this call leaves.
  stickyRandom(0, -1);
  int a = stickyRandom(16, 5);
  EXPECT_EQ(stickyRandom(16, 5), a);
  EXPECT_EQ(stickyRandom(0, -1), 0);
  // With a range of 1, or a negative one, the call returns 0 instead of searching without end.
  // With a range of 2 it returns 1.
  EXPECT_EQ(stickyRandom(1, 4), 0);   // no value can be drawn: no endless loop
  EXPECT_EQ(stickyRandom(-3, 4), 0);
  EXPECT_EQ(stickyRandom(2, 4), 1);
  testing::internal::CaptureStderr();
  // Slot 51 is beyond the bound that message 123 names as 50. It returns 0 and says so on stderr,
  // and slot 0 also returns 0.
  EXPECT_EQ(stickyRandom(16, 51), 0);
  EXPECT_EQ(stickyRandom(16, 0), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(localMessage(123, 51, 50)), std::string::npos);
}

TEST_F(ObjectFiles, SameModelTwiceIsOneEntryWithTwoInstances) {
  ASSERT_EQ(Objektdatei_laden("o/ball", 6, 0, 0, 0, 90, OBJ_JUGGLED), LOAD_ENTERED);
  // The name is matched without regard to case, so the second load answers with index 0 and only
  // adds an instance.
  EXPECT_EQ(Objektdatei_laden("O/BALL", 6, 1.5, -0.0125, 0.0125, -90, OBJ_JUGGLED), 0);
  EXPECT_EQ(loadedObjectCount, 1);
  EXPECT_EQ(objectInstanceCount, 2);
  EXPECT_EQ(objectInstanceList[0], 0);
  EXPECT_EQ(objectInstanceList[1], 0);
  // The instance list is closed by -1 after its last instance.
  EXPECT_EQ(objectInstanceList[2], -1);
  // Headings are kept at 2048 units per turn: 90 degrees gives 512. The -90 of the second instance
  // gives 1535, one below 2048 - 512.
  EXPECT_EQ(instanceOrigins[0].heading, 512);
  EXPECT_EQ(instanceOrigins[1].heading, 1535);
  EXPECT_EQ(instanceOrigins[1].x, 1500);
  EXPECT_EQ(instanceOrigins[1].y, -12);
  EXPECT_EQ(instanceOrigins[1].z, 12);
}

// The missing model is said with its reason, on stderr and on the window's message line (as the
// trace shows), once; the unknown model of its directory stands in.
TEST_F(ObjectFiles, MissingModelFallsBackToDunno) {
  const std::string absent = fileErrorReason(ENOENT);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // The backslash form is stored and reported as "o/no_such_model". The second load with the slash
  // form must not repeat the message, which is why the trace is checked for a single occurrence.
  int loaded = Objektdatei_laden("o\\no_such_model", 2, 0, 0, 0, 0, OBJ_FIXED);
  Objektdatei_laden("o/no_such_model", 3, 0, 0, 0, 0, OBJ_FIXED);
  std::string said = testing::internal::GetCapturedStderr();
  std::string trace = testing::internal::GetCapturedStdout();
  ASSERT_EQ(loaded, LOAD_ENTERED);
  std::string message = localMessage(33, "o/no_such_model", absent.c_str());
  EXPECT_NE(said.find(message), std::string::npos) << said;
  // The window's message line shows only the first line of the message.
  std::string line = "message line: " + message.substr(0, message.find('\n')) + "\n";
  size_t first = trace.find(line);
  EXPECT_NE(first, std::string::npos) << trace;
  EXPECT_EQ(trace.find(line, first + 1), std::string::npos) << trace;
  EXPECT_EQ(walkShape(lastShape()).triangles, 8);
  EXPECT_STREQ(objekt_geladen[0].name, "o/no_such_model");
  // The directory "empty" holds only x, so there is no unknown model to fall back on and the load
  // fails, giving the same reason.
  std::string missing = writeFile("empty/x", "") + "_missing";
  testing::internal::CaptureStderr();
  EXPECT_EQ(Objektdatei_laden(missing.c_str(), 2, 0, 0, 0, 0, OBJ_FIXED), LOAD_FAILED);
  said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find(localMessage(33, missing.c_str(), absent.c_str())), std::string::npos) << said;
}

TEST_F(ObjectFiles, FindLoadedObjectSeesOnlyThisPattern) {
  ASSERT_EQ(Objektdatei_laden("o/club", 24, 0, 0, 0, 0, OBJ_FIXED), LOAD_ENTERED);
  ASSERT_EQ(Objektdatei_laden("o/ball_random", 13, 0, 0, 0, 0, OBJ_FIXED), LOAD_ENTERED);
  // Names are found without regard to case. Random-colour models are never found because they are
  // never reused.
  EXPECT_EQ(findLoadedObject("O/Club"), 0);
  EXPECT_EQ(findLoadedObject("o/ball_random"), -1);
  freeObjectShapes();
  resetObjectTable();
  // Once the table has been freed and reset, the earlier entry is no longer found and the club
  // must load anew.
  EXPECT_EQ(findLoadedObject("o/club"), -1);  // the old record is stale
  EXPECT_EQ(Objektdatei_laden("o/club", 24, 0, 0, 0, 0, OBJ_FIXED), LOAD_ENTERED);
}

struct BrokenFile {
  std::string text;
  int message;  // the specific text inside message 117, or the index text after 108
  int number;   // the number in the index message, 0 when it has none
};

TEST_F(ObjectFiles, BrokenFilesAreRefusedWithTheirMessage) {
  const std::string p3 = "3 POINTS\n0 0 0\n1 0 0\n0 1 0\n";
  // Section heads are matched by case, so "12 points" is refused as no section. An attached
  // polygon that attaches yet another is refused with the same message as a polygon header that is
  // too short.
  const BrokenFile cases[] = {
      {"r=1\n! only a header\n", 104, 0},
      {"g=abc *\n1 POINTS\n0 0 0\n", 104, 0},
      {"*\n12 points\n", 105, 0},
      {"*\n-2 POINTS\n", 105, 0},
      {"*\n2 POINTS\n0 0 0\n1 1\n", 106, 0},
      {p3 + "1 LINES\n(1 0) 0\n", 107, 0},
      {p3 + "1 LINES\n(1 0) 0 3\n", 109, 0},
      {p3 + "-1 LINES\n", 107, 0},
      {p3 + "1 TRIANGLES\n(1 2) 0 1 2\n", 110, 0},
      {p3 + "1 TRIANGLES\n(1 2 1) 0 1 -1\n", 111, 0},
      {p3 + "1 TRIANGLES\n(-51 2 1) 0 1 2\n", 123, 0},
      {p3 + "1 POLYGONS\n(1 2) 0 1 2 0\n", 118, 0},
      {p3 + "1 POLYGONS\n(1 2 1) 0 1 x\n", 119, 0},
      {p3 + "1 POLYGONS\n(1 2 1) 0 1 0\n", 119, 0},
      {p3 + "2 POLYGONS\n(1 2 1) 0 1 2 0\n(1 2 1) 0 1 7 0\n", 121, 2},
      {p3 + "1 POLYGONS\n(1 2 1 1) 0 1 2 0\n(1 2 1) 0 1 5 0\n", 120, 1},
      {p3 + "1 POLYGONS\n(1 2 1 1) 0 1 2 0\n(1 2 1 1) 0 1 2 0\n", 118, 0},
      {p3 + "1 SPHERES\n(1 0) 0\n", 112, 0},
      {p3 + "2 SPHERES\n(1 0) 0 0.1\n(1 0) 3 0.1\n", 113, 2},
  };
  for (const BrokenFile &c : cases) {
    SCOPED_TRACE(c.text);
    std::string path = writeFile("broken", c.text);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Objektdatei_laden(path.c_str(), 3, 0, 0, 0, 0, OBJ_FIXED), LOAD_FAILED);
    std::string err = testing::internal::GetCapturedStderr();
    std::string expected;
    // Messages about a bad index follow message 108 with the file's path, adding the index when
    // the case gives one. Message 123 names the bad colour bound directly, and every other refusal
    // is wrapped in message 117.
    if (c.message == 109 || c.message == 111 || c.message == 113 || c.message == 120 || c.message == 121)
      expected = localMessage(108, path.c_str()) + " " + (c.number ? localMessage(c.message, c.number) : localMessage(c.message));
    else if (c.message == 123)
      expected = localMessage(123, 51, 50);
    else
      expected = localMessage(117, path.c_str(), localMessage(c.message).c_str());
    EXPECT_NE(err.find(expected), std::string::npos) << err;
    // A refused file leaves the table empty and the instance list untouched.
    EXPECT_EQ(loadedObjectCount, 0);
    EXPECT_EQ(objectInstanceList[0], -1);
  }
}

TEST_F(ObjectFiles, OversizedModelStopsAtTheBufferLimit) {
  std::string text = "*\n9000 POINTS\n";
  for (int i = 0; i < 9000; i++) text += "0.001 0.002 0.003\n";
  std::string path = writeFile("huge", text);
  testing::internal::CaptureStderr();
  // 9000 points overrun the shape buffer and are refused with message 114.
  EXPECT_EQ(Objektdatei_laden(path.c_str(), 3, 0, 0, 0, 0, OBJ_FIXED), LOAD_FAILED);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(localMessage(114, path.c_str())), std::string::npos);
  // Just below the limit the size word still reads right (it is above 32767 bytes).
  text = "*\n8000 POINTS\n";
  for (int i = 0; i < 8000; i++) text += "0.001 0.002 0.003\n";
  path = writeFile("large", text);
  ASSERT_EQ(Objektdatei_laden(path.c_str(), 3, 0, 0, 0, 0, OBJ_FIXED), LOAD_ENTERED);
  // The four trailing words are the counts of the four empty sections. The 8000 points take 48000
  // bytes, well above 32767, so the size word must not be read as a signed number.
  EXPECT_EQ(shapeBytes(lastShape()), (SHAPE_POINTS + 3 * 8000 + 4) * 2u);
  EXPECT_TRUE(walkShape(lastShape()).consistent);
}

TEST_F(ObjectFiles, TableAndInstanceListKeepTheirEndMarkers) {
  // The sphere's colour -1 is random, so no load is reused and each one takes a table entry and an
  // instance.
  std::string path = writeFile("random", "1 POINTS\n0 0 0\n1 SPHERES\n(-1 0) 0 0.05\n");
  for (int i = 0; i < LOO_MAX - 1; i++) ASSERT_EQ(Objektdatei_laden(path.c_str(), 1, 0, 0, 0, 0, 1), LOAD_ENTERED);
  testing::internal::CaptureStderr();
  // The load fails with message 49 while the table still has room, so the limit it meets is the
  // instance list's.
  EXPECT_EQ(Objektdatei_laden(path.c_str(), 1, 0, 0, 0, 0, 1), LOAD_FAILED);  // the instance list's last slot
  EXPECT_NE(testing::internal::GetCapturedStderr().find(localMessage(49, "Fill_objekt_geladen", "LOO_MAX")),
            std::string::npos);
  EXPECT_EQ(loadedObjectCount, LOO_MAX - 1);
  // The entry after the last loaded one keeps elementCount -1 as the table's end marker.
  EXPECT_EQ(objekt_geladen[LOO_MAX - 1].elementCount, -1);
  // Adding an instance directly still succeeds once more, then returns -1 when the list is full. A
  // load is refused as well, and the closing -1 stays in place.
  EXPECT_EQ(Objektnummer_eintragen(0), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Objektnummer_eintragen(0), -1);
  EXPECT_EQ(Objektdatei_laden("o/ball", 6, 0, 0, 0, 0, OBJ_FIXED), LOAD_FAILED);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(objectInstanceCount, INSTANCE_MAX);
  EXPECT_EQ(objectInstanceList[INSTANCE_MAX], -1);
}

TEST_F(ObjectFiles, TwoHundredModelsAtMost) {
  std::string path = writeFile("random", "1 POINTS\n0 0 0\n1 SPHERES\n(-1 0) 0 0.05\n");
  for (int i = 0; i < LOO_MAX - 1; i++) ASSERT_EQ(Objektdatei_laden(path.c_str(), 1, 0, 0, 0, 0, 1), LOAD_ENTERED);
  // Free the instance list so that only the table's own limit is left.
  for (int i = 0; i < INSTANCE_MAX; i++) objectInstanceList[i] = -1;
  objectInstanceCount = 0;
  // With the instance list emptied, the table takes its LOO_MAX-th entry and keeps the end marker
  // in the slot after it.
  ASSERT_EQ(Objektdatei_laden(path.c_str(), 1, 0, 0, 0, 0, 1), LOAD_ENTERED);
  EXPECT_EQ(loadedObjectCount, LOO_MAX);
  EXPECT_EQ(objekt_geladen[LOO_MAX].elementCount, -1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Objektdatei_laden(path.c_str(), 1, 0, 0, 0, 0, 1), LOAD_FAILED);
  // The next load is refused with messages 101 and 102, the latter naming 200 models.
  std::string expected = localMessage(101) + " " + localMessage(102, 200);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(expected), std::string::npos) << err;
}

TEST_F(ObjectFiles, ObjekteLadenLoadsThePatternsObjects) {
  // Three pattern objects use model numbers 6, 6 and 24. The ball is loaded beforehand with
  // OBJ_JUGGLED set by hand.
  objekte = 3;
  objectModelNumber[0] = objectModelNumber[1] = 6;
  objectModelNumber[2] = 24;
  ASSERT_EQ(Objektdatei_laden("o/ball", 6, 0, 0, 0, 0, OBJ_FIXED), LOAD_ENTERED);
  objekt_geladen[0].flags |= OBJ_JUGGLED;
  EXPECT_EQ(Objekte_laden(), 0);
  // The two balls reuse the ball's entry and the club adds one. That gives two entries and four
  // instances, counting the one from the earlier load.
  EXPECT_EQ(loadedObjectCount, 2);
  EXPECT_EQ(objectInstanceCount, 4);
  EXPECT_FALSE(objekt_geladen[0].flags & OBJ_JUGGLED);  // cleared, then reused without it
  EXPECT_EQ(objekt_geladen[1].objektnummer, 24);
  EXPECT_EQ(objekt_geladen[1].flags, OBJ_JUGGLED | OBJ_CHOOSABLE | OBJ_NEW_LIST);

  // With a model file argument set, the next pass enters a third entry under that name.
  modelFileArgument = "o/club_red";
  EXPECT_EQ(Objekte_laden(), 0);
  EXPECT_STREQ(objekt_geladen[2].name, "o/club_red");
  modelFileArgument.clear();

  objectModelNumber[1] = 99;
  testing::internal::CaptureStderr();
  // A model number the list does not hold makes the call return 12 and name the number in message
  // 715.
  EXPECT_EQ(Objekte_laden(), 12);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(localMessage(715, 99)), std::string::npos);
  // Reset so later tests start with no pattern objects.
  objekte = 0;
}

TEST_F(ObjectFiles, ObjekteLadenFailures) {
  // The scratch list names a model file that does not exist, and with no unknown model in the
  // scratch directory to stand in, the call returns 14.
  std::string dir = std::filesystem::path(writeFile("list_of_objects", "0: absent\n")).parent_path();
  std::filesystem::current_path(dir);
  objekte = 1;
  objectModelNumber[0] = 0;
  testing::internal::CaptureStderr();
  EXPECT_EQ(Objekte_laden(), 14);
  std::filesystem::remove("list_of_objects");
  EXPECT_EQ(objectModelFromList(0), MODEL_LIST_MISSING);
  // Without any list, Objekte_laden returns 13 and AlleObjekteLaden returns 1.
  EXPECT_EQ(Objekte_laden(), 13);
  EXPECT_EQ(AlleObjekteLaden(), 1);
  testing::internal::GetCapturedStderr();
  objekte = 0;
}

// Each reader of a model or a list refuses a file above the bound of a text file at once, with
// the message of its kind, whatever its size; one of exactly the bound is read. The files are
// sparse, so even the largest costs nothing to make.
TEST_F(ObjectFiles, ModelsAndListsAboveTheTextBoundAreRefusedAtOnce) {
  struct Reader {
    const char *file;
    // Chooses which refusal to expect: the unreadable-model message 33 with the too-large reason,
    // or message 2741 naming the bound.
    bool model;  // said as an unreadable model, else as a file above the bound
    std::function<void()> read;
  };
  const Reader readers[] = {
      {"o/ball", true, [] { Objektdatei_laden("o/ball", 6, 0, 0, 0, 0, OBJ_FIXED); }},
      {"pano/properties.dat", false, [] { Boden_laden(0); }},  // before the floor itself is emptied
      {"pano/Karoboden", true, [] { Boden_laden(0); }},
      {"list_of_objects", false, [] { AlleObjekteLaden(); }},
      {"list_of_objects", false, [] {
         objekte = 1;
         objectModelNumber[0] = 6;
         Objekte_laden();
         objekte = 0;
       }},
      {"list_of_Oldjugglers", false, [] { chooseJugglerModel(0); }},
      {"list_of_VRMLQjugglers", false, [] {
         qPrefs.vrml = 1;
         qPrefs.jugglerlist = 1;
         chooseJugglerModel(0);
         qPrefs.vrml = 0;
       }},
  };
  // A real floor is copied into the scratch directory, so the floor reader has a readable model
  // besides the oversized properties file.
  std::ifstream floor(QUOIT_SOURCE_DIR "/data/pano/Karoboden");
  writeFile("pano/Karoboden", std::string(std::istreambuf_iterator<char>(floor), {}));
  const off_t bound = off_t(MAX_TEXT_FILE_SIZE);
  // The sizes are exactly the bound, which must be read, one byte over it, and 8 GiB.
  const off_t sizes[] = {bound, bound + 1, off_t(8) << 30};
  const std::string tooLarge = fileErrorReason(EFBIG);
  for (const Reader &r : readers) {
    for (off_t size : sizes) {
      SCOPED_TRACE(std::string(r.file) + " of " + std::to_string(size) + " bytes");
      std::string path = writeFile(r.file, "");
      // Truncating the empty file to the size makes it sparse, so even 8 GiB takes no disk space.
      ASSERT_EQ(truncate(path.c_str(), size), 0);
      // The readers take relative names, so they must run from the scratch directory.
      std::filesystem::current_path(scratch);
      // Emptying the table keeps a model load from reusing an earlier entry and skipping the file.
      freeObjectShapes();
      resetObjectTable();
      testing::internal::CaptureStderr();
      auto start = std::chrono::steady_clock::now();
      r.read();
      double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      std::string said = testing::internal::GetCapturedStderr();
      std::string refusal = r.model ? localMessage(33, r.file, tooLarge.c_str())
                                    : localMessage(2741, r.file, long(MAX_TEXT_FILE_SIZE));
      // The refusal must appear exactly when the file is larger than the bound, and no more than
      // once.
      EXPECT_EQ(said.find(refusal) != std::string::npos, size > bound) << said;
      EXPECT_EQ(said.find(refusal), said.rfind(refusal)) << "said once: " << said;
      if (!r.model) {
        // A refused list must not also be reported with message 40.
        EXPECT_EQ(said.find(localMessage(40, r.file)), std::string::npos) << said;
      }
      // Finishing within two seconds shows that the oversized file was refused without being read
      // through.
      EXPECT_LT(seconds, 2.0);
      std::filesystem::remove(path);
    }
  }
}

TEST_F(ObjectFiles, AllModelsOfTheListBecomeChoosable) {
  // AlleObjekteLaden reads the model list from the home directory, here the working directory.
  qPrefs.homeDirectory = std::filesystem::current_path().string();
  ASSERT_EQ(AlleObjekteLaden(), 0);
  int count = 0;
  // The chooser's array is closed by -1.
  while (chooserModels[count] != -1) {
    EXPECT_TRUE(objekt_geladen[chooserModels[count]].flags & OBJ_CHOOSABLE);
    count++;
  }
  // All 25 models of the list become choosable, and the 25th is model number 24.
  EXPECT_EQ(count, 25);
  EXPECT_EQ(objekt_geladen[chooserModels[24]].objektnummer, 24);
  qPrefs.homeDirectory.clear();
}

TEST(VrmlModelPath, OnlyTheModelDirectoryChanges) {
  // Only a leading "o/" becomes "v/"; every name then gets ".wrl" appended.
  EXPECT_EQ(vrmlModelPath("o/ball"), "v/ball.wrl");
  EXPECT_EQ(vrmlModelPath("o/basic/juggler"), "v/basic/juggler.wrl");
  EXPECT_EQ(vrmlModelPath("orange"), "orange.wrl");
  EXPECT_EQ(vrmlModelPath("pano/Karoboden"), "pano/Karoboden.wrl");
}

TEST_F(ObjectFiles, ListLinesMayUseBackslashesAndLineEnds) {
  // The list has CRLF line ends, a backslash and extra spaces after the colon. Entry 1 must come
  // out as "o/basic/dunno".
  std::string dir = std::filesystem::path(writeFile("list_of_objects", "0: ball\r\n1:   basic\\dunno\r\n")).parent_path();
  std::filesystem::current_path(dir);
  EXPECT_STREQ(objectModelFromList(1), "o/basic/dunno");
  qPrefs.vrml = 1;
  // In VRML mode a listed model resolves to its ".wrl" file under "v/". A number the list lacks
  // gives nullptr.
  EXPECT_STREQ(objectModelFromList(0), "v/ball.wrl");
  EXPECT_EQ(objectModelFromList(2), nullptr);
  qPrefs.vrml = 0;
}

}  // namespace
