// The global manager of slot 6, which the player loads before graphics start: the shaders every
// build includes. Its class hooks create and destroy the render manager.
#pragma once

#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"

#include <vector>

class GraphicsSettings : public GlobalGameManager {
public:
    typedef GlobalGameManager Super;
    enum { kClassID = kGraphicsSettingsClassID };

    explicit GraphicsSettings(MemoryLabel label) : GlobalGameManager(label) {}
    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    DECLARE_OBJECT_SERIALIZE()

    /// References to shaders, stored as ("m_FileID", "m_PathID") pairs.
    std::vector<PPtr<Object>> m_AlwaysIncludedShaders;
};

template <class TransferFunction>
void GraphicsSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_AlwaysIncludedShaders, "m_AlwaysIncludedShaders");
}

void RegisterClass_GraphicsSettings();
