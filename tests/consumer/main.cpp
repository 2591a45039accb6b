// Links against the installed library through its CMake package and checks
// that one exported call and the exported variable work.
#include <korvel/korvel.h>

int main() {
    ixCoord3d p(1, 2, 3);
    ixCoord3d q = p * ixMtx4d(ixVec3d(10, 20, 30));
    const bool moved = q == ixCoord3d(11, 22, 33);
    return moved && INFINITE3D == 1.0e10 ? 0 : 1;
}
