// The wheel collider (class 146): a vehicle wheel, a kit wheel shape on the actor of the nearest
// rigidbody (never on a static actor) at the centre, with a radius, a suspension of some travel,
// spring and damper, a wheel mass and the forward and sideways tire-friction curves. It takes no
// physic material: its shape uses the scene's friction-disabled material (index 2) and the tire
// curves supply the friction. Every change that reaches the shape wakes the vehicle. No script
// reaches this class; it is configured from loaded data and reset. Main thread only.
#pragma once

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/JointSpring.h"

class NxWheelShape;

/// A tire-friction curve: rising to the extremum, falling to the asymptote; the stiffness factor
/// scales it. Serialized as "WheelFrictionCurve" in this order.
struct WheelFrictionCurve {
    float extremumSlip = 0.0f;
    float extremumValue = 0.0f;
    float asymptoteSlip = 0.0f;
    float asymptoteValue = 0.0f;
    float stiffnessFactor = 0.0f;

    bool operator==(const WheelFrictionCurve& other) const
    {
        return extremumSlip == other.extremumSlip && extremumValue == other.extremumValue &&
               asymptoteSlip == other.asymptoteSlip && asymptoteValue == other.asymptoteValue &&
               stiffnessFactor == other.stiffnessFactor;
    }
    bool operator!=(const WheelFrictionCurve& other) const { return !(*this == other); }

    static const char* GetTypeString() { return "WheelFrictionCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(extremumSlip, "extremumSlip", kMetaSimpleEditorField);
        transfer.Transfer(extremumValue, "extremumValue", kMetaSimpleEditorField);
        transfer.Transfer(asymptoteSlip, "asymptoteSlip", kMetaSimpleEditorField);
        transfer.Transfer(asymptoteValue, "asymptoteValue", kMetaSimpleEditorField);
        transfer.Transfer(stiffnessFactor, "stiffnessFactor", kMetaSimpleEditorField);
    }
};

class WheelCollider : public Collider {
public:
    typedef Collider Super;
    enum { kClassID = 146 };

    explicit WheelCollider(MemoryLabel label);

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// After "m_GameObject" (not the collider's field list): "m_Center", "m_Radius",
    /// "m_SuspensionDistance", "m_SuspensionSpring", "m_Mass", "m_ForwardFriction",
    /// "m_SidewaysFriction", "m_Enabled", aligned.
    DECLARE_OBJECT_SERIALIZE()

    /// With a shape, the stored values reach it (centre, radius, suspension distance, suspension
    /// spring, forward and sideways friction, mass, in that order); then the collider's step.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// Centre (0, 0, 0), radius 1, suspension distance 0.1, spring (1, 0, 0), mass 1 and both
    /// curves (1, 20000, 2, 10000, 1).
    void Reset() override;
    /// The renderer's local bounds: their centre, extents.y as radius and a tenth of it as
    /// suspension distance (else the origin, 1 and 0.1); both curves as Reset's.
    void ResetToDefaults() override;

    bool AcceptsMaterial() const override { return false; }
    /// On the attached rigidbody's actor only; without one an error and no shape.
    void CreateShape() override;
    /// The world radius and suspension travel into the shape; the vehicle wakes.
    void ApplyScale() override;
    /// The shape's pose on the rigidbody (and its scale on a scale change); the vehicle wakes.
    /// Neither a new parent nor the body's mass is looked at.
    void ApplyTransformChange(int flags) override;
    Vector3f GetWorldCenter() const override;

    /// The "OnTransformChanged" handler of the class.
    void HandleTransformChanged(int flags) { ApplyTransformChange(flags); }

    // Each setter stores a value that differs from the stored one, pushes it into an existing
    // shape and wakes the vehicle; an unchanged value touches nothing.
    void SetCenter(const Vector3f& center);
    void SetRadius(float radius);
    void SetSuspensionDistance(float distance);
    void SetSuspensionSpring(const JointSpring& spring);
    void SetForwardFriction(const WheelFrictionCurve& curve);
    void SetSidewaysFriction(const WheelFrictionCurve& curve);
    /// Stores max(0.00001, mass).
    void SetMass(float mass);

    const Vector3f& GetCenter() const { return m_Center; }
    float GetRadius() const { return m_Radius; }
    float GetSuspensionDistance() const { return m_SuspensionDistance; }
    const JointSpring& GetSuspensionSpring() const { return m_SuspensionSpring; }
    const WheelFrictionCurve& GetForwardFriction() const { return m_ForwardFriction; }
    const WheelFrictionCurve& GetSidewaysFriction() const { return m_SidewaysFriction; }
    float GetMass() const { return m_Mass; }

    /// max(0.00001, |m_Radius · the world scale's y|).
    float GetWorldRadius() const;
    /// max(0.00001, |m_SuspensionDistance · the world scale's y|).
    float GetWorldSuspensionDistance() const;

private:
    NxWheelShape* WheelShape() const;
    /// The shape's actor wakes with the kit's full wake counter.
    void WakeVehicle();
    // The shape half of each setter: the stored value into an existing shape, then the wake-up.
    void ApplyCenter();
    void ApplyRadius();
    void ApplySuspensionDistance();
    void ApplySuspensionSpring();
    void ApplyForwardFriction();
    void ApplySidewaysFriction();
    void ApplyMass();

    Vector3f m_Center;
    JointSpring m_SuspensionSpring;
    WheelFrictionCurve m_ForwardFriction;
    WheelFrictionCurve m_SidewaysFriction;
    float m_Radius;
    float m_SuspensionDistance;
    float m_Mass;
};

template <class TransferFunction>
void WheelCollider::Transfer(TransferFunction& transfer)
{
    Super::Super::Transfer(transfer);
    transfer.Transfer(m_Center, "m_Center");
    transfer.Transfer(m_Radius, "m_Radius", kMetaSimpleEditorField);
    transfer.Transfer(m_SuspensionDistance, "m_SuspensionDistance", kMetaSimpleEditorField);
    transfer.Transfer(m_SuspensionSpring, "m_SuspensionSpring", kMetaSimpleEditorField);
    transfer.Transfer(m_Mass, "m_Mass", kMetaSimpleEditorField);
    transfer.Transfer(m_ForwardFriction, "m_ForwardFriction");
    transfer.Transfer(m_SidewaysFriction, "m_SidewaysFriction");
    TransferEnabled(transfer);
}

void RegisterClass_WheelCollider();
/// The start function of class 146's hook: the class's own "OnTransformChanged" handler.
void InitializeClass_WheelCollider();
