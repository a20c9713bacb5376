// Navigation obstacles: the crowd obstacle of a non-carving one, the carving record and carve
// shape of a carving one, and the pose tests that decide when the mesh is cut again.
#include "Runtime/Navigation/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Navigation/Core/CrowdSimulation.h"
#include "Runtime/Navigation/NavMeshCarving.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavShapeLimits.h"
#include "Runtime/Navigation/NavigationHost.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/Transform.h"

// Makes an obstacle act on navigation in one of two ways: as a moving crowd obstacle, or as a box
// cut out of the mesh. UpdateCarveRegistration switches between the two, so a carving obstacle
// holds a record index and no crowd handle. Transform messages set change flags and, for crowd
// obstacles, pass the new position or shape on at once. For carving ones, NeedsCarveUpdate weighs
// those flags against the pose stored by MakeCarveShape, which then clears them. Index and handle
// are -1 while unused, and most calls rely on that to do nothing when the obstacle is not joined.
IMPLEMENT_OBJECT_SERIALIZE(NavMeshObstacle)

namespace {


// Null without a manager and also until the first SetNavMesh, so callers have to test it.
NavMeshCarving* carving()
{
    NavMeshManager* manager = GetNavMeshManagerPtr();
    return manager != nullptr ? manager->GetCarving() : nullptr;
}

}  // namespace

// kForced is set from the start because no pose has been carved yet to compare with.
NavMeshObstacle::NavMeshObstacle(MemoryLabel label)
    : Behaviour(label),
      m_ManagerIndex(-1),
      m_CrowdHandle(-1),
      m_Velocity(0.0f, 0.0f, 0.0f),
      m_CarvedPosition(0.0f, 0.0f, 0.0f),
      m_CarvedRotation(Quaternionf::identity),
      m_CarvedScale(1.0f, 1.0f, 1.0f),
      m_ExtentLengthSq(0.0f),
      m_ChangeFlags(kForced),
      m_CarveRecordIndex(-1)
{
    Reset();
}

NavMeshObstacle::~NavMeshObstacle()
{
    // An obstacle freed without leaving its manager first must not stay listed or carving.
    RemoveFromManager();
}

void NavMeshObstacle::Reset()
{
    Super::Reset();
    m_MoveThreshold = 0.0f;
    m_Radius = 0.5f;
    m_Height = 2.0f;
    m_Carve = false;
}

void NavMeshObstacle::ResetToDefaults()
{
    Super::ResetToDefaults();
    AABB bounds;
    GameObject* gameObject = GetGameObject();
    const NavigationHost& host = GetNavigationHost();
    if (gameObject != nullptr && host.localAABBFromRenderer != nullptr &&
        host.localAABBFromRenderer(*gameObject, bounds)) {
        // The size is measured from the pivot to the box's upper corner. A centre of (0, 1, 0)
        // with extent (0.5, 1, 0.3) gives a corner of (0.5, 2, 0.3), hence radius 0.5 and height
        // 4.
        const Vector3f top = bounds.GetCenter() + bounds.GetExtent();
        SetRadius(std::max(top.x, top.z));
        SetHeight(2.0f * top.y);
        return;
    }
    SetRadius(0.5f);
    SetHeight(2.0f);
}

void NavMeshObstacle::CheckConsistency()
{
    // Written as "keep if greater", so a NaN from loaded data also fails the test and becomes the
    // minimum, or 0 for the threshold.
    m_Radius = m_Radius > kNavMinimumShapeSize ? m_Radius : kNavMinimumShapeSize;
    m_Height = m_Height > kNavMinimumShapeSize ? m_Height : kNavMinimumShapeSize;
    m_MoveThreshold = m_MoveThreshold > 0.0f ? m_MoveThreshold : 0.0f;
}

void NavMeshObstacle::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Loading may have changed m_Carve, so a listed obstacle is matched to it first. That can drop
    // the crowd handle, which is why the handle is tested only afterwards.
    if (m_ManagerIndex >= 0)
        UpdateCarveRegistration();
    if (GetNavMeshCrowdPtr() != nullptr && m_CrowdHandle != -1) {
        RefreshCrowdPosition();
        RefreshCrowdShape();
    }
}

void NavMeshObstacle::AddToManager()
{
    if (NavMeshManager* manager = GetNavMeshManagerPtr())
        if (m_ManagerIndex < 0)
            manager->RegisterObstacle(*this, m_ManagerIndex);
    // A carving obstacle may enter the crowd here for a moment; the next call gives it a record
    // and takes it out again.
    AddToCrowd();
    UpdateCarveRegistration();
}

