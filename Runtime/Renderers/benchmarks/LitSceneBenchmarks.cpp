// A camera's frame of 500 lit meshes (cubes of 24 vertices) on the OpenGL ES 2.0 device on Mesa's
// software renderer, through the render manager, culling, light selection and the forward or
// vertex-lit path: with the main directional light only, with four point lights as extra
// per-pixel lights (an additive pass each), and on a vertex-lit camera. Frame time (the frame ends
// with a finish, so it holds the rasteriser's work too), GL draw calls and batches per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraClassRegistration.h"
#include "Runtime/Camera/CameraFrameQueries.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RendererScene.h"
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
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/ObjectsClassRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/BatchRenderer.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/RenderPathCommon.h"
#include "Runtime/Renderers/RenderersClassRegistration.h"
#include "Runtime/Renderers/benchmarks/RendererBenchmarkEngine.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderSystem.h"
#include "Runtime/Shaders/ShadersClassRegistration.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/TexturesClassRegistration.h"

namespace {

// The scene's window is the size of the shared offscreen target, 320 by 480, so the camera's
// picture fills it.
const int kTargetWidth = kRendererBenchmarkTargetWidth;
const int kTargetHeight = kRendererBenchmarkTargetHeight;
const int kMeshCount = 500;
const int kPointLightCount = 4;
// 500 cubes in 25 columns make 20 full rows. A mesh count that 25 does not divide leaves the last
// row short, and more rows grow the grid upwards, since the first row stays at y = -5.
const int kGridColumns = 25;

/// Per-vertex lighting by the main light and the ambient light (base pass), one point light
/// (additive pass), and per-vertex fixed lights (vertex pass) for the vertex-lit camera.
const char* const kLitShader = R"(Shader "Bench/Lit" {
SubShader {
    Pass { Tags { "LightMode"="ForwardBase" }
        Program "vp" { SubProgram { "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform lowp vec4 glstate_lightmodel_ambient;
varying lowp vec3 xlv_Light;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    mediump vec3 normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    xlv_Light = glstate_lightmodel_ambient.rgb + _LightColor0.rgb * max(0.0, dot(normal, _WorldSpaceLightPos0.xyz));
}
#endif
#ifdef FRAGMENT
varying lowp vec3 xlv_Light;
void main() { gl_FragColor = vec4(xlv_Light, 1.0); }
#endif
" } } }
    Pass { Tags { "LightMode"="ForwardAdd" } Blend One One ZWrite Off
        Program "vp" { SubProgram { "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
varying lowp vec3 xlv_Light;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 world = (_Object2World * _glesVertex).xyz;
    mediump vec3 normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    highp vec3 toLight = _WorldSpaceLightPos0.xyz - world;
    mediump float falloff = 1.0 / (1.0 + dot(toLight, toLight));
    xlv_Light = _LightColor0.rgb * max(0.0, dot(normal, normalize(toLight))) * falloff;
}
#endif
#ifdef FRAGMENT
varying lowp vec3 xlv_Light;
void main() { gl_FragColor = vec4(xlv_Light, 1.0); }
#endif
" } } }
}
SubShader {
    Pass { Tags { "LightMode"="Vertex" } Lighting On Material { Diffuse (1, 1, 1, 1) Ambient (1, 1, 1, 1) } }
}
})";

// The cast is unchecked: it holds because T::kClassID is the ID the object is produced with, so T
// must be a class that declares its own ID and is registered by then. The caller gets a raw
// pointer.
template <class T>
T* Produce()
{
    return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

// The component is reset to its defaults before it is attached, so setters called on the returned
// reference are not undone by the reset. The callers here do this before they activate the object.
template <class T>
T& AddComponent(GameObject& gameObject)
{
    T* component = Produce<T>();
    component->Reset();
    gameObject.AddComponentInternal(component);
    return *component;
}

// Gives an object with just a transform, not yet active. The caller adds and sets up its
// components first and then calls Activate, so the object enters the scene complete.
GameObject& NewObject(const Vector3f& position)
{
    GameObject* gameObject = Produce<GameObject>();
    Transform* transform = Produce<Transform>();
    transform->Reset();
    gameObject->AddComponentInternal(transform);
    transform->SetPosition(position);
    return *gameObject;
}

// Each of the six faces has four vertices of its own, because a corner shared by three faces could
// hold just one normal and the faces would not be lit flat. That makes 6 * 4 = 24 vertices and 6 *
// 6 = 36 indices. The one mesh is shared by all the cubes.
Mesh* MakeCube()
{
    Mesh* mesh = Produce<Mesh>();
    std::vector<Vector3f> positions, normals;
    std::vector<uint32_t> triangles;
    const Vector3f axes[3] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f})
        {
            // The sign is put on u as well as on n, but not on v, so that u x v = n on both faces
            // of an axis. For the x axis, +1 gives y x z = +x and -1 gives -y x z = -x. Without it
            // the two opposite faces would be wound in opposite senses seen from outside, and one
            // would be culled as a back face.
            const Vector3f n = axes[axis] * sign, u = axes[(axis + 1) % 3] * sign, v = axes[(axis + 2) % 3];
            // Taken before the four corners are pushed, so it is the index of the face's first
            // vertex. The second face has first = 4 and the triangles 4, 5, 6 and 4, 6, 7.
            const uint32_t first = uint32_t(positions.size());
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& c : corners)
            {
                // The corners at distance 1 along each axis shrink to 0.3, an edge of 0.6. The
                // scale is left off the normal, which stays of unit length.
                positions.push_back((n + u * c[0] + v * c[1]) * 0.3f);
                normals.push_back(n);
            }
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
                triangles.push_back(first + i);
        }
    mesh->SetVertices(positions.data(), uint32_t(positions.size()));
    mesh->SetNormals(normals.data(), uint32_t(normals.size()));
    mesh->SetTriangles(triangles.data(), uint32_t(triangles.size()), 0);
    return mesh;
}

/// The scene on the shared engine: a camera looking at a grid of lit cubes, the sun and point
/// lights (off until asked for).
struct Scene {
    // Borrowed from the shared engine, which installs it; null when the engine did not start.
    GfxDeviceGLES20* device = nullptr;
    Camera* camera = nullptr;
    // The lamps alone, without the sun, so that a benchmark can switch them while the sun stays
    // on.
    std::vector<Light*> pointLights;
    // Set by the constructor's last statement, so each early return leaves it false and the
    // benchmarks skip before they touch the camera or the device.
    bool ready = false;

