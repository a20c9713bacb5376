// Two-way dependency links between objects with constant-time removal from either side, and an
// engine message sent to every linked object. A UserList is the side with many links (an asset
// and its users); a UserListNode is the side with exactly one (a user of one target). Invariant:
// a link at index i of list A whose partner is list B with partner index j has, at B's index j,
// the link (A, i); a link whose partner is a node N has N's target A and index i. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/MessageIdentifier.h"

class Object;
class UserList;
class UserListNode;
struct MessageData;

struct UserListLink {
    /// The other side: a list when partnerIndex >= 0, a node when it is -1.
    union {
        UserList* list;
        UserListNode* node;
    } partner;
    /// The index of the matching link inside the partner list, or -1 for a node partner.
    int32_t partnerIndex;
};

class UserListNode {
public:
    explicit UserListNode(Object* owner) : m_Owner(owner), m_Target(nullptr), m_Index(-1) {}
    /// Leaves its target.
    ~UserListNode() { Clear(); }
    UserListNode(const UserListNode&) = delete;
    UserListNode& operator=(const UserListNode&) = delete;

    /// Leaves the current target, then links to the list (null: stays without target).
    void SetTarget(UserList* list);
    /// Removes its link from the target; afterwards no target and index -1.
    void Clear();

    Object* GetOwner() const { return m_Owner; }
    UserList* GetTarget() const { return m_Target; }
    int GetIndex() const { return m_Index; }

private:
    friend class UserList;

    Object* m_Owner;
    UserList* m_Target;
    int32_t m_Index;
};

class UserList {
public:
    /// The links array is charged to the owner's label.
    UserList(Object* owner, MemoryLabel label) : m_Owner(owner), m_Links(label) {}
    /// Drops every link from both sides.
    ~UserList() { Clear(); }
    UserList(const UserList&) = delete;
    UserList& operator=(const UserList&) = delete;

    /// Links this list and the other to each other; a list is never linked to itself.
    void AddUser(UserList& other);
    /// Removes one link in constant time: the last link moves into its place (its partner learns
    /// the new index), so the order of the remaining links changes.
    void RemoveLink(int index);
    /// Detaches every node partner and removes the matching link from every list partner, then
    /// frees the storage.
    void Clear();
    void Reserve(size_t capacity) { m_Links.reserve(capacity); }

    /// Delivers the message with empty data to the owner of every partner, from the last link to
    /// the first; receivers may remove links (their own or others) while the walk runs.
    void SendMessage(const MessageIdentifier& message);
    /// The same with the message's data.
    void SendMessage(const MessageIdentifier& message, MessageData& data);

    Object* GetOwner() const { return m_Owner; }
    int GetLinkCount() const { return int(m_Links.size()); }
    const UserListLink& GetLink(int index) const { return m_Links[size_t(index)]; }
    /// The owner of the link's partner.
    Object* GetPartnerOwner(int index) const;

private:
    friend class UserListNode;

    Object* m_Owner;
    dynamic_array<UserListLink> m_Links;
};
