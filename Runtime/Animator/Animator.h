// The Animator component (class 95): plays a runtime animator controller on its game object,
// optionally through an avatar. It holds the two references and its settings and builds from
// them, on demand, an evaluation set: the avatar's records in its own allocator and the bindings
// that connect the evaluated values to its hierarchy. It joins the animator manager's frame or
// fixed-step list while enabled, active and given a controller, drops its set whenever the avatar,
// the controller or a clip announce a change, follows its renderers' visibility when culled, and
// samples single clips on demand. The per-frame update of a batch of animators is
// AnimatorUpdate.cpp. Everything here runs on the main thread; the evaluation set is read and
// written by the update's jobs only while the main thread waits for them.
#pragma once

#include "Runtime/Animator/AnimatorEvaluationSet.h"
#include "Runtime/Animator/AvatarPlayback.h"
#include "Runtime/AnimatorCore/PlenwickAllocators.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/UserList.h"
#include "Runtime/Renderers/IAnimation.h"

#include <cstdint>

class Avatar;
class Motion;
class Renderer;
class RuntimeAnimatorController;

class Animator : public Behaviour {
public:
    typedef Behaviour Super;
    enum { kClassID = kAnimatorClassID };
    enum CullingMode { kCullingAlwaysAnimate = 0, kCullingBasedOnRenderers = 1 };
    enum UpdateMode { kUpdateNormal = 0, kUpdateAnimatePhysics = 1, kUpdateUnscaledTime = 2 };
    /// The one-shot sampling builds its whole set in a fresh block of this size.
    enum { kSampleBlockSize = 262144 };
    /// Event code the animator's event callbacks hear just before its evaluation set goes.
    enum { kEvaluationSetReleasedEvent = kAnimatorSetReleasedEvent };

    explicit Animator(MemoryLabel label);
    /// Releases a set still bound (the object model normally deactivates first), unlinks from the
    /// avatar and the controller, stops watching the renderers and frees the sampling blocks.
    ~Animator() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// Behaviour's fields, "m_Avatar", "m_Controller", "m_CullingMode", "m_UpdateMode",
    /// "m_ApplyRootMotion", aligned, "m_HasTransformHierarchy",
    /// "m_AllowConstantClipSamplingOptimization" (version 3).
    DECLARE_OBJECT_SERIALIZE()

    /// Joins or leaves the manager's list its update mode names, builds the set and the culling.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// Animators are not checked.
    void CheckConsistency() override {}
    /// Culling, root motion, update mode and hierarchy to their defaults; the references and the
    /// constant-sampling setting stay.
    void Reset() override;
    /// Leaves the manager, releases the set and the culling list.
    void Deactivate(int mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    /// Keeps the avatar's root where the transform is moved to (bits 1, 2 and 8 of the mask).
    void OnTransformChanged(int mask);

    /// Releases the evaluation set and the sampling state.
    void ClearBindings();
    /// Builds the set anew from the avatar and the controller; nothing on an inactive object.
    void CreateBindings();
    /// Whether the set is bound, building it when it is not.
    bool EnsureBound();
    bool IsBound() const { return m_EvaluationSet.IsBound(); }

    bool HasController() const { return !m_Controller.IsNull(); }
    Avatar* GetAvatar() const;
    /// Builds the set first when it has no avatar memory; null on an inactive object.
    const AvatarConstant* GetAvatarConstant();
    /// The pose of an optimised hierarchy once the output job made it, else null.
    const SkeletonPose* GetSkeletonPoseOutput() const;
    bool IsHuman() const;

    /// Watches the first renderer of every game object of the hierarchy when culled by them.
    void InitCulling();
    void ClearCullingRenderers();
    /// Stores the state; turning visible while playing brings the animator up to date at once.
    void SetVisible(bool visible);
    /// Renderer event codes: 0 became visible, 1 left the scene, 2 is being destroyed.
    void OnRendererEvent(Renderer& renderer, int eventCode);

    /// Poses the hierarchy as the animator clip would at `time`; false (the caller samples the
    /// clip's curves itself) for a clip that is not an animator clip or has no muscle clip.
    bool Sample(Motion& clip, float time);

    // Settings and references.
    PPtr<Avatar> GetAvatarReference() const { return m_Avatar; }
    void SetAvatar(PPtr<Avatar> avatar) { m_Avatar = avatar; }
    PPtr<RuntimeAnimatorController> GetController() const { return m_Controller; }
    void SetController(PPtr<RuntimeAnimatorController> controller) { m_Controller = controller; }
    int GetCullingMode() const { return m_CullingMode; }
    void SetCullingMode(int mode) { m_CullingMode = mode; }
    int GetUpdateMode() const { return m_UpdateMode; }
    void SetUpdateMode(int mode) { m_UpdateMode = mode; }
    bool GetApplyRootMotion() const { return m_ApplyRootMotion; }
    void SetApplyRootMotion(bool apply) { m_ApplyRootMotion = apply; }
    bool GetHasTransformHierarchy() const { return m_HasTransformHierarchy; }
    void SetHasTransformHierarchy(bool hierarchy) { m_HasTransformHierarchy = hierarchy; }
    bool GetAllowConstantClipSamplingOptimization() const { return m_AllowConstantClipSamplingOptimization; }
    void SetAllowConstantClipSamplingOptimization(bool allow) { m_AllowConstantClipSamplingOptimization = allow; }
    float GetSpeed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed; }
    bool IsVisible() const { return m_Visible; }
    const Vector3f& GetDeltaPosition() const { return m_DeltaPosition; }
    const Quaternionf& GetDeltaRotation() const { return m_DeltaRotation; }
    const dynamic_array<Renderer*>& GetCullingRenderers() const { return m_CullingRenderers; }
    const AnimatorEvaluationSet& GetEvaluationSet() const { return m_EvaluationSet; }
    const AnimatorEvaluationSet& GetSampleSet() const { return m_SampleSet; }
    /// The frame recorder of the evaluation memory. Nothing in the engine starts a recording or
    /// plays one back, so the update records no frames and restores none.
    AvatarPlayback& GetPlayback() { return m_Playback; }

