// Stand-ins for the class library's application object and for the host
// application's user-interface class, of which the library exports one
// accessor.
#pragma once

#include <korvel/export.h>

/// Minimal application-object base. Constructing one registers it as the
/// module's application object (see AfxGetApp); destroying it withdraws the
/// registration. Not copyable: there is one per module.
class KORVEL_API CWinApp {
public:
    explicit CWinApp(const char* appName = nullptr);
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp();

    /// Called by the module's start-up; the base returns nonzero (success).
    virtual int InitInstance();
    /// Called by the module's shut-down; the base returns 0.
    virtual int ExitInstance();

    /// The name given at construction, or null.
    const char* m_pszAppName;
};

/// The module's application object, or null when none exists.
KORVEL_API CWinApp* AfxGetApp();

/// The host's document class. Opaque to the library.
class CPartDoc;

/// The host's user-interface class, declared here with only what the
/// library touches. The host's declaration governs where the document
/// pointer lies; this stand-in keeps it as its only data member.
class CUI {
public:
    /// The document pointer the object holds; reads it and nothing else,
    /// with no check.
    KORVEL_API CPartDoc* GetDocument();

protected:
    CPartDoc* m_pDocument = nullptr;
};
