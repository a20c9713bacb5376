// Fixtures of the renderer tests: the object model with the mesh, camera and renderer classes
// started the way the engine starts them, game objects with renderers, procedural meshes, and a
// device whose vertex buffers and dynamic buffer record what they draw.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Camera/CameraClassRegistration.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/GfxDevice/BufferedVBO.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/VertexLayout.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshesClassRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/ObjectsClassRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/RenderersClassRegistration.h"
#include "Runtime/Renderers/tests/RendererClassesStart.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderSystem.h"
#include "Runtime/Shaders/ShadersClassRegistration.h"
#include "Runtime/Shaders/tests/ContentShaderText.h"
#include "Runtime/Shaders/tests/PassTestSupport.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/TexturesClassRegistration.h"

/// One draw a recording buffer was asked for.
struct RecordedDraw {
    // True for draws from DrawCustomIndices. Those fill `indices` and leave firstByte at 0; draws
    // from DrawVBO do the opposite and leave `indices` empty.
    bool custom = false;
    size_t firstByte = 0;
    int indexCount = 0;
    int topology = 0;
    // For a custom draw this is the start of the vertex range the caller passed.
    int firstVertex = 0;
    int vertexCount = 0;
    std::vector<uint16_t> indices;
};

// Keeps vertex data in memory and turns each draw call into a RecordedDraw. The list belongs to
// the device that made the buffer, so the buffer must not draw once that device is gone.
class DrawRecordingVBO : public BufferedVBO {
public:
    explicit DrawRecordingVBO(std::vector<RecordedDraw>& draws) : m_Draws(draws) {}
    // Buffers the vertices so that MapStream has memory to hand out.
    void UpdateVertexData(const VertexBufferData& data) override { BufferAllVertices(data); }
    // Index contents are not kept, so a DrawVBO record tells where its indices start and how many
    // there are, but not their values.
    void UpdateIndexData(const IndexBufferData&) override {}
    void DrawVBO(const VertexChannelBindings&, size_t firstByte, int indexCount, GfxPrimitiveType topology,
                 int firstVertex, int vertexCount) override
    {
        RecordedDraw draw;
        draw.firstByte = firstByte;
        draw.indexCount = indexCount;
        draw.topology = topology;
        draw.firstVertex = firstVertex;
        draw.vertexCount = vertexCount;
        m_Draws.push_back(draw);
    }
    void DrawCustomIndices(const VertexChannelBindings&, const uint16_t* indices, int indexCount,
                           GfxPrimitiveType topology, int rangeBegin, int, int vertexCount) override
    {
        RecordedDraw draw;
        draw.custom = true;
        draw.indexCount = indexCount;
        draw.topology = topology;
        draw.firstVertex = rangeBegin;
        draw.vertexCount = vertexCount;
        // Copied, because the index array belongs to the caller and may be reused after the call.
        draw.indices.assign(indices, indices + indexCount);
        m_Draws.push_back(draw);
    }
    bool MapStream(VertexStreamData& out, int stream) override { return MapVertexStream(stream, out); }
    void UnmapStream(int stream) override { UnmapVertexStream(stream); }
    bool IsVertexBufferLost() const override { return false; }

private:
    std::vector<RecordedDraw>& m_Draws;
};

/// What one dynamic chunk held when it was drawn.
struct RecordedChunk {
    // Channel mask the chunk was requested with; it determines the vertex stride needed to read
    // `vertices`.
    uint32_t channels = 0;
    int mode = 0;
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
    int vertexCount = 0;
};

