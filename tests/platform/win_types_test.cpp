/*
 * Checks the small point, size and rectangle wrappers: construction, conversion to and from the
 * plain records, equality, and the extents and emptiness of a rectangle. Expected values are
 * written out by hand, and the extent cases run from a table that includes the limits of int.
 */
#include <korvel/win_types.h>

#include <gtest/gtest.h>

#include <limits>

TEST(WinTypesTest, Wrappers_ZeroByDefault_OrTakeGivenValues) {
    const CPoint origin;
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
    const CPoint pt(3, -4);
    EXPECT_EQ(pt.x, 3);
    EXPECT_EQ(pt.y, -4);

    const CSize none;
    EXPECT_EQ(none.cx, 0);
    EXPECT_EQ(none.cy, 0);
    const CSize size(5, 6);
    EXPECT_EQ(size.cx, 5);
    EXPECT_EQ(size.cy, 6);

    const CRect null;
    EXPECT_TRUE(null.IsRectNull());
    const CRect rect(1, 2, 3, 4);
    EXPECT_EQ(rect.left, 1);
    EXPECT_EQ(rect.top, 2);
    EXPECT_EQ(rect.right, 3);
    EXPECT_EQ(rect.bottom, 4);
    EXPECT_FALSE(rect.IsRectNull());
    // Null needs every edge 0, not just one of them.
    EXPECT_FALSE(CRect(0, 0, 0, 1).IsRectNull());
    EXPECT_FALSE(CRect(0, 0, 1, 0).IsRectNull());
    EXPECT_FALSE(CRect(0, 1, 0, 0).IsRectNull());
    EXPECT_FALSE(CRect(1, 0, 0, 0).IsRectNull());
}

TEST(WinTypesTest, Wrappers_InteroperateWithRecords) {
    const POINT rawPt = {7, 8};
    const SIZE rawSize = {9, 10};
    const RECT rawRect = {1, 2, 3, 4};
    EXPECT_EQ(CPoint(rawPt), CPoint(7, 8));
    EXPECT_EQ(CSize(rawSize), CSize(9, 10));

    CRect rect(rawRect);
    // A CRect pointer converts to a record pointer to the same object, so the write to right below
    // must show up in rect itself.
    LPRECT asRecord = &rect;
    asRecord->right = 30;
    LPCRECT readOnly = &rect;
    EXPECT_EQ(readOnly->right, 30);
    EXPECT_EQ(rect, CRect(1, 2, 30, 4));
}

TEST(WinTypesTest, Equality_ComparesEveryField) {
    const CRect base(1, 2, 3, 4);
    // Each entry differs from base in exactly one edge, so a comparison that skipped an edge would
    // fail on one of them.
    const CRect differing[] = {{0, 2, 3, 4}, {1, 0, 3, 4}, {1, 2, 0, 4}, {1, 2, 3, 0}};
    // Compared with 1 and 0 instead of tested for truth, which pins the exact result value.
    EXPECT_EQ(base == CRect(1, 2, 3, 4), 1);
    EXPECT_EQ(base != CRect(1, 2, 3, 4), 0);
    for (const CRect& other : differing) {
        EXPECT_EQ(base == other, 0);
        EXPECT_EQ(base != other, 1);
    }

    EXPECT_EQ(CPoint(1, 2) == CPoint(1, 2), 1);
    EXPECT_EQ(CPoint(1, 2) == CPoint(2, 1), 0);
    EXPECT_EQ(CPoint(1, 2) == CPoint(1, 3), 0);
    EXPECT_EQ(CPoint(1, 2) == CPoint(0, 2), 0);
    EXPECT_EQ(CPoint(1, 2) != CPoint(1, 3), 1);
    EXPECT_EQ(CSize(1, 2) == CSize(1, 2), 1);
    EXPECT_EQ(CSize(1, 2) == CSize(0, 2), 0);
    EXPECT_EQ(CSize(1, 2) == CSize(1, 3), 0);
    EXPECT_EQ(CSize(1, 2) != CSize(0, 2), 1);
}

TEST(WinTypesTest, RectExtents_SignedAndWrapping) {
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    // Emptiness is listed apart from the extents because the two can disagree once a subtraction
    // wraps.
    struct Case {
        CRect rect;
        int width;
        int height;
        bool empty;
    };
    // Extents are right minus left and bottom minus top, so {5, 5, 2, 1} gives -3 and -4. From
    // kMin to kMax the difference is 2^32 - 1, which wraps to -1 though the rectangle is not
    // empty; from kMax to kMin it wraps to 1 though right is less than left.
    const Case cases[] = {
        {{0, 0, 10, 20}, 10, 20, false},
        {{-5, -5, 5, 5}, 10, 10, false},
        {{3, 3, 3, 8}, 0, 5, true},
        {{5, 5, 2, 1}, -3, -4, true},
        // The extents wrap modulo 2^32; emptiness compares the edges.
        {{kMin, kMin, kMax, kMax}, -1, -1, false},
        {{kMax, 0, kMin, 1}, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.left << ' ' << c.rect.top << ' ' << c.rect.right
                                        << ' ' << c.rect.bottom);
        EXPECT_EQ(c.rect.Width(), c.width);
        EXPECT_EQ(c.rect.Height(), c.height);
        EXPECT_EQ(c.rect.Size(), CSize(c.width, c.height));
        // The comparison with 0 turns the result into a bool to match the table.
        EXPECT_EQ(c.rect.IsRectEmpty() != 0, c.empty);
    }
}

TEST(WinTypesTest, SetRect_ReplacesAllEdges) {
    CRect rect(1, 2, 3, 4);
    rect.SetRect(-1, -2, 5, 6);
    EXPECT_EQ(rect, CRect(-1, -2, 5, 6));
    // All four edges are nonzero at this point, so the null check passes only if each one is
    // reset.
    rect.SetRectEmpty();
    EXPECT_TRUE(rect.IsRectNull());
}
