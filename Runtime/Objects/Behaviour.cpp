// Behaviour's switch and its registration with the update lists, its transfers
// and its class registration (class 8, whose hook owns the update-list
// managers).
#include "Runtime/Objects/Behaviour.h"

#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TransferFunctions.h"

IMPLEMENT_OBJECT_SERIALIZE(Behaviour)

Behaviour::~Behaviour()
{
}

void Behaviour::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    GameObject* gameObject = GetGameObject();
    UpdateEnabledState(gameObject != nullptr && gameObject->IsActive());
}

void Behaviour::Deactivate(int)
{
    if (m_IsAdded)
    {
        m_IsAdded = 0;
        RemoveFromManager();
    }
}

void Behaviour::Update()
{
}

void Behaviour::FixedUpdate()
{
}

void Behaviour::LateUpdate()
{
}

void Behaviour::SetEnabled(bool enabled)
{
    if (GetEnabled() == enabled)
        return;
    m_Enabled = enabled ? 1 : 0;
    GameObject* gameObject = GetGameObject();
    UpdateEnabledState(gameObject != nullptr && gameObject->IsActive());
}

void Behaviour::AddToManager()
{
}

void Behaviour::RemoveFromManager()
{
}

void Behaviour::UpdateEnabledState(bool active)
{
    if (active && m_IsAdded == m_Enabled)
        return;
    if (active && m_Enabled)
    {
        m_IsAdded = 1;
        AddToManager();
    }
    else if (m_IsAdded)
    {
        m_IsAdded = 0;
        RemoveFromManager();
    }
}

void RegisterClass_Behaviour()
{
    if (!Object::IsClassIDRegistered(Component::kClassID))
        RegisterClass_Component();
    Object::RegisterClass(Behaviour::kClassID, Component::kClassID, "Behaviour", sizeof(Behaviour), CreateNothing,
                          true);
}

void AddClassHook_Behaviour()
{
    AddClassRegistrationHook(Behaviour::kClassID, RegisterClass_Behaviour, InitializeBehaviourManagers, nullptr,
                             CleanupBehaviourManagers);
}
