/*
 * Loads, stores and tears down an avatar whose constant lives entirely in blocks of the avatar's
 * own allocator. A read drops the old constant, reserves room, fills a new one and validates it
 * before anything can use it; the linked users are told after loading and again on destruction.
 * Since the constant's memory is released as a whole, m_Avatar is cleared whenever the blocks go.
 */
#include "Runtime/Animator/Avatar.h"

#include "Runtime/Animator/ControllerConstant.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/TransferFunctions.h"

#include <new>

Avatar::Avatar(MemoryLabel label) : NamedObject(label), m_Allocator(kAvatarBlockSize), m_UserList(this, kMemDynamicArray)
{
}

Avatar::~Avatar()
{
    // The message goes out while the constant still exists and the users are still linked;
    // clearing the list first would leave nobody to tell.
    m_UserList.SendMessage(kOnDidModifyAvatar);
    m_UserList.Clear();
    m_TOS.clear();
    m_Avatar = nullptr;
    m_Allocator.Release();
}

void Avatar::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    m_UserList.SendMessage(kOnDidModifyAvatar);
}

void Avatar::CheckConsistency()
{
    Super::CheckConsistency();
    // The repaired map comes from the avatar's own allocator, so it lives exactly as long as the
    // constant that points to it.
    if (m_Avatar != nullptr)
        RepairHumanSkeletonIndexArray(*m_Avatar, m_Allocator);
}

template <class TransferFunction>
void Avatar::TransferConstant(TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsRemapPPtrTransfer)
    {
        // The constant holds no object references.
        return;
    }
    else if constexpr (TransferFunction::kIsTypeTreeTransfer)
    {
        // A type tree describes the layout alone, so an empty local constant is enough and the
        // avatar's own data is not touched.
        AvatarConstant layout;
        transfer.Transfer(layout, "m_Avatar");
    }
    else
    {
        if constexpr (TransferFunction::kIsReading)
        {
            // Each read builds the constant anew. The stored size only says how much to reserve; a
            // damaged one cannot make the reservation larger than the object's remaining data
            // could need.
            m_Avatar = nullptr;
            m_Allocator.Release();
            // The remaining bytes limit the reservation: with 100 bytes left, it is at most 200
            // plus the sizes of the two records, whatever m_AvatarSize claims.
            const size_t bound = transfer.GetCachedReader().GetBytesLeft() * 2 + sizeof(AvatarConstant) + sizeof(Human);
            m_Allocator.Reserve(uint32_t(m_AvatarSize < bound ? m_AvatarSize : bound));
        }
        else if (m_Avatar == nullptr)
        {
            m_Allocator.Reserve(m_AvatarSize);
        }
        // After a read has cleared the pointer, or when an avatar without a constant is written,
        // an empty constant is created in place. If the allocation fails, m_Avatar stays null.
        if (m_Avatar == nullptr)
            if (void* memory = m_Allocator.Allocate(uint32_t(sizeof(AvatarConstant)), alignof(AvatarConstant)))
                m_Avatar = new (memory) AvatarConstant();
        // Stands in when no constant could be allocated, so the transfer still passes over the
        // m_Avatar field and the name table after it is read from the right position.
        AvatarConstant dropped;
        plenwick::memory::Allocator* previous = transfer.GetAllocator();
        // The arrays and records inside the constant must come from the same allocator as the
        // constant itself. The previous allocator is put back straight after, before m_TOS is
        // transferred.
        transfer.SetAllocator(&m_Allocator);
        transfer.Transfer(m_Avatar != nullptr ? *m_Avatar : dropped, "m_Avatar");
        transfer.SetAllocator(previous);
        if constexpr (TransferFunction::kIsReading)
        {
            const char* fault = nullptr;
            // A read that ran past the end leaves the constant incomplete, so it is dropped before
            // validation would look into it.
            if (transfer.GetCachedReader().IsOutOfBounds())
            {
                m_Avatar = nullptr;
                m_Allocator.Release();
            }
            else if (m_Avatar != nullptr && !ValidateAvatarConstant(*m_Avatar, &fault))
            {
                // Nothing may evaluate a constant whose indices leave their arrays.
                m_Avatar = nullptr;
                m_Allocator.Release();
                transfer.RefuseData(FormatString("The avatar '%s' is damaged: %s.", GetName(), fault).c_str());
            }
        }
    }
}

template <class TransferFunction>
void Avatar::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The size has to come before the constant, because TransferConstant uses it for the
    // reservation.
    transfer.Transfer(m_AvatarSize, "m_AvatarSize");
    TransferConstant(transfer);
    TransferNameHashTable(transfer, m_TOS, "m_TOS");
}

IMPLEMENT_OBJECT_SERIALIZE(Avatar)

void RegisterClass_Avatar()
{
    // The base class must be registered before the derived one names it as parent; the test keeps
    // it from being registered twice.
    if (!Object::IsClassIDRegistered(NamedObject::kClassID))
        RegisterClass_NamedObject();
    Object::RegisterClass(Avatar::kClassID, NamedObject::kClassID, "Avatar", sizeof(Avatar), CreateObjectOfClass<Avatar>,
                          false);
    // Programs that read avatars without the animator component (whose class registers them
    // too) still read older records.
    RegisterAvatarConstantAliases();
    RegisterControllerConstantAliases();
}
