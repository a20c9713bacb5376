// The global manager (slot 12) that maps the asset paths of the build's resource folders to
// objects, and lists for each loadable object the assets it depends on. Read from the first data
// file; main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Transfer/SerializeTraits.h"

/// Resource path (lower case, as the build wrote it) to object; several objects may share a path.
typedef std::multimap<std::string, PPtr<Object>> ResourceContainer;

/// One container entry as it is serialized: the path, alignment, then the object.
struct ResourceContainerEntry {
    std::string first;
    PPtr<Object> second;

    ResourceContainerEntry() = default;
    ResourceContainerEntry(const ResourceContainer::value_type& entry) : first(entry.first), second(entry.second) {}
    operator ResourceContainer::value_type() const { return ResourceContainer::value_type(first, second); }

    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Align();
        transfer.Transfer(second, "second");
    }
};

template <>
struct SerializeTraits<ResourceContainer> : SerializeAssociativeTraits<ResourceContainer, ResourceContainerEntry> {
    static const char* GetTypeString() { return "map"; }
};

/// The objects one loadable object needs.
struct ResourceManagerDependency {
    PPtr<Object> m_Object;
    std::vector<PPtr<Object>> m_Dependencies;

    static const char* GetTypeString() { return "ResourceManager_Dependency"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Object, "m_Object");
        transfer.Transfer(m_Dependencies, "m_Dependencies");
    }
};

class ResourceManager : public GlobalGameManager {
public:
    typedef GlobalGameManager Super;
    typedef ResourceContainer::const_iterator iterator;
    typedef std::pair<iterator, iterator> range;
    enum { kClassID = kResourceManagerClassID };

    explicit ResourceManager(MemoryLabel label) : GlobalGameManager(label) {}

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// Empties both collections.
    void Reset() override;

    /// The entries whose key equals the path with its letters A to Z lowered.
    range GetPathRange(const EngineString& path) const;
    /// Loads every object the given object depends on, transitively; each once.
    void PreloadDependencies(int32_t instanceID);

    /// "m_Container", then "m_DependentAssets", which reading sorts by object instance ID.
    DECLARE_OBJECT_SERIALIZE()

    ResourceContainer& GetContainer() { return m_Container; }
    std::vector<ResourceManagerDependency>& GetDependentAssets() { return m_DependentAssets; }

private:
    /// The record of the object, or null.
    const ResourceManagerDependency* FindDependencies(int32_t instanceID) const;

    ResourceContainer m_Container;
    std::vector<ResourceManagerDependency> m_DependentAssets;
};

template <class TransferFunction>
void ResourceManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_DependentAssets, "m_DependentAssets");
}

/// Registers class 147 (and GlobalGameManager before it when needed).
void RegisterClass_ResourceManager();
/// The manager of context slot 12, or null.
ResourceManager* GetResourceManagerPtr();
