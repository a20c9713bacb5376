// The physics manager: settings and their transfer, the SDK-held settings, the layer matrix and
// default material, and the per-frame steps.
#include "Runtime/Physics/PhysicsManager.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysX/NxActor.h"
#include "Platform/PhysX/NxMaterial.h"
#include "Platform/PhysX/NxPhysicsSDK.h"
#include "Platform/PhysX/NxScene.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsHost.h"
#include "Runtime/Physics/PhysicsSerialization.h"
#include "Runtime/Physics/PhysicsWorld.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Rigidbody.h"

namespace {
const Vector3f kDefaultGravity(0.0f, -9.81f, 0.0f);
const int kDefaultSolverIterations = 6;
// Bounds applied by SetSolverIterationCount, also to values read from stored data.
const int kMinSolverIterations = 1;
const int kMaxSolverIterations = 100;
const float kDefaultSceneSkinWidth = 0.01f;
const float kContinuousCollisionDetection = 1.0f;
const float kContinuousCollisionEpsilon = 0.01f;
/// Skin width written when there is no SDK to read it from.
const float kSkinWidthWithoutSDK = 1.0f;
const float kDefaultMaterialFriction = 0.6f;
/// The supported-message bit of a game object that handles "OnDidVelocityChange".
const int kSupportsVelocityChange = 0x20;
// Used twice in ExtrapolatedRotation: as the lowest angular speed and as the shortest quaternion
// length that is still normalised.
const float kMinimumAngularSpeed = 0.00001f;
const char* const kTooDeepHierarchy =
    "Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange";

// The SDK keeps the sleep velocities squared while the stored settings are plain speeds: 0.0225 in
// the SDK is written as 0.15. A zero, negative or NaN parameter gives 0, so no invalid root is
// stored.
float SquareRootOfParameter(NxPhysicsSDK& sdk, NxParameter parameter)
{
    float value = sdk.getParameter(parameter);
    return value > 0.0f ? std::sqrt(value) : 0.0f;
}

/// The delta rotation of angular velocity w over elapsed seconds.
Quaternionf ExtrapolatedRotation(const Vector3f& w, float elapsed)
{
    float speed = Magnitude(w);
    // Returning here also keeps the division by speed below away from zero.
    if (speed <= kMinimumAngularSpeed)
        return Quaternionf::identity;
    // A quaternion holds half the angle. With w = (0, 2, 0) and 0.5 seconds, speed is 2 and half
    // is 0.5, so delta is about (0, 0.479, 0, 0.878): one radian about Y.
    float half = elapsed * speed * 0.5f;
    Vector3f axis = w * (std::sin(half) / speed);
    Quaternionf delta(axis.x, axis.y, axis.z, std::cos(half));
    float length = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z + delta.w * delta.w);
    if (length < kMinimumAngularSpeed)
        return Quaternionf::identity;
    return Normalize(delta);
}
}  // namespace

PhysicsManager::PhysicsManager(MemoryLabel label)
    : GlobalGameManager(label),
      m_Gravity(kDefaultGravity),
      m_RaycastsHitTriggers(true),
      m_TransformWriteThrough(true),
      m_CachedDefaultMaterial(nullptr),
      m_SolverIterationCount(kDefaultSolverIterations),
      m_SmoothedClothFrameTime(0.0f)
{
    // All bits set means that every layer collides with every other.
    std::fill(m_LayerCollisionMatrix, m_LayerCollisionMatrix + kLayerCount, 0xFFFFFFFFu);
    // These parameters belong to the SDK and not to this object, so constructing a manager
    // overwrites what an earlier one set. Without an SDK only the fields are prepared.
    if (NxPhysicsSDK* sdk = GetPhysicsSDK())
    {
        sdk->setParameter(NX_SKIN_WIDTH, kDefaultSceneSkinWidth);
        sdk->setParameter(NX_CONTINUOUS_CD, kContinuousCollisionDetection);
        sdk->setParameter(NX_CCD_EPSILON, kContinuousCollisionEpsilon);
        ApplyDefaultMaterial();
        InstallSceneReportsFor(*this);
    }
    // Collected once, for SetTransformMessagesEnabled; a collider class registered later would be
    // missing from the list and would keep getting transform messages during the write-back.
    dynamic_array<int> colliders;
    Object::FindDerivedClasses(kColliderClassID, colliders, true);
    m_ColliderClasses.assign(colliders.begin(), colliders.end());
}

