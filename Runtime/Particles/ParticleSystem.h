// ParticleSystem (class 198): the component that owns one particle effect: its main settings, its
// sixteen modules, its two particle stores and its run state, and their serialized form. Every
// transfer ends with the modules' consistency clamps, so loaded data is always in range.
// Main thread only, except the modules' per-step work in the system's own job.
#pragma once

#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Particles/ClampVelocityModule.h"
#include "Runtime/Particles/CollisionModule.h"
#include "Runtime/Particles/ColorModules.h"
#include "Runtime/Particles/EmissionModule.h"
#include "Runtime/Particles/ExternalForcesModule.h"
#include "Runtime/Particles/ForceModule.h"
#include "Runtime/Particles/InitialModule.h"
#include "Runtime/Particles/ParticleSystemMainSettings.h"
#include "Runtime/Particles/ParticleSystemParticles.h"
#include "Runtime/Particles/ParticleSystemRunState.h"
#include "Runtime/Particles/RotationModules.h"
#include "Runtime/Particles/ShapeModule.h"
#include "Runtime/Particles/SizeModules.h"
#include "Runtime/Particles/SubEmitterEmission.h"
#include "Runtime/Particles/SubModule.h"
#include "Runtime/Particles/UVModule.h"
#include "Runtime/Particles/VelocityModule.h"

class JobScheduler;
class ParticleSystemRenderer;
struct ParticleRenderValues;

class ParticleSystem : public Component {
public:
    typedef Component Super;
    enum { kClassID = kParticleSystemClassID };

    explicit ParticleSystem(MemoryLabel label);
    /// Waits for the frame's jobs and leaves the update list first.
    ~ParticleSystem() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// Reseeds the initial and shape modules and links the shape module's mesh; on an active game
    /// object takes the emitter's transform and, in play mode, plays when it plays on awake.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// The component's creation: the game object gets a ParticleSystemRenderer when it has none.
    void ResetToDefaults() override;
    /// Waits for the jobs, stops, clears and leaves the update list.
    void Deactivate(int mode) override;

    // Play state (main thread).
    /// Nothing while the game object is missing or inactive; else plays, restarting the cycle
    /// unless a completed Simulate left it where it is.
    void Play(bool autoPrewarm);
    /// Stops emitting; the particles live on, and the system stops once none is left.
    void Stop();
    /// Empties both particle stores; a stopping system stops. With updateNow the bounds and the
    /// end of the frame are done at once.
    void Clear(bool updateNow);
    /// Runs t seconds at the fixed time step (with restart from a fresh cycle, limited to what can
    /// still be alive) and leaves the system paused.
    void Simulate(float t, bool restart);
    /// A looping system that prewarms starts as if it had run for a whole lifetime.
    void Prewarm();
    /// An invisible procedural system drops its particles and stops simulating.
    void Cull();
    /// A culled system back in view is rebuilt for the time it was culled.
    void CheckCulled();
    /// The renderer's visibility changed; inScene tells whether it is still in the renderer scene.
    void RendererBecameVisible();
    void RendererBecameInvisible(bool inScene);

    bool IsPlaying() const { return m_RunState->playing; }
    bool IsStopEmitting() const { return m_RunState->stopEmitting; }
    bool IsCulled() const { return m_RunState->culled; }
    /// Whether the system is in the update list.
    bool IsListed() const { return m_UpdateListIndex >= 0; }

    // The frame pipeline (ParticleSystemUpdate.cpp).
    /// Starts one job per listed system for the frame's delta time; main thread, after the
    /// behaviours' update.
    static void BeginUpdateAll();
    /// Completes the jobs, delivers the collision messages and unlists the systems that stopped
    /// and have no particle left; main thread, after the late update.
    static void EndUpdateAll();
    /// Waits for the frame's jobs and finishes their systems' frame; every main-thread reader and
    /// writer of a system calls it first.
    static void SyncJobs();
    /// The scheduler the jobs go to; null: the engine's. Tests choose their worker count with it.
    static void SetJobScheduler(JobScheduler* scheduler);
    /// Empties every system's collision plane cache: the world its planes came from is gone
    /// (level load). Main thread.
    static void DropCollisionPlaneCaches();
    /// The listed systems (tests).
    static size_t GetUpdateListSize();
    static ParticleSystem* GetListedSystem(size_t index);

