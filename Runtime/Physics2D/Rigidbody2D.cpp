// Rigidbody2D: the settings and their transfer, the body's life, the transform-to-body direction
// of the pose, and the one-step angular velocity override.
#include "Runtime/Physics2D/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Objects/AnimatorMove.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformWalk.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Joint2D.h"
#include "Runtime/Physics2D/Physics2DHost.h"
#include "Runtime/Physics2D/Physics2DLimits.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DSettings.h"

namespace {
// Shared by the constructor and Reset so that both give the same default.
const float kDefaultAngularDrag = 0.05f;
/// A transform within this of the last written position was moved by the body's own interpolation.
const float kOwnWriteTolerance = 0.0001f;

/// The z Euler angle (radians) of a world rotation.
float EulerZ(const Quaternionf& rotation)
{
    Vector3f euler;
    QuaternionToEuler(rotation, euler);
    return euler.z;
}

/// Every collider on the game object and on its descendants whose game objects are active.
void CollectColliders(Transform& root, dynamic_array<Collider2D*>& colliders)
{
    // Returning false for an inactive game object keeps the walk out of its children. Disabled
    // colliders are collected too; RecreateColliders filters them.
    WalkTransformHierarchy(
        root,
        [&colliders](Transform& transform, int) {
            GameObject* gameObject = transform.GetGameObject();
            if (gameObject == nullptr || !gameObject->IsActive())
                return false;
            for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            {
                Component* component = gameObject->GetComponentPtrAtIndex(i);
                if (component != nullptr && component->IsDerivedFrom(kCollider2DClassID))
                    colliders.push_back(static_cast<Collider2D*>(component));
            }
            return true;
        },
        [](Transform&, int) {});
}
}  // namespace

// Starts with the same settings as Reset and without a body. The body comes from CreateBody,
// normally through AwakeAfterLoad once the game object is active.
Rigidbody2D::Rigidbody2D(MemoryLabel label)
    : Component(label),
      m_Mass(1.0f),
      m_LinearDrag(0.0f),
      m_AngularDrag(kDefaultAngularDrag),
      m_GravityScale(1.0f),
      m_FixedAngle(false),
      m_IsKinematic(false),
      m_Interpolate(kRigidbody2DNoInterpolation),
      m_SleepingMode(kRigidbody2DStartAwake),
      m_CollisionDetection(kRigidbody2DDiscrete),
      m_Body(nullptr),
      m_DepthNode(this),
      m_InterpolationNode(this),
      m_PreviousPosition(0.0f, 0.0f, 0.0f),
      m_PreviousRotation(Quaternionf::identity),
      m_PreviousPoseValid(false),
      m_LastWrittenPosition(0.0f, 0.0f, 0.0f),
      m_OwnWrite(false),
      m_SavedAngularVelocity(0.0f),
      m_AngularOverride(false)
{
}

Rigidbody2D::~Rigidbody2D()
{
    // Normally gone with Deactivate or WillBeDestroyed; the colliders still on it let go first.
    if (m_Body != nullptr)
    {
        // DestroyBody on the world frees the fixtures, so each collider has to drop its pointers
        // to them beforehand. A collider with several fixtures is told once for each.
        for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
            if (Collider2D* collider = GetFixtureCollider(*fixture))
                collider->ForgetFixtures();
        // The listener and the joints are dealt with while the body still exists. Box2D deletes
        // any joints still attached when a body is destroyed, which would leave their owners with
        // dead pointers.
        GetCollisionListener2D().RemoveRigidbody(*this);
        DestroyJointsOfBody(*m_Body);
        if (b2World* world = GetPhysics2DWorld())
            world->DestroyBody(m_Body);
        m_Body = nullptr;
    }
}

IMPLEMENT_OBJECT_SERIALIZE(Rigidbody2D)

template <class TransferFunction>
void Rigidbody2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mass, "m_Mass");
    transfer.Transfer(m_LinearDrag, "m_LinearDrag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_GravityScale, "m_GravityScale");
    transfer.Transfer(m_FixedAngle, "m_FixedAngle");
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Transfer(m_SleepingMode, "m_SleepingMode");
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
    // The flags and small modes above need not end on an aligned offset, so the data is padded
    // before whatever follows.
    transfer.Align();
}

