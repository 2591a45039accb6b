// The exports whose kernel is chosen while the library loads, with the
// address of each as the module that includes this header takes it. Each
// module gets its own copy of the list (internal linkage), so that two
// modules' views can be compared.
#pragma once

#include <korvel/korvel.h>

#include <cstddef>
#include <cstring>

namespace {

struct LoadTimeExport {
    const char* declaration;
    const char* symbol;
    const void* address;
};

// The code address of a function or of a non-virtual member function (the
// first word of a member pointer in the Itanium C++ ABI).
template <class P>
const void* CodeAddress(P p) {
    static_assert(sizeof p >= sizeof(const void*), "a pointer to code");
    const void* v;
    std::memcpy(&v, &p, sizeof v);
    return v;
}

constexpr std::size_t kLoadTimeExportCount = 14;

void ListLoadTimeExports(LoadTimeExport (&out)[kLoadTimeExportCount]) {
    using Product = ixMtx4d (ixMtx4d::*)(const ixMtx4d&) const;
    using InPlace = ixMtx4d& (ixMtx4d::*)(const ixMtx4d&);
    using BoxProduct = ixBox3d (ixBox3d::*)(const ixMtx4d&) const;
    using BoxInPlace = ixBox3d& (ixBox3d::*)(const ixMtx4d&);
    const LoadTimeExport list[kLoadTimeExportCount] = {
        {"ixMtx4d::operator*", "_ZNK7ixMtx4dmlERKS_",
         CodeAddress(static_cast<Product>(&ixMtx4d::operator*))},
        {"ixMtx4d::operator*=", "_ZN7ixMtx4dmLERKS_",
         CodeAddress(static_cast<InPlace>(&ixMtx4d::operator*=))},
        {"ixMtx4d::Adjoint", "_ZNK7ixMtx4d7AdjointERS_", CodeAddress(&ixMtx4d::Adjoint)},
        {"ixMtx4d::Determinant", "_ZNK7ixMtx4d11DeterminantEv", CodeAddress(&ixMtx4d::Determinant)},
        {"ixMtx4d::Invert", "_ZN7ixMtx4d6InvertEv", CodeAddress(&ixMtx4d::Invert)},
        {"ixBox3d::operator*", "_ZNK7ixBox3dmlERK7ixMtx4d",
         CodeAddress(static_cast<BoxProduct>(&ixBox3d::operator*))},
        {"ixBox3d::operator*=", "_ZN7ixBox3dmLERK7ixMtx4d",
         CodeAddress(static_cast<BoxInPlace>(&ixBox3d::operator*=))},
        {"EyeMatToQuat", "_Z12EyeMatToQuatR7ixMtx4dP7ixVec4d", CodeAddress(&EyeMatToQuat)},
        {"EyeQuatToMat", "_Z12EyeQuatToMatR7ixVec4dP7ixMtx4d", CodeAddress(&EyeQuatToMat)},
        {"korvel::TransformPoints", "_ZN6korvel15TransformPointsERK7ixMtx4dPK9ixCoord3dPS3_m",
         CodeAddress(&korvel::TransformPoints)},
        {"korvel::TransformVectors", "_ZN6korvel16TransformVectorsERK7ixMtx4dPK7ixVec3dPS3_m",
         CodeAddress(&korvel::TransformVectors)},
        {"korvel::BoundingBox", "_ZN6korvel11BoundingBoxEPK9ixCoord3dm",
         CodeAddress(&korvel::BoundingBox)},
        {"GaussEliminationSolver", "_Z22GaussEliminationSolveriPdiS_",
         CodeAddress(&GaussEliminationSolver)},
        {"LinrGaus", "_Z8LinrGausPdS_i", CodeAddress(&LinrGaus)},
    };
    for (std::size_t i = 0; i < kLoadTimeExportCount; ++i) {
        out[i] = list[i];
    }
}

} // namespace
