/*
 * Hands the class IDs of the particle system and its renderer, with their register, initialise and
 * cleanup functions, to AddClassRegistrationHook, one call per class with nullptr as the fourth
 * argument.
 */
#include "Runtime/Particles/ParticlesClassRegistration.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

void RegisterParticlesClasses()
{
    AddClassRegistrationHook(ParticleSystem::kClassID, RegisterClass_ParticleSystem, InitializeClass_ParticleSystem,
                             nullptr, CleanupClass_ParticleSystem);
    AddClassRegistrationHook(ParticleSystemRenderer::kClassID, RegisterClass_ParticleSystemRenderer,
                             InitializeClass_ParticleSystemRenderer, nullptr, CleanupClass_ParticleSystemRenderer);
}