// Corrects the stored fields only; a live body sees the result when ApplySettingsToBody runs.
void Rigidbody2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Mass = ClampFinite(m_Mass, kPhysics2DMinPositive, kPhysics2DMaxValue);
    m_LinearDrag = ClampFinite(m_LinearDrag, 0.0f, kPhysics2DMaxValue);
    m_AngularDrag = ClampFinite(m_AngularDrag, 0.0f, kPhysics2DMaxValue);
    m_GravityScale = ClampFinite(m_GravityScale, -kPhysics2DMaxValue, kPhysics2DMaxValue);
    // The mode is stored unsigned, so only the upper end needs a check. An unknown value turns
    // into the default instead of the nearest mode.
    if (m_Interpolate > kRigidbody2DExtrapolate)
        m_Interpolate = kRigidbody2DNoInterpolation;
    if (m_SleepingMode > kRigidbody2DStartAsleep)
        m_SleepingMode = kRigidbody2DStartAwake;
    if (m_CollisionDetection > kRigidbody2DContinuous)
        m_CollisionDetection = kRigidbody2DDiscrete;
}

// Touches the fields alone. An existing body keeps its old settings until they are applied to it.
void Rigidbody2D::Reset()
{
    Super::Reset();
    m_Mass = 1.0f;
    m_LinearDrag = 0.0f;
    m_AngularDrag = kDefaultAngularDrag;
    m_GravityScale = 1.0f;
    m_FixedAngle = false;
    m_IsKinematic = false;
    m_Interpolate = kRigidbody2DNoInterpolation;
    m_SleepingMode = kRigidbody2DStartAwake;
    m_CollisionDetection = kRigidbody2DDiscrete;
}

// Makes the body if the game object is active, then brings it in line with the fields. When the
// mode says the object was loaded or instantiated, applying the settings is skipped, because
// CreateBody has already put them into the body definition.
void Rigidbody2D::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    GameObject* gameObject = GetGameObject();
    // CreateBody stands last in the chain, so it is not called for an inactive object, and created
    // is true only when this very call made the body.
    const bool created = gameObject != nullptr && gameObject->IsActive() && m_Body == nullptr && CreateBody() != nullptr;
    if ((mode & (kDidLoadFromFileAwakeFromLoad | kInstantiateOrCreateFromCodeAwakeFromLoad)) == 0)
    {
        ApplySettingsToBody();
        // The gravity and kinematic setters wake the body; one this wake-up has just made to
        // start asleep (its game object became active) stays asleep until touched or moved.
        if (created && m_SleepingMode == kRigidbody2DStartAsleep)
            m_Body->SetAwake(false);
    }
    // Colliders on this object and its active children may have built their fixtures before this
    // body existed, so they are rebuilt and can find it.
    if ((mode & kInstantiateOrCreateFromCodeAwakeFromLoad) != 0)
        RecreateColliders();
}

// Pushes every setting to the body, clamping the numbers again on the way. It also works without a
// body, in which case only the fields are corrected.
void Rigidbody2D::ApplySettingsToBody()
{
    SetMass(m_Mass);
    m_LinearDrag = ClampFinite(m_LinearDrag, 0.0f, kPhysics2DMaxValue);
    m_AngularDrag = ClampFinite(m_AngularDrag, 0.0f, kPhysics2DMaxValue);
    if (m_Body != nullptr)
    {
        m_Body->SetLinearDamping(m_LinearDrag);
        // During a MoveRotation override the damping must stay 0, or the turn would fall short.
        // ApplyVelocityOverrides puts m_AngularDrag back afterwards.
        if (!m_AngularOverride)
            m_Body->SetAngularDamping(m_AngularDrag);
    }
    SetGravityScale(m_GravityScale);
    SetIsKinematic(m_IsKinematic);
    if (m_Body != nullptr)
        m_Body->SetFixedRotation(m_FixedAngle);
    // Forgets the recorded pose, so a position change reported next counts as a real move and not
    // as the body's own interpolation.
    m_PreviousPoseValid = false;
    if (m_Body != nullptr)
        m_Body->SetBullet(m_CollisionDetection == kRigidbody2DContinuous);
    SetSleepingMode(m_SleepingMode);
}

