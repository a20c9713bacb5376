// The rigidbody: its actor in the main or inactive scene, body values and flags, pose and motion,
// forces, interpolation node and write-back ordering, and the transform and root-motion handlers.
#include "Runtime/Physics/Rigidbody.h"

#include <cmath>
#include <vector>

#include "Platform/PhysX/NxActor.h"
#include "Platform/PhysX/NxScene.h"
#include "Platform/PhysX/NxShape.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Objects/AnimatorMove.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformWalk.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/CollisionMessageBits.h"
#include "Runtime/Physics/ComponentTransform.h"
#include "Runtime/Physics/PhysicsHost.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace {
// Keeps the saved body values and one kit actor in step with each other and with the transform.
// CreateActor picks the main or the inactive scene by the active state and ReleaseActor takes the
// actor down again, cleaning up the colliders on it around the change. The value setters also
// store their value when there is no actor, and CreateActor or AwakeAfterLoad hands it over later.
// Poses come in through TransformChanged and SyncActorFromTransform, or directly through
// SetPosition and SetRotation. AwakeAfterLoad depends on its order: actor first, then values, pose
// and write-back ordering.
const float kDefaultAngularDrag = 0.05f;
const float kRigidbodyWakeCounter = 0.4f;
/// Body flags of a new body beyond those of the settings: visualisation and the energy sleep test.
const uint32_t kNewBodyFlags = NX_BF_VISUALIZATION | NX_BF_ENERGY_SLEEP_TEST;
/// The kit moves a kinematic body without telling it (animation's transform writes).
const int kTransformChangeFromAnimation = 0x10;
// An actor is in one group at a time; SupportedMessagesChanged picks it, and stay outranks enter
// and exit.
enum { kActorGroupPlain = 0, kActorGroupEnterExit = 1, kActorGroupStay = 2 };
/// AwakeAfterLoad mode bits: the body values are already on the actor; colliders are made anew.
enum { kAwakeKeepsBodyValues = 0x1, kAwakeRecreatesColliders = 0x8 };
/// The deactivation of a game object being destroyed: the actor goes with the body.
const int kDeactivateForDestruction = 3;

/// The colliders whose shapes sit on the actor.
std::vector<Collider*> CollidersOn(NxActor& actor)
{
    // The result is a copy, so callers can clean up or rebuild colliders while looping even if
    // that changes the actor's shape array. A collider with several shapes on the actor is listed
    // once per shape.
    std::vector<Collider*> colliders;
    for (uint32_t i = 0; i < actor.getNbShapes(); ++i)
        if (Collider* collider = static_cast<Collider*>(actor.getShapes()[i]->userData))
            colliders.push_back(collider);
    return colliders;
}

void SendRecreateColliders(Transform& root)
{
    WalkTransformHierarchy(root, [](Transform& transform, int) {
        if (GameObject* gameObject = transform.GetGameObject())
        {
            MessageData none;
            gameObject->SendEngineMessage(kForceRecreateCollider, none);
        }
    });
}
}  // namespace

// No actor is made here. The applied collision mode starts equal to the stored one, so a load that
// writes only the stored mode leaves a difference for AwakeAfterLoad to act on.
Rigidbody::Rigidbody(MemoryLabel label)
    : Component(label),
      m_Mass(1.0f),
      m_Drag(0.0f),
      m_AngularDrag(kDefaultAngularDrag),
      m_InMainScene(false),
      m_UseGravity(true),
      m_IsKinematic(false),
      m_Constraints(0),
      m_CollisionDetection(0),
      m_AppliedCollisionDetection(0),
      m_Interpolate(kNoInterpolation)
{
}

Rigidbody::~Rigidbody()
{
    ReleaseActor(false);
    m_Body.orderingNode.RemoveFromList();
}

IMPLEMENT_OBJECT_SERIALIZE(Rigidbody)

