// A controller that plays another controller's compiled state machines with some of its clips
// replaced: it refers to a runtime animator controller (possibly another override) and keeps a
// table of (original clip, clip to play instead) pairs. It answers the controller interface by
// forwarding to the referenced controller and substituting clips position by position, so the
// constant's leaf clip indices stay valid, and builds its own animation-set bindings for the
// substituted list, lazily, dropping them whenever the controller or a clip changes. Main thread.
#pragma once

#include "Runtime/Animator/RuntimeAnimatorController.h"
#include "Runtime/AnimatorCore/PlenwickAllocators.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/PPtrTransfer.h"
#include "Runtime/Transfer/ResourceImage.h"

#include <cstdint>
#include <cstring>

struct AnimationClipOverride {
    PPtr<AnimationClip> m_OriginalClip;
    PPtr<AnimationClip> m_OverrideClip;

    static const char* GetTypeString() { return "AnimationClipOverride"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_OriginalClip, "m_OriginalClip");
        transfer.Transfer(m_OverrideClip, "m_OverrideClip");
    }
};

class AnimatorOverrideController : public RuntimeAnimatorController {
public:
    typedef RuntimeAnimatorController Super;
    enum { kClassID = 221 };

    explicit AnimatorOverrideController(MemoryLabel label);
    /// Releases the bindings and leaves the controller; the base then tells the users.
    ~AnimatorOverrideController() override;

    /// The named object's fields, "m_Controller", "m_Clips".
    DECLARE_OBJECT_SERIALIZE()

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// Becomes a user of the controller it refers to, then tells its own users to rebind.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override {}

    /// The referenced controller's constant; null without one.
    const ControllerConstant* GetAsset() override;
    /// The bindings of the substituted clips, built when there are none.
    const AnimationSetBindings* GetAnimationSetBindings() override;
    /// The referenced controller's clips with the first pair naming each replaced by its override
    /// when that resolves; as many clips as the controller has, in its order.
    AnimationClipList GetAnimationClips() const override;
    /// The referenced controller's text of the hash; empty without one.
    EngineString StringFromID(uint32_t id) const override;
    /// As GetAnimationClips, but a pair's override is taken even when it does not resolve.
    AnimationClipList GetDependencyClips() const override;

    /// Builds the bindings anew from the controller's constant and the substituted clips; without
    /// a controller (or its constant) it drops every pair instead.
    virtual void RefreshAnimationSetBindings();
    /// Destroys the bindings.
    virtual void ReleaseAnimationSetBindings();

    /// "OnDidModifyAnimatorController" from the controller or "OnDidModifyMotion" from a clip:
    /// drops the bindings and tells its own users, which still point into them.
    void OnControllerOrClipModified();
    static void InitializeClass();

    PPtr<RuntimeAnimatorController> GetController() const { return m_Controller; }
    /// Takes effect for the links and the users at the next AwakeAfterLoad.
    void SetController(PPtr<RuntimeAnimatorController> controller) { m_Controller = controller; }
    const dynamic_array<AnimationClipOverride>& GetClips() const { return m_Clips; }
    void SetClips(const dynamic_array<AnimationClipOverride>& clips) { m_Clips = clips; }
    const AnimationSetBindings* GetBindingsIfBuilt() const { return m_AnimationSetBindings; }

private:
    /// The controller played: m_Controller when it resolves and its chain of overrides does not
    /// lead back here, else null.
    RuntimeAnimatorController* ResolveController() const;
    AnimationClipList SubstituteClips(bool keepMissingOverrides) const;

    PPtr<RuntimeAnimatorController> m_Controller;
    dynamic_array<AnimationClipOverride> m_Clips;
    AnimationSetBindings* m_AnimationSetBindings = nullptr;
    plenwick::memory::PlenwickAllocator m_Allocator;
    UserListNode m_ControllerNode;
};

template <class TransferFunction>
void AnimatorOverrideController::Transfer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsReading)
    {
        // A resource image armed for this object is meant for the pairs, not for the name.
        const ActiveResourceImage mapped = transfer.GetCachedReader().GetActiveResourceImage();
        transfer.SetActiveResourceImage(kResourceImageNotActive);
        Super::Transfer(transfer);
        transfer.Transfer(m_Controller, "m_Controller");
        if (mapped != kResourceImageNotActive)
        {
            // The pairs lie out of line in the image, two instance IDs each. They are copied: the
            // image may be unloaded before the controller goes.
            uint32_t count = 0;
            uint32_t offset = 0;
            transfer.TransferBasicData(count);
            transfer.TransferBasicData(offset);
            transfer.SetActiveResourceImage(mapped);
            const uint8_t* bytes = transfer.GetCachedReader().FetchResourceImageData(
                offset, size_t(count) * sizeof(AnimationClipOverride));
            transfer.SetActiveResourceImage(kResourceImageNotActive);
            m_Clips.clear();
            if (bytes != nullptr && count > 0)
            {
                m_Clips.resize_initialized(count);
                std::memcpy(m_Clips.data(), bytes, size_t(count) * sizeof(AnimationClipOverride));
            }
            return;
        }
    }
    else
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Controller, "m_Controller");
    }
    transfer.Transfer(m_Clips, "m_Clips");
}

/// Registers class 221 under class 93 (registered first when needed), with its factory.
void RegisterClass_AnimatorOverrideController();
/// Enters the hooks of class 221: registration, the two change handlers, an empty clean-up.
void AddClassHook_AnimatorOverrideController();
