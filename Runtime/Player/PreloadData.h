// The assets a level's shared-assets file lists to be loaded before the scene; the file keeps
// it as its object with local ID 1.
#pragma once

#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"

#include <vector>

class PreloadData : public NamedObject {
public:
    typedef NamedObject Super;
    enum { kClassID = kPreloadDataClassID };

    explicit PreloadData(MemoryLabel label) : NamedObject(label) {}
    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    DECLARE_OBJECT_SERIALIZE()

    std::vector<PPtr<Object>> m_Assets;
};

template <class TransferFunction>
void PreloadData::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Assets, "m_Assets");
}

void RegisterClass_PreloadData();
