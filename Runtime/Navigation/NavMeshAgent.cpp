// The navigation agent: its crowd member, destinations, and the write-back to its transform.
#include "Runtime/Navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Navigation/Core/CrowdSimulation.h"
#include "Runtime/Navigation/Core/NavQueryPositions.h"
#include "Runtime/Navigation/NavMeshLayers.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavShapeLimits.h"
#include "Runtime/Navigation/NavigationHost.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/Transform.h"

// Ties one crowd member to a game object's transform and settings. Settings are clamped and copied
// to the member, and a destination is snapped to the mesh before the crowd gets it. After a crowd
// update, AfterCrowdStep stops, resumes or repaths the member, and ApplyToTransform writes its
// position and heading back. Moves by hand travel the other way through OnTransformChanged, which
// is switched off during the agent's own write. m_MemberHandle decides what applies: at -1 there
// is no member, and the crowd calls are skipped.
IMPLEMENT_OBJECT_SERIALIZE(NavMeshAgent)

namespace {

// Doubles as a marker: an infinite m_Yaw means the heading must be read from the transform again,
// and infinite destinations mean none has been set yet.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kPi = 3.14159265358979f;
// Turns an infinite speed into a finite one; its square, 1e30, still fits a float.
constexpr float kMaximumSpeed = 1e15f;
constexpr int kMaximumPriority = 99;
// Valid avoidance types run from 0 to 4, and 0 switches obstacle avoidance off in the member's
// flags.
constexpr int kPresetCount = 5;
/// Below this squared horizontal speed the heading stays.
constexpr float kTurnSpeedSq = 0.001f;

const char kNoValidNavMesh[] = "Failed to create agent because there is no valid NavMesh";
const char kNotCloseEnough[] = "Failed to create agent because it is not close enough to the NavMesh";
const char kSetDestinationWithoutMember[] =
    "\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.";
const char kRemainingDistanceWithoutMember[] =
    "\"GetRemainingDistance\" can only be called on an active agent that has been placed on a NavMesh.";

Vector3f toVector(const float* point)
{
    return Vector3f(point[0], point[1], point[2]);
}

}  // namespace

NavMeshAgent::NavMeshAgent(MemoryLabel label)
    : Behaviour(label),
      m_Destination(kInfinity, kInfinity, kInfinity),
      m_RequestedDestination(kInfinity, kInfinity, kInfinity),
      m_Yaw(kInfinity),
      m_MemberHandle(-1),
      m_ManagerIndex(-1),
      m_TargetPolygon(-1),
      m_StateFlags(0)
{
    // Reset keeps two of the old flag bits, so m_StateFlags has to be zero before this call; the
    // result is kMovesTransform | kTurnsTransform, 3.
    Reset();
}

NavMeshAgent::~NavMeshAgent()
{
    // An agent freed without leaving its manager first must not stay listed.
    LeaveCrowd();
    if (NavMeshManager* manager = GetNavMeshManagerPtr())
        manager->UnregisterAgent(m_ManagerIndex);
}

// Writes the fields directly rather than through the setters, so a live member keeps its old
// settings until PushParametersToCrowd runs. Handle, manager index and destinations are left
// alone.
void NavMeshAgent::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Height = 2.0f;
    m_BaseOffset = 0.0f;
    m_Speed = 3.5f;
    m_AngularSpeed = 120.0f;
    m_Acceleration = 8.0f;
    m_StoppingDistance = 0.0f;
    m_ObstacleAvoidanceType = kPresetCount - 1;
    m_WalkableMask = 0xFFFFFFFFu;
    m_AvoidancePriority = 50;
    m_AutoTraverseOffMeshLink = true;
    m_AutoBraking = true;
    m_AutoRepath = true;
    // Both transform bits come on and the two run-time bits survive: 36 (within distance,
    // destination requested) becomes 39.
    m_StateFlags = uint8_t((m_StateFlags & (kWithinStoppingDistance | kDestinationRequested)) | kMovesTransform |
                           kTurnsTransform);
}

