// The animator component's lifecycle, binding, culling and class registration.
#include "Runtime/Animator/Animator.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorCurveNames.h"
#include "Runtime/Animation/ClipSampling.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/AvatarConstant.h"
#include "Runtime/Animator/ControllerConstant.h"
#include "Runtime/Animator/PlenwickAnimation.h"
#include "Runtime/Animator/RuntimeAnimatorController.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/TransformWalk.h"
#include "Runtime/Renderers/Renderer.h"

#include <algorithm>

namespace {
// The cast is unchecked, so the clip sampler hook may be handed only components that are
// animators.
bool SampleClipOnAnimator(Component& animator, AnimationClip& clip, float time)
{
    return static_cast<Animator&>(animator).Sample(clip, time);
}

float FrameDeltaTime()
{
    // Without a host clock hook the result is 0, which SetVisible takes as a frame without time
    // and answers by skipping its catch-up update.
    const AnimatorHost& host = GetAnimatorHost();
    return host.deltaTime != nullptr ? host.deltaTime() : 0.0f;
}
} // namespace

Animator::Animator(MemoryLabel label)
    : Behaviour(label),
      m_Allocator(kMemAnimation),
      m_SampleAllocator(kSampleBlockSize),
      m_DeltaRotation(Quaternionf::identity),
      m_CullingRenderers(kMemDynamicArray),
      m_AvatarUserNode(this),
      m_ControllerUserNode(this),
      m_Playback(label)
{
}

Animator::~Animator()
{
    // Destroyed without the deactivation the object model performs first: nothing may keep
    // pointing at this animator or at its records.
    if (m_UpdateListIndex != -1 || m_PhysicsListIndex != -1)
        RemoveFromManager();
    // Either avatar pointer is enough to call for a release. Unlike ClearBindings, this path sends
    // no kEvaluationSetReleasedEvent.
    if (m_EvaluationSet.m_AvatarMemory != nullptr || m_EvaluationSet.m_AvatarConstant != nullptr)
        ReleaseEvaluationSet(m_EvaluationSet, m_Allocator);
    ClearCullingRenderers();
    m_AvatarUserNode.Clear();
    m_ControllerUserNode.Clear();
    ReleaseSampleSet();
}

IMPLEMENT_OBJECT_SERIALIZE(Animator)

void Animator::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // A changed update mode takes the animator out of the list it no longer belongs to.
    const bool frameMode = m_UpdateMode == kUpdateNormal || m_UpdateMode == kUpdateUnscaledTime;
    // An animator switched from normal to physics mode has a frame index but no physics index, so
    // it is removed here and both indices read as unlisted when `listed` is computed below. An
    // update mode outside the three known values takes this branch too.
    if ((frameMode && m_UpdateListIndex == -1) || (m_UpdateMode == kUpdateAnimatePhysics && m_PhysicsListIndex == -1) ||
        (!frameMode && m_UpdateMode != kUpdateAnimatePhysics))
        RemoveFromManager();
    CreateBindings();
    InitCulling();
    const bool listed = m_UpdateListIndex != -1 || m_PhysicsListIndex != -1;
    // Evaluated after the removal above, so an animator whose mode changed is added again in the
    // same call, while one that lost its controller only leaves.
    const bool shouldBeListed = HasController() && IsAddedToManager();
    if (shouldBeListed && !listed)
        AddToManager();
    else if (listed && !shouldBeListed)
        RemoveFromManager();
}

void Animator::Reset()
{
    Super::Reset();
    m_CullingMode = kCullingAlwaysAnimate;
    m_ApplyRootMotion = true;
    m_UpdateMode = kUpdateNormal;
    m_HasTransformHierarchy = true;
}

void Animator::Deactivate(int mode)
{
    Super::Deactivate(mode);
    // The base class runs first. Afterwards the set and the renderer callbacks go, so no renderer
    // event reaches an inactive animator.
    ClearBindings();
    ClearCullingRenderers();
}

void Animator::AddToManager()
{
    if (AnimatorManager* manager = GetAnimatorManager())
        manager->AddAnimator(*this);
}

void Animator::RemoveFromManager()
{
    // With the manager gone there is no list left to edit, and resetting both indices keeps later
    // checks from treating the animator as listed.
    if (AnimatorManager* manager = GetAnimatorManager())
        manager->RemoveAnimator(*this);
    else
        m_UpdateListIndex = m_PhysicsListIndex = -1;
}

void Animator::OnTransformChanged(int mask)
{
    // The avatar memory exists only in a bound set. A change that arrives while unbound is dropped
    // here.
    if (!IsBound())
        return;
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    if (transform == nullptr)
        return;
    // Each channel is copied only when its bit is set, so a pure move leaves the stored rotation
    // and scale alone. The unused fourth component is 0 for the position and 1 for the scale.
    xform& avatarX = m_EvaluationSet.m_AvatarMemory->m_AvatarX;
    if ((mask & ChangePosition) != 0)
    {
        const Vector3f position = transform->GetPosition();
        avatarX.t = Float4{position.x, position.y, position.z, 0.0f};
    }
    if ((mask & ChangeRotation) != 0)
    {
        const Quaternionf rotation = transform->GetRotation();
        avatarX.q = Float4{rotation.x, rotation.y, rotation.z, rotation.w};
    }
    if ((mask & ChangeScale) != 0)
    {
        const Vector3f scale = transform->GetWorldScaleLossy();
        avatarX.s = Float4{scale.x, scale.y, scale.z, 1.0f};
    }
}

