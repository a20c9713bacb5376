// One pass of a vertex-colour material over 1,000 small meshes (24 vertices, 36 indices each)
// drawn through the batch renderer on the OpenGL ES 2.0 device on Mesa, with dynamic batching on
// and off, in a 64 x 64 viewport of the benchmarks' shared target: frame time (CPU work and the
// GPU's, the frame ends with a finish; the clear covers the whole target) and the GL draw calls
// of a frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/CameraClassRegistration.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/GraphicsCapsProbeGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/tests/GLESOffscreenTarget.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshesClassRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/ObjectsClassRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/BatchRenderer.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/RenderersClassRegistration.h"
#include "Runtime/Renderers/benchmarks/RendererBenchmarkEngine.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderSystem.h"
#include "Runtime/Shaders/ShadersClassRegistration.h"
#include "Runtime/Textures/TexturesClassRegistration.h"

namespace {

const int kTargetSize = 64;
const int kQuadsPerMesh = 6;

// Read by the query that SetDrawingState installs. That lambda captures nothing, so the choice has
// to live outside it.
bool s_DynamicBatching = true;

/// A pass that draws the vertex colours.
const char* const kVertexColorShader = "Shader \"Bench/VertexColor\" { SubShader { Pass { Cull Off ZTest Always "
                                       "Program \"vp\" { SubProgram { \"!!GLES\n"
                                       "#ifdef VERTEX\n"
                                       "attribute highp vec4 _glesVertex;\n"
                                       "attribute lowp vec4 _glesColor;\n"
                                       "uniform highp mat4 glstate_matrix_mvp;\n"
                                       "varying lowp vec4 xlv_Color;\n"
                                       "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; "
                                       "xlv_Color = _glesColor; }\n"
                                       "#endif\n"
                                       "#ifdef FRAGMENT\n"
                                       "varying lowp vec4 xlv_Color;\n"
                                       "void main() { gl_FragColor = xlv_Color; }\n"
                                       "#endif\n\" } } } } }";

template <class T>
T* Produce()
{
    // The cast relies on T::kClassID being registered for exactly the type T; the engine has to be
    // up before the first call.
    return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

/// The vertex-colour material and the renderers of the shared engine.
struct Scene {
    GfxDevice* device = nullptr;
    // Runs parallel to matrices: renderer i is drawn with matrix i, so both grow together in
    // Populate.
    std::vector<MeshRenderer*> renderers;
    std::vector<Matrix4x4f> matrices;
    Material* material = nullptr;
    // Stays false when there is no engine or no material; DrawSmallMeshes checks it before it
    // touches device or material.
    bool ready = false;

    Scene()
    {
        RendererBenchmarkEngine* engine = GetRendererBenchmarkEngine();
        if (engine == nullptr)
            return;
        device = engine->device;
        Shader* shader = Produce<Shader>();
        shader->SetScriptText(EngineString(kVertexColorShader));
        material = Material::CreateMaterial(shader, 0);
        ready = material != nullptr;
    }

    /// The state the meshes draw with: the program's other scene leaves its own.
    void SetDrawingState()
    {
        SetDynamicBatchingQuery([] { return s_DynamicBatching; });
        device->SetViewport(0, 0, kTargetSize, kTargetSize);
        Matrix4x4f identity;
        // With identity view and projection, mesh positions plus the world translation are already
        // clip coordinates from -1 to 1.
        identity.SetIdentity();
        device->SetProjectionMatrix(identity);
        device->SetViewMatrix(identity);
        device->SetBlendState(device->CreateBlendState(GfxBlendState()), 0.0f);
        GfxRasterState raster;
        raster.cullMode = kCullOff;
        device->SetRasterState(device->CreateRasterState(raster));
        GfxDepthState depthState;
        // Depth never rejects a pixel, so the result does not depend on what an earlier draw left
        // in the depth buffer.
        depthState.depthFunc = kFuncAlways;
        device->SetDepthState(device->CreateDepthState(depthState));
    }

    /// A mesh of small quads with colours, shared by `count` renderers spread over the target.
    void Populate(int count)
    {
        // The scene outlives a single benchmark, so this only tops it up: after 200, a call with
        // 1000 adds 800 renderers, and a later call with 200 adds none.
        if (int(renderers.size()) >= count)
            return;
        // Made once for each call that grows the scene, so renderers added by different calls hold
        // different meshes of equal content.
        Mesh* mesh = Produce<Mesh>();
        std::vector<Vector3f> positions;
        std::vector<ColorRGBA32> colors;
        std::vector<uint32_t> triangles;
        for (int q = 0; q < kQuadsPerMesh; ++q)
        {
            // Quads are 0.004 wide at steps of 0.005, so six of them span 5 * 0.005 + 0.004 =
            // 0.029, less than one pixel of the 64-pixel viewport, where a pixel is 2 / 64 = 0.031
            // wide.
            const float x = 0.005f * float(q);
            const Vector3f corners[4] = {Vector3f(x, 0, 0), Vector3f(x + 0.004f, 0, 0), Vector3f(x + 0.004f, 0.03f, 0),
                                         Vector3f(x, 0.03f, 0)};
            const uint32_t base = uint32_t(positions.size());
            for (const Vector3f& corner : corners)
            {
                positions.push_back(corner);
                // Red runs from 0 to 200 over the six quads; from the eighth quad on, 40 * q would
                // no longer fit a byte.
                colors.push_back(ColorRGBA32(uint8_t(40 * q), 200, 90, 255));
            }
            // Two triangles over the quad's four corners: for q = 1 the base is 4 and the indices
            // are 4, 5, 6 and 4, 6, 7.
            const uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
            triangles.insert(triangles.end(), quad, quad + 6);
        }
        mesh->SetVertices(positions.data(), uint32_t(positions.size()));
        mesh->SetColors32(colors.data(), uint32_t(colors.size()));
        mesh->SetTriangles(triangles.data(), uint32_t(triangles.size()), 0);
        while (int(renderers.size()) < count)
        {
            GameObject* gameObject = Produce<GameObject>();
            Transform* transform = Produce<Transform>();
            transform->Reset();
            gameObject->AddComponentInternal(transform);
            MeshFilter* filter = Produce<MeshFilter>();
            filter->Reset();
            gameObject->AddComponentInternal(filter);
            filter->SetSharedMesh(mesh);
            MeshRenderer* renderer = Produce<MeshRenderer>();
            renderer->Reset();
            gameObject->AddComponentInternal(renderer);
            // Activated last, when transform, filter and renderer are all attached.
            gameObject->Activate();
            const int i = int(renderers.size());
            Matrix4x4f matrix;
            // Fills a grid of 32 columns and 32 rows: renderer 33 lands in column 1, row 1, at
            // (-0.94, -0.94). The highest column and row start at 0.86, so the meshes stay inside
            // the viewport. From renderer 1024 on, positions repeat.
            matrix.SetTranslate(Vector3f(-1.0f + 0.06f * float(i % 32), -1.0f + 0.06f * float(i / 32 % 32), 0));
            renderers.push_back(renderer);
            matrices.push_back(matrix);
        }
    }
};

Scene& GetScene()
{
    // Built on the first call and kept until the program ends, so later benchmarks reuse its
    // material and renderers.
    static Scene scene;
    return scene;
}

void DrawSmallMeshes(benchmark::State& state, bool batched)
{
    Scene& scene = GetScene();
    if (!scene.ready)
    {
        // Marks the run as failed with a message; the return keeps it out of the timing loop and
        // away from the null device.
        state.SkipWithError("no OpenGL ES 2.0 context");
        return;
    }
    scene.SetDrawingState();
    const int count = int(state.range(0));
    scene.Populate(count);
    // Set before the batch renderer is created and anything is added, so the whole run sees a
    // single setting.
    s_DynamicBatching = batched;
    GfxDevice& device = *scene.device;
    BatchRenderer batch;
    int drawCalls = 0;
    int batches = 0;
    const float black[4] = {0, 0, 0, 1};
    for (auto _ : state)
    {
        // Counters start from zero in each iteration, so the values read below describe one frame
        // and not the whole run.
        device.ResetFrameStats();
        device.Clear(kGfxClearColor, black, 1.0f, 0);
        const VertexChannelBindings* bindings = scene.material->SetPass(0, 0);
        for (int i = 0; i < count; ++i)
            batch.Add(*scene.renderers[size_t(i)], 0, bindings, scene.matrices[size_t(i)], 0);
        // Draws what is still collected; without it the last meshes would be missing from both the
        // time and the counters.
        batch.Flush();
        device.FinishRendering();
        // Read after the flush, when the draws of the frame have been counted. Each iteration
        // overwrites the last, so the final frame is the one reported.
        drawCalls = device.GetFrameStats().counters.drawCalls;
        batches = device.GetFrameStats().counters.batches;
    }
    // Plain counters are reported as they stand, neither divided by time nor by iterations.
    state.counters["drawCalls"] = drawCalls;
    state.counters["batches"] = batches;
    state.counters["meshes"] = count;
}

// The two wrappers fix the batching flag, since a registered benchmark function receives only the
// state.
void BM_SmallMeshesBatched(benchmark::State& state)
{
    DrawSmallMeshes(state, true);
}
void BM_SmallMeshesUnbatched(benchmark::State& state)
{
    DrawSmallMeshes(state, false);
}

// Each Arg becomes state.range(0), the number of meshes, so both variants are measured at 200 and
// at 1000 and can be compared size by size.
BENCHMARK(BM_SmallMeshesBatched)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmallMeshesUnbatched)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
