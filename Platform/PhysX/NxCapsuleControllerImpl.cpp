// The capsule controller's actor and its collide-and-slide moves.
#include "Platform/PhysX/NxCapsuleControllerImpl.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysX/NxActor.h"
#include "Platform/PhysX/NxControllerManager.h"
#include "Platform/PhysX/NxMath.h"
#include "Platform/PhysX/NxScene.h"
#include "Platform/PhysX/NxShape.h"
#include "Platform/PhysX/NxShapeTypes.h"

using nxkit::Vec3d;

namespace {
/// Passes and slides shorter than this never move, whatever the minimum distance.
const double kMinMove = 1e-9;
// Bounds the work of one slide. Movement still left after the eighth pass is dropped.
const int kMaxSlideIterations = 8;
// Sine and cosine of 45 degrees, which in a quaternion make a turn of 90 degrees.
const float kHalfSqrt2 = 0.70710677f;

double Length(const Vec3d& v)
{
    return std::sqrt(Dot(v, v));
}

/// The turn that lays the kit capsule's Y axis along the up axis.
Quaternionf UpTurn(NxHeightFieldAxis up)
{
    switch (up) {
        // A turn of -90 degrees about Z takes +Y to +X; the Z case below turns +90 degrees about X
        // and takes +Y to +Z.
        case NX_X: return Quaternionf(0.0f, 0.0f, -kHalfSqrt2, kHalfSqrt2);
        case NX_Z: return Quaternionf(kHalfSqrt2, 0.0f, 0.0f, kHalfSqrt2);
        default: return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    }
}

// The controller keeps its position in its own extended type and rounds only here, for the actor's
// pose.
Vector3f ToFloat(const NxExtendedVec3& p)
{
    return Vector3f(float(p.x), float(p.y), float(p.z));
}
}  // namespace

bool NxControllerDesc::isValid() const
{
    // The slope limit is later compared with the dot product of a unit normal and up, so it is a
    // cosine and not an angle; 0 turns the limit off.
    auto nonNegative = [](float value) { return std::isfinite(value) && value >= 0.0f; };
    return position.IsFinite() && nonNegative(slopeLimit) && nonNegative(skinWidth) && nonNegative(stepOffset) &&
           upDirection >= NX_X && upDirection <= NX_Z && interactionFlag <= NXIF_INTERACTION_USE_FILTER;
}

bool NxCapsuleControllerDesc::isValid() const
{
    // Radius and height must be above zero, while the base's lengths may be zero.
    return NxControllerDesc::isValid() && IsPositive(radius) && IsPositive(height) &&
           (climbingMode == CLIMB_EASY || climbingMode == CLIMB_CONSTRAINED);
}

NxCapsuleControllerImpl::NxCapsuleControllerImpl(NxControllerManager& manager, NxScene& scene,
                                                 const NxCapsuleControllerDesc& desc)
    : m_Manager(manager),
      m_Scene(scene),
      m_Position(desc.position),
      m_Up(desc.upDirection),
      m_SlopeLimit(desc.slopeLimit),
      m_SkinWidth(desc.skinWidth),
      m_StepOffset(desc.stepOffset),
      m_Radius(desc.radius),
      m_Height(desc.height),
      m_ClimbingMode(desc.climbingMode),
      m_Callback(desc.callback),
      m_Interaction(NxCCTInteractionFlag(desc.interactionFlag)),
      m_UserData(desc.userData),
      m_Hits(nxkit::StlAllocator<PendingHit>(manager.GetAllocator())),
      m_Nearby(nxkit::StlAllocator<NxShape*>(manager.GetAllocator()))
{
    // The actor's shape has the plain radius; the skin is added only to the capsule that the
    // sweeps use.
    NxCapsuleShapeDesc shape;
    shape.radius = m_Radius;
    shape.height = m_Height;
    NxBodyDesc body;
    body.mass = 1.0f;
    body.massSpaceInertia = Vector3f(1.0f, 1.0f, 1.0f);
    // Kinematic and free of gravity, so the simulation does not move the capsule: its place comes
    // from PlaceActor.
    body.flags |= NX_BF_KINEMATIC | NX_BF_DISABLE_GRAVITY;
    NxActorDesc actor;
    actor.globalPose = NxPose::FromQuaternion(UpTurn(m_Up), ToFloat(m_Position));
    actor.body = &body;
    actor.shapes.push_back(&shape);
    // The result may be null. The other methods test for that, and the controller then still moves
    // and sweeps, but without an actor in the scene.
    m_Actor = scene.createActor(actor);
}

