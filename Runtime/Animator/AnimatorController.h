// The controller asset that owns its compiled constant: the blob, read into the controller's own
// chained allocator reserved from the stored size, the clips its leaves play, the table that
// turns its name hashes back into text, and the animation-set bindings built for them when it
// wakes. Everything the allocator handed out goes at once when the controller dies. Main thread;
// the constant and the bindings are read-only for the evaluation.
#pragma once

#include "Runtime/Animator/ControllerConstant.h"
#include "Runtime/Animator/NameTableTransfer.h"
#include "Runtime/Animator/RuntimeAnimatorController.h"
#include "Runtime/AnimatorCore/PlenwickAllocators.h"

#include <cstdint>

class AnimatorController : public RuntimeAnimatorController {
public:
    typedef RuntimeAnimatorController Super;
    enum { kClassID = kAnimatorControllerClassID };
    enum { kControllerBlockSize = 4096 };

    explicit AnimatorController(MemoryLabel label);
    /// Tells the users while the constant still exists, then releases the constant and the
    /// bindings with the allocator.
    ~AnimatorController() override;

    /// "m_ControllerSize", "m_Controller" (into the controller's allocator; a damaged constant is
    /// refused and leaves none), "m_TOS", "m_AnimationClips".
    DECLARE_OBJECT_SERIALIZE()

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// Links the clips and builds the bindings, once: not when they exist or there is no constant.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override {}

    const ControllerConstant* GetAsset() override { return m_Controller; }
    const AnimationSetBindings* GetAnimationSetBindings() override { return m_AnimationSetBindings; }
    AnimationClipList GetAnimationClips() const override { return m_AnimationClips; }
    PPtr<AnimationClip> GetAnimationClip(uint32_t index) const override
    {
        return index < m_AnimationClips.size() ? m_AnimationClips[index] : PPtr<AnimationClip>();
    }
    bool AnyClipHasEvents() const override { return RuntimeAnimatorController::AnyClipHasEvents(m_AnimationClips); }
    EngineString StringFromID(uint32_t id) const override;
    AnimationClipList GetDependencyClips() const override { return GetAnimationClips(); }

    /// "OnDidModifyMotion" from a clip: rebuilds the bindings from the clips as they are now, then
    /// tells the users "OnDidModifyAnimatorController".
    void OnDidModifyMotion();
    static void InitializeClass();

    /// Takes a constant built in the controller's own allocator (GetAllocator) and its byte size.
    void SetAsset(ControllerConstant* constant, uint32_t size)
    {
        m_Controller = constant;
        m_ControllerSize = size;
    }
    void SetAnimationClips(const AnimationClipList& clips) { m_AnimationClips = clips; }
    plenwick::memory::ChainedAllocator& GetAllocator() { return m_Allocator; }
    uint32_t GetControllerSize() const { return m_ControllerSize; }
    NameHashTable& GetNameTable() { return m_TOS; }

private:
    template <class TransferFunction>
    void TransferConstant(TransferFunction& transfer);
    void BuildBindings();

    AnimationClipList m_AnimationClips;
    plenwick::memory::ChainedAllocator m_Allocator;
    ControllerConstant* m_Controller = nullptr;
    uint32_t m_ControllerSize = 0;
    AnimationSetBindings* m_AnimationSetBindings = nullptr;
    NameHashTable m_TOS;
};

/// Registers class 91 under class 93, with its factory.
void RegisterClass_AnimatorController();
/// Enters the hooks of class 93 (registration only) and class 91 (registration, the
/// "OnDidModifyMotion" handler, an empty clean-up).
void AddClassHook_AnimatorController();
