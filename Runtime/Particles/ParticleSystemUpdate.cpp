// The particle systems' frame: the global update list, one job per listed system on the job
// scheduler (systems that collide with the world in group A, finished before the late update; the
// rest in group B, finished by SyncJobs), the sub-steps of a frame, emission inside a step, the
// module call order of a step and the main-thread end of the frame.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemHost.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

namespace {

/// No step is longer than this; a longer frame is cut into equal steps.
const float kMaxStepLength = 0.03f;
/// Steps shorter than this are not taken.
const float kMinStepLength = 0.00001f;
/// The collision quality that collides with the world every fifth frame.
const int kCollisionQualityLowInterval = 4;


}  // namespace

/// The listed systems and the frame's job groups. Main thread only.
struct ParticleSystemUpdateList {
    // Each listed system stores its own slot here in m_UpdateListIndex, so Add() and Remove() take
    // constant time. The order is not stable, because a removal moves the last entry.
    dynamic_array<ParticleSystem*> systems{kMemDynamicArray};
    // Group handles of the running frame, with -1 for no open group. BeginUpdateAll() waits for
    // groupA and resets it before returning, while groupB stays open until SyncJobs().
    int groupA = -1;
    int groupB = -1;
    // Set once a frame has begun and cleared by SyncJobs(). It marks that FrameFinish() is still
    // owed to the listed systems, whether or not a scheduler ran them.
    bool jobsPending = false;
    /// The delta time the pending jobs were started with.
    float jobsDeltaTime = 0.0f;
    // Overrides the scheduler from GetJobScheduler() while it is not null.
    JobScheduler* scheduler = nullptr;

    ParticleSystemUpdateList() { systems.reserve(32); }

    static void Add(ParticleSystem& system);
    static void Remove(ParticleSystem& system);
    static int SimulateJob(void* userData);
    static void AssignCollisionBudgets(dynamic_array<ParticleSystem*>& systems);
    static bool CollidesWithWorldNow(ParticleSystem& system);
};

namespace {

ParticleSystemUpdateList& GetList()
{
    static ParticleSystemUpdateList s_List;
    return s_List;
}

JobScheduler* GetScheduler()
{
    ParticleSystemUpdateList& list = GetList();
    return list.scheduler != nullptr ? list.scheduler : GetJobScheduler();
}

bool IsGameObjectActive(const ParticleSystem& system)
{
    const GameObject* gameObject = system.GetGameObject();
    return gameObject != nullptr && gameObject->IsActive();
}

// The collision events of the frame as (particle system's game object, hit body) pairs; the
// messages go out after the update list was walked, so that a script that destroys or
// deactivates systems cannot change the list under the walk.
struct CollisionMessage {
    // Instance IDs instead of pointers, because a handler that runs earlier in the same batch can
    // destroy either object. SendCollisionMessage() looks both up again.
    int32_t systemGameObject;
    int32_t body;
};

// Turns the system's events into messages and drops a body that repeats the last one recorded.
// Only neighbouring repeats merge: bodies 5, 5, 7, 5 give three messages, for 5, 7 and 5. A body
// that no longer resolves to a component on a game object is skipped.
void CollectCollisionMessages(ParticleSystem& system, std::vector<CollisionMessage>& messages)
{
    const dynamic_array<ParticleCollisionEvent>& events = system.GetParticles().GetCollisionEventsToSend();
    int32_t last = -1;
    for (const ParticleCollisionEvent& event : events)
    {
        if (event.bodyInstanceID == last)
            continue;
        Object* object = InstanceIDMap::Lookup(event.bodyInstanceID);
        Component* component = object != nullptr && object->IsDerivedFrom(Component::kClassID)
                                   ? static_cast<Component*>(object)
                                   : nullptr;
        if (component == nullptr || component->GetGameObject() == nullptr)
            continue;
        messages.push_back(CollisionMessage{system.GetGameObjectInstanceID(), event.bodyInstanceID});
        last = event.bodyInstanceID;
    }
}

void SendCollisionMessage(const CollisionMessage& message)
{
    // Either side may be gone by now: an earlier handler can destroy it.
    GameObject* systemObject = dynamic_cast<GameObject*>(InstanceIDMap::Lookup(message.systemGameObject));
    Component* body = dynamic_cast<Component*>(InstanceIDMap::Lookup(message.body));
    GameObject* other = body != nullptr ? body->GetGameObject() : nullptr;
    if (systemObject == nullptr || other == nullptr)
        return;
    // The ID is taken before the first message goes out, since its handler may destroy the other
    // object and leave the pointer dangling. Both sides are then looked up again, and the second
    // message is dropped if either is gone.
    const int32_t otherID = other->GetInstanceID();
    MessageData toSystem(kGameObjectClassID, other);
    systemObject->SendEngineMessage(kOnParticleCollision, toSystem);
    systemObject = dynamic_cast<GameObject*>(InstanceIDMap::Lookup(message.systemGameObject));
    other = dynamic_cast<GameObject*>(InstanceIDMap::Lookup(otherID));
    if (systemObject == nullptr || other == nullptr)
        return;
    MessageData toOther(kGameObjectClassID, systemObject);
    other->SendEngineMessage(kOnParticleCollision, toOther);
}

}  // namespace

