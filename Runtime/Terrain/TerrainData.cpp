// The terrain asset's life: loading steps, user notification and destruction.
#include "Runtime/Terrain/TerrainData.h"

#include <vector>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/TransferFunctions.h"

// Moves a terrain asset through loading, change notification and destruction. The reading thread
// prepares base map and detail atlas data, then AwakeAfterLoad finishes the parts on the main
// thread, tells the users and updates physics. The users are kept as references in a set ordered
// by instance ID, and NotifyUsers is the one path by which this code messages them.
IMPLEMENT_OBJECT_SERIALIZE(TerrainData)

TerrainData::TerrainData(MemoryLabel label)
    : NamedObject(label), m_SplatDatabase(this), m_TreeStore(this), m_DetailDatabase(this, &m_TreeStore),
      m_Heightmap(this)
{
}

TerrainData::~TerrainData()
{
    // Runs in the destructor body, while the height map and the other parts still exist, so
    // handlers can still detach from them.
    NotifyUsers(kTerrainChangedWillBeDestroyed);
    m_Users.clear();
}

void TerrainData::AwakeAfterLoadThreaded()
{
    Super::AwakeAfterLoadThreaded();
    m_SplatDatabase.RecalculateBaseMap(false);
    m_DetailDatabase.MarkStale();
    m_DetailDatabase.PrepareTextureAtlas();
}

void TerrainData::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    const bool readThreaded = (mode & kDidLoadThreadedAwakeFromLoad) != 0;
    m_SplatDatabase.AwakeAfterLoad(mode);
    m_DetailDatabase.MarkStale();
    if (readThreaded)
        m_DetailDatabase.GenerateTextureAtlasIfStale();
    m_TreeStore.RebuildPrototypes();
    NotifyUsers(kTerrainChangedTreePrototypes);
    m_Heightmap.UpdatePhysics();
    // After a threaded read the base map's pixels are already computed and only need uploading;
    // otherwise they are brought up to date here.
    if (readThreaded)
        m_SplatDatabase.UploadBaseMap();
    else
        m_SplatDatabase.UpdateBaseMapIfStale();
}

void TerrainData::CheckConsistency()
{
    Super::CheckConsistency();
    m_TreeStore.RepairInstances();
}

void TerrainData::AddUser(GameObject& user)
{
    // The set compares instance IDs, so adding the same object twice keeps one entry.
    m_Users.insert(PPtr<GameObject>(&user));
}

void TerrainData::RemoveUser(GameObject& user)
{
    m_Users.erase(PPtr<GameObject>(&user));
}

void TerrainData::NotifyUsers(int flags)
{
    // A handler may add or remove users: walk a copy.
    const std::vector<PPtr<GameObject>> users(m_Users.begin(), m_Users.end());
    for (const PPtr<GameObject>& reference : users)
    {
        // Resolved only when its turn comes, because an earlier handler may have destroyed this
        // user.
        GameObject* user = reference;
        if (user == nullptr)
            continue;
        MessageData data(kMessageParameterInt, flags);
        user->SendEngineMessage(kOnTerrainChanged, data);
    }
}

void RegisterClass_TerrainData()
{
    if (!Object::IsClassIDRegistered(NamedObject::kClassID))
        RegisterClass_NamedObject();
    Object::RegisterClass(TerrainData::kClassID, NamedObject::kClassID, "TerrainData", sizeof(TerrainData),
                          CreateObjectOfClass<TerrainData>, false);
}