void Animator::ClearBindings()
{
    // Listeners are told first, while the set can still be read. The user nodes are unlinked after
    // the release, so the avatar and controller stop notifying this animator until the next
    // binding links them again.
    InvokeEventCallbacks(kEvaluationSetReleasedEvent);
    ReleaseEvaluationSet(m_EvaluationSet, m_Allocator);
    m_AvatarUserNode.Clear();
    m_ControllerUserNode.Clear();
    ReleaseSampleSet();
}

void Animator::ReleaseSampleSet()
{
    // The records are released through the allocator before its blocks are given back; the other
    // way round the release would walk freed memory.
    ReleaseEvaluationSet(m_SampleSet, m_SampleAllocator);
    m_SampleAllocator.Release();
}

void Animator::CreateBindings()
{
    // The activity test comes before ClearBindings, so a call on an inactive object leaves an
    // existing set as it is.
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    ClearBindings();
    BindToAvatarAndController();
}

void Animator::BindToAvatarAndController()
{
    Transform* transform = GetGameObject()->QueryTransform();
    if (transform == nullptr)
        return;
    const AvatarConstant* avatarConstant = nullptr;
    if (Avatar* avatar = m_Avatar)
    {
        avatarConstant = avatar->GetAsset();
        // The node is linked even when the avatar has no asset yet, so that a later change of the
        // avatar still drops this binding.
        avatar->AddUser(m_AvatarUserNode);
    }
    Transform* bindingRoot = nullptr;
    // BindAvatar also yields the binding root that BindController resolves its paths from, so the
    // avatar part has to come first. Any return after this point leaves an avatar-only set.
    if (!BindAvatar(avatarConstant, *transform, m_HasTransformHierarchy, m_Allocator, m_EvaluationSet, bindingRoot))
        return;
    RuntimeAnimatorController* controller = m_Controller;
    if (controller == nullptr)
        return;
    // Linked before the asset checks for the same reason as the avatar: a controller that is
    // incomplete now can still announce its change.
    controller->AddUser(m_ControllerUserNode);
    const ControllerConstant* constant = controller->GetAsset();
    const AnimationSetBindings* bindings = controller->GetAnimationSetBindings();
    if (constant == nullptr || bindings == nullptr)
        return;
    if (BindController(*constant, *bindings, *bindingRoot, m_HasTransformHierarchy,
                       m_AllowConstantClipSamplingOptimization, m_Allocator, m_EvaluationSet))
        m_EvaluationSet.m_ClipsHaveEvents = controller->AnyClipHasEvents();
}

bool Animator::EnsureBound()
{
    if (IsBound())
        return true;
    // CreateBindings can give up without an error, on an inactive object for example, so the state
    // is tested again instead of being assumed.
    CreateBindings();
    return IsBound();
}

Avatar* Animator::GetAvatar() const
{
    return m_Avatar;
}

const AvatarConstant* Animator::GetAvatarConstant()
{
    if (m_EvaluationSet.m_AvatarMemory == nullptr)
        CreateBindings();
    return m_EvaluationSet.m_AvatarConstant;
}

const SkeletonPose* Animator::GetSkeletonPoseOutput() const
{
    const AnimatorEvaluationSet& set = m_EvaluationSet;
    // The ready flag guards against a stale pose: SetVisible lowers it before it runs an update,
    // and until it is raised again callers get null.
    if (set.m_AvatarConstant == nullptr || set.m_AvatarMemory == nullptr || set.m_AvatarOutput == nullptr ||
        !set.m_AvatarMemory->m_SkeletonPoseOutputReady)
        return nullptr;
    return set.m_AvatarOutput->skeletonPose;
}

bool Animator::IsHuman() const
{
    const Avatar* avatar = m_Avatar;
    return avatar != nullptr && avatar->IsHuman();
}

void Animator::InitCulling()
{
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    // Old callbacks are removed before the new walk, so repeated calls, such as the one for each
    // added renderer, never list a renderer twice.
    ClearCullingRenderers();
    if (m_CullingMode != kCullingBasedOnRenderers)
    {
        m_Visible = true;
        return;
    }
    if (Transform* root = gameObject->QueryTransform())
        WalkTransformHierarchy(*root, [this](Transform& transform, int) {
            GameObject* owner = transform.GetGameObject();
            Component* renderer = owner != nullptr ? owner->QueryComponentOfClass(kRendererClassID) : nullptr;
            if (renderer == nullptr)
                return;
            m_CullingRenderers.push_back(static_cast<Renderer*>(renderer));
            renderer->AddEventCallback(OnRendererEventCallback, this);
        });
    // With nothing to watch, no event could ever turn the animator visible, so it counts as
    // hidden. With renderers found, m_Visible keeps its value until one of them sends an event.
    if (m_CullingRenderers.empty())
        m_Visible = false;
}