// Job entry point. The delta time and collision budget travel in the system's own fields, so the
// main thread must write both before it submits the job.
int ParticleSystemUpdateList::SimulateJob(void* userData)
{
    ParticleSystem& system = *static_cast<ParticleSystem*>(userData);
    system.FrameSimulate(system.m_JobDeltaTime, false, false, system.m_CollisionBudget);
    return 0;
}

// Whether the system does world collision this frame. m_CollisionQualityCache[2] is the number of
// frames still to wait, so AssignCollisionBudgets() has to refresh the cache for a changed quality
// before asking.
bool ParticleSystemUpdateList::CollidesWithWorldNow(ParticleSystem& system)
{
    const CollisionModule& collision = *system.m_CollisionModule;
    return IsGameObjectActive(system) && collision.enabled && collision.type == kCollideWorld &&
           system.m_CollisionQualityCache[2] == 0;
}

// The budgets of world collision for this frame: a system with high quality collides with all
// its particles; the others share the quality level's raycast budget, evenly first, then what is
// left in list order. Low quality collides every fifth frame.
void ParticleSystemUpdateList::AssignCollisionBudgets(dynamic_array<ParticleSystem*>& systems)
{
    int counted = 0;
    for (ParticleSystem* system : systems)
    {
        // The cache holds the quality last seen, the countdown's reload value and the countdown
        // itself. A change to low quality loads 4, so the system sits out four frames and collides
        // on the fifth. Other qualities load 0 and collide in each frame.
        int* cache = system->m_CollisionQualityCache;
        const int quality = system->m_CollisionModule->quality;
        if (quality != cache[0])
        {
            cache[1] = quality == kCollisionQualityLow ? kCollisionQualityLowInterval : 0;
            cache[2] = cache[1];
            cache[0] = quality;
        }
        system->m_CollisionBudget = 0;
        if (!CollidesWithWorldNow(*system))
            continue;
        if (quality <= kCollisionQualityHigh)
            system->m_CollisionBudget = int(system->m_Particles.size());
        else
            ++counted;
    }
    if (counted > 0)
    {
        // With a budget of 1000 and three systems of 100, 500 and 900 particles, the even share is
        // 333. The first pass grants 100, 333 and 333 and leaves 234. The second pass then gives
        // the 500-particle system its missing 167 and the last one the final 67.
        int remaining = GetParticleRaycastBudget();
        const int share = std::max(remaining / counted, 0);
        auto isShared = [](ParticleSystem& system) {
            return CollidesWithWorldNow(system) && system.m_CollisionModule->quality > kCollisionQualityHigh;
        };
        for (ParticleSystem* system : systems)
        {
            if (!isShared(*system))
                continue;
            system->m_CollisionBudget = std::min(share, int(system->m_Particles.size()));
            remaining = std::max(remaining - system->m_CollisionBudget, 0);
        }
        for (ParticleSystem* system : systems)
        {
            if (!isShared(*system))
                continue;
            const int more = std::min(int(system->m_Particles.size()) - system->m_CollisionBudget, remaining);
            system->m_CollisionBudget += more;
            remaining -= more;
        }
    }
    // The countdowns move only after the budgets are final. CollidesWithWorldNow() reads them in
    // each pass above, and stepping them earlier would change its answer between the passes.
    for (ParticleSystem* system : systems)
    {
        int* cache = system->m_CollisionQualityCache;
        cache[2] = cache[2] == 0 ? cache[1] : cache[2] - 1;
    }
}