NxCapsuleControllerImpl::~NxCapsuleControllerImpl()
{
    if (m_Actor != nullptr)
        m_Scene.releaseActor(*m_Actor);
}

Vec3d NxCapsuleControllerImpl::Up() const
{
    return Vec3d(m_Up == NX_X ? 1.0 : 0.0, m_Up == NX_Y ? 1.0 : 0.0, m_Up == NX_Z ? 1.0 : 0.0);
}

// The height is the distance between the two sphere centres. With height 1, radius 0.5 and skin
// 0.1 the ends lie 0.5 from the centre and the lowest point lies 1.1 below it.
nxkit::SweptCapsule NxCapsuleControllerImpl::CapsuleAt(const Vec3d& centre) const
{
    nxkit::SweptCapsule capsule;
    const Vec3d half = Up() * (0.5 * double(m_Height));
    capsule.bottom = centre - half;
    capsule.top = centre + half;
    capsule.radius = double(m_Radius) + double(m_SkinWidth);
    return capsule;
}

// Finds the nearest shape along the path. hit is written only when something is found, so callers
// may read it only after a true result.
bool NxCapsuleControllerImpl::SweepScene(const Vec3d& centre, const Vec3d& dir, double length, uint32_t activeGroups,
                                         SweepHit& hit) const
{
    const nxkit::SweptCapsule capsule = CapsuleAt(centre);
    MinMaxAABB swept;
    // A straight sweep stays within the box around both ends at its start and finish, once the box
    // is grown by the radius. The extra 1e-3 leaves room for rounding to float.
    for (const Vec3d& end : {capsule.bottom, capsule.top, capsule.bottom + dir * length, capsule.top + dir * length})
        swept.Encapsulate(end.ToFloat());
    const float grow = float(capsule.radius) + 1e-3f;
    swept.m_Min -= Vector3f(grow, grow, grow);
    swept.m_Max += Vector3f(grow, grow, grow);

    bool found = false;
    // The scene's broad phase: only the shapes whose bounds touch the swept capsule's.
    m_Scene.CollectShapesNear(swept, m_Nearby);
    // m_Nearby is a buffer refilled by each sweep, so its contents last only until the next one.
    for (NxShape* candidate : m_Nearby) {
        NxShape& shape = *candidate;
        NxActor& actor = shape.getActor();
        // The controller's own capsule would block each move at distance 0, and triggers do not
        // stop anything.
        if (&actor == m_Actor || (shape.getFlags() & NX_TRIGGER_ENABLE) != 0)
            continue;
        NxController* other = m_Manager.FindControllerOfActor(actor);
        if (other != nullptr && (m_Interaction == NXIF_INTERACTION_EXCLUDE || !other->getCollision()))
            continue;
        // Other controllers pass by the group mask unless the interaction asks for the filter;
        // ordinary shapes are held to it at all times.
        const bool byGroups = other == nullptr || m_Interaction == NXIF_INTERACTION_USE_FILTER;
        // Bit g admits group g: a mask of 5 has bits 0 and 2 set and lets the sweep touch groups 0
        // and 2.
        if (byGroups && ((activeGroups >> shape.getGroup()) & 1u) == 0)
            continue;
        nxkit::SweepContact contact;
        // Each hit shortens the sweep for the shapes that follow. The strict comparison keeps the
        // first shape when two are equally near.
        if (nxkit::SweepCapsule(capsule, dir, found ? hit.contact.distance : length, shape, contact) &&
            (!found || contact.distance < hit.contact.distance)) {
            hit.shape = &shape;
            hit.controller = other;
            hit.contact = contact;
            found = true;
        }
    }
    return found;
}

