// The abstract base of the controllers an animator plays: one interface for the compiled
// controller, its clips, the bindings built for them and the text of a name hash. A controller
// keeps the objects that use it (animators, override controllers) in one user list and links
// itself to the clips it plays in another, so that a clip's change reaches its users as
// "OnDidModifyAnimatorController". Main thread only.
#pragma once

#include "Runtime/Animator/AnimationSetBindings.h"
#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/UserList.h"

#include <cstdint>
#include <vector>

struct ControllerConstant;

class RuntimeAnimatorController : public NamedObject {
public:
    typedef NamedObject Super;
    enum { kClassID = kRuntimeAnimatorControllerClassID };

    explicit RuntimeAnimatorController(MemoryLabel label);
    /// Tells the users once more, then unlinks both lists.
    ~RuntimeAnimatorController() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// The compiled controller to play, or null.
    virtual const ControllerConstant* GetAsset() = 0;
    /// The bindings built for the constant and the clip list, or null.
    virtual const AnimationSetBindings* GetAnimationSetBindings() = 0;
    /// The clips in the order the constant's leaf clip indices refer to.
    virtual AnimationClipList GetAnimationClips() const = 0;
    /// Entry `index` of GetAnimationClips without copying the list; null past its end.
    virtual PPtr<AnimationClip> GetAnimationClip(uint32_t index) const;
    /// Whether a clip of GetAnimationClips has events; without copying the list where it can.
    virtual bool AnyClipHasEvents() const { return AnyClipHasEvents(GetAnimationClips()); }
    /// The text the hash stands for, or an empty string.
    virtual EngineString StringFromID(uint32_t id) const = 0;
    /// Relinks the dependency list to the clips of GetDependencyClips that resolve (loading
    /// them when needed); the others are skipped.
    virtual void UpdateClipDependencies();
    /// The clips whose changes this controller must hear.
    virtual AnimationClipList GetDependencyClips() const = 0;

    /// Sends the message to every user, the most recently linked first.
    void NotifyObjectUsers(const MessageIdentifier& message) { m_UserList.SendMessage(message); }
    /// Links the other object's user list and this controller's to each other.
    void AddUser(UserList& user) { m_UserList.AddUser(user); }
    /// Links a user of this controller alone (an animator), leaving its previous target.
    void AddUser(UserListNode& user) { user.SetTarget(&m_UserList); }
    const UserList& GetUserList() const { return m_UserList; }
    const UserList& GetDependencyList() const { return m_DependencyList; }

protected:
    static bool AnyClipHasEvents(const AnimationClipList& clips);

private:
    UserList m_UserList;
    UserList m_DependencyList;
};

/// Registers class 93 under NamedObject, abstract.
void RegisterClass_RuntimeAnimatorController();