    /// The three phases of one system's frame: main thread, job (or inline), main thread.
    void FrameBegin(float dt, bool fixedStep);
    void FrameSimulate(float dt, bool fixedStep, bool procedural, int collisionBudget);
    void FrameFinish(bool fixedStep);
    /// The sub-step length for a frame of `scaled` seconds: the fixed time step, or the frame cut
    /// into equal steps of at most 0.03 s.
    static float GetStepLength(bool fixedStep, float scaled);

    /// The particles to create for the cycle interval [t0, t1) that took dt seconds: (0, 0) while
    /// the emission module is disabled.
    void ComputeEmission(float t0, float t1, float dt, uint32_t& total, uint32_t& rateCount);

    // The modules' per-step work on particles (the sub-emitter and collision modules).
    /// Removes particle i of [.., end): the death sub-emitters fire for it, then the last one
    /// takes its slot and end shrinks.
    void KillParticle(ParticleSystemParticles& particles, size_t i, size_t& end);
    /// Fires one sub-emitter of the frame's tables for particle i of `particles` over the cycle
    /// interval [fromT, min(fromT + dt, length)): the child's particles are created at once, or,
    /// during the frame's jobs, queued until the frame ends (dropped when the queue is full).
    void TriggerSubEmission(EmissionState& emissionState, const SubEmitterEntry& entry, int kind, int index,
                            const ParticleSystemParticles& particles, size_t i, float fromT, float dt, float length);
    /// Creates a record's particles in this system (a sub-emitter), in its staging store or its
    /// main store, and ages them by the record's age. Main thread.
    void EmitFromRecord(const SubEmitterRecord& record, bool toStaging);
    /// The records queued this frame (tests).
    int GetDeferredEmissionCount() const { return m_RunState->deferredEmissionCount; }

    // Bounds, prewarm and the procedural path (ParticleSystemBounds.cpp).
    /// Whether the system's motion has a closed form: local-space simulation, no random
    /// lifetime, time emission, none of the modules that need stepping, and every curve of the
    /// rotation, velocity and force modules in use fits a segmented cubic.
    bool IsProcedural() const;
    /// Procedural and not changed since: not stretched, supportsProcedural and not dirty.
    bool CanRunProcedurally() const;
    /// The particle bounds in the particles' space: measured over the positions, or predicted
    /// from the curve ranges for a system that runs procedurally.
    void UpdateBounds();
    /// The span to simulate for t seconds and the cycle time it starts at; false (after the
    /// precision error for spans the floats cannot step) when nothing can be simulated.
    bool ComputePrewarmStart(float t, float& span);
    /// The longest lifetime down the chains of sub-emitters, starting with lifeSoFar.
    float SubEmitterChainLifetime(float lifeSoFar) const;

    /// All sixteen module clamps and the main block's.
    void CheckConsistency();

    /// The drawing values of particles[from, to) of a store holding this system's particles: their
    /// own colours and sizes through the enabled colour and size modules, then the texture
    /// sheet's positions (made on first use; zeroed while the sheet module is off). Main thread.
    void UpdateRenderValues(const ParticleSystemParticles& particles, ParticleRenderValues& values, size_t from,
                            size_t to) const;
    /// The transform's local-to-world matrix without scale as it stands (identity without one):
    /// where particles in local space are drawn.
    Matrix4x4f GetLocalToWorldNoScale() const;
    /// The texture sheet's tiles: 1 by 1 unless the sheet module is enabled.
    void GetNumTiles(int& x, int& y) const;
    /// Both stores get axes of rotation.
    void EnsureAxisOfRotation();

    // The mesh of the shape module changed or goes away.
    void DidModifyMesh();
    void DidDeleteMesh();

