// The collider base: shape life cycle on a rigidbody's actor or a static actor, common shape
// fields, pose upkeep, raycast and bounds.
#include "Runtime/Physics/Collider.h"

#include <cmath>
#include <limits>
#include <string>

#include "Platform/PhysX/NxActor.h"
#include "Platform/PhysX/NxMeshDesc.h"
#include "Platform/PhysX/NxPhysicsSDK.h"
#include "Platform/PhysX/NxScene.h"
#include "Platform/PhysX/NxShape.h"
#include "Platform/PhysX/NxShapeDesc.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/CollisionMessageBits.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsHost.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/RaycastHit.h"
#include "Runtime/Physics/Rigidbody.h"

namespace {
/// Continuous detection's skeletons are the shapes at half their size.
const float kCCDSkeletonScale = 0.5f;
/// The collision detection mode that also sweeps against other dynamic bodies.
const int kContinuousDynamicDetection = 2;
// Every hint bit is set, so a raycast asks the kit for all the hit data it can supply.
const uint32_t kAllRaycastHints = 0xFFFFFFFFu;
const char* const kActorNotCreated = "Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?";
const char* const kNonFinitePose = "Invalid parameter because it was infinity or nan.";

// Actor groups of static actors, paired with contact notifications by the manager.
enum { kStaticActorGroup = 0, kStaticActorGroupEnterExit = 1, kStaticActorGroupStay = 2 };

// Without a manager the answer is true, so triggers are then not excluded from raycasts.
bool RaycastsHitTriggers()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager == nullptr || manager->GetRaycastsHitTriggers();
}
}  // namespace

const char* const Collider::kIllegalParameters =
    "This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it.";

Collider::Collider(MemoryLabel label) : Component(label), m_Shape(nullptr), m_IsTrigger(false), m_Enabled(true) {}

Collider::~Collider()
{
    // The call is qualified because the subclass part is already gone here: only the base release
    // can run, whatever a subclass overrides.
    Collider::Cleanup();
}

IMPLEMENT_OBJECT_SERIALIZE(Collider)

bool Collider::IsActiveAndEnabled()
{
    GameObject* gameObject = GetGameObject();
    return m_Enabled && gameObject != nullptr && gameObject->IsActive();
}

// Brings the shape in line with the loaded fields. Scale and pose are not touched for a shape that
// already exists; just its material and trigger state are pushed again.
void Collider::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    if (!IsActiveAndEnabled())
    {
        Cleanup();
        return;
    }
    if (m_Shape != nullptr)
    {
        // SetMaterial logs an error for classes that take no material, so those are kept away from
        // it.
        if (AcceptsMaterial())
            SetMaterial(m_Material);
        SetIsTrigger(m_IsTrigger);
    }
    CreateShapeIfActive();
}

void Collider::SupportedMessagesChanged(int mask)
{
    // A set userData marks a rigidbody's actor. Its group is not chosen by a single collider's
    // game object, so only static actors go on.
    if (m_Shape == nullptr || m_Shape->getActor().userData != nullptr)
        return;
    m_Shape->getActor().setGroup(StaticActorGroup(mask));
}

// The stay bit is tested first and wins: mask 3 (both bits) gives group 2, mask 2 gives 1, and a
// mask with neither bit gives 0.
uint16_t Collider::StaticActorGroup(int supportedMessages)
{
    if (supportedMessages & kCollisionStayMessageBit)
        return kStaticActorGroupStay;
    if (supportedMessages & kCollisionEnterExitMessageBit)
        return kStaticActorGroupEnterExit;
    return kStaticActorGroup;
}

void Collider::Deactivate(int mode)
{
    Cleanup();
}

void Collider::SetEnabled(bool enabled)
{
    // An unchanged value returns early, which spares releasing and making the shape again.
    if (enabled == m_Enabled)
        return;
    m_Enabled = enabled;
    // The release must come first, since CreateShapeIfActive does nothing while a shape exists. On
    // disabling, it finds the collider disabled and the shape stays gone.
    Cleanup();
    CreateShapeIfActive();
}