void Rigidbody::CreateActor(bool active)
{
    // An actor already in the wanted scene is kept, which makes repeated calls harmless. Without
    // an actor the scene flag does not count and creation goes on.
    if (m_Body.actor != nullptr && m_InMainScene == active)
        return;
    // When the wanted scene does not exist, nothing has been touched yet: an actor in the other
    // scene stays there with its shapes.
    NxScene* scene = active ? GetMainScene() : GetInactiveScene();
    if (scene == nullptr)
        return;
    NxBodyDesc body;
    body.massLocalPose = NxPose::Identity();
    if (m_Body.actor == nullptr)
    {
        // The actor is created without shapes, so the kit cannot derive mass or inertia and both
        // must be given. The unit inertia holds until UpdateMassDistribution runs with solid
        // shapes on the actor.
        body.massSpaceInertia = Vector3f(1.0f, 1.0f, 1.0f);
        body.mass = m_Mass;
        body.linearDamping = m_Drag;
        body.angularDamping = m_AngularDrag;
        // The constraint bits have the same positions as the kit's freeze flags and are merged
        // without translation; the mask 0x7E (2+4+8+16+32+64) keeps other bits out of the body
        // flags.
        body.flags = kNewBodyFlags | (m_UseGravity ? 0 : NX_BF_DISABLE_GRAVITY) | (m_IsKinematic ? NX_BF_KINEMATIC : 0) |
                     uint32_t(m_Constraints & kRigidbodyConstraintMask);
    }
    else
    {
        // The body must be saved before the release, since the actor is gone afterwards. Mass,
        // damping and flags then come from the old actor and not from the fields.
        m_Body.actor->saveBodyToDesc(body);
        ReleaseActor(true);
    }
    // From here on the values apply to new and moved bodies alike and overwrite what was saved: a
    // body that changes scene starts at rest, with a fresh wake counter.
    body.linearVelocity = Vector3f();
    body.angularVelocity = Vector3f();
    body.wakeUpCounter = kRigidbodyWakeCounter;
    // A negative value here makes the kit use its own default.
    body.maxAngularVelocity = -1.0f;
    body.CCDMotionThreshold = 0.0f;
    body.sleepLinearVelocity = -1.0f;
    body.sleepAngularVelocity = -1.0f;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    body.solverIterationCount = uint32_t(manager != nullptr ? manager->GetSolverIterationCount() : 6);
    body.sleepEnergyThreshold = -1.0f;
    body.sleepDamping = 0.0f;
    // The largest finite float, so that in practice no contact force exceeds the threshold.
    body.contactReportThreshold = 3.40282347e38f;

    NxActorDesc desc;
    desc.body = &body;
    // The mass comes from the body description, so no density is given.
    desc.density = 0.0f;
    desc.userData = this;
    m_Body.actor = scene->createActor(desc);
    m_Body.transform = TransformOf(*this);
    // Set even when creation failed. The early return above also asks for an actor, so the next
    // call tries again.
    m_InMainScene = active;
    // A new actor does not know the message group yet, so it is worked out again from the game
    // object. An actor in the inactive scene goes without.
    if (m_Body.actor != nullptr && active)
        if (GameObject* gameObject = GetGameObject())
            SupportedMessagesChanged(gameObject->GetSupportedMessages());
    // Must follow the assignments above, because the node depends on both the actor and the scene
    // flag.
    UpdateInterpolationNode();
}