void ParticleSystemUpdateList::Add(ParticleSystem& system)
{
    // A listed system is left alone, so adding twice is harmless and no system holds two slots.
    if (system.m_UpdateListIndex >= 0)
        return;
    ParticleSystemUpdateList& list = GetList();
    system.m_UpdateListIndex = int(list.systems.size());
    list.systems.push_back(&system);
}

// Removes by moving the last system into the freed slot, so a loop over the list that removes the
// current entry must visit the same index again. A system that is not listed is ignored.
void ParticleSystemUpdateList::Remove(ParticleSystem& system)
{
    const int index = system.m_UpdateListIndex;
    if (index < 0)
        return;
    ParticleSystemUpdateList& list = GetList();
    ParticleSystem* last = list.systems.back();
    list.systems[size_t(index)] = last;
    last->m_UpdateListIndex = index;
    list.systems.resize_uninitialized(list.systems.size() - 1);
    // This comes after the moved system got its new index: when the removed system is itself the
    // last one, both writes hit the same field and -1 has to win.
    system.m_UpdateListIndex = -1;
}

void ParticleSystem::AddToUpdateList()
{
    ParticleSystemUpdateList::Add(*this);
}

void ParticleSystem::RemoveFromUpdateList()
{
    ParticleSystemUpdateList::Remove(*this);
}

// Null goes back to the scheduler from GetJobScheduler(). Switch only while no frame is pending,
// because SyncJobs() waits for groupB on whichever scheduler is current at that time.
void ParticleSystem::SetJobScheduler(JobScheduler* scheduler)
{
    GetList().scheduler = scheduler;
}

size_t ParticleSystem::GetUpdateListSize()
{
    return GetList().systems.size();
}

// The index must be below GetUpdateListSize(); it is not checked. A system's index can change
// whenever another one is removed.
ParticleSystem* ParticleSystem::GetListedSystem(size_t index)
{
    return GetList().systems[index];
}

void ParticleSystem::BeginUpdateAll()
{
    ParticleSystemUpdateList& list = GetList();
    // A frame started twice (a level load inside the frame) finishes the first one first.
    SyncJobs();
    const float dt = GetParticleFrameDeltaTime();
    // With too short a frame nothing begins and jobsPending stays false, so the next SyncJobs()
    // has no frame to finish.
    if (dt < kMinFrameDeltaTime)
        return;
    // A system whose game object went away or became inactive leaves; the last one moves into its
    // slot and is visited there.
    for (size_t i = 0; i < list.systems.size();)
    {
        ParticleSystem& system = *list.systems[i];
        if (!IsGameObjectActive(system))
        {
            system.RemoveFromUpdateList();
            continue;
        }
        // The flag is set before FrameBegin(), which allocates the queue for deferred emissions
        // only when it finds the flag set.
        system.m_RunState->deferSubEmission = true;
        system.FrameBegin(dt, false);
        ++i;
    }
    // Set on the path without a scheduler too, because SyncJobs() must still call FrameFinish() on
    // the systems simulated right here.
    list.jobsPending = true;
    list.jobsDeltaTime = dt;
    ParticleSystemUpdateList::AssignCollisionBudgets(list.systems);

    // Counts with the same test that picks the group below, so the sizes given to BeginGroup()
    // match the split of the systems.
    int colliding = 0;
    for (ParticleSystem* system : list.systems)
        colliding += system->m_CollisionBudget > 0 ? 1 : 0;
    JobScheduler* scheduler = GetScheduler();
    if (scheduler == nullptr)
    {
        for (ParticleSystem* system : list.systems)
        {
            system->m_JobDeltaTime = dt;
            system->FrameSimulate(dt, false, false, system->m_CollisionBudget);
        }
        return;
    }
    list.groupA = scheduler->BeginGroup(colliding);
    list.groupB = scheduler->BeginGroup(int(list.systems.size()) - colliding);
    for (ParticleSystem* system : list.systems)
    {
        // Written before the submission, as the job may start at once and reads it.
        system->m_JobDeltaTime = dt;
        const int group = system->m_CollisionBudget > 0 ? list.groupA : list.groupB;
        // Without a group (the scheduler's groups all taken) the system is simulated here.
        if (group < 0 || !scheduler->SubmitJob(group, ParticleSystemUpdateList::SimulateJob, system, nullptr))
            system->FrameSimulate(dt, false, false, system->m_CollisionBudget);
    }
    // Systems with a collision budget are done when this returns. The rest may still be running,
    // so their particles must not be touched before SyncJobs().
    if (list.groupA >= 0)
        scheduler->WaitForGroup(list.groupA);
    list.groupA = -1;
}

