// ParticleSystem bindings: each call first completes the pending particle jobs.
#include "Runtime/ScriptBindings/ParticleSystemBindings.h"

#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

// The script's particle system with the pending particle jobs completed; null (raising) for none.
ParticleSystem* SyncedSelf(MonoObject* self)
{
    ParticleSystem* system = ScriptingObjectToObjectRef<ParticleSystem>(self);
    // Without a system the jobs are left alone, so a call on a null or destroyed object returns
    // without completing them.
    if (system != nullptr)
        ParticleSystem::SyncJobs();
    return system;
}

void ParticleSystem_Internal_Play(MonoObject* self)
{
    // Null means the exception is already raised, so the call only has to skip its work.
    if (ParticleSystem* system = SyncedSelf(self))
        system->Play(true);
}

void ParticleSystem_Internal_Stop(MonoObject* self)
{
    if (ParticleSystem* system = SyncedSelf(self))
        system->Stop();
}

// Answers false when there is no system. The state is read after the jobs complete, so it already
// includes what they changed.
MonoBoolean ParticleSystem_get_isPlaying(MonoObject* self)
{
    ParticleSystem* system = SyncedSelf(self);
    return system != nullptr && system->IsPlaying();
}

}  // namespace

void RegisterParticleSystemBindings()
{
    // The string names the managed method this function serves; changing the name on one side
    // alone breaks the link.
    Add("OrvelEngine.ParticleSystem::Internal_Play", reinterpret_cast<const void*>(&ParticleSystem_Internal_Play));
    Add("OrvelEngine.ParticleSystem::Internal_Stop", reinterpret_cast<const void*>(&ParticleSystem_Internal_Stop));
    Add("OrvelEngine.ParticleSystem::get_isPlaying", reinterpret_cast<const void*>(&ParticleSystem_get_isPlaying));
}
