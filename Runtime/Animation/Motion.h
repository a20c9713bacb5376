// The abstract base of everything an animation or an animator plays: a named asset whose users
// (objects that derive data from it) are linked through a user list and told when it changes.
#pragma once

#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/UserList.h"

class Motion : public NamedObject {
public:
    typedef NamedObject Super;
    enum { kClassID = kMotionClassID };

    explicit Motion(MemoryLabel label) : NamedObject(label), m_UserList(this, kMemDynamicArray) {}
    /// Detaches every user on both sides.
    ~Motion() override { m_UserList.Clear(); }

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// Links the other object's user list and this motion's to each other.
    virtual void AddUser(UserList& user) { m_UserList.AddUser(user); }
    /// Delivers the message to every user, the most recently linked first.
    void NotifyUsers(const MessageIdentifier& message) { m_UserList.SendMessage(message); }
    const UserList& GetUserList() const { return m_UserList; }

private:
    UserList m_UserList;
};

void RegisterClass_Motion();
