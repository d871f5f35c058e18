#include "conversion/formulas.h"

#include <cmath>

// Every operation here rounds to a double on its own: the library is built with
// -ffp-contract=off so that no product is fused into the sum that follows it.

namespace conversion {
namespace {

bool AllFinite(double a, double b, double c) {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c);
}

}  // namespace

std::optional<Triangle> StarToTriangle(double r1, double r2, double r3) {
  const double products = (r1 * r2 + r2 * r3) + r3 * r1;
  const Triangle triangle{products / r3, products / r1, products / r2};
  if (!AllFinite(r1, r2, r3) || !std::isfinite(products) ||
      !AllFinite(triangle.r12, triangle.r23, triangle.r31)) {
    return std::nullopt;
  }
  return triangle;
}

std::optional<Star> TriangleToStar(double r12, double r23, double r31) {
  const double perimeter = (r12 + r23) + r31;
  const Star star{(r12 * r31) / perimeter, (r12 * r23) / perimeter, (r23 * r31) / perimeter};
  if (!AllFinite(r12, r23, r31) || !std::isfinite(perimeter) ||
      !AllFinite(star.r1, star.r2, star.r3)) {
    return std::nullopt;
  }
  return star;
}

}  // namespace conversion
