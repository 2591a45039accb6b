#include <korvel/containers.h>
#include <korvel/ptr_disposal.h>
#include <korvel/vec2d.h>
#include <korvel/vec3d.h>

namespace {

// Deletes every non-null element of a as one T, in index order, then empties
// a and releases its storage. Only indices below the size are read.
template <class T>
void DeleteElements(CPtrArray& a) {
    const INT_PTR n = a.GetSize();
    for (INT_PTR i = 0; i < n; ++i) {
        T* const p = static_cast<T*>(a.GetAt(i));
        if (p != nullptr) {
            delete p;
        }
    }
    a.SetSize(0);
}

} // namespace

void Eye2dTossICoords(CPtrArray& a) {
    DeleteElements<ixCoord2d>(a);
}

void Eye2dTossIVecs(CPtrArray& a) {
    DeleteElements<ixVec2d>(a);
}

void Eye3dTossICoords(CPtrArray& a) {
    DeleteElements<ixCoord3d>(a);
}

void Eye3dTossIVecs(CPtrArray& a) {
    DeleteElements<ixVec3d>(a);
}
