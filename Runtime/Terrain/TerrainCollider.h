// The terrain collider (class 154): the terrain asset's height map as a physics height-field
// shape, placed at the game object's position (its rotation and scale are ignored), and, in play
// mode, one static capsule actor per tree whose prototype prefab carries a capsule collider. It
// links itself into the height map's collider list while it has a shape, so that a reload of the
// height field makes it again and the map's destruction makes it let go of its shapes before the
// field goes. Main thread only.
#pragma once

#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Terrain/TerrainData.h"

class NxShape;

enum { kTerrainColliderClassID = 154 };

class TerrainCollider : public Collider {
public:
    typedef Collider Super;
    enum { kClassID = kTerrainColliderClassID };

    explicit TerrainCollider(MemoryLabel label);
    /// Releases the tree actors and unlinks; the collider's destruction then releases the shape.
    ~TerrainCollider() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// The collider's fields without "m_Material", align, "m_TerrainData", "m_CreateTreeColliders".
    DECLARE_OBJECT_SERIALIZE()

    bool AcceptsMaterial() const override { return false; }
    /// Releases everything, then makes the height-field shape of the asset's height map (nothing
    /// without an asset, a physics module or a field), links into the map's colliders when a
    /// shape results, and makes the tree actors in play mode when asked to.
    void CreateShape() override;
    /// The terrain ignores the transform's scale.
    void ApplyScale() override {}
    /// The shape, the tree actors and the height-map link.
    void Cleanup() override;
    /// The terrain ignores the transform's rotation: the shape is posed at the position alone.
    Quaternionf GetWorldRotation() const override { return Quaternionf::identity; }

    /// Flag 256 (the asset is being destroyed) releases everything; any other flag changes nothing.
    void OnTerrainChanged(int flags);

    PPtr<TerrainData> GetTerrainData() const { return m_TerrainData; }
    /// Stores the reference and makes the shape again (when active and enabled).
    void SetTerrainData(PPtr<TerrainData> terrainData);
    bool GetCreateTreeColliders() const { return m_CreateTreeColliders; }
    /// Stores the value and makes the shape again (when active and enabled).
    void SetCreateTreeColliders(bool create);
    /// The capsule shape of every tree actor made by this collider.
    const dynamic_array<NxShape*>& GetTreeShapes() const { return m_TreeShapes; }
    bool IsLinkedToHeightmap() const { return m_HeightmapLink.IsInList(); }

    /// Physics shut-down: the kit and its actors are gone; the tree shapes are forgotten.
    void ForgetTreeShapes() { m_TreeShapes.clear(); }

private:
    void CreateTreeColliders(TerrainData& terrain, const Vector3f& terrainSize);
    void ReleaseTreeColliders();

    PPtr<TerrainData> m_TerrainData;
    bool m_CreateTreeColliders = true;
    ListNode<TerrainCollider> m_HeightmapLink;
    dynamic_array<NxShape*> m_TreeShapes{kMemTerrain};
};

template <class TransferFunction>
void TerrainCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_TerrainData, "m_TerrainData");
    transfer.Transfer(m_CreateTreeColliders, "m_CreateTreeColliders");
}

/// Class 154 "TerrainCollider" (Collider first when needed).
void RegisterClass_TerrainCollider();
/// The handler of "OnTerrainChanged" and the physics shut-down listener.
void InitializeClass_TerrainCollider();
