/*
 * Loads, wakes, rebuilds and tears down a controller's constant and the bindings derived from it,
 * which share one allocator and so are released together. A read drops both, reads a new constant
 * and leaves the bindings null; the following wake builds them from that constant and the clip
 * list. A clip's change message replaces the bindings alone and keeps the constant. Users are
 * notified in each case where pointers they may hold go away, before the memory is released on a
 * read or in the destructor, but after the rebuild on a clip change.
 */
#include "Runtime/Animator/AnimatorController.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/AnimationSetBindings.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/TransferFunctions.h"

AnimatorController::AnimatorController(MemoryLabel label)
    : RuntimeAnimatorController(label), m_Allocator(kControllerBlockSize)
{
}

AnimatorController::~AnimatorController()
{
    NotifyObjectUsers(kOnDidModifyAnimatorController);
    m_TOS.clear();
    // Neither object is freed singly; both pointers are cleared because the release below takes
    // the memory under them.
    m_AnimationSetBindings = nullptr;
    m_Controller = nullptr;
    m_Allocator.Release();
    m_AnimationClips.clear();
}

void AnimatorController::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // A repeated wake keeps the existing bindings, while a wake after a read finds them null and
    // builds them.
    if (m_AnimationSetBindings != nullptr || m_Controller == nullptr)
        return;
    UpdateClipDependencies();
    BuildBindings();
}

void AnimatorController::BuildBindings()
{
    m_AnimationSetBindings = BuildAnimationSetBindings(*m_Controller, GetAnimationClips(), m_Allocator);
}

void AnimatorController::OnDidModifyMotion()
{
    // The old bindings may point at muscle clips the change released; no user may rebind from
    // them. Their records stay in the chained allocator until the controller dies.
    if (m_AnimationSetBindings != nullptr)
    {
        // Bindings are replaced only if they already exist, so a clip message that arrives before
        // the first wake builds nothing early.
        DestroyAnimationSetBindings(m_AnimationSetBindings, m_Allocator);
        m_AnimationSetBindings = nullptr;
        if (m_Controller != nullptr)
            BuildBindings();
    }
    // Sent last, so a user that asks for the bindings in its handler gets the rebuilt ones. It
    // goes out even when there was nothing to rebuild.
    NotifyObjectUsers(kOnDidModifyAnimatorController);
}

EngineString AnimatorController::StringFromID(uint32_t id) const
{
    // An unknown hash yields an empty string.
    NameHashTable::const_iterator found = m_TOS.find(id);
    return found != m_TOS.end() ? found->second : EngineString();
}

template <class TransferFunction>
void AnimatorController::TransferConstant(TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsRemapPPtrTransfer)
    {
        // The constant holds no object references.
        return;
    }
    else
    {
        if constexpr (TransferFunction::kIsReading)
        {
            // Each read builds the constant anew, and the bindings are built again when the
            // controller wakes; the users let go of the old ones first.
            if (m_Controller != nullptr || m_AnimationSetBindings != nullptr)
            {
                // Must precede the release: users may still hold pointers into the allocator's
                // memory.
                NotifyObjectUsers(kOnDidModifyAnimatorController);
                m_AnimationSetBindings = nullptr;
                m_Controller = nullptr;
                m_Allocator.Release();
            }
        }
        if constexpr (!TransferFunction::kIsTypeTreeTransfer)
            if (m_Controller == nullptr)
            {
                uint32_t reserve = m_ControllerSize;
                if constexpr (TransferFunction::kIsReading)
                {
                    // The stored size only says how much to reserve; a damaged one cannot make
                    // the reservation larger than the object's remaining data could need.
                    const size_t bound = transfer.GetCachedReader().GetBytesLeft() * 2 + sizeof(ControllerConstant);
                    // With 500 bytes left, a stored size of 1,000,000 is cut to 1,000 plus the
                    // size of ControllerConstant, while 800 is kept. The result never exceeds the
                    // 32-bit stored size, so the cast loses nothing.
                    reserve = uint32_t(reserve < bound ? reserve : bound);
                }
                m_Allocator.Reserve(reserve);
            }
        TransferControllerConstant(transfer, m_Controller, "m_Controller", m_Allocator);
    }
}

template <class TransferFunction>
void AnimatorController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    // Comes before the constant because TransferConstant sizes its reservation from this value.
    transfer.Transfer(m_ControllerSize, "m_ControllerSize");
    TransferConstant(transfer);
    TransferNameHashTable(transfer, m_TOS, "m_TOS");
    transfer.Transfer(m_AnimationClips, "m_AnimationClips");
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(AnimatorController)

void AnimatorController::InitializeClass()
{
    RegisterMessageHandler<&AnimatorController::OnDidModifyMotion>(kOnDidModifyMotion);
}

namespace {
void InitializeClass_AnimatorController()
{
    AnimatorController::InitializeClass();
}

void CleanupClass_AnimatorController()
{
}
} // namespace

void RegisterClass_AnimatorController()
{
    // The base class has to be known before a class is registered under it; the check avoids
    // registering it twice.
    if (!Object::IsClassIDRegistered(RuntimeAnimatorController::kClassID))
        RegisterClass_RuntimeAnimatorController();
    Object::RegisterClass(AnimatorController::kClassID, RuntimeAnimatorController::kClassID, "AnimatorController",
                          sizeof(AnimatorController), CreateObjectOfClass<AnimatorController>, false);
}

void AddClassHook_AnimatorController()
{
    AddClassRegistrationHook(RuntimeAnimatorController::kClassID, RegisterClass_RuntimeAnimatorController, nullptr,
                             nullptr, nullptr);
    AddClassRegistrationHook(AnimatorController::kClassID, RegisterClass_AnimatorController,
                             InitializeClass_AnimatorController, nullptr, CleanupClass_AnimatorController);
}
