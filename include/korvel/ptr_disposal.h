// Release of the heap-allocated points and vectors that a caller has
// collected in a pointer array.
//
// Each function walks the array from index 0 to its size - 1, deletes every
// non-null element as one object of its element type (`delete p`, so every
// element must come from a single `new` of exactly that type, never from
// new[]), skips null elements, and then sets the array's size to 0, which
// also releases the array's own storage. The CPtrArray object itself is left
// to the caller. None of them reports anything; an empty array is only
// emptied.
#pragma once

#include <korvel/containers.h>
#include <korvel/export.h>

/// Elements are ixCoord2d*.
KORVEL_API void Eye2dTossICoords(CPtrArray& a);
/// Elements are ixVec2d*.
KORVEL_API void Eye2dTossIVecs(CPtrArray& a);
/// Elements are ixCoord3d*.
KORVEL_API void Eye3dTossICoords(CPtrArray& a);
/// Elements are ixVec3d*.
KORVEL_API void Eye3dTossIVecs(CPtrArray& a);
