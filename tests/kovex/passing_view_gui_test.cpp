// The real quoit with a passing siteswap: the converter's camera shows the two jugglers side by
// side in the window, not one behind the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "tests/ui/running_quoit.h"

namespace {

// The columns of the window image that a figure's shirt of that colour covers: the largest
// connected patch of the colour (a torso), so that a prop of the colour, flying elsewhere or
// across the window, does not count. {-1, -1} when the colour does not show.
std::array<int, 2> shirtColumns(const Image &image, const std::array<uint8_t, 3> &colour) {
  size_t w = image.width, h = image.height;
  auto ofColour = [&](size_t i) {
    const uint8_t *p = &image.rgb[i * 3];
    return p[0] == colour[0] && p[1] == colour[1] && p[2] == colour[2];
  };
  std::vector<bool> seen(w * h, false);
  std::array<int, 2> range{-1, -1};
  size_t largest = 0;
  for (size_t start = 0; start < w * h; start++) {
    if (seen[start] || !ofColour(start)) continue;
    std::vector<size_t> patch{start};
    seen[start] = true;
    std::array<int, 2> columns{int(start % w), int(start % w)};
    for (size_t k = 0; k < patch.size(); k++) {
      size_t i = patch[k], x = i % w, y = i / w;
      columns = {std::min(columns[0], int(x)), std::max(columns[1], int(x))};
      for (size_t n : {x > 0 ? i - 1 : i, x + 1 < w ? i + 1 : i, y > 0 ? i - w : i, y + 1 < h ? i + w : i})
        if (!seen[n] && ofColour(n)) {
          seen[n] = true;
          patch.push_back(n);
        }
    }
    if (patch.size() > largest) {
      largest = patch.size();
      range = columns;
    }
  }
  return range;
}

// An image of two shirts with a red club flying across from one to the other, a little apart
// from both: each shirt's columns are its own.
TEST(PassingView, FlyingPropIsNoShirt) {
  Image image;
  image.width = 200;
  image.height = 100;
  image.rgb.assign(size_t(image.width) * image.height * 3, 0);
  auto paint = [&](int x0, int x1, int y0, int y1, std::array<uint8_t, 3> c) {
    for (int y = y0; y <= y1; y++)
      for (int x = x0; x <= x1; x++)
        for (int k = 0; k < 3; k++) image.rgb[(size_t(y) * image.width + x) * 3 + k] = c[k];
  };
  paint(20, 50, 30, 90, {0, 0, 192});
  paint(140, 170, 30, 90, {240, 0, 0});
  paint(95, 98, 5, 30, {240, 0, 0});  // the club, upright, 26 pixels tall
  EXPECT_EQ(shirtColumns(image, {0, 0, 192}), (std::array<int, 2>{20, 50}));
  EXPECT_EQ(shirtColumns(image, {240, 0, 0}), (std::array<int, 2>{140, 170}));
  EXPECT_EQ(shirtColumns(image, {0, 255, 0}), (std::array<int, 2>{-1, -1}));
}

// The two classic figures wear a blue and a red shirt.
TEST(PassingViewGui, BothJugglersStandApartInTheWindow) {
  RunningQuoit quoit({"<3p|3p>"});
  ASSERT_FALSE(quoit.window().empty());
  Image image = quoit.stillImage();
  ASSERT_GT(image.width, 0u);
  std::array<int, 2> blue = shirtColumns(image, {0, 0, 192}), red = shirtColumns(image, {240, 0, 0});
  ASSERT_GE(blue[0], 0) << "the blue juggler is hidden";
  ASSERT_GE(red[0], 0) << "the red juggler is hidden";
  EXPECT_TRUE(blue[1] + 20 < red[0] || red[1] + 20 < blue[0])
      << "blue in columns " << blue[0] << "-" << blue[1] << ", red in " << red[0] << "-" << red[1];
  quoit.finish();
}

}  // namespace
