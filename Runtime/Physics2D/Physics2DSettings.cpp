// The 2D physics settings: defaults, transfer, repair, the layer test and what loading applies to
// the world and to the library's tunables.
#include "Runtime/Physics2D/Physics2DSettings.h"

#include <box2d/b2_body.h>
#include <box2d/b2_common.h>
#include <box2d/b2_world.h>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/MathUtility.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Physics2D/Physics2DLimits.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"

namespace {
// Holds the 2D physics values and pushes them to two places: gravity to the world, and the solver
// tunables to the library's global variables. Values come from SetDefaults, Transfer or the
// setters; CheckConsistency brings the iterations, tunables and matrix size into range, and
// AwakeAfterLoad applies the result. The inline setters change only the field, so a new gravity or
// speed limit reaches the library when ApplyGravity or ApplySolverSettings runs. The layer matrix
// is not pushed anywhere: GetIgnoreLayerCollision reads it on each call.
const Vector2f kDefaultGravity(0.0f, -9.81f);
const uint32_t kEveryLayer = 0xFFFFFFFFu;
/// Meta flag of the matrix node.
const uint32_t kLayerMatrixMetaFlags = 1;
const char* const kLayerRangeError = "Failed GetIgnoreLayerCollision : layer numbers must be between 0 and %d";

bool IsLayer(int layer)
{
    return layer >= 0 && layer < kPhysics2DLayerCount;
}

float ClampTunable(float value)
{
    return ClampFinite(value, kPhysics2DMinPositive, kPhysics2DMaxValue);
}
}  // namespace

Physics2DSettings::Physics2DSettings(MemoryLabel label)
    : GlobalGameManager(label)
{
    SetDefaults();
    // SetDefaults leaves the matrix alone, so it is filled here. Every bit set means that every
    // pair of layers collides.
    m_LayerCollisionMatrix.assign(kPhysics2DLayerCount, kEveryLayer);
    // The tunables are global to the library, so constructing any settings object overwrites them,
    // even one that is not in the manager slot.
    ApplySolverSettings();
}

void Physics2DSettings::SetDefaults()
{
    m_Gravity = kDefaultGravity;
    m_DefaultMaterial = PPtr<PhysicsMaterial2D>();
    m_VelocityIterations = 8;
    m_PositionIterations = 3;
    m_VelocityThreshold = 1.0f;
    m_MaxLinearCorrection = 0.2f;
    // In degrees, like m_MaxRotationSpeed and m_AngularSleepTolerance. ApplySolverSettings
    // converts them: 8 degrees become about 0.14 radians.
    m_MaxAngularCorrection = 8.0f;
    m_MaxTranslationSpeed = 100.0f;
    m_MaxRotationSpeed = 360.0f;
    m_BaumgarteScale = 0.2f;
    m_BaumgarteTimeOfImpactScale = 0.75f;
    m_TimeToSleep = 0.5f;
    m_LinearSleepTolerance = 0.01f;
    m_AngularSleepTolerance = 2.0f;
    m_RaycastsHitTriggers = true;
    m_DeleteStopsCallbacks = true;
}

IMPLEMENT_OBJECT_SERIALIZE(Physics2DSettings)

template <class TransferFunction>
void Physics2DSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The name strings and the order of these calls are the stored layout; changing either changes
    // how existing data is read.
    transfer.Transfer(m_Gravity, "m_Gravity");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    transfer.Transfer(m_VelocityIterations, "m_VelocityIterations");
    transfer.Transfer(m_PositionIterations, "m_PositionIterations");
    transfer.Transfer(m_VelocityThreshold, "m_VelocityThreshold");
    transfer.Transfer(m_MaxLinearCorrection, "m_MaxLinearCorrection");
    transfer.Transfer(m_MaxAngularCorrection, "m_MaxAngularCorrection");
    transfer.Transfer(m_MaxTranslationSpeed, "m_MaxTranslationSpeed");
    transfer.Transfer(m_MaxRotationSpeed, "m_MaxRotationSpeed");
    transfer.Transfer(m_BaumgarteScale, "m_BaumgarteScale");
    transfer.Transfer(m_BaumgarteTimeOfImpactScale, "m_BaumgarteTimeOfImpactScale");
    transfer.Transfer(m_TimeToSleep, "m_TimeToSleep");
    transfer.Transfer(m_LinearSleepTolerance, "m_LinearSleepTolerance");
    transfer.Transfer(m_AngularSleepTolerance, "m_AngularSleepTolerance");
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    transfer.Transfer(m_DeleteStopsCallbacks, "m_DeleteStopsCallbacks");
    // Realigns the stream after the two bools, before the array.
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix", kLayerMatrixMetaFlags);
}

void Physics2DSettings::CheckConsistency()
{
    Super::CheckConsistency();
    // Only a lower limit: large counts are kept, and they cost time in each step.
    m_VelocityIterations = std::max(m_VelocityIterations, 1);
    m_PositionIterations = std::max(m_PositionIterations, 1);
    // The list holds addresses, so the clamped values are written back to the members. A stored
    // tolerance of 0 becomes the smallest allowed positive value. Gravity is not in the list and
    // keeps any value.
    for (float* tunable : {&m_VelocityThreshold, &m_MaxLinearCorrection, &m_MaxAngularCorrection,
                           &m_MaxTranslationSpeed, &m_MaxRotationSpeed, &m_BaumgarteScale,
                           &m_BaumgarteTimeOfImpactScale, &m_TimeToSleep, &m_LinearSleepTolerance,
                           &m_AngularSleepTolerance})
        *tunable = ClampTunable(*tunable);
    // A stored matrix of another length is read row by row; the layer test needs all 32 rows.
    m_LayerCollisionMatrix.resize(kPhysics2DLayerCount, kEveryLayer);
}

