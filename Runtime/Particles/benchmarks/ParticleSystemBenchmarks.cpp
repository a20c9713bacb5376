// The particle frame of 200 systems of 1000 particles each (cone emission at 1000 per second
// with a lifetime of 1 s, gravity), at 60 frames a second, with 0, 1, 2 and 8 workers; the same
// with the modules that move particles on (rotation over age and speed, velocity and force curves,
// two force zones, a velocity limit); and beside them a plain loop over the same number of
// particles that emits and integrates the same way on the calling thread: particles per
// millisecond of each, and the CPU time of all threads per frame (process_cpu_us). Then the camera-facing quads of the same particles built for drawing, beside
// a plain loop writing the same vertex bytes: quads per millisecond of each.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Runtime/Camera/CameraClassRegistration.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/TestSupport/ProcessCpuTime.h"
#include "Runtime/Core/Math/Rand.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Meshes/MeshesClassRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectCreation.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ForceZones.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/ObjectsClassRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleRenderValues.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemHost.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/ParticleVertexGeneration.h"
#include "Runtime/Particles/ParticlesClassRegistration.h"
#include "Runtime/Renderers/RenderersClassRegistration.h"
#include "Runtime/Shaders/ShadersClassRegistration.h"
#include "Runtime/Textures/TexturesClassRegistration.h"

namespace {

const int kSystems = 200;
const int kParticlesPerSystem = 1000;
// The fixed step handed to the particle systems and used by the plain loop, so simulated time does
// not depend on how fast the machine runs a frame.
const float kFrame = 1.0f / 60.0f;
const Vector3f kGravity(0.0f, -9.81f, 0.0f);

/// The object model with the particle classes and 200 systems at their steady particle count.
struct Scene {
    std::vector<ParticleSystem*> systems;

    // Brings up the object model, then the systems. The registry is reset before the classes are
    // registered, and all of them are registered before InitializeAllClasses; the game objects are
    // created only after the message tables are built.
    Scene()
    {
        InitializeMemoryManager();
        RunRuntimeInitializers();
        ResetClassRegistryForTests();
        RegisterObjectsClasses();
        RegisterMeshesClasses();
        RegisterTexturesClasses(nullptr);
        RegisterShadersClasses();
        RegisterCameraClasses();
        RegisterRenderersClasses();
        RegisterParticlesClasses();
        Object::InitializeAllClasses();
        CreateMessageRegistry();
        CallInitializeClassHooks();
        CallPostInitializeClassHooks();
        BuildMessageHandlerTables();
        // The host is installed before the first frame, since it supplies the time step and the
        // gravity that the frames run with.
        ParticleSystemHost host;
        host.deltaTime = [] { return kFrame; };
        host.physicsGravity = [](Vector3f& gravity) {
            gravity = kGravity;
            return true;
        };
        SetParticleSystemHost(host);
        for (int i = 0; i < kSystems; ++i)
        {
            GameObject* gameObject = CreateGameObject("Bench", "Transform", "ParticleSystem", nullptr);
            // Lays the systems out on a grid of 20 columns and 10 rows, one unit apart: system 45
            // lands at (5, 2, 0).
            gameObject->QueryTransform()->SetPosition(Vector3f(float(i % 20), float(i / 20), 0.0f));
            ParticleSystem& system = *gameObject->QueryComponent<ParticleSystem>();
            // Seeds run from 1 to 200, so the systems differ from each other but are set up alike
            // in every run.
            system.GetMainSettings().randomSeed = uint32_t(i + 1);
            system.GetInitialModule().maxNumParticles = kParticlesPerSystem;
            system.GetInitialModule().gravityModifier = 1.0f;
            // At 1000 particles per second and a lifetime of 1 s, the steady count is about 1000,
            // the same as the cap set above.
            system.GetEmissionModule().rate.scalar = float(kParticlesPerSystem);
            systems.push_back(&system);
        }
        // 90 frames are 1.5 s of simulated time, longer than one lifetime, so births and deaths
        // balance before anything is measured.
        for (int frame = 0; frame < 90; ++frame)
            Frame();
    }

    static void Frame()
    {
        ParticleSystem::BeginUpdateAll();
        ParticleSystem::EndUpdateAll();
    }

