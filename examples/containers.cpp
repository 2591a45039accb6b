// The container stand-ins and their exceptions. As in the class library they
// imitate, exceptions are thrown as pointers and released with Delete():
// an index outside the array raises CInvalidArgException, running out of
// memory CMemoryException. The library's own functions throw nothing else:
// a construction that fills a result array passes CMemoryException on, and
// LinrGaus raises it when it cannot allocate its pivot columns.
#include "example_format.h"

#include <korvel/containers.h>
#include <korvel/intersect2d.h>

#include <cstdio>

namespace {

using example::Pair;

void ResultArray() {
    std::printf("A result array filled by a construction\n");
    CArray<ixCoord2d, ixCoord2d&> pts;
    try {
        CircCircIntersect(ixCoord2d(0, 0), 5.0, ixCoord2d(6, 0), 5.0, pts);
    } catch (CMemoryException* e) {
        std::printf("  out of memory while filling the result\n");
        e->Delete();
        return;
    }
    for (INT_PTR i = 0; i < pts.GetSize(); ++i) {
        std::printf("  [%ld] %s\n", static_cast<long>(i), Pair(pts[i]).c_str());
    }
}

void IndexOutOfRange() {
    std::printf("\nReading past the end\n");
    CArray<ixCoord2d, ixCoord2d&> pts;
    ixCoord2d p(1, 2);
    pts.Add(p);
    try {
        const ixCoord2d& q = pts.GetAt(1);
        std::printf("  read %s\n", Pair(q).c_str());
    } catch (CInvalidArgException* e) {
        std::printf("  GetAt(1) on an array of 1 raised CInvalidArgException\n");
        e->Delete();
    }
    try {
        pts.SetSize(-1);
    } catch (CInvalidArgException* e) {
        std::printf("  SetSize(-1) raised CInvalidArgException; the size is still %ld\n",
                    static_cast<long>(pts.GetSize()));
        e->Delete();
    }
}

void CatchingTheBase() {
    std::printf("\nCatching the base class\n");
    CPtrArray pointers;
    try {
        pointers.SetAt(3, nullptr);
    } catch (CException* e) {
        std::printf("  SetAt(3) on an empty CPtrArray raised a CException\n");
        e->Delete();
    }
}

void PointerMap() {
    std::printf("\nA pointer map, visited in insertion order\n");
    int a = 1, b = 2, c = 3;
    CMapPtrToPtr map;
    map.SetAt(&c, &a);
    map.SetAt(&a, &b);
    map.SetAt(&b, &c);
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        void* key = nullptr;
        void* value = nullptr;
        map.GetNextAssoc(pos, key, value);
        std::printf("  %d -> %d\n", *static_cast<int*>(key), *static_cast<int*>(value));
    }
    void* found = nullptr;
    int missing = 4;
    std::printf("  Lookup of a key never set returns %d\n", map.Lookup(&missing, found));
}

} // namespace

int main() {
    ResultArray();
    IndexOutOfRange();
    CatchingTheBase();
    PointerMap();
    return 0;
}