// Keeps one entry per shape for a move, the first contact. A floor met while sliding and again on
// the way down is reported once.
void NxCapsuleControllerImpl::Record(const SweepHit& hit, const Vec3d& dir)
{
    for (const PendingHit& pending : m_Hits)
        if (pending.shape == hit.shape)
            return;
    m_Hits.push_back(PendingHit{hit.shape, hit.controller, hit.contact, dir});
}

// Moves up to the first contact, or the whole length when there is none. hit holds a contact only
// when the result is true.
bool NxCapsuleControllerImpl::MoveStraight(Vec3d& position, const Vec3d& dir, double length, uint32_t activeGroups,
                                           SweepHit& hit)
{
    if (!SweepScene(position, dir, length, activeGroups, hit)) {
        position = position + dir * length;
        return false;
    }
    position = position + dir * hit.contact.distance;
    Record(hit, dir);
    return true;
}

bool NxCapsuleControllerImpl::Slide(Vec3d& position, const Vec3d& side, double bottomHeight, double threshold,
                                    uint32_t activeGroups)
{
    const Vec3d up = Up();
    // Divides by the length of side, so side must not be zero; Attempt calls this only when it is
    // longer than the threshold.
    const Vec3d originalDir = side * (1.0 / Length(side));
    Vec3d target = position + side;
    // Stays true after a later pass runs free, so the result tells whether anything was touched on
    // the way.
    bool met = false;
    for (int iteration = 0; iteration < kMaxSlideIterations; ++iteration) {
        const Vec3d delta = target - position;
        const double length = Length(delta);
        if (length <= threshold)
            break;
        const Vec3d dir = delta * (1.0 / length);
        SweepHit hit;
        if (!SweepScene(position, dir, length, activeGroups, hit)) {
            position = target;
            break;
        }
        position = position + dir * hit.contact.distance;
        Record(hit, dir);
        met = true;
        // A surface too steep, or touched higher above the capsule's starting bottom than the
        // step offset in the constrained mode, is a wall: the slide along it stays level.
        Vec3d normal = hit.contact.normal;
        const double rise = Dot(normal, up);
        // A limit of 0.707 accepts surfaces up to about 45 degrees, as the normal's part along up
        // is the cosine of the slope.
        bool walkable = m_SlopeLimit <= 0.0f || rise >= double(m_SlopeLimit);
        if (m_ClimbingMode == CLIMB_CONSTRAINED && Dot(hit.contact.point, up) - bottomHeight > double(m_StepOffset))
            walkable = false;
        if (!walkable) {
            // Taking out the vertical part keeps a steep surface from turning sideways motion into
            // a climb.
            const Vec3d level = normal - up * rise;
            const double levelLength = Length(level);
            // A normal that points almost straight up or down has no level direction to scale, so
            // it is used as it is.
            if (levelLength > 1e-6)
                normal = level * (1.0 / levelLength);
        }
        Vec3d remaining = target - position;
        const double into = Dot(remaining, normal);
        // Removes only the part that runs into the surface. With (0.6, 0, 0) left and the normal
        // (-0.6, 0, 0.8), into is -0.36 and (0.384, 0, 0.288) remains, which runs along the wall.
        // Motion already leading away is kept whole.
        if (into < 0.0)
            remaining = remaining - normal * into;
        target = position + remaining;
        // Stops once the rest no longer leads forward; in a sharp corner the capsule would
        // otherwise be sent back and forth between two walls.
        if (Dot(remaining, originalDir) <= 0.0)
            break;
    }
    return met;
}