    /// The game object's ParticleSystemRenderer, or null. Main thread.
    ParticleSystemRenderer* GetRenderer() const;
    /// Takes the renderer's stretch settings for the frame's job, which must not look up
    /// components. Main thread; FrameBegin and every main-thread reader of them call it.
    void CacheRendererSettings();

    ParticleSystemMainSettings& GetMainSettings() { return *m_MainSettings; }
    const ParticleSystemMainSettings& GetMainSettings() const { return *m_MainSettings; }
    ParticleSystemRunState& GetRunState() { return *m_RunState; }
    const ParticleSystemRunState& GetRunState() const { return *m_RunState; }
    ParticleSystemParticles& GetParticles() { return m_Particles; }
    const ParticleSystemParticles& GetParticles() const { return m_Particles; }
    ParticleSystemParticles& GetStagingParticles() { return m_StagingParticles; }

    InitialModule& GetInitialModule() { return m_InitialModule; }
    const InitialModule& GetInitialModule() const { return m_InitialModule; }
    ShapeModule& GetShapeModule() { return m_ShapeModule; }
    EmissionModule& GetEmissionModule() { return m_EmissionModule; }
    SizeModule& GetSizeModule() { return *m_SizeModule; }
    RotationModule& GetRotationModule() { return *m_RotationModule; }
    ColorModule& GetColorModule() { return *m_ColorModule; }
    UVModule& GetUVModule() { return *m_UVModule; }
    VelocityModule& GetVelocityModule() { return *m_VelocityModule; }
    ForceModule& GetForceModule() { return *m_ForceModule; }
    ExternalForcesModule& GetExternalForcesModule() { return *m_ExternalForcesModule; }
    ClampVelocityModule& GetClampVelocityModule() { return *m_ClampVelocityModule; }
    SizeBySpeedModule& GetSizeBySpeedModule() { return *m_SizeBySpeedModule; }
    RotationBySpeedModule& GetRotationBySpeedModule() { return *m_RotationBySpeedModule; }
    ColorBySpeedModule& GetColorBySpeedModule() { return *m_ColorBySpeedModule; }
    CollisionModule& GetCollisionModule() { return *m_CollisionModule; }
    SubModule& GetSubModule() { return *m_SubModule; }
    const SubModule& GetSubModule() const { return *m_SubModule; }

    DECLARE_OBJECT_SERIALIZE()

private:
    friend struct ParticleSystemUpdateList;

    // The step loop of a frame and one step (ParticleSystemUpdate.cpp).
    void UpdateSteps(float h, bool procedural);
    void AdvanceTime(float h);
    void UpdateStep(ParticleSystemParticles& particles, size_t fromIndex, float dt);
    void PreIntegrationUpdate(ParticleSystemParticles& particles, size_t fromIndex, size_t toIndex, float dt);
    void Integrate(ParticleSystemParticles& particles, size_t fromIndex, float dt);
    void PostIntegrationUpdate(ParticleSystemParticles& particles, size_t fromIndex, float dt);
    void Emit(uint32_t total, uint32_t rateCount, float t, float dt, float stepsRemaining);
    void StartParticles(const EmissionState& emissionState, const Vector3f& emitterVelocity,
                        const Matrix4x4f& emitterMatrix, ParticleSystemParticles& particles, size_t fromIndex,
                        float dt, float t, uint32_t rateCount, float stepsRemaining);
    void AppendStagingParticles();
    /// The identity for particles in local space, else the emitter's local-to-world matrix.
    Matrix4x4f GetEmitterMatrix() const;

    // The frame's sub-emitter tables and deferred queue (SubEmitterEmission.cpp).
    /// The birth, collision and death tables from the sub-emitter module; their entry count.
    int BuildSubEmitterTables();
    /// The queue for this frame's records: entries times the estimated particle steps, at most
    /// kMaxDeferredSubEmissions.
    void AllocateDeferredEmissions(int entries, float dt, bool fixedStep);
    /// An upper estimate of (particle, step) pairs in a frame of dt seconds.
    int EstimateParticleSteps(float dt, bool fixedStep) const;
    /// Creates the queued records' particles in the children's main stores; empties the queue.
    void ReplayDeferredEmissions();
    void ReleaseSubEmitterTables();

