// The single-precision types: half the memory of the double ones, float
// arithmetic on components, thresholds tested in double, and matrix products
// summed in double and rounded to float once per component. Matrices stay
// double.
#include "example_format.h"

#include <korvel/mtx4d.h>
#include <korvel/vec3d.h>
#include <korvel/vec3f.h>

#include <cstdio>

namespace {

using example::Short;
using example::Triple;
using example::YesNo;

void Sizes() {
    std::printf("Memory per point: ixCoord3f %zu bytes, ixCoord3d %zu bytes\n", sizeof(ixCoord3f),
                sizeof(ixCoord3d));
}

void ThroughAMatrix() {
    std::printf("\nThe same point through the same frame in both precisions\n");
    const ixMtx4d frame(ixCoord3d(1000, 2000, 0), ixVec3d(0, 1, 0), ixVec3d(-1, 0, 0));
    ixCoord3f pf(0.1f, 0.2f, 0.3f);
    ixCoord3d pd(0.1, 0.2, 0.3);
    // The y axis (-1, 0, 0) gives x = 1000 - 0.2. Near 1000 neighbouring floats are about 0.00006
    // apart, so the float result shows 999.799988 where the double one shows 999.8.
    const ixCoord3f qf = pf * frame;
    const ixCoord3d qd = pd * frame;
    std::printf("  float  %s\n", Triple(qf).c_str());
    std::printf("  double %s\n", Triple(qd).c_str());
    std::printf("  float x exactly %.9g: the double sum rounded to float once\n",
                static_cast<double>(qf.x));
}

void Normalising() {
    std::printf("\nNormalising in float\n");
    ixVec3f v(3, 4, 12);
    // The length is stored in its own statement because the order in which printf's arguments are
    // evaluated is unspecified; Triple(v) has to see the vector after normalising. The length is
    // sqrt(9 + 16 + 144) = 13.
    const float length = v.NormalizeSelf();
    std::printf("  (3, 4, 12) had length %s and is now %s\n", Short(length).c_str(),
                Triple(v).c_str());
    ixVec3f tiny(1e-7f, 0, 0);
    // Six decimals cannot show 1e-7, so the untouched vector prints as (0, 0, 0). Since tiny does
    // not change, it makes no difference which of the two arguments is evaluated first.
    std::printf("  a vector of length 1e-7 is shorter than 1e-6: NormalizeSelf returns %s and "
                "leaves %s\n",
                Short(tiny.NormalizeSelf()).c_str(), Triple(tiny).c_str());
}

void Predicates() {
    std::printf("\nPredicates on float vectors\n");
    ixVec3f a(1, 0, 0), b(0, 1, 0);
    std::printf("  (1, 0, 0) perpendicular to (0, 1, 0) within 1e-6: %s\n",
                YesNo(a.IsPerp(b, 1e-6f)));
    ixVec3f c(0.6f, 0.8f, 0);
    ixVec3f d(-0.6f, -0.8f, 0);
    std::printf("  (0.6, 0.8, 0) and its opposite are the same direction for SameDir: %s\n",
                YesNo(c.SameDir(d, 1e-6)));
}

} // namespace

int main() {
    Sizes();
    ThroughAMatrix();
    Normalising();
    Predicates();
    return 0;
}
