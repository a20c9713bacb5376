// Transform: a game object's local rotation, position and scale relative to its parent, the
// ordered child list, change notification, and the world-space conversions with a cached
// local-to-world matrix (TransformWorld.cpp). Parent and child links are lazily resolved
// references like the game object's component entries. Main thread only, no locks.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/CachedPPtr.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/ObjectSerialize.h"

/// What changed, passed with every change notification. Animation adds 0x10 and the canvas
/// module 0x40; the transform carries such bits unchanged.
enum TransformChangeFlags {
    ChangePosition = 0x1,
    ChangeRotation = 0x2,
    ChangeScale = 0x8,
    /// The parent or the sibling order changed.
    ChangeParent = 0x20
};

/// A bit set describing a scale: none, uniform, non-uniform, and an odd number of negative factors.
enum TransformScaleKind {
    NoScale = 0,
    UniformScale = 1,
    NonUniformScale = 2,
    NegativeScaleBit = 4
};

/// Called around a reparent for a game object with the canvas module's rectangle component
/// (class 224): the component, the world position saved before the change, 16 bytes of scratch
/// shared by the two calls.
typedef void (*RectTransformReparentHook)(Component& rectTransform, const Vector3f& worldPosition, uint8_t* scratch);
/// Installed by the canvas module; null hooks are skipped.
void SetRectTransformReparentHooks(RectTransformReparentHook beforeReparent, RectTransformReparentHook afterReparent);

class Transform : public Component {
public:
    typedef Component Super;
    enum { kClassID = kTransformClassID };
    /// The Transform's bit of the game object's supported-message mask: some component handles
    /// OnTransformChanged.
    enum { kSupportsTransformChanged = 8 };
    /// Options of SetParent.
    enum {
        /// Restore the world position, rotation and (as far as a diagonal scale allows) scale.
        kWorldPositionStays = 1,
        /// Neither notify nor restore the world pose.
        kDisableTransformMessage = 8
    };

    typedef CachedPPtr<Transform> TransformReference;
    typedef dynamic_array<TransformReference> TransformList;

    explicit Transform(MemoryLabel label);
    ~Transform() override;

    // Hierarchy (TransformHierarchy.cpp).
    /// The parent, resolved (and loaded) on first use; null for a root.
    Transform* GetParent() const { return m_Father.Resolve(); }
    /// Moves this transform to the end of the new parent's children (null: makes it a root).
    /// Refused (false, nothing changes) while this or the new parent's game object is being
    /// destroyed, while an activation pass runs on the old or new parent's game object (logged),
    /// and when the new parent is this transform or one of its descendants.
    bool SetParent(Transform* newParent, int options = kWorldPositionStays);
    /// The topmost ancestor; this transform when it has no parent.
    Transform* GetRoot();
    /// True when other is this transform or one of its ancestors.
    bool IsChildOf(const Transform* other) const;
    /// Number of ancestors.
    int GetDepth() const;
    int GetChildCount() const { return int(m_Children.size()); }
    /// Resolves (and may load) child `index`, which must be below GetChildCount; null when the
    /// child cannot be loaded.
    Transform* GetChild(int index) const { return m_Children[size_t(index)].Resolve(); }
    const TransformList& GetChildrenInternal() const { return m_Children; }
    /// Position in the parent's children; 0 for a root, -1 when the parent does not list it.
    int GetSiblingIndex() const;
    void SetAsFirstSibling();
    void SetAsLastSibling();
    /// Index 0 or below acts as SetAsFirstSibling, count - 1 or above as SetAsLastSibling.
    void SetSiblingIndex(int index);
    /// A relative path of child names separated by "/", with ".." for the parent; an empty path
    /// is this transform, a path starting with "/" goes to FindTransformByPath. A segment that
    /// matches several children tries each of them in order.
    Transform* Find(const char* path);
    /// Makes every child a root, keeping its world pose (the scripting layer's "DetachChildren").
    void DetachChildren();
    /// Takes this transform out of its parent's child list; the parent link stays (destruction).
    void RemoveFromParentList();
    /// Sends the message to this game object, then depth first in child order to every
    /// descendant's game object.
    void SendEngineMessageToHierarchy(const MessageIdentifier& message, MessageData& data);

