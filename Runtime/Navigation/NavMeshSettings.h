// The level manager of navigation (class 196): names the level's navigation mesh asset. Its wake
// builds that asset's run-time mesh and hands it to the navigation manager; it also reaches the
// baked off-mesh links of that mesh for the link components. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Navigation/Core/NavMeshFormat.h"
#include "Runtime/Navigation/Core/NavStatus.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtrTransfer.h"

struct dtNavMesh;

enum { kNavMeshSettingsClassID = 196 };

class NavMeshSettings : public LevelGameManager {
public:
    typedef LevelGameManager Super;
    enum { kClassID = kNavMeshSettingsClassID };

    explicit NavMeshSettings(MemoryLabel label) : LevelGameManager(label) {}
    /// Clears the navigation manager's mesh first.
    ~NavMeshSettings() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// Builds the named asset's run-time mesh and hands it to the manager (or clears the manager).
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override {}

    /// "m_NavMesh".
    DECLARE_OBJECT_SERIALIZE()

    void SetNavMesh(NavMesh* mesh) { m_NavMesh = mesh; }
    NavMesh* GetNavMesh() const { return m_NavMesh; }
    /// The named asset's run-time mesh, or null.
    dtNavMesh* GetRuntimeMesh() const;

    /// True when the baked link took the user id.
    bool ClaimOffMeshLink(NavPolyRef ref, uint32_t userId);
    void SetOffMeshLinkCost(NavPolyRef ref, float cost);
    void SetOffMeshLinkActive(NavPolyRef ref, bool active);

private:
    PPtr<NavMesh> m_NavMesh;
};

template <class TransferFunction>
void NavMeshSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_NavMesh, "m_NavMesh");
}

/// The level's settings, or null.
NavMeshSettings* GetNavMeshSettingsPtr();
void RegisterClass_NavMeshSettings();
