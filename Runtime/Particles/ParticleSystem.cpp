// The particle system component: construction, loading, its creation hook, the play, stop,
// clear, simulate and culling operations and the drawing values of its particles. The frame pipeline is ParticleSystemUpdate.cpp, bounds,
// prewarm and the procedural path ParticleSystemBounds.cpp.
#include "Runtime/Particles/ParticleSystem.h"

#include <algorithm>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Particles/ParticleRenderValues.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

IMPLEMENT_OBJECT_SERIALIZE(ParticleSystem)

ParticleSystem::ParticleSystem(MemoryLabel label)
    : Component(label),
      m_MainSettings(ORVEL_NEW(ParticleSystemMainSettings, kMemParticles)()),
      m_RunState(ORVEL_NEW(ParticleSystemRunState, kMemParticles)()),
      m_ShapeModule(this),
      m_SizeModule(ORVEL_NEW(SizeModule, kMemParticles)()),
      m_RotationModule(ORVEL_NEW(RotationModule, kMemParticles)()),
      m_ColorModule(ORVEL_NEW(ColorModule, kMemParticles)()),
      m_UVModule(ORVEL_NEW(UVModule, kMemParticles)()),
      m_VelocityModule(ORVEL_NEW(VelocityModule, kMemParticles)()),
      m_ForceModule(ORVEL_NEW(ForceModule, kMemParticles)()),
      m_ExternalForcesModule(ORVEL_NEW(ExternalForcesModule, kMemParticles)()),
      m_ClampVelocityModule(ORVEL_NEW(ClampVelocityModule, kMemParticles)()),
      m_SizeBySpeedModule(ORVEL_NEW(SizeBySpeedModule, kMemParticles)()),
      m_RotationBySpeedModule(ORVEL_NEW(RotationBySpeedModule, kMemParticles)()),
      m_ColorBySpeedModule(ORVEL_NEW(ColorBySpeedModule, kMemParticles)()),
      m_CollisionModule(ORVEL_NEW(CollisionModule, kMemParticles)()),
      m_SubModule(ORVEL_NEW(SubModule, kMemParticles)())
{
}

ParticleSystem::~ParticleSystem()
{
    // A listed system leaves the list first (so that the frame's end skips it), then waits for
    // its job, which may still be simulating it.
    if (IsListed())
    {
        RemoveFromUpdateList();
        SyncJobs();
    }
    // Unlisted, the frame's end did not reach it: its frame's tables and copies go here.
    ReleaseSubEmitterTables();
    // Both calls take the run state, so they must come before it is deleted below.
    CollisionModule::EndFrame(*m_RunState);
    ExternalForcesModule::EndFrame(*m_RunState);
    ORVEL_DELETE(m_SizeModule, kMemParticles);
    ORVEL_DELETE(m_RotationModule, kMemParticles);
    ORVEL_DELETE(m_ColorModule, kMemParticles);
    ORVEL_DELETE(m_UVModule, kMemParticles);
    ORVEL_DELETE(m_VelocityModule, kMemParticles);
    ORVEL_DELETE(m_ForceModule, kMemParticles);
    ORVEL_DELETE(m_ExternalForcesModule, kMemParticles);
    ORVEL_DELETE(m_ClampVelocityModule, kMemParticles);
    ORVEL_DELETE(m_SizeBySpeedModule, kMemParticles);
    ORVEL_DELETE(m_RotationBySpeedModule, kMemParticles);
    ORVEL_DELETE(m_ColorBySpeedModule, kMemParticles);
    ORVEL_DELETE(m_CollisionModule, kMemParticles);
    ORVEL_DELETE(m_SubModule, kMemParticles);
    ORVEL_DELETE(m_RunState, kMemParticles);
    ORVEL_DELETE(m_MainSettings, kMemParticles);
}

void ParticleSystem::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // The seeds are set up in every awake mode, before the early return, so an inactive system has
    // them too.
    m_InitialModule.ResetSeed(*m_MainSettings);
    m_ShapeModule.AwakeAfterLoad(this, *m_MainSettings);
    GameObject* gameObject = GetGameObject();
    if (mode == kDefaultAwakeFromLoad || gameObject == nullptr || !gameObject->IsActive())
        return;
    if (Transform* transform = gameObject->QueryTransform())
    {
        // The matrices are refreshed before Play, which may prewarm and so simulate at once.
        m_RunState->localToWorld = transform->GetLocalToWorldMatrixNoScale();
        m_RunState->worldToLocal = transform->GetWorldToLocalMatrixNoScale();
    }
    m_RunState->proceduralDirty = false;
    // An awake caused by animation doesn't start the system again.
    if (IsPlayMode() && m_MainSettings->playOnAwake && mode != kAnimationAwakeFromLoad)
        Play(true);
    // Also covers awakes that skip Play: a system that still has particles or is playing must be
    // listed to go on being updated.
    if (!m_Particles.empty() || m_RunState->playing)
        AddToUpdateList();
}

