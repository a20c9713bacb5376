// The tag and layer tables, the TagManager that fills them from the project's settings, and the
// tag searches over the active game objects.
#include "Runtime/Objects/TagManager.h"

#include <map>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Objects/ActiveGameObjectLists.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"

namespace {
// Tag names and numbers sit in two maps that are filled independently, so they need not mirror
// each other: several numbers may share a name, while the name leads back to the first number
// only. Layers work the same way, with the array indexed by layer number.
struct TagTables {
    std::map<EngineString, int> tagByName;
    std::map<int, EngineString> nameByTag;
    std::map<EngineString, int> layerByName;
    EngineString layerNames[TagManager::kLayerCount];
};

TagTables* s_Tables = nullptr;

TagTables& Tables()
{
    // A registration or lookup may come before the startup callback has run, so the tables are
    // built on first use.
    if (s_Tables == nullptr)
        CreateTagManagerTables();
    return *s_Tables;
}

// Must stay equal to the number that RegisterDefaultTagsAndLayers gives "MainCamera", since
// FindMainCamera searches by number and not by name.
const int kMainCameraTag = 5;

void LogRegistration(const EngineString& text)
{
    ReportLogMessage(text.c_str(), 0, "", __LINE__, kLogModeLog, GetTagManagerPtr());
}

ORVEL_RUNTIME_CALLBACKS(TagManagerTables, CreateTagManagerTables, DestroyTagManagerTables, 0);
}

void CreateTagManagerTables()
{
    // Tables already built through Tables() are kept with their contents when the startup callback
    // runs later.
    if (s_Tables == nullptr)
        s_Tables = ORVEL_NEW(TagTables, kMemBaseObject)();
}

void DestroyTagManagerTables()
{
    ORVEL_DELETE(s_Tables, kMemBaseObject);
    // Without the null, Tables() would hand out the deleted block; with it, the next use builds
    // empty tables.
    s_Tables = nullptr;
}

TagManager* GetTagManagerPtr()
{
    Object* manager = GetManagerFromContext(ManagerContext::kTagManager);
    // The slot holds a plain Object, so the class ID is compared before the downcast; an object of
    // another class counts as no manager.
    return manager != nullptr && manager->GetCachedClassID() == TagManager::kClassID ? static_cast<TagManager*>(manager)
                                                                                      : nullptr;
}

void RegisterDefaultTag(int tag, const EngineString& name)
{
    TagTables& tables = Tables();
    // Empty names may repeat without a message, because unnamed user tags are stored as empty
    // strings.
    if (!tables.tagByName.emplace(name, tag).second && !name.empty())
        LogRegistration("Default GameObject Tag: " + name + " already registered");
    // Runs even when the name was taken. With "Enemy" registered as 20000 and again as 20001, both
    // numbers give "Enemy", but StringToTag("Enemy") stays 20000.
    if (!tables.nameByTag.emplace(tag, name).second)
        LogRegistration("Default GameObject Tag for name: " + name + " already registered");
}

void RegisterDefaultLayer(int layer, const EngineString& name)
{
    TagTables& tables = Tables();
    if (layer < 0 || layer >= TagManager::kLayerCount)
        return;
    if (!tables.layerByName.emplace(name, layer).second && !name.empty())
        LogRegistration("Default GameObject BitMask: " + name + " already registered");
    // An empty string marks a free slot. A name used by an earlier layer is still written here, so
    // layers 8 and 9 can both read "Ground" while the name map keeps 8.
    if (tables.layerNames[layer].empty())
        tables.layerNames[layer] = name;
    else
        LogRegistration("Default GameObject BitMask for name: " + name + " already registered");
}

void RegisterDefaultTagsAndLayers()
{
    TagTables& tables = Tables();
    // Registration keeps the first value it sees, so old entries must go first; otherwise they
    // would win over the new names and log a message for each clash.
    tables.tagByName.clear();
    tables.nameByTag.clear();
    tables.layerByName.clear();
    for (EngineString& name : tables.layerNames)
        name.clear();
    // The tables can be filled before a TagManager is loaded, in which case there are no sorting
    // layers to reset.
    if (TagManager* manager = GetTagManagerPtr())
        manager->ResetSortingLayers();

    // Tag 4 and layers 3, 6 and 7 get no name here, so looking them up gives an empty string.
    RegisterDefaultTag(0, "Untagged");
    RegisterDefaultTag(1, "Respawn");
    RegisterDefaultTag(2, "Finish");
    RegisterDefaultTag(3, "EditorOnly");
    RegisterDefaultTag(5, "MainCamera");
    RegisterDefaultTag(7, "GameController");
    RegisterDefaultTag(6, "Player");
    RegisterDefaultLayer(0, "Default");
    RegisterDefaultLayer(1, "TransparentFX");
    RegisterDefaultLayer(2, "Ignore Raycast");
    RegisterDefaultLayer(4, "Water");
    RegisterDefaultLayer(5, "UI");
}

TagManager::TagManager(MemoryLabel label) : GlobalGameManager(label), m_DefaultSortingLayerIndex(0)
{
}

TagManager::~TagManager()
{
}

void TagManager::ResetSortingLayers()
{
    // The fresh entry has user ID 0, the mark by which ApplyLoaded recognises the default layer.
    m_SortingLayers.assign(1, SortingLayerEntry());
    m_SortingLayers[0].name = "Default";
    m_DefaultSortingLayerIndex = 0;
}

