// The character controller: its kit controller, moves with their hit messages, animator motion,
// transform upkeep, bounds and serialized form.
#include "Runtime/Physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/PhysX/NxActor.h"
#include "Platform/PhysX/NxControllerManager.h"
#include "Platform/PhysX/NxScene.h"
#include "Platform/PhysX/NxShape.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/ControllerHitReport.h"
#include "Runtime/Physics/ControllerHitScripting.h"
#include "Runtime/Physics/ControllerManager.h"
#include "Runtime/Physics/PhysicsHost.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace {
// Drives a PhysX capsule controller and keeps the transform in step with it. CreateShape sets
// m_Controller and m_Shape as a pair, and Cleanup and ForgetAllControllers clear them as a pair,
// so a null m_Controller means there is nothing to move or resize. Move runs the kit's sweep,
// sends the hits to scripts, then writes flags, velocity and the new position back. Animator
// motion adds gravity through m_VerticalSpeed and goes through the same Move, while outside
// position changes arrive through ApplyTransformChange.
const float kDefaultMinMoveDistance = 0.0f;
const float kDefaultControllerSkinWidth = 0.08f;
const float kDefaultSlopeLimit = 45.0f;
const float kDefaultStepOffset = 0.3f;
const float kDefaultControllerHeight = 2.0f;
const float kDefaultControllerRadius = 0.3f;
// Used by ResetToDefaults when there are no renderer bounds; Reset uses the smaller
// kDefaultControllerRadius.
const float kRendererlessRadius = 0.5f;
const float kPi = 3.1415927f;
const char* const kCannotBeTrigger = "A Character Controller cannot be a trigger.";

NxExtendedVec3 Extended(const Vector3f& p)
{
    return NxExtendedVec3(p.x, p.y, p.z);
}

Vector3f ToFloat(const NxExtendedVec3& p)
{
    return Vector3f(float(p.x), float(p.y), float(p.z));
}
}  // namespace

CharacterController::CharacterController(MemoryLabel label)
    : Collider(label),
      m_Controller(nullptr),
      m_MinMoveDistance(0.0f),
      m_SkinWidth(0.0f),
      m_SlopeLimit(0.0f),
      m_StepOffset(0.0f),
      m_Height(0.0f),
      m_Radius(0.0f),
      m_Center(0.0f, 0.0f, 0.0f),
      m_DetectCollisions(1),
      m_VerticalSpeed(0.0f),
      m_Velocity(0.0f, 0.0f, 0.0f),
      m_CollisionFlags(0)
{
}

CharacterController::~CharacterController()
{
    // Once Collider's destructor runs, a virtual call no longer reaches this class's Cleanup, so
    // the kit controller has to be released here.
    CharacterController::Cleanup();
}

IMPLEMENT_OBJECT_SERIALIZE(CharacterController)

void CharacterController::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    // The controller is made anew when active and enabled, else released: what making it and then
    // running the collider's step comes to, without a second attempt (and a second error) when
    // the kit refuses the description. Material and trigger flag have nothing to re-apply here.
    Super::Super::AwakeAfterLoad(mode);
    // Slope limit, skin width and step offset reach the kit only through the descriptor in
    // CreateShape, so loaded values need a new controller.
    if (IsActiveAndEnabled())
        CreateShape();
    else
        Cleanup();
}

void CharacterController::Reset()
{
    Super::Reset();
    m_MinMoveDistance = kDefaultMinMoveDistance;
    m_SkinWidth = kDefaultControllerSkinWidth;
    m_SlopeLimit = kDefaultSlopeLimit;
    m_StepOffset = kDefaultStepOffset;
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    // Unlike the plain assignments above, these two also resize a live controller. Their order is
    // free, since PushWorldSize sends radius and height together.
    SetHeight(kDefaultControllerHeight);
    SetRadius(kDefaultControllerRadius);
}

