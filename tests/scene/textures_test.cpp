// Texture loading, the background panorama, the overlay state and the shirt list.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/framestep.h"
#include "core/localtext.h"
#include "core/native_windows.h"
#include "core/prefs.h"
#include "core/userfiles.h"
#include "core/utils.h"
#include "scene/textures.h"
#include "tests/support/quoit_test_support.h"
#include "ui/camera.h"
#include "ui/glut_windows.h"
#include "ui/modes.h"

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

namespace {

// Predicate formatter for EXPECT_PRED_FORMAT2. gtest passes the two unnamed strings as the source
// text of the arguments; they go unused. On failure, the message quotes both the missing part and
// the whole text, so a long debug log shows exactly what was searched for.
testing::AssertionResult contains(const char *, const char *, const std::string &text, const std::string &part) {
  if (text.find(part) != std::string::npos) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "\"" << part << "\" not found in \"" << text << "\"";
}
#define EXPECT_CONTAINS(text, part) EXPECT_PRED_FORMAT2(contains, text, part)

// What the program printed: debug texts go to standard output, errors to standard error.
struct Output {
  std::string debug, errors;
};

// Starts capturing both streams before calling run and reads them back afterwards, so anything run
// prints goes into the returned Output rather than the console. Assertions made inside run still
// count toward the test, because only the streams are diverted.
Output capture(const std::function<void()> &run) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  run();
  Output o;
  o.debug = testing::internal::GetCapturedStdout();
  o.errors = testing::internal::GetCapturedStderr();
  return o;
}

// A local text without its line end: how the texture code keeps a reason and says a sentence.
std::string sentence(const std::string &text) { return text.substr(0, text.find('\n')); }

