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
#include "Runtime/Particles/SubModule.h"
#include "Runtime/Particles/UVModule.h"
#include "Runtime/Particles/VelocityModule.h"

class ParticleSystem : public Component {
public:
    typedef Component Super;
    enum { kClassID = kParticleSystemClassID };

    explicit ParticleSystem(MemoryLabel label);
    ~ParticleSystem() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// Reseeds the initial and shape modules and links the shape module's mesh.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    /// Completes the pending particle update jobs; there are none until the systems simulate.
    static void SyncJobs() {}

    /// Nothing while the game object is missing or inactive; else starts or resumes playing.
    void Play(bool autoPrewarm);
    /// Stops emitting; without live particles the system stops at once.
    void Stop();

    bool IsPlaying() const { return m_RunState->playing; }
    bool IsStopEmitting() const { return m_RunState->stopEmitting; }

    /// The particles to create for the cycle interval [t0, t1) that took dt seconds: (0, 0) while
    /// the emission module is disabled.
    void ComputeEmission(float t0, float t1, float dt, uint32_t& total, uint32_t& rateCount);
    /// Whether the system's motion has a closed form: local-space simulation, no random
    /// lifetime, time emission, none of the modules that need stepping, and every curve of the
    /// rotation, velocity and force modules in use fits a segmented cubic.
    bool IsProcedural() const;

    /// All sixteen module clamps and the main block's.
    void CheckConsistency();

    // The mesh of the shape module changed or goes away.
    void DidModifyMesh();
    void DidDeleteMesh();

    ParticleSystemMainSettings& GetMainSettings() { return *m_MainSettings; }
    const ParticleSystemMainSettings& GetMainSettings() const { return *m_MainSettings; }
    ParticleSystemRunState& GetRunState() { return *m_RunState; }
    const ParticleSystemRunState& GetRunState() const { return *m_RunState; }
    ParticleSystemParticles& GetParticles() { return m_Particles; }
    ParticleSystemParticles& GetStagingParticles() { return m_StagingParticles; }

    InitialModule& GetInitialModule() { return m_InitialModule; }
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

    DECLARE_OBJECT_SERIALIZE()

private:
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
