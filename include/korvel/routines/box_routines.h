// Numbered routines on BOX3D: overlap of two and of three boxes, the span of
// two boxes along a direction, and the boxes of a list of triangles.
//
// Boxes are compared as stored (nothing sorts a box's corners) and without
// tolerance. The routines' ordinals, the numbers hosts on Windows bind them
// by, are given with them; on Linux they are exported under their names.
#pragma once

#include <korvel/export.h>
#include <korvel/legacy/boxes.h>
#include <korvel/legacy/points.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

/// A node of a caller's singly linked list of triangles, read only here.
/// The routines read the corners and next alone; the other fields are the
/// caller's, fixed only in size by the layout hosts share.
struct TriNode {
    /// The caller's own eight bytes: an identifier or a handle held as an
    /// integer. Never read here.
    std::int64_t tag;
    /// The triangle's corners.
    XYZ p1, p2, p3;
    /// The caller's own six doubles per triangle (a normal and a centre,
    /// say). Never read here.
    double extra[6];
    /// The following node; null ends the list.
    TriNode* next;
};

static_assert(offsetof(TriNode, tag) == 0 && offsetof(TriNode, p1) == 8 &&
                  offsetof(TriNode, p2) == 8 + sizeof(XYZ) &&
                  offsetof(TriNode, p3) == 8 + 2 * sizeof(XYZ) &&
                  offsetof(TriNode, extra) == 8 + 3 * sizeof(XYZ) &&
                  offsetof(TriNode, next) == 8 + 3 * sizeof(XYZ) + 48 &&
                  sizeof(TriNode) == 8 + 3 * sizeof(XYZ) + 48 + sizeof(TriNode*),
              "TriNode is 8 bytes, the three corners, 48 bytes, then next");
static_assert(std::is_standard_layout<TriNode>::value, "TriNode has a fixed layout");

/// Ordinal 84. 1 when the closed boxes a and b share at least one point,
/// else 0: 0 as soon as, on one axis, the minimum of one box is above the
/// maximum of the other (strict, no tolerance), so boxes that only touch
/// overlap and a gap of any size separates.
KORVEL_ROUTINE int IsBoxBoxIntersect(const BOX3D& a, const BOX3D& b);

/// Ordinal 85. 1 when each pair of a, b and c overlaps: IsBoxBoxIntersect
/// of (a, b), (b, c) and (c, a), in that order, stopping at the first 0.
/// Boxes that meet in a chain but not all pairwise give 0.
KORVEL_ROUTINE int IsBox3Intersect(const BOX3D& a, const BOX3D& b, const BOX3D& c);

/// Ordinal 86. The extent of the pair a, b along dir: each of the eight
/// corners of both boxes is replaced by its foot on the line through the
/// origin and E = 100 dir (PtLnFoot), and the result is the largest
/// PtPtDist between a foot of a and a foot of b, so never negative for a
/// finite direction and independent of dir's length and sense. When E is
/// shorter than 1e-5 (strict: dir shorter than about 1e-7, (0, 0, 0)
/// included) the corners stay unprojected and the result is the largest
/// corner-to-corner distance of the pair. A direction so long that |E| overflows is scaled down by
/// a power of two first, which keeps the line; without that the unit direction would come out as
/// zeros or NaN and the span as 0 or -1. A direction with an infinite or NaN component makes every
/// foot NaN, and the result is then the starting value -1.
KORVEL_ROUTINE double BoxBoxSpanAlongDir(const BOX3D& a, const BOX3D& b, const XYZ& dir);

/// Ordinal 83. A new array of the bounding boxes of the list's triangles,
/// one per node in list order: box j holds the minimum and the maximum of
/// node j's three corners on each axis. Allocated with new BOX3D[count]; the
/// caller releases it with delete[], also for an empty list (head null),
/// which returns a valid address of an array of no boxes. The list must end
/// (no cycle); an allocation failure throws std::bad_alloc.
KORVEL_ROUTINE BOX3D* TriListToBoxes(const TriNode* head);