// Binary mode keeps "\r\n" and raw header bytes exactly as given. The temporary stream is flushed
// and closed at the end of the statement, so the file is complete before any reader opens it.
void writeFile(const std::string &path, const std::string &bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Each test runs in a scratch home of its own, with its files in "fixtures"; textures on, nothing loaded.
class TextureFiles : public testing::Test {
 protected:
  // enterScratchHome fills home and records in previous what leaveScratchHome needs to return.
  // Prefs are copied whole, so the displayFlags and vrml values set here, and anything a test
  // changes later, are undone in TearDown.
  void SetUp() override {
    enterScratchHome(home, previous);
    dir = "fixtures";  // relative, so that paths stay short
    fs::create_directories(dir);
    savedPrefs = qPrefs;
    qPrefs.displayFlags = 8;
    qPrefs.vrml = 1;
  }
  void TearDown() override {
    // Images are freed before the prefs are restored and the scratch home is left, so no texture
    // record from one test is still loaded when the next test starts.
    freeTextureImages();
    qPrefs = savedPrefs;
    leaveScratchHome(previous);
  }
  // Joins onto the relative "fixtures" directory, for example "fixtures/image.ppm".
  std::string path(const std::string &name) const { return dir + "/" + name; }

  std::string home, previous, dir;
  QuoitPrefs savedPrefs;
};

// ----------------------------------------------------------------------------------------------------
// PPM

// A P6 raster whose pixel (x, y) of the file is (x, y, x + y).
std::string ppmRaster(int width, int rows) {
  // Each sample is narrowed to char, so values above 255 wrap. For x = 200 and y = 100, the third
  // byte is 300 - 256 = 44.
  std::string raster;
  for (int y = 0; y < rows; y++)
    for (int x = 0; x < width; x++) raster += {char(x), char(y), char(x + y)};
  return raster;
}

// rows is how many raster rows are actually written, which can differ from height. The truncated
// case writes 40 of 64 rows, and the 16-bit case writes 128 rows so the byte count matches
// two-byte samples.
struct PpmCase {
  const char *label;
  std::string header;
  int width, height, rows;  // raster written after the header
  bool ok;
  int localTextNumber;      // the reason kept for the caller, 0 none
  const char *debugText;    // a text expected among the debug messages
};

// Lets gtest name a failing case by its label instead of dumping the header bytes.
void PrintTo(const PpmCase &c, std::ostream *os) { *os << c.label; }

class PpmReading : public TextureFiles, public testing::WithParamInterface<PpmCase> {};

TEST_P(PpmReading, ReadsOrRefusesWithItsMessage) {
  const PpmCase &c = GetParam();
  std::string file = path("image.ppm");
  writeFile(file, c.header + ppmRaster(c.width, c.rows));
  TextureRecord record = {};
  int result = 0;
  // Only the reader's return value is taken out of the lambda; anything it prints is collected in
  // out.
  Output out = capture([&] { result = readPPM(file.c_str(), &record, TEXTURE_BACKGROUND); });
  // A reader says nothing itself: its caller says what the failure means.
  EXPECT_EQ(out.errors, "");
  // A localTextNumber of 0 means no reason is checked. Otherwise the expected reason is the first
  // line of that local text, with the file path put in.
  if (c.localTextNumber) {
    EXPECT_EQ(textureProblem(), sentence(formatText(localText(c.localTextNumber), file.c_str())));
  }
  if (c.debugText) {
    // debugText may contain a %s, which formatText fills with the file path before the search.
    EXPECT_CONTAINS(out.debug, formatText(c.debugText, file.c_str()));
  }
  // A refusal must both return TEXTURE_FAILED and leave no pixel buffer in the record, so the
  // caller has nothing to free.
  if (!c.ok) {
    EXPECT_EQ(result, TEXTURE_FAILED);
    EXPECT_EQ(record.pixels, nullptr);
    return;
  }
  ASSERT_EQ(result, 0) << out.errors;
  EXPECT_EQ(record.width, c.width);
  EXPECT_EQ(record.height, c.height);
  EXPECT_EQ(record.channels, 3);
  EXPECT_EQ(record.kind, TEXTURE_BACKGROUND);
  EXPECT_STREQ(record.path, file.c_str());
  // The first row of the file is texture row 0.
  std::string raster = ppmRaster(c.width, c.height);
  EXPECT_EQ(std::string((const char *)record.pixels, raster.size()), raster);
  free(record.pixels);
}

// The name generator turns each label into the test name, so labels must stay unique and valid as
// identifiers. In hugeNumbers, the height 4294967360 is 2^32 + 64, which would wrap to an
// acceptable 64 if cut to 32 bits, so the case passes only when the overflow itself is caught.
INSTANTIATE_TEST_SUITE_P(
    Headers, PpmReading,
    testing::Values(
        PpmCase{"comment", "P6\n# written by a test\n64 64\n255\n", 64, 64, 64, true, 0, nullptr},
        PpmCase{"oneLine", "P6 64 128 255\n", 64, 128, 128, true, 0, nullptr},
        PpmCase{"spacesAndComments", "P6\n\n  256\t# width\n# height next\n  64\n255 ", 256, 64, 64, true, 0, nullptr},
        PpmCase{"tooSmall", "P6\n32 32\n255\n", 32, 32, 32, false, 1101, nullptr},
        PpmCase{"tooLarge", "P6\n512 512\n255\n", 512, 512, 512, false, 1101, nullptr},
        PpmCase{"notPowerOfTwo", "P6\n96 96\n255\n", 96, 96, 96, false, 1101, nullptr},
        PpmCase{"heightOne", "P6\n64 1\n255\n", 64, 1, 1, false, 1101, nullptr},
        PpmCase{"hugeNumbers", "P6\n99999999999999999999 4294967360\n255\n", 64, 64, 64, false, 1101, nullptr},
        PpmCase{"maxval16Bit", "P6\n64 64\n65535\n", 64, 64, 128, false, 2902, nullptr},
        PpmCase{"maxvalSmall", "P6\n64 64\n15\n", 64, 64, 64, false, 2902, nullptr},
        PpmCase{"asciiPpm", "P3\n64 64\n255\n", 64, 64, 64, false, 1100, nullptr},
        PpmCase{"noMaxval", "P6\n64 64", 0, 0, 0, false, 1100, nullptr},
        PpmCase{"empty", "", 0, 0, 0, false, 1100, nullptr},
        PpmCase{"truncated", "P6\n64 64\n255\n", 64, 64, 40, false, 2903, "File %s is truncated: read 40 of 64"}),
    [](const testing::TestParamInfo<PpmCase> &info) { return std::string(info.param.label); });

// A file that does not exist is refused silently by both readers, each keeping the same reason:
// local text 33 with the path and the ENOENT reason.
TEST_F(TextureFiles, MissingFileIsKeptAsTheReason) {
  std::string file = path("missing.ppm");
  std::string reason = sentence(formatText(localText(33), file.c_str(), fileErrorReason(ENOENT)));
  TextureRecord record = {};
  // Works because readPPM and readPNG share one signature, so both fit in one initializer list of
  // function pointers.
  for (auto reader : {readPPM, readPNG}) {
    Output out = capture([&] { EXPECT_EQ(reader(file.c_str(), &record, 0), TEXTURE_FAILED); });
    EXPECT_EQ(out.errors, "");
    EXPECT_EQ(textureProblem(), reason);
  }
}

// Only the extension of the last path component counts, in any letter case. "dir.png/file" has no
// format because the dot is in the directory name, and "a.ppm.gz" has none because its last
// extension is gz.
TEST(TextureFormat, ExtensionInAnyCase) {
  struct {
    const char *path;
    int format;
  } cases[] = {{"tex/a.ppm", FORMAT_PPM}, {"a.PPM", FORMAT_PPM}, {"b.PnG", FORMAT_PNG}, {"x.y/z.png", FORMAT_PNG},
               {"noextension", -1},      {"dir.png/file", -1}, {"a.jpg", -1},         {"a.ppm.gz", -1}};
  for (auto &c : cases) EXPECT_EQ(textureFormatOf(c.path), c.format) << c.path;
}

// Decodes the images shipped under data/, located through QUOIT_SOURCE_DIR, so a broken or resized
// asset fails here rather than at run time. Every background tile is expected to be 256 pixels
// wide.
TEST(TextureData, RepositoryImagesDecode) {
  std::string home = std::string(QUOIT_SOURCE_DIR) + "/data/";
  for (int n = 0; n < BACKGROUND_TILES; n++) {
    TextureRecord tile = {};
    std::string file = home + formatText("tex/bgr/%d.ppm", n);
    ASSERT_EQ(readPPM(file.c_str(), &tile, TEXTURE_BACKGROUND), 0) << file;
    EXPECT_EQ(tile.width, 256);
    free(tile.pixels);
  }
  // The fallback texture is RGB: an alpha channel would switch the alpha test on for every model.
  for (const char *name : {"tex/no_texture.png", "tex/shirts/quoit_front.png", "tex/shirts/stripes.png"}) {
    // Each listed PNG must decode as a model texture and come out with exactly three channels.
    TextureRecord image = {};
    ASSERT_EQ(readPNG((home + name).c_str(), &image, TEXTURE_MODEL), 0) << name;
    EXPECT_EQ(image.channels, 3) << name;
    free(image.pixels);
  }
}

// ----------------------------------------------------------------------------------------------------
// PNG fixtures written with libpng

struct Rgba {
  // Plain ints, so the formulas below can exceed a byte before masking, and expected values can be
  // printed as numbers.
  int r, g, b, a;
};

struct PngCase {
  const char *label;
  int colourType;
  int bitDepth;
  bool transparency;  // a tRNS chunk
  bool interlaced;
  double gamma;       // gAMA chunk when above 0
  int channels;       // what the loader makes of it
};

const int IMAGE_W = 64, IMAGE_H = 32;  // not square, so that rows and columns cannot be swapped unnoticed

// The colour of file pixel (x, y), as the loader should deliver it.
Rgba expectedPixel(const PngCase &c, int x, int y) {
  // Masked to a byte: for x = 63 and y = 31, 252 + 62 = 314, which becomes 58.
  int grey = (x * 4 + y * 2) & 0xff;
  switch (c.colourType) {
    case PNG_COLOR_TYPE_PALETTE: {
      // The palette index changes every 8 pixels in each direction. Pixel (17, 9) gets (2 + 1) % 4
      // = 3.
      int i = (x / 8 + y / 8) % 4;
      // The two middle entries have alpha 0 and 128, which only show when a tRNS chunk is written.
      static const Rgba palette[4] = {{250, 10, 10, 255}, {10, 240, 20, 0}, {30, 40, 230, 128}, {200, 200, 200, 255}};
      Rgba p = palette[i];
      // Without tRNS the loader is expected to deliver every palette colour opaque.
      if (!c.transparency) p.a = 255;
      return p;
    }
    case PNG_COLOR_TYPE_GRAY:
      // At 1 bit, grey is a checkerboard of 0 and 255, since only two levels exist.
      if (c.bitDepth == 1) grey = ((x + y) & 1) ? 255 : 0;
      return {grey, grey, grey, 255};
    case PNG_COLOR_TYPE_GRAY_ALPHA: return {grey, grey, grey, (x * 3) & 0xff};
    // With IMAGE_W 64 and IMAGE_H 32, x * 4 reaches at most 252 and y * 8 at most 248, so red and
    // green stay within a byte without masking.
    case PNG_COLOR_TYPE_RGBA: return {x * 4, y * 8, (x + y) & 0xff, (x * y) & 0xff};
    default: return {x * 4, y * 8, (x + y) & 0xff, 255};
  }
}

// Sample s of pixel (x, y) in the file's own packing; 16-bit samples get a low byte the loader drops.
void putSample(Bytes &row, const PngCase &c, int x, int s, int value) {
  // Samples per pixel by colour type: palette and grey use one sample, the index or the level.
  int samples = c.colourType == PNG_COLOR_TYPE_RGB ? 3 : c.colourType == PNG_COLOR_TYPE_RGBA ? 4
              : c.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
  // PNG stores 16-bit samples most significant byte first, so the wanted value goes into the first
  // byte and 0x9c into the second.
  if (c.bitDepth == 16) {
    row[(x * samples + s) * 2] = (unsigned char)value;
    row[(x * samples + s) * 2 + 1] = 0x9c;
  } else if (c.bitDepth == 1) {
    // 1-bit pixels are packed from the high bit down. x = 10 sets mask 0x80 >> 2 = 0x20 in byte 1.
    // The row starts zeroed, so only set bits need writing.
    if (value) row[x / 8] |= (unsigned char)(0x80 >> (x % 8));
  } else {
    row[x * samples + s] = (unsigned char)value;
  }
}

Bytes fileRow(const PngCase &c, int y) {
  int samples = c.colourType == PNG_COLOR_TYPE_RGB ? 3 : c.colourType == PNG_COLOR_TYPE_RGBA ? 4
              : c.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
  // Sized for 16-bit samples plus 8 spare bytes, which is enough for every depth used. libpng
  // reads only as many bytes as the header's width and depth imply.
  Bytes row(size_t(IMAGE_W * samples * 2 + 8), 0);
  for (int x = 0; x < IMAGE_W; x++) {
    Rgba p = expectedPixel(c, x, y);
    switch (c.colourType) {
      // A palette file holds the index, computed the same way as in expectedPixel, not the colour.
      case PNG_COLOR_TYPE_PALETTE: putSample(row, c, x, 0, (x / 8 + y / 8) % 4); break;
      // At 1 bit the sample is 0 or 1, not the 0..255 level.
      case PNG_COLOR_TYPE_GRAY: putSample(row, c, x, 0, c.bitDepth == 1 ? p.r != 0 : p.r); break;
      case PNG_COLOR_TYPE_GRAY_ALPHA:
        putSample(row, c, x, 0, p.r);
        putSample(row, c, x, 1, p.a);
        break;
      default:
        putSample(row, c, x, 0, p.r);
        putSample(row, c, x, 1, p.g);
        putSample(row, c, x, 2, p.b);
        if (c.colourType == PNG_COLOR_TYPE_RGBA) putSample(row, c, x, 3, p.a);
    }
  }
  return row;
}

void writePng(const std::string &file, const PngCase &c) {
  FILE *f = fopen(file.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  // With Adam7 chosen, png_write_image below writes all interlace passes from the same full rows.
  png_set_IHDR(png, info, IMAGE_W, IMAGE_H, c.bitDepth, c.colourType,
               c.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (c.colourType == PNG_COLOR_TYPE_PALETTE) {
    png_color palette[4];
    png_byte alpha[4];
    for (int i = 0; i < 4; i++) {
      // Column i * 8 of row 0 has palette index (i * 8 / 8 + 0) % 4 = i. Passing transparency true
      // keeps the table's alpha for the tRNS list.
      Rgba p = expectedPixel({"", PNG_COLOR_TYPE_PALETTE, 8, true, false, 0, 4}, i * 8, 0);  // index i
      palette[i] = {png_byte(p.r), png_byte(p.g), png_byte(p.b)};
      alpha[i] = png_byte(p.a);
    }
    png_set_PLTE(png, info, palette, 4);
    // Only three alpha entries are written, so the fourth entry defaults to opaque, matching its
    // table alpha of 255.
    if (c.transparency) png_set_tRNS(png, info, alpha, 3, nullptr);  // the fourth entry stays opaque
  }
  // A gamma of 0 or below means no gAMA chunk is written.
  if (c.gamma > 0) png_set_gAMA(png, info, c.gamma);
  png_write_info(png, info);
  // The rows are kept in their own vector so their buffers stay alive while libpng reads through
  // the pointers below.
  std::vector<Bytes> rows;
  for (int y = 0; y < IMAGE_H; y++) rows.push_back(fileRow(c, y));
  std::vector<png_bytep> pointers;
  for (auto &r : rows) pointers.push_back(r.data());
  png_write_image(png, pointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  fclose(f);
}

void PrintTo(const PngCase &c, std::ostream *os) { *os << c.label; }

class PngReading : public TextureFiles, public testing::WithParamInterface<PngCase> {};

// The fixture is written at 64 × 32 with the chosen type, depth, tRNS, interlace and gamma. The
// loader must turn it into 8-bit RGB or RGBA with the same pixel values.
TEST_P(PngReading, DeliversEightBitRgbOrRgbaBottomRowFirst) {
  const PngCase &c = GetParam();
  std::string file = path("image.png");
  writePng(file, c);
  TextureRecord record = {};
  int result = 0;
  Output out = capture([&] { result = readPNG(file.c_str(), &record, TEXTURE_SHIRT); });
  ASSERT_EQ(result, 0) << out.errors;
  EXPECT_EQ(out.errors, "");
  EXPECT_EQ(record.width, IMAGE_W);
  EXPECT_EQ(record.height, IMAGE_H);
  // This is an ASSERT because the pixel walk below indexes by channels; a wrong count would read
  // past the buffer.
  ASSERT_EQ(record.channels, c.channels);
  EXPECT_EQ(record.kind, TEXTURE_SHIRT);
  int wrong = 0;
  for (int y = 0; y < IMAGE_H; y++)
    for (int x = 0; x < IMAGE_W; x++) {
      Rgba want = expectedPixel(c, x, y);
      // File row y is texture row IMAGE_H - 1 - y. File row 0 is at byte (31 * 64 + x) * channels.
      const unsigned char *got = record.pixels + ((IMAGE_H - 1 - y) * IMAGE_W + x) * c.channels;
      // Alpha is only compared when the loader made four channels.
      bool same = got[0] == want.r && got[1] == want.g && got[2] == want.b && (c.channels == 3 || got[3] == want.a);
      // Only the first three mismatches are reported, to keep output short, while wrong keeps
      // counting them all.
      if (!same && wrong++ < 3)
        ADD_FAILURE() << "pixel " << x << "," << y << ": " << int(got[0]) << " " << int(got[1]) << " " << int(got[2])
                      << ", expected " << want.r << " " << want.g << " " << want.b << " " << want.a;
    }
  EXPECT_EQ(wrong, 0);
  free(record.pixels);
}

// Palette with tRNS and grey with alpha gain a fourth channel; grey and 16-bit files are expanded
// or reduced to 8-bit RGB. The displayGamma case expects the written samples unchanged, so a gAMA
// chunk must not alter the delivered pixels.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PngReading,
    testing::Values(PngCase{"rgb", PNG_COLOR_TYPE_RGB, 8, false, false, 0, 3},
                    PngCase{"rgba", PNG_COLOR_TYPE_RGBA, 8, false, false, 0, 4},
                    PngCase{"palette", PNG_COLOR_TYPE_PALETTE, 8, false, false, 0, 3},
                    PngCase{"paletteWithTransparency", PNG_COLOR_TYPE_PALETTE, 8, true, false, 0, 4},
                    PngCase{"grey", PNG_COLOR_TYPE_GRAY, 8, false, false, 0, 3},
                    PngCase{"greyOneBit", PNG_COLOR_TYPE_GRAY, 1, false, false, 0, 3},
                    PngCase{"greyAlpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false, 0, 4},
                    PngCase{"rgb16", PNG_COLOR_TYPE_RGB, 16, false, false, 0, 3},
                    PngCase{"rgba16", PNG_COLOR_TYPE_RGBA, 16, false, false, 0, 4},
                    PngCase{"grey16", PNG_COLOR_TYPE_GRAY, 16, false, false, 0, 3},
                    PngCase{"interlaced", PNG_COLOR_TYPE_RGB, 8, false, true, 0, 3},
                    PngCase{"displayGamma", PNG_COLOR_TYPE_RGB, 8, false, false, 1 / 2.2, 3}),
    [](const testing::TestParamInfo<PngCase> &info) { return std::string(info.param.label); });

// Reads the whole file as bytes, used to derive corrupted copies of a good PNG.
std::string readAll(const std::string &file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A PNG signature and one IHDR chunk with a correct checksum.
std::string pngHeader(uint32_t width, uint32_t height) {
  // The 17 bytes are the chunk type plus 13 data bytes: width, height, depth, colour type, and
  // compression, filter and interlace, which stay 0 from the initializer.
  unsigned char ihdr[17] = {'I', 'H', 'D', 'R'};
  for (int i = 0; i < 4; i++) {
    // Big-endian, as PNG requires. i = 0 takes bits 24..31, so a width of 64 becomes 00 00 00 40.
    ihdr[4 + i] = (unsigned char)(width >> (24 - 8 * i));
    ihdr[8 + i] = (unsigned char)(height >> (24 - 8 * i));
  }
  ihdr[12] = 8;  // bit depth
  ihdr[13] = 2;  // RGB
  // The zlib CRC covers the chunk type and data but not the length, which is what PNG checks.
  uLong crc = crc32(0, ihdr, 17);
  std::string s = "\x89PNG\r\n\x1a\n";
  // The length field is 13 and is written big-endian. No IDAT or IEND follows, so a reader fails
  // after the header.
  s += std::string("\0\0\0\x0d", 4) + std::string((const char *)ihdr, 17);
  for (int i = 0; i < 4; i++) s += char(crc >> (24 - 8 * i));
  return s;
}

TEST_F(TextureFiles, BrokenPngIsRefusedWithItsReason) {
  std::string good = path("good.png");
  writePng(good, {"", PNG_COLOR_TYPE_RGB, 8, false, false, 0, 3});
  std::string bytes = readAll(good);
  std::string badCrc = bytes;
  // The signature (8 bytes), length (4) and type (4) come first, so byte 18 is the third width
  // byte. Flipping 0x40 there makes the width 64 + 16384 = 16448, and the stored CRC no longer
  // fits.
  badCrc[18] ^= 0x40;  // inside the IHDR data: its checksum no longer matches
  struct {
    const char *label;
    std::string content;
    int reason;  // the local text of the reason kept for the caller
  } cases[] = {
      {"text", "this is not an image at all", 2904},
      {"short", "\x89PN", 2904},
      {"badHeader", badCrc, 2905},
      {"hugeSize", pngHeader(100000, 100000), 2905},
      {"zeroSize", pngHeader(0, 64), 2905},
      {"headerOnly", pngHeader(64, 64), 2905},
      {"truncatedImage", bytes.substr(0, bytes.size() / 2), 2905},
  };
  // Each case gets its own file name, so the kept reason has to name that exact file.
  for (auto &c : cases) {
    std::string file = path(std::string(c.label) + ".png");
    writeFile(file, c.content);
    TextureRecord record = {};
    int result = 0;
    Output out = capture([&] { result = readPNG(file.c_str(), &record, 0); });
    EXPECT_EQ(result, TEXTURE_FAILED) << c.label;
    EXPECT_EQ(record.pixels, nullptr) << c.label;
    EXPECT_EQ(out.errors, "") << c.label;
    EXPECT_EQ(textureProblem(), sentence(formatText(localText(c.reason), file.c_str()))) << c.label;
  }
}

// ----------------------------------------------------------------------------------------------------
// Shirt list (no GL: the images are only checked for existence)

class ShirtList : public TextureFiles {
 protected:
  // The images contain a single byte, which is enough because the shirt list only checks that the
  // files exist.
  void SetUp() override {
    TextureFiles::SetUp();
    for (const char *name : {"front.png", "back.png", "dots.png"}) writeFile(path(name), "x");
  }
  void TearDown() override {
    // Resets the shirt table so the next test starts without shirts.
    tshirt_count = 0;
    TextureFiles::TearDown();
  }
  // Writes the list, with "@" standing for the test directory, and reads it.
  int read(const std::string &text, Output *out = nullptr) {
    std::string list = text;
    // Each '@' becomes the fixture directory, so "@/front.png" becomes "fixtures/front.png". The
    // search restarts from the beginning each time, which ends because dir contains no '@'.
    for (size_t at; (at = list.find('@')) != std::string::npos;) list.replace(at, 1, dir);
    writeFile(path("list_of_shirts"), list);
    int result = 0;
    Output o = capture([&] { result = readShirtListFile(path("list_of_shirts").c_str()); });
    if (out) *out = o;
    return result;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> n;
    // The names of the first tshirt_count entries, in table order.
    for (int i = 0; i < tshirt_count; i++) n.push_back(qTShirt[i].name);
    return n;
  }
};

using Names = std::vector<std::string>;

// The cases show that spaces and tabs around '=' are allowed, lines starting with '!' are skipped,
// and a shirt with any missing image is dropped whole. They also show that a shirt with no images
// is dropped, a line "EOF" ends the list, "\r\n" endings work, and a two-character line or a
// trailing '!' remark is passed over without effect.
TEST_F(ShirtList, ReadsShirtsAndDropsThoseWithMissingImages) {
  struct {
    const char *label;
    std::string list;
    Names names;
  } cases[] = {
      {"two", "! shirts\nRed shirt:\n  frontBitmap = @/front.png\n  backBitmap=@/back.png\nDotted one:\n\tfrontBitmap =\t@/dots.png  \n",
       {"Red shirt", "Dotted one"}},
      {"lastMissing", "Red shirt:\n frontBitmap = @/front.png\nGone shirt:\n frontBitmap = @/nothing.png\n", {"Red shirt"}},
      {"middleMissing",
       "Red shirt:\n frontBitmap = @/front.png\nGone shirt:\n backBitmap = @/nothing.png\nDotted one:\n frontBitmap = @/dots.png\n",
       {"Red shirt", "Dotted one"}},
      {"missingAfterGood", "Half shirt:\n frontBitmap = @/front.png\n backBitmap = @/nothing.png\n", {}},
      {"noImages", "Plain shirt:\nRed shirt:\n frontBitmap = @/front.png\n", {"Red shirt"}},
      {"onlyComments", "! nothing here\n\n   ! still nothing\n", {}},
      {"emptyFile", "", {}},
      {"endLine", "Red shirt:\n frontBitmap = @/front.png\nEOF\nDotted one:\n frontBitmap = @/dots.png\n", {"Red shirt"}},
      {"crlf", "Red shirt:\r\n frontBitmap = @/front.png\r\nDotted one:\r\n frontBitmap = @/dots.png", {"Red shirt", "Dotted one"}},
      {"shortLinesIgnored", "Red shirt:  ! the red one\nxy\n frontBitmap = @/front.png\n", {"Red shirt"}},
  };
  for (auto &c : cases) {
    Output out;
    // Dropping shirts is not a failure of the list, so every case still returns SHIRT_LIST_OK.
    EXPECT_EQ(read(c.list, &out), SHIRT_LIST_OK) << c.label << out.errors;
    EXPECT_EQ(names(), c.names) << c.label;
  }
}

TEST_F(ShirtList, KeepsPathsAndReportsMissingImages) {
  Output out;
  // The back image is written with a backslash.
  ASSERT_EQ(read("Red shirt:\n frontBitmap = @/front.png\n backBitmap = @\\back.png\n"
                 "Gone shirt:\n frontBitmap = @/nothing.png\n",
                 &out),
            SHIRT_LIST_OK);
  ASSERT_EQ(tshirt_count, 1);
  // Stored paths are the expanded ones from the list, not made absolute.
  EXPECT_EQ(std::string(qTShirt[0].frontBitmap), path("front.png"));
  EXPECT_EQ(std::string(qTShirt[0].backBitmap), path("back.png"));  // '\' became '/'
  // Reading the list loads no textures: the shirt is not ready and has no front texture yet.
  EXPECT_EQ(qTShirt[0].flags & SHIRT_READY, 0);
  EXPECT_EQ(qTShirt[0].frontTexture, TEXTURE_NONE);
  EXPECT_EQ(out.errors, formatText(localText(2917), path("list_of_shirts").c_str(), 5, path("nothing.png").c_str(), "Gone shirt"));
}

// A line the list cannot use is left out with a note naming the list and the line; the shirts
// around it are read on, and the program starts with them.
TEST_F(ShirtList, LinesItCannotUseAreLeftOutWithANote) {
  // Each string is long enough to pass a length bound. The "@" in longPath grows by the size of
  // dir when expanded.
  std::string longName(120, 'n'), longPath = "@/" + std::string(195, 'p'), longComment(250, 'c');
  struct {
    const char *label;
    std::string list;
    int line;           // the line that is left out
    std::string shown;  // how the note shows it
    Names names;
  } cases[] = {
      {"unknownLine", "Red shirt:\n frontBitmap = @/front.png\nthis line means nothing\nDotted one:\n frontBitmap = @/dots.png\n",
       3, "this line means nothing", {"Red shirt", "Dotted one"}},
      {"imageWithoutEquals", "Red shirt:\n frontBitmap @/front.png\n backBitmap = @/back.png\n", 2,
       " frontBitmap " + dir + "/front.png", {"Red shirt"}},
      {"nameTooLong", longName + ":\n frontBitmap = @/front.png\nDotted one:\n frontBitmap = @/dots.png\n", 1,
       std::string(60, 'n') + "...", {"Dotted one"}},
      {"pathTooLong", "Red shirt:\n frontBitmap = " + longPath + "\n backBitmap = @/back.png\n", 2,
       " frontBitmap = " + dir + "/" + std::string(60 - 16 - dir.size(), 'p') + "...", {"Red shirt"}},
      {"lineTooLong", "Red shirt:\n backBitmap = @/back.png ! " + longComment + "\n frontBitmap = @/front.png\n", 2,
       " backBitmap = " + dir + "/back.png ! " + std::string(60 - 26 - dir.size(), 'c') + "...", {"Red shirt"}},
  };
  for (auto &c : cases) {
    Output out;
    // Still OK. The bad line is skipped and reading goes on, so the shirts after it are kept.
    EXPECT_EQ(read(c.list, &out), SHIRT_LIST_OK) << c.label;
    EXPECT_EQ(names(), c.names) << c.label;
    std::string note = formatText(localText(2900), path("list_of_shirts").c_str(), c.line, c.shown.c_str());
    EXPECT_CONTAINS(out.errors, note) << c.label;
    EXPECT_EQ(out.errors.find("Read_1_shirt"), std::string::npos) << c.label;
  }
}

// A list above the bound of a text file is left out at once, however large: it is never read.
TEST_F(ShirtList, ListAboveTheTextBoundIsLeftOutAtOnce) {
  std::string list = path("huge_list");
  // Each off_t is cast before shifting so that 8 << 30 does not overflow int.
  for (off_t size : {off_t(MAX_TEXT_FILE_SIZE) + 1, off_t(8) << 30}) {
    { std::ofstream(list) << "Red shirt:\n frontBitmap = " << path("front.png") << "\n"; }
    // The list holds one valid shirt, then is extended sparsely to size. The stream is closed by
    // the block above first, so truncate sees the written bytes.
    ASSERT_EQ(truncate(list.c_str(), size), 0);
    int result = 0;
    auto start = std::chrono::steady_clock::now();
    Output out = capture([&] { result = readShirtListFile(list.c_str()); });
    // Under two seconds even at 8 GiB, which shows the size is checked before any reading.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0) << size;
    // An oversized list counts as missing: no shirts, and a note with the EFBIG reason.
    EXPECT_EQ(result, SHIRT_LIST_MISSING) << size;
    EXPECT_EQ(tshirt_count, 0) << size;
    EXPECT_CONTAINS(out.errors, formatText(localText(2901), list.c_str(), fileErrorReason(EFBIG))) << size;
  }
  // Removes the sparse file so the scratch directory does not keep it.
  std::filesystem::remove(list);
}

TEST_F(ShirtList, TableHoldsAtMostTwoHundredShirts) {
  std::string list;
  // Five more shirts than the table holds, all with an existing image.
  for (int i = 0; i < TSHIRT_COUNT + 5; i++) list += formatText("Shirt number %d:\n frontBitmap = @/front.png\n", i);
  Output out;
  EXPECT_EQ(read(list, &out), SHIRT_LIST_OK);
  EXPECT_EQ(tshirt_count, TSHIRT_COUNT);
  // The last kept shirt is number TSHIRT_COUNT - 1; the expected "199" holds when TSHIRT_COUNT is
  // 200.
  EXPECT_STREQ(qTShirt[TSHIRT_COUNT - 1].name, "Shirt number 199");
  // The five extra shirts give exactly one note with the bound, not one note each.
  EXPECT_EQ(out.errors, formatText(localText(2916), path("list_of_shirts").c_str(), int(TSHIRT_COUNT)));
}

TEST_F(ShirtList, MissingListLeavesNoShirtsWithANote) {
  int result = 0;
  Output out = capture([&] { result = readShirtListFile(path("no_list").c_str()); });
  EXPECT_EQ(result, SHIRT_LIST_MISSING);
  EXPECT_EQ(tshirt_count, 0);
  EXPECT_CONTAINS(out.errors, formatText(localText(2901), path("no_list").c_str(), fileErrorReason(ENOENT)));
  // Without textures, and for classic figures, which wear no shirts, the list is not read.
  for (int classic : {0, 1}) {
    // classic 1 means textures on with vrml 0; classic 0 means textures off with vrml 1. In both,
    // an existing list is not read and a missing one is not reported.
    qPrefs.displayFlags = classic ? 8 : 0;
    qPrefs.vrml = !classic;
    Output none;
    EXPECT_EQ(read("Red shirt:\n frontBitmap = @/front.png\n", &none), SHIRT_LIST_OK);
    EXPECT_EQ(tshirt_count, 0);
    none = capture([&] { EXPECT_EQ(readShirtListFile(path("no_list").c_str()), SHIRT_LIST_OK); });
    EXPECT_EQ(none.errors, "");
  }
}

TEST_F(ShirtList, RepositoryListNamesImagesThatExist) {
  // readShirtList takes the list from the scratch home, which holds a copy of data/.
  Output out = capture([&] { EXPECT_EQ(readShirtList(), SHIRT_LIST_OK); });  // in the copy of data/
  EXPECT_EQ(out.errors, "");
  EXPECT_GE(tshirt_count, 3);
}

TEST_F(ShirtList, AddShirtTakesTheFirstPixelAndIsFoundAgain) {
  // Only the first pixel is set, to 12, 34, 56; the rest of the array is zero.
  unsigned char pixels[64 * 64 * 3] = {12, 34, 56};
  // Fakes record 0 as a loaded three-channel image over the stack array.
  textureTable[0] = TextureRecord{};
  textureTable[0].pixels = pixels;
  textureTable[0].channels = 3;
  textureCount = 1;
  ASSERT_EQ(read("Red shirt:\n frontBitmap = @/front.png\n"), SHIRT_LIST_OK);
  // Adds a shirt at index 1, after the one from the list, takes its colour from the first pixel,
  // and makes it current.
  int added = AddShirt("shirts/mine.png", 0);
  // Detached right away so that freeTextureImages in TearDown never sees the stack array.
  textureTable[0].pixels = nullptr;
  textureCount = 0;
  EXPECT_EQ(added, 1);
  EXPECT_EQ(tshirt_count, 2);
  EXPECT_EQ(currentShirt, 1);
  EXPECT_EQ(qTShirt[1].red, 12);
  EXPECT_EQ(qTShirt[1].green, 34);
  EXPECT_EQ(qTShirt[1].blue, 56);
  EXPECT_EQ(qTShirt[1].flags & SHIRT_READY, SHIRT_READY);
  currentShirt = 0;
  // The same path finds the existing shirt: it becomes current again and no entry is added.
  EXPECT_EQ(AddShirt("shirts/mine.png", 0), 1);
  EXPECT_EQ(currentShirt, 1);
  EXPECT_EQ(tshirt_count, 2);
  // A ready shirt needs no loading but still becomes the current one.
  currentShirt = 0;
  // A ready shirt returns 0; indices 2 (past tshirt_count) and -1 return 1.
  EXPECT_EQ(loadShirtTextures(1), 0);
  EXPECT_EQ(currentShirt, 1);
  EXPECT_EQ(loadShirtTextures(2), 1);
  EXPECT_EQ(loadShirtTextures(-1), 1);
}

// ----------------------------------------------------------------------------------------------------
// With GL: a GLX window of its own on the test program's Xvfb.

const int WINDOW_SIZE = 128;

// One X window with a double-buffered RGBA context (8 bits per colour, 16-bit depth) on the
// display given by sharedDisplay. Once open, later calls return true without reopening, so all GL
// tests share it.
struct GlWindow {
  Display *display = nullptr;
  Window window = 0;
  GLXContext context = nullptr;

  bool open() {
    if (display) return true;
    if (!(display = XOpenDisplay(sharedDisplay().c_str()))) return false;
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8,
                        GLX_DEPTH_SIZE, 16, None};
    XVisualInfo *visual = glXChooseVisual(display, DefaultScreen(display), attributes);
    if (!visual) return false;
    Window root = RootWindow(display, visual->screen);
    XSetWindowAttributes set = {};
    // A colormap for the chosen visual is required when that visual is not the screen default. The
    // border pixel comes from the zeroed attributes.
    set.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    window = XCreateWindow(display, root, 0, 0, WINDOW_SIZE, WINDOW_SIZE, 0, visual->depth, InputOutput, visual->visual,
                           CWColormap | CWBorderPixel, &set);
    XMapWindow(display, window);
    // Waits until the server has created and mapped the window before a context is made current on
    // it.
    XSync(display, False);
    // Direct rendering is requested, with no shared lists.
    context = glXCreateContext(display, visual, nullptr, True);
    // The visual info is only needed up to context creation.
    XFree(visual);
    return context && glXMakeCurrent(display, window, context);
  }
};

// Global, so the window and context outlive single tests and are opened only once.
GlWindow glWindow;

// Reads pixel (x, y) of the back buffer, x and y from the lower left corner.
Rgba pixelAt(int x, int y) {
  // The back buffer is read because nothing here swaps buffers; drawing stays in the back buffer.
  unsigned char p[4] = {};
  glReadBuffer(GL_BACK);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2], p[3]};
}

// The texts given to the window's message line as notices.
std::vector<std::string> notices;
// Keeps only texts flagged STATUS_NOTICE, so plain status updates do not count as notices.
void recordNotice(const char *text, int, int flags) {
  if (flags & STATUS_NOTICE) notices.push_back(text);
}

class TexturesGui : public TextureFiles {
 protected:
  void SetUp() override {
    TextureFiles::SetUp();
    // The window call is restored in TearDown so later tests get the real message line back.
    savedStatusText = windowCalls.statusText;
    windowCalls.statusText = recordNotice;
    notices.clear();
    ASSERT_TRUE(glWindow.open()) << "no Xvfb display with GLX";
    freeTextureImages();
    // 1 keeps the panorama off, as the background tests below show by drawing nothing with it.
    qPrefs.backgroundFlag = 1;
    qPrefs.width = qPrefs.height = WINDOW_SIZE;
    glViewport(0, 0, WINDOW_SIZE, WINDOW_SIZE);
    // Empties the GL error queue so the check in TearDown sees only errors raised during the test.
    while (glGetError() != GL_NO_ERROR) {
    }
  }
  void TearDown() override {
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    windowCalls.statusText = savedStatusText;
    TextureFiles::TearDown();
  }
  void (*savedStatusText)(const char *, int, int) = nullptr;
  // A 64 x 64 PPM of one colour over its upper half (the first rows of the file) and another below.
  std::string tile(const std::string &name, Rgba top, Rgba bottom) {
    std::string file = path(name), bytes = "P6\n64 64\n255\n";
    for (int y = 0; y < 64; y++)
      for (int x = 0; x < 64; x++) {
        Rgba p = y < 32 ? top : bottom;
        bytes += {char(p.r), char(p.g), char(p.b)};
      }
    writeFile(file, bytes);
    return file;
  }
  int load(const std::string &file, int kind = TEXTURE_MODEL, int format = FORMAT_BY_EXTENSION, Output *out = nullptr) {
    int result = 0;
    // The loader's return value is the texture index, or TEXTURE_FAILED or TEXTURE_NONE.
    Output o = capture([&] { result = qGlReadTexture(file.c_str(), kind, format); });
    if (out) *out = o;
    return result;
  }
};

TEST_F(TexturesGui, LoadsOncePerPathAndUploadsThePixels) {
  writePng(path("shirt.png"), {"", PNG_COLOR_TYPE_RGBA, 8, false, false, 0, 4});
  std::string ppm = tile("tile.PPM", {10, 20, 30, 255}, {40, 50, 60, 255});
  int a = load(path("shirt.png"), TEXTURE_SHIRT);
  ASSERT_EQ(a, 0);
  // The path alone is the key: a second load with another kind returns the first index.
  EXPECT_EQ(load(path("shirt.png"), TEXTURE_MODEL), a);  // the first load whatever the kind
  int b = load(ppm);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(textureCount, 2);
  EXPECT_STREQ(textureTable[a].path, path("shirt.png").c_str());
  for (int i : {a, b}) {
    const TextureRecord &t = textureTable[i];
    ASSERT_TRUE(glIsTexture(GLuint(t.glName)));
    glBindTexture(GL_TEXTURE_2D, GLuint(t.glName));
    Bytes uploaded(size_t(t.width) * t.height * t.channels);
    // Reads the uploaded level 0 back in the record's layout. Matching the record's pixels shows
    // both the upload and that the record keeps its pixels afterwards.
    glGetTexImage(GL_TEXTURE_2D, 0, t.channels == 4 ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, uploaded.data());
    EXPECT_TRUE(memcmp(uploaded.data(), t.pixels, uploaded.size()) == 0) << t.path;
    GLint wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    // Model textures repeat; shirt textures, like the others, are clamped to the edge.
    EXPECT_EQ(wrap, t.kind == TEXTURE_MODEL ? GL_REPEAT : GL_CLAMP_TO_EDGE) << t.path;
  }
  EXPECT_NE(textureTable[a].glName, textureTable[b].glName);
  // An empty path is no texture, not a failure, and adds no record.
  EXPECT_EQ(load(""), TEXTURE_NONE);
  EXPECT_EQ(textureCount, 2);
}

TEST_F(TexturesGui, CaseOfThePathMakesAnotherKey) {
  tile("t.png", {1, 2, 3, 255}, {1, 2, 3, 255});  // a PPM behind a .png name: read as PNG, refused
  tile("T.PPM", {1, 2, 3, 255}, {1, 2, 3, 255});
  tile("t.ppm", {1, 2, 3, 255}, {1, 2, 3, 255});
  Output out;
  // A PPM behind a .png name is read as PNG and refused with the PNG reason. The failed load takes
  // no slot, so T.PPM gets index 0.
  EXPECT_EQ(load(path("t.png"), TEXTURE_MODEL, FORMAT_BY_EXTENSION, &out), TEXTURE_FAILED);
  EXPECT_EQ(textureProblem(), sentence(formatText(localText(2904), path("t.png").c_str())));
  EXPECT_EQ(textureCount, 0);
  EXPECT_EQ(load(path("T.PPM")), 0);
  // Differing only in letter case, t.ppm is a separate key with its own index.
  EXPECT_EQ(load(path("t.ppm")), 1);
  // Naming the format explicitly still finds the entry by path.
  EXPECT_EQ(load(path("t.ppm"), TEXTURE_MODEL, FORMAT_PPM), 1);
}

// Each refusal keeps its reason for the caller and says nothing itself.
TEST_F(TexturesGui, RefusesWhatItCannotLoad) {
  // The 120-character name is meant to exceed TEXTURE_PATH_SIZE - 1, the bound the expected reason
  // names.
  std::string gif = path("picture.gif"), longPath = dir + "/" + std::string(120, 'x') + ".ppm";
  std::string missing = path("missing.png");
  writeFile(gif, "GIF89a");
  struct {
    std::string file;
    std::string reason;
  } cases[] = {
      {gif, sentence(formatText(localText(1104), gif.c_str()))},
      {longPath, sentence(formatText(localText(2908), longPath.c_str(), TEXTURE_PATH_SIZE - 1))},
      {missing, sentence(formatText(localText(33), missing.c_str(), fileErrorReason(ENOENT)))},
  };
  for (auto &c : cases) {
    Output out;
    EXPECT_EQ(load(c.file, TEXTURE_MODEL, FORMAT_BY_EXTENSION, &out), TEXTURE_FAILED) << c.file;
    EXPECT_EQ(out.errors, "") << c.file;
    EXPECT_EQ(textureProblem(), c.reason) << c.file;
  }
  EXPECT_EQ(textureCount, 0);
  EXPECT_TRUE(notices.empty());
  Output out;
  // Format 7 is no known format. Unlike the refusals above, this one prints local text 45 with the
  // value and the function name.
  EXPECT_EQ(load(tile("tile.ppm", {1, 2, 3, 255}, {1, 2, 3, 255}), TEXTURE_MODEL, 7, &out), TEXTURE_FAILED);
  EXPECT_CONTAINS(out.errors, formatText(localText(45), 7, "qGlReadTexture"));
}

TEST_F(TexturesGui, TheHundredAndFirstTextureIsRefused) {
  for (int i = 0; i < TEXTURE_MAX; i++) {
    // Tile i gets distinct colours, so every file differs, and load must return i, meaning slots
    // are filled in order.
    std::string file = tile(formatText("tile%d.ppm", i), {i, 0, 0, 255}, {0, i, 0, 255});
    ASSERT_EQ(load(file), i);
  }
  std::string extra = tile("extra.ppm", {9, 9, 9, 255}, {9, 9, 9, 255});
  EXPECT_EQ(load(extra), TEXTURE_FAILED);
  // The reason names the bound; the table is full, so no slot is taken.
  EXPECT_EQ(textureProblem(), sentence(formatText(localText(2909), extra.c_str(), int(TEXTURE_MAX))));
  EXPECT_EQ(textureCount, TEXTURE_MAX);
  // A full table still finds paths already loaded.
  EXPECT_EQ(load(path("tile57.ppm")), 57);  // loaded ones are still found
}

// Loading alone changes no GL state; using a texture decides the alpha test.
TEST_F(TexturesGui, AlphaTestOnlyWhileAnRgbaTextureIsInUse) {
  writePng(path("rgba.png"), {"", PNG_COLOR_TYPE_RGBA, 8, false, false, 0, 4});
  std::string rgb = tile("rgb.ppm", {1, 2, 3, 255}, {1, 2, 3, 255});
  int a = load(path("rgba.png")), b = load(rgb);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
  qGlUseTexture(a);
  EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  GLint function = 0;
  GLfloat reference = 0;
  glGetIntegerv(GL_ALPHA_TEST_FUNC, &function);
  glGetFloatv(GL_ALPHA_TEST_REF, &reference);
  EXPECT_EQ(function, GL_GREATER);
  // The reference is 95/255, about 0.3725: only fragments with more alpha than that are drawn.
  EXPECT_NEAR(reference, 95.0 / 255.0, 1e-3);
  qGlUseTexture(b);
  EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  // TEXTURE_NONE turns off both texturing and the alpha test.
  qGlUseTexture(TEXTURE_NONE);
  EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(TexturesGui, LoadsShirtImagesOnFirstUse) {
  std::string front = tile("front.ppm", {200, 0, 0, 255}, {200, 0, 0, 255});
  writeFile(path("list"), "Red shirt:\n frontBitmap = " + front + "\nBroken shirt:\n backBitmap = " + path("bad.ppm") + "\n");
  // Having a header but no raster gives the same truncation reason as the PPM case above.
  writeFile(path("bad.ppm"), "P6\n64 64\n255\n");  // exists, but has no pixels
  ASSERT_EQ(readShirtListFile(path("list").c_str()), SHIRT_LIST_OK);
  ASSERT_EQ(tshirt_count, 2);
  // The front image becomes texture 0, tagged as a shirt. The back stays none because the list
  // gives none, and the shirt becomes current.
  EXPECT_EQ(loadShirtTextures(0), 0);
  EXPECT_EQ(qTShirt[0].frontTexture, 0);
  EXPECT_EQ(qTShirt[0].backTexture, TEXTURE_NONE);
  EXPECT_EQ(textureTable[0].kind, TEXTURE_SHIRT);
  EXPECT_EQ(currentShirt, 0);
  // The broken shirt returns 3. Its sentence, which wraps the file's reason, is printed and also
  // sent once as a notice.
  Output out = capture([&] { EXPECT_EQ(loadShirtTextures(1), 3); });
  std::string reason = sentence(formatText(localText(2903), path("bad.ppm").c_str()));
  std::string said = sentence(formatText(localText(2913), "Broken shirt", reason.c_str()));
  EXPECT_CONTAINS(out.errors, said);
  EXPECT_EQ(notices, std::vector<std::string>{said});
  EXPECT_EQ(qTShirt[1].backTexture, TEXTURE_NONE);
  EXPECT_EQ(qTShirt[1].flags & SHIRT_READY, 0);
  // The failure neither changes the current shirt nor leaves a texture record for bad.ppm.
  EXPECT_EQ(currentShirt, 0);
  EXPECT_EQ(textureCount, 1);
  // Cleared here because TexturesGui does not reset the shirt table.
  tshirt_count = 0;
}

// The camera of the classic renderer: azimuth and elevation in 1/2048 of a turn, the eye 5 m away.
void lookHorizontally() {
  // The half-width of 0.15 at near 0.2 gives tan 0.75, so about 73.7 degrees across the view.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-0.15, 0.15, -0.15, 0.15, 0.2, 70.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslated(0, 0, -5);
  glRotated(-90, 1, 0, 0);
  glRotated(270, 0, 0, 1);
  viewState = ViewState{};
  // 512 of 2048 is a quarter turn.
  viewState.elevation = 512;  // 90 degrees from the vertical
  viewState.azimuth = 0;
  viewState.radius = 5000;
  cameraState = CameraState{};
  // The direction is set to match the modelview rotations above, so the drawing code and GL agree
  // on where the eye looks.
  cameraState.viewDir[0] = -1;  // the eye stands on +x and looks back along -x
  // Resets every mode, then sets display 1, a mode in which the panorama is drawn.
  qMode = QuoitMode{};
  qMode.display = 1;
}

class BackgroundGui : public TexturesGui {
 protected:
  void SetUp() override {
    TexturesGui::SetUp();  // the scratch home holds tex/no_texture.png
    // Lower ring red with the tile number in green; upper ring green with the number in red; the upper
    // tiles are blue in their top half.
    for (int k = 0; k < 8; k++) {
      // Tile k and its upper tile k + 8 are marked by 20 * k in green and red respectively. Tile 7
      // is (200, 140, 0); tile 15 is (140, 200, 250) on top and (140, 200, 0) below.
      tile(formatText("%d.ppm", k), {200, 20 * k, 0, 255}, {200, 20 * k, 0, 255});
      tile(formatText("%d.ppm", k + 8), {20 * k, 200, 250, 255}, {20 * k, 200, 0, 255});
    }
    // The trailing slash lets the tile numbers be appended, giving "fixtures/0.ppm".
    qPrefs.bgdir = dir + "/";
    qPrefs.backgroundFlag = 0;
    // 0 is the normal panorama; QuickModeShowsOneTileEverywhere sets it to 10.
    qPrefs.iflag = 0;
    lookHorizontally();
  }
  void draw() {
    glClearColor(0, 0, 0, 0);
    // A black clear, so any pixel the background leaves alone reads as zero.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    qGlDrawBackground();
  }
};

// Allows 8 per channel for filtering and rounding; alpha is ignored.
bool near(Rgba p, Rgba q) { return abs(p.r - q.r) <= 8 && abs(p.g - q.g) <= 8 && abs(p.b - q.b) <= 8; }

// The want argument is given in parentheses at each use, since its braces contain commas the macro
// would split on.
#define EXPECT_COLOUR(x, y, want)                                                                          \
  do {                                                                                                     \
    Rgba got = pixelAt(x, y), w = want;                                                                    \
    EXPECT_TRUE(near(got, w)) << "at " << x << "," << y << ": " << got.r << " " << got.g << " " << got.b \
                              << ", expected " << w.r << " " << w.g << " " << w.b;                         \
  } while (0)

TEST_F(BackgroundGui, PanoramaStandsAroundTheHorizon) {
  // Sixteen tiles plus the fallback image, which is loaded last.
  ASSERT_EQ(initTextures(), 0);
  EXPECT_EQ(textureCount, BACKGROUND_TILES + 1);
  EXPECT_EQ(noTextureIndex, BACKGROUND_TILES);
  Output out = capture([&] { draw(); });
  EXPECT_EQ(out.errors, "");
  const int c = WINDOW_SIZE / 2;
  // Right of the centre tile 0 and its upper tile 8, left of it tile 7 and tile 15; the first rows of
  // a tile's file are its top; the plain sky above the upper ring.
  EXPECT_COLOUR(c + 20, c - 20, (Rgba{200, 0, 0, 0}));
  EXPECT_COLOUR(c - 20, c - 20, (Rgba{200, 140, 0, 0}));
  EXPECT_COLOUR(c + 20, c + 12, (Rgba{0, 200, 0, 0}));
  EXPECT_COLOUR(c + 20, c + 36, (Rgba{0, 200, 250, 0}));
  EXPECT_COLOUR(c - 20, c + 36, (Rgba{140, 200, 250, 0}));
  EXPECT_COLOUR(c, WINDOW_SIZE - 4, (Rgba{51, 51, 209, 0}));
  EXPECT_COLOUR(c, 2, (Rgba{0, 0, 0, 0}));  // below the lower ring: nothing
  // The draw leaves depth testing on, texturing off and the environment mode at modulate, for
  // whatever is drawn next.
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  GLint mode = 0;
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
  EXPECT_EQ(mode, GL_MODULATE);
}

TEST_F(BackgroundGui, TurningTheCameraMovesThePanorama) {
  ASSERT_EQ(initTextures(), 0);
  // A quarter turn of azimuth: the eye looks along -y, and tiles 5 and 6 meet in the middle.
  viewState.azimuth = 512;
  cameraState.viewDir[0] = 0;
  cameraState.viewDir[1] = -1;
  glRotated(-90, 0, 0, 1);
  draw();
  // Tile 6 is (200, 120, 0) on the right; tile 5 is (200, 100, 0) on the left.
  EXPECT_COLOUR(WINDOW_SIZE / 2 + 20, WINDOW_SIZE / 2 - 20, (Rgba{200, 120, 0, 0}));
  EXPECT_COLOUR(WINDOW_SIZE / 2 - 20, WINDOW_SIZE / 2 - 20, (Rgba{200, 100, 0, 0}));
}

TEST_F(BackgroundGui, NothingIsDrawnWhenSwitchedOffOrInTheseModes) {
  ASSERT_EQ(initTextures(), 0);
  auto drawsNothing = [&] {
    draw();
    Rgba p = pixelAt(WINDOW_SIZE / 2 + 20, WINDOW_SIZE / 2 - 20);
    return p.r == 0 && p.g == 0 && p.b == 0;
  };
  // Confirms the panorama is drawn by default, so the cases below are meaningful.
  EXPECT_FALSE(drawsNothing());
  // Each display value, each main value, textures off, and the flag set to 1 all suppress drawing.
  // The fields are reset between groups so only one condition holds at a time.
  for (int64_t display : {2, 11}) {
    qMode.display = display;
    EXPECT_TRUE(drawsNothing()) << display;
  }
  qMode.display = 1;
  for (int64_t main : {0x20, 0x80}) {
    qMode.main = main;
    EXPECT_TRUE(drawsNothing()) << main;
  }
  qMode.main = 0;
  qPrefs.displayFlags = 0;
  EXPECT_TRUE(drawsNothing());
  qPrefs.displayFlags = 8;
  qPrefs.backgroundFlag = 1;
  EXPECT_TRUE(drawsNothing());
}

TEST_F(BackgroundGui, QuickModeShowsOneTileEverywhere) {
  tile("quick.ppm", {30, 60, 90, 255}, {30, 60, 90, 255});
  // With this value, only quick.ppm is read as background.
  qPrefs.iflag = 10;
  ASSERT_EQ(initTextures(), 0);
  EXPECT_EQ(textureCount, 2);  // the quick tile and the fallback texture
  draw();
  // Six probes across the middle band all see the one tile's colour.
  for (int x : {20, 64, 108})
    for (int y : {44, 76}) EXPECT_COLOUR(x, y, (Rgba{30, 60, 90, 0}));
  // Freeing empties the table and clears the pixel pointers.
  freeTextureImages();
  EXPECT_EQ(textureCount, 0);
  EXPECT_EQ(textureTable[0].pixels, nullptr);
}

// A tile or the stand-in texture that cannot be used is said once a run, as one sentence in the
// user's language on the message line (and on stderr), however often the window is opened again.
TEST_F(BackgroundGui, UnusableTileSwitchesTheBackgroundOffWithOneSentence) {
  struct {
    const char *label;
    std::string content;  // of tile 5; none: missing
    int reason;
  } cases[] = {{"missing", "", 33}, {"notPpm", "GIF89a", 1100}, {"tooSmall", "P6\n32 32\n255\n", 1101},
               {"truncated", "P6\n64 64\n255\n", 2903}};
  for (auto &c : cases) {
    fs::remove(path("5.ppm"));
    if (!c.content.empty()) writeFile(path("5.ppm"), c.content);
    // Reason 33 takes the errno text as a second argument; the other reasons take only the path.
    std::string reason = sentence(c.reason == 33 ? formatText(localText(33), path("5.ppm").c_str(), fileErrorReason(ENOENT))
                                                 : formatText(localText(c.reason), path("5.ppm").c_str()));
    std::string said = sentence(formatText(localText(2911), reason.c_str()));
    notices.clear();
    Output out = capture([&] {
      // Two openings with the flag cleared each time. Both fail, but the sentence appears only
      // once, both as a notice and on stderr.
      for (int opening = 0; opening < 2; opening++) {
        qPrefs.backgroundFlag = 0;
        EXPECT_EQ(initTextures(), INIT_TEXTURES_BACKGROUND_FAILED) << c.label;
      }
    });
    EXPECT_EQ(notices, std::vector<std::string>{said}) << c.label;
    EXPECT_EQ(out.errors, said + "\n") << c.label;
    // The failure sets the flag back to 1, switching the panorama off.
    EXPECT_EQ(qPrefs.backgroundFlag, 1) << c.label;
    // The tiles read before are given up; the fallback texture is record 0, a real texture.
    EXPECT_EQ(textureCount, 1) << c.label;
    EXPECT_EQ(noTextureIndex, 0) << c.label;
    EXPECT_STREQ(textureTable[0].path, "tex/no_texture.png");
    EXPECT_EQ(textureTable[0].channels, 3);
    qPrefs.backgroundFlag = 0;  // even when switched on again, the half-loaded panorama is not drawn
    draw();
    Rgba p = pixelAt(WINDOW_SIZE / 2 + 20, WINDOW_SIZE / 2 - 20);
    EXPECT_EQ(p.r + p.g + p.b, 0) << c.label;
    freeTextureImages();
  }
}

TEST_F(BackgroundGui, MissingFallbackTextureIsSaidOnce) {
  // From inside fixtures, the relative "tex/no_texture.png" cannot be found.
  fs::current_path(dir);
  // Setting the flag to 1 skips the tiles, so only the fallback is attempted.
  qPrefs.backgroundFlag = 1;
  Output out = capture([&] { EXPECT_EQ(initTextures(), INIT_TEXTURES_FALLBACK_FAILED); });
  EXPECT_EQ(noTextureIndex, TEXTURE_NONE);
  std::string reason = sentence(formatText(localText(33), "tex/no_texture.png", fileErrorReason(ENOENT)));
  std::string said = sentence(formatText(localText(2912), reason.c_str()));
  EXPECT_EQ(out.errors, said + "\n");
  EXPECT_EQ(notices, std::vector<std::string>{said});
}

// ----------------------------------------------------------------------------------------------------
// Overlay state

class OverlayGui : public TexturesGui {
 protected:
  void SetUp() override {
    TexturesGui::SetUp();
    // Saved so each case can set remoteState freely.
    savedRemote = remoteState;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  void TearDown() override {
    remoteState = savedRemote;
    // Clears any requests still pending and switches off what the state tests enabled, so the next
    // test starts from plain GL state.
    overlayRequests = 0;
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    TexturesGui::TearDown();
  }
  int savedRemote = 0;
};

TEST_F(OverlayGui, StateIsEnteredAndLeftAgain) {
  glEnable(GL_LIGHTING);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  GLint projectionDepth = 0, modelviewDepth = 0;
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projectionDepth);
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelviewDepth);

  // FST_START switches lighting and depth off and blending on, whatever the state was before.
  qGlutInitFullscreenText(FST_START);
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  // Given these arguments, the drawn area is expected to cover (25, 40) but neither (45, 40) nor
  // (25, 65).
  drawTextBackdrop(10, 20, 30, 40);  // window pixels from the lower left corner
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  // Leaves 0.8 red and 0.3 blue as the current colour.
  EXPECT_NEAR(colour[0], 0.8, 1e-3);
  EXPECT_NEAR(colour[2], 0.3, 1e-3);
  // FST_STOP must undo everything START set.
  qGlutInitFullscreenText(FST_STOP);

  // 0.184 × 255 gives about 47; 0.28 × 255 gives about 71.
  EXPECT_COLOUR(25, 40, (Rgba{47, 47, 71, 0}));  // 0.8 of (0.23, 0.23, 0.35) over black
  EXPECT_COLOUR(45, 40, (Rgba{0, 0, 0, 0}));
  EXPECT_COLOUR(25, 65, (Rgba{0, 0, 0, 0}));
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  GLint depthFunction = 0, depth = 0;
  glGetIntegerv(GL_DEPTH_FUNC, &depthFunction);
  EXPECT_EQ(depthFunction, GL_LESS);
  // Equal stack depths show that START's matrix pushes are matched by pops in STOP.
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, projectionDepth);
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, modelviewDepth);
  qGlutInitFullscreenText(5);  // other values do nothing
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
}