void ParticleSystem::SyncJobs()
{
    ParticleSystemUpdateList& list = GetList();
    if (!list.jobsPending)
        return;
    if (list.groupB >= 0)
    {
        if (JobScheduler* scheduler = GetScheduler())
            scheduler->WaitForGroup(list.groupB);
        list.groupB = -1;
    }
    // Cleared before the FrameFinish() calls, so a nested SyncJobs() returns at once instead of
    // finishing the frame twice.
    list.jobsPending = false;
    if (list.jobsDeltaTime < kMinFrameDeltaTime)
        return;
    // A system's end of frame may list others (their particles arrive): the size is read again.
    for (size_t i = 0; i < list.systems.size(); ++i)
        list.systems[i]->FrameFinish(false);
}

void ParticleSystem::EndUpdateAll()
{
    // The jobs write the particles and their collision events, so they have to be done before
    // either is read here.
    SyncJobs();
    ParticleSystemUpdateList& list = GetList();
    std::vector<CollisionMessage> messages;
    for (ParticleSystem* system : list.systems)
    {
        const CollisionModule& collision = system->GetCollisionModule();
        if (!IsGameObjectActive(*system) || !collision.enabled || !collision.collisionMessages)
            continue;
        system->m_Particles.SwapCollisionEventBuffers();
        CollectCollisionMessages(*system, messages);
    }
    for (const CollisionMessage& message : messages)
        SendCollisionMessage(message);

    for (size_t i = 0; i < list.systems.size();)
    {
        ParticleSystem& system = *list.systems[i];
        ParticleSystemRunState& state = *system.m_RunState;
        // A system stops once it has been told to emit no more and its last particle is gone.
        // UpdateSteps() sets stopEmitting when a cycle that does not loop reaches its end, and the
        // particles still alive then play out first.
        if (system.m_Particles.empty() && state.playing && state.stopEmitting)
        {
            state.playing = false;
            system.RemoveFromUpdateList();
            continue;
        }
        ++i;
    }
}

// Cuts a long frame into equal steps of at most kMaxStepLength. A scaled time of 0.05 gives
// ceil(0.05 / 0.03) = 2 steps of 0.025. With fixedStep the length does not depend on the frame,
// and time that fills no whole step stays in accumulatedTime.
float ParticleSystem::GetStepLength(bool fixedStep, float scaled)
{
    if (fixedStep)
        return GetParticleFixedDeltaTime();
    if (scaled > kMaxStepLength)
        return scaled / std::ceil(scaled / kMaxStepLength);
    return scaled;
}

// The identity while the particles move with the transform, as they are then kept in the emitter's
// own space. Otherwise the emitter's transform, which places new particles in the world.
Matrix4x4f ParticleSystem::GetEmitterMatrix() const
{
    if (!m_MainSettings->moveWithTransform)
        return m_RunState->localToWorld;
    Matrix4x4f identity;
    identity.SetIdentity();
    return identity;
}

// Moves the staged particles to the end of the main store and empties the staging store. The flags
// passed on are the main store's, which is why FrameBegin() switches optional arrays on in both
// stores.
void ParticleSystem::AppendStagingParticles()
{
    if (m_StagingParticles.empty())
        return;
    const size_t from = m_Particles.size();
    m_Particles.resize(from + m_StagingParticles.size());
    m_Particles.array_append(m_StagingParticles, from, m_Particles.usesAxisOfRotation,
                             m_Particles.numEmitAccumulators > 0);
    m_StagingParticles.resize(0);
}

