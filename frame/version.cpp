// The version the library was built as, read from the headers generated for
// this build.
#include <korvel/version.h>

namespace korvel {

Version RuntimeVersion() {
    return HeaderVersion();
}

const char* RuntimeVersionString() {
    return KORVEL_VERSION_STRING;
}

} // namespace korvel