void CharacterController::ResetToDefaults()
{
    AABB bounds;
    if (GetLocalRendererBounds(bounds))
    {
        const Vector3f& c = bounds.GetCenter();
        const Vector3f& e = bounds.GetExtent();
        SetRadius(std::max(c.x + e.x, c.z + e.z));
        SetHeight(2.0f * (c.y + e.y));
        return;
    }
    SetRadius(kRendererlessRadius);
    SetHeight(kDefaultControllerHeight);
}

void CharacterController::SetIsTrigger(bool trigger)
{
    // The collider's flag is never set for this class, so it stays false.
    if (trigger)
        ErrorStringObject(kCannotBeTrigger, this);
}

AABB CharacterController::GetBounds()
{
    if (m_Shape == nullptr)
        return Super::GetBounds();
    float radius, height;
    GetWorldRadiusAndHeight(radius, height);
    // No rotation enters, because the controller stands upright along Y whatever the transform
    // does. Radius 0.3 and height 2 at unit scale leave a cylinder of 1.4, so the Y extent is 0.7
    // + 0.3 = 1.
    return AABB(TransformLocalPoint(m_Center), Vector3f(radius, 0.5f * height + radius, radius));
}

void CharacterController::GetWorldRadiusAndHeight(float& radius, float& cylinderHeight) const
{
    ComputeCapsuleWorldSize(m_Radius, m_Height, GetLossyScale(), radius, cylinderHeight);
}

uint32_t CharacterController::GetActiveGroups() const
{
    // The scene's rule, whose flag for a pair of layers comes from the row of the lower one: the
    // controller meets exactly what the simulation lets its layer meet.
    NxScene* scene = GetMainScene();
    GameObject* gameObject = GetGameObject();
    // An empty mask names no group for the move to collide with.
    if (scene == nullptr || gameObject == nullptr)
        return 0;
    const uint16_t layer = uint16_t(gameObject->GetLayer() & 31);
    uint32_t groups = 0;
    // One bit per layer: a controller whose layer meets only layers 0 and 8 gets the mask 257.
    for (uint16_t other = 0; other < 32; ++other)
        if (scene->getGroupCollisionFlag(layer, other))
            groups |= 1u << other;
    return groups;
}

void CharacterController::CreateShape()
{
    NxCapsuleControllerDesc desc;
    desc.position = Extended(TransformLocalPoint(m_Center));
    desc.upDirection = NX_Y;
    // The kit wants the cosine of the limit: 45 degrees becomes about 0.785 radians and then
    // 0.707. Limits between 90 and 180 degrees have a negative cosine and are held at 0.
    desc.slopeLimit = std::max(0.0f, std::cos(m_SlopeLimit / 360.0f * 2.0f * kPi));
    desc.skinWidth = m_SkinWidth;
    desc.stepOffset = m_StepOffset;
    desc.callback = &GetControllerHitReport();
    desc.interactionFlag = NXIF_INTERACTION_USE_FILTER;
    desc.userData = this;
    GetWorldRadiusAndHeight(desc.radius, desc.height);
    desc.climbingMode = CLIMB_CONSTRAINED;

    // The old controller goes before any of the early returns, so a missing manager or scene, or a
    // refused description, leaves the component with none rather than with an outdated one.
    Cleanup();
    NxControllerManager* manager = GetControllerManager();
    NxScene* scene = GetMainScene();
    if (manager == nullptr || scene == nullptr)
        return;
    // The kit's refusal is not settled by the engine: the component stays without controller and
    // shape, with one error, and tries again at the next re-creation.
    if (!desc.isValid())
    {
        ErrorStringObject(kIllegalParameters, this);
        return;
    }
    m_Controller = manager->createController(scene, desc);
    if (m_Controller == nullptr)
        return;
    NxActor* actor = m_Controller->getActor();
    // The shape belongs to the controller's actor; m_Shape only borrows it for as long as the
    // controller lives.
    m_Shape = actor->getShapes()[0];
    m_Shape->userData = this;
    GameObject* gameObject = GetGameObject();
    // The shape's group is its layer, masked as in GetActiveGroups, so the scene's pair flags
    // apply to both in the same way.
    m_Shape->setGroup(uint16_t(gameObject != nullptr ? gameObject->GetLayer() & 31 : 0));
    // A new controller knows nothing of the stored switch, so it is applied at each creation.
    m_Controller->setCollision(m_DetectCollisions != 0);
}