    // The animator manager's bookkeeping.
    int32_t GetUpdateListIndex() const { return m_UpdateListIndex; }
    void SetUpdateListIndex(int32_t index) { m_UpdateListIndex = index; }
    int32_t GetPhysicsListIndex() const { return m_PhysicsListIndex; }
    void SetPhysicsListIndex(int32_t index) { m_PhysicsListIndex = index; }

    /// One batch pass over `count` animators (AnimatorUpdate.cpp): the first pass advances their
    /// state machines and root motion, the second writes their poses. Main thread only.
    static void UpdateAnimators(Animator* const* animators, uint32_t count, float deltaTime, bool firstPass,
                                bool secondPass, float unscaledDeltaTime);

    /// The message handlers, the manager on the loop's animator slots, the aliases of older
    /// records, the curve names and the one-shot sampling of SampleAnimation.
    static void InitializeClass();
    /// Destroys the manager and withdraws the sampling hook.
    static void CleanupClass();

private:
    friend struct AnimatorUpdateAccess;

    /// The evaluation set's avatar part, then its controller part when the controller has one.
    void BindToAvatarAndController();
    /// Frees the sampling set's records and the blocks of its allocator.
    void ReleaseSampleSet();
    bool AnyCullingRendererVisible() const;
    static void OnRendererEventCallback(void* userData, Object* object, int eventCode);
    void OnDidAddComponent(Component* component);

    int32_t m_UpdateListIndex = -1;
    int32_t m_PhysicsListIndex = -1;
    bool m_Visible = false;
    int32_t m_CullingMode = kCullingAlwaysAnimate;
    int32_t m_UpdateMode = kUpdateNormal;
    PPtr<Avatar> m_Avatar;
    PPtr<RuntimeAnimatorController> m_Controller;
    plenwick::memory::PlenwickAllocator m_Allocator;
    AnimatorEvaluationSet m_EvaluationSet;
    plenwick::memory::ChainedAllocator m_SampleAllocator;
    AnimatorEvaluationSet m_SampleSet;
    Vector3f m_DeltaPosition;
    Quaternionf m_DeltaRotation;
    bool m_ApplyRootMotion = true;
    float m_Speed = 1.0f;
    dynamic_array<Renderer*> m_CullingRenderers;
    UserListNode m_AvatarUserNode;
    UserListNode m_ControllerUserNode;
    AvatarPlayback m_Playback;
    bool m_AllowConstantClipSamplingOptimization = true;
    bool m_HasTransformHierarchy = true;
};

/// Node flags of "m_ApplyRootMotion" and "m_HasTransformHierarchy".
enum { kAnimatorHiddenSettingMetaFlags = 0x800000 };

template <class TransferFunction>
void Animator::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Avatar, "m_Avatar");
    transfer.Transfer(m_Controller, "m_Controller");
    transfer.Transfer(m_CullingMode, "m_CullingMode");
    transfer.Transfer(m_UpdateMode, "m_UpdateMode");
    transfer.Transfer(m_ApplyRootMotion, "m_ApplyRootMotion", kAnimatorHiddenSettingMetaFlags);
    transfer.Align();
    transfer.Transfer(m_HasTransformHierarchy, "m_HasTransformHierarchy", kAnimatorHiddenSettingMetaFlags);
    transfer.Transfer(m_AllowConstantClipSamplingOptimization, "m_AllowConstantClipSamplingOptimization");
}

/// Registers class 95 under Behaviour (registered first when needed), with its factory.
void RegisterClass_Animator();
/// Enters the hooks of class 95: registration, InitializeClass, CleanupClass.
void RegisterClassID_Animator();
