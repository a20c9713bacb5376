// SubstanceArchive (class 184): a procedural-texture package as an asset. It holds the package
// bytes (serialized), the state of one linking pass and the linked data cached per prototype name,
// which it owns and frees with itself.
#pragma once

#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/NamedObject.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class SubstanceArchive : public NamedObject {
public:
    typedef NamedObject Super;
    enum { kClassID = kSubstanceArchiveClassID };

    explicit SubstanceArchive(MemoryLabel label);
    ~SubstanceArchive() override;
    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    const uint8_t* GetPackageBytes() const { return m_PackageBytes.data(); }
    uint32_t GetPackageByteCount() const { return uint32_t(m_PackageBytes.size()); }
    void SetPackageBytes(const std::vector<uint8_t>& bytes) { m_PackageBytes = bytes; }

    // The state of one linking pass.
    bool IsPushed() const { return m_Pushed; }
    void SetPushed(bool pushed) { m_Pushed = pushed; }
    /// Whether the prototype name already took a graph instance in this pass.
    bool IsPrototypeClaimed(const std::string& name) const { return m_ClaimedPrototypes.count(name) != 0; }
    void ClaimPrototype(const std::string& name) { m_ClaimedPrototypes.insert(name); }
    /// Not pushed, no claimed names.
    void ResetPassState();

    // The linked-data cache.
    bool HasLinkedData(const std::string& prototype) const { return m_LinkedData.count(prototype) != 0; }
    /// The cached data (32-byte aligned) and its byte count; null and 0 when absent.
    const uint8_t* GetLinkedData(const std::string& prototype, uint32_t* count) const;
    /// Copies the data into the cache; false (with a warning) when the prototype has data already
    /// or the copy cannot be allocated.
    bool SaveLinkedData(const std::string& prototype, const uint8_t* data, uint32_t count);

    /// "m_PackageData" (bytes, aligned).
    DECLARE_OBJECT_SERIALIZE()

private:
    struct CachedData {
        uint8_t* data;
        uint32_t count;
    };
    void FreeLinkedData();

    std::vector<uint8_t> m_PackageBytes;
    bool m_Pushed = false;
    std::set<std::string> m_ClaimedPrototypes;
    std::map<std::string, CachedData> m_LinkedData;
};

template <class TransferFunction>
void SubstanceArchive::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_PackageBytes, "m_PackageData");
    transfer.Align();
}

void RegisterClass_SubstanceArchive();