// Measures from the local origin to the upper corner of the renderer's box. A box centred on the
// origin with extents (0.5, 1, 0.3) gives radius 0.5, height 2 and base offset 1, which puts the
// ground point at the box's bottom.
void NavMeshAgent::ResetToDefaults()
{
    Super::ResetToDefaults();
    AABB bounds;
    GameObject* gameObject = GetGameObject();
    const NavigationHost& host = GetNavigationHost();
    if (gameObject != nullptr && host.localAABBFromRenderer != nullptr && host.localAABBFromRenderer(*gameObject, bounds)) {
        const Vector3f top = bounds.GetCenter() + bounds.GetExtent();
        SetRadius(std::max(std::max(top.x, top.z), kNavMinimumShapeSize));
        SetHeight(std::max(2.0f * top.y, kNavMinimumShapeSize));
        SetBaseOffset(top.y);
        return;
    }
    // The same sizes as in Reset, but set through the setters so that an existing member receives
    // them too.
    SetRadius(0.5f);
    SetHeight(2.0f);
    SetBaseOffset(0.0f);
}

void NavMeshAgent::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    PushParametersToCrowd();
}

// Brings loaded or assigned values into the ranges the crowd settings rely on: a priority of 150
// becomes 99, a speed of -2 becomes 0. PushParametersToCrowd runs it before it builds the member's
// settings.
void NavMeshAgent::CheckConsistency()
{
    Super::CheckConsistency();
    m_AvoidancePriority = std::min(std::max(m_AvoidancePriority, 0), kMaximumPriority);
    // The comparison is written so that NaN fails it and ends as 0, as a negative value does. The
    // lines below use the same form, with the minimum shape size in place of 0 for height and
    // radius.
    m_Speed = m_Speed > 0.0f ? std::min(m_Speed, kMaximumSpeed) : 0.0f;
    m_StoppingDistance = m_StoppingDistance > 0.0f ? m_StoppingDistance : 0.0f;
    m_Acceleration = m_Acceleration > 0.0f ? m_Acceleration : 0.0f;
    m_AngularSpeed = m_AngularSpeed > 0.0f ? m_AngularSpeed : 0.0f;
    m_Height = m_Height > kNavMinimumShapeSize ? m_Height : kNavMinimumShapeSize;
    m_Radius = m_Radius > kNavMinimumShapeSize ? m_Radius : kNavMinimumShapeSize;
    // The low byte names one of the crowd's five presets; anything else would read past them.
    m_ObstacleAvoidanceType = std::min(std::max(m_ObstacleAvoidanceType, 0), kPresetCount - 1);
}

// The index test keeps a second call from listing the agent twice. An agent that fails to join
// stays registered, and RefreshAfterMeshChange can then try the join again.
void NavMeshAgent::AddToManager()
{
    if (NavMeshManager* manager = GetNavMeshManagerPtr())
        if (m_ManagerIndex < 0)
            manager->RegisterAgent(*this, m_ManagerIndex);
    JoinCrowd();
}

void NavMeshAgent::RemoveFromManager()
{
    LeaveCrowd();
    if (NavMeshManager* manager = GetNavMeshManagerPtr())
        manager->UnregisterAgent(m_ManagerIndex);
}

Transform* NavMeshAgent::GetTransformPtr() const
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
}

// The offset passes through the whole transform, so scale and rotation act on it: with offset 1
// and a y scale of 2, an upright object at y = 5 has its ground point at y = 3.
Vector3f NavMeshAgent::GroundPoint(const Transform& transform) const
{
    return transform.TransformPoint(Vector3f(0.0f, -m_BaseOffset, 0.0f));
}

// Converts local sizes to world sizes. Radius takes the larger horizontal scale and height the
// vertical one, by absolute value so that mirrored objects keep positive sizes: radius 0.5 and
// height 2 under scale (1, 2, -3) give 1.5 and 4. Speed and acceleration are not scaled.
CrowdMemberSettings NavMeshAgent::MakeCrowdAgentParams() const
{
    Vector3f scale(1.0f, 1.0f, 1.0f);
    if (const Transform* transform = GetTransformPtr())
        scale = transform->GetWorldScaleLossy();
    CrowdMemberSettings settings;
    settings.radius = std::max(m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.z)), kNavMinimumShapeSize);
    settings.height = std::max(m_Height * std::fabs(scale.y), kNavMinimumShapeSize);
    settings.maxAcceleration = m_Acceleration;
    settings.maxSpeed = m_Speed;
    // The scale is turned round for the crowd: 0 becomes 99, 50 becomes 49 and 99 becomes 0. The
    // clamp in CheckConsistency keeps the result from going negative.
    settings.priority = kMaximumPriority - m_AvoidancePriority;
    settings.flags = uint8_t((m_ObstacleAvoidanceType != 0 ? kCrowdAvoidObstacles : 0) |
                             (m_AutoTraverseOffMeshLink ? kCrowdTraverseLinks : 0) |
                             (m_AutoBraking ? kCrowdAutoBrake : 0));
    settings.avoidancePreset = uint8_t(m_ObstacleAvoidanceType & 0xFF);
    settings.walkableMask = m_WalkableMask;
    return settings;
}