void ParticleSystem::FrameBegin(float dt, bool fixedStep)
{
    ParticleSystemRunState& state = *m_RunState;
    // Read before the matrix is refreshed, since the emitter's velocity is the difference between
    // the two positions. Moving from x = 1 to x = 1.5 in 0.02 seconds gives 25 units per second.
    const Vector3f previous = state.localToWorld.GetPosition();
    GameObject* gameObject = GetGameObject();
    if (Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr)
    {
        state.localToWorld = transform->GetLocalToWorldMatrixNoScale();
        state.worldToLocal = transform->GetWorldToLocalMatrixNoScale();
        state.emitterScale = transform->GetWorldScaleLossy();
    }
    // The time check also keeps the division away from zero. When it fails, or the system is not
    // playing, the earlier velocity is kept.
    if (state.playing && dt > kMinFrameDeltaTime)
        state.emitterVelocity =
            m_MainSettings->moveWithTransform ? Vector3f::zero : (state.localToWorld.GetPosition() - previous) / dt;

    AppendStagingParticles();
    CacheRendererSettings();
    ParticleSystemRenderer* renderer = GetRenderer();
    if (renderer != nullptr && renderer->GetRenderMode() == kParticleRenderMesh)
        EnsureHierarchyAxisOfRotation(*this);
    // The arrays have to exist before the frame is simulated: Integrate() and StartParticles() use
    // rotationalSpeed as soon as usesRotationalSpeed is set.
    if (m_RotationModule->enabled || m_RotationBySpeedModule->enabled)
    {
        m_Particles.SetUsesRotationalSpeed();
        m_StagingParticles.SetUsesRotationalSpeed();
    }
    if (m_SubModule->enabled)
    {
        const int births = m_SubModule->CountSubEmittersOfKind(kSubEmitterBirth);
        if (births > 0)
        {
            m_Particles.SetUsesEmitAccumulator(births);
            m_StagingParticles.SetUsesEmitAccumulator(births);
        }
    }
    // Builds the tables that KillParticle() reads for death emission. They last until
    // FrameFinish() releases them, and the returned count helps to size the deferred queue.
    const int subEmitters = BuildSubEmitterTables();
    if (state.deferSubEmission)
        AllocateDeferredEmissions(subEmitters, dt, fixedStep);
    if (m_CollisionModule->enabled)
        m_CollisionModule->PrepareFrame(*m_MainSettings, state);
    if (m_ExternalForcesModule->enabled)
        m_ExternalForcesModule->PrepareFrame(state);
}

// Simulates one frame, on a job thread when called through SimulateJob(). The time is scaled by
// the playback speed, with a negative speed taken as 0. A system that is not playing takes no
// steps but still gets its bounds updated.
void ParticleSystem::FrameSimulate(float dt, bool fixedStep, bool procedural, int collisionBudget)
{
    ParticleSystemRunState& state = *m_RunState;
    state.collisionBudget = collisionBudget;
    const float scaled = std::max(m_MainSettings->speed, 0.0f) * dt;
    const float h = GetStepLength(fixedStep, scaled);
    // Written as a negated comparison so that a NaN step is refused along with one that is too
    // short. At speed 0 without a fixed step, h is 0 and the frame ends here.
    if (!(h >= kMinStepLength))
        return;
    if (state.playing)
    {
        state.accumulatedTime += scaled;
        // Distance emission happens once per frame, before the steps, and UpdateSteps() skips it
        // for that reason. The end time wraps in a looping system: t = 4.9 plus 0.3 in a cycle of
        // 5 gives 0.2. Without looping it stops at 5.
        if (m_EmissionModule.m_Type == kEmissionTypeDistance)
        {
            float end = state.t + state.accumulatedTime;
            const float length = m_MainSettings->lengthInSec;
            end = m_MainSettings->looping ? std::fmod(end, length) : std::min(end, length);
            uint32_t total = 0, rateCount = 0;
            ComputeEmission(state.t, end, scaled, total, rateCount);
            Emit(total, rateCount, end, scaled, 0.0f);
        }
        UpdateSteps(h, procedural);
        if (procedural)
            CreateProceduralParticles();
    }
    UpdateBounds();
}

