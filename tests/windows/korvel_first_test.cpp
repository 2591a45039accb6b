// A host translation unit that includes the library before <windows.h>: the
// platform's header finds its records already defined by itself (the
// library took them from <windef.h>) and defines nothing twice.
#include <korvel/korvel.h>

#include <windows.h>

#include <gtest/gtest.h>

TEST(WindowsHeaderAfter, RecordsAreThePlatformsAndTheWrappersTakeThem) {
    CRect rect(-5, -5, 5, 5);
    RECT grown;
    ASSERT_TRUE(CopyRect(&grown, &rect));
    ASSERT_TRUE(InflateRect(&grown, 2, 3));
    EXPECT_EQ(CRect(grown), CRect(-7, -8, 7, 8));
    const CPoint pt(POINT{3, 4});
    EXPECT_EQ(pt.x, 3L);
    EXPECT_EQ(pt.y, 4L);
    // The library's own use of the records: a planar box from a rectangle.
    const ixBox2d box(CRect(0, 0, 2, 3));
    EXPECT_EQ(box.get_max(0), 2.0);
    EXPECT_EQ(box.get_max(1), 3.0);
}
