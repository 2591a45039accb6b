// The library's internal constants, shared by the ix layer.
#pragma once

#include <korvel/mtx4d.h>

/// 4*atan(1.0), computed at load. Used as the half-turn angle where one
/// direction is turned onto its opposite.
extern const double PI;
/// diag(0.01, 0.01, 0.01, 1) and diag(100, 100, 100, 1), constant-initialised.
extern const ixMtx4d SCALE_CM2M;
extern const ixMtx4d SCALE_M2CM;
