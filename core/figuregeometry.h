// figuregeometry: the measures of a juggler figure and of the 3D window's view that the figure
// placement, the renderers, the siteswap converter's camera and the tests all go by.
#pragma once

// A figure's body stands this far (metres) behind its position, the plane its hands juggle in,
// so that both arms reach forward to hands in front of the chest.
const double FIGURE_BODY_BACK = 0.4;
// The top of a figure's head above its feet, metres.
const double FIGURE_HEAD_TOP = 1.8;
// The box of a figure's body (torso and legs) that holds and the throw and catch points keep out
// of: half its depth about its centre FIGURE_BODY_BACK behind the hands' plane, half its width and
// its top above the feet, metres.
const double FIGURE_BODY_HALF_DEPTH = 0.15, FIGURE_BODY_HALF_WIDTH = 0.22, FIGURE_BODY_TOP = 1.6;

// The window's view: a frustum whose near plane lies zoom millimetres ahead of the eye and is
// 2 x FRUSTUM_HALF_HEIGHT metres high there, and as wide as the window's shape makes it (whole
// tenths of a millimetre of a view 0.3 m high).
const double FRUSTUM_HALF_HEIGHT = 0.15;
inline double frustumNearPlane(double zoom) { return zoom * 0.001; }
inline double frustumHalfWidth(int width, int height) {
  int w = width * 300 / height;
  return (w < 1 ? 1 : w) * 0.001 * 0.5;
}
// The window quoit opens unless the preferences say otherwise, pixels.
const int DEFAULT_WINDOW_WIDTH = 640, DEFAULT_WINDOW_HEIGHT = 480;
