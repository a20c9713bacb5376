// Path lookups and dependency preloading of the resource manager, its transfers and registration.
#include "Runtime/Serialization/ResourceManager.h"

#include <algorithm>
#include <set>

#include "Runtime/Core/Strings/StringUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TransferFunctions.h"

namespace {

bool ByObjectInstanceID(const ResourceManagerDependency& a, const ResourceManagerDependency& b)
{
    return a.m_Object.GetInstanceID() < b.m_Object.GetInstanceID();
}

} // namespace

void ResourceManager::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void ResourceManager::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    std::stable_sort(m_DependentAssets.begin(), m_DependentAssets.end(), ByObjectInstanceID);
}

void ResourceManager::TransferRemapPPtrs(PPtrRemapTransfer& transfer)
{
    Transfer(transfer);
}

void ResourceManager::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginNode("Base", "ResourceManager", this, 0);
    Transfer(transfer);
    transfer.EndNode();
}

void ResourceManager::Reset()
{
    Super::Reset();
    m_Container.clear();
    m_DependentAssets.clear();
}

ResourceManager::range ResourceManager::GetPathRange(const EngineString& path) const
{
    return m_Container.equal_range(ToLower(path));
}

const ResourceManagerDependency* ResourceManager::FindDependencies(int32_t instanceID) const
{
    ResourceManagerDependency probe;
    probe.m_Object.SetInstanceID(instanceID);
    std::vector<ResourceManagerDependency>::const_iterator found =
        std::lower_bound(m_DependentAssets.begin(), m_DependentAssets.end(), probe, ByObjectInstanceID);
    if (found == m_DependentAssets.end() || found->m_Object.GetInstanceID() != instanceID)
        return nullptr;
    return &*found;
}

void ResourceManager::PreloadDependencies(int32_t instanceID)
{
    // Depth first, in record order, without recursion: a long chain in a damaged file cannot
    // exhaust the stack. An object without a record is not marked visited.
    struct Visit {
        const ResourceManagerDependency* record;
        size_t next;
    };
    std::set<int32_t> visited;
    std::vector<Visit> stack;
    if (const ResourceManagerDependency* record = FindDependencies(instanceID))
    {
        visited.insert(instanceID);
        stack.push_back(Visit{record, 0});
    }
    while (!stack.empty())
    {
        Visit& top = stack.back();
        if (top.next >= top.record->m_Dependencies.size())
        {
            stack.pop_back();
            continue;
        }
        const PPtr<Object> dependency = top.record->m_Dependencies[top.next++];
        // Resolving loads the object when it is not in memory; an unresolvable one is skipped.
        static_cast<void>(static_cast<Object*>(dependency));
        const int32_t dependencyID = dependency.GetInstanceID();
        if (visited.count(dependencyID) != 0)
            continue;
        if (const ResourceManagerDependency* record = FindDependencies(dependencyID))
        {
            visited.insert(dependencyID);
            stack.push_back(Visit{record, 0});
        }
    }
}

void RegisterClass_ResourceManager()
{
    if (!Object::IsClassIDRegistered(GlobalGameManager::kClassID))
        RegisterClass_GlobalGameManager();
    Object::RegisterClass(ResourceManager::kClassID, GlobalGameManager::kClassID, "ResourceManager",
                          sizeof(ResourceManager), CreateObjectOfClass<ResourceManager>, false);
}

ResourceManager* GetResourceManagerPtr()
{
    Object* manager = GetManagerPtrFromContext(ManagerContext::kResourceManager);
    if (manager == nullptr || !manager->IsDerivedFrom(ResourceManager::kClassID))
        return nullptr;
    return static_cast<ResourceManager*>(manager);
}