void Animator::ClearCullingRenderers()
{
    for (Renderer* renderer : m_CullingRenderers)
        renderer->RemoveEventCallback(OnRendererEventCallback, this);
    m_CullingRenderers.clear();
}

bool Animator::AnyCullingRendererVisible() const
{
    for (const Renderer* renderer : m_CullingRenderers)
        if (renderer->IsVisible())
            return true;
    return false;
}

void Animator::SetVisible(bool visible)
{
    // Computed before m_Visible is overwritten. Only the step from hidden to visible goes on; the
    // new state is stored even when one of the early returns is taken.
    const bool becameVisible = visible && !m_Visible;
    m_Visible = visible;
    if (!becameVisible || !IsPlayMode() || (m_UpdateListIndex == -1 && m_PhysicsListIndex == -1))
        return;
    const float deltaTime = FrameDeltaTime();
    if (deltaTime == 0.0f || !EnsureBound())
        return;
    AvatarEvalMemory& memory = *m_EvaluationSet.m_AvatarMemory;
    // The old flag becomes the firstPass argument. A memory not yet evaluated gets both passes,
    // while one already evaluated gets only the second, which writes the pose without advancing
    // the state machines again. The flag is then raised for that update.
    const bool firstEval = memory.m_FirstEval;
    memory.m_FirstEval = true;
    memory.m_SkeletonPoseOutputReady = false;
    Animator* self = this;
    UpdateAnimators(&self, 1, deltaTime, firstEval, true, 0.0f);
}

void Animator::OnRendererEvent(Renderer& renderer, int eventCode)
{
    switch (eventCode)
    {
    case kRendererEventBecameVisible: SetVisible(true); break;
    // One renderer leaving does not hide the animator while another is still visible, so the whole
    // list is asked.
    case kRendererEventLeftScene: SetVisible(AnyCullingRendererVisible()); break;
    case kObjectWillBeDeletedEvent:
    {
        // The dying renderer is taken out before visibility is asked, so neither that loop nor a
        // later ClearCullingRenderers touches it. The last entry fills its place, so the list
        // keeps no order.
        Renderer** found = std::find(m_CullingRenderers.begin(), m_CullingRenderers.end(), &renderer);
        if (found != m_CullingRenderers.end())
        {
            *found = m_CullingRenderers.back();
            m_CullingRenderers.pop_back();
        }
        SetVisible(AnyCullingRendererVisible());
        break;
    }
    default: break;
    }
}

void Animator::OnRendererEventCallback(void* userData, Object* object, int eventCode)
{
    static_cast<Animator*>(userData)->OnRendererEvent(*static_cast<Renderer*>(object), eventCode);
}

void Animator::OnDidAddComponent(Component* component)
{
    // The new component may be the first renderer of its game object, so the whole watch list is
    // built again.
    if (component != nullptr && component->IsDerivedFrom(kRendererClassID))
        InitCulling();
}

void Animator::InitializeClass()
{
    RegisterMessageHandler<&Animator::OnTransformChanged>(kOnTransformChanged);
    // These three changes only drop the set. It is rebuilt when EnsureBound, GetAvatarConstant or
    // the next awake asks for it.
    RegisterMessageHandler<&Animator::ClearBindings>(kOnDidModifyAnimatorController);
    RegisterMessageHandler<&Animator::ClearBindings>(kOnDidModifyMotion);
    RegisterMessageHandler<&Animator::ClearBindings>(kOnDidModifyAvatar);
    RegisterMessageHandler<&Animator::OnDidAddComponent>(kOnDidAddComponent);
    CreateAnimatorManager();
    // Skinned meshes on optimised hierarchies reach the animator through the module interface.
    CreatePlenwickAnimation();
    RegisterControllerConstantAliases();
    RegisterAvatarConstantAliases();
    // The name hashes' CRC-32 table is the core's, built once on first use by any thread.
    GetCRC32Table();
    BuildAnimatorCurveNames();
    SetAnimatorClipSampler(SampleClipOnAnimator);
}

void Animator::CleanupClass()
{
    // The hook goes first, so no clip can be sampled through it while the rest is torn down.
    SetAnimatorClipSampler(nullptr);
    DestroyPlenwickAnimation();
    DestroyAnimatorManager();
}

void RegisterClass_Animator()
{
    // The parent class has to be known before a class can be registered under it.
    if (!Object::IsClassIDRegistered(Behaviour::kClassID))
        RegisterClass_Behaviour();
    Object::RegisterClass(Animator::kClassID, Behaviour::kClassID, "Animator", sizeof(Animator),
                          CreateObjectOfClass<Animator>, false);
}

namespace {
void InitializeClass_Animator()
{
    Animator::InitializeClass();
}

void CleanupClass_Animator()
{
    Animator::CleanupClass();
}
} // namespace

void RegisterClassID_Animator()
{
    AddClassRegistrationHook(Animator::kClassID, RegisterClass_Animator, InitializeClass_Animator, nullptr,
                             CleanupClass_Animator);
}