// Reports that another manager has installed are left in place.
PhysicsManager::~PhysicsManager()
{
    if (GetInstalledReportsOwner() == this)
        RemoveSceneReports();
}

IMPLEMENT_OBJECT_SERIALIZE(PhysicsManager)

template <class TransferFunction>
void PhysicsManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Five settings have no field here and live in the SDK. Writing fetches them into these locals
    // first; reading fills the locals and sends them to the SDK at the end. A new setting of this
    // kind needs both halves.
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    float bounceThreshold = 0.0f, sleepVelocity = 0.0f, sleepAngularVelocity = 0.0f, maxAngularVelocity = 0.0f;
    float minPenetration = kSkinWidthWithoutSDK;
    if (sdk != nullptr && !transfer.IsReading())
    {
        // The sign is opposite on the two sides: a stored threshold of 2 is -2 in the SDK, and
        // reading negates it again.
        bounceThreshold = -sdk->getParameter(NX_BOUNCE_THRESHOLD);
        sleepVelocity = SquareRootOfParameter(*sdk, NX_DEFAULT_SLEEP_LIN_VEL_SQUARED);
        sleepAngularVelocity = SquareRootOfParameter(*sdk, NX_DEFAULT_SLEEP_ANG_VEL_SQUARED);
        maxAngularVelocity = sdk->getParameter(NX_MAX_ANGULAR_VELOCITY);
        minPenetration = sdk->getParameter(NX_SKIN_WIDTH);
    }

    transfer.Transfer(m_Gravity, "m_Gravity", kMetaSimpleEditorField);
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial", kMetaSimpleEditorField);
    transfer.Transfer(bounceThreshold, "m_BounceThreshold");
    transfer.Transfer(sleepVelocity, "m_SleepVelocity");
    transfer.Transfer(sleepAngularVelocity, "m_SleepAngularVelocity");
    transfer.Transfer(maxAngularVelocity, "m_MaxAngularVelocity");
    transfer.Transfer(minPenetration, "m_MinPenetrationForPenalty");
    transfer.Transfer(m_SolverIterationCount, "m_SolverIterationCount");
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    // Pads after the boolean so that the matrix starts aligned. The order of the transfers and
    // this call are part of the stored layout.
    transfer.Align();
    // Goes through a vector because stored data may hold a different number of rows than the fixed
    // array.
    std::vector<uint32_t> matrix(m_LayerCollisionMatrix, m_LayerCollisionMatrix + kLayerCount);
    transfer.Transfer(matrix, "m_LayerCollisionMatrix");

    if (transfer.IsReading())
    {
        // Runs the value just read through the clamp: a stored 0 becomes 1 and 500 becomes 100.
        SetSolverIterationCount(m_SolverIterationCount);
        // A shorter stored matrix keeps the remaining entries; extra entries are dropped.
        std::copy(matrix.begin(), matrix.begin() + std::min<size_t>(matrix.size(), kLayerCount),
                  m_LayerCollisionMatrix);
        if (sdk != nullptr)
        {
            sdk->setParameter(NX_BOUNCE_THRESHOLD, -bounceThreshold);
            // Squares what SquareRootOfParameter undid when writing, so 0.15 goes back in as
            // 0.0225.
            sdk->setParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED, sleepVelocity * sleepVelocity);
            sdk->setParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED, sleepAngularVelocity * sleepAngularVelocity);
            sdk->setParameter(NX_MAX_ANGULAR_VELOCITY, maxAngularVelocity);
            sdk->setParameter(NX_SKIN_WIDTH, minPenetration);
        }
    }
}

// Without an SDK the fields keep their values as well. Gravity and the layer matrix change only in
// the fields here; AwakeAfterLoad passes them to the scene.
void PhysicsManager::Reset()
{
    Super::Reset();
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr)
        return;
    m_Gravity = kDefaultGravity;
    std::fill(m_LayerCollisionMatrix, m_LayerCollisionMatrix + kLayerCount, 0xFFFFFFFFu);
    m_SolverIterationCount = kDefaultSolverIterations;
    sdk->setParameter(NX_SKIN_WIDTH, kDefaultSceneSkinWidth);
}

// Transfer has already given the SDK its parameters; this step brings the scene up to date with
// gravity, layer pairs and the default material. The material is applied only when the manager
// context holds a physics manager.
void PhysicsManager::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    if (GetPhysicsSDK() == nullptr)
        return;
    if (NxScene* scene = GetMainScene())
        scene->setGravity(m_Gravity);
    ApplyLayerCollisionMatrix();
    if (GetManagerPtrFromContext(ManagerContext::kPhysicsManager) != nullptr)
        ApplyDefaultMaterial();
}

