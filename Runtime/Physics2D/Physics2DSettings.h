// The 2D physics settings manager (class 19, manager-context slot 16): gravity, the default
// material, the solver iterations and tunables, the layer collision matrix and the query and
// message switches. Loading it configures the running world. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"

class PhysicsMaterial2D;

enum { kPhysics2DSettingsClassID = 19, kPhysics2DLayerCount = 32 };

class Physics2DSettings : public GlobalGameManager {
public:
    typedef GlobalGameManager Super;
    enum { kClassID = kPhysics2DSettingsClassID };

    /// Holds the defaults, which are also given to the library's tunables.
    explicit Physics2DSettings(MemoryLabel label);

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// ApplyGravity, then ApplySolverSettings.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// Iterations at least 1, the tunables in 0.0001 .. 1000000, the matrix 32 rows.
    void CheckConsistency() override;
    /// The defaults (existing matrix rows kept, new rows all ones), then ApplySolverSettings.
    void Reset() override;

    /// The fields in their serialized order, up to "m_LayerCollisionMatrix".
    DECLARE_OBJECT_SERIALIZE()

    /// Whether contacts between the two layers are ignored: a pair collides only when each
    /// layer's row has the other's bit, so the answer never depends on the order of the pair.
    /// Layers outside 0 .. 31 log an error and collide.
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    /// Sets or clears the pair's bit in both rows; layers outside 0 .. 31 are ignored.
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    uint32_t GetLayerCollisionRow(int layer) const { return m_LayerCollisionMatrix[size_t(layer)]; }
    /// Replaces one row as it is stored (tests and loaded data may be asymmetric).
    void SetLayerCollisionRow(int layer, uint32_t row);

    /// The world's gravity becomes m_Gravity; a non-zero gravity wakes every dynamic body whose
    /// gravity scale is not 0.
    void ApplyGravity();
    /// Gives the library's run-time tunables the settings' values (angles in radians).
    void ApplySolverSettings();

    const Vector2f& GetGravity() const { return m_Gravity; }
    void SetGravity(const Vector2f& gravity) { m_Gravity = gravity; }
    PPtr<PhysicsMaterial2D> GetDefaultMaterial() const { return m_DefaultMaterial; }
    void SetDefaultMaterial(PPtr<PhysicsMaterial2D> material) { m_DefaultMaterial = material; }
    int GetVelocityIterations() const { return m_VelocityIterations; }
    void SetVelocityIterations(int iterations) { m_VelocityIterations = iterations; }
    int GetPositionIterations() const { return m_PositionIterations; }
    void SetPositionIterations(int iterations) { m_PositionIterations = iterations; }
    float GetMaxTranslationSpeed() const { return m_MaxTranslationSpeed; }
    void SetMaxTranslationSpeed(float speed) { m_MaxTranslationSpeed = speed; }
    float GetVelocityThreshold() const { return m_VelocityThreshold; }
    float GetMaxAngularCorrection() const { return m_MaxAngularCorrection; }
    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }
    void SetRaycastsHitTriggers(bool hit) { m_RaycastsHitTriggers = hit; }
    bool GetDeleteStopsCallbacks() const { return m_DeleteStopsCallbacks; }
    void SetDeleteStopsCallbacks(bool stops) { m_DeleteStopsCallbacks = stops; }

private:
    void SetDefaults();

    Vector2f m_Gravity;
    PPtr<PhysicsMaterial2D> m_DefaultMaterial;
    int m_VelocityIterations;
    int m_PositionIterations;
    float m_VelocityThreshold;
    float m_MaxLinearCorrection;
    float m_MaxAngularCorrection;
    float m_MaxTranslationSpeed;
    float m_MaxRotationSpeed;
    float m_BaumgarteScale;
    float m_BaumgarteTimeOfImpactScale;
    float m_TimeToSleep;
    float m_LinearSleepTolerance;
    float m_AngularSleepTolerance;
    bool m_RaycastsHitTriggers;
    bool m_DeleteStopsCallbacks;
    std::vector<uint32_t> m_LayerCollisionMatrix;
};

/// The settings in slot 16, or null.
Physics2DSettings* GetPhysics2DSettingsPtr();
Physics2DSettings& GetPhysics2DSettings();

void RegisterClass_Physics2DSettings();
