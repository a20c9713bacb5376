// The legacy particle scheme's update machinery: emitters (class 88) that own a flat array of
// particles, the animator (12) and world collider (76) companions on the same game object, and the
// renderer (26) queued for a refresh every frame. One pass a frame walks the global list of
// emitters. The classes are not registered in the player, so no such component exists there and
// the pass only reads the frame time; the concrete emitters' particle set-up and the drawing are
// not part of the engine. Main thread only; the list and the two generators are not locked.
#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Renderers/Renderer.h"

/// One legacy particle, 48 bytes.
struct LegacyParticle {
    /// World space, or the emitter's local space (simulateInWorldSpace).
    Vector3f position;
    /// Units per second, same space.
    Vector3f velocity;
    float size;
    float rotation;
    /// Added to rotation per second.
    float angularVelocity;
    /// Remaining lifetime in seconds; the particle dies when it is no longer above 0.
    float energy;
    /// Lifetime at birth.
    float startEnergy;
    ColorRGBA32 color;
};
static_assert(sizeof(LegacyParticle) == 48, "a legacy particle is 48 bytes");

typedef dynamic_array<LegacyParticle> LegacyParticleArray;

/// What the emitter, the animator and the collider tell the renderer about the particle set.
struct EmitterParticleSummary {
    /// The box of the positions after this frame's animation.
    Vector3f boundsMin = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f boundsMax = Vector3f(0.0f, 0.0f, 0.0f);
    float maxSize = 0.0f;
    /// The largest size a particle can grow to.
    float maxSizeGrown = 0.0f;
    float lifetimeMaxClamped = 0.0f;
    bool worldSpace = false;
    /// Emission was on at least once.
    bool hasEmitted = false;
    bool emittingNow = false;
};

/// The most particles one emitter holds.
const int kMaxLegacyParticles = 16250;

class ParticleEmitter : public Component {
public:
    typedef Component Super;
    enum { kClassID = kParticleEmitterClassID };

    explicit ParticleEmitter(MemoryLabel label);
    /// Leaves the emitter list.
    ~ParticleEmitter() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// An emitter on an active game object joins the list; one that is deactivated leaves it.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Deactivate(int mode) override;

    /// The frame of one emitter: emission, then the animator, the collider and the renderer.
    void Update(float dt);
    void Emit(float dt);
    void EmitParticles(int count, float inverseDt);
    /// The velocity and the rotation (identity in local simulation) new particles start with.
    void ComputeEmissionFrame(Vector3f& velocity, Matrix3x3f& rotation, float inverseDt);
    void ResetPositions();
    /// Fills the new particles [firstIndex, size) from the emitter's velocity and rotation: the
    /// concrete emitters' part; the engine contains none.
    virtual void SetupParticles(LegacyParticleArray& particles, const Vector3f& velocity, const Matrix3x3f& rotation,
                                int firstIndex) = 0;

    bool IsInEmitterList() const { return m_ListPrev != nullptr; }

    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f previousPosition = Vector3f(0.0f, 0.0f, 0.0f);
    LegacyParticleArray particles;
    EmitterParticleSummary summary;
    float emissionAccumulator = 0.0f;
    float sizeMax = 0.0f;
    float lifetimeMax = 0.0f;
    /// Particles per second (one-shot: per burst).
    float emissionRateMin = 0.0f;
    float emissionRateMax = 0.0f;
    /// Share of the emitter's own movement given to new particles (world simulation only).
    float inheritVelocityScale = 0.0f;
    Vector3f velocityWorld = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f velocityLocal = Vector3f(0.0f, 0.0f, 0.0f);
    bool simulateInWorldSpace = true;
    bool enabled = true;
    bool emitting = true;
    /// A burst whenever no particle is alive.
    bool emitOnce = false;
    /// The next emission first resets both positions.
    bool positionsNeedReset = true;

private:
    friend void UpdateLegacyParticleEmitters();
    friend void ClearLegacyParticleEmitterList();
    void AddToEmitterList();
    void RemoveFromEmitterList();

    ParticleEmitter* m_ListPrev = nullptr;
    ParticleEmitter* m_ListNext = nullptr;
};

/// Values of `autodestruct`.
enum { kAutodestructOff = 0, kAutodestructOn = 1, kAutodestructSeenParticles = 2 };

class ParticleAnimator : public Component {
public:
    typedef Component Super;
    enum { kClassID = kParticleAnimatorClassID };
    enum { kColorCount = 5 };

    explicit ParticleAnimator(MemoryLabel label) : Component(label) {}

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    void Update(LegacyParticleArray& particles, EmitterParticleSummary& summary, float dt);
    /// Whether the game object is to go once no particle is left.
    bool IsAutodestructPending(const EmitterParticleSummary& summary) const;
    void AnimateParticles(LegacyParticleArray& particles, EmitterParticleSummary& summary, float dt);

    Vector3f rotationAxisWorld = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f rotationAxisLocal = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f randomForce = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f force = Vector3f(0.0f, 0.0f, 0.0f);
    /// Velocity factor per second.
    float damping = 1.0f;
    /// Relative size growth per second.
    float sizeGrowth = 0.0f;
    /// colors[0] at birth to colors[4] at death.
    ColorRGBA32 colors[kColorCount];
    int32_t autodestruct = kAutodestructOff;
    bool animateColors = false;
    /// Skip the per-particle animation.
    bool stopAnimation = false;
};

class WorldParticleCollider : public Component {
public:
    typedef Component Super;
    enum { kClassID = kWorldParticleColliderClassID };

    explicit WorldParticleCollider(MemoryLabel label) : Component(label) {}

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    void Update(LegacyParticleArray& particles, EmitterParticleSummary& summary, float dt);

    float killSpeed = 0.0f;
    float bounce = 1.0f;
    float energyLossPerCollision = 0.0f;
    /// The layers the raycasts test.
    uint32_t layerMask = 0xFFFFFFFFu;
    bool sendCollisionMessage = false;
};

/// The legacy particles' renderer: refreshed every frame its emitter updates; it draws nothing.
class LegacyParticleRenderer : public Renderer {
public:
    typedef Renderer Super;
    enum { kClassID = kParticleRendererClassID };

    explicit LegacyParticleRenderer(MemoryLabel label) : Renderer(kRendererMesh, label) {}

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    void Render(int, const VertexChannelBindings&) override {}
};

/// The pass of every frame: each listed emitter updates, unless the frame is shorter than 0.0001 s.
void UpdateLegacyParticleEmitters();
/// Unlinks every emitter (process exit).
void ClearLegacyParticleEmitterList();