void Collider::SetIsTrigger(bool trigger)
{
    m_IsTrigger = trigger;
    if (m_Shape == nullptr)
        return;
    m_Shape->setFlag(NX_TRIGGER_ENABLE, trigger);
    // Raycasts are excluded only for a trigger while the manager says they do not hit triggers.
    // Turning the trigger off clears the flag again, whatever that setting is.
    m_Shape->setFlag(NX_SF_DISABLE_RAYCASTING, trigger && !RaycastsHitTriggers());
    // A trigger shape does not count for the body's mass.
    RefreshRigidbodyMass();
}

AABB Collider::GetBounds()
{
    if (m_Shape != nullptr)
    {
        MinMaxAABB bounds;
        m_Shape->getWorldBounds(bounds);
        // Converts corners to centre and half size: min (0, 0, 0) and max (2, 4, 6) give centre
        // (1, 2, 3) and extents (1, 2, 3).
        return AABB((bounds.m_Min + bounds.m_Max) * 0.5f, (bounds.m_Max - bounds.m_Min) * 0.5f);
    }
    Transform* transform = QueryTransform();
    return AABB(transform != nullptr ? transform->GetPosition() : Vector3f(), Vector3f());
}

// Undoes what AttachShape made. A shape on a rigidbody leaves that body's actor in place, while a
// static actor exists for this one shape and goes with it. Calling it without a shape does
// nothing, so repeated calls are harmless.
void Collider::Cleanup()
{
    if (m_Shape == nullptr)
        return;
    // The pointer is cleared before anything is released, so the collider no longer refers to a
    // shape that is going away. Skeleton, actor and scene are read now because the shape and a
    // static actor cannot be asked afterwards.
    NxShape* shape = m_Shape;
    m_Shape = nullptr;
    NxCCDSkeleton* skeleton = shape->getCCDSkeleton();
    NxActor& actor = shape->getActor();
    NxScene& scene = actor.getScene();
    if (actor.userData != nullptr)
        actor.releaseShape(*shape);
    else
        scene.releaseActor(actor);
    // The skeleton is a separate SDK object that does not go with the shape. It is released last,
    // when no shape uses it any more.
    if (skeleton != nullptr)
        scene.getPhysicsSDK().releaseCCDSkeleton(*skeleton);
}

void Collider::Rebuild()
{
    if (m_Shape == nullptr)
        return;
    Cleanup();
    CreateShape();
}

void Collider::ApplyTransformChange(int flags)
{
    // Compares the body that should hold the shape now with the one whose actor does. Moving the
    // object from under body A to under body B finds B against A and rebuilds; moving it between
    // two parents below the same body does not.
    if (m_Shape != nullptr && (flags & ChangeParent) && FindAttachedRigidbody(nullptr) != GetRigidbody())
        Rebuild();
    // Runs after a rebuild too, and returns at once if the rebuild left no shape.
    FollowTransform(flags, true);
}

void Collider::FollowTransform(int flags, bool refreshMass)
{
    if (m_Shape == nullptr)
        return;
    if (Rigidbody* body = GetRigidbody())
    {
        NxPose pose;
        Transform* bodyTransform = body->GetGameObject() != nullptr ? body->GetGameObject()->QueryTransform() : nullptr;
        // When no finite pose comes out, the shape keeps its previous local pose.
        if (bodyTransform != nullptr && ComputePoseInActor(*bodyTransform, pose))
            m_Shape->setLocalPose(pose);
        // A collider on the body's own object keeps its local pose when the object moves, so the
        // mass needs work only for a scale change or the collider's own change. On a child object
        // each transform change can shift the shape relative to the body.
        if (refreshMass && (body->GetGameObject() != GetGameObject() || (flags & ChangeScale) || (flags & kColliderOwnChange)))
            RefreshRigidbodyMass();
    }
    else
        PlaceStaticActor();
    if (flags & ChangeScale)
        ApplyScale();
}

