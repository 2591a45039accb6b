#include <korvel/platform.h>

#include <gtest/gtest.h>

#include <cstdlib>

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

// An application object registers itself while it exists and withdraws when
// destroyed. Run in a child process: the probe object replaces the library's
// registration, which must stay intact for the other tests.
TEST(AppDeathTest, ApplicationObject_RegisteredForItsLifetime) {
    EXPECT_EXIT(
        {
            bool registered = false;
            {
                CWinApp probe("probe");
                registered = AfxGetApp() == &probe;
            }
            std::exit(registered && AfxGetApp() == nullptr ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