// Both this and WillBeDestroyed end in DestroyBody; whichever runs second finds m_Body null and
// does nothing.
void Rigidbody2D::Deactivate(int mode)
{
    Super::Deactivate(mode);
    DestroyBody();
}

void Rigidbody2D::WillBeDestroyed()
{
    Super::WillBeDestroyed();
    DestroyBody();
}

Transform* Rigidbody2D::GetTransformPtr() const
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
}

// Returns the existing body when there is one, so repeated calls do no harm. Gives null without a
// world or manager, and also while the world is locked, because Box2D cannot create bodies during
// a step.
b2Body* Rigidbody2D::CreateBody()
{
    if (m_Body != nullptr)
        return m_Body;
    b2World* world = GetPhysics2DWorld();
    Physics2DManager* manager = GetPhysics2DManager();
    if (world == nullptr || manager == nullptr || world->IsLocked())
        return nullptr;

    b2BodyDef def;
    def.type = m_IsKinematic ? b2_kinematicBody : b2_dynamicBody;
    GameObject* gameObject = GetGameObject();
    Transform* transform = GetTransformPtr();
    // Without an active game object and a transform, the definition keeps its default pose at the
    // origin with angle 0.
    if (gameObject != nullptr && gameObject->IsActive() && transform != nullptr)
    {
        const Vector3f position = transform->GetPosition();
        def.position.Set(position.x, position.y);
        def.angle = EulerZ(transform->GetRotation());
    }
    def.linearDamping = m_LinearDrag;
    def.angularDamping = m_AngularDrag;
    // The two flags together encode the mode: never sleep gives allowSleep false and awake true,
    // start awake gives true and true, start asleep gives true and false.
    def.allowSleep = m_SleepingMode != kRigidbody2DNeverSleep;
    def.awake = m_SleepingMode != kRigidbody2DStartAsleep;
    def.fixedRotation = m_FixedAngle;
    def.bullet = m_CollisionDetection == kRigidbody2DContinuous;
    def.enabled = true;
    // GetBodyRigidbody reads this pointer back, so the body must not outlive this object. The
    // destructor and DestroyBody see to that.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    def.gravityScale = m_GravityScale;
    m_Body = world->CreateBody(&def);
    m_Body->ResetMassData();
    m_PreviousPoseValid = false;
    manager->AddRigidbody(*this);
    return m_Body;
}

// Hands the colliders on, removes what refers to the body, and only then destroys it. With an
// active game object each collider is recreated with this rigidbody left out, so it cannot attach
// to the body that is about to go; otherwise its fixtures are just destroyed.
void Rigidbody2D::DestroyBody()
{
    if (m_Body == nullptr)
        return;
    GameObject* gameObject = GetGameObject();
    const bool active = gameObject != nullptr && gameObject->IsActive();
    dynamic_array<Collider2D*> colliders(kMemPhysics);
    // The colliders are gathered first because recreating them changes the fixture list being
    // walked. The search keeps a collider with several fixtures, such as a polygon cut into
    // pieces, from being handled more than once.
    for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        Collider2D* collider = GetFixtureCollider(*fixture);
        if (collider != nullptr && std::find(colliders.begin(), colliders.end(), collider) == colliders.end())
            colliders.push_back(collider);
    }
    // The library keeps the fixture list newest first; the colliders go in their order there.
    for (Collider2D* collider : colliders)
    {
        if (active)
            collider->Recreate(false, this);
        else
            collider->DestroyFixtures(false);
    }
    // These calls need a live body, so they come before the world destroys it.
    GetCollisionListener2D().RemoveRigidbody(*this);
    DestroyJointsOfBody(*m_Body);
    if (b2World* world = GetPhysics2DWorld())
        world->DestroyBody(m_Body);
    m_Body = nullptr;
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->RemoveRigidbody(*this);
}