// Takes the colliders off while the actor still exists, releases it, then optionally lets them
// make their shapes again. Safe to call without an actor: the flags and list nodes are still put
// in order.
void Rigidbody::ReleaseActor(bool recreateColliders)
{
    NxActor* actor = m_Body.actor;
    if (actor != nullptr)
    {
        // Collected first, because the list is read from the actor's shapes and is needed again
        // after the actor is gone.
        const std::vector<Collider*> colliders = CollidersOn(*actor);
        for (Collider* collider : colliders)
            collider->Cleanup();
        // The scene is asked from the actor itself, so this works for the main and the inactive
        // scene alike.
        actor->getScene().releaseActor(*actor);
        // Cleared before the colliders are made again, so that none of them can reach the released
        // actor through this body.
        m_Body.actor = nullptr;
        if (recreateColliders)
            for (Collider* collider : colliders)
                collider->CreateIgnoringRigidbody(this);
    }
    m_InMainScene = false;
    UpdateInterpolationNode();
    // With the shapes gone, the stored mode counts as applied, and setting that same mode
    // afterwards does not rebuild anything.
    m_AppliedCollisionDetection = m_CollisionDetection;
    m_Body.orderingNode.RemoveFromList();
}

void Rigidbody::SupportedMessagesChanged(int mask)
{
    if (m_Body.actor == nullptr)
        return;
    uint16_t group = kActorGroupPlain;
    // Stay is tested first: a mask with both the stay and the enter/exit bit gives group 2, one
    // with only enter/exit gives 1, and neither gives 0.
    if (mask & kCollisionStayMessageBit)
        group = kActorGroupStay;
    else if (mask & kCollisionEnterExitMessageBit)
        group = kActorGroupEnterExit;
    m_Body.actor->setGroup(group);
}

void Rigidbody::UpdateMassDistribution()
{
    NxActor* actor = m_Body.actor;
    if (actor == nullptr)
        return;
    // One solid shape is enough, so the loop ends at the first. Triggers and raycast colliders do
    // not count; a shape without a collider in its user data does.
    bool solid = false;
    for (uint32_t i = 0; i < actor->getNbShapes() && !solid; ++i)
    {
        NxShape* shape = actor->getShapes()[i];
        const Collider* collider = static_cast<const Collider*>(shape->userData);
        solid = (shape->getFlags() & NX_TRIGGER_ENABLE) == 0 &&
                (collider == nullptr || collider->GetClassID() != kRaycastColliderClassID);
    }
    // Density 0 with a total mass lets the kit spread m_Mass over the shapes. If it reports
    // failure, the fallback below is used as well.
    if (solid && actor->updateMassFromShapes(0.0f, m_Mass))
        return;
    actor->setMass(m_Mass);
    // The centre is reset explicitly because earlier solid shapes may have moved it. A body of
    // mass 5 with only triggers ends with mass 5, centre at its origin and inertia (1, 1, 1).
    actor->setCMassOffsetLocalPosition(Vector3f());
    actor->setMassSpaceInertiaTensor(Vector3f(1.0f, 1.0f, 1.0f));
}

void Rigidbody::SetMass(float mass)
{
    m_Mass = mass;
    // Clamps the stored mass before the kit sees it: SetMass(0) hands over 1e-7.
    CheckConsistency();
    UpdateMassDistribution();
}

void Rigidbody::SetDrag(float drag)
{
    m_Drag = drag;
    if (m_Body.actor != nullptr)
        m_Body.actor->setLinearDamping(drag);
}

void Rigidbody::SetAngularDrag(float drag)
{
    m_AngularDrag = drag;
    if (m_Body.actor != nullptr)
        m_Body.actor->setAngularDamping(drag);
}

// Does nothing without an actor; the callers keep the state in their own fields, from which
// CreateActor builds the flags.
void Rigidbody::ApplyBodyFlag(int flag, bool set)
{
    if (m_Body.actor == nullptr)
        return;
    if (set)
        m_Body.actor->raiseBodyFlag(NxBodyFlag(flag));
    else
        m_Body.actor->clearBodyFlag(NxBodyFlag(flag));
}

