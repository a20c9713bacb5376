/*
 * Keeps a package asset's linked data in a cache keyed by prototype name, next to the marks of one
 * linking pass. SaveLinkedData makes an aligned private copy, GetLinkedData lends it out, and the
 * destructor frees it. The pass marks are reset separately and leave the cache alone.
 */
#include "Runtime/ProceduralMaterials/SubstanceArchive.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/ProceduralMaterials/LinkedPackage.h"

#include <cstring>

SubstanceArchive::SubstanceArchive(MemoryLabel label) : NamedObject(label) {}

SubstanceArchive::~SubstanceArchive()
{
    FreeLinkedData();
}

void SubstanceArchive::FreeLinkedData()
{
    // The map holds raw pointers, so each buffer is freed before clear drops the entries; clear
    // alone would leak them.
    for (auto& entry : m_LinkedData)
        ORVEL_FREE(kMemSubstance, entry.second.data);
    m_LinkedData.clear();
}

void SubstanceArchive::ResetPassState()
{
    m_Pushed = false;
    m_ClaimedPrototypes.clear();
}

const uint8_t* SubstanceArchive::GetLinkedData(const std::string& prototype, uint32_t* count) const
{
    auto found = m_LinkedData.find(prototype);
    // The count may be left out by passing null. The returned pointer still belongs to the cache
    // and lasts as long as the archive.
    if (count != nullptr)
        *count = found != m_LinkedData.end() ? found->second.count : 0;
    return found != m_LinkedData.end() ? found->second.data : nullptr;
}

bool SubstanceArchive::SaveLinkedData(const std::string& prototype, const uint8_t* data, uint32_t count)
{
    // An existing entry is not replaced, which keeps pointers already handed out by GetLinkedData
    // valid.
    if (m_LinkedData.count(prototype) != 0) {
        WarningString("Trying to save linked substance data to a package that already has it");
        return false;
    }
    uint8_t* copy = static_cast<uint8_t*>(AllocateMemory(count, kLinkedDataAlignment, kMemSubstance,
                                                        kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    // No entry has been made at this point, so HasLinkedData stays false and the save can be tried
    // again.
    if (copy == nullptr) {
        WarningString("Could not allocate memory for a Substance package linked data");
        return false;
    }
    std::memcpy(copy, data, count);
    m_LinkedData[prototype] = CachedData{copy, count};
    return true;
}

IMPLEMENT_OBJECT_SERIALIZE(SubstanceArchive)

void RegisterClass_SubstanceArchive()
{
    if (!Object::IsClassIDRegistered(NamedObject::kClassID))
        RegisterClass_NamedObject();
    Object::RegisterClass(SubstanceArchive::kClassID, NamedObject::kClassID, "SubstanceArchive",
                          sizeof(SubstanceArchive), CreateObjectOfClass<SubstanceArchive>, false);
}