// Drops the pointer without destroying anything, for a body whose lifetime is ended elsewhere.
// With m_Body null, neither DestroyBody nor the destructor will touch the body again.
void Rigidbody2D::ForgetBody()
{
    m_Body = nullptr;
    m_DepthNode.RemoveFromList();
    m_InterpolationNode.RemoveFromList();
}

void Rigidbody2D::SetMass(float mass)
{
    // The lower bound is a small positive value, not 0, so a mass of 0 is stored as
    // kPhysics2DMinPositive.
    m_Mass = ClampFinite(mass, kPhysics2DMinPositive, kPhysics2DMaxValue);
    if (m_Body != nullptr)
        m_Body->ResetMassData();
}

void Rigidbody2D::SetLinearDrag(float drag)
{
    m_LinearDrag = ClampFinite(drag, 0.0f, kPhysics2DMaxValue);
    if (m_Body != nullptr)
        m_Body->SetLinearDamping(m_LinearDrag);
}

void Rigidbody2D::SetAngularDrag(float drag)
{
    m_AngularDrag = ClampFinite(drag, 0.0f, kPhysics2DMaxValue);
    // While an override is pending the new drag is only stored, and it reaches the body when
    // ApplyVelocityOverrides runs.
    if (m_Body != nullptr && !m_AngularOverride)
        m_Body->SetAngularDamping(m_AngularDrag);
}

void Rigidbody2D::SetGravityScale(float scale)
{
    m_GravityScale = ClampFinite(scale, -kPhysics2DMaxValue, kPhysics2DMaxValue);
    if (m_Body == nullptr)
        return;
    m_Body->SetGravityScale(m_GravityScale);
    // A sleeping body is not simulated and would hang in place under its new gravity. With a scale
    // of 0 there is nothing to react to, so it is left asleep.
    if (m_GravityScale != 0.0f)
        m_Body->SetAwake(true);
}

void Rigidbody2D::SetFixedAngle(bool fixedAngle)
{
    m_FixedAngle = fixedAngle;
    // When the flag really changes, Box2D also clears the angular velocity and recomputes the mass
    // data.
    if (m_Body != nullptr)
        m_Body->SetFixedRotation(fixedAngle);
}

// Changes the type of a live body in place and wakes it. Turning kinematic also stops its motion,
// since a kinematic body would otherwise keep drifting at its last velocity; turning dynamic
// leaves the velocities alone.
void Rigidbody2D::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Body == nullptr)
        return;
    m_Body->SetType(kinematic ? b2_kinematicBody : b2_dynamicBody);
    m_Body->SetAwake(true);
    if (!kinematic)
        return;
    // The angular velocity now on the body belongs to MoveRotation and is left to finish its turn.
    // Clearing the saved value makes the rotation stop once the override is undone.
    if (m_AngularOverride)
        m_SavedAngularVelocity = 0.0f;
    else
    {
        m_Body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        m_Body->SetAngularVelocity(0.0f);
    }
}

void Rigidbody2D::SetInterpolate(int mode)
{
    // The range is checked on the int before the cast, because 256 would otherwise wrap to 0 and
    // pass for a valid mode.
    m_Interpolate = uint8_t(mode >= kRigidbody2DNoInterpolation && mode <= kRigidbody2DExtrapolate ? mode : 0);
    // Only a rigidbody with a body affects the manager's list, so without one there is nothing to
    // mark.
    if (m_Body != nullptr)
        if (Physics2DManager* manager = GetPhysics2DManager())
            manager->MarkInterpolationListDirty();
}

// For a live body only never-sleep differs from the other two modes. Start awake and start asleep
// matter when CreateBody fills the definition, so choosing start asleep here does not put a
// running body to sleep.
void Rigidbody2D::SetSleepingMode(int mode)
{
    m_SleepingMode = uint8_t(mode >= kRigidbody2DNeverSleep && mode <= kRigidbody2DStartAsleep ? mode : 1);
    if (m_Body == nullptr)
        return;
    // Forbidding sleep wakes the body.
    m_Body->SetSleepingAllowed(m_SleepingMode != kRigidbody2DNeverSleep);
}