    // Local state. Every setter ends with SendTransformChanged.
    const Vector3f& GetLocalPosition() const { return m_LocalPosition; }
    const Quaternionf& GetLocalRotation() const { return m_LocalRotation; }
    const Vector3f& GetLocalScale() const { return m_LocalScale; }
    void SetLocalPosition(const Vector3f& position);
    /// As SetLocalPosition, notifying with the given flags (a module's own bits added).
    void SetLocalPositionWithFlags(const Vector3f& position, int flags);
    /// Stored normalised (see NormalizeRotation).
    void SetLocalRotation(const Quaternionf& rotation);
    /// Degrees, converted with Euler angles Ry(y)·Rx(x)·Rz(z).
    void SetLocalEulerAngles(const Vector3f& degrees);
    Vector3f GetLocalEulerAngles() const;
    /// Notifies position, rotation and scale.
    void SetLocalScale(const Vector3f& scale);
    // The local values alone, for writers that notify once after a batch of writes (an animator's
    // jobs write their own transforms on worker threads): no cache is touched, nothing is sent.
    void SetLocalPositionWithoutNotification(const Vector3f& position) { m_LocalPosition = position; }
    /// Stored normalised.
    void SetLocalRotationWithoutNotification(const Quaternionf& rotation) { m_LocalRotation = NormalizeRotation(rotation); }
    /// Reclassifies the scale.
    void SetLocalScaleWithoutNotification(const Vector3f& scale)
    {
        m_LocalScale = scale;
        RecalculateTransformType();
    }
    /// The scale kind of the local scale.
    int GetLocalTransformType() const { return m_LocalTransformType; }
    /// Whether the cached local-to-world matrix is valid.
    bool HasCachedMatrix() const { return m_HasCachedMatrix != 0; }
    /// Set by every change; only scripts clear it.
    bool GetHasChanged() const { return m_HasChanged != 0; }
    void SetHasChanged(bool changed) { m_HasChanged = changed ? 1 : 0; }

    /// Invalidates the cached matrix, sends OnTransformChanged with the flags when a component
    /// of the game object handles it, refreshes the activation after a parent change, and
    /// recurses into the children with ChangePosition added.
    void SendTransformChanged(int flags);
    /// Invalidates the cached matrix and sets the changed flag here and in every descendant;
    /// sends nothing.
    void InvalidateCacheRecursively();
    /// For a worker thread while the main thread waits for it: what SendTransformChanged does to
    /// the descendants (not to this transform), sending and loading nothing. False as soon as a
    /// descendant's game object handles OnTransformChanged or holds a component of class
    /// `ownerClassID` (whose own writer may walk the same transforms meanwhile), or a reference
    /// is not resolved yet: SendTransformChanged must then follow on the main thread.
    bool InvalidateDescendantsOffMainThread(int ownerClassID);
    /// For a worker thread while the main thread waits for it: SetPositionAndRotation where
    /// InvalidateDescendantsOffMainThread succeeds, this transform's own OnTransformChanged left
    /// to the caller (who knows what hears it). The parent chain must be resolved and written by
    /// no other thread meanwhile. False with this transform unmoved otherwise (the descendants
    /// reached are invalidated already, as the move does anyway): SetPositionAndRotation must
    /// then follow on the main thread.
    bool SetPositionAndRotationOffMainThread(const Vector3f& worldPosition, const Quaternionf& worldRotation,
                                             int ownerClassID);
    /// Classifies m_LocalScale (tolerance 1e-4).
    void RecalculateTransformType();
    /// The scale kind of a scale vector.
    static int ClassifyScale(const Vector3f& scale);
    /// Divides by the length; a length below 1e-5 gives (0, 0, 0, 1).
    static Quaternionf NormalizeRotation(const Quaternionf& rotation);

