// Numbered routines on BOX3D: overlap, separation along a direction, and the
// boxes of a list of triangles.
#pragma once

#include <korvel/export.h>
#include <korvel/legacy/boxes.h>
#include <korvel/legacy/points.h>

#include <cstdint>

/// A node of a caller's singly linked list of triangles.
struct TriNode {
    std::int64_t tag;
    XYZ p1, p2, p3;
    double extra[6];
    TriNode* next;
};

/// Ordinal 84.
KORVEL_ROUTINE int IsBoxBoxIntersect(const BOX3D& a, const BOX3D& b);

/// Ordinal 85.
KORVEL_ROUTINE int IsBox3Intersect(const BOX3D& a, const BOX3D& b, const BOX3D& c);

/// Ordinal 86.
KORVEL_ROUTINE double BoxBoxSpanAlongDir(const BOX3D& a, const BOX3D& b, const XYZ& dir);

/// Ordinal 83.
KORVEL_ROUTINE BOX3D* TriListToBoxes(const TriNode* head);
