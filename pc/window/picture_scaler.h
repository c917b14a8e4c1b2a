// Scaling the PC's picture into the window's 4:3 screen rectangle, whose
// size is seldom a whole multiple of the picture's (the default 960 x 720
// window shows the 720 x 400 text picture at 1.33 x 1.8).
//
// Every picture pixel covers the same area of the window, and each window
// pixel shows the picture pixels that its own area covers, each in the
// share it covers. This is sharp bilinear scaling in its exact form: as if
// the picture were first repeated by a large whole factor (nearest
// sampling) and that then filtered down to the window. At a whole factor it
// is plain pixel repetition; at any other scale only the window pixels on
// which two picture pixels meet are mixed, one window pixel wide at the
// most, so that edges stay sharp and no glyph stroke comes out a pixel
// wider than another. Below a factor of one (a window smaller than the
// picture) a window pixel mixes all the picture pixels under it.
//
// No SDL here: the scaler works on 0xRRGGBB pixels in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pc/geometry.h"
#include "pc/render.h"

namespace pc::window {

class PictureScaler {
 public:
  // Sets up the sampling of a picture of size from into a rectangle of
  // size to (both at least 1 x 1).
  void Prepare(Size from, Size to);
  Size from() const { return from_; }
  Size to() const { return to_; }

  // The window pixels (in the rectangle's coordinates) that show any pixel
  // of the picture rectangle r: what to draw again when r changed.
  Rect Affected(const Rect& r) const;

  // Writes the pixels of region (the rectangle's coordinates, cut to the
  // rectangle) from the picture (of the prepared size): pixel (x, y) of the
  // rectangle goes to out[y * stride + x].
  void Scale(const ScreenImage& picture, const Rect& region, uint32_t* out, size_t stride);

 private:
  // Per output pixel of one axis: the first picture pixel it takes and
  // the weights (out of 256, together 256) of that pixel and the ones after it.
  struct Axis {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<int> offset;     // into weights
    std::vector<uint16_t> weights;
    int Last(int i) const {
      return first[static_cast<size_t>(i)] + count[static_cast<size_t>(i)] - 1;
    }
  };
  static Axis MakeAxis(int from, int to);
  static int FirstShowing(const Axis& a, int src);  // first output pixel that shows src or later
  static int LastShowing(const Axis& a, int src);   // last output pixel that shows src or earlier

  Size from_, to_;
  Axis x_, y_;
  std::vector<uint32_t> rows_;  // picture rows scaled across, for the region being drawn
};

}  // namespace pc::window