void PhysicsManager::SetGravity(const Vector3f& gravity)
{
    // Kept in the field even without a scene, so that a later AwakeAfterLoad can hand it over.
    m_Gravity = gravity;
    if (NxScene* scene = GetMainScene())
        scene->setGravity(gravity);
}

void PhysicsManager::SetSolverIterationCount(int count)
{
    m_SolverIterationCount = std::clamp(count, kMinSolverIterations, kMaxSolverIterations);
}

void PhysicsManager::SetDefaultMaterial(PPtr<PhysicMaterial> material)
{
    m_DefaultMaterial = material;
    // Needed at once because m_CachedDefaultMaterial would otherwise still point to the previous
    // material, and that one's changes would go on being mirrored.
    ApplyDefaultMaterial();
}

// A layer out of range is ignored. The mask is stored whole, but for a pair of layers only the row
// of the lower one counts, as ApplyLayerCollisionMatrix shows.
void PhysicsManager::SetLayerCollisionMask(int layer, uint32_t mask)
{
    if (layer < 0 || layer >= kLayerCount)
        return;
    m_LayerCollisionMatrix[layer] = mask;
    ApplyLayerCollisionMatrix();
}

void PhysicsManager::ApplyLayerCollisionMatrix()
{
    NxScene* scene = GetMainScene();
    if (scene == nullptr)
        return;
    // A pair is set once, from the row of its lower layer: layers 2 and 5 collide if bit 5 of row
    // 2 is set, and bit 2 of row 5 is not looked at. Starting j at i includes a layer's collisions
    // with itself.
    for (int i = 0; i < kLayerCount; ++i)
        for (int j = i; j < kLayerCount; ++j)
            scene->setGroupCollisionFlag(uint16_t(i), uint16_t(j), ((m_LayerCollisionMatrix[i] >> j) & 1) != 0);
}

void PhysicsManager::ApplyDefaultMaterial()
{
    // Resolves the reference to a plain pointer, which PhysicMaterial::AwakeAfterLoad compares
    // with itself to decide whether to mirror its changes. It is set even without a scene.
    m_CachedDefaultMaterial = m_DefaultMaterial;
    NxScene* scene = GetMainScene();
    if (scene == nullptr)
        return;
    // A material whose kit material does not exist yet falls through to the built-in values; once
    // it creates one in AwakeAfterLoad, it copies itself into the scene default.
    if (m_CachedDefaultMaterial != nullptr && m_CachedDefaultMaterial->GetKitMaterial() != nullptr)
    {
        m_CachedDefaultMaterial->CopyToSceneDefault();
        return;
    }
    NxMaterialDesc desc;
    // Friction for shapes without a material is 0.6, not the 0.4 a new PhysicMaterial starts with.
    desc.dynamicFriction = kDefaultMaterialFriction;
    desc.staticFriction = kDefaultMaterialFriction;
    desc.restitution = 0.0f;
    desc.dirOfAnisotropy = Vector3f(1.0f, 0.0f, 0.0f);
    desc.flags = 0;
    if (NxMaterial* sceneDefault = scene->getMaterialFromIndex(0))
        sceneDefault->loadFromDesc(desc);
}

// Switched off while poses travel from the actors to the transforms, so that colliders are not
// told of a move the simulation itself made. Each call with false needs a matching call with true,
// or colliders stop hearing of moves by scripts.
void PhysicsManager::SetTransformMessagesEnabled(bool enabled)
{
    if (MessageRegistry* registry = GetMessageRegistry())
        for (int classID : m_ColliderClasses)
            registry->SetSupported(classID, kOnTransformChanged.GetMessageID(), enabled);
    // Updated even without a message registry, so the flag follows the last call.
    m_TransformWriteThrough = enabled;
}

