// Load time of VRML models of n and 4n spheres in a GL context: a benchmark, run by bench/run, not
// part of the default test run. A load that grows with the shapes shows a ratio near 4.
#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "core/uistate.h"
#include "tests/scene/vrml_fixture.h"
#include "tests/support/glut_test_window.h"

namespace {

class VrmlLoadTimeBenchGui : public VrmlTest {};

// Spheres of three colours on a grid, each in a Transform of its own: of four sizes, or each of its own.
std::string sphereModel(int count, bool ownSizes) {
  std::string text = "#VRML V2.0 utf8\n";
  const char *radii[] = {"0.01", "0.02", "0.035", "0.05"}, *colours[] = {"1 0 0", "0 1 0", "0 0 1"};
  for (int i = 0; i < count; i++)
    text += "Transform { translation " + std::to_string(i % 100 * 0.03) + " " + std::to_string(i / 100 % 100 * 0.03) +
            " 1 children [ Shape { appearance Appearance { material Material { diffuseColor " + colours[i % 3] +
            " } } geometry Sphere { radius " + (ownSizes ? std::to_string(0.01 + i * 1e-6) : radii[i % 4]) +
            " } } ] }\n";
  return text;
}

// The shortest of three loads of the model, in ms.
double loadTime(const std::string &model, VrmlTest &test) {
  double ms = 1e9;
  for (int round = 0; round < 3; round++) {
    resetVRMLScene();
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(test.loadSnippet(model), VRML_LOADED);
    ms = std::min(ms, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return ms;
}

TEST_F(VrmlLoadTimeBenchGui, DISABLED_SpheresOfNAnd4N) {
  int window = openGlutTestWindow("vrml load time", 64, 64, GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
  ASSERT_GT(window, 0);
  qWindowIds[WIN_3D] = window;  // the models' lists are compiled in its context
  const int counts[2] = {10000, 40000};
  for (bool ownSizes : {false, true}) {
    double ms[2];
    for (int k = 0; k < 2; k++) ms[k] = loadTime(sphereModel(counts[k], ownSizes), *this);
    printf("model load time: %d spheres %.0f ms, %d spheres %.0f ms, ratio %.2f (%s)\n", counts[0], ms[0], counts[1],
           ms[1], ms[1] / ms[0], ownSizes ? "each of its own size" : "of four sizes");
  }
  resetVRMLScene();
  qWindowIds[WIN_3D] = 0;
}

}  // namespace