void Rigidbody::SetUseGravity(bool use)
{
    m_UseGravity = use;
    // The kit's flag has the opposite sense: it is raised to switch gravity off.
    ApplyBodyFlag(NX_BF_DISABLE_GRAVITY, !use);
    // A sleeping body would otherwise stay where it hangs after gravity is switched on. Switching
    // it off needs no wake-up.
    if (use && m_Body.actor != nullptr)
        m_Body.actor->wakeUp(kRigidbodyWakeCounter);
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    ApplyBodyFlag(NX_BF_KINEMATIC, kinematic);
    UpdateInterpolationNode();
    // A mark left by an earlier transform move does not outlive a change of the kinematic state.
    m_Body.movedThroughTransform = false;
}

void Rigidbody::SetConstraints(int constraints)
{
    const int bits = constraints & kRigidbodyConstraintMask;
    if (m_Body.actor != nullptr)
    {
        // Wakes the body only when a frozen axis is released, so m_Constraints must still hold the
        // old bits here. From 0x0E to 0x02 the bits 0x0C are released and it wakes; from 0x02 to
        // 0x0E nothing is released and it may sleep on.
        if ((m_Constraints & ~bits) != 0)
            m_Body.actor->wakeUp(kRigidbodyWakeCounter);
        // Visits the six flags from 2 to 64, clearing as well as raising, so the actor ends with
        // exactly the new set.
        for (int flag = NX_BF_FROZEN_POS_X; flag <= NX_BF_FROZEN_ROT_Z; flag <<= 1)
            ApplyBodyFlag(flag, (bits & flag) != 0);
    }
    m_Constraints = bits;
}

void Rigidbody::SetCollisionDetectionMode(int mode)
{
    // Compared with the applied mode, not the stored one, because loading writes the stored mode
    // directly and the two can differ.
    if (mode == m_AppliedCollisionDetection)
        return;
    // Both are set before the rebuild, so a collider that asks this body for its mode gets the new
    // one.
    m_CollisionDetection = m_AppliedCollisionDetection = mode;
    if (m_Body.actor != nullptr)
        for (Collider* collider : CollidersOn(*m_Body.actor))
            collider->Rebuild();
}

void Rigidbody::SetInterpolation(int interpolation)
{
    m_Interpolate = uint8_t(interpolation);
    UpdateInterpolationNode();
}

// A body without an actor counts as awake.
bool Rigidbody::IsSleeping() const
{
    return m_Body.actor != nullptr && m_Body.actor->isSleeping();
}

void Rigidbody::UpdateInterpolationNode()
{
    m_Body.interpolation = m_Interpolate;
    ListNode<RigidbodyInterpolationNode>& node = m_Body.interpolationNode.node;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (m_Interpolate != kNoInterpolation && m_InMainScene && m_Body.actor != nullptr && manager != nullptr)
    {
        // A node already in the list keeps its previous pose; only a newly added one starts over.
        // Its zeroed pose is not a real earlier one, hence the skip mark, which is also set when a
        // dynamic body is placed directly.
        if (!node.IsInList())
        {
            m_Body.interpolationNode.skip = 1;
            m_Body.interpolationNode.previousPosition = Vector3f();
            m_Body.interpolationNode.previousRotation = Quaternionf::identity;
            manager->AddToInterpolation(node);
        }
    }
    else
        node.RemoveFromList();
}

void Rigidbody::UpdateOrdering()
{
    // Leaving first lets the body be filed again under its present depth, and takes it out
    // altogether when it is not in the main scene.
    m_Body.orderingNode.RemoveFromList();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    Transform* transform = TransformOf(*this);
    if (m_InMainScene && manager != nullptr && transform != nullptr)
        manager->AddToRigidbodyOrdering(transform->GetDepth(), m_Body.orderingNode);
}

void Rigidbody::SyncActorFromTransform()
{
    Transform* transform = TransformOf(*this);
    NxActor* actor = m_Body.actor;
    if (transform == nullptr || actor == nullptr)
        return;
    const NxPose pose = NxPose::FromQuaternion(transform->GetRotation(), transform->GetPosition());
    actor->setGlobalPose(pose);
    if (m_IsKinematic)
    {
        // The move target is set to the same pose, so the next step finds the kinematic body
        // already there.
        actor->moveGlobalPose(pose);
        m_Body.movedThroughTransform = true;
    }
}

