// A host translation unit that includes <windows.h> before the library: the
// integer records and LONG are the platform's own, defined once, and the
// library's wrappers and functions take them.
#include <windows.h>

#include <korvel/korvel.h>

#include <gtest/gtest.h>

#include <type_traits>

static_assert(std::is_same<LONG, long>::value, "LONG is the platform's 32-bit long");
static_assert(std::is_base_of<tagRECT, CRect>::value && std::is_base_of<tagPOINT, CPoint>::value &&
                  std::is_base_of<tagSIZE, CSize>::value,
              "the wrappers derive from the platform's records");

TEST(WindowsHeaderFirst, RecordsAreThePlatformsAndTheWrappersTakeThem) {
    RECT raw;
    ASSERT_TRUE(SetRect(&raw, 1, 2, 30, 40));
    const CRect rect(raw);
    EXPECT_EQ(rect.Width(), 29);
    EXPECT_EQ(rect.Height(), 38);
    // The platform's own function on the wrapper, which is a RECT.
    EXPECT_TRUE(IsRectEmpty(&rect) == FALSE);
    POINT inside = {5, 6};
    EXPECT_TRUE(PtInRect(&rect, inside));
    const CSize size = rect.Size();
    EXPECT_EQ(size.cx, 29);
    EXPECT_EQ(size.cy, 38);
}
