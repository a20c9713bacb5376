// The component that joins two transforms with a link the crowd can cross (class 191): it either
// claims a link baked into the tile set (a non-zero m_DtPolyRef) or adds a run-time link between
// its two transforms and rebuilds it when they move. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Navigation/Core/NavMeshFormat.h"
#include "Runtime/Navigation/Core/NavStatus.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtrTransfer.h"
#include "Runtime/Objects/Transform.h"

enum { kOffMeshLinkClassID = 191 };

/// The "Not Walkable" layer: a link on it is never made.
constexpr uint32_t kNavNotWalkableLayer = 1;
/// Meta flag of "m_DtPolyRef".
constexpr uint32_t kOffMeshLinkPolyRefMetaFlags = 1;

class OffMeshLink : public Behaviour {
public:
    typedef Behaviour Super;
    enum { kClassID = kOffMeshLinkClassID };

    explicit OffMeshLink(MemoryLabel label) : Behaviour(label) {}
    /// Removes the run-time link and unregisters.
    ~OffMeshLink() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// A run-time or moving link waits for its rebuild; a baked one is claimed.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override {}
    void ResetToDefaults() override {}
    void AddToManager() override;
    void RemoveFromManager() override;

    /// Version 2: "m_NavMeshLayer", "m_Start", "m_End", "m_DtPolyRef", "m_CostOverride", aligned,
    /// "m_BiDirectional", "m_Activated", "m_AutoUpdatePositions".
    DECLARE_OBJECT_SERIALIZE()

    /// Re-creates the run-time link (switching the baked one off) while the game object is active.
    void RebuildLink();
    void CreateRunTimeLink();
    /// The per-frame check: rebuilds when marked, or when the ends moved by the link's radius.
    void UpdateLink();
    bool EndsMoved() const;
    void ReleaseRunTimeLink(bool unregister);
    void ForgetRunTimeLink() { m_RunTimeLink = 0; }
    void MarkForRebuild()
    {
        m_RunTimeLink = 0;
        m_NeedsRebuild = true;
    }

    void SetManagerIndex(int index) { m_ManagerIndex = index; }
    int GetManagerIndex() const { return m_ManagerIndex; }
    NavPolyRef GetRunTimeLink() const { return m_RunTimeLink; }
    bool NeedsRebuild() const { return m_NeedsRebuild; }

    void SetStart(Transform* start) { m_Start = start; }
    void SetEnd(Transform* end) { m_End = end; }
    void SetNavMeshLayer(uint32_t layer) { m_NavMeshLayer = layer; }
    void SetAutoUpdatePositions(bool value) { m_AutoUpdatePositions = value; }
    void SetBiDirectional(bool value) { m_BiDirectional = value; }
    void SetActivated(bool value) { m_Activated = value; }
    bool GetActivated() const { return m_Activated; }
    void SetCostOverride(float cost) { m_CostOverride = cost; }
    void SetDtPolyRef(NavPolyRef ref) { m_DtPolyRef = ref; }
    NavPolyRef GetDtPolyRef() const { return m_DtPolyRef; }

private:
    void Register();

    PPtr<Transform> m_Start;
    PPtr<Transform> m_End;
    uint32_t m_NavMeshLayer = 0;
    bool m_AutoUpdatePositions = false;
    bool m_NeedsRebuild = false;
    NavPolyRef m_DtPolyRef = 0;
    NavPolyRef m_RunTimeLink = 0;
    int m_ManagerIndex = -1;
    float m_CostOverride = -1.0f;
    bool m_BiDirectional = true;
    bool m_Activated = true;
};

template <class TransferFunction>
void OffMeshLink::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_NavMeshLayer, "m_NavMeshLayer");
    transfer.Transfer(m_Start, "m_Start");
    transfer.Transfer(m_End, "m_End");
    transfer.Transfer(m_DtPolyRef, "m_DtPolyRef", kOffMeshLinkPolyRefMetaFlags);
    transfer.Transfer(m_CostOverride, "m_CostOverride");
    transfer.Align();
    transfer.Transfer(m_BiDirectional, "m_BiDirectional");
    transfer.Transfer(m_Activated, "m_Activated");
    transfer.Transfer(m_AutoUpdatePositions, "m_AutoUpdatePositions");
}

void RegisterClass_OffMeshLink();