void ParticleSystem::AdvanceTime(float h)
{
    ParticleSystemRunState& state = *m_RunState;
    const float length = m_MainSettings->lengthInSec;
    state.t += h;
    // The queued records' particles catch up with the rest of the frame when they are replayed.
    for (int i = 0; i < state.deferredEmissionCount; ++i)
        state.deferredEmissions[i].age += h;
    if (m_MainSettings->looping)
    {
        // One subtraction is enough as long as a step is no longer than the cycle. With a length
        // of 5, t = 4.99 and h = 0.025, the time becomes 0.015 and one more loop is counted. A
        // time equal to the length does not wrap until the next step.
        if (state.t > length)
        {
            state.t -= length;
            state.loopCount += 1;
        }
    }
    else
        state.t = std::min(state.t, length);
}

void ParticleSystem::UpdateSteps(float h, bool procedural)
{
    ParticleSystemRunState& state = *m_RunState;
    // The start delay uses up frame time before any step is taken. A delay of 0.5 with 0.02
    // accumulated leaves 0.48 and no time to simulate. A delay of 0.01 with 0.02 accumulated ends
    // and leaves 0.01 for the steps.
    if (state.delayLeft > 0.0f)
    {
        if (state.delayLeft > state.accumulatedTime)
        {
            state.delayLeft -= state.accumulatedTime;
            state.accumulatedTime = 0.0f;
        }
        else
        {
            state.accumulatedTime -= state.delayLeft;
            state.delayLeft = 0.0f;
        }
    }
    if (state.accumulatedTime < h)
        return;
    const int steps = int(state.accumulatedTime / h);
    for (int i = 0; state.accumulatedTime >= h; ++i)
    {
        const float t0 = state.t;
        AdvanceTime(h);
        // Both flags are set before the emission below, so the step that reaches the end of the
        // cycle emits nothing.
        if (!m_MainSettings->looping && state.t >= m_MainSettings->lengthInSec)
        {
            state.needRestart = true;
            state.stopEmitting = true;
        }
        // Whole steps of this frame that follow the current one: for two steps, 1 and then 0.
        // StartParticles() uses it to move a new particle back along the emitter's path.
        const float stepsRemaining = float(steps - 1 - i);
        if (procedural)
        {
            for (EmissionBatch& batch : state.proceduralEmissions)
                batch.age += h;
        }
        else
            UpdateStep(m_Particles, 0, h);
        // Emission follows the update of the existing particles. StartParticles() already
        // simulates the new ones for their part of the step, so emitting first would move them
        // twice. A procedural batch likewise must not age by the step that created it.
        if (!state.stopEmitting && m_EmissionModule.m_Type != kEmissionTypeDistance)
        {
            uint32_t total = 0, rateCount = 0;
            ComputeEmission(t0, state.t, h, total, rateCount);
            if (procedural)
                RecordProceduralBatch(total, rateCount, h);
            else
                Emit(total, rateCount, state.t, h, stepsRemaining);
        }
        state.accumulatedTime -= h;
        AppendStagingParticles();
        // Bounds are refreshed between steps only if another step follows and external forces are
        // enabled. The last refresh of the frame is left to FrameSimulate().
        if (!procedural && state.accumulatedTime >= h && m_ExternalForcesModule->enabled)
            UpdateBounds();
    }
}

void ParticleSystem::UpdateStep(ParticleSystemParticles& particles, size_t fromIndex, float dt)
{
    PreIntegrationUpdate(particles, fromIndex, particles.size(), dt);
    Integrate(particles, fromIndex, dt);
    PostIntegrationUpdate(particles, fromIndex, dt);
}

// Runs the modules that work before the move on particles fromIndex to toIndex, excluding toIndex.
// The order matters because each module works on what the earlier ones left: the clamp follows
// velocity and forces, and rotation by speed follows the clamp. StartParticles() calls this for
// one particle at a time.
void ParticleSystem::PreIntegrationUpdate(ParticleSystemParticles& particles, size_t fromIndex, size_t toIndex,
                                          float dt)
{
    const ParticleSystemMainSettings& main = *m_MainSettings;
    const ParticleSystemRunState& state = *m_RunState;
    m_InitialModule.Update(main, state, particles, fromIndex, toIndex, dt);
    if (m_RotationModule->enabled)
        m_RotationModule->Update(main, state, particles, fromIndex, toIndex);
    if (m_VelocityModule->enabled)
        m_VelocityModule->Update(main, state, particles, fromIndex, toIndex);
    if (m_ForceModule->enabled)
        m_ForceModule->Update(main, state, particles, fromIndex, toIndex, dt);
    if (m_ExternalForcesModule->enabled)
        m_ExternalForcesModule->Update(main, state, particles, fromIndex, toIndex, dt);
    if (m_ClampVelocityModule->enabled)
        m_ClampVelocityModule->Update(main, state, particles, fromIndex, toIndex);
    if (m_RotationBySpeedModule->enabled)
        m_RotationBySpeedModule->Update(main, state, particles, fromIndex, toIndex);
}

