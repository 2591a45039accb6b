// Library-wide constants.
#pragma once

#include <korvel/export.h>
#include <korvel/mtx4d.h>

/// A coordinate value for points very far away, offered to callers:
/// 1.0e10 at load. No operation of the library reads or writes it, so
/// assigning it changes only what other callers read. Not synchronised.
extern "C" KORVEL_API double INFINITE3D;

namespace korvel {

/// The half-turn angle the library uses, 4*atan(1.0) computed at load: the
/// double nearest to pi (bits 400921FB54442D18).
KORVEL_API double Pi();
/// Centimetres to metres under the row-vector convention:
/// diag(0.01, 0.01, 0.01, 1). Fixed before any code runs.
KORVEL_API const ixMtx4d& ScaleCm2M();
/// Metres to centimetres: diag(100, 100, 100, 1). Fixed before any code runs.
KORVEL_API const ixMtx4d& ScaleM2Cm();

} // namespace korvel