namespace {
// Separate from the collider switch because FixedUpdate leaves rigidbody messages on, while
// Interpolate turns both off: its poses are for display and differ from the actor's.
void SetRigidbodyTransformMessages(bool enabled)
{
    if (MessageRegistry* registry = GetMessageRegistry())
        registry->SetSupported(Rigidbody::kClassID, kOnTransformChanged.GetMessageID(), enabled);
}

GameObject* GameObjectOf(Component* component)
{
    return component != nullptr ? component->GetGameObject() : nullptr;
}

void Send(GameObject* receiver, const MessageIdentifier& message, MessageData& data)
{
    if (receiver != nullptr)
        receiver->SendEngineMessage(message, data);
}

// A status other than exactly enter or leave counts as stay.
const MessageIdentifier& TriggerMessageFor(uint32_t status)
{
    if (status == NX_TRIGGER_STATUS_LEAVE)
        return kOnTriggerExit;
    if (status == NX_TRIGGER_STATUS_ENTER)
        return kOnTriggerEnter;
    return kOnTriggerStay;
}

/// The rigidbody a collider's shape belongs to, or the collider itself.
Component* BodyOf(Collider& collider)
{
    Rigidbody* body = collider.GetRigidbody();
    return body != nullptr ? static_cast<Component*>(body) : &collider;
}

// Tells both sides of a trigger pair, each with the other's collider as data. If b sits on a child
// of a rigidbody, the rigidbody's object gets the message, and the child gets it too only when b
// is itself a trigger. If a sits on such a child, the child is told first and the rigidbody's
// object last.
void DeliverTrigger(const TriggerEvent& event)
{
    Collider* a = event.trigger;
    Collider* b = event.other;
    // An event that has lost either collider is dropped whole, so the other side hears nothing of
    // it.
    if (a == nullptr || b == nullptr)
        return;
    const MessageIdentifier& message = TriggerMessageFor(event.status);
    // Both body objects are looked up before the first message, so a handler that rearranges the
    // hierarchy does not change which bodies are told.
    GameObject* bodyA = GameObjectOf(BodyOf(*a));
    GameObject* bodyB = GameObjectOf(BodyOf(*b));
    MessageData withB(kColliderClassID, b);
    MessageData withA(kColliderClassID, a);
    Send(a->GetGameObject(), message, withB);
    Send(bodyB, message, withA);
    // The comparison keeps an object that holds both collider and rigidbody from getting the same
    // message twice; the one for a below does the same.
    if (bodyB != b->GetGameObject() && b->GetIsTrigger())
        Send(b->GetGameObject(), message, withA);
    if (bodyA != a->GetGameObject())
        Send(bodyA, message, withB);
}

// One record can carry several event bits; they are sent in table order, enter, exit, then stay,
// and each goes to both sides.
void DeliverCollision(Collision& record)
{
    static const struct {
        uint32_t bit;
        const MessageIdentifier* message;
    } kEvents[] = {{NX_NOTIFY_ON_START_TOUCH, &kOnCollisionEnter},
                   {NX_NOTIFY_ON_END_TOUCH, &kOnCollisionExit},
                   {NX_NOTIFY_ON_TOUCH, &kOnCollisionStay}};
    for (const auto& event : kEvents)
    {
        if ((record.events & event.bit) == 0)
            continue;
        for (uint8_t side = 0; side < 2; ++side)
        {
            // Both receivers share one record, and flipped tells the handler which side it is on.
            // It must be set before each send and holds only for the duration of that message.
            record.flipped = side;
            // The rigidbody takes the message in place of its collider; the collider's own object
            // is told only when that side has no rigidbody.
            Component* receiver = record.rigidbodies[side] != nullptr ? static_cast<Component*>(record.rigidbodies[side])
                                                                       : record.colliders[side];
            MessageData data(kMessageParameterCollision, &record);
            Send(GameObjectOf(receiver), *event.message, data);
        }
    }
}
}  // namespace

// Bucket 0 is written back first, so a rigidbody comes after the ones above it in the hierarchy.
// Depths at or past the last bucket share that bucket and log an error, and inside it order is
// just the order of insertion. A negative depth goes into bucket 0.
void PhysicsManager::AddToRigidbodyOrdering(int depth, ListNode<PhysicsBody>& node)
{
    if (depth >= kRigidbodyDepthBuckets - 1)
    {
        ErrorString(kTooDeepHierarchy);
        depth = kRigidbodyDepthBuckets - 1;
    }
    m_DepthBuckets[std::max(depth, 0)].PushBack(node);
}

