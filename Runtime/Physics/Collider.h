// The base of the 3D collider components (class 56, abstract): at most one kit shape, held by the
// actor of the nearest rigidbody (on its own game object or an ancestor) or by a static actor of
// its own in the main scene. The base chooses the actor, fills the common shape
// fields (trigger flags, raycast exclusion, collision group = layer, material, user data),
// enables, disables and re-creates the shape, keeps its pose and group in step with the transform
// and the layer, and answers the collider's own raycast and bounds. Subclasses supply the shape
// descriptor, its scaled dimensions, the point the shape is centred on, the rotation it carries
// and the skeleton continuous collision detection sweeps. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsSerialization.h"
#include "Runtime/Transfer/TransferFlags.h"

class NxCCDSkeleton;
class NxShape;
class NxShapeDesc;
class Rigidbody;
class Transform;
struct NxPose;
struct NxRay;
struct RaycastHit;

/// Change flag a collider adds to the transform flags for a change of its own centre or orientation.
enum { kColliderOwnChange = int(0x80000000u) };
/// The smallest radius, height or length a collider hands the kit.
inline constexpr float kMinColliderDimension = 0.00001f;
/// The trigger flags of a shape and the raycast exclusion of triggers.
enum { kShapeTriggerFlags = 7, kShapeRaycastExclusionFlag = 0x40 };

class Collider : public Component {
public:
    typedef Component Super;
    enum { kClassID = kColliderClassID };

    explicit Collider(MemoryLabel label);
    /// Releases the shape.
    ~Collider() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// "m_Material" (when the class accepts one), "m_IsTrigger", "m_Enabled".
    DECLARE_OBJECT_SERIALIZE()

    /// Without an active game object or when disabled the shape is released; otherwise the
    /// material and trigger flag are re-applied to an existing shape and a missing one is created.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// The static actor's group follows the game object's message mask.
    void SupportedMessagesChanged(int mask) override;
    /// Releases the shape.
    void Deactivate(int mode) override;

    // Operations added by the collider, in this order.
    /// Stores the value; a change releases the shape and creates it again when active and enabled.
    virtual void SetEnabled(bool enabled);
    virtual bool AcceptsMaterial() const { return true; }
    /// Stores the value and sets the shape's trigger flags and raycast exclusion.
    virtual void SetIsTrigger(bool trigger);
    /// The shape's world bounds; without a shape the transform's position with zero extents.
    virtual AABB GetBounds();
    /// Builds the subclass's shape descriptor and attaches it (releasing an existing shape first).
    virtual void CreateShape() = 0;
    /// Pushes the scaled dimensions into the existing shape.
    virtual void ApplyScale() = 0;
    /// Releases the shape and its static actor.
    virtual void Cleanup();
    /// With a shape: releases it and creates it again.
    virtual void Rebuild();
    /// A new parent that changes the attached rigidbody makes the shape again; then the shape
    /// follows the transform (rescaled on a scale change).
    virtual void ApplyTransformChange(int flags);
    /// The shape's pose in the frame of the actor's transform (its world position and rotation,
    /// no scale); false (logged) when it is not finite.
    virtual bool ComputePoseInActor(const Transform& actorTransform, NxPose& pose) const;
    /// Puts the static shape at the world centre point and the transform's world rotation.
    virtual void PlaceStaticActor();
    /// The world point the shape is centred on: the transform's position unless the subclass has a centre.
    virtual Vector3f GetWorldCenter() const;
    /// The world rotation the shape carries: the transform's unless the subclass turns its shape.
    virtual Quaternionf GetWorldRotation() const;
    /// A closed triangle set inside the shape, its dimensions times scale, in the shape's frame,
    /// created by the SDK (the caller releases it); null for classes without one.
    virtual NxCCDSkeleton* BuildCCDSkeleton(float scale);

    bool GetEnabled() const { return m_Enabled; }
    bool GetIsTrigger() const { return m_IsTrigger; }
    NxShape* GetShape() const { return m_Shape; }
    PPtr<PhysicMaterial> GetMaterialReference() const { return m_Material; }
    /// Stores the reference and sets the shape's material (index 0 for none). Classes that take
    /// no material log an error first.
    void SetMaterial(PPtr<PhysicMaterial> material);
    /// The resolved material's kit index, 0 without one.
    int GetMaterialIndex() const;
    /// The rigidbody whose actor holds the shape; null on a static actor or without a shape.
    Rigidbody* GetRigidbody() const;
    /// The rigidbody of the game object or of the nearest ancestor with one that is active and
    /// not the ignored one; null when there is none.
    Rigidbody* FindAttachedRigidbody(Rigidbody* ignore) const;
    /// When active and enabled: the shape made anew, on another actor than the ignored body's.
    void CreateIgnoringRigidbody(Rigidbody* ignore);
    /// The shape's own raycast (unit direction); false without a shape.
    bool Raycast(const NxRay& ray, float maxDistance, RaycastHit& hit) const;
    /// Creates the shape when there is none, the game object is active and the collider enabled.
    void CreateShapeIfActive();
    /// After a change of the shape's volume: the mass of the rigidbody whose actor holds the shape.
    void RefreshRigidbodyMass();
    /// After a change of the shape's dimensions: a new skeleton for a rigidbody that detects
    /// collisions continuously.
    void RefreshCCDSkeleton();