void Rigidbody2D::RecreateColliders()
{
    Transform* transform = GetTransformPtr();
    if (transform == nullptr)
        return;
    // The list is complete before the first Recreate, so rebuilding cannot disturb the walk over
    // the hierarchy.
    dynamic_array<Collider2D*> colliders(kMemPhysics);
    CollectColliders(*transform, colliders);
    for (Collider2D* collider : colliders)
        if (collider->GetEnabled())
            collider->Recreate(false, nullptr);
}

// Turns the body to an absolute angle in radians by giving it, for one step, the angular velocity
// that covers the difference. The body's own velocity is saved, and ApplyVelocityOverrides
// restores it.
void Rigidbody2D::MoveRotation(float angle)
{
    if (m_Body == nullptr)
        return;
    float delta = angle - m_Body->GetAngle();
    // Wraps the difference into -pi to pi so the body takes the short way round; Box2D angles are
    // not wrapped and can hold many turns. From 3.0 to -3.0 the raw difference is -6.0 and becomes
    // about 0.283, which at a fixed step of 0.02 gives about 14.2 radians per second.
    delta = std::atan2(std::sin(delta), std::cos(delta));
    // A second call before the override is undone must not save the first call's velocity as the
    // body's own.
    if (!m_AngularOverride)
        m_SavedAngularVelocity = m_Body->GetAngularVelocity();
    if (m_Body->GetType() != b2_staticBody)
    {
        const float fixedStep = GetPhysics2DFixedDeltaTime();
        const float velocity = fixedStep > 0.0f ? delta / fixedStep : 0.0f;
        m_Body->SetAngularVelocity(velocity);
        if (velocity != 0.0f)
            m_Body->SetAwake(true);
    }
    // Damping would slow the body within the step and leave it short of the target angle.
    m_Body->SetAngularDamping(0.0f);
    m_AngularOverride = true;
}

// Ends a MoveRotation override and does nothing when none is pending. It is also called from
// OnTransformChanged, when a new rotation on the transform replaces the turn.
void Rigidbody2D::ApplyVelocityOverrides()
{
    if (!m_AngularOverride || m_Body == nullptr)
        return;
    m_AngularOverride = false;
    if (m_Body->GetType() != b2_staticBody)
    {
        m_Body->SetAngularVelocity(m_SavedAngularVelocity);
        if (m_SavedAngularVelocity != 0.0f)
            m_Body->SetAwake(true);
    }
    // Reads the field rather than a saved copy, so a drag set during the override takes effect
    // here.
    m_Body->SetAngularDamping(m_AngularDrag);
}

// Puts the body at the origin, unrotated and at rest, whatever its pose was; the caller decides
// when that is needed. The transform is not written here.
void Rigidbody2D::ResetInvalidBody()
{
    if (m_Body == nullptr)
        return;
    m_Body->SetTransform(b2Vec2(0.0f, 0.0f), 0.0f);
    if (m_Body->GetType() != b2_staticBody)
    {
        m_Body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        m_Body->SetAngularVelocity(0.0f);
    }
    // The joints were set up for the old pose, so they are rebuilt after the move.
    RecreateJointsOfBody(*m_Body);
}

bool Rigidbody2D::IsBodyActive() const
{
    return m_Body != nullptr && m_Body->IsEnabled();
}

bool Rigidbody2D::IsBodyAwake() const
{
    return m_Body != nullptr && m_Body->IsAwake();
}

bool Rigidbody2D::IsBodyDynamic() const
{
    return m_Body != nullptr && m_Body->GetType() == b2_dynamicBody;
}

Vector2f Rigidbody2D::GetLinearVelocity() const
{
    if (m_Body == nullptr)
        return Vector2f(0.0f, 0.0f);
    const b2Vec2 velocity = m_Body->GetLinearVelocity();
    return Vector2f(velocity.x, velocity.y);
}