    size_t CountParticles() const
    {
        size_t count = 0;
        for (ParticleSystem* system : systems)
            count += system->GetParticles().size();
        return count;
    }
};

Scene& GetScene()
{
    // Built on the first call and shared by the benchmarks that ask for it, so each finds the
    // particles as the one before left them. Set-up stays out of the timings because callers fetch
    // the scene before their timed loop.
    static Scene scene;
    return scene;
}

void ParticleFrame(benchmark::State& state)
{
    Scene& scene = GetScene();
    std::unique_ptr<JobScheduler> scheduler(new JobScheduler(int(state.range(0)), kJobGroupCount, -1));
    // The particle systems get a raw pointer while the unique_ptr here keeps ownership, so the
    // pointer must be cleared before this function returns and destroys the scheduler.
    ParticleSystem::SetJobScheduler(scheduler.get());
    size_t particles = 0;
    // Started after the scheduler is created, and read before it is detached, so creating and
    // destroying the workers is not counted.
    const ProcessCpuClock cpu;
    for (auto _ : state)
    {
        Scene::Frame();
        particles += scene.CountParticles();
    }
    state.counters["process_cpu_us"] = benchmark::Counter(cpu.Microseconds(), benchmark::Counter::kAvgIterations);
    ParticleSystem::SetJobScheduler(nullptr);
    state.counters["workers"] = double(state.range(0));
    // Thousands of particles per second equal particles per millisecond: 200,000 particles in a
    // frame of 2 ms give 200 / 0.002 s = 100,000.
    state.counters["particlesPerMs"] =
        benchmark::Counter(double(particles) / 1000.0, benchmark::Counter::kIsRate);
}
// Real time is needed because workers share the load; the calling thread's CPU time alone would
// leave out their part and inflate the rate.
BENCHMARK(ParticleFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

/// A line over the age from `from` to `to`, its caches in use.
void SetLine(MinMaxCurve& curve, float from, float to)
{
    Keyframe keys[2] = {Keyframe(0.0f, from), Keyframe(1.0f, to)};
    // The keys lie one unit of age apart, so to - from is the slope of the straight line between
    // them. With all tangents equal to it the curve has no bend: from -1 to 1 the slope is 2 and
    // the value at age 0.5 is 0.
    keys[0].inSlope = keys[0].outSlope = keys[1].inSlope = keys[1].outSlope = to - from;
    curve.maxCurve.Assign(keys, keys + 2);
    curve.minMaxState = kMinMaxCurveCurve;
    // Comes last because the caches are built from the keys and the state assigned above;
    // isOptimized records whether that succeeded.
    curve.isOptimized = curve.BuildCaches(curve.scalar, curve.minMaxState);
}

// Switches the motion modules of every system together. The curves and limits are written for
// either value of enabled, so switching off clears only the flags and leaves the settings behind.
void SetMotionModules(Scene& scene, bool enabled)
{
    for (ParticleSystem* system : scene.systems)
    {
        system->GetRotationModule().enabled = enabled;
        SetLine(system->GetRotationModule().curve, 0.0f, 3.0f);
        system->GetRotationBySpeedModule().enabled = enabled;
        VelocityModule& velocity = system->GetVelocityModule();
        velocity.enabled = enabled;
        velocity.inWorldSpace = true;
        SetLine(velocity.x, -1.0f, 1.0f);
        SetLine(velocity.y, 0.0f, 0.5f);
        ForceModule& force = system->GetForceModule();
        force.enabled = enabled;
        SetLine(force.z, 2.0f, -2.0f);
        system->GetExternalForcesModule().enabled = enabled;
        ClampVelocityModule& limit = system->GetClampVelocityModule();
        limit.enabled = enabled;
        limit.magnitude.scalar = 2.5f;
        limit.dampen = 0.2f;
    }
}

void ParticleFrameWithMotionModules(benchmark::State& state)
{
    Scene& scene = GetScene();
    GameObject* windObject = CreateGameObject("Wind", "Transform", nullptr);
    GameObject* wellObject = CreateGameObject("Well", "Transform", nullptr);
    wellObject->QueryTransform()->SetPosition(Vector3f(10.0f, 5.0f, 1.0f));
    const ForceZoneSettings wind = {0, 0.0f, 1.5f, 0.0f, 0.5f, 0.2f};
    const ForceZoneSettings well = {1, 8.0f, 4.0f, 0.0f, 0.0f, 0.0f};
    // The nodes point at the local settings and at the two objects' transforms, so they must be
    // removed before the objects are destroyed and before this function returns.
    ForceZoneNode nodes[2] = {{nullptr, nullptr, windObject->QueryTransform(), &wind},
                              {nullptr, nullptr, wellObject->QueryTransform(), &well}};
    AddForceZone(nodes[0]);
    AddForceZone(nodes[1]);
    SetMotionModules(scene, true);
    std::unique_ptr<JobScheduler> scheduler(new JobScheduler(int(state.range(0)), kJobGroupCount, -1));
    ParticleSystem::SetJobScheduler(scheduler.get());
    // Half a second of simulated time, untimed, lets the particles settle under the modules that
    // were just switched on.
    for (int frame = 0; frame < 30; ++frame)
        Scene::Frame();
    size_t particles = 0;
    const ProcessCpuClock cpu;
    for (auto _ : state)
    {
        Scene::Frame();
        particles += scene.CountParticles();
    }
    state.counters["process_cpu_us"] = benchmark::Counter(cpu.Microseconds(), benchmark::Counter::kAvgIterations);
    ParticleSystem::SetJobScheduler(nullptr);
    // The scene is shared, so the modules go off again; otherwise later benchmarks would run with
    // them too.
    SetMotionModules(scene, false);
    RemoveForceZone(nodes[0]);
    RemoveForceZone(nodes[1]);
    DestroyObjectImmediateChecked(windObject);
    DestroyObjectImmediateChecked(wellObject);
    state.counters["workers"] = double(state.range(0));
    state.counters["particlesPerMs"] =
        benchmark::Counter(double(particles) / 1000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(ParticleFrameWithMotionModules)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

/// The same work as one plain loop: per system, the particles age and the dead are replaced by
/// the swap with the last; new ones start on a cone at unit speed times 1..2; all fall and move.
struct PlainParticles {
    // Parallel arrays: index i is the same particle in position, velocity and lifetime, so every
    // push and pop must touch all three.
    std::vector<Vector3f> position, velocity;
    std::vector<float> lifetime;
    // The fraction of a particle still owed from earlier frames.
    float accumulator = 0.0f;
};

void PlainLoop(benchmark::State& state)
{
    std::vector<PlainParticles> systems(kSystems);
    Rand random(1);
    auto frame = [&]() {
        size_t count = 0;
        for (PlainParticles& system : systems)
        {
            const float dt = kFrame;
            // No increment here, because removal puts another particle at i.
            for (size_t i = 0; i < system.lifetime.size();)
            {
                system.lifetime[i] -= dt;
                if (system.lifetime[i] < 0.0f)
                {
                    system.position[i] = system.position.back();
                    system.velocity[i] = system.velocity.back();
                    system.lifetime[i] = system.lifetime.back();
                    system.position.pop_back();
                    system.velocity.pop_back();
                    system.lifetime.pop_back();
                    // The particle moved into slot i came from the end and has not been aged in
                    // this frame, so the same index is visited again. If i was the last slot, the
                    // loop ends instead.
                    continue;
                }
                // Velocity is updated before position, so the move already uses the new speed:
                // from rest, one step gives -0.1635 units per second and a drop of about 0.0027.
                system.velocity[i] += kGravity * dt;
                system.position[i] += system.velocity[i] * dt;
                ++i;
            }
            // 1000 / 60 is about 16.67 particles per frame: the first frame emits 16 and keeps
            // 0.67, the second reaches 17.33 and emits 17.
            system.accumulator += float(kParticlesPerSystem) * dt;
            const int emit = int(system.accumulator);
            system.accumulator -= float(emit);
            // The whole emit count has already left the accumulator, so particles refused by the
            // cap are dropped, not postponed.
            for (int k = 0; k < emit && system.lifetime.size() < size_t(kParticlesPerSystem); ++k)
            {
                const float phi = random.GetFloat() * 6.2831853f;
                // The square root spreads the starts evenly over the unit disc: half the radius
                // encloses a quarter of the area, and a draw of 0.25 gives r = 0.5.
                const float r = std::sqrt(random.GetFloat());
                const float speed = 1.0f + random.GetFloat();
                system.position.push_back(Vector3f(r * std::cos(phi), r * std::sin(phi), 0.0f));
                // The sideways part grows with r, so particles at the centre go straight along z
                // and those at the rim lean out by about 25 degrees (0.42 / 0.9).
                system.velocity.push_back(Vector3f(0.42f * r * std::cos(phi), 0.42f * r * std::sin(phi), 0.9f) *
                                          speed);
                system.lifetime.push_back(1.0f);
            }
            count += system.lifetime.size();
        }
        return count;
    };
    // The same 1.5 s of warm-up as the scene gets, so the timed frames start at the steady count.
    for (int i = 0; i < 90; ++i)
        frame();
    size_t particles = 0;
    for (auto _ : state)
        particles += frame();
    state.counters["particlesPerMs"] =
        benchmark::Counter(double(particles) / 1000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(PlainLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The billboards of every system's particles, with their drawn colours and sizes, under an
/// identity view; the quads written.
void BillboardQuads(benchmark::State& state)
{
    Scene& scene = GetScene();
    ParticleRenderRecord record;
    record.maxSizeConstant = 1000.0f;
    record.normalCornerScale = 0.0f;
    record.normalBase = Vector3f(0.0f, 0.0f, -1.0f);
    Matrix4x4f identity;
    identity.SetIdentity();
    const Matrix3x3f rotation(identity);
    // Room for one system at its cap, four vertices per particle. Each system writes from the
    // start again, so raising the cap means raising this too.
    std::vector<ParticleQuadVertex> out(size_t(4 * kParticlesPerSystem));
    size_t quads = 0;
    for (auto _ : state)
    {
        for (ParticleSystem* system : scene.systems)
        {
            const ParticleSystemParticles& particles = system->GetParticles();
            // Created anew for every system inside the timed loop, so its cost is part of the
            // measured rate.
            ParticleRenderValues values(particles.size());
            system->UpdateRenderValues(particles, values, 0, particles.size());
            BuildParticleQuads(record, *system->GetRenderer(), identity, rotation, particles, values, out.data(), 0,
                               particles.size(), kParticleRenderBillboard);
            quads += particles.size();
        }
        // The vertices are never read, so these two calls make the compiler treat the buffer as
        // used and its writes as needed.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["quadsPerMs"] = benchmark::Counter(double(quads) / 1000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BillboardQuads)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The same bytes written by a plain loop: four corners around each position, one colour, the
/// corner uvs, with no rotation, size limit or colour modules.
void PlainQuadLoop(benchmark::State& state)
{
    Scene& scene = GetScene();
    std::vector<ParticleQuadVertex> out(size_t(4 * kParticlesPerSystem));
    // Clockwise from the top left, with x to the right and y up.
    const float corners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    size_t quads = 0;
    for (auto _ : state)
    {
        for (ParticleSystem* system : scene.systems)
        {
            const ParticleSystemParticles& particles = system->GetParticles();
            for (size_t i = 0; i < particles.size(); ++i)
            {
                const Vector3f& p = particles.position[i];
                // The corners are at -1 and 1, so half the size is the scale: size 2 gives h = 1
                // and a quad 2 units wide.
                const float h = particles.sizes[i] * 0.5f;
                for (int c = 0; c < 4; ++c)
                {
                    // Four consecutive vertices per particle: corner 1 of particle 2 is vertex 9.
                    ParticleQuadVertex& v = out[4 * i + size_t(c)];
                    v.position = Vector3f(p.x + h * corners[c][0], p.y + h * corners[c][1], p.z);
                    v.normal = Vector3f(0.0f, 0.0f, -1.0f);
                    v.color = particles.color[i];
                    // Maps corner coordinates from [-1, 1] to [0, 1]: the top left corner (-1, 1)
                    // gets uv (0, 1).
                    v.uv = Vector2f(corners[c][0] * 0.5f + 0.5f, corners[c][1] * 0.5f + 0.5f);
                    v.tangent = Vector4f(v.uv.x, v.uv.y, 0.0f, 0.0f);
                }
            }
            quads += particles.size();
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["quadsPerMs"] = benchmark::Counter(double(quads) / 1000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(PlainQuadLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