// Can be called repeatedly, as the destructor may do after an earlier removal: each part does
// nothing once its index or handle is -1.
void NavMeshObstacle::RemoveFromManager()
{
    RemoveFromCrowd();
    if (NavMeshManager* manager = GetNavMeshManagerPtr())
        manager->UnregisterObstacle(m_ManagerIndex);
    if (m_CarveRecordIndex >= 0)
        if (NavMeshCarving* carvingManager = carving())
            carvingManager->RemoveRecord(m_CarveRecordIndex);
}

Transform* NavMeshObstacle::GetTransformPtr() const
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
}

void NavMeshObstacle::RefreshCrowdPosition()
{
    CrowdSimulation* simulation = GetNavMeshCrowdPtr();
    Transform* transform = GetTransformPtr();
    if (simulation == nullptr || m_CrowdHandle == -1 || transform == nullptr)
        return;
    simulation->setObstaclePosition(m_CrowdHandle, transform->GetPosition().GetPtr());
}

void NavMeshObstacle::RefreshCrowdShape()
{
    CrowdSimulation* simulation = GetNavMeshCrowdPtr();
    Transform* transform = GetTransformPtr();
    if (simulation == nullptr || m_CrowdHandle == -1 || transform == nullptr)
        return;
    const Vector3f scale = transform->GetWorldScaleLossy();
    // The crowd shape has a single radius, so the larger horizontal scale is used, and fabs keeps
    // mirrored objects positive. Radius 0.5 with scale (2, 1, -3) gives 1.5.
    simulation->setObstacleShape(m_CrowdHandle, m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.z)),
                                 m_Height * std::fabs(scale.y));
}

void NavMeshObstacle::AddToCrowd()
{
    NavMeshManager* manager = GetNavMeshManagerPtr();
    CrowdSimulation* simulation = GetNavMeshCrowdPtr();
    if (!IsPlayMode() || manager == nullptr || manager->HasNavMesh() == nullptr || simulation == nullptr ||
        m_CrowdHandle != -1)
        return;
    if (!simulation->addObstacle(m_CrowdHandle)) {
        // Resets whatever the failed call may have left in the handle, so that a later attempt is
        // not blocked by the test above.
        m_CrowdHandle = -1;
        return;
    }
    // Position and shape are sent right away, because otherwise they would reach the crowd only at
    // the next change.
    RefreshCrowdPosition();
    RefreshCrowdShape();
}

void NavMeshObstacle::RemoveFromCrowd()
{
    if (m_CrowdHandle == -1)
        return;
    if (CrowdSimulation* simulation = GetNavMeshCrowdPtr())
        simulation->removeObstacle(m_CrowdHandle);
    // The handle is dropped even when the crowd is already gone, so it cannot be used with a later
    // crowd.
    m_CrowdHandle = -1;
}

// Brings the carve record and the crowd handle in line with m_Carve. If the record already
// matches, neither branch runs and only kForced is set, which makes the next carve test succeed
// without any movement.
void NavMeshObstacle::UpdateCarveRegistration()
{
    NavMeshCarving* carvingManager = carving();
    if (carvingManager == nullptr)
        return;
    if (m_Carve && m_CarveRecordIndex < 0) {
        carvingManager->AddRecord(*this, m_CarveRecordIndex);
        RemoveFromCrowd();
    } else if (!m_Carve && m_CarveRecordIndex >= 0) {
        carvingManager->RemoveRecord(m_CarveRecordIndex);
        AddToCrowd();
    }
    m_ChangeFlags |= kForced;
}

void NavMeshObstacle::SetCarving(bool carve)
{
    m_Carve = carve;
    // Before the obstacle is listed only the flag is stored; AddToManager acts on it later.
    if (m_ManagerIndex >= 0)
        UpdateCarveRegistration();
}

void NavMeshObstacle::OnMeshAttached()
{
    if (m_CrowdHandle == -1)
        AddToCrowd();
    // An obstacle that joined before the first mesh had no carving manager to take its record:
    // it gets it now. A carving obstacle cuts the mesh instead of being a crowd obstacle.
    if (m_ManagerIndex >= 0)
        UpdateCarveRegistration();
    // Needed when the record survived from an earlier mesh: UpdateCarveRegistration then changes
    // nothing, and the crowd obstacle added above would stay beside the cut.
    if (m_CarveRecordIndex >= 0)
        RemoveFromCrowd();
    m_ChangeFlags |= kForced;
}

void NavMeshObstacle::OnMeshDetached()
{
    // The carve record is kept, so the obstacle goes on carving when another mesh is attached.
    RemoveFromCrowd();
}

void NavMeshObstacle::SetRadius(float value)
{
    m_Radius = std::max(value, kNavMinimumShapeSize);
    RefreshCrowdShape();
}

void NavMeshObstacle::SetHeight(float value)
{
    m_Height = std::max(value, kNavMinimumShapeSize);
    RefreshCrowdShape();
}