void ParticleSystem::Integrate(ParticleSystemParticles& particles, size_t fromIndex, float dt)
{
    size_t end = particles.size();
    // A dead particle's slot is filled with the last one, so i stays put and the moved particle
    // gets its own ageing there. A lifetime of exactly 0 survives the step. Particle order is not
    // kept.
    for (size_t i = fromIndex; i < end;)
    {
        particles.lifetime[i] -= dt;
        if (particles.lifetime[i] < 0.0f)
            KillParticle(particles, i, end);
        else
            ++i;
    }
    // The store shrinks before the move and before PostIntegrationUpdate(), which takes its range
    // from particles.size().
    particles.resize(end);
    // animatedVelocity is added for the move alone and is not folded into velocity, so it does not
    // build up from step to step.
    for (size_t i = fromIndex; i < end; ++i)
        particles.position[i] += (particles.velocity[i] + particles.animatedVelocity[i]) * dt;
    if (particles.usesRotationalSpeed)
    {
        for (size_t i = fromIndex; i < end; ++i)
            particles.rotation[i] += particles.rotationalSpeed[i] * dt;
    }
}

void ParticleSystem::PostIntegrationUpdate(ParticleSystemParticles& particles, size_t fromIndex, float dt)
{
    if (m_SubModule->enabled)
        m_SubModule->Update(*this, *m_RunState, particles, fromIndex, particles.size(), dt);
    if (m_CollisionModule->enabled)
        m_CollisionModule->Update(*this, *m_MainSettings, *m_RunState, particles, fromIndex, dt);
}

// Takes particle i out by copying the last one over it and lowering end. The caller has to resize
// the store to end afterwards.
void ParticleSystem::KillParticle(ParticleSystemParticles& particles, size_t i, size_t& end)
{
    // A dying particle emits the death sub-emitters' bursts at cycle time 0.
    const SubEmitterTable& deaths = m_RunState->subEmitterTables[kSubEmitterDeath];
    for (int j = 0; j < deaths.count; ++j)
    {
        // A fresh state for each sub-emitter, so no fractional particle carries over from one
        // death to another.
        EmissionState emission;
        TriggerSubEmission(emission, deaths.entries[j], kSubEmitterDeath, j, particles, i, 0.0f,
                           kSubEmitterEventTimeSpan, 1.0f);
    }
    // This comes after the sub-emitters were triggered, because they read particle i, which is
    // overwritten here.
    particles.element_assign(i, end - 1);
    end -= 1;
}

void ParticleSystem::Emit(uint32_t total, uint32_t rateCount, float t, float dt, float stepsRemaining)
{
    if (total == 0)
        return;
    const size_t old = m_Particles.size();
    const size_t capacity = size_t(std::max(m_InitialModule.maxNumParticles, 0));
    // New particles beyond the limit are dropped: 95 alive, 10 requested and a limit of 100 start
    // only five. If more are alive than the limit allows, the store is cut down to it, and the
    // minimum below keeps the range of new particles empty instead of past the end.
    const size_t count = std::min(old + size_t(total), capacity);
    m_Particles.resize(count);
    const size_t fromIndex = std::min(old, count);
    StartParticles(m_RunState->emissionState, m_RunState->emitterVelocity, GetEmitterMatrix(), m_Particles, fromIndex,
                   dt, t, rateCount, stepsRemaining);
}

