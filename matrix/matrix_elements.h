// The elements of a 4x4 matrix as sixteen doubles in storage order, row by
// row, for library code outside the class. ixMtx4d is standard layout and
// holds nothing but those doubles (asserted in <korvel/mtx4d.h>); reading them
// directly keeps exported calls (operator[]) out of the arithmetic.
// Internal: not part of the installed interface.
#pragma once

#include <korvel/mtx4d.h>

namespace korvel::detail {

inline const double* Elements(const ixMtx4d& m) {
    return reinterpret_cast<const double*>(&m);
}

inline double* Elements(ixMtx4d& m) {
    return reinterpret_cast<double*>(&m);
}

} // namespace korvel::detail