// The body has no depth, so z comes from the transform and survives when the pose is written back.
// Without a body, x and y are 0.
Vector3f Rigidbody2D::GetBodyPosition() const
{
    Transform* transform = GetTransformPtr();
    const float z = transform != nullptr ? transform->GetPosition().z : 0.0f;
    if (m_Body == nullptr)
        return Vector3f(0.0f, 0.0f, z);
    const b2Vec2 position = m_Body->GetPosition();
    return Vector3f(position.x, position.y, z);
}

Quaternionf Rigidbody2D::GetBodyRotation() const
{
    // A rotation about z takes half the angle: pi/2 gives (0, 0, 0.707, 0.707). Without a body the
    // angle is 0 and the result is the identity.
    const float half = m_Body != nullptr ? m_Body->GetAngle() * 0.5f : 0.0f;
    return Quaternionf(0.0f, 0.0f, std::sin(half), std::cos(half));
}

// The flag set here is what lets OnTransformChanged recognise interpolated positions; it is
// cleared when the body is created, its settings are applied or the transform is really moved.
void Rigidbody2D::RecordPreviousPose()
{
    m_PreviousPosition = GetBodyPosition();
    m_PreviousRotation = GetBodyRotation();
    m_PreviousPoseValid = true;
}

void Rigidbody2D::WriteTransform(const Vector3f& position, const Quaternionf& rotation)
{
    Transform* transform = GetTransformPtr();
    if (transform == nullptr)
        return;
    // OnTransformChanged checks this flag, so that a pose written from the body is not sent back
    // to it as a move. It must cover the whole call that changes the transform.
    m_OwnWrite = true;
    transform->SetPositionAndRotation(position, rotation);
    m_OwnWrite = false;
    // Kept so that a later change message can tell this position from one set by somebody else.
    m_LastWrittenPosition = position;
}

// Carries transform changes to the body. Messages caused by the body's own pose are filtered out
// first; what remains moves the body, wakes it and rebuilds its joints.
void Rigidbody2D::OnTransformChanged(int flags)
{
    if (m_Body == nullptr)
        return;
    Physics2DManager* manager = GetPhysics2DManager();
    const bool managerWriting = manager != nullptr && !manager->GetTransformMessagesEnabled();
    // While the manager writes poses, an awake dynamic body leads its transform and ignores the
    // message. A kinematic or sleeping body still follows, for example when its parent was the one
    // written.
    if (managerWriting && (m_OwnWrite || (IsBodyDynamic() && m_Body->IsAwake())))
        return;
    if ((flags & ChangeParent) != 0 && manager != nullptr)
        manager->AddRigidbody(*this);

    Transform* transform = GetTransformPtr();
    if (transform == nullptr)
        return;
    const bool positionChanged = (flags & ChangePosition) != 0;
    const bool rotationChanged = (flags & ChangeRotation) != 0;
    if (positionChanged || rotationChanged)
    {
        const Vector3f position = transform->GetPosition();
        // Only x and y are compared, since z means nothing to the body. With a last written x of
        // 2.0, a reading of 2.00005 counts as interpolation and 2.01 as a real move.
        const bool ownInterpolation = m_Interpolate == kRigidbody2DInterpolate && m_PreviousPoseValid &&
                                      std::fabs(position.x - m_LastWrittenPosition.x) <= kOwnWriteTolerance &&
                                      std::fabs(position.y - m_LastWrittenPosition.y) <= kOwnWriteTolerance;
        const bool realMove = positionChanged && !ownInterpolation;
        // Starts from the body's own pose and replaces just the parts that changed, so a pure
        // rotation leaves the body's position exactly as it is.
        b2Vec2 target = m_Body->GetPosition();
        float angle = m_Body->GetAngle();
        if (positionChanged)
            target.Set(position.x, position.y);
        if (rotationChanged)
            angle = EulerZ(transform->GetRotation());
        // A pose the body already has is no move: the transform's own wake-up (its game object
        // became active) reports every change, and must not wake a body made asleep.
        const bool samePose = target == m_Body->GetPosition() && angle == m_Body->GetAngle();
        if ((rotationChanged || realMove) && !samePose)
        {
            m_Body->SetTransform(target, angle);
            m_Body->SetAwake(true);
        }
        if (!managerWriting)
        {
            // After a real move the old pose must not be used, or interpolation would sweep the
            // object from its former place to the new one.
            if (realMove)
                m_PreviousPoseValid = false;
            // The rotation just set wins over a pending MoveRotation, so its velocity is taken off
            // now instead of turning the body further.
            if (rotationChanged)
                ApplyVelocityOverrides();
        }
    }
    // The joints' anchors depend on both ends' transforms.
    if ((flags & (ChangePosition | ChangeRotation | ChangeScale)) != 0)
        RecreateJointsOfBody(*m_Body);
}

