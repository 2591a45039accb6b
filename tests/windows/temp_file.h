// A temporary stream for tests on Windows.
//
// The C run-time's tmpfile creates its file in the root folder of the
// current drive under a name counted from 1 in every process, so test
// programs that run at the same time open each other's files (and on
// Windows itself the root folder is not writable without elevation).
// _tempnam is no better between threads: it names a file that does not
// exist yet, and threads that ask at the same time get the same name. This
// one creates the file itself, exclusively, in the user's temporary folder,
// under a name made of the process id and a counter shared by the process's
// threads, trying the next number while a name is taken. The file is opened
// for update in binary mode and deleted when it is closed.
#pragma once

#if defined(_WIN32)

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>

namespace korvel_test {

inline std::FILE* TempStream() {
    static std::atomic<unsigned> counter{0};
    // The user's temporary folder, as the system names it to every program.
    const char* folder = std::getenv("TMP");
    if (folder == nullptr || *folder == '\0') {
        folder = std::getenv("TEMP");
    }
    if (folder == nullptr || *folder == '\0') {
        return nullptr;
    }
    const std::string prefix = std::string(folder) + "\\korvel-" + std::to_string(_getpid()) + "-";
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string name = prefix + std::to_string(counter++) + ".tmp";
        // _O_EXCL: fails rather than opens a file another thread or process
        // created; _O_TEMPORARY: deleted when the last descriptor closes.
        const int fd = _open(name.c_str(), _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY | _O_TEMPORARY,
                             _S_IREAD | _S_IWRITE);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return nullptr;
        }
        std::FILE* f = _fdopen(fd, "w+b");
        if (f == nullptr) {
            _close(fd);
        }
        return f;
    }
    return nullptr;
}

} // namespace korvel_test

#endif
