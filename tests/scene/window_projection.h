// Test support: where a point of the scene lands in a window of the current camera.
#pragma once

#include <cmath>

#include "core/figuregeometry.h"
#include "core/vecmath.h"
#include "core/viewrecords.h"

// Pixels from the lower left corner of a width x height window, through the renderer's frustum;
// false when the point lies before the near plane.
inline bool projectToWindow(const double p[3], int width, int height, double *x, double *y) {
  const CameraState &c = cameraState;
  double eye[3], d[3];
  computeEyePosition(eye);
  double side[3] = {-sin(c.azimuth), cos(c.azimuth), 0};
  double up[3];
  crossProduct(up, side, c.viewDir);
  for (int i = 0; i < 3; i++) d[i] = p[i] - eye[i];
  double along = d[0] * c.viewDir[0] + d[1] * c.viewDir[1] + d[2] * c.viewDir[2];
  double across = d[0] * side[0] + d[1] * side[1], high = d[0] * up[0] + d[1] * up[1] + d[2] * up[2];
  double near = frustumNearPlane(c.zoom), halfWidth = frustumHalfWidth(width, height), halfHeight = FRUSTUM_HALF_HEIGHT;
  *x = width / 2.0 * (1 + across / along * near / halfWidth);
  *y = height / 2.0 * (1 + high / along * near / halfHeight);
  return along > near;
}