// Applies an animator's root motion to the body. The handled mark keeps a record from being
// applied twice, and without a body the record is left for another receiver.
void Rigidbody2D::OnAnimatorMoveBuiltin(AnimatorMoveRecord* record)
{
    if (m_Body == nullptr || record == nullptr || record->handled)
        return;
    const float angle = EulerZ(record->newRotation);
    if (m_Body->GetType() == b2_kinematicBody)
    {
        const b2Vec2 position = m_Body->GetPosition();
        // A kinematic body is placed directly: the position delta is added to where the body is,
        // while the rotation is absolute.
        m_Body->SetTransform(b2Vec2(position.x + record->deltaPosition.x, position.y + record->deltaPosition.y), angle);
        m_Body->SetAwake(true);
    }
    else if (m_Body->GetType() == b2_dynamicBody)
    {
        if (m_GravityScale > 0.0f)
            if (Physics2DSettings* settings = GetPhysics2DSettingsPtr())
            {
                // Cancels the part of gravity that the animation does not want. Weight 1 gives no
                // force; weight 0 with scale 1, mass 2 and gravity (0, -9.81) gives share -2 and a
                // force of (0, 19.62), which balances the body's weight.
                const float share = -(1.0f - record->gravityWeight) * m_GravityScale * m_Mass;
                const Vector2f& gravity = settings->GetGravity();
                m_Body->ApplyForceToCenter(b2Vec2(share * gravity.x, share * gravity.y), false);
            }
        // The delta is already in world space. The guarded inverse frame time keeps a frame
        // without time from giving an infinite velocity.
        const float perSecond = GetPhysics2DInverseDeltaTime();
        // Turns the frame's movement into a speed: 0.1 units at 50 frames per second give 5 units
        // per second. It replaces the linear velocity instead of adding to it.
        const b2Vec2 velocity(record->deltaPosition.x * perSecond, record->deltaPosition.y * perSecond);
        m_Body->SetLinearVelocity(velocity);
        if (velocity.x != 0.0f || velocity.y != 0.0f)
            m_Body->SetAwake(true);
        // The rotation goes through the one-step override, so the body's own spin returns
        // afterwards, unlike the linear velocity set above.
        MoveRotation(angle);
        m_Body->SetAwake(true);
    }
    record->handled = 1;
}

// The counterpart of the user data set in CreateBody. A body whose definition left the user data
// at its default gives null.
Rigidbody2D* GetBodyRigidbody(const b2Body& body)
{
    // The library hands out the user data only from a mutable body.
    return reinterpret_cast<Rigidbody2D*>(const_cast<b2Body&>(body).GetUserData().pointer);
}

void RegisterClass_Rigidbody2D()
{
    // Component must be registered before it can be named as the base; the check makes the order
    // of the register calls unimportant.
    if (!Object::IsClassIDRegistered(Component::kClassID))
        RegisterClass_Component();
    Object::RegisterClass(Rigidbody2D::kClassID, Component::kClassID, "Rigidbody2D", sizeof(Rigidbody2D),
                          CreateObjectOfClass<Rigidbody2D>, false);
}

// Connects the two engine messages to their handlers. The animator message carries a native
// record, which matches the pointer OnAnimatorMoveBuiltin takes.
void InitializeClass_Rigidbody2D()
{
    RegisterMessageHandler<&Rigidbody2D::OnTransformChanged>(kOnTransformChanged);
    RegisterMessageHandler<&Rigidbody2D::OnAnimatorMoveBuiltin>(kOnAnimatorMoveBuiltin,
                                                                 kMessageParameterNativeAnimatorMove);
}