// Gives the object a renderer if it has none. When adding one fails, the system stays without it,
// which GetRenderer reports as null.
void ParticleSystem::ResetToDefaults()
{
    Super::ResetToDefaults();
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || gameObject->QueryComponentOfClass(ParticleSystemRenderer::kClassID) != nullptr)
        return;
    EngineString error;
    Component* added = AddComponent(*gameObject, ParticleSystemRenderer::kClassID, nullptr, &error);
    if (added == nullptr)
    {
        // The message goes in as an argument, so a percent sign in it isn't read as a format.
        if (!error.empty())
            ReportLogMessage(FormatString("%s", error.c_str()).c_str(), 0, "", __LINE__, kLogModeLog);
        return;
    }
    // The renderer starts without a material of its own.
    ParticleSystemRenderer* renderer = static_cast<ParticleSystemRenderer*>(added);
    // Slot 0 must exist before the material is set in it.
    if (renderer->GetMaterialCount() == 0)
        renderer->SetMaterialCount(1);
    renderer->SetMaterialRaw(PPtr<Material>(), 0);
}

void ParticleSystem::Deactivate(int mode)
{
    Super::Deactivate(mode);
    // Jobs have to finish first, since Clear resizes the particle arrays.
    SyncJobs();
    m_RunState->needRestart = true;
    // Must be set before Clear, which resets playing only when emission has stopped.
    m_RunState->stopEmitting = true;
    Clear(false);
    RemoveFromUpdateList();
}

// Starts from the beginning when needRestart is set, otherwise resumes where the system stood.
// Simulate relies on the second case: it leaves needRestart false so that a later Play carries on
// from the simulated state.
void ParticleSystem::Play(bool autoPrewarm)
{
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    ParticleSystemRunState& state = *m_RunState;
    // A sub-emitter emits only through its parent's records: playing is all it takes.
    if (state.isSubEmitter)
    {
        if (!state.playing)
        {
            state.playing = true;
            state.needRestart = true;
        }
        return;
    }
    if (state.needRestart)
    {
        // With prewarm on and autoPrewarm false, neither branch runs. Simulate calls Play that
        // way, which keeps Play, Prewarm and Simulate from calling each other without end.
        if (!m_MainSettings->prewarm)
            state.delayLeft = m_MainSettings->startDelay;
        else if (autoPrewarm)
            Prewarm();
        // The clock, loop count and emission state start over even right after a prewarm, so play
        // time begins at 0.
        state.t = 0.0f;
        state.loopCount = 0;
        state.accumulatedTime = 0.0f;
        state.proceduralDirty = false;
        state.emissionState.Clear();
    }
    // Set after the prewarm, whose Simulate leaves the system paused.
    state.stopEmitting = false;
    state.playing = true;
    // Each CanRunProcedurally call here comes after this refresh, an order to keep when moving
    // code.
    CacheRendererSettings();
    // A system that is out of view and can be rebuilt later isn't simulated: Cull notes the time,
    // and CheckCulled catches up from it. It needs playing to be true by then, hence the
    // assignment above.
    if (state.culled && CanRunProcedurally())
        Cull();
    else
        AddToUpdateList();
}

// Only sets flags: playing stays true and the particles stay, so those already emitted can live
// out their time. The next Play starts from the beginning.
void ParticleSystem::Stop()
{
    m_RunState->needRestart = true;
    m_RunState->stopEmitting = true;
}

// Removes the particles but leaves the clock alone. A system that is still emitting therefore
// keeps playing and fills up again, while a stopped one also ends playing and leaves the update
// list.
void ParticleSystem::Clear(bool updateNow)
{
    m_Particles.resize(0);
    m_StagingParticles.resize(0);
    m_RunState->proceduralEmissions.resize_uninitialized(0);
    if (m_RunState->stopEmitting)
    {
        m_RunState->playing = false;
        RemoveFromUpdateList();
    }
    // Brings the bounds and the end-of-frame work in line with the empty store at once instead of
    // at the next update.
    if (updateNow)
    {
        CacheRendererSettings();
        UpdateBounds();
        FrameFinish(false);
    }
}

