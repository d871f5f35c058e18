#pragma once

#include <optional>

namespace conversion {

struct Star {
  double r1, r2, r3;
};

struct Triangle {
  double r12, r23, r31;
};

// Both formula sets work in ohms and yield nothing when an input, a sum or a result is not
// finite (a zero divisor, 0/0 or an overflow). Underflow is an ordinary result.
std::optional<Triangle> StarToTriangle(double r1, double r2, double r3);
std::optional<Star> TriangleToStar(double r12, double r23, double r31);

}  // namespace conversion