// Lends plain memory as a dynamic chunk. The expected order is GetChunk, fill, ReleaseChunk with
// the counts really used, then DrawChunk, which snapshots the contents.
class RecordingDynamicVBO : public DynamicVBO {
public:
    bool GetChunk(uint32_t channelMask, int maxVertices, int maxIndices, DynamicVBORenderMode renderMode,
                  void** outVertices, void** outIndices) override
    {
        m_ChunkChannels = channelMask;
        m_ChunkStride = GetDefaultVertexStride(channelMask);
        m_Mode = renderMode;
        // Sized for the maximum the caller asked for plus padding, and zeroed so that nothing from
        // the previous chunk shows through. Reassigning may move the memory, so pointers from an
        // earlier GetChunk are no longer valid.
        m_Vertices.assign(size_t(maxVertices) * size_t(m_ChunkStride) + kVertexDataPadding, 0);
        // Eight spare entries follow the requested ones: a request for 6 indices gets 14 zeroed
        // entries.
        m_Indices.assign(size_t(maxIndices) + 8, 0);
        *outVertices = m_Vertices.data();
        *outIndices = m_Indices.data();
        m_LendsChunk = true;
        return true;
    }
    void ReleaseChunk(int vertexCount, int indexCount) override
    {
        // The counts may be smaller than the maximums given to GetChunk; DrawChunk copies only
        // this much.
        m_ChunkVertexCount = vertexCount;
        m_ChunkIndexCount = indexCount;
        m_LendsChunk = false;
    }
    void DrawChunk(const VertexChannelBindings&) override
    {
        RecordedChunk chunk;
        chunk.channels = m_ChunkChannels;
        chunk.mode = m_Mode;
        chunk.vertexCount = m_ChunkVertexCount;
        // Trimmed to the used vertices, so the padding and the unused room never reach the record
        // and its size is exactly count times stride.
        chunk.vertices.assign(m_Vertices.begin(), m_Vertices.begin() + size_t(m_ChunkVertexCount) * m_ChunkStride);
        chunk.indices.assign(m_Indices.begin(), m_Indices.begin() + m_ChunkIndexCount);
        chunks.push_back(chunk);
    }

    // One entry per DrawChunk call, in call order; drawing the same chunk twice adds two entries.
    std::vector<RecordedChunk> chunks;

private:
    int m_Mode = 0;
    std::vector<uint8_t> m_Vertices;
    std::vector<uint16_t> m_Indices;
};

/// Builds stand-in programs (so materials set passes) and records what its buffers draw.
class BatchRecordingDevice : public ProgramRecordingDevice {
public:
    VBO* CreateVBO() override
    {
        VBO* vbo = new DrawRecordingVBO(draws);
        // Enters the buffer in the device's own list of vertex buffers.
        vbo->LinkInto(m_VBOList);
        return vbo;
    }
    void DeleteVBO(VBO* vbo) override { delete vbo; }
    // The dynamic buffer is a member of the device, so callers must not delete it.
    DynamicVBO* GetDynamicVBO() override { return &dynamic; }

    // Shared by all buffers from CreateVBO, so the order of draws across different buffers is
    // preserved.
    std::vector<RecordedDraw> draws;
    RecordingDynamicVBO dynamic;
};

/// The object model with the renderer classes, and the objects a test made (destroyed by Stop).
class RendererWorld {
public:
    void Start(void (*addClassHooks)() = nullptr)
    {
        StartRendererClasses(addClassHooks);
    }
    // Tears down in dependency order: game objects with their components, then the meshes and
    // sprites they used, then the render manager, and the class registry last. Objects are kept as
    // instance ids, so one the test has already destroyed resolves to null and is skipped.
    void Stop()
    {
        for (int32_t id : m_GameObjects)
            if (GameObject* gameObject = PPtr<GameObject>(id))
                DestroyWithComponents(*gameObject);
        for (int32_t id : m_Objects)
            if (Object* live = PPtr<Object>(id))
                DestroySingleObject(live);
        m_GameObjects.clear();
        m_Objects.clear();
        // The shared identity transform has a game object that NewObject did not make, so it is
        // not in the lists above. It is null when no renderer has needed it.
        if (Transform* identity = Renderer::GetSharedIdentityTransform())
            DestroyWithComponents(*identity->GetGameObject());
        // Updates queued by the destruction above are processed while the render manager still
        // exists.
        ProcessPendingSceneUpdates();
        CleanupRenderManager();
        CallClassCleanupHooks();
        ResetClassRegistryForTests();
    }

    static void DestroyWithComponents(GameObject& gameObject)
    {
        while (gameObject.GetComponentCount() > 0)
        {
            Component* component = gameObject.GetComponentPtrAtIndex(0);
            // Detached before it is destroyed, so the game object never lists a dead component.
            // Each removal also shortens the list, which is what ends the loop.
            gameObject.RemoveComponentAtIndex(0);
            DestroySingleObject(component);
        }
        DestroySingleObject(&gameObject);
    }