    // Simulate's body and the procedural path (ParticleSystemBounds.cpp).
    void SimulateInternal(float span, bool procedural);
    void RecordProceduralBatch(uint32_t total, uint32_t rateCount, float h);
    void CreateProceduralParticles();
    float SubEmitterChainLifetime(float lifeSoFar, const ParticleSystem** path, int depth) const;

    void AddToUpdateList();
    void RemoveFromUpdateList();

    ParticleSystemParticles m_Particles;
    /// Particles emitted into this system by another system's sub-emitters, merged at fixed points.
    ParticleSystemParticles m_StagingParticles;
    ParticleSystemMainSettings* m_MainSettings;
    ParticleSystemRunState* m_RunState;
    InitialModule m_InitialModule;
    ShapeModule m_ShapeModule;
    EmissionModule m_EmissionModule;
    SizeModule* m_SizeModule;
    RotationModule* m_RotationModule;
    ColorModule* m_ColorModule;
    UVModule* m_UVModule;
    VelocityModule* m_VelocityModule;
    ForceModule* m_ForceModule;
    ExternalForcesModule* m_ExternalForcesModule;
    ClampVelocityModule* m_ClampVelocityModule;
    SizeBySpeedModule* m_SizeBySpeedModule;
    RotationBySpeedModule* m_RotationBySpeedModule;
    ColorBySpeedModule* m_ColorBySpeedModule;
    CollisionModule* m_CollisionModule;
    SubModule* m_SubModule;
    /// The frame delta time handed to this system's job.
    float m_JobDeltaTime = 1.0f;
    /// The last collision quality seen, the frame interval for it and the frames left in it.
    int m_CollisionQualityCache[3] = {0, 0, 0};
    /// Particles that may do world collision this frame.
    int m_CollisionBudget = 0;
    /// Index in the global update list, -1 when not listed.
    int m_UpdateListIndex = -1;
    /// The renderer's settings the bounds and the procedural test read (CacheRendererSettings).
    struct RendererSettings {
        bool stretched = false;
        float velocityScale = 0.0f;
        float lengthScale = 0.0f;
    } m_RendererSettings;
};

template <class TransferFunction>
void ParticleSystem::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    m_MainSettings->Transfer(transfer);
    transfer.Transfer(m_InitialModule, "InitialModule");
    transfer.Transfer(m_ShapeModule, "ShapeModule");
    transfer.Transfer(m_EmissionModule, "EmissionModule");
    transfer.Transfer(*m_SizeModule, "SizeModule");
    transfer.Transfer(*m_RotationModule, "RotationModule");
    transfer.Transfer(*m_ColorModule, "ColorModule");
    transfer.Transfer(*m_UVModule, "UVModule");
    transfer.Transfer(*m_VelocityModule, "VelocityModule");
    transfer.Transfer(*m_ForceModule, "ForceModule");
    transfer.Transfer(*m_ExternalForcesModule, "ExternalForcesModule");
    transfer.Transfer(*m_ClampVelocityModule, "ClampVelocityModule");
    transfer.Transfer(*m_SizeBySpeedModule, "SizeBySpeedModule");
    transfer.Transfer(*m_RotationBySpeedModule, "RotationBySpeedModule");
    transfer.Transfer(*m_ColorBySpeedModule, "ColorBySpeedModule");
    transfer.Transfer(*m_CollisionModule, "CollisionModule");
    transfer.Transfer(*m_SubModule, "SubModule");
    CheckConsistency();
    if constexpr (TransferFunction::kIsReading)
    {
        m_RunState->supportsProcedural = IsProcedural();
        m_RunState->proceduralDirty = true;
    }
}

/// Registers ParticleSystem (class 198) under Component.
void RegisterClass_ParticleSystem();
/// Registers the handlers of the mesh messages the shape module listens to.
void InitializeClass_ParticleSystem();
/// Waits for the jobs and empties the update list (engine shut-down).
void CleanupClass_ParticleSystem();
