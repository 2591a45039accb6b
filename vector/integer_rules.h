// The conversion of coordinates to the 32-bit integers of window records,
// shared by the planar points and the planar box.
#pragma once

#include <korvel/win_types.h>

#include <cstdint>

namespace korvel::detail {

// Truncation toward zero to a 32-bit signed integer. Outside the range (and
// for NaN) the host's hardware conversion yields the "integer indefinite"
// value INT32_MIN; it is returned here too rather than converting out of
// range, which C++ leaves undefined.
inline LONG TruncateToLong(double d) {
    if (d > -2147483649.0 && d < 2147483648.0) {
        return static_cast<LONG>(d);
    }
    return INT32_MIN;
}

} // namespace korvel::detail
