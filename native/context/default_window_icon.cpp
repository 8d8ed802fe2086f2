/*
 * Paints the default 32 × 32 window icon. Canvas writes 0xRRGGBB values as opaque pixels into the
 * icon's row-major RGBA buffer. defaultWindowIcon layers a blue background, a white sheet with
 * edges, a folded top-right corner and five horizontal bars. Later calls overwrite earlier pixels,
 * so the order of the steps matters.
 */
#include <cstdint>

#include "context/app_configuration.h"

namespace context {
namespace {

constexpr std::uint32_t kBlue = 0x2F6FED;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kEdge = 0x6393F1;
constexpr std::uint32_t kFoldLight = 0x7DA5F3;
constexpr std::uint32_t kFoldDark = 0x568AF0;
constexpr std::uint32_t kBarEnd = 0xB1C9F8;
constexpr std::uint32_t kBarMiddle = 0x97B7F6;

class Canvas {
 public:
  explicit Canvas(DefaultWindowIcon& icon) : icon_(icon) {}

  // Bounds are inclusive, so fill(0, 31, ...) covers all 32 columns.
  void fill(int firstColumn, int lastColumn, int firstRow, int lastRow, std::uint32_t rgb) {
    for (int row = firstRow; row <= lastRow; ++row)
      for (int column = firstColumn; column <= lastColumn; ++column) set(column, row, rgb);
  }
  void set(int column, int row, std::uint32_t rgb) {
    // No bounds check; for example, column 9 on row 6 starts at byte (6 × 32 + 9) × 4 = 804.
    std::uint8_t* pixel = &icon_.rgba[(row * DefaultWindowIcon::kWidth + column) * 4];
    pixel[0] = static_cast<std::uint8_t>(rgb >> 16);
    pixel[1] = static_cast<std::uint8_t>(rgb >> 8);
    pixel[2] = static_cast<std::uint8_t>(rgb);
    pixel[3] = 255;
  }

 private:
  DefaultWindowIcon& icon_;
};

// A text line across the sheet: its two end pixels and the run between them.
void bar(Canvas& canvas, int row, std::uint32_t end, std::uint32_t middle) {
  canvas.set(12, row, end);
  canvas.fill(13, 18, row, row, middle);
  canvas.set(19, row, end);
}

}  // namespace

DefaultWindowIcon defaultWindowIcon() {
  DefaultWindowIcon icon;
  Canvas canvas(icon);
  canvas.fill(0, 31, 0, 31, kBlue);
  // The sheet spans columns 10-21 and rows 6-25: 12 × 20 = 240 pixels.
  canvas.fill(10, 21, 6, 25, kWhite);
  canvas.fill(9, 9, 6, 25, kEdge);
  // The right edge starts at row 9, below the fold.
  canvas.fill(22, 22, 9, 25, kEdge);
  // The folded corner: rows 6-8 each end one column further right, in a fold colour.
  canvas.set(20, 6, kFoldLight);
  // Resetting this pixel to blue cuts the sheet's top-right corner.
  canvas.set(21, 6, kBlue);
  canvas.set(21, 7, kFoldLight);
  canvas.set(22, 8, kFoldDark);
  for (int row : {13, 14, 18, 19}) bar(canvas, row, kBarEnd, kBarMiddle);
  bar(canvas, 16, kEdge, kBlue);
  return icon;
}

}  // namespace context
