// Model colours on a ray: the face side seen (front, back, or nothing when its back is culled), holes
// let the ray through to what lies behind, the nearest thing met counts, and built-in shapes give
// nothing.
#include <string>

#include "scene/colours.h"
#include "scene/modelcolours.h"
#include "pattern/store.h"
#include "pattern/throws.h"
#include "scene/renderer.h"
#include "scene_fixture.h"
#include "tests/support/loadpattern.h"
#include "tests/support/picture_fixture.h"

namespace {

using ModelColours = SceneTest;

// A 20 cm square in the plane x = 0 whose points run clockwise seen from +x, with a 10 cm hole,
// shown on both sides (front 9, back 14); behind it, at x = -0.2, a ball of colour 11.
const char *const holedSquare =
    "r=0\n*\n9 POINTS\n"
    "0 -0.1 -0.1\n0 0.1 -0.1\n0 0.1 0.1\n0 -0.1 0.1\n"
    "0 -0.05 -0.05\n0 0.05 -0.05\n0 0.05 0.05\n0 -0.05 0.05\n"
    "-0.2 0 0\n"
    "1 POLYGONS\n(9 14 3) 3 2 1 0 3 - 7 6 5 4 7\n"
    "1 SPHERES\n(11 0) 8 0.03\n";

// The same square without a hole, with its front only (colour 4).
const char *const oneSidedSquare =
    "r=0\n*\n4 POINTS\n0 -0.1 -0.1\n0 0.1 -0.1\n0 0.1 0.1\n0 -0.1 0.1\n1 POLYGONS\n(4 4 1) 3 2 1 0 3\n";

TEST_F(ModelColours, RayShowsTheColourOfWhatItMeetsFirst) {
  struct Case {
    const char *model;
    double origin[3], dir[3];
    int colour;  // palette colour, -1 when the ray meets nothing shown
  } cases[] = {
      {holedSquare, {1, 0.07, 0}, {-1, 0, 0}, 9},        // the rim's front
      {holedSquare, {-1, 0.07, 0}, {1, 0, 0}, 14},       // the rim's back
      {holedSquare, {1, 0.01, 0.01}, {-1, 0, 0}, 11},    // through the hole onto the ball
      {holedSquare, {-1, 0.01, 0.01}, {1, 0, 0}, 11},    // the ball in front of the hole
      {holedSquare, {1, 0.5, 0}, {-1, 0, 0}, -1},        // beside everything
      {holedSquare, {-1, 0.07, 0}, {-1, 0, 0}, -1},      // away from the model
      {oneSidedSquare, {1, 0.01, 0.01}, {-1, 0, 0}, 4},  // the front
      {oneSidedSquare, {-1, 0.01, 0.01}, {1, 0, 0}, -1}, // the culled back
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.model == holedSquare ? "holed" : "one-sided") + " from x " + std::to_string(c.origin[0]) +
                 " y " + std::to_string(c.origin[1]));
    freeObjectShapes();
    resetObjectTable();
    ASSERT_EQ(Objektdatei_laden(writeFile("model", c.model).c_str(), 3, 0, 0, 0, 0, OBJ_FIXED), LOAD_ENTERED);
    double rgb[3] = {-1, -1, -1};
    bool met = modelColourOnRay(loadedObjectCount - 1, c.origin, c.dir, rgb);
    ASSERT_EQ(met, c.colour >= 0);
    if (!met) continue;
    for (int i = 0; i < 3; i++) EXPECT_DOUBLE_EQ(rgb[i], quoitPalette[c.colour][i] / 255.0) << i;
  }
}

// The club of model number 24 is drawn from the built-in shape, not from its file's faces.
TEST_F(ModelColours, BuiltInShapeGivesNoColour) {
  ASSERT_EQ(Objektdatei_laden("o/club", BUILTIN_CLUB, 0, 0, 0, 0, OBJ_JUGGLED), LOAD_ENTERED);
  const double origin[3] = {0.0023, 1, 0.21}, dir[3] = {0, -1, 0};
  double rgb[3];
  EXPECT_FALSE(modelColourOnRay(loadedObjectCount - 1, origin, dir, rgb));
  EXPECT_FALSE(modelColourOnRay(-1, origin, dir, rgb));
}

// The default ball of VRML mode shows the segments of the classic default ball, which the window
// draws without light as well: red (colour 4) where y and z have the same sign, light grey
// (colour 8) in the two other quarters about its x axis, so that its shape and its turn show.
TEST_F(ModelColours, VrmlDefaultBallHasTheClassicBallsSegments) {
  ASSERT_EQ(loadVrmlPattern(sourcePath("data/m/3ball_cascade")), 0);
  int model = objectModelForRow(0);
  struct Case {
    double origin[3];
    int colour;
  } cases[] = {{{0, 1, 1}, 4}, {{0, 1, -1}, 8}, {{0, -1, -1}, 4}, {{0, -1, 1}, 8}, {{0.3, 0.5, 0.7}, 4}, {{-0.3, 0.5, -0.7}, 8}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.origin[0] << " " << c.origin[1] << " " << c.origin[2]);
    double dir[3] = {-c.origin[0], -c.origin[1], -c.origin[2]}, rgb[3];
    ASSERT_TRUE(modelColourOnRay(model, c.origin, dir, rgb));
    for (int i = 0; i < 3; i++) EXPECT_NEAR(rgb[i], quoitPalette[c.colour][i] / 255.0, 0.005) << i;
  }
  freePatternData();
  qPrefs.vrml = 0;
}

}  // namespace