// Clamps even when there is no member, so the fields are in range before a later join. Angular
// speed, stopping distance and auto repath are not among the crowd settings; the agent reads them
// itself, so their setters do not call this.
void NavMeshAgent::PushParametersToCrowd()
{
    CheckConsistency();
    if (m_MemberHandle != -1)
        if (CrowdSimulation* simulation = GetNavMeshCrowdPtr())
            simulation->setMemberSettings(m_MemberHandle, MakeCrowdAgentParams());
}

// Does nothing outside play mode or when a member exists, so repeated calls are harmless. On
// success the destination becomes the place where the member was put, and a destination from an
// earlier membership is not resumed.
void NavMeshAgent::JoinCrowd()
{
    if (!IsPlayMode() || m_MemberHandle != -1)
        return;
    NavMeshManager* manager = GetNavMeshManagerPtr();
    CrowdSimulation* simulation = GetNavMeshCrowdPtr();
    Transform* transform = GetTransformPtr();
    // Tested before the transform, so a missing mesh is reported, while a missing transform ends
    // the join silently.
    if (manager == nullptr || manager->HasNavMesh() == nullptr || simulation == nullptr) {
        WarningString(kNoValidNavMesh);
        return;
    }
    if (transform == nullptr)
        return;
    const Vector3f position = GroundPoint(*transform);
    if (!simulation->addMember(position.GetPtr(), MakeCrowdAgentParams(), m_MemberHandle)) {
        ReportLogMessage(kNotCloseEnough, 0, "", __LINE__, kLogModeScriptWarning, this);
        return;
    }
    const CrowdMember* member = simulation->memberAt(m_MemberHandle);
    // Starting with the member's own polygon as target lets a first SetDestination within that
    // polygon take the nudge branch. An empty corridor gives 0 rather than -1, because -1 stands
    // for no target.
    m_TargetPolygon = member->corridor.pathCount() > 0 ? int(member->corridor.firstPolygon()) : 0;
    m_Destination = toVector(member->corridor.position());
    m_RequestedDestination = m_Destination;
    m_Yaw = kInfinity;
    // The member's area costs are filled from the current layer costs; this needs the handle that
    // addMember has just written.
    float costs[kNavMeshLayerCount];
    for (int i = 0; i < kNavMeshLayerCount; ++i)
        costs[i] = GetNavMeshLayerCost(i);
    simulation->setMemberAreaCosts(m_MemberHandle, costs, kNavMeshLayerCount);
}

// The handle is cleared even when the simulation is already gone, so a second call returns at
// once. The state flags and both destinations stay as they were.
void NavMeshAgent::LeaveCrowd()
{
    if (m_MemberHandle == -1)
        return;
    if (CrowdSimulation* simulation = GetNavMeshCrowdPtr())
        simulation->removeMember(m_MemberHandle);
    m_MemberHandle = -1;
    m_TargetPolygon = -1;
}

