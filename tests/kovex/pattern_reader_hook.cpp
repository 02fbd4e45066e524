// Loads a converted file with quoit's own pattern reader and reports its object and juggler
// counts, and how the camera it sets shows the jugglers.
#include "pattern_reader_hook.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "core/figuregeometry.h"
#include "core/viewrecords.h"
#include "pattern/objectpaths.h"
#include "pattern/store.h"
#include "tests/support/loadpattern.h"

// Calls loadPattern and, on success, copies the reader's global object and juggler counts out. On
// a nonzero code only `why` is written, and the counts stay as the caller left them.
bool loadWithQuoitPatternReader(const std::string &path, int *objects, int *jugglers, std::string *why) {
  int code = loadPattern(path);
  if (code != 0) {
    *why = "the pattern reader refused the file with code " + std::to_string(code);
    return false;
  }
  *objects = objekte;
  *jugglers = ::jugglers;
  return true;
}

namespace {

double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The renderer's view in the window of the shipped preferences.
void project(const double point[3], double out[2]) {
  // The side axis lies in the ground plane across the azimuth, and up is side crossed with
  // viewDir. Dividing by depth along viewDir gives the perspective. Scaling by the near plane over
  // the frustum's half extents puts the frustum's edges at -1 and 1.
  const CameraState &c = cameraState;
  double eye[3], side[3] = {-sin(c.azimuth), cos(c.azimuth), 0};
  computeEyePosition(eye);
  const double *f = c.viewDir;
  double up[3] = {side[1] * f[2] - side[2] * f[1], side[2] * f[0] - side[0] * f[2], side[0] * f[1] - side[1] * f[0]};
  double q[3] = {point[0] - eye[0], point[1] - eye[1], point[2] - eye[2]};
  double depth = dot(q, f), near = frustumNearPlane(c.zoom);
  out[0] = dot(q, side) / depth * near / frustumHalfWidth(DEFAULT_WINDOW_WIDTH, DEFAULT_WINDOW_HEIGHT);
  out[1] = dot(q, up) / depth * near / FRUSTUM_HALF_HEIGHT;
}

}  // namespace

bool jugglersInView(const std::string &path, std::vector<JugglerInView> *view, std::string *why) {
  int objects = 0, count = 0;
  if (!loadWithQuoitPatternReader(path, &objects, &count, why)) return false;
  for (int j = 0; j < count; j++) {
    const double *p = quoitPos[j].position;
    // `along` is the direction the juggler faces, taken from ZWinkel, and `side` is that direction
    // turned a quarter turn. The body stands FIGURE_BODY_BACK behind the juggler's position.
    double along[2] = {cos(quoitPos[j].ZWinkel), sin(quoitPos[j].ZWinkel)}, side[2] = {-along[1], along[0]};
    double body[2] = {p[0] - FIGURE_BODY_BACK * along[0], p[1] - FIGURE_BODY_BACK * along[1]};
    double feet[3] = {body[0], body[1], p[2]}, head[3] = {body[0], body[1], p[2] + FIGURE_HEAD_TOP};
    double top[3] = {p[0], p[1], maxheight};
    // The feet go 0.25 to each side of the body and the head sits above it. The hands go 0.35 to
    // each side of the position and 1 up.
    double figure[5][3] = {{body[0] + 0.25 * side[0], body[1] + 0.25 * side[1], p[2]},
                           {body[0] - 0.25 * side[0], body[1] - 0.25 * side[1], p[2]},
                           {head[0], head[1], head[2]},
                           {p[0] + 0.35 * side[0], p[1] + 0.35 * side[1], p[2] + 1.0},
                           {p[0] - 0.35 * side[0], p[1] - 0.35 * side[1], p[2] + 1.0}};
    JugglerInView v;
    project(feet, v.feet);
    project(head, v.head);
    project(top, v.top);
    for (int k = 0; k < 5; k++) project(figure[k], v.figure[k]);
    view->push_back(v);
  }
  return true;
}

bool handHoldsOf(const std::string &path, HandHolds *holds, std::string *why) {
  int objects = 0, count = 0;
  if (!loadWithQuoitPatternReader(path, &objects, &count, why)) return false;
  std::map<int, std::vector<std::pair<double, double>>> byHand;
  for (int o = 0; o < objekte; o++)
    for (int s = 0; s <= paraz[o]; s++) {
      // A chain reaches a little into the cycles before and after: only one cycle counts.
      const Flugbahn &f = flugbahn[o][s];
      // A hold counts only if some hand has it (haltehand 0 or more) and it still has length once
      // it is clipped to [0, t_zyklus].
      double from = std::max(f.t_from, 0.0), to = std::min(f.t_to, t_zyklus);
      if (f.haltehand >= 0 && to > from) byHand[f.haltehand].push_back({from, to});
    }
  // The map keeps the hands in ascending order, so emptyShare lists them in that order.
  for (const auto &[hand, spans] : byHand) {
    double held = 0;
    for (size_t i = 0; i < spans.size(); i++) {
      held += spans[i].second - spans[i].first;
      for (size_t k = i + 1; k < spans.size(); k++)
        for (int turn = -1; turn <= 1; turn++) {
          double from = spans[k].first + turn * t_zyklus, to = spans[k].second + turn * t_zyklus;
          holds->overlap = std::max(holds->overlap, std::min(to, spans[i].second) - std::max(from, spans[i].first));
        }
    }
    // Overlapping holds are added twice to held. For example, 0.3 s held in a 1.2 s cycle gives
    // 0.75.
    holds->emptyShare.push_back(1 - held / t_zyklus);
  }
  return true;
}

bool flightTurnsOf(const std::string &path, std::vector<FlightTurn> *flights, std::string *why) {
  int objects = 0, count = 0;
  if (!loadWithQuoitPatternReader(path, &objects, &count, why)) return false;
  for (int o = 0; o < objekte; o++)
    for (int s = 0; s <= paraz[o]; s++) {
      const Flugbahn &f = flugbahn[o][s];
      // Only unheld flights that start inside [0, t_zyklus) are kept, so each flight of the cycle
      // counts once.
      if (f.haltehand != -1 || f.t_from < 0 || f.t_from >= t_zyklus) continue;
      double time = f.t_to - f.t_from;
      // With taktvon 2 and taktbis 4 the value is 3. The turn is the size of the spin rate Wp[0]
      // times the flight's time.
      flights->push_back({f.taktbis - f.taktvon + 1, time, std::fabs(f.Wp[0] * time)});
    }
  return true;
}
