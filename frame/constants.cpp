#include "frame/constants.h"
#include "frame/math_functions.h"

#include <korvel/constants.h>

#include <cmath>

// 4*atan(1.0): the double nearest to pi. It is fixed by the time the library
// has loaded (the compiler may fold it at build time, which yields the same
// bits as computing it at load); nothing reads PI from a static initialiser.
const double PI = 4.0 * korvel::math::Atan(1.0);

namespace {
constexpr double kCm2M[16] = {0.01, 0.0, 0.0,  0.0, 0.0, 0.01, 0.0, 0.0,
                              0.0,  0.0, 0.01, 0.0, 0.0, 0.0,  0.0, 1.0};
constexpr double kM2Cm[16] = {100.0, 0.0, 0.0,   0.0, 0.0, 100.0, 0.0, 0.0,
                              0.0,   0.0, 100.0, 0.0, 0.0, 0.0,   0.0, 1.0};
} // namespace

// constexpr forces constant initialisation: the values are in the image
// before any code of the library or of its host runs.
// (They keep external linkage from their declarations in frame/constants.h.)
constexpr ixMtx4d SCALE_CM2M(kCm2M);
constexpr ixMtx4d SCALE_M2CM(kM2Cm);

extern "C" {
KORVEL_API double INFINITE3D = 1.0e10;
}

namespace korvel {

double Pi() {
    return PI;
}
const ixMtx4d& ScaleCm2M() {
    return SCALE_CM2M;
}
const ixMtx4d& ScaleM2Cm() {
    return SCALE_M2CM;
}

} // namespace korvel