// Takes one of two routes: a new target polygon makes a full request, while another point in the
// polygon already aimed at only nudges the goal. A false result leaves m_Destination at its last
// accepted value.
bool NavMeshAgent::SetDestination(const Vector3f& point)
{
    CrowdSimulation* simulation = GetNavMeshCrowdPtr();
    if (m_MemberHandle == -1 || simulation == nullptr) {
        ErrorString(kSetDestinationWithoutMember);
        return false;
    }
    // Stored before the search, so that a request which fails now can be repeated later by the
    // automatic repath.
    m_RequestedDestination = point;
    m_StateFlags |= kDestinationRequested;
    NavPolyRef polygon = 0;
    float nearest[3];
    // Searches with the member's own filter, within the simulation's query extents; a polygon
    // still 0 afterwards means that nothing suitable was found there.
    findNearestPoly(simulation->mainQuery(), point.GetPtr(), simulation->queryExtents(),
                    simulation->memberFilter(m_MemberHandle), &polygon, nearest);
    if (polygon == 0)
        return false;
    if (m_TargetPolygon == -1 || NavPolyRef(m_TargetPolygon) != polygon) {
        if (!simulation->setMemberDestination(m_MemberHandle, polygon, nearest))
            return false;
        m_TargetPolygon = int(polygon);
    } else {
        // A stale corridor gets a full request even when the polygon is unchanged, since moving
        // the goal would keep relying on the old path.
        const bool stale = simulation->memberAt(m_MemberHandle)->corridor.isStale();
        const bool accepted = stale ? simulation->setMemberDestination(m_MemberHandle, polygon, nearest)
                                    : simulation->nudgeMemberDestination(m_MemberHandle, polygon, nearest);
        if (!accepted)
            return false;
    }
    // Holds the point on the mesh, while m_RequestedDestination keeps the caller's original point
    // for repaths.
    m_Destination = toVector(nearest);
    return true;
}

float NavMeshAgent::GetRemainingDistance() const
{
    CrowdSimulation* simulation = GetNavMeshCrowdPtr();
    if (m_MemberHandle == -1 || simulation == nullptr) {
        ErrorString(kRemainingDistanceWithoutMember);
        return kInfinity;
    }
    return simulation->remainingDistance(m_MemberHandle);
}

// Without a member this is another attempt to join. With one, the member is relocated on the
// changed mesh; if that fails it leaves the crowd, and the next refresh starts from the join
// again.
void NavMeshAgent::RefreshAfterMeshChange()
{
    if (m_MemberHandle == -1) {
        JoinCrowd();
        return;
    }
    // The old reference may not name the same polygon in the changed mesh. With -1, SetDestination
    // has to make a full request, and HasPath answers false until one succeeds.
    m_TargetPolygon = -1;
    CrowdSimulation* simulation = GetNavMeshCrowdPtr();
    if (simulation == nullptr || !simulation->relocateMember(m_MemberHandle)) {
        LeaveCrowd();
        return;
    }
    if (m_AutoRepath && (m_StateFlags & kDestinationRequested))
        SetDestination(m_RequestedDestination);
}

const CrowdMember* NavMeshAgent::GetMember() const
{
    CrowdSimulation* simulation = GetNavMeshCrowdPtr();
    return m_MemberHandle != -1 && simulation != nullptr ? simulation->memberAt(m_MemberHandle) : nullptr;
}

bool NavMeshAgent::IsOnLink() const
{
    const CrowdMember* member = GetMember();
    return member != nullptr && member->state == kCrowdOnLink;
}

// A member on a link or waiting for one counts as having a path even without corners; a walking
// one needs at least one corner. No target polygon means no path, whatever the state.
bool NavMeshAgent::HasPath() const
{
    const CrowdMember* member = GetMember();
    if (member == nullptr || m_TargetPolygon == -1)
        return false;
    return member->state == kCrowdOnLink || member->state == kCrowdWaitingForLink ||
           (member->state == kCrowdWalking && member->cornerCount >= 1);
}

bool NavMeshAgent::IsPathValid() const
{
    const CrowdMember* member = GetMember();
    return member != nullptr && member->corridor.valid();
}

bool NavMeshAgent::IsPathPartial() const
{
    const CrowdMember* member = GetMember();
    return member != nullptr && member->corridor.partial();
}

bool NavMeshAgent::IsPathStale() const
{
    const CrowdMember* member = GetMember();
    return member != nullptr && member->corridor.isStale();
}

NavPolyRef NavMeshAgent::CurrentLinkRef() const
{
    CrowdSimulation* simulation = GetNavMeshCrowdPtr();
    if (m_MemberHandle == -1 || simulation == nullptr)
        return 0;
    return simulation->memberTraversal(m_MemberHandle)->link;
}

void NavMeshAgent::SetCurrentLinkRef(NavPolyRef ref)
{
    if (m_MemberHandle != -1)
        if (CrowdSimulation* simulation = GetNavMeshCrowdPtr())
            simulation->setTraversalLink(m_MemberHandle, ref);
}

