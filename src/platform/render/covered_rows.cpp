#include "platform/render/covered_rows.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qv {

namespace {

// Up to the quad's four corners and one more for each of the two planes that cut it.
struct Polygon {
  std::array<glm::vec4, 6> points{};
  int count = 0;
  void add(const glm::vec4& p) { points[static_cast<std::size_t>(count++)] = p; }
};

// The part of `in` where `side(p)` is 0 or more, in clip space.
template <class Side>
Polygon clipped(const Polygon& in, Side side) {
  Polygon out;
  for (int i = 0; i < in.count; ++i) {
    const glm::vec4& a = in.points[static_cast<std::size_t>(i)];
    const glm::vec4& b = in.points[static_cast<std::size_t>((i + 1) % in.count)];
    const float sa = side(a);
    const float sb = side(b);
    if (sa >= 0.0f) out.add(a);
    if ((sa >= 0.0f) != (sb >= 0.0f)) out.add(a + (b - a) * (sa / (sa - sb)));
  }
  return out;
}

struct Interval {
  float low = std::numeric_limits<float>::max();
  float high = std::numeric_limits<float>::lowest();
};

// Where the vertical line x = `x` crosses the convex polygon, in normalized device y.
Interval crossing(const std::array<glm::vec2, 6>& p, int count, float x) {
  Interval span;
  for (int i = 0; i < count; ++i) {
    const glm::vec2 a = p[static_cast<std::size_t>(i)];
    const glm::vec2 b = p[static_cast<std::size_t>((i + 1) % count)];
    if (x < std::min(a.x, b.x) || x > std::max(a.x, b.x)) continue;
    // An edge along the line itself crosses it from end to end.
    const float y0 = a.x == b.x ? a.y : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
    const float y1 = a.x == b.x ? b.y : y0;
    span.low = std::min({span.low, y0, y1});
    span.high = std::max({span.high, y0, y1});
  }
  return span;
}

}  // namespace

std::optional<RowSpan> rowsCoveredBy(const glm::mat4& viewProjection,
                                     const std::array<glm::vec3, 4>& quad, glm::ivec2 size_px) {
  Polygon polygon;
  for (const glm::vec3& corner : quad) polygon.add(viewProjection * glm::vec4(corner, 1.0f));
  polygon = clipped(polygon, [](const glm::vec4& p) { return p.z + p.w; });
  polygon = clipped(polygon, [](const glm::vec4& p) { return p.w - p.z; });
  if (polygon.count < 3) return std::nullopt;
  std::array<glm::vec2, 6> ndc{};
  for (int i = 0; i < polygon.count; ++i) {
    const glm::vec4& p = polygon.points[static_cast<std::size_t>(i)];
    if (!(p.w > 0.0f)) return std::nullopt;
    ndc[static_cast<std::size_t>(i)] = glm::vec2(p) / p.w;
  }
  // Convex, so a row whose two ends are inside is inside from end to end.
  const Interval left = crossing(ndc, polygon.count, -1.0f);
  const Interval right = crossing(ndc, polygon.count, 1.0f);
  const float low = std::max(left.low, right.low);
  const float high = std::min(left.high, right.high);
  if (!(low < high)) return std::nullopt;
  // Row r's pixel centres lie at y = (r + 0.5) * 2 / height - 1.
  const float rows = static_cast<float>(size_px.y);
  RowSpan span;
  span.first = static_cast<int>(std::ceil((low + 1.0f) * 0.5f * rows - 0.5f)) + 1;
  span.last = static_cast<int>(std::floor((high + 1.0f) * 0.5f * rows - 0.5f)) - 1;
  span.first = std::max(span.first, 0);
  span.last = std::min(span.last, size_px.y - 1);
  if (span.first > span.last) return std::nullopt;
  return span;
}

}  // namespace qv