void PhysicsManager::FixedUpdate()
{
    NxScene* scene = GetMainScene();
    if (scene == nullptr)
        return;
    // Has to run before simulate: it saves the pose from which Interpolate blends towards the new
    // one. Only bodies set to kInterpolate need this history, but skip is cleared for all in the
    // list, which lets Interpolate move them again.
    for (RigidbodyInterpolationNode* node : m_InterpolationList)
    {
        node->skip = 0;
        PhysicsBody* body = node->body;
        if (body->interpolation == kInterpolate && body->actor != nullptr)
        {
            node->previousPosition = body->actor->getGlobalPosition();
            node->previousRotation = body->actor->getGlobalOrientationQuat();
        }
    }
    if (NxScene* inactive = GetInactiveScene())
        inactive->flushCaches();

    // simulate starts the step, flushStream sends the queued work on its way, and fetchResults
    // waits because its last argument is true. Actor poses and reports of this step may be read
    // only after that.
    scene->simulate(GetPhysicsFixedDeltaTime());
    scene->flushStream();
    scene->fetchResults(NX_RIGID_BODY_FINISHED, true);

    SetTransformMessagesEnabled(false);
    // Parents go before children because moving a parent's transform carries its children along; a
    // child written first would be shifted away from its actor's pose.
    for (const List<PhysicsBody>& bucket : m_DepthBuckets)
        for (PhysicsBody* body : bucket)
        {
            // A sleeping body has not moved, so its transform is left alone, as is one that was
            // moved through its transform.
            if (body->actor == nullptr || body->transform == nullptr || body->actor->isSleeping() ||
                body->movedThroughTransform)
                continue;
            body->transform->SetPositionAndRotation(body->actor->getGlobalPosition(),
                                                    body->actor->getGlobalOrientationQuat());
            GameObject* gameObject = body->transform->GetGameObject();
            // Checks the support bit first, so the velocity is read and the message built only for
            // objects that handle it.
            if (gameObject != nullptr && (gameObject->GetSupportedMessages() & kSupportsVelocityChange) != 0)
            {
                Vector3f velocity = body->actor->getLinearVelocity();
                MessageData data(kMessageParameterNativeVelocityChange, &velocity);
                gameObject->SendEngineMessage(kOnDidVelocityChange, data);
            }
        }
    // Must come before the reports: scripts called from there may move objects, and those moves
    // have to reach the colliders again.
    SetTransformMessagesEnabled(true);
    ProcessReports();
}

// A step of zero length moves nothing, so poses are not saved or written back, but trigger and
// contact reports are still gathered and delivered while time stands still.
void PhysicsManager::ZeroTimeUpdate()
{
    NxScene* scene = GetMainScene();
    if (scene == nullptr)
        return;
    scene->simulate(0.0f);
    scene->flushCaches();
    scene->flushStream();
    scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
    ProcessReports();
}

// Undoes Interpolate, which leaves transforms at blended poses: each awake body in the list gets
// its actor's real pose back. Transform messages are not switched off here.
void PhysicsManager::RestoreInterpolatedPoses()
{
    if (GetMainScene() == nullptr)
        return;
    for (RigidbodyInterpolationNode* node : m_InterpolationList)
    {
        PhysicsBody* body = node->body;
        if (body->actor == nullptr || body->transform == nullptr || body->actor->isSleeping())
            continue;
        body->transform->SetPositionAndRotation(body->actor->getGlobalPosition(),
                                                body->actor->getGlobalOrientationQuat());
    }
}

void PhysicsManager::Interpolate()
{
    if (GetMainScene() == nullptr)
        return;
    // Both kinds of message go off, since the poses written below are for display only and must
    // not be taken for real moves.
    SetTransformMessagesEnabled(false);
    SetRigidbodyTransformMessages(false);
    float fixedStep = GetPhysicsFixedDeltaTime();
    // Subtracted as doubles and only then narrowed, so the small difference keeps its precision
    // after a long run time.
    float elapsed = float(GetPhysicsFrameTime() - GetPhysicsLastFixedStepTime());
    // With a step of 0.02 and 0.005 seconds elapsed, t is 0.25, so the shown position is a quarter
    // of the current pose and three quarters of the previous one. A step of 0 gives t = 1, the
    // current pose.
    float t = fixedStep > 0.0f ? elapsed / fixedStep : 1.0f;
    // Holds t within 0 and 1, so blending does not run past the actor's pose when a frame is late;
    // a NaN ends up as 0.
    t = t > 0.0f ? std::min(t, 1.0f) : 0.0f;
    for (RigidbodyInterpolationNode* node : m_InterpolationList)
    {
        PhysicsBody* body = node->body;
        // A body moved through its transform since the last fixed step has skip set and keeps that
        // pose, since the saved previous pose no longer fits it.
        if (node->skip != 0 || body->actor == nullptr || body->transform == nullptr || body->actor->isSleeping())
            continue;
        Vector3f position = body->actor->getGlobalPosition();
        Quaternionf rotation = body->actor->getGlobalOrientationQuat();
        if (body->interpolation == kExtrapolate)
        {
            // Uses elapsed itself and not the clamped t: at 3 units per second, 0.005 seconds puts
            // the body 0.015 units ahead of its actor.
            position = position + body->actor->getLinearVelocity() * elapsed;
            // The delta stands on the left because the angular velocity is in world space and
            // turns the body after its current rotation.
            rotation = ExtrapolatedRotation(body->actor->getAngularVelocity(), elapsed) * rotation;
        }
        else if (body->interpolation == kInterpolate)
        {
            position = position * t + node->previousPosition * (1.0f - t);
            rotation = Slerp(node->previousRotation, rotation, t);
        }
        else
            continue;
        body->transform->SetPositionAndRotation(position, rotation);
    }
    SetTransformMessagesEnabled(true);
    SetRigidbodyTransformMessages(true);
}

