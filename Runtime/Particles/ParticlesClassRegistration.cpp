#include "Runtime/Particles/ParticlesClassRegistration.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Particles/ParticleSystem.h"

void RegisterParticlesClasses()
{
    AddClassRegistrationHook(ParticleSystem::kClassID, RegisterClass_ParticleSystem, InitializeClass_ParticleSystem,
                             nullptr, nullptr);
}
