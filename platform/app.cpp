#include <korvel/app.h>

namespace {
// Constant-initialised, so it reads null before any application object of
// any module is constructed.
CWinApp* g_moduleApp = nullptr;
} // namespace

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName) {
    g_moduleApp = this;
}

CWinApp::~CWinApp() {
    if (g_moduleApp == this) {
        g_moduleApp = nullptr;
    }
}

int CWinApp::InitInstance() {
    return 1;
}

int CWinApp::ExitInstance() {
    return 0;
}

CWinApp* AfxGetApp() {
    return g_moduleApp;
}

CPartDoc* CUI::GetDocument() {
    return m_pDocument;
}
