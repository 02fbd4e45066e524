// The background panorama in the real program: with a tile directory and the textures switch on
// the command line, the sky above the scene shows the panorama in both renderers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/quoit_test_support.h"
#include "tests/ui/glut_xvfb.h"
#include "tests/ui/running_quoit.h"

namespace {

class QuoitBackgroundGui : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(PrivateXvfb::display().empty()) << "Xvfb did not start"; }
};

// The still window image of the cascade with these preference words.
Image stillCascade(std::vector<std::string> words) {
  words.push_back("m/3ball_cascade");
  RunningQuoit quoit(words, currentTestName());
  if (quoit.window().empty()) return Image();
  Image still = quoit.stillImage();
  quoit.finish();
  return still;
}

// How many pixels of the top eighth of the image (above the juggler's head, where only the
// background can be) differ between the two images.
int skyPixelsChanged(const Image &a, const Image &b) {
  int changed = 0;
  size_t rowBytes = size_t(a.width) * 3;
  for (size_t i = 0; i < rowBytes * (a.height / 8); i += 3)
    changed += a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2];
  return changed;
}

TEST_F(QuoitBackgroundGui, TilesAndTexturesShowThePanoramaInBothModes) {
  for (const char *vrml : {"+vrml=0", "+vrml=1"}) {
    SCOPED_TRACE(vrml);
    Image plain = stillCascade({vrml});
    Image panorama = stillCascade({vrml, "+background=tex/bgr/", "+textures=1"});
    ASSERT_GT(plain.width, 0u);
    ASSERT_EQ(panorama.width, plain.width);
    ASSERT_EQ(panorama.height, plain.height);
    // Most of the sky is the panorama's, not the clear colour.
    EXPECT_GT(skyPixelsChanged(plain, panorama), int(plain.width * (plain.height / 8)) / 2);
  }
}

}  // namespace
