// The quaternion of the rotation in the 3x3 block of a matrix, shared by the
// quaternion conversion and the decomposition of a matrix into transform
// parameters. Internal: not part of the installed interface.
#pragma once

#include <korvel/mtx4d.h>
#include <korvel/vec4d.h>

namespace korvel::detail {

/// The quaternion (x, y, z, w), w the scalar part, of the rotation in the
/// upper-left 3x3 block of m; row 3 and column 3 are not read.
/// With tr = m00 + m11 + m22:
///  - tr > 0 (strict): r = sqrt(tr + 1), w = r*0.5, and x, y, z from the
///    differences of the off-diagonal pairs, each (a - b)*0.5/r;
///  - otherwise i is the index of the largest diagonal element (m11 > m00,
///    then m22 > mii, both strict, so a tie keeps the lower index), j and k
///    the next indices cyclically, r = sqrt(mii - (mkk + mjj) + 1),
///    component i = r*0.5, w = (mjk - mkj)*0.5/r, component j =
///    (mji + mij)*0.5/r, component k = (mki + mik)*0.5/r.
/// Not normalised further: unit length for a rotation block. The sign of the
/// result is whatever the branch gives (q and -q are the same rotation).
ixVec4d RotationQuaternion(const ixMtx4d& m);

} // namespace korvel::detail
