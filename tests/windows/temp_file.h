// A temporary stream for tests on Windows.
//
// The C run-time's tmpfile creates its file in the root folder of the
// current drive under a name counted from 1 in every process, so test
// programs that run at the same time open each other's files (and on
// Windows itself the root folder is not writable without elevation). This
// one creates a file of a unique name in the user's temporary folder and
// opens it for update in binary mode, to be deleted when it is closed.
#pragma once

#if defined(_WIN32)

#include <cstdio>
#include <cstdlib>

namespace korvel_test {

inline std::FILE* TempStream() {
    // A name no file in the temporary folder has when it is chosen; "D":
    // deleted when closed.
    char* name = _tempnam(nullptr, "korvel");
    if (name == nullptr) {
        return nullptr;
    }
    std::FILE* f = std::fopen(name, "w+bD");
    std::free(name);
    return f;
}

} // namespace korvel_test

#endif