// The overlays drawn at the end of a frame, recorded by the window calls: 1 text, 2 fps, 4 status.
int servedOverlays;

TEST_F(OverlayGui, RemoteControlKeepsOnlyTheTextScreens) {
  WindowCalls saved = windowCalls;
  // Bit 1 is set only when the text screen is redrawn with redraw 2.
  windowCalls.multiLineText = [](const char *, int, int, int redraw) { servedOverlays |= redraw == 2 ? 1 : 0; };
  windowCalls.fpsOverlay = [] { servedOverlays |= 2; };
  windowCalls.statusText = [](const char *, int, int) { servedOverlays |= 4; };
  struct Case {
    int remote, served;
  } cases[] = {{REMOTE_SHOWN, 1}, {REMOTE_HIDDEN, 7}, {REMOTE_NOT_OPENED, 7}};
  for (const Case &c : cases) {
    remoteState = c.remote;
    servedOverlays = 0;
    // All three requests are raised again in each case; every case must end with them all cleared.
    overlayRequests = OVERLAY_TEXT | OVERLAY_FPS | OVERLAY_STATUS;
    Output out = capture([&] { qGlCheckDisplayFlags(); });
    EXPECT_EQ(servedOverlays, c.served) << "remote state " << c.remote;
    EXPECT_EQ(overlayRequests, 0) << "remote state " << c.remote;
    // Serving the overlays must not print an OpenGL error.
    EXPECT_EQ(out.errors.find("OpenGL Error"), std::string::npos) << out.errors;
  }
  windowCalls = saved;
}

}  // namespace
