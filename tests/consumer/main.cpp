// Links against the installed library, through its CMake package or through
// pkg-config, and checks that one exported call, the exported variable and
// the version query work, and that the loaded library suits these headers.
#include <korvel/korvel.h>

int main() {
    ixCoord3d p(1, 2, 3);
    ixCoord3d q = p * ixMtx4d(ixVec3d(10, 20, 30));
    const bool moved = q == ixCoord3d(11, 22, 33);
    const bool suits = korvel::IsCompatible(korvel::HeaderVersion(), korvel::RuntimeVersion());
    return moved && suits && INFINITE3D == 1.0e10 ? 0 : 1;
}