    // World space (TransformWorld.cpp). Queries change nothing but the matrix cache.
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const;
    /// Also the scale kind combined along the parent chain.
    int GetPositionRotationAndType(Vector3f& position, Quaternionf& rotation) const;
    /// World rotation times world scale, shear included.
    Matrix3x3f GetWorldRotationAndScale() const;
    /// The diagonal of the world rotation-and-scale matrix seen from the world rotation.
    Vector3f GetWorldScaleLossy() const;
    /// The cached local-to-world matrix.
    Matrix4x4f GetLocalToWorldMatrix() const;
    /// Fills the caches of this transform and its uncached ancestors top-down, 31 levels per
    /// window (no recursion), and returns the world matrix and its scale kind.
    int CalculateTransformMatrix(Matrix4x4f& matrix) const;
    /// The uncached walk up to the first cached ancestor; stores its result in this cache.
    int CalculateTransformMatrixIterative(Matrix4x4f& matrix) const;
    Matrix4x4f GetWorldToLocalMatrix() const;
    Matrix4x4f GetLocalToWorldMatrixNoScale() const;
    Matrix4x4f GetWorldToLocalMatrixNoScale() const;
    /// The cached world matrix's scale kind; its scale part in `scale` (identity without scale).
    int GetWorldScaleMatrix(Matrix4x4f& scale) const;
    /// World matrix split into a world and a scale matrix, without touching any cache: with a
    /// non-uniform world scale the world matrix is the rotation and translation alone and
    /// uniformScale is 1; otherwise the scale matrix is the identity and uniformScale the
    /// product of the x scale factors along the chain.
    int CalculateTransformMatrixSplitScale(Matrix4x4f& world, Matrix4x4f& scale, float& uniformScale) const;
    /// The normalised kind of `kind` for this transform: the negative bit as the parity of the
    /// chain's negative factors, no UniformScale beside NonUniformScale.
    int CombineTransformType(int kind) const;

    Vector3f TransformPoint(const Vector3f& localPoint) const;
    /// Scale factors within 1e-5 of zero map to 0 instead of dividing.
    Vector3f InverseTransformPoint(const Vector3f& worldPoint) const;
    Vector3f TransformDirection(const Vector3f& localDirection) const;
    Vector3f InverseTransformDirection(const Vector3f& worldDirection) const;
    /// The world position that would put the local point on the world target.
    Vector3f CalculatePositionForPoint(const Vector3f& worldTarget, const Vector3f& localPoint) const;

    // The variants without notification leave the caches as they are: the caller notifies later.
    void SetPosition(const Vector3f& worldPosition);
    void SetPositionWithoutNotification(const Vector3f& worldPosition);
    /// Stored normalised relative to the parent.
    void SetRotation(const Quaternionf& worldRotation);
    void SetRotationUnnormalized(const Quaternionf& worldRotation);
    void SetRotationUnnormalizedWithoutNotification(const Quaternionf& worldRotation);
    /// One notification with position and rotation.
    void SetPositionAndRotation(const Vector3f& worldPosition, const Quaternionf& worldRotation);
    void SetPositionAndRotationWithoutNotification(const Vector3f& worldPosition, const Quaternionf& worldRotation);
    /// Fits the local scale's diagonal to the world rotation-and-scale matrix; shear is dropped.
    void SetWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale);
    void MovePointTo(const Vector3f& worldTarget, const Vector3f& localPoint);
    /// About the world axis through this transform's origin; a zero axis changes nothing.
    void RotateAround(const Vector3f& worldAxis, float radians);
    /// About an axis in the parent's space; the axis is taken as unit.
    void RotateAroundLocal(const Vector3f& axis, float radians);

    // Component and Object operations.
    /// kSupportsTransformChanged when a component of the game object handles OnTransformChanged.
    int CollectSupportedMessages() override;
    void SupportedMessagesChanged(int mask) override;
    /// Invalidates the caches below; unless loaded from disk, also reclassifies the scale and
    /// notifies position, rotation and scale. Descendants awakened in the same batch are left
    /// to their own wake-up, with what lies below them.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// Set by an awake queue on its transforms while it awakens them.
    void SetInAwakeBatch(bool inBatch) { m_InAwakeBatch = inBatch ? 1 : 0; }
    /// Repairs loaded data: non-finite floats, unnormalised rotations, then the links
    /// (RepairLoadedLinks), then a game object that does not list this transform.
    void CheckConsistency() override;
    /// The repairs of loaded links, which walk nothing and wake nothing: parent cycles, a parent
    /// that does not list this transform, and children that cannot load, belong to another
    /// parent or are listed twice. Once every transform of a loaded batch had them, each is
    /// listed once, by its parent, and no chain of parents or children closes a loop.
    void RepairLoadedLinks();
    /// Breaks a parent cycle reachable from this transform (loaded data only): the first
    /// transform of the chain that lies on the cycle loses its parent, with an error. True when
    /// one was broken. Inside a ParentChainCheckScope a chain found free of cycles is not walked
    /// again.
    bool BreakParentCycle();
    /// Identity rotation, zero position, unit scale; notifies everything when attached.
    void Reset() override;
    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// The field list after Component's: "m_LocalRotation", "m_LocalPosition", "m_LocalScale",
    /// then, unless a live object is being copied, "m_Children" and "m_Father".
    DECLARE_OBJECT_SERIALIZE()