void Physics2DSettings::Reset()
{
    Super::Reset();
    SetDefaults();
    // Existing rows keep their contents, so Reset does not restore pairs that were set to ignore
    // each other.
    m_LayerCollisionMatrix.resize(kPhysics2DLayerCount, kEveryLayer);
    ApplySolverSettings();
}

void Physics2DSettings::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Does nothing while there is no world, whereas the tunables below are set either way.
    ApplyGravity();
    ApplySolverSettings();
}

bool Physics2DSettings::GetIgnoreLayerCollision(int layer1, int layer2) const
{
    if (!IsLayer(layer1) || !IsLayer(layer2))
    {
        ErrorString(FormatString(kLayerRangeError, kPhysics2DLayerCount - 1).c_str());
        // False means that the pair collides, so a bad layer number never switches contacts off.
        return false;
    }
    // A loaded matrix can be short until CheckConsistency has resized it; until then every pair
    // collides.
    if (m_LayerCollisionMatrix.size() < size_t(kPhysics2DLayerCount))
        return false;
    // Both bits are needed: if row 3 has bit 5 but row 5 lacks bit 3, the pair is ignored
    // whichever layer is named first.
    const bool oneWay = ((m_LayerCollisionMatrix[size_t(layer1)] >> layer2) & 1u) != 0;
    const bool otherWay = ((m_LayerCollisionMatrix[size_t(layer2)] >> layer1) & 1u) != 0;
    return !(oneWay && otherWay);
}

void Physics2DSettings::IgnoreLayerCollision(int layer1, int layer2, bool ignore)
{
    if (!IsLayer(layer1) || !IsLayer(layer2) || m_LayerCollisionMatrix.size() < size_t(kPhysics2DLayerCount))
        return;
    // For a layer paired with itself both references name the same row, and the same bit is
    // changed twice to the same value.
    uint32_t& row1 = m_LayerCollisionMatrix[size_t(layer1)];
    uint32_t& row2 = m_LayerCollisionMatrix[size_t(layer2)];
    if (ignore)
    {
        row1 &= ~(1u << layer2);
        row2 &= ~(1u << layer1);
    }
    else
    {
        row1 |= 1u << layer2;
        row2 |= 1u << layer1;
    }
}

void Physics2DSettings::SetLayerCollisionRow(int layer, uint32_t row)
{
    // Clearing a bit in this one row is enough to make a pair ignored; setting it has an effect
    // only when the other layer's row agrees.
    if (IsLayer(layer) && m_LayerCollisionMatrix.size() >= size_t(kPhysics2DLayerCount))
        m_LayerCollisionMatrix[size_t(layer)] = row;
}

void Physics2DSettings::ApplyGravity()
{
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return;
    world->SetGravity(b2Vec2(m_Gravity.x, m_Gravity.y));
    // Zero gravity gives a resting body no reason to move, so sleeping bodies are left asleep.
    if (m_Gravity.x == 0.0f && m_Gravity.y == 0.0f)
        return;
    // Sleeping bodies are not simulated, so without waking them they would stay where they rest
    // under the new gravity.
    for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
        if (body->GetType() == b2_dynamicBody && body->GetGravityScale() != 0.0f)
            body->SetAwake(true);
}

void Physics2DSettings::ApplySolverSettings()
{
    b2_velocityThreshold = m_VelocityThreshold;
    b2_maxLinearCorrection = m_MaxLinearCorrection;
    b2_maxAngularCorrection = m_MaxAngularCorrection * kDegreesToRadians;
    b2_maxTranslation = m_MaxTranslationSpeed;
    // The library holds each limit and its square as separate variables, so both must be set
    // together.
    b2_maxTranslationSquared = m_MaxTranslationSpeed * m_MaxTranslationSpeed;
    b2_maxRotation = m_MaxRotationSpeed * kDegreesToRadians;
    // Squares the converted value: 360 degrees give about 6.283 radians and a square of about
    // 39.48.
    b2_maxRotationSquared = b2_maxRotation * b2_maxRotation;
    b2_baumgarte = m_BaumgarteScale;
    b2_toiBaumgarte = m_BaumgarteTimeOfImpactScale;
    b2_timeToSleep = m_TimeToSleep;
    b2_linearSleepTolerance = m_LinearSleepTolerance;
    b2_angularSleepTolerance = m_AngularSleepTolerance * kDegreesToRadians;
}

Physics2DSettings* GetPhysics2DSettingsPtr()
{
    Object* manager = GetManagerPtrFromContext(ManagerContext::kPhysics2DSettings);
    // The slot hands out a plain Object, so its class is tested before the static_cast.
    if (manager == nullptr || !manager->IsDerivedFrom(Physics2DSettings::kClassID))
        return nullptr;
    return static_cast<Physics2DSettings*>(manager);
}

Physics2DSettings& GetPhysics2DSettings()
{
    // Requires the settings to be present. Callers that may run without them use the pointer form
    // and test it, as the queries do.
    return *GetPhysics2DSettingsPtr();
}

void RegisterClass_Physics2DSettings()
{
    // The base class must be registered before a class that names it as parent, and the test
    // avoids registering it twice.
    if (!Object::IsClassIDRegistered(GlobalGameManager::kClassID))
        RegisterClass_GlobalGameManager();
    Object::RegisterClass(Physics2DSettings::kClassID, GlobalGameManager::kClassID, "Physics2DSettings",
                          sizeof(Physics2DSettings), CreateObjectOfClass<Physics2DSettings>, false);
}