void CharacterController::Cleanup()
{
    // Releasing the controller takes its actor and shape along, so m_Shape is merely forgotten.
    // Without a manager both pointers are still dropped.
    if (m_Controller != nullptr)
        if (NxControllerManager* manager = GetControllerManager())
            manager->releaseController(*m_Controller);
    m_Controller = nullptr;
    m_Shape = nullptr;
}

void CharacterController::PushWorldSize()
{
    if (m_Controller == nullptr)
        return;
    float radius, height;
    GetWorldRadiusAndHeight(radius, height);
    // The cast holds because CreateShape is the one place that makes a controller, and it always
    // passes a capsule descriptor.
    NxCapsuleController* capsule = static_cast<NxCapsuleController*>(m_Controller);
    capsule->setRadius(radius);
    capsule->setHeight(height);
}

void CharacterController::ApplyScale()
{
    PushWorldSize();
}

void CharacterController::SetRadius(float radius)
{
    m_Radius = radius;
    PushWorldSize();
}

void CharacterController::SetHeight(float height)
{
    m_Height = height;
    PushWorldSize();
}

void CharacterController::ApplyTransformChange(int flags)
{
    if (m_Controller == nullptr)
        return;
    // Rotation is ignored, as the controller stays upright.
    if (flags & ChangeScale)
        PushWorldSize();
    if (flags & ChangePosition)
    {
        m_Controller->setPosition(Extended(TransformLocalPoint(m_Center)));
        // A position set from outside is a teleport, so the speed of an earlier fall must not
        // carry on from the new place.
        m_VerticalSpeed = 0.0f;
    }
}

int CharacterController::Move(const Vector3f& displacement)
{
    // Without a controller the stored flags and velocity keep their last values.
    if (m_Controller == nullptr)
        return 0;
    const NxExtendedVec3 before = m_Controller->getDebugPosition();
    // The kit caches nearby geometry between moves; this makes it look again, so changes to the
    // scene since the last move count.
    m_Controller->reportSceneChanged();
    uint32_t flags = 0;
    m_Controller->move(displacement, GetActiveGroups(), m_MinMoveDistance, flags, 1.0f, nullptr);

    // Scripts hear of the hits with immediate destruction off, so this component outlives them.
    const bool wasDisabled = GetDisableImmediateDestruction();
    // The earlier setting is restored on both ways out, so a Move called from within a hit handler
    // does not end the outer call's protection.
    SetDisableImmediateDestruction(true);
    std::vector<ControllerHit> hits;
    // The hits are walked from a local list, which a handler that moves a controller again cannot
    // alter.
    GetControllerHitReport().TakeHits(hits);
    for (const ControllerHit& hit : hits)
    {
        // Fetched anew for each hit, since the previous handler may have detached this component.
        GameObject* gameObject = GetGameObject();
        if (gameObject == nullptr)
            break;
        MessageData data(kMessageParameterControllerHit, ControllerHitToScripting(*this, hit));
        gameObject->SendEngineMessage(kOnControllerColliderHit, data);
        // A handler can bring about Cleanup, for instance by disabling the component. The code
        // after the loop uses m_Controller, so the move ends here, without updating the stored
        // flags, velocity or transform.
        if (m_Controller == nullptr)
        {
            SetDisableImmediateDestruction(wasDisabled);
            return int(flags);
        }
    }
    SetDisableImmediateDestruction(wasDisabled);
    m_CollisionFlags = int32_t(flags);
    // Landing ends the fall; otherwise gravity would go on adding speed while the character
    // stands. Upward speed is kept.
    if ((flags & NXCC_COLLISION_DOWN) != 0 && m_VerticalSpeed < 0.0f)
        m_VerticalSpeed = 0.0f;

    const NxExtendedVec3 after = m_Controller->getPosition();
    // The difference is taken in the kit's extended type and narrowed afterwards, so small moves
    // far from the origin keep their digits.
    const Vector3f moved(float(after.x - before.x), float(after.y - before.y), float(after.z - before.z));
    // This is the distance really covered, not the one asked for: 0.1 in a step of 0.02 seconds
    // gives 5, and a fully blocked move gives 0.
    m_Velocity = moved * GetPhysicsInverseDeltaTime();

    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    if (transform != nullptr)
    {
        // The controller is already where it belongs: it must not hear of its own move.
        MessageRegistry* registry = GetMessageRegistry();
        // If this write came back through ApplyTransformChange, it would place the controller
        // again and clear m_VerticalSpeed, so a fall could never build up. The switch is set for
        // the class, not for one object, so it has to be turned on again right after the move.
        if (registry != nullptr)
            registry->SetSupported(kClassID, kOnTransformChanged.GetMessageID(), false);
        // The controller's position is that of m_Center in the world, as in CreateShape, so the
        // transform is moved by that point and not by its origin.
        transform->MovePointTo(ToFloat(after), m_Center);
        if (registry != nullptr)
            registry->SetSupported(kClassID, kOnTransformChanged.GetMessageID(), true);
    }
    return int(flags);
}