// Carries a transform change to the actor. Only the changed part is replaced: with the rotation
// flag alone, the actor keeps its own simulated position.
void Rigidbody::TransformChanged(int flags)
{
    NxActor* actor = m_Body.actor;
    Transform* transform = TransformOf(*this);
    if (actor == nullptr || transform == nullptr)
        return;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    const bool kinematic = actor->readBodyFlag(NX_BF_KINEMATIC);
    // While the manager has transform messages switched off, an awake dynamic body ignores the
    // change. Kinematic and sleeping bodies still follow.
    if (manager != nullptr && !manager->GetTransformMessagesEnabled() && !kinematic && !actor->isSleeping())
        return;
    NxPose pose = actor->getGlobalPose();
    // A scale change takes the whole pose from the transform, as does a change of both position
    // and rotation.
    if (((flags & ChangePosition) && (flags & ChangeRotation)) || (flags & ChangeScale))
        pose = NxPose::FromQuaternion(transform->GetRotation(), transform->GetPosition());
    else if (flags & ChangeRotation)
        pose.SetRotation(transform->GetRotation());
    else if (flags & ChangePosition)
        pose.position = transform->GetPosition();
    else
        return;
    if (!kinematic)
    {
        actor->setGlobalPose(pose);
        // The body was placed, not simulated, to its new pose, so the interpolation must not blend
        // from the old one.
        m_Body.interpolationNode.skip = 1;
        return;
    }
    // With the animation bit only the move target below is set, so the body travels there during
    // the next step; for other changes it is put in place at once.
    if (!(flags & kTransformChangeFromAnimation))
        actor->setGlobalPose(pose);
    actor->moveGlobalPose(pose);
    m_Body.movedThroughTransform = true;
}

void Rigidbody::SetPosition(const Vector3f& position)
{
    NxActor* actor = m_Body.actor;
    if (actor == nullptr)
        return;
    actor->setGlobalPosition(position);
    if (actor->readBodyFlag(NX_BF_KINEMATIC))
    {
        actor->moveGlobalPosition(position);
        // This pose did not come from the transform, so the mark that TransformChanged sets is
        // cleared.
        m_Body.movedThroughTransform = false;
    }
    else
        m_Body.interpolationNode.skip = 1;
}

void Rigidbody::SetRotation(const Quaternionf& rotation)
{
    NxActor* actor = m_Body.actor;
    if (actor == nullptr)
        return;
    actor->setGlobalOrientationQuat(rotation);
    if (actor->readBodyFlag(NX_BF_KINEMATIC))
    {
        actor->moveGlobalOrientationQuat(rotation);
        m_Body.movedThroughTransform = false;
    }
    else
        m_Body.interpolationNode.skip = 1;
}

void Rigidbody::SetRotationMatrix(const Matrix3x3f& rotation)
{
    NxActor* actor = m_Body.actor;
    if (actor == nullptr)
        return;
    // Starts from the actor's pose so that its position survives; the nine rotation values are
    // stored row by row, so row 1, column 2 goes to index 5.
    NxPose pose = actor->getGlobalPose();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            pose.rotation[row * 3 + column] = rotation.Get(row, column);
    actor->setGlobalPose(pose);
    if (actor->readBodyFlag(NX_BF_KINEMATIC))
    {
        actor->moveGlobalPose(pose);
        m_Body.movedThroughTransform = false;
    }
    else
        m_Body.interpolationNode.skip = 1;
}

Vector3f Rigidbody::GetVelocity() const
{
    return m_Body.actor != nullptr ? m_Body.actor->getLinearVelocity() : Vector3f();
}

void Rigidbody::SetVelocity(const Vector3f& velocity)
{
    // Velocities have no field of their own: without an actor the value is dropped and the getter
    // returns zero.
    if (m_Body.actor != nullptr)
        m_Body.actor->setLinearVelocity(velocity);
}

