// The avatar asset: the skeleton an animator drives and its optional humanoid description,
// compiled into one AvatarConstant that lives in the avatar's own chained allocator, with the
// blob's stored size and the table that turns its name hashes back into text. Animators link
// themselves into its user list and hear "OnDidModifyAvatar" when it is reloaded or destroyed.
// Loaded and made consistent on the main thread; read-only for the evaluation afterwards.
#pragma once

#include "Runtime/Animator/AvatarConstant.h"
#include "Runtime/Animator/NameTableTransfer.h"
#include "Runtime/AnimatorCore/PlenwickAllocators.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/UserList.h"

#include <cstdint>

class Avatar : public NamedObject {
public:
    typedef NamedObject Super;
    enum { kClassID = kAvatarClassID };
    /// The constant's records are carved out of blocks of this size.
    enum { kAvatarBlockSize = 4096 };

    explicit Avatar(MemoryLabel label);
    /// Tells the users, unlinks them, then frees every block of the constant.
    ~Avatar() override;

    /// "m_AvatarSize", "m_Avatar" (read into the avatar's allocator; a damaged constant refuses
    /// the object and leaves none) and "m_TOS".
    DECLARE_OBJECT_SERIALIZE()

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// Sends "OnDidModifyAvatar" to every user, the most recently linked first.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// Rebuilds the human-to-avatar node map when it does not hold one entry per human node.
    void CheckConsistency() override;

    /// May be null.
    const AvatarConstant* GetAsset() const { return m_Avatar; }
    /// Whether the constant has a human whose skeleton has at least one node.
    bool IsHuman() const { return m_Avatar != nullptr && AvatarConstantIsHuman(*m_Avatar); }
    /// Takes a constant built in the avatar's own allocator (GetAllocator) and its byte size; the
    /// blocks of a previous constant stay until the next read releases them.
    void SetAsset(AvatarConstant* constant, uint32_t size)
    {
        m_Avatar = constant;
        m_AvatarSize = size;
    }
    plenwick::memory::ChainedAllocator& GetAllocator() { return m_Allocator; }
    uint32_t GetAvatarSize() const { return m_AvatarSize; }
    NameHashTable& GetNameTable() { return m_TOS; }

    /// Links the other object's user list and this avatar's to each other.
    void AddUser(UserList& user) { m_UserList.AddUser(user); }
    /// Links a user of this avatar alone (an animator), leaving its previous target.
    void AddUser(UserListNode& user) { user.SetTarget(&m_UserList); }
    const UserList& GetUserList() const { return m_UserList; }

private:
    template <class TransferFunction>
    void TransferConstant(TransferFunction& transfer);

    plenwick::memory::ChainedAllocator m_Allocator;
    AvatarConstant* m_Avatar = nullptr;
    NameHashTable m_TOS;
    uint32_t m_AvatarSize = 0;
    UserList m_UserList;
};

/// Registers class 90 under NamedObject, with the avatar constant's field aliases.
void RegisterClass_Avatar();
