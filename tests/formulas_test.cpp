#include "conversion/formulas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>

namespace conversion {
namespace {

// Results are compared bit for bit: the order of the operations decides the last bit.
std::uint64_t Bits(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

struct StarCase {
  Star star;
  Triangle triangle;
};

void PrintTo(const StarCase& c, std::ostream* os) {
  *os << c.star.r1 << ", " << c.star.r2 << ", " << c.star.r3;
}

class StarToTriangleTest : public testing::TestWithParam<StarCase> {};

TEST_P(StarToTriangleTest, GivesEachSideToTheLastBit) {
  const StarCase& c = GetParam();
  const std::optional<Triangle> triangle = StarToTriangle(c.star.r1, c.star.r2, c.star.r3);
  ASSERT_TRUE(triangle.has_value());
  EXPECT_EQ(Bits(triangle->r12), Bits(c.triangle.r12)) << triangle->r12;
  EXPECT_EQ(Bits(triangle->r23), Bits(c.triangle.r23)) << triangle->r23;
  EXPECT_EQ(Bits(triangle->r31), Bits(c.triangle.r31)) << triangle->r31;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StarToTriangleTest,
    testing::Values(
        // 1, 2 and 3 kilohms: the sum of products is exactly 1.1e7.
        StarCase{{1000, 2000, 3000}, {0x1.ca55555555555p+11, 11000, 5500}},
        StarCase{{10000, 10000, 10000}, {30000, 30000, 30000}},
        StarCase{{-1000, 2000, 3000}, {0x1.4d55555555555p+8, -1000, 500}},
        // Adding the products in any other order, or fusing the first product into its sum,
        // changes the last bit of the sum here.
        StarCase{{69282.94, 95655.86, 44778.05},
                 {0x1.319ba30b713cfp+18, 0x1.8b087b486f6b2p+17, 0x1.1e1eb9bb41d37p+17}},
        // Products that underflow to subnormals are ordinary values, precision lost and all.
        StarCase{{1e-160, 1e-160, 1e-160},
                 {0x1.0dee8bebfc19ap-530, 0x1.0dee8bebfc19ap-530, 0x1.0dee8bebfc19ap-530}}));

struct TriangleCase {
  Triangle triangle;
  Star star;
};

void PrintTo(const TriangleCase& c, std::ostream* os) {
  *os << c.triangle.r12 << ", " << c.triangle.r23 << ", " << c.triangle.r31;
}

class TriangleToStarTest : public testing::TestWithParam<TriangleCase> {};

TEST_P(TriangleToStarTest, GivesEachBranchToTheLastBit) {
  const TriangleCase& c = GetParam();
  const std::optional<Star> star = TriangleToStar(c.triangle.r12, c.triangle.r23, c.triangle.r31);
  ASSERT_TRUE(star.has_value());
  EXPECT_EQ(Bits(star->r1), Bits(c.star.r1)) << star->r1;
  EXPECT_EQ(Bits(star->r2), Bits(c.star.r2)) << star->r2;
  EXPECT_EQ(Bits(star->r3), Bits(c.star.r3)) << star->r3;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriangleToStarTest,
    testing::Values(
        TriangleCase{{3670, 11000, 5500},
                     {0x1.f45f30dd59bbbp+9, 0x1.f45f30dd59bbbp+10, 0x1.76f02285c660bp+11}},
        TriangleCase{{30000, 30000, 30000}, {10000, 10000, 10000}},
        TriangleCase{{0, 2000, 3000}, {0, 0, 1200}},
        // 0 times -2 is a zero with its sign bit set.
        TriangleCase{{0, -2000, 3000}, {0, -0.0, -6000}},
        // Here (R12 + R23) + R31 differs in its last bit from the other two orders.
        TriangleCase{{75.04, 47.86, 17.93},
                     {0x1.31b90d5d7a9f3p+3, 0x1.980740f443da0p+4, 0x1.85f9d52468b23p+2}},
        TriangleCase{{1e-300, 1e-300, 1e-300}, {0, 0, 0}}));

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(FormulasTest, YieldNothingWithoutAFiniteResult) {
  EXPECT_FALSE(StarToTriangle(0, 2000, 3000));       // R1 = 0 divides R23
  EXPECT_FALSE(StarToTriangle(1000, 2000, -0.0));    // a zero of either sign
  EXPECT_FALSE(StarToTriangle(0, 0, 0));             // 0 / 0
  EXPECT_FALSE(StarToTriangle(1e200, 1e200, 1));     // products overflow
  EXPECT_FALSE(StarToTriangle(1e10, 1e10, 1e-300));  // a quotient overflows
  EXPECT_FALSE(StarToTriangle(kInf, 1, 1));
  EXPECT_FALSE(StarToTriangle(1, kNaN, 1));
  EXPECT_FALSE(TriangleToStar(0, 0, 0));
  EXPECT_FALSE(TriangleToStar(1000, -1000, 0));       // the perimeter is zero
  EXPECT_FALSE(TriangleToStar(1e200, 1e200, 1e200));  // products overflow
  EXPECT_FALSE(TriangleToStar(1e308, 1e308, 1));      // the perimeter overflows
  EXPECT_FALSE(TriangleToStar(kInf, 1, 1));
  EXPECT_FALSE(TriangleToStar(1, 1, kNaN));
}

}  // namespace
}  // namespace conversion