private:
    typedef std::vector<PPtr<Transform>> SerializedTransformList;

    /// This transform's matrix: T·R·S, or T·R without scale.
    void GetLocalMatrix(Matrix4x4f& matrix) const;
    /// Index of the child in m_Children, or -1; nothing is resolved.
    int FindChildIndex(const Transform* child) const;
    void SetCachedMatrix(const Matrix4x4f& matrix, int kind) const;
    /// Fills the caches of this transform and up to 30 uncached ancestors above it, top-down
    /// from the first cached ancestor or the root.
    void FillCachedMatrixWindow() const;
    void RepairLoadedChildren();
    /// SendTransformChanged (notify) or InvalidateCacheRecursively; with skipAwakeBatch the
    /// walk leaves out the descendants of this transform's awake batch and those that are off and
    /// known inactive, and what lies below them.
    void NotifyChangeBelow(int flags, bool notify, bool skipAwakeBatch);
    void GetSerializedChildren(SerializedTransformList& out) const;
    void SetChildrenUnresolved(const SerializedTransformList& children);

    Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    Vector3f m_LocalScale;
    mutable Matrix4x4f m_CachedLocalToWorld;
    mutable uint8_t m_CachedTransformType;
    mutable uint8_t m_HasCachedMatrix;
    uint8_t m_HasChanged;
    uint8_t m_LocalTransformType;
    uint8_t m_WantsChangeMessage;
    uint8_t m_InAwakeBatch;
    TransformList m_Children;
    TransformReference m_Father;
};

/// While one lives, the parent chains BreakParentCycle found free of cycles are remembered, so
/// that the repairs of a loaded batch walk each chain once instead of once for every transform
/// on it (depth squared on a deep hierarchy). Meanwhile parent links may be removed but not
/// set, as the repairs do. A scope opened inside another adds nothing. Main thread only.
class ParentChainCheckScope {
public:
    ParentChainCheckScope();
    ~ParentChainCheckScope();
    ParentChainCheckScope(const ParentChainCheckScope&) = delete;
    ParentChainCheckScope& operator=(const ParentChainCheckScope&) = delete;

    /// The scope in force, or null.
    static ParentChainCheckScope* GetActive();
    bool IsKnownAcyclic(const Transform& transform) const { return m_Acyclic.count(&transform) != 0; }
    void AddAcyclic(const Transform& transform) { m_Acyclic.insert(&transform); }

private:
    std::unordered_set<const Transform*> m_Acyclic;
    bool m_Owns;
};

/// Meta flags of the three local value fields and of "m_Father", as the file format records them.
enum { kTransformValueMetaFlags = 0x800, kTransformFatherMetaFlags = 0x10001 };

template <class TransferFunction>
void Transform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LocalRotation, "m_LocalRotation", kTransformValueMetaFlags);
    transfer.Transfer(m_LocalPosition, "m_LocalPosition", kTransformValueMetaFlags);
    transfer.Transfer(m_LocalScale, "m_LocalScale", kTransformValueMetaFlags);
    if (transfer.IsReading())
        RecalculateTransformType();
    // An instantiation copy builds the hierarchy itself.
    if (transfer.IsCopyingLiveObject())
        return;

    SerializedTransformList children;
    if (!transfer.IsReading())
        GetSerializedChildren(children);
    transfer.Transfer(children, "m_Children", kObjectModelLinkMetaFlags);
    PPtr<Transform> father(m_Father.GetInstanceID());
    transfer.Transfer(father, "m_Father", kTransformFatherMetaFlags);

    bool storeLinks = transfer.IsReading();
    if constexpr (TransferFunction::kIsRemapPPtrTransfer)
        storeLinks = transfer.IsWritingBack();
    if (storeLinks)
    {
        SetChildrenUnresolved(children);
        m_Father.SetUnresolvedInstanceID(father.GetInstanceID());
    }
}

/// A path from a root game object's name down through child names, with an optional leading "/"
/// that accepts root transforms only. Active game objects are tried in the order of the active
/// lists (tagged, then untagged); the first active result wins.
Transform* FindTransformByPath(const char* path);

/// Registers class 4 "Transform" (concrete), and Component first when needed.
void RegisterClass_Transform();
/// The class list's entry for class 4: its registration function.
void AddClassHook_Transform();
