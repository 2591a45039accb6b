// The text records of the legacy classes: Save, Load and MapPointer of all
// ten, in one place. The format and the results are described in the "Text
// records" section of <korvel/legacy/points.h>; the lines themselves are
// written and read by record_format.
//
// A composite class delegates to its parts in storage order. Every part is
// attempted even after an earlier one failed, so a Load goes on reading from
// where the stream stopped and a Save writes what the stream still accepts;
// the result is 1 only when every part succeeded. The parts are combined
// with a bitwise and, never &&, which would skip the parts after a failure.
#include <korvel/legacy/boxes.h>
#include <korvel/legacy/coordsys.h>
#include <korvel/legacy/mathline.h>
#include <korvel/legacy/plane.h>
#include <korvel/legacy/points.h>
#include <korvel/legacy/transf.h>

#include "legacy/record_format.h"

#include <cstdio>

using korvel::legacy::ReadLine;
using korvel::legacy::WriteLine;

namespace {

int Result(bool ok) {
    return ok ? 1 : 0;
}

} // namespace

// ---------------------------------------------------------------------------
// One-line records

int XY::Save(FILE* stream) {
    return Result(WriteLine(stream, x, y));
}

int XY::Load(FILE* stream) {
    return Result(ReadLine(stream, &x, &y));
}

int XY::MapPointer(CMapPtrToPtr*) {
    return 1;
}

int XYZ::Save(FILE* stream) {
    return Result(WriteLine(stream, x, y, z));
}

int XYZ::Load(FILE* stream) {
    return Result(ReadLine(stream, &x, &y, &z));
}

int XYZ::MapPointer(CMapPtrToPtr*) {
    return 1;
}

int VECTOR::Save(FILE* stream) {
    return Result(WriteLine(stream, x, y, z));
}

int VECTOR::Load(FILE* stream) {
    return Result(ReadLine(stream, &x, &y, &z));
}

int VECTOR::MapPointer(CMapPtrToPtr*) {
    return 1;
}

int XYZW::Save(FILE* stream) {
    return Result(WriteLine(stream, x, y, z, w));
}

int XYZW::Load(FILE* stream) {
    return Result(ReadLine(stream, &x, &y, &z, &w));
}

int XYZW::MapPointer(CMapPtrToPtr*) {
    return 1;
}

int BOX::Save(FILE* stream) {
    return Result(WriteLine(stream, minX, minY, maxX, maxY));
}

int BOX::Load(FILE* stream) {
    return Result(ReadLine(stream, &minX, &minY, &maxX, &maxY));
}

int BOX::MapPointer(CMapPtrToPtr*) {
    return 1;
}

int BOX3D::Save(FILE* stream) {
    return Result(WriteLine(stream, minX, minY, minZ, maxX, maxY, maxZ));
}

int BOX3D::Load(FILE* stream) {
    return Result(ReadLine(stream, &minX, &minY, &minZ, &maxX, &maxY, &maxZ));
}

int BOX3D::MapPointer(CMapPtrToPtr*) {
    return 1;
}

// ---------------------------------------------------------------------------
// Composite records

int TRANSF::Save(FILE* stream) {
    int ok = xAxis_.Save(stream);
    ok &= yAxis_.Save(stream);
    ok &= zAxis_.Save(stream);
    ok &= pAxis_.Save(stream);
    ok &= origin_.Save(stream);
    ok &= Result(WriteLine(stream, last_));
    return ok;
}

int TRANSF::Load(FILE* stream) {
    int ok = xAxis_.Load(stream);
    ok &= yAxis_.Load(stream);
    ok &= zAxis_.Load(stream);
    ok &= pAxis_.Load(stream);
    ok &= origin_.Load(stream);
    ok &= Result(ReadLine(stream, &last_));
    return ok;
}

int TRANSF::MapPointer(CMapPtrToPtr*) {
    return 1;
}

int COORDSYS::Save(FILE* stream) {
    int ok = frame_.Save(stream);
    ok &= inverse_.Save(stream);
    return ok;
}

// The inverse is read as stored, not recomputed from the frame: the record
// is the caller's, and a pair that does not belong together stays as it was
// written.
int COORDSYS::Load(FILE* stream) {
    int ok = frame_.Load(stream);
    ok &= inverse_.Load(stream);
    return ok;
}

int COORDSYS::MapPointer(CMapPtrToPtr*) {
    return 1;
}

int MATHLINE::Save(FILE* stream) {
    int ok = through_.Save(stream);
    ok &= direction_.Save(stream);
    return ok;
}

int MATHLINE::Load(FILE* stream) {
    int ok = through_.Load(stream);
    ok &= direction_.Load(stream);
    return ok;
}

int MATHLINE::MapPointer(CMapPtrToPtr*) {
    return 1;
}

int PLANE::Save(FILE* stream) {
    int ok = Result(WriteLine(stream, A_, B_, C_, D_));
    ok &= through_.Save(stream);
    ok &= normal_.Save(stream);
    return ok;
}

int PLANE::Load(FILE* stream) {
    int ok = Result(ReadLine(stream, &A_, &B_, &C_, &D_));
    ok &= through_.Load(stream);
    ok &= normal_.Load(stream);
    return ok;
}

int PLANE::MapPointer(CMapPtrToPtr*) {
    return 1;
}