// Advances the system by t seconds and leaves it paused. With restart it first goes back to the
// start with fresh seeds, so t then counts from the beginning, start delay included.
void ParticleSystem::Simulate(float t, bool restart)
{
    ParticleSystemRunState& state = *m_RunState;
    float span = t;
    if (restart)
    {
        m_InitialModule.ResetSeed(*m_MainSettings);
        m_ShapeModule.ResetSeed(*m_MainSettings);
        state.needRestart = true;
        // Clear needs this flag to end playing, and Play then clears it again.
        state.stopEmitting = true;
        Clear(true);
        Play(false);
        // The start delay uses up the time first. With a delay of 2, t = 5 leaves 3 to simulate
        // and no delay, while t = 1 leaves 0 and a delay of 1.
        if (state.delayLeft > t)
        {
            state.delayLeft -= t;
            t = 0.0f;
        }
        else
        {
            t -= state.delayLeft;
            state.delayLeft = 0.0f;
        }
        // Span was copied from t before the delay was taken off, so the shortened time can reach
        // the simulation only through this call. When it returns false, the system is left empty,
        // stopped and due for a restart.
        if (!ComputePrewarmStart(t, span))
        {
            state.needRestart = true;
            state.stopEmitting = true;
            Clear(true);
            return;
        }
    }
    CacheRendererSettings();
    SimulateInternal(span, CanRunProcedurally());
    // Paused, not stopped: with needRestart false, the next Play resumes from here without
    // resetting the clock or prewarming.
    state.playing = false;
    state.needRestart = false;
    RemoveFromUpdateList();
}

void ParticleSystem::Prewarm()
{
    // Asks for 0 seconds, so the length of the warm-up has to come from ComputePrewarmStart. A
    // system that doesn't loop gets none.
    if (m_MainSettings->prewarm && m_MainSettings->looping)
        Simulate(0.0f, true);
}

// Drops the particles but keeps playing, t and loopCount, from which CheckCulled works out how far
// to simulate when the system comes back into view.
void ParticleSystem::Cull()
{
    ParticleSystemRunState& state = *m_RunState;
    state.culled = true;
    m_Particles.resize(0);
    m_StagingParticles.resize(0);
    state.proceduralEmissions.resize_uninitialized(0);
    state.cullTime = GetObjectModelTime();
    RemoveFromUpdateList();
}

void ParticleSystem::CheckCulled()
{
    ParticleSystemRunState& state = *m_RunState;
    // Must be cleared before Play runs below, or Play would cull the system again.
    state.culled = false;
    CacheRendererSettings();
    // A stopped or paused system has no missed time to make up.
    if (state.stopEmitting || !state.playing || !CanRunProcedurally())
        return;
    // Time out of view plus the play time reached before it. With 10 seconds away, t = 1.5, two
    // loops done and a length of 5, that is 10 + 1.5 + 10 = 21.5 seconds from the start.
    const double elapsed = GetObjectModelTime() - state.cullTime + double(state.t) +
                           double(state.loopCount) * double(m_MainSettings->lengthInSec);
    Simulate(float(elapsed), true);
    // Simulate leaves the system paused and unlisted, so this resumes it. No second prewarm
    // happens, because needRestart is false by then.
    Play(true);
}

void ParticleSystem::RendererBecameVisible()
{
    if (m_RunState->culled)
        CheckCulled();
}

void ParticleSystem::RendererBecameInvisible(bool inScene)
{
    CacheRendererSettings();
    // Culling is limited to systems that can be rebuilt from elapsed time, since it throws the
    // particles away.
    if (inScene && !m_RunState->culled && IsPlayMode() && CanRunProcedurally())
        Cull();
}

void ParticleSystem::ComputeEmission(float t0, float t1, float dt, uint32_t& total, uint32_t& rateCount)
{
    // Zeroed first, so a disabled emission module reports no particles instead of leaving the
    // caller's values in place.
    total = rateCount = 0;
    if (!m_EmissionModule.enabled)
        return;
    m_EmissionModule.Emit(m_RunState->emissionState, total, rateCount, m_RunState->emitterVelocity, t0, t1, dt,
                          m_MainSettings->lengthInSec);
}

void ParticleSystem::CheckConsistency()
{
    m_MainSettings->CheckConsistency();
    m_InitialModule.CheckConsistency();
    m_ShapeModule.CheckConsistency();
    m_EmissionModule.CheckConsistency();
    m_UVModule->CheckConsistency();
    m_ClampVelocityModule->CheckConsistency();
    m_CollisionModule->CheckConsistency();
    m_SizeBySpeedModule->CheckConsistency();
    m_ColorBySpeedModule->CheckConsistency();
    m_RotationBySpeedModule->CheckConsistency();
}

