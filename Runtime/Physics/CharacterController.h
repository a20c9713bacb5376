// The character controller (class 143): a collider whose shape belongs to a kit capsule
// controller instead of an actor of its own. A move displaces the controller by collide-and-slide,
// tells the game object's scripts of every shape it touched ("OnControllerColliderHit") and then
// moves the transform so that m_Center sits where the kit put the capsule. Animator root motion
// ("OnAnimatorMoveBuiltin") becomes a gravity-weighted move. The capsule is upright: m_Radius scaled
// by the larger of the X and Z scales, m_Height by the Y scale. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/AnimatorMove.h"
#include "Runtime/Physics/Collider.h"

class NxController;

class CharacterController : public Collider {
public:
    typedef Collider Super;
    enum { kClassID = 143 };

    explicit CharacterController(MemoryLabel label);
    /// Releases the controller.
    ~CharacterController() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// "m_Height", "m_Radius", "m_SlopeLimit", "m_StepOffset", "m_SkinWidth", "m_MinMoveDistance",
    /// "m_Center" after the component's fields (not the collider's: no material, trigger or
    /// enabled flag, so a loaded controller is enabled); version 2.
    DECLARE_OBJECT_SERIALIZE()

    /// Active and enabled, the controller is made anew; otherwise it is released.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// Minimum move distance 0, skin width 0.08, slope limit 45, step offset 0.3, height 2,
    /// radius 0.3, centre (0, 0, 0).
    void Reset() override;
    /// From the renderer's local bounds (centre c, extents e): radius max(c.x + e.x, c.z + e.z),
    /// height 2 (c.y + e.y); without them radius 0.5 and height 2. The centre stays.
    void ResetToDefaults() override;

    /// Refuses: true logs "A Character Controller cannot be a trigger."; the flag stays false.
    void SetIsTrigger(bool trigger) override;
    /// With a shape: the box around the capsule's segment grown by the world radius.
    AABB GetBounds() override;
    /// Releases any controller and makes one in the main scene at the centre's world point;
    /// a description the kit's test refuses logs an error and leaves no controller and no shape.
    void CreateShape() override;
    /// The controller takes the world radius and height.
    void ApplyScale() override;
    /// Releases the controller; the component keeps no shape.
    void Cleanup() override;
    /// A scale change resizes the controller; a position change puts it at the centre's world
    /// point and zeroes the vertical speed; rotations are ignored.
    void ApplyTransformChange(int flags) override;

    /// Moves by the displacement and answers the kit's collision flags (4: standing on something);
    /// 0 without a controller. A hit handler that takes the controller away ends the move there,
    /// the transform unmoved.
    int Move(const Vector3f& displacement);
    /// The animator's root motion: false when disabled; otherwise gravity accumulates into the
    /// vertical speed, the move's Y blends the fall and the motion's own Y by the gravity weight,
    /// the rotation is set and the motion marked handled.
    bool ApplyAnimatorMotion(AnimatorMoveRecord& motion);
    /// Handler of "OnAnimatorMoveBuiltin".
    void HandleAnimatorMove(AnimatorMoveRecord* motion);

    /// Store the value; with a controller, it takes the world radius and height.
    void SetRadius(float radius);
    void SetHeight(float height);
    float GetRadius() const { return m_Radius; }
    float GetHeight() const { return m_Height; }
    const Vector3f& GetCenter() const { return m_Center; }
    float GetSlopeLimit() const { return m_SlopeLimit; }
    float GetStepOffset() const { return m_StepOffset; }
    float GetSkinWidth() const { return m_SkinWidth; }
    float GetMinMoveDistance() const { return m_MinMoveDistance; }
    /// Of the last move.
    const Vector3f& GetVelocity() const { return m_Velocity; }
    int GetCollisionFlags() const { return m_CollisionFlags; }
    float GetVerticalSpeed() const { return m_VerticalSpeed; }
    NxController* GetController() const { return m_Controller; }

    /// World radius and cylinder height, by the capsule collider's rule.
    void GetWorldRadiusAndHeight(float& radius, float& cylinderHeight) const;
    /// The layers the scene's group flags let the game object's layer meet.
    uint32_t GetActiveGroups() const;

    /// Physics shut-down: the kit controllers are about to go, the components forget them.
    static void ForgetAllControllers();

private:
    void PushWorldSize();

    NxController* m_Controller;
    float m_MinMoveDistance;
    float m_SkinWidth;
    float m_SlopeLimit;
    float m_StepOffset;
    float m_Height;
    float m_Radius;
    Vector3f m_Center;
    int32_t m_DetectCollisions;
    float m_VerticalSpeed;
    Vector3f m_Velocity;
    int32_t m_CollisionFlags;
};

template <class TransferFunction>
void CharacterController::Transfer(TransferFunction& transfer)
{
    Super::Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Height, "m_Height", kMetaSimpleEditorField);
    transfer.Transfer(m_Radius, "m_Radius", kMetaSimpleEditorField);
    transfer.Transfer(m_SlopeLimit, "m_SlopeLimit", kMetaSimpleEditorField);
    transfer.Transfer(m_StepOffset, "m_StepOffset", kMetaSimpleEditorField);
    transfer.Transfer(m_SkinWidth, "m_SkinWidth", kMetaSimpleEditorField);
    transfer.Transfer(m_MinMoveDistance, "m_MinMoveDistance");
    transfer.Transfer(m_Center, "m_Center");
}

/// Registers class 143, the collider first when needed.
void RegisterClass_CharacterController();
/// The start function of class 143's hook: its "OnAnimatorMoveBuiltin" handler.
void InitializeClass_CharacterController();
