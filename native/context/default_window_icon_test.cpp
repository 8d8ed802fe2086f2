/*
 * Checks the default icon at named pixels: the background, sheet, edges, fold and bars. It then
 * scans every pixel to confirm full opacity and exact counts of white and blue derived from the
 * drawing steps.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "context/app_configuration.h"

namespace context {
namespace {

struct Pixel {
  int column;
  int row;
  std::uint32_t rgb;
};

std::uint32_t rgbAt(const DefaultWindowIcon& icon, int column, int row) {
  // The width 32 is hard-coded and must match DefaultWindowIcon::kWidth.
  const std::uint8_t* p = &icon.rgba[(row * 32 + column) * 4];
  // Alpha is left out of this value; the count test checks it separately.
  return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}

class IconPixelTest : public testing::TestWithParam<Pixel> {};

TEST_P(IconPixelTest, HasItsColour) {
  const Pixel& pixel = GetParam();
  EXPECT_EQ(rgbAt(defaultWindowIcon(), pixel.column, pixel.row), pixel.rgb)
      << "column " << pixel.column << " row " << pixel.row;
}

INSTANTIATE_TEST_SUITE_P(
    NamedPixels, IconPixelTest,
    testing::Values(Pixel{0, 0, 0x2F6FED}, Pixel{31, 31, 0x2F6FED}, Pixel{10, 5, 0x2F6FED}, Pixel{10, 26, 0x2F6FED},
                    Pixel{10, 6, 0xFFFFFF}, Pixel{21, 25, 0xFFFFFF}, Pixel{15, 10, 0xFFFFFF},  // the sheet
                    Pixel{9, 6, 0x6393F1}, Pixel{9, 25, 0x6393F1}, Pixel{8, 10, 0x2F6FED},     // left edge
                    Pixel{22, 9, 0x6393F1}, Pixel{22, 25, 0x6393F1}, Pixel{23, 12, 0x2F6FED},  // right edge
                    Pixel{19, 6, 0xFFFFFF}, Pixel{20, 6, 0x7DA5F3}, Pixel{21, 6, 0x2F6FED}, Pixel{22, 6, 0x2F6FED},
                    Pixel{20, 7, 0xFFFFFF}, Pixel{21, 7, 0x7DA5F3}, Pixel{22, 7, 0x2F6FED}, Pixel{21, 8, 0xFFFFFF},
                    Pixel{22, 8, 0x568AF0}, Pixel{23, 8, 0x2F6FED},  // the fold
                    Pixel{12, 13, 0xB1C9F8}, Pixel{13, 13, 0x97B7F6}, Pixel{18, 14, 0x97B7F6}, Pixel{19, 14, 0xB1C9F8},
                    Pixel{12, 18, 0xB1C9F8}, Pixel{15, 19, 0x97B7F6}, Pixel{19, 19, 0xB1C9F8},  // light bars
                    Pixel{11, 13, 0xFFFFFF}, Pixel{20, 18, 0xFFFFFF}, Pixel{15, 15, 0xFFFFFF}, Pixel{12, 16, 0x6393F1},
                    Pixel{13, 16, 0x2F6FED}, Pixel{18, 16, 0x2F6FED}, Pixel{19, 16, 0x6393F1}));

// Worked through: white = 240 − 2 − 1 − 32 − 8 = 197, and blue = 1024 − (197 + 20 + 17 + 3 + 32 +
// 2) = 753.
TEST(DefaultWindowIconTest, IsOpaqueAndCountsOnlyItsNamedColours) {
  DefaultWindowIcon icon = defaultWindowIcon();
  // 32 × 32 pixels × 4 bytes = 4096.
  ASSERT_EQ(icon.rgba.size(), 4096u);
  int blue = 0;
  int white = 0;
  for (int row = 0; row < 32; ++row)
    for (int column = 0; column < 32; ++column) {
      EXPECT_EQ(icon.rgba[(row * 32 + column) * 4 + 3], 255);
      blue += rgbAt(icon, column, row) == 0x2F6FED;
      white += rgbAt(icon, column, row) == 0xFFFFFF;
    }
  // The sheet (12 x 20) less its 2 fold pixels, 1 blue corner, 4 light bars and 1 dark bar of 8.
  EXPECT_EQ(white, 240 - 2 - 1 - 4 * 8 - 8);
  // Everything else is blue but the edges (20 + 17), the fold (3) and the dark bar's ends (2).
  EXPECT_EQ(blue, 1024 - (white + 20 + 17 + 3 + 4 * 8 + 2));
}

}  // namespace
}  // namespace context
