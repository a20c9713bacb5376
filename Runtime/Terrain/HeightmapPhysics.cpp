// The height map's physics height field: its samples, building and reloading it through the
// physics module, and its colliders, which let go of their shapes before it goes.
#include "Runtime/Terrain/Heightmap.h"

#include "Platform/PhysX/NxHeightField.h"
#include "Platform/PhysX/NxHeightFieldDesc.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Physics/IPhysics.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainHost.h"

namespace {
const float kPhysicsConvexEdgeThreshold = 4.0f;
}  // namespace

Heightmap::~Heightmap()
{
    // A collider's Cleanup unlinks it, so take the first until none is left.
    while (ListNode<TerrainCollider>* node = m_Colliders.First())
    {
        node->GetOwner()->Cleanup();
        node->RemoveFromList();
    }
    ReleasePhysicsHeightField();
}

int Heightmap::GetPhysicMaterialIndex() const
{
    const PhysicMaterial* material = dynamic_cast<PhysicMaterial*>(static_cast<Object*>(m_DefaultPhysicMaterial));
    return material != nullptr && material->GetMaterialIndex() > 0 ? material->GetMaterialIndex() : 0;
}

NxHeightField* Heightmap::GetPhysicsHeightField()
{
    if (m_PhysicsHeightField == nullptr)
        if (IPhysics* physics = GetTerrainPhysics())
            BuildPhysicsHeightField(*physics);
    return m_PhysicsHeightField;
}

void Heightmap::BuildPhysicsHeightField(IPhysics& physics)
{
    // A map that failed its checks (or has no cells) has no surface to collide with.
    if (!m_Usable || m_Width < 2 || m_Height < 2)
    {
        if (m_PhysicsHeightField != nullptr)
            physics.ReleaseHeightField(m_PhysicsHeightField);
        m_PhysicsHeightField = nullptr;
        return;
    }
    NxHeightFieldDesc desc;
    desc.nbRows = uint32_t(m_Width);
    desc.nbColumns = uint32_t(m_Height);
    desc.format = NX_HF_S16_TM;
    desc.sampleStride = sizeof(uint32_t);
    desc.verticalExtent = 0.0f;
    desc.thickness = 0.0f;
    desc.convexEdgeThreshold = kPhysicsConvexEdgeThreshold;
    desc.flags = 0;
    const size_t count = size_t(m_Width) * size_t(m_Height);
    uint32_t* samples = static_cast<uint32_t*>(ORVEL_MALLOC(kMemTerrain, count * sizeof(uint32_t)));
    if (samples == nullptr)
        return;
    const uint32_t material = uint32_t(GetPhysicMaterialIndex()) & NX_HF_SAMPLE_MATERIAL_MASK;
    const uint32_t sampleBits = material << NX_HF_SAMPLE_MATERIAL0_SHIFT | NX_HF_SAMPLE_TESSELATION_BIT |
                                material << NX_HF_SAMPLE_MATERIAL1_SHIFT;
    // Sample (x, z) is heights[z + x * height], and the field's (row x, column z) the same index.
    for (size_t i = 0; i < count; ++i)
        samples[i] = uint32_t(uint16_t(m_Heights[i])) | sampleBits;
    desc.samples = samples;
    // The kit checks the description (and reports a map beyond its sample limit).
    if (m_PhysicsHeightField == nullptr)
        m_PhysicsHeightField = physics.CreateHeightField(desc);
    else
        m_PhysicsHeightField->loadFromDesc(desc);
    ORVEL_FREE(kMemTerrain, samples);
}

void Heightmap::UpdatePhysics()
{
    IPhysics* physics = GetTerrainPhysics();
    if (physics == nullptr)
        return;
    BuildPhysicsHeightField(*physics);
    // Each Create re-links its collider at the end of the list: walk a copy.
    dynamic_array<TerrainCollider*> colliders(kMemTempAlloc);
    for (TerrainCollider* collider : m_Colliders)
        colliders.push_back(collider);
    for (TerrainCollider* collider : colliders)
        collider->CreateShape();
}

void Heightmap::ReleasePhysicsHeightField()
{
    if (m_PhysicsHeightField == nullptr)
        return;
    if (IPhysics* physics = GetTerrainPhysics())
        physics->ReleaseHeightField(m_PhysicsHeightField);
    m_PhysicsHeightField = nullptr;
}