    // Message handlers.
    void TransformChanged(int flags) { ApplyTransformChange(flags); }
    /// The shape's collision group becomes the game object's layer.
    void ApplyLayer();
    /// Creates the shape anew when the game object is active and the collider enabled.
    void ForceRecreate();

    /// Physics shut-down: the kit objects are gone, the colliders forget their shapes.
    static void ForgetAllShapes();
    /// The group of a static actor for its game object's message mask: 2 when a script handles
    /// "OnCollisionStay", else 1 when one handles "OnCollisionEnter" or "OnCollisionExit", else 0.
    static uint16_t StaticActorGroup(int supportedMessages);

protected:
    /// The error of a collider whose descriptor the kit refuses.
    static const char* const kIllegalParameters;

    /// Fills the common fields of the subclass's descriptor and creates the shape on the attached
    /// rigidbody's actor, or on a static actor of its own in the main scene; logs and leaves the
    /// collider without a shape when the descriptor is invalid or the actor cannot be made.
    void AttachShape(NxShapeDesc& desc, bool setMaterial);
    /// The step every transform change runs after the base part: the pose on the rigidbody (and
    /// its mass when refreshMass), or the static pose; the dimensions on a scale change.
    void FollowTransform(int flags, bool refreshMass);
    /// The rigidbody part of AttachShape: continuous detection, the body's actor, the local pose,
    /// the shape and the body's mass.
    void AttachShapeToRigidbody(NxShapeDesc& desc, Rigidbody& body);
    /// The static pose of the shape, or false (logged) when it is not finite.
    bool ComputeStaticPose(NxPose& pose) const;
    /// The game object's transform, or null.
    Transform* QueryTransform() const;
    /// A point of the transform's local space in world space (unchanged without a transform).
    Vector3f TransformLocalPoint(const Vector3f& localPoint) const;
    /// The transform's approximate world scale; (1, 1, 1) without a transform.
    Vector3f GetLossyScale() const;
    /// The game object's renderer bounds in its local space; false without a game object or bounds.
    bool GetLocalRendererBounds(AABB& bounds) const;
    /// A skeleton of the SDK from 12-byte vertices and 32-bit index triples; null without an SDK.
    static NxCCDSkeleton* CreateCCDSkeleton(const Vector3f* vertices, uint32_t vertexCount, const uint32_t* triangles,
                                            uint32_t triangleCount);
    bool IsActiveAndEnabled();
    /// Whether the shape counts for the body's mass (raycast colliders do not).
    virtual bool HasVolume() const { return true; }
    /// The rigidbody the shape being made must not join (while CreateIgnoringRigidbody runs), or null.
    Rigidbody* GetIgnoredRigidbody() const { return m_IgnoredRigidbody; }
    /// "m_Enabled", then the alignment: the end of every collider's serialized form.
    template <class TransferFunction>
    void TransferEnabled(TransferFunction& transfer);

    NxShape* m_Shape;

private:
    /// The rigidbody the shape being made must not join (set while CreateIgnoringRigidbody runs).
    Rigidbody* m_IgnoredRigidbody = nullptr;
    PPtr<PhysicMaterial> m_Material;
    bool m_IsTrigger;
    bool m_Enabled;
};

template <class TransferFunction>
void Collider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if (AcceptsMaterial())
        transfer.Transfer(m_Material, "m_Material", kMetaSimpleEditorField);
    transfer.Transfer(m_IsTrigger, "m_IsTrigger", kMetaSimpleEditorField);
    TransferEnabled(transfer);
}

template <class TransferFunction>
void Collider::TransferEnabled(TransferFunction& transfer)
{
    transfer.Transfer(m_Enabled, "m_Enabled", kMetaFileIdentity | kMetaIntegerAsBoolean);
    transfer.Align();
}

/// Registers class 56 (abstract), Component first when needed.
void RegisterClass_Collider();
/// The start function of class 56's hook: the three message handlers of every collider class.
void InitializeClass_Collider();
