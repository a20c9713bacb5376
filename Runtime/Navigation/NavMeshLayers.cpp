// The navigation layers.
#include "Runtime/Navigation/NavMeshLayers.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/ManagerContext.h"

// Holds the per-layer cost table and the way other code reaches it. The constructor runs Reset, so
// a new object has valid costs before anything is loaded into it. The free functions find the
// table through the manager context on each call and keep no pointer of their own.
IMPLEMENT_OBJECT_SERIALIZE(NavMeshLayers)

void NavMeshLayers::Reset()
{
    Super::Reset();
    struct Builtin {
        const char* name;
        float cost;
        int editType;
    };
    // An edit type of 0 makes Transfer hide both the name and the cost of "Not Walkable"; the
    // other two built-in layers hide only their name.
    static const Builtin kBuiltins[kNavMeshBuiltinLayerCount] = {
        {"Default", 1.0f, kNavLayerCostEditable}, {"Not Walkable", 1.0f, 0}, {"Jump", 2.0f, kNavLayerCostEditable}};
    for (int i = 0; i < kNavMeshBuiltinLayerCount; ++i) {
        m_Layers[i].name = kBuiltins[i].name;
        m_Layers[i].cost = kBuiltins[i].cost;
        m_Layers[i].editType = kBuiltins[i].editType;
    }
    for (int i = kNavMeshBuiltinLayerCount; i < kNavMeshLayerCount; ++i) {
        m_Layers[i].cost = 1.0f;
        m_Layers[i].editType = kNavLayerNameEditable | kNavLayerCostEditable;
    }
}

float NavMeshLayers::GetLayerCost(int index) const
{
    if (index < 0 || index >= kNavMeshLayerCount) {
        ErrorString("Index out of bounds");
        return 0.0f;
    }
    return m_Layers[index].cost;
}

void NavMeshLayers::SetLayerCost(int index, float cost)
{
    if (index < 0 || index >= kNavMeshLayerCount) {
        ErrorString("Index out of bounds");
        return;
    }
    m_Layers[index].cost = cost;
}

NavMeshLayers* GetNavMeshLayersPtr()
{
    Object* manager = GetManagerPtrFromContext(ManagerContext::kNavMeshLayers);
    // The class check is what makes the static_cast below valid.
    if (manager == nullptr || !manager->IsDerivedFrom(NavMeshLayers::kClassID))
        return nullptr;
    return static_cast<NavMeshLayers*>(manager);
}

float GetNavMeshLayerCost(int index)
{
    // The index is checked only when a table exists: index 40 gives 1 without one, but an error
    // and 0 with one.
    const NavMeshLayers* layers = GetNavMeshLayersPtr();
    return layers != nullptr ? layers->GetLayerCost(index) : 1.0f;
}

void RegisterClass_NavMeshLayers()
{
    if (!Object::IsClassIDRegistered(GlobalGameManager::kClassID))
        RegisterClass_GlobalGameManager();
    Object::RegisterClass(NavMeshLayers::kClassID, GlobalGameManager::kClassID, "NavMeshLayers", sizeof(NavMeshLayers),
                          CreateObjectOfClass<NavMeshLayers>, false);
}
