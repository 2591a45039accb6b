#include <korvel/platform.h>

#include <gtest/gtest.h>

// The host's document class; the library only carries pointers to it.
class CPartDoc {};

namespace {

class TestUI : public CUI {
public:
    explicit TestUI(CPartDoc* document) { m_pDocument = document; }
};

} // namespace

TEST(AppTest, AfxGetApp_LibraryLoaded_ReturnsApplicationObject) {
    EXPECT_NE(AfxGetApp(), nullptr);
}

TEST(CUITest, GetDocument_ReturnsHeldPointer) {
    CPartDoc document;
    EXPECT_EQ(TestUI(&document).GetDocument(), &document);
    EXPECT_EQ(TestUI(nullptr).GetDocument(), nullptr);
}