bool Collider::ComputePoseInActor(const Transform& actorTransform, NxPose& pose) const
{
    const Transform* own = QueryTransform();
    // When shape and actor frames coincide, the exact identity is returned, free of the rounding
    // that the inverse and product below could bring in. A subclass with an offset centre or
    // turned shape fails the test.
    if (own == &actorTransform && GetWorldCenter() == own->GetPosition() && GetWorldRotation() == own->GetRotation())
    {
        pose = NxPose::Identity();
        return true;
    }
    const NxPose actorFrame = NxPose::FromQuaternion(actorTransform.GetRotation(), actorTransform.GetPosition());
    // World pose seen from the actor: with an unrotated actor at (10, 0, 0) and the shape centred
    // at (12, 0, 0), the local position is (2, 0, 0). The body's scale takes no part, so distances
    // stay in world units.
    pose = Inverse(actorFrame) * NxPose::FromQuaternion(GetWorldRotation(), GetWorldCenter());
    if (!pose.IsFinite())
    {
        ErrorString(kNonFinitePose);
        return false;
    }
    return true;
}

// The actor's userData holds the rigidbody and is null on the static actors made by AttachShape.
// Cleanup and SupportedMessagesChanged tell the two kinds apart the same way.
Rigidbody* Collider::GetRigidbody() const
{
    return m_Shape != nullptr ? static_cast<Rigidbody*>(m_Shape->getActor().userData) : nullptr;
}

Rigidbody* Collider::FindAttachedRigidbody(Rigidbody* ignore) const
{
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr)
        return nullptr;
    Rigidbody* own = static_cast<Rigidbody*>(gameObject->QueryComponentExactClass(Rigidbody::kClassID));
    // An ignored or inactive own body does not end the search; it goes on with the ancestors.
    if (own != nullptr && own != ignore && gameObject->IsActive())
        return own;
    Transform* transform = gameObject->QueryTransform();
    // Walks from the direct parent towards the root, so the nearest fitting body wins over those
    // higher up.
    for (Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent())
    {
        GameObject* parentObject = parent->GetGameObject();
        Rigidbody* body = parentObject != nullptr
                              ? static_cast<Rigidbody*>(parentObject->QueryComponentExactClass(Rigidbody::kClassID))
                              : nullptr;
        if (body != nullptr && body != ignore && parentObject->IsActive())
            return body;
    }
    return nullptr;
}

void Collider::CreateIgnoringRigidbody(Rigidbody* ignore)
{
    if (!IsActiveAndEnabled())
        return;
    // CreateShape takes no argument, so this field carries the ignored body to AttachShape. It is
    // cleared right after, or later creations would pass over that body too.
    m_IgnoredRigidbody = ignore;
    CreateShape();
    m_IgnoredRigidbody = nullptr;
}

Transform* Collider::QueryTransform() const
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
}

Vector3f Collider::TransformLocalPoint(const Vector3f& localPoint) const
{
    Transform* transform = QueryTransform();
    return transform != nullptr ? transform->TransformPoint(localPoint) : localPoint;
}

Vector3f Collider::GetLossyScale() const
{
    Transform* transform = QueryTransform();
    return transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1.0f, 1.0f, 1.0f);
}

bool Collider::GetLocalRendererBounds(AABB& bounds) const
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && GetPhysicsLocalAABBFromRenderer(*gameObject, bounds);
}

Vector3f Collider::GetWorldCenter() const
{
    Transform* transform = QueryTransform();
    return transform != nullptr ? transform->GetPosition() : Vector3f();
}

Quaternionf Collider::GetWorldRotation() const
{
    Transform* transform = QueryTransform();
    return transform != nullptr ? transform->GetRotation() : Quaternionf::identity;
}

NxCCDSkeleton* Collider::BuildCCDSkeleton(float)
{
    return nullptr;
}

NxCCDSkeleton* Collider::CreateCCDSkeleton(const Vector3f* vertices, uint32_t vertexCount, const uint32_t* triangles,
                                           uint32_t triangleCount)
{
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr)
        return nullptr;
    NxSimpleTriangleMesh mesh;
    mesh.numVertices = vertexCount;
    mesh.numTriangles = triangleCount;
    // Vertices are read as tightly packed Vector3f and triangles as three 32-bit indices, 12 bytes
    // each. The triangle count is in triples: a box of 12 triangles needs 36 indices.
    mesh.pointStrideBytes = sizeof(Vector3f);
    mesh.triangleStrideBytes = 3 * sizeof(uint32_t);
    mesh.points = vertices;
    mesh.triangles = triangles;
    mesh.flags = 0;
    return sdk->createCCDSkeleton(mesh);
}

