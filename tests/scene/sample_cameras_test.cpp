// The cameras of the samples with several jugglers, as projections: every figure stands inside the
// 640 x 480 window and apart from the others (their outlines do not overlap), and no pass runs
// along the line of sight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/vecmath.h"
#include "core/viewrecords.h"
#include "pattern/modeltable.h"
#include "pattern/objectpaths.h"
#include "pattern/store.h"
#include "scene/objects.h"
#include "tests/scene/scene_fixture.h"
#include "tests/scene/window_projection.h"
#include "tests/support/loadpattern.h"

namespace {

const int WIDTH = 640, HEIGHT = 480;

// Projects a world point, in the units the outline code builds, to window coordinates for the 640
// x 480 window the test checks against.
void project(const double p[3], double *x, double *y) { projectToWindow(p, WIDTH, HEIGHT, x, y); }

struct Outline {
  // The bounds start inverted, so the first projected point sets both sides; a figure with no
  // points left to project keeps lo above hi.
  double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9};
};

// The window rectangle around every point of figure g's model as it stands (hands left out: they
// move with the pattern).
Outline figureOutline(int g) {
  Outline o;
  const int16_t *s = objectShapes[objectInstanceList[g + 1]];
  const InstanceOrigin &at = instanceOrigins[g + 1];
  // The heading counts 2048 steps per full turn, so a heading of 512 gives a = pi/2, a quarter
  // turn.
  double a = at.heading * 2 * M_PI / 2048;
  for (int i = 2 * handPointCount[g]; i < s[SHAPE_POINT_COUNT]; i++) {
    const int16_t *p = s + SHAPE_POINTS + 3 * i;
    // Model and origin values are stored in thousandths, so 1500 becomes 1.5; the model's x and y
    // are turned by the heading about the vertical axis, then shifted by the origin.
    double x = p[0] * 0.001, y = p[1] * 0.001, world[3] = {at.x * 0.001 + x * cos(a) - y * sin(a),
                                                           at.y * 0.001 + x * sin(a) + y * cos(a), at.z * 0.001 + p[2] * 0.001};
    double u, v;
    project(world, &u, &v);
    o.lo[0] = std::min(o.lo[0], u), o.hi[0] = std::max(o.hi[0], u);
    o.lo[1] = std::min(o.lo[1], v), o.hi[1] = std::max(o.hi[1], v);
  }
  return o;
}

class SampleCameras : public SceneTest {
 protected:
  void TearDown() override {
    freePatternData();
    SceneTest::TearDown();
  }
};

TEST_F(SampleCameras, EveryJugglerStandsApartAndPassesCrossTheView) {
  for (const char *name : {"6club_2count_pass", "9club_feed_pass"}) {
    SCOPED_TRACE(name);
    // The loader's printed output is captured and thrown away so it stays out of the test log.
    testing::internal::CaptureStdout();
    int code = loadPattern(sourcePath(std::string("data/m/") + name));
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0);
    ASSERT_GT(jugglers, 1);
    std::vector<Outline> outlines;
    for (int j = 0; j < jugglers; j++) {
      outlines.push_back(figureOutline(j));
      const Outline &o = outlines.back();
      EXPECT_TRUE(o.lo[0] >= 0 && o.hi[0] <= WIDTH && o.lo[1] >= 0 && o.hi[1] <= HEIGHT)
          << "juggler " << j + 1 << " from " << o.lo[0] << " " << o.lo[1] << " to " << o.hi[0] << " " << o.hi[1];
    }
    for (int j = 0; j < jugglers; j++)
      for (int k = j + 1; k < jugglers; k++) {
        const Outline &a = outlines[(size_t)j], &b = outlines[(size_t)k];
        // Two rectangles are apart when they are separated along at least one axis; because the
        // comparisons are strict, edges that touch count as overlap.
        bool apart = a.hi[0] < b.lo[0] || b.hi[0] < a.lo[0] || a.hi[1] < b.lo[1] || b.hi[1] < a.lo[1];
        EXPECT_TRUE(apart) << "jugglers " << j + 1 << " and " << k + 1 << " overlap in the window";
      }
    const double *view = cameraState.viewDir;
    double flat = std::hypot(view[0], view[1]);
    int passes = 0;
    for (int o = 0; o < objekte; o++)
      for (int i = 0; i <= paraz[o]; i++) {
        const Flugbahn &s = flugbahn[o][i];
        double speed = std::hypot(s.V[0], s.V[1]);
        if (!(s.flag & FB_PASS) || !(s.flag & FB_FREE_FLIGHT) || speed <= 0) continue;
        passes++;
        // This is the absolute cosine between the horizontal velocity and the horizontal view
        // direction; it must stay under cos 40° ≈ 0.766, meaning at least 40° away from the line
        // of sight.
        double along = std::fabs(s.V[0] * view[0] + s.V[1] * view[1]) / speed / flat;
        EXPECT_LT(along, std::cos(40 * M_PI / 180)) << "a pass of object " << o << " runs along the line of sight";
      }
    // Requiring at least one checked pass keeps the angle test from passing with nothing to check.
    EXPECT_GT(passes, 0);
    freePatternData();
  }
}

}  // namespace
