// A closed triangle set a shape carries for continuous collision detection. The kit keeps a copy;
// without dynamics it is stored, not used.
#pragma once

#include <cstdint>

#include "Platform/PhysX/NxKitServices.h"
#include "Runtime/Core/Math/Vector3f.h"

class NxCCDSkeleton {
public:
    explicit NxCCDSkeleton(NxUserAllocator& allocator)
        : m_Vertices(nxkit::StlAllocator<Vector3f>(allocator)), m_Indices(nxkit::StlAllocator<uint32_t>(allocator))
    {
    }
    uint32_t getNbVertices() const { return uint32_t(m_Vertices.size()); }
    const Vector3f* getVertices() const { return m_Vertices.data(); }
    uint32_t getNbTriangles() const { return uint32_t(m_Indices.size() / 3); }
    const uint32_t* getTriangles() const { return m_Indices.data(); }
    /// Shapes that carry it.
    uint32_t getReferenceCount() const { return m_ReferenceCount; }

    nxkit::Array<Vector3f> m_Vertices;
    nxkit::Array<uint32_t> m_Indices;
    uint32_t m_ReferenceCount = 0;
};
