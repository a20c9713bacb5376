// The halo manager (class 127, a level manager): one record per light with its halo on, drawn for
// each camera as one triangle strip of view-space fans at render queue 3000. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameManager.h"

/// Halos drawn per camera at most (their vertices fill a 16-bit index range).
enum { kMaxHalosPerCamera = 3120, kHaloVertexCount = 21, kHaloRenderQueue = 3000 };

struct HaloVertex {
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv;
};

class HaloManager : public LevelGameManager, public Renderable {
public:
    typedef LevelGameManager Super;
    enum { kClassID = kHaloManagerClassID };

    struct Halo {
        Vector3f position;
        ColorRGBA32 color;
        float size = 1.0f;
        int32_t handle = 0;
        uint32_t layerBit = 1;
    };

    explicit HaloManager(MemoryLabel label) : LevelGameManager(label) {}
    ~HaloManager() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// Registers the halos with the render manager at queue 3000.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// No fields of its own.
    DECLARE_OBJECT_SERIALIZE()

    /// One more than the last record's handle, or 1 for none.
    int AddHalo();
    void UpdateHalo(int handle, const Vector3f& position, ColorRGBA32 color, float size, uint32_t layerBit);
    void DeleteHalo(int handle);
    const std::vector<Halo>& GetHalos() const { return m_Halos; }

    /// The strip of the first 3120 halos in front of the camera on its layers, in view space.
    void BuildVertices(const Matrix4x4f& viewMatrix, uint32_t cullingMask, std::vector<HaloVertex>& out) const;
    void RenderRenderable(const CullResults& cullResults) override;

private:
    std::vector<Halo> m_Halos;
};

template <class TransferFunction>
void HaloManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

/// The loaded level's halo manager (slot 19), or null.
HaloManager* GetHaloManagerIfExists();

void RegisterClass_HaloManager();