// Moves in three passes: up with the step lift, sideways, then down by the fall plus the lift. It
// starts from m_Position but leaves it alone, so move can throw a result away; only the entries in
// m_Hits need clearing.
NxCapsuleControllerImpl::Walk NxCapsuleControllerImpl::Attempt(const Vec3d& disp, double stepOffset, double threshold,
                                                               uint32_t activeGroups)
{
    Walk walk;
    walk.position = Vec3d(m_Position.x, m_Position.y, m_Position.z);
    const Vec3d up = Up();
    const double upAmount = Dot(disp, up);
    const Vec3d side = disp - up * upAmount;
    const double sideLength = Length(side);
    // Without sideways motion there is no step to climb, so a purely vertical move gets no lift.
    const double lift = stepOffset > 0.0 && sideLength > threshold ? stepOffset : 0.0;
    // The lowest point of the grown capsule before the move: steps are measured from it.
    const double bottomHeight =
        Dot(walk.position, up) - (0.5 * double(m_Height) + double(m_Radius) + double(m_SkinWidth));

    double lifted = 0.0;
    const double rise = std::max(upAmount, 0.0) + lift;
    if (rise > threshold) {
        SweepHit hit;
        const bool met = MoveStraight(walk.position, up, rise, activeGroups, hit);
        const double moved = met ? hit.contact.distance : rise;
        // A ceiling touched only by the step lift is not flagged, because the caller did not ask
        // to go up.
        if (met && upAmount > 0.0)
            walk.flags |= NXCC_COLLISION_UP;
        // Only the part beyond the requested rise is given back later. With a rise of 0.1 asked
        // and a lift of 0.5, a ceiling at 0.3 leaves 0.2 to come down again.
        lifted = std::min(lift, std::max(0.0, moved - std::max(upAmount, 0.0)));
    }
    if (sideLength > threshold && Slide(walk.position, side, bottomHeight, threshold, activeGroups))
        walk.flags |= NXCC_COLLISION_SIDES;
    // Asking for 0.2 down after a full lift of 0.5 sweeps 0.7 down, a net fall of 0.2 on open
    // ground.
    const double fall = std::max(-upAmount, 0.0) + lifted;
    if (fall > threshold) {
        SweepHit hit;
        if (MoveStraight(walk.position, -up, fall, activeGroups, hit)) {
            walk.flags |= NXCC_COLLISION_DOWN;
            const bool steep = m_SlopeLimit > 0.0f && Dot(hit.contact.normal, up) < double(m_SlopeLimit);
            const bool tooHigh = m_ClimbingMode == CLIMB_CONSTRAINED &&
                                 Dot(hit.contact.point, up) - bottomHeight > double(m_StepOffset);
            // The step is refused when the lift brought the capsule onto ground that is too steep
            // or too high. With no lift this stays false, so the second attempt in move cannot be
            // refused.
            walk.stepRefused = lifted > 0.0 && (steep || tooHigh);
        }
    }
    return walk;
}