void Collider::RefreshRigidbodyMass()
{
    if (Rigidbody* body = GetRigidbody())
        body->UpdateMassDistribution();
}

void Collider::RefreshCCDSkeleton()
{
    Rigidbody* body = GetRigidbody();
    // GetRigidbody is null without a shape, so past this test m_Shape is known to be set.
    if (body == nullptr || body->GetCollisionDetectionMode() == 0)
        return;
    NxCCDSkeleton* old = m_Shape->getCCDSkeleton();
    // The new skeleton is set before the old one is released, so the shape never points to a
    // released one. A class that builds none leaves the shape with null here.
    m_Shape->setCCDSkeleton(BuildCCDSkeleton(kCCDSkeletonScale));
    if (old != nullptr)
        if (NxPhysicsSDK* sdk = GetPhysicsSDK())
            sdk->releaseCCDSkeleton(*old);
}

bool Collider::ComputeStaticPose(NxPose& pose) const
{
    pose = NxPose::FromQuaternion(GetWorldRotation(), GetWorldCenter());
    if (!pose.IsFinite())
    {
        ErrorString(kNonFinitePose);
        return false;
    }
    return true;
}

void Collider::PlaceStaticActor()
{
    NxPose pose;
    // With a non-finite pose the shape stays where it was.
    if (m_Shape != nullptr && ComputeStaticPose(pose))
        m_Shape->setGlobalPose(pose);
}

void Collider::SetMaterial(PPtr<PhysicMaterial> material)
{
    if (!AcceptsMaterial())
        ErrorStringObject((std::string("Setting the Material property is not supported for Colliders of type ") +
                           Object::ClassIDToString(GetClassID()).c_str() + ".")
                              .c_str(),
                          this);
    m_Material = material;
    if (m_Shape != nullptr)
        m_Shape->setMaterial(uint16_t(GetMaterialIndex()));
}

int Collider::GetMaterialIndex() const
{
    const PhysicMaterial* material = m_Material;
    // Negative and zero indices both end as 0, which keeps the callers' cast to 16 bits from
    // turning a negative index into a large one.
    return material != nullptr && material->GetMaterialIndex() > 0 ? material->GetMaterialIndex() : 0;
}

bool Collider::Raycast(const NxRay& ray, float maxDistance, RaycastHit& hit) const
{
    if (m_Shape == nullptr)
        return false;
    // The kit gets the largest finite float in place of infinity.
    if (maxDistance == INFINITY)
        maxDistance = std::numeric_limits<float>::max();
    NxRaycastHit kitHit;
    if (!m_Shape->raycast(ray, maxDistance, kAllRaycastHints, kitHit, false))
        return false;
    RaycastHitFromKitHit(kitHit, hit);
    return true;
}

void Collider::CreateShapeIfActive()
{
    if (m_Shape == nullptr && IsActiveAndEnabled())
        CreateShape();
}

void Collider::ApplyLayer()
{
    if (m_Shape == nullptr)
        return;
    if (GameObject* gameObject = GetGameObject())
        m_Shape->setGroup(uint16_t(gameObject->GetLayer()));
}

void Collider::ForceRecreate()
{
    if (IsActiveAndEnabled())
        CreateShape();
}

