#include "Runtime/Particles/ParticleSystem.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/TransferFunctions.h"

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
    m_InitialModule.ResetSeed(*m_MainSettings);
    m_ShapeModule.AwakeAfterLoad(this, *m_MainSettings);
}

void ParticleSystem::Play(bool)
{
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    m_RunState->stopEmitting = false;
    m_RunState->playing = true;
}

void ParticleSystem::Stop()
{
    m_RunState->needRestart = true;
    m_RunState->stopEmitting = true;
    if (m_Particles.empty())
        m_RunState->playing = false;
}

void ParticleSystem::ComputeEmission(float t0, float t1, float dt, uint32_t& total, uint32_t& rateCount)
{
    total = rateCount = 0;
    if (!m_EmissionModule.enabled)
        return;
    m_EmissionModule.Emit(m_RunState->emissionState, total, rateCount, m_RunState->emitterVelocity, t0, t1, dt,
                          m_MainSettings->lengthInSec);
}

bool ParticleSystem::IsProcedural() const
{
    if (!m_MainSettings->moveWithTransform)
        return false;
    const int lifetimeMode = m_InitialModule.startLifetime.minMaxState;
    if (lifetimeMode != kMinMaxCurveConstant && lifetimeMode != kMinMaxCurveCurve)
        return false;
    if (m_EmissionModule.m_Type == kEmissionTypeDistance)
        return false;
    if (m_ExternalForcesModule->enabled || m_ClampVelocityModule->enabled || m_RotationBySpeedModule->enabled ||
        m_CollisionModule->enabled || m_SubModule->enabled)
        return false;
    if (m_RotationModule->enabled && !m_RotationModule->curve.CanBuildSegmented())
        return false;
    if (m_VelocityModule->enabled &&
        !(m_VelocityModule->x.CanBuildSegmented() && m_VelocityModule->y.CanBuildSegmented() &&
          m_VelocityModule->z.CanBuildSegmented()))
        return false;
    if (m_ForceModule->enabled &&
        (m_ForceModule->randomizePerFrame ||
         !(m_ForceModule->x.CanBuildSegmented() && m_ForceModule->y.CanBuildSegmented() &&
           m_ForceModule->z.CanBuildSegmented())))
        return false;
    return true;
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

void ParticleSystem::DidModifyMesh()
{
    // A running job may be reading the caches the rebuild replaces.
    SyncJobs();
    m_ShapeModule.RebuildMeshCache();
}

void ParticleSystem::DidDeleteMesh()
{
    SyncJobs();
    m_ShapeModule.ClearMesh();
}

void RegisterClass_ParticleSystem()
{
    if (!Object::IsClassIDRegistered(Component::kClassID))
        RegisterClass_Component();
    Object::RegisterClass(ParticleSystem::kClassID, Component::kClassID, "ParticleSystem", sizeof(ParticleSystem),
                          CreateObjectOfClass<ParticleSystem>, false);
}

void InitializeClass_ParticleSystem()
{
    RegisterMessageHandler<&ParticleSystem::DidModifyMesh>(kOnDidModifyMesh);
    RegisterMessageHandler<&ParticleSystem::DidDeleteMesh>(kOnDidModifyMeshDelete);
}
