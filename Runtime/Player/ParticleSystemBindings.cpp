// ParticleSystem bindings: each call first completes the pending particle jobs.
#include "Runtime/Player/ParticleSystemBindings.h"

#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Particles/ParticleSystem.h"

namespace {

void Add(const char* name, const void* function) { AddScriptingInternalCall(name, function); }

void ParticleSystem_Internal_Play(MonoObject* self)
{
    ParticleSystem* system = ScriptingObjectToObjectRef<ParticleSystem>(self);
    if (system == nullptr)
        return;
    ParticleSystem::SyncJobs();
    system->Play(true);
}

void ParticleSystem_Internal_Stop(MonoObject* self)
{
    ParticleSystem* system = ScriptingObjectToObjectRef<ParticleSystem>(self);
    if (system == nullptr)
        return;
    ParticleSystem::SyncJobs();
    system->Stop();
}

MonoBoolean ParticleSystem_get_isPlaying(MonoObject* self)
{
    ParticleSystem* system = ScriptingObjectToObjectRef<ParticleSystem>(self);
    if (system == nullptr)
        return false;
    ParticleSystem::SyncJobs();
    return system->IsPlaying();
}

}  // namespace

void RegisterParticleSystemInternalCalls()
{
    Add("OrvelEngine.ParticleSystem::Internal_Play", reinterpret_cast<const void*>(&ParticleSystem_Internal_Play));
    Add("OrvelEngine.ParticleSystem::Internal_Stop", reinterpret_cast<const void*>(&ParticleSystem_Internal_Stop));
    Add("OrvelEngine.ParticleSystem::get_isPlaying", reinterpret_cast<const void*>(&ParticleSystem_get_isPlaying));
}