// The common end of shape creation: the descriptor is completed and checked first, then goes to
// the attached rigidbody's actor or, when there is none, to a new static actor. It expects an
// earlier shape to have been released, as a new one simply overwrites m_Shape.
void Collider::AttachShape(NxShapeDesc& desc, bool setMaterial)
{
    if (m_IsTrigger)
    {
        desc.shapeFlags |= kShapeTriggerFlags;
        if (!RaycastsHitTriggers())
            desc.shapeFlags |= kShapeRaycastExclusionFlag;
    }
    desc.userData = this;
    if (setMaterial)
        desc.materialIndex = uint16_t(GetMaterialIndex());
    GameObject* gameObject = GetGameObject();
    desc.group = uint16_t(gameObject != nullptr ? gameObject->GetLayer() & 0xFFFF : 0);
    // Checked before an actor is looked for, so a refused descriptor creates nothing in the scene.
    if (!desc.isValid())
    {
        ErrorStringObject(kIllegalParameters, this);
        return;
    }
    if (Rigidbody* body = FindAttachedRigidbody(m_IgnoredRigidbody))
    {
        AttachShapeToRigidbody(desc, *body);
        return;
    }
    NxScene* scene = GetMainScene();
    NxPose pose;
    if (scene == nullptr || !ComputeStaticPose(pose))
        return;
    NxActorDesc actorDesc;
    actorDesc.globalPose = pose;
    // The actor descriptor holds only a pointer, so desc must stay alive until createActor
    // returns.
    actorDesc.shapes.push_back(&desc);
    NxActor* actor = scene->createActor(actorDesc);
    if (actor == nullptr || actor->getNbShapes() == 0)
    {
        ErrorStringObject(kActorNotCreated, this);
        return;
    }
    // The static actor was described with just this one shape, so the first entry is it.
    m_Shape = actor->getShapes()[0];
    // Sets the new actor's contact group from the current mask; otherwise it would wait for the
    // next change of the supported messages.
    if (gameObject != nullptr)
        SupportedMessagesChanged(gameObject->GetSupportedMessages());
}

void Collider::AttachShapeToRigidbody(NxShapeDesc& desc, Rigidbody& body)
{
    if (body.GetCollisionDetectionMode() != 0)
    {
        if (body.GetCollisionDetectionMode() == kContinuousDynamicDetection)
            desc.shapeFlags |= NX_SF_DYNAMIC_DYNAMIC_CCD;
        // Set before createShape, because the shape takes its skeleton from the descriptor.
        desc.ccdSkeleton = BuildCCDSkeleton(kCCDSkeletonScale);
    }
    // Asked for before GetActor, whose result is used to hold the shape.
    body.CreateActor(true);
    NxActor* actor = body.GetActor();
    GameObject* bodyObject = body.GetGameObject();
    Transform* bodyTransform = bodyObject != nullptr ? bodyObject->QueryTransform() : nullptr;
    NxPose pose;
    if (actor == nullptr || bodyTransform == nullptr)
        ErrorStringObject(kActorNotCreated, this);
    else if (ComputePoseInActor(*bodyTransform, pose))
    {
        // Only a finite pose gets this far; a failed one was already logged by ComputePoseInActor.
        desc.localPose = pose;
        m_Shape = actor->createShape(desc);
    }
    // A skeleton no shape took goes back to the SDK.
    if (m_Shape == nullptr && desc.ccdSkeleton != nullptr)
        if (NxPhysicsSDK* sdk = GetPhysicsSDK())
            sdk->releaseCCDSkeleton(*desc.ccdSkeleton);
    // Triggers and shapes without volume do not count for the mass, so adding them skips the
    // update.
    if (actor != nullptr && !m_IsTrigger && HasVolume())
        body.UpdateMassDistribution();
}

void Collider::ForgetAllShapes()
{
    dynamic_array<Object*> colliders;
    Object::FindObjectsOfClass(kClassID, &colliders, false);
    // Only the pointers are cleared. Cleanup would reach through each shape to its actor and
    // scene, which no longer exist at this point.
    for (Object* object : colliders)
        static_cast<Collider*>(object)->m_Shape = nullptr;
}

void RegisterClass_Collider()
{
    if (!Object::IsClassIDRegistered(Component::kClassID))
        RegisterClass_Component();
    // An abstract class has no factory, hence the null pointer.
    Object::RegisterClass(Collider::kClassID, Component::kClassID, "Collider", sizeof(Collider), nullptr, true);
}

void InitializeClass_Collider()
{
    RegisterMessageHandler<&Collider::ApplyLayer>(kOnLayersChanged);
    RegisterMessageHandler<&Collider::ForceRecreate>(kForceRecreateCollider);
    // TransformChanged forwards to the virtual ApplyTransformChange, so a subclass's override is
    // reached through this one registration.
    RegisterMessageHandler<&Collider::TransformChanged>(kOnTransformChanged);
}