// Works on the results of the crowd update: first the stopping distance, then the repath. The
// remaining distance is read once, so the repath test uses the value from before any new request.
void NavMeshAgent::AfterCrowdStep()
{
    CrowdSimulation* simulation = GetNavMeshCrowdPtr();
    if (m_MemberHandle == -1 || simulation == nullptr)
        return;
    const float remaining = GetRemainingDistance();
    // The comparison is strict: with a stopping distance of 2, 1.5 stops the member and 2.0 does
    // not, and a stopping distance of 0 does not stop it at a remaining distance of 0.
    const bool within = remaining < m_StoppingDistance && HasPath();
    if (within) {
        m_StateFlags |= kWithinStoppingDistance;
        simulation->stopMember(m_MemberHandle);
    } else {
        // Resuming on each step outside the distance sets a stopped member moving again once its
        // goal lies farther away.
        m_StateFlags &= uint8_t(~kWithinStoppingDistance);
        simulation->resumeMember(m_MemberHandle);
    }
    if (m_AutoRepath && (m_StateFlags & kDestinationRequested)) {
        const float radius = simulation->memberAt(m_MemberHandle)->settings.radius;
        // Repaths at once when the corridor is invalid. A partial, stale path is first walked to
        // within one world-scaled radius of its end, and not replaced while the member is on a
        // link.
        if (!IsPathValid() || (!IsOnLink() && IsPathPartial() && IsPathStale() && remaining <= radius)) {
            // Without this, a goal in the same polygon could be merely nudged along the path that
            // has just been judged unusable.
            m_TargetPolygon = -1;
            SetDestination(m_RequestedDestination);
        }
    }
}

void NavMeshAgent::ApplyToTransform(float dt)
{
    CrowdSimulation* simulation = GetNavMeshCrowdPtr();
    Transform* transform = GetTransformPtr();
    if (m_MemberHandle == -1 || simulation == nullptr || transform == nullptr)
        return;
    int changed = 0;
    if (m_StateFlags & kMovesTransform) {
        const Vector3f memberPosition = toVector(simulation->memberAt(m_MemberHandle)->position);
        // Shifts the transform by the gap between member and ground point, which keeps the base
        // offset: transform at y = 5, ground point at 4 and member at 4.2 give 5.2.
        const Vector3f position = memberPosition - GroundPoint(*transform) + transform->GetPosition();
        transform->SetPositionWithoutNotification(position);
        changed |= ChangePosition;
    }
    if (m_StateFlags & kTurnsTransform) {
        TurnTowardsVelocity(dt);
        changed |= ChangeRotation;
    }
    if (changed == 0)
        return;
    // The agent's own write must not come back to it as a move by hand.
    MessageRegistry* registry = GetMessageRegistry();
    if (registry != nullptr)
        registry->SetSupported(kClassID, kOnTransformChanged.GetMessageID(), false);
    transform->SendTransformChanged(changed);
    // The switch covers the whole class, not just this agent, so it must go back on or no agent
    // would hear of later moves by hand.
    if (registry != nullptr)
        registry->SetSupported(kClassID, kOnTransformChanged.GetMessageID(), true);
}