void NxCapsuleControllerImpl::move(const Vector3f& disp, uint32_t activeGroups, float minDist, uint32_t& collisionFlags,
                                   float, const void*)
{
    // Set before the checks, so a refused move also reports no collision.
    collisionFlags = 0;
    if (!IsFinite(disp) || !std::isfinite(minDist)) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "NxController::move: the displacement is not finite");
        return;
    }
    m_Hits.clear();
    const Vec3d d(disp);
    // With collision off the displacement is added whole, nothing is swept and no hits are
    // reported.
    if (!m_Collision) {
        m_Position = NxExtendedVec3(m_Position.x + d.x, m_Position.y + d.y, m_Position.z + d.z);
        PlaceActor();
        return;
    }
    // A minimum distance of zero or below still leaves a positive threshold, which the divisions
    // by a length in Slide depend on.
    const double threshold = std::max(double(minDist), kMinMove);
    Walk walk = Attempt(d, m_StepOffset, threshold, activeGroups);
    if (walk.stepRefused) {
        // Drops the contacts of the refused attempt, so the callback hears only of the walk that
        // counts.
        m_Hits.clear();
        walk = Attempt(d, 0.0, threshold, activeGroups);
    }
    // The position, the actor and the flags are final before the first report, so a callback sees
    // the controller where it ended up.
    m_Position = NxExtendedVec3(walk.position.x, walk.position.y, walk.position.z);
    PlaceActor();
    collisionFlags = walk.flags;
    if (m_Callback == nullptr)
        return;
    // By index over a copy of each entry: a report that moves the controller again starts a new list.
    for (size_t i = 0; i < m_Hits.size(); ++i) {
        // A nested move clears and refills m_Hits, which would leave a reference into the list
        // dangling.
        const PendingHit pending = m_Hits[i];
        // Another controller is reported as such and not also as a shape.
        if (pending.controller != nullptr) {
            NxControllersHit hit;
            hit.controller = this;
            hit.other = pending.controller;
            m_Callback->onControllerHit(hit);
            continue;
        }
        NxControllerShapeHit hit;
        hit.controller = this;
        hit.shape = pending.shape;
        hit.worldPos = NxExtendedVec3(pending.contact.point.x, pending.contact.point.y, pending.contact.point.z);
        hit.worldNormal = pending.contact.normal.ToFloat();
        hit.dir = pending.dir.ToFloat();
        // The distance covered in the pass that met the shape, not the length of the whole move.
        hit.length = float(pending.contact.distance);
        m_Callback->onShapeHit(hit);
    }
}

// Jumps to the position without a sweep, so it neither stops at obstacles nor reports hits.
bool NxCapsuleControllerImpl::setPosition(const NxExtendedVec3& position)
{
    if (!position.IsFinite()) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "NxController::setPosition: the position is not finite");
        return false;
    }
    m_Position = position;
    PlaceActor();
    return true;
}

// Sets the pose directly instead of a kinematic target, so the capsule is in place at once and not
// only after the next step. The rotation from the constructor is kept.
void NxCapsuleControllerImpl::PlaceActor()
{
    if (m_Actor != nullptr)
        m_Actor->setGlobalPosition(ToFloat(m_Position));
}

bool NxCapsuleControllerImpl::setRadius(float radius)
{
    if (!IsPositive(radius)) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "NxCapsuleController::setRadius: the radius must be positive");
        return false;
    }
    // The sweeps use m_Radius and the scene uses the shape, so both must change together. No room
    // is tested for, and a larger capsule may overlap its surroundings.
    m_Radius = radius;
    if (m_Actor != nullptr && m_Actor->getNbShapes() > 0)
        if (NxCapsuleShape* capsule = m_Actor->getShapes()[0]->isCapsule())
            capsule->setRadius(radius);
    return true;
}

bool NxCapsuleControllerImpl::setHeight(float height)
{
    if (!IsPositive(height)) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "NxCapsuleController::setHeight: the height must be positive");
        return false;
    }
    // The centre stays where it is, so going from height 1 to 2 lowers the bottom by 0.5. A caller
    // who wants the feet to stay put has to move the position as well.
    m_Height = height;
    if (m_Actor != nullptr && m_Actor->getNbShapes() > 0)
        if (NxCapsuleShape* capsule = m_Actor->getShapes()[0]->isCapsule())
            capsule->setHeight(height);
    return true;
}

bool NxCapsuleControllerImpl::setClimbingMode(NxCapsuleClimbingMode mode)
{
    // An unknown mode is refused without a report, and the current one stays. A new mode takes
    // effect with the next move.
    if (mode != CLIMB_EASY && mode != CLIMB_CONSTRAINED)
        return false;
    m_ClimbingMode = mode;
    return true;
}
