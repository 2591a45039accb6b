// Which elements of a caller's array of points take part in the legacy tests
// over point arrays (XYZ::GetDistance, IsConLine, IsConPlane).
#pragma once

#include <korvel/containers.h>
#include <korvel/legacy/points.h>

namespace korvel::legacy {

/// The number of leading elements of points that the tests over the array
/// examine, in index order. Every element takes part, the last one included:
/// leaving it out would make the nearest distance to [a, b] ignore b, and for
/// arrays that repeat their first point at the end the last element changes
/// none of the answers anyway.
inline INT_PTR TestedPointCount(const CTypedPtrArray<CPtrArray, XYZ*>& points) {
    return points.GetSize();
}

} // namespace korvel::legacy
