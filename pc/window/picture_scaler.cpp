// The window's picture scaler (see picture_scaler.h).
#include "pc/window/picture_scaler.h"

#include <algorithm>
#include <cstring>

namespace pc::window {

namespace {

// a and b mixed with b's weight wb out of 256, each channel rounded.
inline uint32_t Mix2(uint32_t a, uint32_t b, uint32_t wb) {
  const uint32_t wa = 256 - wb;
  const uint32_t rb = (((a & 0xFF00FFu) * wa + (b & 0xFF00FFu) * wb + 0x800080u) >> 8) & 0xFF00FFu;
  const uint32_t g = (((a & 0x00FF00u) * wa + (b & 0x00FF00u) * wb + 0x008000u) >> 8) & 0x00FF00u;
  return rb | g;
}

// n pixels, each at its stride from the one before, mixed by their weights.
inline uint32_t MixN(const uint32_t* p, size_t step, const uint16_t* w, int n) {
  uint32_t r = 128, g = 128, b = 128;
  for (int k = 0; k < n; ++k, p += step) {
    const uint32_t c = *p;
    r += w[k] * ((c >> 16) & 0xFF);
    g += w[k] * ((c >> 8) & 0xFF);
    b += w[k] * (c & 0xFF);
  }
  return (r >> 8) << 16 | (g >> 8) << 8 | (b >> 8);
}

}  // namespace

PictureScaler::Axis PictureScaler::MakeAxis(int from, int to) {
  Axis a;
  a.first.resize(static_cast<size_t>(to));
  a.count.resize(static_cast<size_t>(to));
  a.offset.resize(static_cast<size_t>(to));
  const int64_t s = from, l = to;
  std::vector<int64_t> share;
  for (int64_t i = 0; i < l; ++i) {
    // The output pixel covers [i, i + 1) of the output, that is
    // [i * s, (i + 1) * s) in units of 1 / l of a picture pixel, where
    // picture pixel j covers [j * l, (j + 1) * l).
    const int64_t x0 = i * s, x1 = (i + 1) * s;
    int64_t first = x0 / l;
    const int64_t last = (x1 - 1) / l;
    share.clear();
    for (int64_t j = first; j <= last; ++j) {
      const int64_t covered = std::min(x1, (j + 1) * l) - std::max(x0, j * l);
      share.push_back((covered * 256 + s / 2) / s);
    }
    // Whole weights that add up to 256: the rounding's rest goes to the
    // pixel with the largest share.
    int64_t sum = 0;
    for (int64_t w : share) sum += w;
    *std::max_element(share.begin(), share.end()) += 256 - sum;
    // A sliver too thin to weigh anything is no tap.
    size_t lo = 0, hi = share.size();
    while (lo + 1 < hi && share[lo] == 0) ++lo;
    while (hi - 1 > lo && share[hi - 1] == 0) --hi;
    first += static_cast<int64_t>(lo);
    const auto at = static_cast<size_t>(i);
    a.first[at] = static_cast<int>(first);
    a.count[at] = static_cast<int>(hi - lo);
    a.offset[at] = static_cast<int>(a.weights.size());
    for (size_t k = lo; k < hi; ++k) a.weights.push_back(static_cast<uint16_t>(share[k]));
  }
  return a;
}

void PictureScaler::Prepare(Size from, Size to) {
  if (from == from_ && to == to_) return;
  from_ = from;
  to_ = to;
  x_ = MakeAxis(from.width, to.width);
  y_ = MakeAxis(from.height, to.height);
}

int PictureScaler::FirstShowing(const Axis& a, int src) {
  int lo = 0, hi = static_cast<int>(a.first.size());
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (a.Last(mid) >= src) hi = mid; else lo = mid + 1;
  }
  return lo;
}

int PictureScaler::LastShowing(const Axis& a, int src) {
  int lo = 0, hi = static_cast<int>(a.first.size());
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (a.first[static_cast<size_t>(mid)] <= src) lo = mid + 1; else hi = mid;
  }
  return lo - 1;
}

Rect PictureScaler::Affected(const Rect& r) const {
  const Rect c = r.ClippedTo(from_);
  if (c.Empty() || to_.width <= 0 || to_.height <= 0) return Rect{};
  return Rect{FirstShowing(x_, c.x1), FirstShowing(y_, c.y1), LastShowing(x_, c.x2),
              LastShowing(y_, c.y2)};
}

void PictureScaler::Scale(const ScreenImage& picture, const Rect& region, uint32_t* out,
                          size_t stride) {
  const Rect r = region.ClippedTo(to_);
  if (r.Empty() || picture.size() != from_) return;
  const size_t width = static_cast<size_t>(r.x2 - r.x1 + 1);
  const int row0 = y_.first[static_cast<size_t>(r.y1)];
  const int row1 = y_.Last(r.y2);
  rows_.resize(static_cast<size_t>(row1 - row0 + 1) * width);

  // The picture rows that the region takes, scaled across.
  for (int j = row0; j <= row1; ++j) {
    const uint32_t* src = picture.rgb.data() + static_cast<size_t>(j) * from_.width;
    uint32_t* dst = rows_.data() + static_cast<size_t>(j - row0) * width;
    for (int x = r.x1; x <= r.x2; ++x) {
      const auto at = static_cast<size_t>(x);
      const uint32_t* p = src + x_.first[at];
      const uint16_t* w = x_.weights.data() + x_.offset[at];
      switch (x_.count[at]) {
        case 1: *dst++ = p[0]; break;
        case 2: *dst++ = p[0] == p[1] ? p[0] : Mix2(p[0], p[1], w[1]); break;
        default: *dst++ = MixN(p, 1, w, x_.count[at]); break;
      }
    }
  }
  // And down.
  for (int y = r.y1; y <= r.y2; ++y) {
    const auto at = static_cast<size_t>(y);
    const uint32_t* top = rows_.data() + static_cast<size_t>(y_.first[at] - row0) * width;
    const uint16_t* w = y_.weights.data() + y_.offset[at];
    uint32_t* dst = out + static_cast<size_t>(y) * stride + static_cast<size_t>(r.x1);
    switch (y_.count[at]) {
      case 1:
        std::memcpy(dst, top, width * sizeof(uint32_t));
        break;
      case 2: {
        const uint32_t* next = top + width;
        for (size_t x = 0; x < width; ++x) {
          dst[x] = top[x] == next[x] ? top[x] : Mix2(top[x], next[x], w[1]);
        }
        break;
      }
      default:
        for (size_t x = 0; x < width; ++x) dst[x] = MixN(top + x, width, w, y_.count[at]);
        break;
    }
  }
}

}  // namespace pc::window
