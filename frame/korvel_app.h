// The library's application object.
#pragma once

#include <korvel/app.h>

/// The module object the class library requires of every shared library
/// that uses it. Adds nothing to CWinApp; exactly one instance exists while
/// the library is loaded, and no operation of the library calls it.
class CKorvelApp : public CWinApp {
public:
    CKorvelApp() = default;
};
