/*
 * Keeps the one light list behind an instance made on demand: the getter and the start-up hook
 * share one guarded creation function, so either may run first and a second call changes nothing.
 */
#include "Runtime/Camera/LightManager.h"

#include "Runtime/Camera/Light.h"

namespace {
LightManager* s_LightManager = nullptr;
}

void LightManager::AddLight(Light& light)
{
    m_Lights.PushBack(light.GetListNode());
}

void LightManager::RemoveLight(Light& light)
{
    light.GetListNode().RemoveFromList();
}

std::vector<Light*> LightManager::GetLights(int type, int layer) const
{
    std::vector<Light*> lights;
    for (Light* light : m_Lights)
        if (light->GetType() == type && (light->GetCullingMask() & (1u << layer)) != 0)
            lights.push_back(light);
    return lights;
}

LightManager& GetLightManager()
{
    if (s_LightManager == nullptr)
        CreateLightManager();
    return *s_LightManager;
}

void CreateLightManager()
{
    if (s_LightManager == nullptr)
        s_LightManager = new LightManager();
}

void DestroyLightManager()
{
    delete s_LightManager;
    // Cleared so that a later getter call builds a new instance instead of returning the deleted
    // one.
    s_LightManager = nullptr;
}
