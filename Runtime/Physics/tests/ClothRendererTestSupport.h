// Fixture of the cloth renderer tests: the cloth fixture with the texture, shader, camera and
// renderer classes beside the physics classes, and cloths with a cloth renderer on their game
// object, and a device whose vertex buffers record their uploads and draws. The test installs
// the graphics device before SetUp.
#pragma once

#include <vector>

#include "Runtime/Camera/CameraClassRegistration.h"
#include "Runtime/GfxDevice/BufferedVBO.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Physics/ClothRenderer.h"
#include "Runtime/Physics/tests/ClothTestSupport.h"
#include "Runtime/Renderers/RenderersClassRegistration.h"
#include "Runtime/Shaders/ShadersClassRegistration.h"
#include "Runtime/Textures/TexturesClassRegistration.h"

/// A buffer that keeps its vertices (as a buffered buffer does) and records uploads and draws.
class ClothRecordingVBO : public BufferedVBO {
public:
    void UpdateVertexData(const VertexBufferData& data) override
    {
        ++vertexUploads;
        stride = data.streams[0].stride;
        BufferAllVertices(data);
    }
    void UpdateIndexData(const IndexBufferData& data) override
    {
        indices.assign(data.indices, data.indices + data.count);
    }
    void DrawVBO(const VertexChannelBindings&, size_t, int indexCount, GfxPrimitiveType, int, int vertexCount) override
    {
        draws.push_back(Draw{indexCount, vertexCount});
    }
    void DrawCustomIndices(const VertexChannelBindings&, const uint16_t*, int, GfxPrimitiveType, int, int,
                           int) override
    {
    }
    bool MapStream(VertexStreamData& out, int stream) override { return MapVertexStream(stream, out); }
    void UnmapStream(int stream) override { UnmapVertexStream(stream); }
    bool IsVertexBufferLost() const override { return false; }

    struct Draw {
        int indexCount;
        int vertexCount;
    };
    int vertexUploads = 0;
    int stride = 0;
    std::vector<uint16_t> indices;
    std::vector<Draw> draws;
};

class ClothRecordingDevice : public RecordingGfxDevice {
public:
    VBO* CreateVBO() override { return new ClothRecordingVBO(); }
};

class ClothRendererWorld : public ClothTest {
protected:
    void RegisterMoreClasses() override
    {
        RegisterTexturesClasses(nullptr);
        RegisterShadersClasses();
        RegisterCameraClasses();
        RegisterRenderersClasses();
    }

    /// A cloth of the mesh at the position with a cloth renderer beside it (made with its buffer).
    template <class Configure>
    ClothRenderer& MakeClothRenderer(Mesh* mesh, const Vector3f& position, Configure configure)
    {
        InteractiveCloth& cloth = MakeCloth(mesh, position, configure);
        GameObject& gameObject = *cloth.GetGameObject();
        AddComponentsByName(gameObject, "ClothRenderer", nullptr);
        ClothRenderer& renderer = *gameObject.QueryComponent<ClothRenderer>();
        if (renderer.GetVBO() == nullptr)
            renderer.AwakeAfterLoad(kDefaultAwakeFromLoad);
        EXPECT_NE(renderer.GetVBO(), nullptr);
        return renderer;
    }
    ClothRenderer& MakeClothRenderer(Mesh* mesh, const Vector3f& position = Vector3f())
    {
        return MakeClothRenderer(mesh, position, [](InteractiveCloth&) {});
    }
    static InteractiveCloth& ClothOf(ClothRenderer& renderer)
    {
        return *renderer.GetGameObject()->QueryComponent<InteractiveCloth>();
    }
};
