// The application object's lifetime is the DLL's: a program that does not
// link the library loads it with LoadLibrary, finds the application object
// through the exported accessor, and unloads it with FreeLibrary.
//
// What can be seen from outside: right after the load the accessor answers
// with an object inside the DLL's own image (the library's static object,
// constructed by the load, not one of the host's); while another load keeps
// the DLL in memory, a FreeLibrary leaves that object in place; after the
// last FreeLibrary the image is gone (and with it the object, destroyed by
// the unload: the destructor's only effect, withdrawing the registration,
// is in that image and cannot be read afterwards); and a new load
// constructs the object again.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>

namespace {

class CWinApp; // opaque here: only its address is compared

using AfxGetAppFunction = CWinApp* (*)();

// AfxGetApp under GCC's C++ name mangling, as the DLL exports it.
constexpr const char kAfxGetApp[] = "_Z9AfxGetAppv";

AfxGetAppFunction Accessor(HMODULE module) {
    const FARPROC p = GetProcAddress(module, kAfxGetApp);
    return reinterpret_cast<AfxGetAppFunction>(reinterpret_cast<void (*)()>(p));
}

// The address range the module's image occupies, read from its own headers.
bool InImage(HMODULE module, const void* p) {
    const auto* base = reinterpret_cast<const unsigned char*>(module);
    IMAGE_DOS_HEADER dos;
    std::memcpy(&dos, base, sizeof dos);
    IMAGE_NT_HEADERS64 nt;
    std::memcpy(&nt, base + dos.e_lfanew, sizeof nt);
    const auto* q = static_cast<const unsigned char*>(p);
    return q >= base && q < base + nt.OptionalHeader.SizeOfImage;
}

TEST(DllLifetime, LoadConstructsTheApplicationObject_AndTheLastFreeRemovesIt) {
    ASSERT_EQ(GetModuleHandleA("korvel.dll"), nullptr) << "this program must not link the library";

    const HMODULE first = LoadLibraryA("korvel.dll");
    ASSERT_NE(first, nullptr) << "LoadLibrary failed: " << GetLastError();
    const AfxGetAppFunction get = Accessor(first);
    ASSERT_NE(get, nullptr);
    CWinApp* const app = get();
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(InImage(first, app)) << "the application object is the DLL's own static object";

    // A second load only counts a reference: the same module and object.
    const HMODULE second = LoadLibraryA("korvel.dll");
    ASSERT_EQ(second, first);
    ASSERT_TRUE(FreeLibrary(second));
    ASSERT_EQ(GetModuleHandleA("korvel.dll"), first);
    EXPECT_EQ(get(), app);

    // The last reference: the image, and the object in it, are gone.
    ASSERT_TRUE(FreeLibrary(first));
    EXPECT_EQ(GetModuleHandleA("korvel.dll"), nullptr);

    // Loaded again, the DLL constructs its application object again.
    const HMODULE again = LoadLibraryA("korvel.dll");
    ASSERT_NE(again, nullptr);
    const AfxGetAppFunction getAgain = Accessor(again);
    ASSERT_NE(getAgain, nullptr);
    CWinApp* const appAgain = getAgain();
    ASSERT_NE(appAgain, nullptr);
    EXPECT_TRUE(InImage(again, appAgain));
    ASSERT_TRUE(FreeLibrary(again));
    EXPECT_EQ(GetModuleHandleA("korvel.dll"), nullptr);
}

} // namespace
