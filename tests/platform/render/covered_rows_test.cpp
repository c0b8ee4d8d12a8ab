/*
 * Holds rowsCoveredBy to its promise by a second route, casting rays through single pixels and
 * testing where they meet the ground. The same view, ground rectangle and 160 by 90 size go to
 * both routes, so any disagreement shows as a failing pixel. The rays check only that the rows
 * returned are covered; only the straight-down case also demands that none is left out.
 */
#include "platform/render/covered_rows.h"

#include <gtest/gtest.h>

#include "platform/render/view_setup.h"

namespace qv::test {
namespace {

constexpr glm::ivec2 kSize{160, 90};

// A level's ground: a flat rectangle at height 0 from `low` to `high` in x and z.
std::array<glm::vec3, 4> ground(glm::vec2 low, glm::vec2 high) {
  return {glm::vec3(low.x, 0, low.y), glm::vec3(high.x, 0, low.y), glm::vec3(high.x, 0, high.y),
          glm::vec3(low.x, 0, high.y)};
}

// Whether the ray through pixel (column, row) meets the ground between the near and far planes.
bool pixelOnGround(const ViewSetup& v, glm::vec2 low, glm::vec2 high, int column, int row) {
  const glm::mat4 inverse = glm::inverse(v.viewProjection);
  // Samples the pixel's centre: column 0 of 160 gives 0.5 * 2 / 160 - 1 = -0.99375. Row 0 is the
  // bottom one, where y is near -1.
  const glm::vec2 ndc((column + 0.5f) * 2.0f / kSize.x - 1.0f,
                      (row + 0.5f) * 2.0f / kSize.y - 1.0f);
  glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
  const glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w;
  const glm::vec3 b = glm::vec3(farPoint) / farPoint.w;
  // With both ends on one side the ray misses height 0 within the planes. Past this test a.y and
  // b.y differ, so the division below cannot be by zero.
  if ((a.y > 0.0f) == (b.y > 0.0f)) return false;
  // From a.y = 2 to b.y = -6 the crossing lies 2 / 8 = 0.25 of the way along.
  const glm::vec3 hit = a + (b - a) * (a.y / (a.y - b.y));
  return hit.x >= low.x && hit.x <= high.x && hit.z >= low.y && hit.z <= high.y;
}

struct Case {
  const char* what;
  glm::vec3 eye, target;
  glm::vec2 low, high;
  bool someRows;
};

TEST(CoveredRows, AreRowsTheGroundFillsFromEdgeToEdge) {
  const Case cases[] = {
      {"ahead over a wide ground", {0, 2, 0}, {0, 1, 10}, {-500, -500}, {500, 500}, true},
      {"a tile narrower than the view", {0, 2, 0}, {0, 1, 10}, {-1, 5}, {1, 7}, false},
      {"up at the sky", {0, 2, 0}, {0, 12, 10}, {-500, -500}, {500, 500}, false},
      {"ground behind the eye", {0, 2, 0}, {0, 1, 10}, {-500, -500}, {500, -1}, false},
      {"ground past the far plane", {0, 2, 0}, {0, 1, 10}, {-500, 150}, {500, 900}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ViewSetup view = lookAtView(c.eye, c.target, 60.0f, 0.3f, 120.0f);
    const auto rows = rowsCoveredBy(view.viewProjection, ground(c.low, c.high), kSize);
    ASSERT_EQ(rows.has_value(), c.someRows);
    if (!rows) continue;
    EXPECT_GE(rows->first, 0);
    EXPECT_LE(rows->last, kSize.y - 1);
    for (int row = rows->first; row <= rows->last; ++row) {
      // The ground is convex, so a row whose two end pixels lie on it is covered between them too.
      for (int column : {0, kSize.x / 2, kSize.x - 1}) {
        ASSERT_TRUE(pixelOnGround(view, c.low, c.high, column, row)) << column << ", " << row;
      }
    }
  }
}

TEST(CoveredRows, LookingDownTheWholeViewIsCovered) {
  const ViewSetup view = lookAtView({0, 20, 0}, {0, 0, 0.01f}, 60.0f, 0.3f, 120.0f);
  const auto rows = rowsCoveredBy(view.viewProjection, ground({-500, -500}, {500, 500}), kSize);
  ASSERT_TRUE(rows);
  EXPECT_EQ(rows->first, 0);
  EXPECT_EQ(rows->last, kSize.y - 1);
}

}  // namespace
}  // namespace qv::test