int TagManager::StringToTag(const EngineString& name)
{
    const TagTables& tables = Tables();
    std::map<EngineString, int>::const_iterator found = tables.tagByName.find(name);
    return found != tables.tagByName.end() ? found->second : -1;
}

EngineString TagManager::TagToString(int tag)
{
    const TagTables& tables = Tables();
    std::map<int, EngineString>::const_iterator found = tables.nameByTag.find(tag);
    return found != tables.nameByTag.end() ? found->second : EngineString();
}

EngineString TagManager::LayerToName(int layer)
{
    if (layer < 0 || layer >= kLayerCount)
    {
        ErrorString("Layer index out of bounds");
        return EngineString();
    }
    return Tables().layerNames[layer];
}

void TagManager::GetUserTags(std::vector<EngineString>& out)
{
    const TagTables& tables = Tables();
    // The map is ordered by number, so tags come out ascending from 20000 to 30000 inclusive. Only
    // the position in the list is saved, so user tags have to be numbered without gaps to keep
    // their numbers on reading.
    for (std::map<int, EngineString>::const_iterator i = tables.nameByTag.lower_bound(kUserTagBase);
         i != tables.nameByTag.end() && i->first <= kLastWrittenUserTag; ++i)
        out.push_back(i->second);
    // The list ends with an empty entry: no user tags gives one empty string, and "Enemy" gives
    // "Enemy" and an empty string. A list that already ends in one gets no second, so repeated
    // saving does not lengthen it.
    if (out.empty() || !out.back().empty())
        out.push_back(EngineString());
}

void TagManager::ApplyLoaded(const std::vector<EngineString>& tags, const EngineString* layers,
                             std::vector<SortingLayerEntry>& sortingLayers)
{
    RegisterDefaultTagsAndLayers();
    // The position decides the number: the first tag becomes 20000, the third 20002.
    for (size_t i = 0; i < tags.size(); ++i)
        RegisterDefaultTag(kUserTagBase + int(i), tags[i]);
    // The built-in layer names stay whatever the file says.
    for (int layer = 8; layer < kLayerCount; ++layer)
        RegisterDefaultLayer(layer, layers[layer]);

    // Must follow the reset above, which would otherwise replace the loaded layers with the single
    // default one. The swap avoids copying and leaves the previous entries in the caller's vector.
    m_SortingLayers.swap(sortingLayers);
    size_t defaultIndex = 0;
    // With user IDs 7, 0, 3 the default index is 1. When no entry has user ID 0, a default one is
    // put in front, so the index always names an existing entry.
    while (defaultIndex < m_SortingLayers.size() && m_SortingLayers[defaultIndex].userID != 0)
        ++defaultIndex;
    if (defaultIndex == m_SortingLayers.size())
    {
        SortingLayerEntry entry;
        entry.name = "Default";
        m_SortingLayers.insert(m_SortingLayers.begin(), entry);
        defaultIndex = 0;
    }
    m_DefaultSortingLayerIndex = int32_t(defaultIndex);
}

int GetSortingLayerValueFromUniqueID(uint32_t uniqueID)
{
    TagManager* manager = GetTagManagerPtr();
    if (uniqueID == 0 || manager == nullptr)
        return 0;
    const std::vector<SortingLayerEntry>& layers = manager->GetSortingLayers();
    // With the default at index 1, the entry at index 0 gives -1, the default 0 and the entry at
    // index 2 gives 1, so layers listed before the default have negative values.
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].uniqueID == uniqueID)
            return int(i) - manager->GetDefaultSortingLayerIndex();
    return 0;
}

GameObject* FindGameObjectWithTag(int tag)
{
    ActiveGameObjectLists* lists = GetActiveGameObjectLists();
    if (lists == nullptr)
        return nullptr;
    for (GameObject* gameObject : lists->tagged)
        if (gameObject->GetTag() == tag)
            return gameObject;
    return nullptr;
}

void FindGameObjectsWithTag(int tag, std::vector<GameObject*>& out)
{
    ActiveGameObjectLists* lists = GetActiveGameObjectLists();
    if (lists == nullptr)
        return;
    // Results are added behind whatever the vector already holds; the caller clears it if needed.
    for (GameObject* gameObject : lists->tagged)
        if (gameObject->GetTag() == tag)
            out.push_back(gameObject);
}

Component* FindMainCamera()
{
    std::vector<GameObject*> cameras;
    FindGameObjectsWithTag(kMainCameraTag, cameras);
    for (GameObject* gameObject : cameras)
    {
        Component* camera = gameObject->QueryComponentExactClass(kCameraClassID);
        // A tagged object without a camera, or with a disabled one, is passed over and the search
        // goes on to the next.
        if (camera == nullptr)
            continue;
        // The enabled state belongs to Behaviour, so a camera component that is not one is
        // accepted as it is.
        Behaviour* behaviour = dynamic_cast<Behaviour*>(camera);
        if (behaviour == nullptr || behaviour->GetEnabled())
            return camera;
    }
    return nullptr;
}

void RegisterClass_TagManager()
{
    // The base class is registered first because this class names it as its parent; the test keeps
    // it from being registered twice.
    if (!Object::IsClassIDRegistered(GlobalGameManager::kClassID))
        RegisterClass_GlobalGameManager();
    Object::RegisterClass(TagManager::kClassID, GlobalGameManager::kClassID, "TagManager", sizeof(TagManager),
                          CreateObjectOfClass<TagManager>, false);
}

void AddClassHook_TagManager()
{
    AddClassRegistrationHook(TagManager::kClassID, RegisterClass_TagManager, nullptr, nullptr, nullptr);
}