    /// A game object with a reset transform; active unless asked otherwise.
    GameObject& NewObject(bool active = true)
    {
        GameObject* gameObject =
            static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_GameObjects.push_back(gameObject->GetInstanceID());
        Transform* transform =
            static_cast<Transform*>(Object::Produce(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        transform->Reset();
        gameObject->AddComponentInternal(transform);
        // Activation comes after the transform is attached, so the object never becomes active
        // without one.
        if (active)
            gameObject->Activate();
        return *gameObject;
    }
    // Makes a component, resets it and attaches it. It is not recorded in m_Objects, because it is
    // destroyed together with its game object. The class of T must be registered, since Produce
    // finds it by class id.
    template <class T>
    T& Add(GameObject& gameObject)
    {
        T* component = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        component->Reset();
        gameObject.AddComponentInternal(component);
        return *component;
    }
    /// An active object at the position with a white light of the type, range and intensity.
    GameObject& NewLightObject(int type, const Vector3f& position, float range, float intensity)
    {
        // Starts inactive so that the light has its position, type, range and intensity before
        // activation makes it take part in the scene.
        GameObject& gameObject = NewObject(false);
        gameObject.QueryComponent<Transform>()->SetPosition(position);
        Light& light = Add<Light>(gameObject);
        light.SetType(type);
        light.SetRange(range);
        light.SetIntensity(intensity);
        light.SetColor(ColorRGBA(1, 1, 1, 1));
        gameObject.Activate();
        return gameObject;
    }
    /// An active object with a mesh filter showing the mesh and a mesh renderer.
    MeshRenderer& NewMeshRenderer(Mesh* mesh)
    {
        GameObject& gameObject = NewObject();
        // The filter gets its mesh before the renderer is added. The mesh may be null, as in tests
        // that need only a renderer.
        Add<MeshFilter>(gameObject).SetSharedMesh(mesh);
        return Add<MeshRenderer>(gameObject);
    }
    Mesh& NewMesh()
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // Recorded apart from the game objects so that Stop destroys it after the renderers that
        // may show it.
        m_Objects.push_back(mesh->GetInstanceID());
        return *mesh;
    }
    /// A sprite of the geometry (which it must take).
    Sprite& NewSprite(const SpriteVertex* vertices, int vertexCount, const uint16_t* indices, int indexCount)
    {
        Sprite* sprite =
            static_cast<Sprite*>(Object::Produce(Sprite::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(sprite->GetInstanceID());
        EXPECT_TRUE(sprite->SetGeometry(vertices, vertexCount, indices, indexCount));
        return *sprite;
    }
    /// A mesh of `quads` unit quads side by side along x, with normals and uvs: 4 vertices and 6
    /// indices each, in one sub-mesh.
    Mesh& NewQuadStrip(int quads, int subMeshes = 1)
    {
        Mesh& mesh = NewMesh();
        std::vector<Vector3f> positions, normals;
        std::vector<Vector2f> uvs;
        for (int q = 0; q < quads; ++q)
        {
            const float x = float(q);
            // Counter-clockwise seen from +z, which agrees with the normal (0, 0, 1). Quads do not
            // share corners, so quad q owns vertices 4q to 4q + 3.
            const Vector3f corners[4] = {Vector3f(x, 0, 0), Vector3f(x + 1, 0, 0), Vector3f(x + 1, 1, 0),
                                         Vector3f(x, 1, 0)};
            for (const Vector3f& corner : corners)
            {
                positions.push_back(corner);
                normals.push_back(Vector3f(0, 0, 1));
                // The uv repeats the position, so u keeps growing along the strip: quad 2 runs
                // from 2 to 3.
                uvs.push_back(Vector2f(corner.x, corner.y));
            }
        }
        mesh.SetVertices(positions.data(), uint32_t(positions.size()));
        mesh.SetNormals(normals.data(), uint32_t(normals.size()));
        mesh.SetUV(0, uvs.data(), uint32_t(uvs.size()));
        // The count is set first so that each SetTriangles call below has its sub-mesh to write
        // to.
        mesh.SetSubMeshCount(uint32_t(subMeshes));
        // Integer division, so subMeshes must not be 0 and should divide quads evenly. Four quads
        // in 2 sub-meshes give 2 each; with 5 quads the last one keeps its vertices but gets no
        // triangles.
        const int perSub = quads / subMeshes;
        for (int s = 0; s < subMeshes; ++s)
        {
            std::vector<uint32_t> triangles;
            for (int q = s * perSub; q < (s + 1) * perSub; ++q)
            {
                // Indices count from the start of the mesh, not of the sub-mesh. For q = 2, b is 8
                // and the triangles are 8, 9, 10 and 8, 10, 11.
                const uint32_t b = uint32_t(q * 4);
                const uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
                triangles.insert(triangles.end(), quad, quad + 6);
            }
            mesh.SetTriangles(triangles.data(), uint32_t(triangles.size()), s);
        }
        return mesh;
    }
    /// Bindings of a pass that reads position, normal and uv0.
    static VertexChannelBindings PositionNormalUV()
    {
        VertexChannelBindings bindings;
        bindings.Bind(kShaderChannelVertex, 1);
        bindings.Bind(kShaderChannelNormal, 3);
        bindings.Bind(kShaderChannelTexCoord0, 4);
        return bindings;
    }

    std::vector<int32_t> m_GameObjects;
    std::vector<int32_t> m_Objects;
};

/// The shader system with the project's error shader, and shaders and materials made from texts
/// (destroyed by StopShaders, materials first).
class ShaderWorld {
public:
    // Needs the object classes registered, so it runs after RendererWorld::Start. The mapper comes
    // before the first shader because MakeShader registers each shader with it.
    void StartShaders()
    {
        InitQuelmarGlobals();
        m_Mapper =
            static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::kClassID, 0, kMemShader, kCreateObjectDefault));
        SetManagerInContext(ManagerContext::kScriptMapper, m_Mapper);
        m_ErrorShader = MakeShader(ReadContentShader("Internal-ErrorShader.shader"));
        Shader::SetErrorShader(m_ErrorShader);
    }
    void StopShaders()
    {
        for (int32_t id : m_Materials)
            DestroySingleObject(PPtr<Object>(id));
        // The error shader was made by MakeShader too, so it is in this list. It is passed over
        // here because it is still set as the error shader; it goes below, once its runtime shader
        // is released and the setting cleared.
        for (int32_t id : m_Shaders)
            if (id != m_ErrorShader->GetInstanceID())
                DestroySingleObject(PPtr<Object>(id));
        m_Materials.clear();
        m_Shaders.clear();
        Shader::ReleaseErrorRuntimeShader();
        Shader::SetErrorShader(nullptr);
        DestroySingleObject(m_ErrorShader);
        // The context lets go of the mapper before the mapper is destroyed, so it is never left
        // pointing at a dead object.
        SetManagerInContext(ManagerContext::kScriptMapper, nullptr);
        DestroySingleObject(m_Mapper);
    }
    Shader* MakeShader(const std::string& text)
    {
        Shader* shader = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemShader, kCreateObjectDefault));
        m_Shaders.push_back(shader->GetInstanceID());
        // The text goes in before registration, because the name the mapper files the shader under
        // is declared in that text.
        shader->SetScriptText(EngineString(text.c_str()));
        m_Mapper->AddShader(shader, shader->GetShaderName());
        return shader;
    }
    Material* MakeMaterial(Shader* shader)
    {
        Material* material = Material::CreateMaterial(shader, 0);
        m_Materials.push_back(material->GetInstanceID());
        return material;
    }
    /// Materials made elsewhere that the test owns.
    void TrackMaterial(Material* material) { m_Materials.push_back(material->GetInstanceID()); }

    ScriptMapper* m_Mapper = nullptr;
    Shader* m_ErrorShader = nullptr;
    std::vector<int32_t> m_Shaders;
    std::vector<int32_t> m_Materials;
};

// Gives each test its own object world and recording device, so neither objects nor recorded draws
// carry over from one test to the next.
class RendererTest : public ::testing::Test, public RendererWorld {
protected:
    void SetUp() override
    {
        Start();
        m_Device = new BatchRecordingDevice();
        SetGfxDevice(m_Device);
    }
    void TearDown() override
    {
        // Objects are destroyed while the device is still set, so any buffers they release on the
        // way out can still reach it.
        Stop();
        SetGfxDevice(nullptr);
    }

    BatchRecordingDevice* m_Device = nullptr;
};
