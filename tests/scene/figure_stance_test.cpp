// Where the juggler figures stand against the props and hands of their patterns, in both modes, as
// the figures' own models draw them: over a whole cycle of every sample, passing siteswaps as kovex
// converts them and a pattern with a throw behind the back, no prop's centre lies inside a
// juggler's torso or head, a prop held in the plane the hands juggle in stays a forearm's length in
// front of the chest, and a VRML arm whose hand hangs below its shoulder bends its elbow down and
// not out behind the back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "pattern/modeltable.h"
#include "pattern/objectpaths.h"
#include "pattern/store.h"
#include "pattern/throws.h"
#include "scene/objects.h"
#include "scene/placements.h"
#include "scene/vrmlscene.h"
#include "tests/scene/figure_body.h"
#include "tests/scene/figure_chain.h"
#include "tests/scene/vrml_fixture.h"
#include "tests/support/loadpattern.h"
#include "tests/support/picture_fixture.h"

namespace {

using namespace figure_body;

const uint32_t BEHIND_THE_BACK = KOT_b | KOT_B | KOT_S;

bool realHand(int h) { return h >= 0 && h < 2 * jugglers; }

// A hold of a hand that catches and throws in its juggler's hand plane, give or take the scatter and
// the spread of a multiplex.
bool heldInHandPlane(const Flugbahn &s) {
  int h = s.haltehand;
  if (!realHand(h) || (fangwurf[h].flag & BEHIND_THE_BACK) || !(s.flag & FB_HOLD_Z)) return false;
  double c[3], w[3];
  toLocal(h / 2, s.B0, c);
  toLocal(h / 2, s.B3, w);
  return std::fabs(c[0]) < 0.1 + scatter && std::fabs(w[0]) < 0.1 + scatter;
}

// A hold that winds up for a pass: the hand swings back before it throws.
bool windsUpForAPass(int o, const Flugbahn &s) {
  int next = int(&s - flugbahn[o]) + 1;
  return next < segmentRowLength && next <= paraz[o] && (flugbahn[o][next].flag & FB_PASS);
}

// A segment that passes behind a back on purpose: a throw or hold of a behind-the-back kind.
bool behindTheBack(const Flugbahn &s) {
  uint32_t kinds = s.kot;
  for (int h : {s.handvon, s.handbis, s.haltehand})
    if (realHand(h)) kinds |= uint32_t(fangwurf[h].flag);
  return (kinds & BEHIND_THE_BACK) != 0;
}

const char *const BEHIND_THE_BACK_CASCADE =
    "! 3-ball cascade, the left hand throwing behind the back\n"
    "dt=0.3 l=1.1\n"
    "j 0   0 0 0   b c\n"
    "*\n"
    "a  -\n"
    "-  b\n"
    "c  -\n"
    "-  a\n"
    "b  -\n"
    "-  c\n";

struct Pattern {
  std::string name, path;
};

std::vector<Pattern> patterns() {
  std::vector<Pattern> list;
  for (const auto &entry : std::filesystem::directory_iterator(QUOIT_SOURCE_DIR "/data/m"))
    list.push_back({entry.path().filename().string(), entry.path().string()});
  std::sort(list.begin(), list.end(), [](const Pattern &a, const Pattern &b) { return a.name < b.name; });
  // Passing siteswaps as kovex converts them: two-count, solids, a three-count with a self 4, and
  // three jugglers.
  int n = 0;
  for (const char *siteswap : {"<3p|3p><3|3>", "<3p|3p>", "<4p 3|3 4p>", "<3p2|3p3|3p1>"}) {
    std::string why, passing = convertSiteswap(siteswap, &why);
    EXPECT_NE(passing, "") << why;
    list.push_back({siteswap, writeTempPattern("stance_passing" + std::to_string(n++), passing)});
  }
  list.push_back({"behind the back", writeTempPattern("stance_behind", BEHIND_THE_BACK_CASCADE)});
  return list;
}

// The patterns written for the test are removed after it.
void removeWritten(const std::vector<Pattern> &list) {
  for (const Pattern &p : list)
    if (p.path.find("/pattern_test_") != std::string::npos) std::remove(p.path.c_str());
}

const int MOMENTS = 48;

// Every kind of throw; and those whose points all lie within a VRML arm's reach (a kind A throw
// lies 0.76 m from the shoulder, a kind d catch below the floor, a kind s hold swings out past the
// reach), whose hands are measured at their props.
const char THROW_KINDS[] = "abcdfrstABCS", REACHABLE_KINDS[] = "abcfrtBCS";

class FigureStance : public VrmlTest {
 protected:
  std::vector<Pattern> list;
  void SetUp() override {
    VrmlTest::SetUp();
    list = patterns();
  }
  void TearDown() override {
    removeWritten(list);
    freePatternData();
    VrmlTest::TearDown();
  }

