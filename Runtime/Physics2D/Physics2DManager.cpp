// The fixed step and the per-frame interpolation of the 2D world.
#include "Runtime/Physics2D/Physics2DManager.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DHost.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DVectorMath.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace {
// Solver iterations for a step taken while no settings object exists.
const int kDefaultVelocityIterations = 8;
const int kDefaultPositionIterations = 3;

void SetRigidbodyTransformMessages(bool enabled)
{
    if (MessageRegistry* registry = GetMessageRegistry())
        registry->SetSupported(kRigidbody2DClassID, kOnTransformChanged.GetMessageID(), enabled);
}
}  // namespace

// The list starts dirty, so the first fixed step builds it.
Physics2DManager::Physics2DManager()
    : m_TransformMessagesEnabled(true),
      m_InterpolationListDirty(true)
{
    dynamic_array<int> colliders;
    Object::FindDerivedClasses(kCollider2DClassID, colliders, true);
    m_ColliderClasses.assign(colliders.begin(), colliders.end());
}

void Physics2DManager::AddRigidbody(Rigidbody2D& rigidbody)
{
    int depth = 0;
    // A body without a game object or transform goes into list 0. Depths beyond the last list
    // share it: depth 70 is stored in list 63.
    if (GameObject* gameObject = rigidbody.GetGameObject())
        if (Transform* transform = gameObject->QueryTransform())
            depth = std::min(transform->GetDepth(), int(kPhysics2DDepthLists) - 1);
    m_DepthLists[depth].PushBack(rigidbody.GetDepthNode());
    m_InterpolationListDirty = true;
}

void Physics2DManager::RemoveRigidbody(Rigidbody2D& rigidbody)
{
    rigidbody.GetDepthNode().RemoveFromList();
    rigidbody.GetInterpolationNode().RemoveFromList();
    m_InterpolationListDirty = true;
}

void Physics2DManager::SetTransformMessagesEnabled(bool enabled)
{
    // The flag is stored even when there is no registry to update.
    if (MessageRegistry* registry = GetMessageRegistry())
        for (int classID : m_ColliderClasses)
            registry->SetSupported(classID, kOnTransformChanged.GetMessageID(), enabled);
    m_TransformMessagesEnabled = enabled;
}

void Physics2DManager::FixedUpdate()
{
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return;
    // Poses must be recorded before the world steps, because DynamicUpdate blends from the pose
    // before the step to the one after it. A body whose interpolation was turned off can still be
    // in the list, so its old pose is cleared.
    for (Rigidbody2D* rigidbody : m_InterpolationList)
    {
        if (!rigidbody->IsBodyActive())
            continue;
        if (rigidbody->GetInterpolate() != kRigidbody2DNoInterpolation)
            rigidbody->RecordPreviousPose();
        else
            rigidbody->ClearPreviousPose();
    }

    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    world->Step(GetPhysics2DFixedDeltaTime(),
                settings != nullptr ? settings->GetVelocityIterations() : kDefaultVelocityIterations,
                settings != nullptr ? settings->GetPositionIterations() : kDefaultPositionIterations);

    // Writing the simulated poses back must not reach the colliders as transform changes.
    SetTransformMessagesEnabled(false);
    if (m_InterpolationListDirty)
        m_InterpolationList.Clear();
    // Parents come before children: writing a parent moves its children along, and each child's
    // own world pose is then written over that. The other order would shift children already
    // placed.
    for (const List<Rigidbody2D>& depthList : m_DepthLists)
        for (Rigidbody2D* rigidbody : depthList)
        {
            if (!rigidbody->IsBodyActive())
                continue;
            rigidbody->ApplyVelocityOverrides();
            // Placed before the awake test, so that a sleeping body also enters the rebuilt list.
            if (m_InterpolationListDirty && rigidbody->GetInterpolate() != kRigidbody2DNoInterpolation)
                m_InterpolationList.PushBack(rigidbody->GetInterpolationNode());
            if (!rigidbody->IsBodyAwake())
                continue;
            b2Body* body = rigidbody->GetBody();
            // A NaN or infinite pose is reset before it can be copied into the transform.
            if (!IsFinite(body->GetPosition().x) || !IsFinite(body->GetPosition().y) || !IsFinite(body->GetAngle()))
                rigidbody->ResetInvalidBody();
            GameObject* gameObject = rigidbody->GetGameObject();
            Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
            if (transform == nullptr)
                continue;
            Vector3f position, euler;
            Quaternionf rotation;
            transform->GetPositionAndRotation(position, rotation);
            QuaternionToEuler(rotation, euler);
            // Only x, y and the turn about z come from the body; the transform keeps its z and its
            // other two angles. A transform at z = 5 with its body at (2, 3) is written to (2, 3,
            // 5). Both angles are in radians.
            euler.z = body->GetAngle();
            position.x = body->GetPosition().x;
            position.y = body->GetPosition().y;
            rigidbody->WriteTransform(position, EulerToQuaternion(euler));
        }
    m_InterpolationListDirty = false;
    SetTransformMessagesEnabled(true);

    // Contacts are reported after the step, when Box2D has unlocked the world, and with messages
    // on again, so transform changes made by handlers are noticed. The earlier destruction setting
    // is put back, not simply cleared.
    const bool disabled = GetDisableImmediateDestruction();
    SetDisableImmediateDestruction(true);
    GetCollisionListener2D().ReportCollisions();
    SetDisableImmediateDestruction(disabled);
}

void Physics2DManager::DynamicUpdate()
{
    if (m_InterpolationList.IsEmpty())
        return;
    SetTransformMessagesEnabled(false);
    // Unlike the fixed step, this also mutes the rigidbodies' class: the poses written here are
    // for display and must not come back as moves of the body.
    SetRigidbodyTransformMessages(false);

    const float fixedStep = GetPhysics2DFixedDeltaTime();
    const float elapsed = float(GetPhysics2DFrameTime()) - float(GetPhysics2DLastFixedStepTime());
    // The fraction of a step since the last fixed step: 0.005 s into a 0.02 s step gives 0.25. A
    // step of zero or less gives 1, the body's current pose.
    float t = fixedStep > 0.0f ? elapsed / fixedStep : 1.0f;
    t = t < 0.0f ? 0.0f : std::min(t, 1.0f);
    for (Rigidbody2D* rigidbody : m_InterpolationList)
    {
        // A body without a recorded pose is left where the fixed step put it.
        if (!rigidbody->IsBodyActive() || !rigidbody->HasPreviousPose() ||
            rigidbody->GetInterpolate() == kRigidbody2DNoInterpolation || !rigidbody->IsBodyAwake())
            continue;
        Vector3f position = rigidbody->GetBodyPosition();
        Quaternionf rotation = rigidbody->GetBodyRotation();
        if (rigidbody->GetInterpolate() == kRigidbody2DInterpolate)
        {
            // The shown pose trails the simulation: at t = 0.25 it is a quarter of the way from
            // the previous pose to the current one.
            position = rigidbody->GetPreviousPosition() * (1.0f - t) + position * t;
            rotation = Slerp(rigidbody->GetPreviousRotation(), rotation, t);
        }
        else
        {
            // Extrapolation uses the elapsed seconds, not t, because velocity is per second: 4
            // units per second over 0.005 s adds 0.02. The rotation stays the body's.
            const Vector2f velocity = rigidbody->GetLinearVelocity();
            position.x += velocity.x * elapsed;
            position.y += velocity.y * elapsed;
        }
        rigidbody->WriteTransform(position, rotation);
    }

    SetRigidbodyTransformMessages(true);
    SetTransformMessagesEnabled(true);
}
