// Integrating generated outputs: one update of the procedural queue uploads 41 finished 1024x1024
// RGBA outputs with their mip chains to an OpenGL ES 2.0 device on an off-screen target. The
// outputs are generated (on the benchmark's thread) outside the timing.
#include <benchmark/benchmark.h>

#include "Platform/Substance/tests/SubstanceTestPackage.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/GraphicsCapsProbeGLES20.h"
#include "Runtime/GfxDevice/tests/GLESOffscreenTarget.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ObjectsClassRegistration.h"
#include "Runtime/ProceduralMaterials/ProceduralMaterial.h"
#include "Runtime/ProceduralMaterials/ProceduralMaterialsClassRegistration.h"
#include "Runtime/ProceduralMaterials/ProceduralTexture.h"
#include "Runtime/ProceduralMaterials/SubstanceArchive.h"
#include "Runtime/ProceduralMaterials/ThreadedProceduralQueue.h"
#include "Runtime/Shaders/ShadersClassRegistration.h"
#include "Runtime/Textures/TexturesClassRegistration.h"

#include <string>
#include <vector>

namespace {

// Builds the scene once and reuses it in every iteration: 41 materials with one output texture
// each share a package and are linked by a single ProcessWork call. An iteration requests every
// material and generates with the timer paused, then times one Update and a glFinish. The queue's
// own thread is never started, so linking, generating and uploading run in order on the calling
// thread. The output count equals the upload limit of one Update, so a single call can take the
// whole batch.
const int kOutputs = ThreadedProceduralQueue::kMaxUploadsPerUpdate;
/// 2^10 = 1024 pixels a side.
const int kSizeExponent = 10;

// The class ID comes from T itself, which is what makes the static_cast valid. T's class has to be
// registered first, so the scene calls this only after the registration block.
template <class T>
T& Produce(const std::string& name)
{
    T* object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    object->Reset();
    object->SetName(name.c_str());
    return *object;
}

// Members are destroyed in reverse order, so the framebuffer goes before the session that it was
// created under.
struct Scene {
    GLESTestSession session;
    GLESOffscreenFramebuffer target;
    ThreadedProceduralQueue* queue = nullptr;
    std::vector<ProceduralMaterial*> materials;
    bool ready = false;

    Scene()
    {
        InitializeMemoryManager();
        RunRuntimeInitializers();
        // Leaving here keeps ready false and queue null, so the benchmark has to test ready before
        // it touches the queue.
        if (!session.Start("proceduralbench", true))
            return;
        target.Create(8, 8, GLESOffscreenFramebuffer::kNoDepth);
        InitGraphicsCapsGLES20(session.Caps(), GLESTestSession::kMaxTextureSizeForTests);
        ResetClassRegistryForTests();
        if (!InstanceIDMap::Exists())
            InstanceIDMap::Create();
        RegisterObjectsClasses();
        RegisterTexturesClasses(nullptr);
        RegisterShadersClasses();
        RegisterProceduralMaterialsClasses();
        // Runs after all four registration calls, so that it covers every class the scene
        // produces.
        Object::InitializeAllClasses();
        CallInitializeClassHooks();
        SetGfxDevice(new GfxDeviceGLES20());

        queue = new ThreadedProceduralQueue();
        SetProceduralQueue(queue);
        SubstanceArchive& package = Produce<SubstanceArchive>("package");
        package.SetPackageBytes(TestPackage());
        for (int i = 0; i < kOutputs; ++i) {
            ProceduralMaterial& material = Produce<ProceduralMaterial>("M" + std::to_string(i));
            material.SetSubstancePackageReference(PPtr<SubstanceArchive>(&package));
            material.SetPrototypeName("wood");
            material.SetSize(kSizeExponent, kSizeExponent);
            material.SetLoadingBehavior(0);
            ProceduralTexture& texture = Produce<ProceduralTexture>("out" + std::to_string(i));
            // The cast comes before the shift because shifting a 32-bit int by 32 is undefined.
            // The result is 100 in the upper half and 0 in the lower half.
            texture.SetSubstanceTextureUID(uint64_t(100) << 32);
            texture.SetFormat(1);
            texture.ChooseTextureFormat();
            material.GetTextureReferences().push_back(PPtr<ProceduralTexture>(&texture));
            material.SetupTextures(false);
            queue->RequestLink(material);
            materials.push_back(&material);
        }
        queue->ProcessWork();
        // An empty link queue shows only that the entries were taken, so the last material is also
        // asked for its package.
        ready = queue->GetLinkQueueLength() == 0 && materials.back()->GetLinkedPackage() != nullptr;
    }
};

void BM_Integrate41GeneratedOutputs(benchmark::State& state)
{
    // Static because the library may call this function several times while it settles on an
    // iteration count.
    static Scene scene;
    if (!scene.ready) {
        state.SkipWithError("no OpenGL ES 2.0 context, or the materials did not link");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (ProceduralMaterial* material : scene.materials)
            scene.queue->RequestGeneration(*material);
        scene.queue->ProcessWork();
        // Keeps the timed work constant: a failed generation would leave fewer than 41 results,
        // and one left over from the previous Update would make 42.
        if (scene.queue->GetFinishedCount() != size_t(kOutputs)) {
            state.SkipWithError("not every output was generated");
            return;
        }
        state.ResumeTiming();
        scene.queue->Update(false);
        // Waits until the GL commands have completed; without it the time could cover little more
        // than submitting them.
        glFinish();
    }
    // The library multiplies the value by the iterations and divides by the time: 10 iterations in
    // 0.5 s give 410 / 0.5 = 820 outputs per second.
    state.counters["outputs"] = benchmark::Counter(double(kOutputs), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_Integrate41GeneratedOutputs)->Unit(benchmark::kMillisecond);