Vector3f Rigidbody::GetAngularVelocity() const
{
    return m_Body.actor != nullptr ? m_Body.actor->getAngularVelocity() : Vector3f();
}

void Rigidbody::SetAngularVelocity(const Vector3f& velocity)
{
    if (m_Body.actor != nullptr)
        m_Body.actor->setAngularVelocity(velocity);
}

void Rigidbody::AddForce(const Vector3f& force, int mode)
{
    if (m_Body.actor != nullptr && !m_Body.actor->readBodyFlag(NX_BF_KINEMATIC))
        m_Body.actor->addForce(force, NxForceMode(mode), true);
}

void Rigidbody::AddRelativeForce(const Vector3f& force, int mode)
{
    if (m_Body.actor != nullptr && !m_Body.actor->readBodyFlag(NX_BF_KINEMATIC))
        m_Body.actor->addLocalForce(force, NxForceMode(mode), true);
}

void Rigidbody::AddTorque(const Vector3f& torque, int mode)
{
    if (m_Body.actor != nullptr && !m_Body.actor->readBodyFlag(NX_BF_KINEMATIC))
        m_Body.actor->addTorque(torque, NxForceMode(mode), true);
}

void Rigidbody::AddRelativeTorque(const Vector3f& torque, int mode)
{
    if (m_Body.actor != nullptr && !m_Body.actor->readBodyFlag(NX_BF_KINEMATIC))
        m_Body.actor->addLocalTorque(torque, NxForceMode(mode), true);
}

// Applies one frame of root motion. A kinematic body is placed by the delta; a dynamic one gets
// the velocity that covers the delta in one frame, so it still collides on the way. The handled
// mark keeps the same record from being applied twice.
void Rigidbody::ApplyAnimatorMotion(AnimatorMoveRecord* record)
{
    NxActor* actor = m_Body.actor;
    if (actor == nullptr || record == nullptr || record->handled)
        return;
    if (actor->readBodyFlag(NX_BF_KINEMATIC))
    {
        SetPosition(actor->getGlobalPosition() + record->deltaPosition);
        SetRotation(record->newRotation);
    }
    else
    {
        // Rotation only, with no offset: it turns vectors between world and body axes.
        const NxPose frame = NxPose::FromQuaternion(actor->getGlobalOrientationQuat(), Vector3f());
        // The guarded inverse frame time: 1 for a frame without time, never an infinite velocity.
        const float perSecond = GetPhysicsInverseDeltaTime();
        const Vector3f d = frame.InverseRotate(record->deltaPosition * perSecond);
        const Vector3f l = frame.InverseRotate(actor->getLinearVelocity());
        const float w = record->gravityWeight;
        // Sideways and forward speed come from the animation, while the body's y axis blends by
        // gravity weight. With w = 0.25, a body speed of -4 and an animation speed of 2, y becomes
        // -1 + 1.5 = 0.5; w = 1 keeps the body's own speed.
        const Vector3f local(d.x, w * l.y + (1.0f - w) * d.y, d.z);
        if (!actor->readBodyFlag(NX_BF_DISABLE_GRAVITY))
            if (PhysicsManager* manager = GetPhysicsManagerPtr())
                if (w != 1.0f)
                    actor->addForce(-(manager->GetGravity() * (1.0f - w)), NX_FORCE, true);
        actor->setLinearVelocity(frame.Rotate(local));
        Matrix3x3f rotation;
        QuaternionToMatrix(record->newRotation, rotation);
        SetRotationMatrix(rotation);
    }
    record->handled = 1;
}