bool NavMeshObstacle::NeedsCarveUpdate() const
{
    if (m_ChangeFlags == 0)
        return false;
    if (m_ChangeFlags & kForced)
        return true;
    const Transform* transform = GetTransformPtr();
    if (transform == nullptr)
        return false;
    // Distances are compared squared, which saves the roots. With a threshold of 0 any measurable
    // change is enough.
    const float thresholdSq = m_MoveThreshold * m_MoveThreshold;
    if ((m_ChangeFlags & kMoved) && SqrMagnitude(transform->GetPosition() - m_CarvedPosition) > thresholdSq)
        return true;
    if (m_ChangeFlags & kRotated) {
        // Angle times the box's half-diagonal estimates how far a corner swung. An angle of 0.1,
        // squared extent length 4 and scale (1, 1, 1), whose squared length is 3, give 0.01 * 4 *
        // 3 = 0.12; that exceeds a threshold of 0.3 squared, 0.09.
        const float angle = AngleBetweenRotations(m_CarvedRotation, transform->GetRotation());
        if (angle * angle * m_ExtentLengthSq * SqrMagnitude(m_CarvedScale) > thresholdSq)
            return true;
    }
    // Growing from scale 1 to 1.1 on one axis with squared extent length 4 gives 0.04, which stays
    // under that same 0.09.
    if ((m_ChangeFlags & kScaled) &&
        m_ExtentLengthSq * SqrMagnitude(m_CarvedScale - transform->GetWorldScaleLossy()) > thresholdSq)
        return true;
    // The flags stay set, and the comparison is always with the last carved pose, so small moves
    // add up until they pass the threshold.
    return false;
}

void NavMeshObstacle::MakeCarveShape(CarveRecord& record)
{
    Transform* transform = GetTransformPtr();
    // Without a transform the record and the change flags stay as they were, so the request for a
    // cut is not lost.
    if (transform == nullptr)
        return;
    record.transform = transform->GetLocalToWorldMatrix();
    AABB bounds;
    GameObject* gameObject = GetGameObject();
    const NavigationHost& host = GetNavigationHost();
    // Only the renderer bounds' extent is used: the box stays centred on the pivot.
    if (gameObject != nullptr && host.localAABBFromRenderer != nullptr &&
        host.localAABBFromRenderer(*gameObject, bounds))
        record.halfExtents = bounds.GetExtent();
    else
        record.halfExtents = Vector3f(m_Radius, m_Height, m_Radius);
    // The pose is stored together with clearing the flags: later changes are measured from exactly
    // the pose that was cut.
    m_CarvedPosition = transform->GetPosition();
    m_CarvedRotation = transform->GetRotation();
    m_CarvedScale = transform->GetWorldScaleLossy();
    m_ExtentLengthSq = SqrMagnitude(record.halfExtents);
    m_ChangeFlags = 0;
}

void NavMeshObstacle::OnTransformChanged(int changeMask)
{
    // Flags are gathered for crowd obstacles too, though only carving reads them. Rotation is
    // never sent to the crowd, whose obstacles have just a position, a radius and a height.
    if (changeMask & ChangePosition)
        m_ChangeFlags |= kMoved;
    if (changeMask & ChangeRotation)
        m_ChangeFlags |= kRotated;
    if (changeMask & ChangeScale)
        m_ChangeFlags |= kScaled;
    if (m_CrowdHandle == -1 || GetNavMeshCrowdPtr() == nullptr)
        return;
    if (changeMask & ChangePosition)
        RefreshCrowdPosition();
    if (changeMask & ChangeScale)
        RefreshCrowdShape();
}

void NavMeshObstacle::OnDidVelocityChange(const Vector3f* velocity)
{
    if (velocity == nullptr)
        return;
    // The velocity is remembered even while the obstacle is not in a crowd.
    m_Velocity = *velocity;
    if (m_CrowdHandle != -1)
        if (CrowdSimulation* simulation = GetNavMeshCrowdPtr())
            simulation->setObstacleVelocity(m_CrowdHandle, m_Velocity.GetPtr());
}

void RegisterClass_NavMeshObstacle()
{
    // The base class has to be registered first, since its id is passed as the parent.
    if (!Object::IsClassIDRegistered(Behaviour::kClassID))
        RegisterClass_Behaviour();
    Object::RegisterClass(NavMeshObstacle::kClassID, Behaviour::kClassID, "NavMeshObstacle", sizeof(NavMeshObstacle),
                          CreateObjectOfClass<NavMeshObstacle>, false);
}

void InitializeClass_NavMeshObstacle()
{
    RegisterMessageHandler<&NavMeshObstacle::OnTransformChanged>(kOnTransformChanged);
    RegisterMessageHandler<&NavMeshObstacle::OnDidVelocityChange>(kOnDidVelocityChange,
                                                                  kMessageParameterNativeVelocityChange);
}
