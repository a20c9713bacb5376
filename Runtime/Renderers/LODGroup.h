// The level-of-detail group: up to eight levels, finest first, each with the renderers that draw
// its object at that level and the screen-relative height below which it gives way to the next.
// While its game object is active the group owns an entry in the LOD manager (or, disabled, the
// shared slot 0 that hides its renderers) and claims the renderers it lists; each claimed
// renderer's scene node carries the group's index and the levels it belongs to. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/PPtrTransfer.h"
#include "Runtime/Transfer/MathTypeTransfers.h"

class Renderer;
struct LODEntryDescription;

struct LODRenderer {
    PPtr<Renderer> renderer;

    static const char* GetTypeString() { return "LODRenderer"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(renderer, "renderer");
    }
};

struct LOD {
    /// Below this share of the screen height the level gives way to the next.
    float screenRelativeHeight = 0.0f;
    std::vector<LODRenderer> renderers;

    static const char* GetTypeString() { return "LOD"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(screenRelativeHeight, "screenRelativeHeight");
        transfer.Transfer(renderers, "renderers");
    }
};

class LODGroup : public Component {
public:
    typedef Component Super;
    enum { kClassID = 205 };
    /// The manager index of a group that is not registered.
    enum { kNotRegistered = -1 };

    explicit LODGroup(MemoryLabel label) : Component(label) {}
    ~LODGroup() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// Keeps the first eight levels.
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(int mode) override;
    DECLARE_OBJECT_SERIALIZE()

    /// Three levels at heights 0.6, 0.3 and 0.1 without renderers.
    void ResetDefaultLevels();

    void Register();
    void Unregister();
    /// The group's index and the mask of the levels that list the renderer.
    void GetMembership(const Renderer& renderer, int32_t& groupIndex, uint32_t& mask) const;
    /// Drops the renderer from the claimed list (the renderer is being destroyed).
    void RemoveRenderer(Renderer& renderer);
    /// The entry of the group moved to `index`: its renderers' nodes follow.
    void SetManagerIndex(int index);
    void TransformChanged(int changeMask);

    int GetManagerIndex() const { return m_ManagerIndex; }
    std::vector<LOD>& GetLODs() { return m_LODs; }
    const std::vector<LOD>& GetLODs() const { return m_LODs; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool GetEnabled() const { return m_Enabled; }
    void SetLocalReferencePoint(const Vector3f& point) { m_LocalReferencePoint = point; }
    void SetSize(float size) { m_Size = size; }
    void SetScreenRelativeTransitionHeight(float height) { m_ScreenRelativeTransitionHeight = height; }
    const dynamic_array<Renderer*>& GetClaimedRenderers() const { return m_Renderers; }

private:
    /// Reference point and world size from the transform as it stands.
    void DescribeEntry(LODEntryDescription& description, std::vector<float>& heights) const;
    void ClaimRenderers();

    Vector3f m_LocalReferencePoint = Vector3f(0.0f, 0.0f, 0.0f);
    float m_Size = 1.0f;
    std::vector<LOD> m_LODs;
    int m_ManagerIndex = kNotRegistered;
    bool m_Enabled = true;
    float m_ScreenRelativeTransitionHeight = 0.0f;
    dynamic_array<Renderer*> m_Renderers;
};

template <class TransferFunction>
void LODGroup::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LocalReferencePoint, "m_LocalReferencePoint");
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_ScreenRelativeTransitionHeight, "m_ScreenRelativeTransitionHeight");
    transfer.Transfer(m_LODs, "m_LODs");
    transfer.Transfer(m_Enabled, "m_Enabled");
    transfer.Align();
}

void RegisterClass_LODGroup();
void InitializeClass_LODGroup();
void CleanupClass_LODGroup();
