// The terrain asset (class 156): its splat database, tree store, detail database and height map,
// always together, and the game objects told about its changes ("OnTerrainChanged" with 8 after
// loading or a tree-prototype rebuild, 256 when it is destroyed). Registering the class starts and
// ends the terrain module: its initialisation makes the terrain manager. Main thread, except the
// read transfer and AwakeAfterLoadThreaded, which run on the thread that reads the asset.
#pragma once

#include <set>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/SplatDatabase.h"
#include "Runtime/Terrain/TreeStore.h"

/// The flags of "OnTerrainChanged".
enum TerrainChangedFlags {
    /// The data was loaded or its tree prototypes were rebuilt: holders refresh what they derived.
    kTerrainChangedTreePrototypes = 8,
    /// The asset is being destroyed: holders drop what they keep of it.
    kTerrainChangedWillBeDestroyed = 256
};

class TerrainData : public NamedObject {
public:
    typedef NamedObject Super;
    enum { kClassID = kTerrainDataClassID };

    explicit TerrainData(MemoryLabel label);
    /// Tells the users (256) and forgets them; the parts go in reverse member order.
    ~TerrainData() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// The splat, detail, tree and physics steps of loading, in that order; every user hears
    /// flag 8 twice before the physics step.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// On the reading thread: the base map's pixels and the detail atlas, without the device.
    void AwakeAfterLoadThreaded() override;
    /// Repairs the tree instances.
    void CheckConsistency() override;

    /// The name, then "m_SplatDatabase", "m_DetailDatabase" and "m_Heightmap".
    DECLARE_OBJECT_SERIALIZE()

    SplatDatabase& GetSplatDatabase() { return m_SplatDatabase; }
    TreeStore& GetTreeStore() { return m_TreeStore; }
    const TreeStore& GetTreeStore() const { return m_TreeStore; }
    DetailDatabase& GetDetailDatabase() { return m_DetailDatabase; }
    Heightmap& GetHeightmap() { return m_Heightmap; }
    const Heightmap& GetHeightmap() const { return m_Heightmap; }

    // The game objects told about changes (the terrains that hold the asset join and leave).
    void AddUser(GameObject& user);
    void RemoveUser(GameObject& user);
    size_t GetUserCount() const { return m_Users.size(); }
    /// Sends "OnTerrainChanged" with the flags to every user that resolves, in the set's order;
    /// the others are skipped and stay.
    void NotifyUsers(int flags);

private:
    struct UserOrder {
        bool operator()(const PPtr<GameObject>& a, const PPtr<GameObject>& b) const
        {
            return a.GetInstanceID() < b.GetInstanceID();
        }
    };

    SplatDatabase m_SplatDatabase;
    TreeStore m_TreeStore;
    DetailDatabase m_DetailDatabase;
    Heightmap m_Heightmap;
    std::set<PPtr<GameObject>, UserOrder> m_Users;
};

template <class TransferFunction>
void TerrainData::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SplatDatabase, "m_SplatDatabase", kMetaFileIdentity);
    transfer.Transfer(m_DetailDatabase, "m_DetailDatabase", kMetaFileIdentity);
    transfer.Transfer(m_Heightmap, "m_Heightmap", kMetaFileIdentity);
}

/// Class 156 "TerrainData" (NamedObject first when needed).
void RegisterClass_TerrainData();
