/*
 * Keeps a controller's links to its users and to the clips it depends on, and provides clip
 * lookups built on the lists its subclasses return. The dependency list stays empty until
 * UpdateClipDependencies runs, and follows a changed clip list only when that runs again.
 */
#include "Runtime/Animator/RuntimeAnimatorController.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"

RuntimeAnimatorController::RuntimeAnimatorController(MemoryLabel label)
    : NamedObject(label), m_UserList(this, kMemDynamicArray), m_DependencyList(this, kMemDynamicArray)
{
}

RuntimeAnimatorController::~RuntimeAnimatorController()
{
    // Sent while the users are still linked; after the Clear it would reach nobody.
    m_UserList.SendMessage(kOnDidModifyAnimatorController);
    m_DependencyList.Clear();
    m_UserList.Clear();
}

PPtr<AnimationClip> RuntimeAnimatorController::GetAnimationClip(uint32_t index) const
{
    // Builds the whole list to read one entry.
    const AnimationClipList clips = GetAnimationClips();
    return index < clips.size() ? clips[index] : PPtr<AnimationClip>();
}

bool RuntimeAnimatorController::AnyClipHasEvents(const AnimationClipList& clips)
{
    for (const PPtr<AnimationClip>& reference : clips)
    {
        const AnimationClip* clip = reference;
        if (clip != nullptr && clip->HasEvents())
            return true;
    }
    return false;
}

void RuntimeAnimatorController::UpdateClipDependencies()
{
    const AnimationClipList clips = GetDependencyClips();
    // Dropping the old links first keeps a clip that left the list from reporting here.
    m_DependencyList.Clear();
    m_DependencyList.Reserve(clips.size());
    for (const PPtr<AnimationClip>& reference : clips)
        if (AnimationClip* clip = reference)
            clip->AddUser(m_DependencyList);
}

void RegisterClass_RuntimeAnimatorController()
{
    // The base class has to be registered before a class that names it as parent.
    if (!Object::IsClassIDRegistered(NamedObject::kClassID))
        RegisterClass_NamedObject();
    Object::RegisterClass(RuntimeAnimatorController::kClassID, NamedObject::kClassID, "RuntimeAnimatorController",
                          sizeof(RuntimeAnimatorController), CreateNothing, true);
}
