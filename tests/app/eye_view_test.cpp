// The camera presets (F1-F10 and the menu's "view from a juggler's eyes") on real figures: for two
// jugglers facing each other, each preset's eye lies in front of its juggler's face and looks at the
// other juggler; in every sample, in both modes, the eye stands in front of the face, and a juggler
// alone sees the props it throws above its hands for a good part of their flights.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/framestep.h"
#include "core/vecmath.h"
#include "core/viewrecords.h"
#include "pattern/modeltable.h"
#include "pattern/store.h"
#include "pattern/throws.h"
#include "scene/objects.h"
#include "scene/classic_renderer.h"
#include "scene/placements.h"
#include "scene/vrmlscene.h"
#include "tests/scene/figure_body.h"
#include "tests/scene/vrml_fixture.h"
#include "tests/scene/scene_fixture.h"
#include "tests/scene/window_projection.h"
#include "tests/support/loadpattern.h"
#include "tests/support/picture_fixture.h"
#include "ui/camera.h"
#include "ui/modes.h"

namespace {

// The head points of figure g in world coordinates (metres), as the classic renderer places them.
std::vector<std::array<double, 3>> headPoints(int g) {
  std::vector<std::array<double, 3>> points;
  for (int i = 0, figure = 0; i < firstObjectInstance && objectInstanceList[i] >= 0; i++) {
    const int16_t *shape = objectShapes[objectInstanceList[i]];
    if (!shape || shape[SHAPE_ROTATION] != -1 || figure++ != g) continue;
    const InstanceOrigin &o = instanceOrigins[i];
    double a = o.heading * 2 * M_PI / 2048;
    const int16_t *p = shape + SHAPE_POINTS + 3 * 2 * handPointCount[g];
    for (int k = 0; k < headPointCount[g]; k++, p += 3) {
      double x = p[0] * 0.001, y = p[1] * 0.001;
      points.push_back({o.x * 0.001 + x * cos(a) - y * sin(a), o.y * 0.001 + x * sin(a) + y * cos(a),
                        o.z * 0.001 + p[2] * 0.001});
    }
  }
  return points;
}

std::array<double, 3> centre(const std::vector<std::array<double, 3>> &points) {
  std::array<double, 3> c{};
  for (const auto &p : points)
    for (int i = 0; i < 3; i++) c[i] += p[i] / points.size();
  return c;
}

class EyeView : public SceneTest {
 protected:
  void TearDown() override {
    freePatternData();
    SceneTest::TearDown();
  }
};

const char *const FACING_ON_A_DIAGONAL =
    "! two jugglers facing each other on a diagonal\n"
    "dt=0.3 l=1.0\n"
    "j 45   -1 -1 0   c c\n"
    "  225   1  1 0   c c\n"
    "*\n"
    "a - c -\n"
    "- b - d\n"
    "c - a -\n"
    "- d - b\n";

TEST_F(EyeView, EachPresetLooksFromTheFaceAtThePartner) {
  struct Case {
    const char *name;
    std::string path;
  } cases[] = {{"the two-count sample", sourcePath("data/m/6club_2count_pass")},
               {"a diagonal pair", writeTempPattern("eye_view_diagonal", FACING_ON_A_DIAGONAL)}};
  for (const Case &c : cases) {
    testing::internal::CaptureStdout();
    int code = loadPattern(c.path);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0) << c.name;
    ASSERT_EQ(jugglers, 2) << c.name;
    for (int j = 0; j < 2; j++) {
      auto own = headPoints(j), partner = headPoints(1 - j);
      ASSERT_FALSE(own.empty()) << c.name;
      qMode.cameraPreset = j + 1;
      servePresets();
      double eye[3];
      computeEyePosition(eye);
      double h = quoitPos[j].ZWinkel, forward[2] = {cos(h), sin(h)};
      for (const auto &p : own)  // the nose and the eyes too lie behind the camera's eye
        EXPECT_GT((eye[0] - p[0]) * forward[0] + (eye[1] - p[1]) * forward[1], 0.0)
            << c.name << ", juggler " << j + 1 << " head point " << p[0] << " " << p[1] << " " << p[2];
      auto target = centre(partner);
      double d[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
      double length = sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      double along = (d[0] * cameraState.viewDir[0] + d[1] * cameraState.viewDir[1] + d[2] * cameraState.viewDir[2]);
      EXPECT_GT(along / length, cos(15 * M_PI / 180)) << c.name << ", juggler " << j + 1;
    }
  }
  remove(cases[1].path.c_str());
}

// Whether a point lies inside the 640 x 480 window of the current camera.
bool inView(const double p[3]) {
  double x, y;
  return projectToWindow(p, 640, 480, &x, &y) && x >= 0 && x <= 640 && y >= 0 && y <= 480;
}

// A prop whose top lies this far above the juggler's feet, 0.3 m above its hands, rises into the
// view from its eyes.
const double RISEN = 1.5;

class EyeViewBothModes : public VrmlTest {
 protected:
  void TearDown() override {
    freePatternData();
    VrmlTest::TearDown();
  }
};

// Every sample of data/m/ in both modes, loaded (in VRML mode with its scene built) and given to the
// check, then freed.
template <typename Check>
void forEachSampleInBothModes(Check check) {
  for (const auto &entry : std::filesystem::directory_iterator(QUOIT_SOURCE_DIR "/data/m")) {
    for (bool vrml : {false, true}) {
      std::string name = entry.path().filename().string() + (vrml ? " (VRML)" : " (classic)");
      SCOPED_TRACE(name);
      qPrefs.vrml = 0;
      if (!vrml) testing::internal::CaptureStdout();
      int code = vrml ? loadVrmlPattern(entry.path().string()) : loadPattern(entry.path().string());
      if (!vrml) testing::internal::GetCapturedStdout();
      ASSERT_EQ(code, 0);
      if (vrml) {
        ASSERT_EQ(buildScene(qScene, 0, 0.001, nullptr, -1), 0);
      }
      check(vrml);
      freePatternData();
    }
  }
}

TEST_F(EyeViewBothModes, EyesStandInFrontOfTheFaceAndSeeTheRisingProps) {
  forEachSampleInBothModes([&](bool vrml) {
    for (int j = 0; j < jugglers; j++) {
      figure_body::Body body = vrml ? figure_body::vrmlBody(j) : figure_body::classicBody(j);
      ASSERT_FALSE(body.head.empty());
      qMode.cameraPreset = j + 1;
      servePresets();
      double eye[3], local[3];
      computeEyePosition(eye);
      figure_body::toLocal(j, eye, local);
      for (const figure_body::Ball &b : body.head)
        EXPECT_GT(local[0], b.centre[0] + b.radius) << "juggler " << j + 1 << ": a sphere of the head at " << b.centre[0]
                                                    << " " << b.centre[1] << " " << b.centre[2];
      if (jugglers > 1) continue;  // a partner fills the view
      for (int o = 0; o < objekte; o++) {
        int seen = 0;
        double top = -1e9;
        for (int m = 0; m < 100; m++) {
          double p[3];
          figure_body::objectCentreAt(vrml, o, t_zyklus * (m + 0.5) / 100, p);
          seen += inView(p);
          top = std::max(top, p[2] - quoitPos[j].position[2]);
        }
        if (top >= RISEN) {
          EXPECT_GE(seen, 5) << "object " << o << ", its top " << top << " m above the feet";
        }
      }
    }
  });
}

// No prop is cut open by the near plane of the view from a juggler's eyes: at no moment of the cycle
// does a prop's sphere reach through the near plane inside the window, in any sample, in either mode.
TEST_F(EyeViewBothModes, NearPlaneCutsNoProp) {
  const int W = 640, H = 480;
  forEachSampleInBothModes([&](bool vrml) {
    for (int j = 0; j < jugglers; j++) {
      qMode.cameraPreset = j + 1;
      servePresets();
      packViewState();
      const CameraState &c = cameraState;
      double eye[3];
      computeEyePosition(eye);
      double side[3] = {-sin(c.azimuth), cos(c.azimuth), 0};
      double up[3];
      crossProduct(up, side, c.viewDir);
      WindowFrustum f = windowFrustum(W, H, viewState.zoom, viewState.radius * 0.001);
      int cuts = 0;
      for (int o = 0; o < objekte; o++) {
        double r = std::fabs(ObjektEigenschaft(0, o, 4)) * 0.001;
        for (int m = 0; m < 200; m++) {
          double p[3], d[3];
          figure_body::objectCentreAt(vrml, o, t_zyklus * (m + 0.5) / 200, p);
          for (int i = 0; i < 3; i++) d[i] = p[i] - eye[i];
          double along = dotProduct(d, c.viewDir), across = dotProduct(d, side), high = dotProduct(d, up);
          bool reaches = along - r < f.nearPlane && along + r > f.nearPlane;
          bool inside = std::fabs(across) < f.halfWidth + r && std::fabs(high) < f.halfHeight + r;
          if (reaches && inside && cuts++ == 0)
            ADD_FAILURE() << "juggler " << j + 1 << ": object " << o << " at " << t_zyklus * (m + 0.5) / 200
                          << " s lies " << along << " m ahead of the eye, radius " << r << ", near plane "
                          << f.nearPlane;
        }
      }
    }
  });
}

}  // namespace