    // Runs in order: engine, render paths and queries, material, camera, lights, cubes, then the
    // pending scene updates. The engine comes first because it creates the device and registers
    // the classes that Produce needs.
    Scene()
    {
        RendererBenchmarkEngine* engine = GetRendererBenchmarkEngine();
        if (engine == nullptr)
            return;
        device = engine->device;
        InitializeBuiltinTextures();
        InstallForwardAndVertexLitPaths();
        CameraFrameQueries queries;
        // The limit equals the number of lamps. If lamps are added through kPointLightCount the
        // limit grows with them, so none is left over for want of a pixel light slot.
        queries.pixelLightCount = [] { return kPointLightCount; };
        SetCameraFrameQueries(queries);
        GetRenderManager().SetWindowRect(Rectf(0, 0, float(kTargetWidth), float(kTargetHeight)));

        Shader* shader = Produce<Shader>();
        shader->SetScriptText(EngineString(kLitShader));
        Material* material = Material::CreateMaterial(shader, 0);
        if (material == nullptr)
            return;

        // The eye stands 14 units in front of the grid, which lies in the plane z = 0. No rotation
        // is set on it.
        GameObject& eye = NewObject(Vector3f(0, 0, -14));
        camera = &AddComponent<Camera>(eye);
        eye.Activate();
        GameObject& sun = NewObject(Vector3f(0, 10, 0));
        Light& sunLight = AddComponent<Light>(sun);
        // A directional light has no falloff and no place, so the sun's position does not affect
        // the cubes; its direction comes from the transform's unchanged rotation.
        sunLight.SetType(kLightDirectional);
        sun.Activate();
        for (int i = 0; i < kPointLightCount; ++i)
        {
            // The lamps stand at x = -6, -2, 2 and 6, spread over the grid's width, and 1.5 units
            // in front of it on the camera's side.
            GameObject& lamp = NewObject(Vector3f(-6.0f + 4.0f * float(i), 0.0f, -1.5f));
            Light& light = AddComponent<Light>(lamp);
            light.SetType(kLightPoint);
            // Far enough for each lamp to reach the whole grid: from the lamp at x = -6 to the
            // cube at (6, -5, 0) is about 13.1 units. A short range would let some cubes go
            // without some lamps and change the number of additive passes.
            light.SetRange(30.0f);
            light.SetRenderMode(kLightRenderModeImportant);
            lamp.Activate();
            pointLights.push_back(&light);
        }

        Mesh* cube = MakeCube();
        for (int i = 0; i < kMeshCount; ++i)
        {
            // Cube 27 is in column 2 of row 1, at (-5, -4.5), and the last, 499, in column 24 of
            // row 19, at (6, 4.5). The step of 0.5 is less than the edge of 0.6, so neighbours
            // overlap slightly.
            const int column = i % kGridColumns, row = i / kGridColumns;
            GameObject& gameObject = NewObject(Vector3f(-6.0f + 0.5f * float(column), -5.0f + 0.5f * float(row), 0));
            AddComponent<MeshFilter>(gameObject).SetSharedMesh(cube);
            MeshRenderer& renderer = AddComponent<MeshRenderer>(gameObject);
            renderer.SetMaterialCount(1);
            // The material is referred to by instance ID, and slot 0 is filled after the count has
            // been set to one.
            renderer.SetMaterialRaw(PPtr<Material>(material->GetInstanceID()), 0);
            gameObject.Activate();
        }
        // Called once all objects are active and before any frame is timed, so the work queued by
        // building 500 objects is not left to the first measured frame.
        ProcessPendingSceneUpdates();
        ready = true;
    }
};

// The scene is built on the first call and kept for the rest of the program, so the benchmarks
// share it and its cost falls outside their timed loops. A scene that failed is not tried again:
// each later call returns it with ready still false.
Scene& GetScene()
{
    static Scene scene;
    return scene;
}

// Because the scene is shared, the batching query, the camera's path and the lamps are all set
// here on each run; nothing may be assumed from the benchmark that ran before.
void RenderLitFrames(benchmark::State& state, int path, bool pointLights)
{
    Scene& scene = GetScene();
    if (!scene.ready)
    {
        state.SkipWithError("no OpenGL ES 2.0 context");
        return;
    }
    // The cubes are drawn one by one, whatever the program's other scene asked of the batcher.
    SetDynamicBatchingQuery([] { return false; });
    scene.camera->SetRenderingPath(path);
    // Both values are written, not just true: a run without lamps may follow one that switched
    // them on.
    for (Light* light : scene.pointLights)
        light->SetEnabled(pointLights);
    // Overwritten in each iteration and reset with the frame statistics, so the reported numbers
    // belong to the last frame and are neither sums nor averages. They are declared outside the
    // loop to outlive it.
    int drawCalls = 0, batches = 0;
    for (auto _ : state)
    {
        scene.device->ResetFrameStats();
        GetRenderManager().RenderCameras();
        scene.device->FinishRendering();
        drawCalls = scene.device->GetFrameStats().counters.drawCalls;
        batches = scene.device->GetFrameStats().counters.batches;
    }
    // Plain counters, reported as given, without division by time or by the number of iterations.
    state.counters["meshes"] = kMeshCount;
    state.counters["drawCalls"] = drawCalls;
    state.counters["batches"] = batches;
}

void BM_ForwardSunOnly(benchmark::State& state)
{
    RenderLitFrames(state, kRenderPathForward, false);
}
void BM_ForwardSunAndFourPointLights(benchmark::State& state)
{
    RenderLitFrames(state, kRenderPathForward, true);
}
// Has the same lights as the benchmark above, so the two differ only in the camera's rendering
// path.
void BM_VertexLitSunAndFourPointLights(benchmark::State& state)
{
    RenderLitFrames(state, kRenderPathVertexLit, true);
}

// Whichever of the three runs first builds the scene, so a filter on the command line may leave
// out any of them.
BENCHMARK(BM_ForwardSunOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ForwardSunAndFourPointLights)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VertexLitSunAndFourPointLights)->Unit(benchmark::kMillisecond);

}  // namespace