// Sets up the particles from fromIndex to the end of the store, then simulates each for the part
// of the step it has already lived. The new range must be the tail of the store, since a particle
// that dies at birth is replaced by the last one.
void ParticleSystem::StartParticles(const EmissionState& emissionState, const Vector3f& emitterVelocity,
                                    const Matrix4x4f& emitterMatrix, ParticleSystemParticles& particles,
                                    size_t fromIndex, float dt, float t, uint32_t rateCount, float stepsRemaining)
{
    m_InitialModule.Start(*m_MainSettings, *m_RunState, particles, emitterMatrix, fromIndex, t);
    if (m_ShapeModule.enabled)
        m_ShapeModule.Start(*m_MainSettings, *m_RunState, particles, emitterMatrix, fromIndex);

    const float normalizedTime = t / m_MainSettings->lengthInSec;
    const float inherit = m_InitialModule.inheritVelocity;
    size_t count = particles.size();
    for (size_t i = fromIndex; i < count; ++i)
    {
        // The velocity left by the start modules is multiplied by the start speed, chosen with the
        // particle's own seed, before the inherited share of the emitter's velocity is added. That
        // share is therefore not scaled by the start speed.
        const float r = ParticleRandomFloat(particles.randomSeed[i], kParticleRandomStartSpeed);
        particles.velocity[i] =
            particles.velocity[i] * m_InitialModule.startSpeed.Evaluate(normalizedTime, r) + emitterVelocity * inherit;
    }

    // Each new particle is simulated for its share of the step: rate particle k has lived
    // frac = (k + remainder) * interval of it, a burst particle none. The emitter's movement over
    // the frame is taken off its position. The walk goes from the last new particle back, so that
    // a particle dying at birth is replaced by one already started: walking forwards, the last
    // particle moved into the dead one's slot would be simulated for that slot's share instead of
    // its own (the age of another particle).
    for (size_t i = count; i-- > fromIndex;)
    {
        // With an interval of 0.5 and a remainder of 0.25, rate particles 0 and 1 get shares of
        // 0.125 and 0.625. In a step of 0.02 they have lived 0.0025 and 0.0125 seconds.
        const size_t k = i - fromIndex;
        const float frac = k < rateCount ? std::min(std::max((float(k) + emissionState.remainder) *
                                                                 emissionState.interval,
                                                             0.0f),
                                                    1.0f)
                                         : 0.0f;
        const float partial = frac * dt;
        PreIntegrationUpdate(particles, i, i + 1, partial);
        // New particles start at the emitter's position at the end of the frame, so they are moved
        // back to where it was at their birth. With a share of 0.5, one step remaining, dt = 0.01
        // and 10 units per second, that is 1.5 * 0.01 * 10 = 0.15 units.
        particles.position[i] -= emitterVelocity * ((frac + stepsRemaining) * dt);
        particles.lifetime[i] -= partial;
        if (particles.lifetime[i] < 0.0f)
        {
            KillParticle(particles, i, count);
            particles.resize(count);
            continue;
        }
        particles.position[i] += (particles.velocity[i] + particles.animatedVelocity[i]) * partial;
        if (particles.usesRotationalSpeed)
            particles.rotation[i] += particles.rotationalSpeed[i] * partial;
        if (m_SubModule->enabled)
            m_SubModule->Update(*this, *m_RunState, particles, i, i + 1, partial);
    }
}

void ParticleSystem::FrameFinish(bool)
{
    // The queued emissions are replayed while the sub-emitter tables still exist, and the staged
    // particles are appended before the bounds are computed so that they count.
    ReplayDeferredEmissions();
    ReleaseSubEmitterTables();
    CollisionModule::EndFrame(*m_RunState);
    ExternalForcesModule::EndFrame(*m_RunState);
    AppendStagingParticles();
    if (ParticleSystemRenderer* renderer = GetRenderer())
    {
        // An inverted, empty box to start from; ComputeHierarchyBounds() replaces it with the
        // root's bounds and merges the children in. The result is passed on as centre and half
        // size: 1 to 3 on an axis becomes centre 2 and extent 1.
        const float infinity = std::numeric_limits<float>::infinity();
        Vector3f min(infinity, infinity, infinity);
        Vector3f max(-infinity, -infinity, -infinity);
        ComputeHierarchyBounds(*this, min, max);
        renderer->SetLocalBounds(AABB((min + max) * 0.5f, (max - min) * 0.5f));
    }
}

void CleanupClass_ParticleSystem()
{
    // Running jobs hold pointers to the listed systems, so they have to finish before the list is
    // emptied.
    ParticleSystem::SyncJobs();
    ParticleSystemUpdateList& list = GetList();
    while (!list.systems.empty())
        ParticleSystemUpdateList::Remove(*list.systems.back());
}
