// The samples' comments at their objects (key Z) as the sample's own camera shows them: drawn from
// the object to the right across the window in the renderer's stroke font, every comment stays
// inside the 640 x 480 window over the whole time it is shown.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/vecmath.h"
#include "core/viewrecords.h"
#include "pattern/store.h"
#include "scene/placements.h"
#include "tests/scene/scene_fixture.h"
#include "tests/scene/window_projection.h"
#include "tests/support/glut_test_window.h"
#include "tests/support/loadpattern.h"

namespace {

const double TEXT_SCALE = 0.0017;  // metres per stroke-font unit, as the renderer draws comments
const int WIDTH = 640, HEIGHT = 480;

void project(const double p[3], double *x, double *y) { projectToWindow(p, WIDTH, HEIGHT, x, y); }

class InlineCommentsGui : public SceneTest {
 protected:
  static void SetUpTestSuite() {
    static int window = 0;
    if (!window) window = openGlutTestWindow("quoit comments", 64, 64, GLUT_RGBA);
    ASSERT_GT(window, 0);
  }
  void TearDown() override {
    freePatternData();
    SceneTest::TearDown();
  }
};

TEST_F(InlineCommentsGui, SampleCommentsStayInsideTheWindow) {
  int comments = 0;
  for (const auto &entry : std::filesystem::directory_iterator(QUOIT_SOURCE_DIR "/data/m")) {
    SCOPED_TRACE(entry.path().filename().string());
    testing::internal::CaptureStdout();
    int code = loadPattern(entry.path().string());
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0);
    for (int i = 0; i < qInlineCommentCount; i++) {
      const QInlineComment &c = qInlineComment[i];
      if (c.takt < 0) continue;  // the previous cycle's copy of a comment
      comments++;
      double length = glutStrokeLength(GLUT_STROKE_ROMAN, reinterpret_cast<const unsigned char *>(c.text)) * TEXT_SCALE;
      for (int m = 0; m <= 10; m++) {
        double t = c.t_from + (c.t_to - c.t_from) * m / 10, at[3] = {0, 0, 0};
        Placement one;
        qComputeObjectPositions(&one, 0, std::fmod(t + t_zyklus, t_zyklus), at, c.objekt);
        double side[3] = {-sin(cameraState.azimuth), cos(cameraState.azimuth), 0}, end[3], x0, y0, x1, y1;
        for (int k = 0; k < 3; k++) end[k] = at[k] + length * side[k];
        project(at, &x0, &y0);
        project(end, &x1, &y1);
        EXPECT_TRUE(x0 >= 0 && x1 <= WIDTH && y0 >= 0 && y0 <= HEIGHT)
            << "\"" << c.text << "\" at t " << t << " runs from x " << x0 << " to " << x1 << " at y " << y0;
      }
    }
    freePatternData();
  }
  EXPECT_GT(comments, 0);
}

}  // namespace