bool CharacterController::ApplyAnimatorMotion(AnimatorMoveRecord& motion)
{
    // Returning here leaves motion.handled untouched, so the sender can tell that the motion was
    // not taken.
    if (!GetEnabled())
        return false;
    const float dt = GetPhysicsDeltaTime();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // The speed grows before it is used: from rest, with gravity -9.81 and a step of 0.02, it
    // becomes -0.1962, and at full weight the step falls by about 0.0039. It accumulates at zero
    // weight too.
    m_VerticalSpeed += (manager != nullptr ? manager->GetGravity().y : 0.0f) * dt;
    const float weight = motion.gravityWeight < 0.0f ? 0.0f : std::min(motion.gravityWeight, 1.0f);
    Vector3f displacement = motion.deltaPosition;
    // Weight 1 takes the vertical move from gravity alone, 0 from the animation alone, and values
    // between blend the two. X and Z always come from the animation.
    displacement.y = dt * m_VerticalSpeed * weight + motion.deltaPosition.y * (1.0f - weight);
    Move(displacement);
    // Looked up after Move, whose hit handlers may have changed the object.
    GameObject* gameObject = GetGameObject();
    if (Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr)
        transform->SetRotation(motion.newRotation);
    // Set for an enabled component even when Move found no controller.
    motion.handled = 1;
    return true;
}

void CharacterController::HandleAnimatorMove(AnimatorMoveRecord* motion)
{
    if (motion != nullptr)
        ApplyAnimatorMotion(*motion);
}

// Drops the pointers without releaseController, so it suits a teardown that frees the kit's
// controllers by other means. A later Cleanup then finds null and releases nothing twice.
void CharacterController::ForgetAllControllers()
{
    dynamic_array<Object*> controllers;
    Object::FindObjectsOfClass(kClassID, &controllers, false);
    for (Object* object : controllers)
    {
        CharacterController* controller = static_cast<CharacterController*>(object);
        controller->m_Controller = nullptr;
        controller->m_Shape = nullptr;
    }
}

void RegisterClass_CharacterController()
{
    if (!Object::IsClassIDRegistered(Collider::kClassID))
        RegisterClass_Collider();
    Object::RegisterClass(CharacterController::kClassID, Collider::kClassID, "CharacterController",
                          sizeof(CharacterController), CreateObjectOfClass<CharacterController>, false);
}

void InitializeClass_CharacterController()
{
    // The handler passes on no result; the sender learns the outcome from the handled field of the
    // record it sent.
    RegisterMessageHandler<&CharacterController::HandleAnimatorMove>(kOnAnimatorMoveBuiltin,
                                                                     kMessageParameterNativeAnimatorMove);
}
