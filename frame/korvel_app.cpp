#include "frame/korvel_app.h"

// Constructed when the library is loaded (registering itself as the
// module's application object) and destroyed when it is unloaded.
CKorvelApp theApp;

namespace {
// Runs the application object's start-up right after it is constructed and
// its shut-down right before it is destroyed (objects of one translation
// unit are constructed in order and destroyed in reverse).
struct ModuleLifetime {
    ModuleLifetime() { theApp.InitInstance(); }
    ~ModuleLifetime() { theApp.ExitInstance(); }
    ModuleLifetime(const ModuleLifetime&) = delete;
    ModuleLifetime& operator=(const ModuleLifetime&) = delete;
};
ModuleLifetime g_lifetime;
} // namespace