// Fills [from, to) of the drawing values from the stored particles. The modules work on the copies
// in place, so each by-speed module starts from the result of the lifetime module before it, and
// the order of the calls matters.
void ParticleSystem::UpdateRenderValues(const ParticleSystemParticles& particles, ParticleRenderValues& values,
                                        size_t from, size_t to) const
{
    std::copy(particles.color.begin() + from, particles.color.begin() + to, values.colors + from);
    std::copy(particles.sizes.begin() + from, particles.sizes.begin() + to, values.sizes + from);
    if (m_ColorModule->enabled)
        m_ColorModule->Update(particles, values.colors, from, to);
    if (m_ColorBySpeedModule->enabled)
        m_ColorBySpeedModule->Update(particles, values.colors, from, to);
    if (m_SizeModule->enabled)
        m_SizeModule->Update(particles, values.sizes, from, to);
    if (m_SizeBySpeedModule->enabled)
        m_SizeBySpeedModule->Update(particles, values.sizes, from, to);
    // The array may first appear at a later range: with from = 100, entries 0 to 99 are set to 0
    // and the module writes the rest of its range. Once it exists, a range without the module must
    // write zeros itself, as its entries are otherwise uninitialised.
    if (m_UVModule->enabled)
    {
        values.CreateSheetIndex(from);
        m_UVModule->Update(particles, values.sheetIndex, from, to);
    }
    else if (values.sheetIndex != nullptr)
        std::fill(values.sheetIndex + from, values.sheetIndex + to, 0.0f);
}

Matrix4x4f ParticleSystem::GetLocalToWorldNoScale() const
{
    // Without a game object or transform the result is the identity, so callers needn't check.
    GameObject* gameObject = GetGameObject();
    if (Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr)
        return transform->GetLocalToWorldMatrixNoScale();
    Matrix4x4f identity;
    identity.SetIdentity();
    return identity;
}

void ParticleSystem::GetNumTiles(int& x, int& y) const
{
    // One tile each way means the whole texture, the answer while the module is off.
    x = y = 1;
    if (m_UVModule->enabled)
        m_UVModule->GetTiles(x, y);
}

void ParticleSystem::EnsureAxisOfRotation()
{
    // Both stores are switched together, so live and staging particles agree on having the axis.
    m_Particles.SetUsesAxisOfRotation();
    m_StagingParticles.SetUsesAxisOfRotation();
}

ParticleSystemRenderer* ParticleSystem::GetRenderer() const
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? static_cast<ParticleSystemRenderer*>(
                                       gameObject->QueryComponentOfClass(ParticleSystemRenderer::kClassID))
                                 : nullptr;
}

void ParticleSystem::CacheRendererSettings()
{
    // A missing renderer counts as not stretched with zero scales, so a removed renderer leaves no
    // old settings behind.
    const ParticleSystemRenderer* renderer = GetRenderer();
    m_RendererSettings.stretched = renderer != nullptr && renderer->GetRenderMode() == kParticleRenderStretch;
    m_RendererSettings.velocityScale = renderer != nullptr ? renderer->GetVelocityScale() : 0.0f;
    m_RendererSettings.lengthScale = renderer != nullptr ? renderer->GetLengthScale() : 0.0f;
}

void ParticleSystem::DidModifyMesh()
{
    // A running job may be reading the caches the rebuild replaces.
    SyncJobs();
    m_ShapeModule.RebuildMeshCache();
}

void ParticleSystem::DidDeleteMesh()
{
    // As with a rebuild, a job may still be reading the mesh data that is dropped here.
    SyncJobs();
    m_ShapeModule.ClearMesh();
}

// Empties the plane cache of every loaded particle system, not just one, after waiting for jobs
// that may be using them.
void ParticleSystem::DropCollisionPlaneCaches()
{
    SyncJobs();
    dynamic_array<Object*> systems(kMemTempAlloc);
    Object::FindObjectsOfClass(kClassID, &systems, false);
    for (Object* object : systems)
        static_cast<ParticleSystem*>(object)->m_CollisionModule->planeCache.Clear();
}

void RegisterClass_ParticleSystem()
{
    // The base class must be registered before the class that names it as its parent.
    if (!Object::IsClassIDRegistered(Component::kClassID))
        RegisterClass_Component();
    Object::RegisterClass(ParticleSystem::kClassID, Component::kClassID, "ParticleSystem", sizeof(ParticleSystem),
                          CreateObjectOfClass<ParticleSystem>, false);
}

void InitializeClass_ParticleSystem()
{
    // Without these handlers the shape module would keep using data cached from a mesh that has
    // changed or gone.
    RegisterMessageHandler<&ParticleSystem::DidModifyMesh>(kOnDidModifyMesh);
    RegisterMessageHandler<&ParticleSystem::DidDeleteMesh>(kOnDidModifyMeshDelete);
}
