#include "Runtime/Particles/ParticleSystem.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TransferFunctions.h"

IMPLEMENT_OBJECT_SERIALIZE(ParticleSystem)

void ParticleSystem::Play(bool)
{
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    m_StopEmitting = false;
    m_Playing = true;
}

void ParticleSystem::Stop()
{
    m_StopEmitting = true;
    m_Playing = false;
}

void RegisterClass_ParticleSystem()
{
    if (!Object::IsClassIDRegistered(Component::kClassID))
        RegisterClass_Component();
    Object::RegisterClass(ParticleSystem::kClassID, Component::kClassID, "ParticleSystem", sizeof(ParticleSystem),
                          CreateObjectOfClass<ParticleSystem>, false);
}