void NavMeshAgent::TurnTowardsVelocity(float dt)
{
    CrowdSimulation* simulation = GetNavMeshCrowdPtr();
    Transform* transform = GetTransformPtr();
    if (m_MemberHandle == -1 || simulation == nullptr || transform == nullptr)
        return;
    // The heading is unknown after a join or a rotation by hand, so turning continues from the
    // transform's present y angle, in radians.
    if (m_Yaw == kInfinity) {
        Vector3f euler;
        QuaternionToEuler(transform->GetRotation(), euler);
        m_Yaw = euler.y;
    }
    const float* velocity = simulation->memberAt(m_MemberHandle)->velocity;
    const float speedSq = velocity[0] * velocity[0] + velocity[2] * velocity[2];
    // The limit is a speed of about 0.03; below it the direction of the velocity says too little
    // to turn by.
    if (speedSq > kTurnSpeedSq) {
        const float twoPi = 2.0f * kPi;
        const float target = std::atan2(velocity[0], velocity[2]);
        float diff = target - m_Yaw;
        // Reduces the difference to the shorter way round. From yaw 3.0 to target -3.0 the raw
        // difference is -6; adding a full turn gives 0.283, a small turn onward instead of nearly
        // a full circle back.
        diff -= std::floor(diff / twoPi) * twoPi;
        if (diff > kPi)
            diff -= twoPi;
        // The angular speed is a ceiling, 120 degrees being about 2.09 radians per second. Near
        // the target the second term takes over and eases the turn out: 0.1 radians left at speed
        // 3 gives 0.4 per second.
        const float rate = std::min(m_AngularSpeed / 360.0f * twoPi, std::fabs(diff) * (std::sqrt(speedSq) + 1.0f));
        // Capped at the angle left, so a long time step cannot swing past the target.
        const float step = std::min(rate * dt, std::fabs(diff));
        m_Yaw += diff >= 0.0f ? step : -step;
    }
    // A rotation about y alone, written even when the heading did not change, so any pitch or roll
    // on the object is dropped. Sine and cosine of the same half angle already give unit length,
    // which suits the unnormalized setter.
    const Quaternionf rotation(0.0f, std::sin(m_Yaw * 0.5f), 0.0f, std::cos(m_Yaw * 0.5f));
    transform->SetRotationUnnormalizedWithoutNotification(rotation);
}

// The member stays put and the transform moves to fit the new offset: with the member at y = 4 and
// unit scale, an offset of 2 puts an upright object at y = 6. When the agent does not move its
// transform, the value is only stored.
void NavMeshAgent::SetBaseOffset(float value)
{
    m_BaseOffset = value;
    CrowdSimulation* simulation = GetNavMeshCrowdPtr();
    Transform* transform = GetTransformPtr();
    if (m_MemberHandle == -1 || simulation == nullptr || transform == nullptr || !(m_StateFlags & kMovesTransform))
        return;
    transform->MovePointTo(toVector(simulation->memberAt(m_MemberHandle)->position), Vector3f(0.0f, -value, 0.0f));
}

void NavMeshAgent::SetMovesTransform(bool moves)
{
    const bool wasMoving = (m_StateFlags & kMovesTransform) != 0;
    m_StateFlags = uint8_t(moves ? (m_StateFlags | kMovesTransform) : (m_StateFlags & ~kMovesTransform));
    // Only a change from off to on goes further. The two may have drifted apart meanwhile, so the
    // member is brought to the object; otherwise the next ApplyToTransform would pull the object
    // to the member.
    if (!moves || wasMoving || m_MemberHandle == -1)
        return;
    CrowdSimulation* simulation = GetNavMeshCrowdPtr();
    Transform* transform = GetTransformPtr();
    if (simulation != nullptr && transform != nullptr)
        simulation->setMemberPosition(m_MemberHandle, GroundPoint(*transform).GetPtr());
}

void NavMeshAgent::SetTurnsTransform(bool turns)
{
    m_StateFlags = uint8_t(turns ? (m_StateFlags | kTurnsTransform) : (m_StateFlags & ~kTurnsTransform));
}

// Handles each kind of change by itself, as one message may carry several bits. Scale matters
// because the member's radius and height are derived from it.
void NavMeshAgent::OnTransformChanged(int changeMask)
{
    CrowdSimulation* simulation = GetNavMeshCrowdPtr();
    Transform* transform = GetTransformPtr();
    if (m_MemberHandle == -1 || simulation == nullptr || transform == nullptr)
        return;
    if (changeMask & ChangePosition)
        simulation->setMemberPosition(m_MemberHandle, GroundPoint(*transform).GetPtr());
    if (changeMask & ChangeRotation)
        m_Yaw = kInfinity;
    if (changeMask & ChangeScale)
        PushParametersToCrowd();
}

void RegisterClass_NavMeshAgent()
{
    // The base class must be known before a class that names it as parent is registered; the test
    // avoids registering it twice.
    if (!Object::IsClassIDRegistered(Behaviour::kClassID))
        RegisterClass_Behaviour();
    Object::RegisterClass(NavMeshAgent::kClassID, Behaviour::kClassID, "NavMeshAgent", sizeof(NavMeshAgent),
                          CreateObjectOfClass<NavMeshAgent>, false);
}

void InitializeClass_NavMeshAgent()
{
    RegisterMessageHandler<&NavMeshAgent::OnTransformChanged>(kOnTransformChanged);
}