void Rigidbody::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    GameObject* gameObject = GetGameObject();
    const bool active = gameObject != nullptr && gameObject->IsActive();
    // Comes first, so that the setters below have an actor to write to. A body without a game
    // object counts as inactive.
    CreateActor(active);
    if (m_Body.actor != nullptr && !(mode & kAwakeKeepsBodyValues))
    {
        // The fields are passed through their own setters because an actor that already existed
        // may still hold values from before the load.
        SetIsKinematic(m_IsKinematic);
        SetMass(m_Mass);
        SetDrag(m_Drag);
        SetAngularDrag(m_AngularDrag);
        SetUseGravity(m_UseGravity);
        // A loaded mode that differs from the applied one rebuilds the colliders; the same one
        // leaves them as they are.
        SetCollisionDetectionMode(m_CollisionDetection);
        SetConstraints(m_Constraints);
    }
    UpdateInterpolationNode();
    // An inactive body is not posed here.
    if (active)
        SyncActorFromTransform();
    // A kinematic body keeps the mark that the sync has just set.
    if (!m_IsKinematic)
        m_Body.movedThroughTransform = false;
    if ((mode & kAwakeRecreatesColliders) != 0)
        if (Transform* transform = TransformOf(*this))
            SendRecreateColliders(*transform);
    // Comes last because it relies on the scene flag that CreateActor settles.
    UpdateOrdering();
}

void Rigidbody::Deactivate(int mode)
{
    Super::Deactivate(mode);
    if (mode != kDeactivateForDestruction)
        CreateActor(false);
    // Needed on its own: destruction skips CreateActor, and without an inactive scene CreateActor
    // returns before it reaches the list.
    m_Body.orderingNode.RemoveFromList();
}

void Rigidbody::CheckConsistency()
{
    Super::CheckConsistency();
    // Written as a negated comparison because every comparison with NaN is false; a plain "less
    // than" would let NaN through.
    if (!(m_Mass > kMinimumRigidbodyMass))
        m_Mass = kMinimumRigidbodyMass;
}

void Rigidbody::Reset()
{
    Super::Reset();
    // With an actor the setters carry each default to the kit; without one the fields are enough,
    // as CreateActor reads them.
    if (m_Body.actor != nullptr)
    {
        SetMass(1.0f);
        SetAngularDrag(kDefaultAngularDrag);
        SetDrag(0.0f);
        SetConstraints(0);
        SetIsKinematic(false);
        SetUseGravity(true);
        SetCollisionDetectionMode(0);
    }
    else
    {
        m_Mass = 1.0f;
        m_AngularDrag = kDefaultAngularDrag;
        m_Drag = 0.0f;
        m_Constraints = 0;
        m_IsKinematic = false;
        m_UseGravity = true;
        m_CollisionDetection = 0;
    }
    m_Interpolate = kNoInterpolation;
    UpdateInterpolationNode();
}

// Only pointers and list nodes are dropped. Releasing the actors here would reach into kit objects
// that no longer exist.
void Rigidbody::ForgetAllActors()
{
    dynamic_array<Object*> bodies;
    Object::FindObjectsOfClass(kClassID, &bodies, false);
    for (Object* object : bodies)
    {
        Rigidbody* body = static_cast<Rigidbody*>(object);
        body->m_Body.actor = nullptr;
        body->m_InMainScene = false;
        body->m_Body.orderingNode.RemoveFromList();
        body->m_Body.interpolationNode.node.RemoveFromList();
    }
}

void RegisterClass_Rigidbody()
{
    // The base class has to be registered before a class that names it as its parent.
    if (!Object::IsClassIDRegistered(Component::kClassID))
        RegisterClass_Component();
    Object::RegisterClass(Rigidbody::kClassID, Component::kClassID, "Rigidbody", sizeof(Rigidbody),
                          CreateObjectOfClass<Rigidbody>, false);
}

void RegisterRigidbodyMessages()
{
    RegisterMessageHandler<&Rigidbody::TransformChanged>(kOnTransformChanged);
    RegisterMessageHandler<&Rigidbody::ApplyAnimatorMotion>(kOnAnimatorMoveBuiltin, kMessageParameterNativeAnimatorMove);
}