// Delivers what the last step collected: triggers first, then contacts, then broken joints. Each
// list is emptied once it has been delivered, so an event is sent a single time.
void PhysicsManager::ProcessReports()
{
    // Scripts that destroy objects from these messages get deferred destruction: every record
    // stays valid for the whole dispatch.
    const bool wasDisabled = GetDisableImmediateDestruction();
    SetDisableImmediateDestruction(true);
    for (const TriggerEvent& event : m_TriggerEvents)
        DeliverTrigger(event);
    m_TriggerEvents.clear();
    for (Collision& record : m_ContactEvents)
        DeliverCollision(record);
    m_ContactEvents.clear();
    for (const BrokenJointEvent& event : m_BrokenJoints)
    {
        // Joints are recorded by instance ID and not by pointer, so one destroyed by an earlier
        // handler resolves to null and is passed over.
        Object* joint = event.jointInstanceID != 0 ? ResolveInstanceID(event.jointInstanceID) : nullptr;
        Component* component = joint != nullptr && joint->IsDerivedFrom(Component::kClassID) ? static_cast<Component*>(joint) : nullptr;
        GameObject* gameObject = GameObjectOf(component);
        // An inactive game object gets no message, but its broken joint is still destroyed below.
        if (gameObject != nullptr && gameObject->IsActive())
        {
            MessageData data(kMessageParameterFloat, event.impulse);
            gameObject->SendEngineMessage(kOnJointBreak, data);
        }
        // The handlers may have destroyed the joint or its game object: look it up again.
        joint = event.jointInstanceID != 0 ? ResolveInstanceID(event.jointInstanceID) : nullptr;
        component = joint != nullptr && joint->IsDerivedFrom(Component::kClassID) ? static_cast<Component*>(joint) : nullptr;
        if (component != nullptr && component->GetGameObject() != nullptr)
        {
            // Immediate destruction is allowed for this one call and blocked again before the next
            // joint's handlers run.
            SetDisableImmediateDestruction(false);
            DestroyObjectImmediateChecked(component);
            SetDisableImmediateDestruction(true);
        }
    }
    m_BrokenJoints.clear();
    // Restores the setting found on entry and not plain false, so a caller that had disabled
    // destruction still finds it disabled.
    SetDisableImmediateDestruction(wasDisabled);
}

// Null when the context has no manager or holds an object of another class, so callers such as the
// raycast bindings have to test the result.
PhysicsManager* GetPhysicsManagerPtr()
{
    Object* manager = GetManagerPtrFromContext(ManagerContext::kPhysicsManager);
    if (manager == nullptr || !manager->IsDerivedFrom(PhysicsManager::kClassID))
        return nullptr;
    return static_cast<PhysicsManager*>(manager);
}

// Dereferences without a test: use it only where a manager is known to exist, and
// GetPhysicsManagerPtr elsewhere.
PhysicsManager& GetPhysicsManager()
{
    return *GetPhysicsManagerPtr();
}

void RegisterClass_PhysicsManager()
{
    // The base class has to be registered first; the check keeps that from happening twice.
    if (!Object::IsClassIDRegistered(GlobalGameManager::kClassID))
        RegisterClass_GlobalGameManager();
    Object::RegisterClass(PhysicsManager::kClassID, GlobalGameManager::kClassID, "PhysicsManager",
                          sizeof(PhysicsManager), CreateObjectOfClass<PhysicsManager>, false);
}
