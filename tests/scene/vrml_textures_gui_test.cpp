// Textures named in VRML models, with the textures bit on (they are uploaded, so a GL window is open).
#include <GL/glut.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "core/localtext.h"
#include "core/native_windows.h"
#include "core/uistate.h"
#include "core/userfiles.h"
#include "core/utils.h"
#include "scene/textures.h"
#include "tests/scene/vrml_fixture.h"
#include "tests/support/glut_test_window.h"

namespace {

// Each test gets local texts, a small GL window for texture uploads, and a real PNG copied to
// tex/no_texture.png in the scratch directory; TearDown frees the images and clears the display
// flags, so later tests start without textures.
class VrmlTexturesGui : public VrmlTest {
 protected:
  void SetUp() override {
    VrmlTest::SetUp();
    // The local text tables are read only when the current language has none yet; the failure test
    // below needs them to build the expected messages.
    if (!localTextTables[qPrefs.language]) {
      ASSERT_EQ(readLocalTexts(), 0);
    }
    ASSERT_NE(openGlutTestWindow("vrml textures", 64, 64, GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH), 0);
    // Frees the texture images left by an earlier test before this one loads any.
    freeTextureImages();
    qPrefs.displayFlags = 8;
    // The empty write comes first so the tex directory exists when copy_file overwrites the file
    // with the real image.
    writeFile("tex/no_texture.png", "");
    std::filesystem::copy_file(QUOIT_SOURCE_DIR "/data/tex/no_texture.png", scratch / "tex/no_texture.png",
                               std::filesystem::copy_options::overwrite_existing);
  }
  void TearDown() override {
    freeTextureImages();
    qPrefs.displayFlags = 0;
    VrmlTest::TearDown();
  }
};

// Builds a one-shape VRML model whose QUOITDATA line carries the options; textured("tex=front",
// "tex/none.png") gives a grey sphere with ImageTexture url "tex/none.png".
std::string textured(const char *options, const char *url, const char *geometry = "Sphere { radius 1 }") {
  return "#VRML V2.0 utf8\n\n# QUOITDATA " + std::string(options) +
         "\nShape { appearance Appearance { texture ImageTexture { url \"" + url +
         "\" } material Material { diffuseColor 0.5 0.5 0.5 } } geometry " + geometry + " }\n";
}

TEST_F(VrmlTexturesGui, AModelTextureLoadsWithoutItsFilePrefix) {
  ASSERT_EQ(loadSnippet(textured("", "file://tex/no_texture.png")), VRML_LOADED);
  int t = qScene->poly->textureIndex;
  ASSERT_GE(t, 0);
  EXPECT_STREQ(textureTable[t].path, "tex/no_texture.png");
  EXPECT_EQ(textureTable[t].kind, TEXTURE_MODEL);
  EXPECT_FALSE(qScene->poly->flags & POLY_NO_TEXTURE);
}

TEST_F(VrmlTexturesGui, ShirtFrontWithoutAnImageTakesTheShirtColour) {
  // The shirt's red of 255 becomes a diffuse red of 1.0, and the poly takes noTextureIndex, 7
  // here; shirt 2 and currentShirt are reset at the end for the other tests.
  noTextureIndex = 7;
  currentShirt = 2;
  qTShirt[2] = TShirt{};
  qTShirt[2].red = 255;
  qTShirt[2].frontTexture = TEXTURE_NONE;
  ASSERT_EQ(loadSnippet(textured("tex=front", "tex/none.png")), VRML_LOADED);
  EXPECT_EQ(qScene->poly->textureIndex, 7);
  EXPECT_DOUBLE_EQ(qScene->poly->diffuseColor[0], 1.0);  // the word became tex=color
  EXPECT_DOUBLE_EQ(qScene->poly->diffuseColor[1], 0.0);
  qTShirt[2] = TShirt{};
  currentShirt = 0;
}

TEST_F(VrmlTexturesGui, AShirtTextureBecomesTheCurrentShirt) {
  // Counted first, so the load must add exactly one shirt.
  int shirts = tshirt_count;
  ASSERT_EQ(loadSnippet(textured("tex=shirt", "tex/no_texture.png")), VRML_LOADED);
  int t = qScene->poly->textureIndex;
  ASSERT_GE(t, 0);
  EXPECT_EQ(textureTable[t].kind, TEXTURE_SHIRT);
  EXPECT_EQ(tshirt_count, shirts + 1);
  EXPECT_STREQ(qTShirt[currentShirt].name, "tex/no_texture.png");
}

// The texts given to the window's message line as notices.
std::vector<std::string> notices;
// Installed as windowCalls.statusText and keeps only texts flagged STATUS_NOTICE.
void recordNotice(const char *text, int, int flags) {
  if (flags & STATUS_NOTICE) notices.push_back(text);
}

// First line only, e.g. "a\nb" gives "a"; the expected and the said messages are compared by their
// first sentence.
std::string sentence(const std::string &text) { return text.substr(0, text.find('\n')); }

// A texture that cannot be read leaves its model drawn with the stand-in texture; which image and
// why is said once, on the message line and on stderr, however often the model is loaded.
TEST_F(VrmlTexturesGui, AModelWhoseTextureCannotBeReadLoadsWithTheStandIn) {
  writeFile("tex/fake.png", "this is no PNG");
  writeFile("tex/picture.gif", "GIF89a");
  writeFile("tex/small.ppm", "P6\n32 32\n255\n" + std::string(32 * 32 * 3, '\x40'));
  const char *square =
      "IndexedFaceSet { coord Coordinate { point [ 0 0 0 1 0 0 1 1 0 ] } coordIndex [ 0 1 2 -1 ] "
      "texCoord TextureCoordinate { point [ 0 0 1 0 1 1 ] } }";
  // Each case pairs a url and options with the reason its image fails: a missing file with its
  // errno text, bytes that are not PNG, a GIF, a 32 by 32 PPM, and a bad PNG named as a shirt.
  struct {
    const char *url, *options;
    std::string reason;
  } cases[] = {
      {"tex/nosuch.png", "", formatText(localText(33), "tex/nosuch.png", fileErrorReason(ENOENT))},
      {"tex/fake.png", "", formatText(localText(2904), "tex/fake.png")},
      {"tex/picture.gif", "", formatText(localText(1104), "tex/picture.gif")},
      {"tex/small.ppm", "", formatText(localText(1101), "tex/small.ppm")},
      {"tex/fake.png", "tex=shirt", formatText(localText(2904), "tex/fake.png")},
  };
  // The status handler is saved here and restored at the end of the test.
  auto saved = windowCalls.statusText;
  windowCalls.statusText = recordNotice;
  // A texture that does load is read first, so every failing load has a valid index to fall back
  // to.
  noTextureIndex = qGlReadTexture("tex/no_texture.png", TEXTURE_MODEL, FORMAT_PNG);
  ASSERT_GE(noTextureIndex, 0);
  int shirts = tshirt_count;
  for (auto &c : cases) {
    notices.clear();
    // Gives "v/shirt.wrl" for the case with options and "v/prop.wrl" otherwise; the model name
    // appears in the message.
    std::string name = std::string("v/") + (c.options[0] ? "shirt" : "prop") + ".wrl";
    testing::internal::CaptureStderr();
    // Two loads of the same model must still yield only one notice and one stderr line.
    for (int load = 0; load < 2; load++) {
      resetVRMLScene();
      ASSERT_EQ(loadSnippet(textured(c.options, c.url, square), VRML_SCENE_OBJECT, name), VRML_LOADED) << c.url;
      EXPECT_EQ(qScene->poly->textureIndex, noTextureIndex) << c.url;
    }
    std::string errors = testing::internal::GetCapturedStderr();
    // Fills the model name and the first line of the reason into the text template, then keeps its
    // first line.
    std::string said = sentence(formatText(localText(2910), name.c_str(), sentence(c.reason).c_str()));
    EXPECT_EQ(notices, std::vector<std::string>{said}) << c.url;
    EXPECT_EQ(errors, said + "\n") << c.url;
  }
  EXPECT_EQ(tshirt_count, shirts);  // an image that failed makes no shirt
  windowCalls.statusText = saved;
}

// A path that leaves the home is not read at all: the model is refused.
TEST_F(VrmlTexturesGui, TexturesOutsideTheHomeFailTheLoad) {
  // Both an absolute path and one climbing with ".." fail the whole load, and no scene is left.
  EXPECT_EQ(loadSnippet(textured("", "/etc/passwd.png")), VRML_FAILED);
  EXPECT_EQ(loadSnippet(textured("", "../no_texture.png")), VRML_FAILED);
  EXPECT_EQ(qScene, nullptr);
}

TEST_F(VrmlTexturesGui, AFaceSetWithoutTextureCoordinatesIsDrawnWithoutTheTexture) {
  // A face set without texCoord gets TEXTURE_NONE and POLY_NO_TEXTURE although its appearance
  // names an image.
  ASSERT_EQ(loadSnippet(textured("", "tex/no_texture.png",
                                 "IndexedFaceSet { coord Coordinate { point [ 0 0 0 1 0 0 1 1 0 ] } coordIndex [ 0 1 2 -1 ] }")),
            VRML_LOADED);
  EXPECT_EQ(qScene->poly->textureIndex, TEXTURE_NONE);
  EXPECT_TRUE(qScene->poly->flags & POLY_NO_TEXTURE);
}

}  // namespace
