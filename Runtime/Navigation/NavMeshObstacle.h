// The component that makes a game object an obstacle (class 208): either a moving cylinder that
// crowd members steer around, or, with m_Carve, a box that the carving manager cuts out of the
// navigation mesh, widened by the agents' size, whenever it has moved, turned or scaled past its
// move threshold since the last cut. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/Behaviour.h"

enum { kNavMeshObstacleClassID = 208 };

struct CarveRecord;
class Transform;

class NavMeshObstacle : public Behaviour {
public:
    typedef Behaviour Super;
    enum { kClassID = kNavMeshObstacleClassID };
    /// Change flags since the last cut.
    enum { kMoved = 1, kRotated = 2, kScaled = 4, kForced = 8 };
    /// The message-interest bit that asks the physics step for velocity changes.
    enum { kSupportsVelocityChange = 32 };

    explicit NavMeshObstacle(MemoryLabel label);
    /// Leaves the crowd, the carving and the manager's list if it is still in them.
    ~NavMeshObstacle() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// Behaviour's wake; then the carving registration and the crowd obstacle's pose and shape.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// Radius and height at least 0.00001, the move threshold not negative.
    void CheckConsistency() override;
    void Reset() override;
    /// Radius and height from the renderer's local bounds when there are any.
    void ResetToDefaults() override;
    int CollectSupportedMessages() override { return kSupportsVelocityChange; }
    /// Registers, joins the crowd, then carves instead when m_Carve is set.
    void AddToManager() override;
    /// Leaves the crowd and the manager, and gives up its carving record.
    void RemoveFromManager() override;

    /// "m_Radius", "m_Height", "m_MoveThreshold", "m_Carve" (not aligned after).
    DECLARE_OBJECT_SERIALIZE()

    void AddToCrowd();
    void RemoveFromCrowd();
    /// Moves the obstacle between crowd obstacle and carving record as m_Carve says.
    void UpdateCarveRegistration();
    void OnMeshAttached();
    void OnMeshDetached();
    /// Whether the pose moved past the threshold since the last cut (the flags stay set until then).
    bool NeedsCarveUpdate() const;
    /// The record's box from the current pose; clears the change flags.
    void MakeCarveShape(CarveRecord& record);

    void OnTransformChanged(int changeMask);
    void OnDidVelocityChange(const Vector3f* velocity);

    void SetRadius(float value);
    void SetHeight(float value);
    float GetRadius() const { return m_Radius; }
    float GetHeight() const { return m_Height; }
    void SetMoveThreshold(float value) { m_MoveThreshold = value > 0.0f ? value : 0.0f; }
    float GetMoveThreshold() const { return m_MoveThreshold; }
    void SetCarving(bool carve);
    bool GetCarving() const { return m_Carve; }
    const Vector3f& GetVelocity() const { return m_Velocity; }

    void SetManagerIndex(int index) { m_ManagerIndex = index; }
    int GetManagerIndex() const { return m_ManagerIndex; }
    int GetCrowdObstacleHandle() const { return m_CrowdHandle; }
    void SetCarveRecordIndex(int index) { m_CarveRecordIndex = index; }
    int GetCarveRecordIndex() const { return m_CarveRecordIndex; }
    uint8_t GetChangeFlags() const { return m_ChangeFlags; }

private:
    Transform* GetTransformPtr() const;
    void RefreshCrowdPosition();
    void RefreshCrowdShape();

    int m_ManagerIndex;
    int m_CrowdHandle;
    float m_Radius;
    float m_Height;
    Vector3f m_Velocity;
    float m_MoveThreshold;
    Vector3f m_CarvedPosition;
    Quaternionf m_CarvedRotation;
    Vector3f m_CarvedScale;
    float m_ExtentLengthSq;
    uint8_t m_ChangeFlags;
    int m_CarveRecordIndex;
    bool m_Carve;
};

template <class TransferFunction>
void NavMeshObstacle::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_MoveThreshold, "m_MoveThreshold");
    transfer.Transfer(m_Carve, "m_Carve");
}

void RegisterClass_NavMeshObstacle();
/// The class's start-up: the transform-change and velocity-change handlers.
void InitializeClass_NavMeshObstacle();