  // The pattern loaded in the mode, its throws scattered or not; the prop o's centre at t and the
  // segment it is in.
  static int load(const Pattern &p, bool vrml, bool scattered = true) {
    freshPatternState();
    qPrefs.scflag = !scattered;
    qPrefs.vrml = vrml;
    if (vrml) resetVRMLScene();
    testing::internal::CaptureStdout();
    int code = loadPreparedPattern(p.path);
    testing::internal::GetCapturedStdout();
    qPrefs.scflag = 0;
    return code;
  }
  static const Flugbahn &propAt(bool vrml, int o, double t, double out[3]) {
    figure_body::objectCentreAt(vrml, o, t, out);
    return flugbahn[o][segmentIndex(o, t, 1)];
  }
  // The loaded pattern's figures as the mode draws them.
  static std::vector<Body> figureBodies(bool vrml) {
    if (vrml) {
      EXPECT_EQ(buildScene(qScene, 0, 0.001, nullptr, -1), 0);
    }
    std::vector<Body> bodies;
    for (int j = 0; j < jugglers; j++) {
      bodies.push_back(vrml ? vrmlBody(j) : classicBody(j));
      EXPECT_FALSE(bodies.back().torso.empty()) << "juggler " << j;
      EXPECT_FALSE(bodies.back().head.empty()) << "juggler " << j;
    }
    return bodies;
  }
  // Every prop's segment and centre at MOMENTS moments of the cycle.
  static void forEachProp(bool vrml, const std::function<void(double, int, const Flugbahn &, const double *)> &visit) {
    for (int m = 0; m < MOMENTS; m++) {
      double t = t_zyklus * (m + 0.5) / MOMENTS;
      for (int o = 0; o < objekte; o++) {
        double centre[3];
        const Flugbahn &s = propAt(vrml, o, t, centre);
        visit(t, o, s, centre);
      }
    }
  }
};

// Once as the user sees the pattern, with its throws scattered, and once without scatter, where a
// held prop in the hand plane keeps exactly a forearm's length from the chest; the scatter moves
// it by at most its amplitude.
TEST_F(FigureStance, PropsStayOutOfTheBodyAndInFrontOfTheChest) {
  for (const Pattern &p : list) {
    for (bool vrml : {false, true}) {
      for (bool scattered : {true, false}) {
        SCOPED_TRACE(p.name + (vrml ? " (VRML" : " (classic") + (scattered ? ", scattered)" : ", unscattered)"));
        int code = load(p, vrml, scattered);
        ASSERT_EQ(code, 0);
        std::vector<Body> bodies = figureBodies(vrml);
        int held = 0, windUps = 0;
        forEachProp(vrml, [&](double t, int o, const Flugbahn &s, const double *centre) {
          double local[3];
          for (int j = 0; j < jugglers && !behindTheBack(s); j++) {
            toLocal(j, centre, local);
            EXPECT_FALSE(inside(bodies[(size_t)j], local))
                << "prop " << o << " at t " << t << " inside juggler " << j << " at " << local[0] << " " << local[1]
                << " " << local[2];
          }
          if (!heldInHandPlane(s)) return;
          // In a pattern of passes alone every hold winds up for a pass.
          if (windsUpForAPass(o, s)) {
            windUps++;
            return;
          }
          held++;
          double into = t - s.t_from, grip[3];
          if (into < 0) into += t_zyklus;
          bezierPoint(s.B0, s.B1, s.B2, s.B3, into / (s.t_to - s.t_from), grip);
          toLocal(s.haltehand / 2, grip, local);
          double ahead = local[0] - bodies[(size_t)(s.haltehand / 2)].chest;
          EXPECT_GE(ahead, 0.2 - scatter) << "prop " << o << " held at t " << t << " h " << s.haltehand;
          EXPECT_LE(ahead, 0.45 + scatter) << "prop " << o << " held at t " << t;
        });
        EXPECT_GT(held + windUps, 0);
        freePatternData();
      }
    }
  }
}

// Shoulder, elbow and hand of one VRML arm as drawn, in its juggler's frame.
void armPoints(int hand, double shoulder[3], double elbow[3], double drawn[3]) {
  const InvKinRecord &k = invKinTable[hand / 2];
  int side = hand % 2;
  const double origin[3] = {0, 0, 0};
  double w[3];
  chainTransform(jointNode(k.joint[side ? 7 : 1])).apply(origin, 1, w);
  toLocal(hand / 2, w, shoulder);
  chainTransform(jointNode(k.joint[side ? 9 : 3])).apply(origin, 1, w);
  toLocal(hand / 2, w, elbow);
  handPoint(k.joint[side ? 12 : 6], w);
  toLocal(hand / 2, w, drawn);
}

TEST_F(FigureStance, ElbowsHangDownInFrontOfTheBack) {
  for (const Pattern &p : list) {
    SCOPED_TRACE(p.name);
    int code = load(p, true);
    ASSERT_EQ(code, 0);
    ASSERT_EQ(buildScene(qScene, 0, 0.001, nullptr, -1), 0);
    std::vector<Body> bodies;
    for (int j = 0; j < jugglers; j++) bodies.push_back(vrmlBody(j));
    int measured = 0;
    for (int m = 0; m < MOMENTS; m++) {
      double t = t_zyklus * (m + 0.5) / MOMENTS;
      ASSERT_EQ(buildScene(qScene, 0, t, nullptr, -1), 0);
      for (int h = 0; h < 2 * jugglers; h++) {
        if (fangwurf[h].flag & BEHIND_THE_BACK) continue;
        double shoulder[3], elbow[3], drawn[3];
        armPoints(h, shoulder, elbow, drawn);
        if (drawn[2] >= shoulder[2]) continue;
        measured++;
        EXPECT_LT(elbow[2], shoulder[2]) << "hand " << h << " at t " << t;
        EXPECT_GT(elbow[0], bodies[(size_t)(h / 2)].back - 0.05)
            << "hand " << h << " at t " << t << ": elbow at " << elbow[0] << " " << elbow[2] << ", hand at " << drawn[0] << " " << drawn[1] << " " << drawn[2] << ", back at " << bodies[(size_t)(h / 2)].back;
      }
    }
    EXPECT_GT(measured, 0);
    freePatternData();
  }
}


// kovex's conversions of a 53 thrown with each of the kinds of throw, and of passing and
// multiplex siteswaps.
std::vector<Pattern> conversions(const char *kinds) {
  std::vector<Pattern> list;
  for (const char *k = kinds; *k; k++) {
    std::string styles = writeTempPattern(std::string("stance_styles_") + *k, std::string("5 ") + *k + "\n3 " + *k + "\n");
    std::string why, text = convertSiteswap("53", &why, {"-S" + styles});
    std::remove(styles.c_str());
    EXPECT_NE(text, "") << why;
    list.push_back({std::string("kind ") + *k, writeTempPattern(std::string("stance_kind_") + *k, text)});
  }
  const char *const siteswaps[] = {"<3p|3p><3|3>", "<4p|3><2|3p>", "<3p2|3p3|3p1>", "[54]24", "[43]14", "([44],[44])"};
  for (size_t i = 0; i < sizeof siteswaps / sizeof *siteswaps; i++) {
    std::string why, text = convertSiteswap(siteswaps[i], &why);
    EXPECT_NE(text, "") << why;
    list.push_back({siteswaps[i], writeTempPattern("stance_siteswap_" + std::to_string(i), text)});
  }
  return list;
}

// At every moment of every hold the VRML figure's hand (its point 0.1 m past the wrist) is at the
// prop it holds, within a few centimetres: the arm reaches every point the hold passes, turning
// the wrist along the forearm where a level wrist would not reach, and a hand beyond the arm's
// reach stretches the arm towards its prop.
TEST_F(FigureStance, HandsStayAtThePropsTheyHold) {
  std::vector<Pattern> all = list, converted = conversions(REACHABLE_KINDS);
  all.insert(all.end(), converted.begin(), converted.end());
  for (const Pattern &p : all) {
    SCOPED_TRACE(p.name);
    ASSERT_EQ(load(p, true), 0);
    int measured = 0;
    for (int m = 0; m < MOMENTS; m++) {
      double t = t_zyklus * (m + 0.5) / MOMENTS;
      ASSERT_EQ(buildScene(qScene, 0, t, nullptr, -1), 0);
      std::vector<bool> turning = wristsBetweenObjectAndArm(t);
      for (int o = 0; o < objekte; o++) {
        const Flugbahn &s = flugbahn[o][objectCursor[o]];
        int h = s.haltehand;
        if (!realHand(h) || turning[(size_t)h]) continue;
        double into = t - s.t_from, held[3], hand[3];
        if (into < 0) into += t_zyklus;
        bezierPoint(s.B0, s.B1, s.B2, s.B3, into / (s.t_to - s.t_from), held);
        handPoint(invKinTable[h / 2].joint[h % 2 ? 12 : 6], hand);
        double d = 0;
        for (int k = 0; k < 3; k++) d += (held[k] - hand[k]) * (held[k] - hand[k]);
        measured++;
        EXPECT_LT(std::sqrt(d), 0.07) << "prop " << o << " held by hand " << h << " at t " << t << " at " << held[0]
                                       << " " << held[1] << " " << held[2] << ", the hand at " << hand[0] << " "
                                       << hand[1] << " " << hand[2];
      }
    }
    EXPECT_GT(measured, 0);
    freePatternData();
  }
  removeWritten(converted);
}

// A hold goes around its juggler's body, never through it, in both modes and with every kind of
// throw, behind the back too: at every moment of every hold the prop's centre lies outside every
// figure's torso and head.
TEST_F(FigureStance, HoldsGoAroundTheBody) {
  std::vector<Pattern> all = list, converted = conversions(THROW_KINDS);
  all.insert(all.end(), converted.begin(), converted.end());
  for (const Pattern &p : all) {
    for (bool vrml : {false, true}) {
      SCOPED_TRACE(p.name + (vrml ? " (VRML)" : " (classic)"));
      ASSERT_EQ(load(p, vrml), 0);
      std::vector<Body> bodies = figureBodies(vrml);
      int held = 0;
      forEachProp(vrml, [&](double t, int o, const Flugbahn &s, const double *centre) {
        if (!realHand(s.haltehand)) return;
        held++;
        for (int j = 0; j < jugglers; j++) {
          double local[3];
          toLocal(j, centre, local);
          EXPECT_FALSE(inside(bodies[(size_t)j], local) || insideLegs(bodies[(size_t)j], local))
              << "prop " << o << " held by hand " << s.haltehand << " at t " << t << " inside juggler " << j << " at "
              << local[0] << " " << local[1] << " " << local[2];
        }
      });
      EXPECT_GT(held, 0);
      freePatternData();
    }
  }
  removeWritten(converted);
}

}  // namespace
