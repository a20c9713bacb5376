// Actors: pose, shapes and body state.
#include "Platform/PhysX/NxActor.h"

#include <cmath>
#include <cstdio>

#include "Platform/PhysX/NxConvexMesh.h"
#include "Platform/PhysX/NxMath.h"
#include "Platform/PhysX/NxScene.h"
#include "Platform/PhysX/NxShapeDesc.h"
#include "Platform/PhysX/NxShapeTypes.h"

namespace {

/// Volume, centroid and principal inertia per unit density of a shape in its own frame.
struct ShapeMass {
    // Zero marks a shape without mass: updateMassFromShapes skips a result whose volume is not
    // above 0.
    double volume = 0.0;
    // Diagonal terms for density 1. They grow in step with density, so the caller sums them first
    // and multiplies by the density once.
    Vector3f inertia;
};

// Tries each kind in turn through the shape's casts, which give null for another kind. A shape
// that matches none, such as a plane, keeps volume 0.
ShapeMass ComputeShapeMass(NxShape& shape)
{
    ShapeMass result;
    const double pi = 3.14159265358979323846;
    if (NxBoxShape* box = shape.isBox()) {
        Vector3f h = box->getDimensions();
        // The dimensions are half sides, hence the factor 8: h = (1, 2, 3) is a 2 x 4 x 6 box of
        // volume 48, with an inertia about x of 48 * (4 + 9) / 3 = 208.
        result.volume = 8.0 * h.x * h.y * h.z;
        double m = result.volume;
        result.inertia = Vector3f(float(m * (h.y * h.y + h.z * h.z) / 3.0), float(m * (h.x * h.x + h.z * h.z) / 3.0),
                                  float(m * (h.x * h.x + h.y * h.y) / 3.0));
    } else if (NxSphereShape* sphere = shape.isSphere()) {
        double r = sphere->getRadius();
        result.volume = 4.0 / 3.0 * pi * r * r * r;
        float i = float(0.4 * result.volume * r * r);
        result.inertia = Vector3f(i, i, i);
    } else if (NxCapsuleShape* capsule = shape.isCapsule()) {
        // A cylinder plus a sphere, the sphere's mass spread as a solid sphere at the centre.
        double r = capsule->getRadius(), h = capsule->getHeight();
        // The height is that of the cylinder alone, without the round caps; the two caps together
        // make one sphere. With r = 1 and h = 2 the volumes are about 6.28 and 4.19.
        double cylinder = pi * r * r * h, sphere = 4.0 / 3.0 * pi * r * r * r;
        result.volume = cylinder + sphere;
        double axial = 0.5 * cylinder * r * r + 0.4 * sphere * r * r;
        // The last term accounts for the caps sitting h / 2 away from the middle, which adds
        // sphere * (h / 2)^2 about a lateral axis but nothing about the capsule's own axis.
        double lateral = cylinder * (3.0 * r * r + h * h) / 12.0 + 0.4 * sphere * r * r + sphere * h * h / 4.0;
        // The axial value goes to y because the capsule's axis is the local Y axis.
        result.inertia = Vector3f(float(lateral), float(axial), float(lateral));
    } else if (NxConvexShape* convex = shape.isConvexMesh()) {
        // A convex mesh is weighed as the box of its local bounds, so its volume comes out at
        // least as large as the hull's.
        MinMaxAABB bounds = convex->getConvexMesh().getLocalBounds();
        Vector3f h = bounds.GetExtent();
        result.volume = 8.0 * h.x * h.y * h.z;
        double m = result.volume;
        result.inertia = Vector3f(float(m * (h.y * h.y + h.z * h.z) / 3.0), float(m * (h.x * h.x + h.z * h.z) / 3.0),
                                  float(m * (h.x * h.x + h.y * h.y) / 3.0));
    }
    return result;
}

}  // namespace

bool NxBodyDesc::isValid() const
{
    // The velocity limits need only be finite, since a negative value selects the SDK's parameter.
    // The contact threshold may even be infinite and is refused only as NaN.
    return massLocalPose.IsFinite() && IsNonNegative(mass) && IsNonNegative(massSpaceInertia.x) &&
           IsNonNegative(massSpaceInertia.y) && IsNonNegative(massSpaceInertia.z) && IsFinite(linearVelocity) &&
           IsFinite(angularVelocity) && IsNonNegative(wakeUpCounter) && IsNonNegative(linearDamping) &&
           IsNonNegative(angularDamping) && std::isfinite(maxAngularVelocity) && std::isfinite(sleepLinearVelocity) &&
           std::isfinite(sleepAngularVelocity) && solverIterationCount >= 1 && !std::isnan(contactReportThreshold);
}

bool NxActorDesc::isValid() const
{
    if (!globalPose.IsFinite() || !IsNonNegative(density))
        return false;
    // A null body is valid and means a static actor, so the body's own rules apply only when there
    // is one.
    if (body != nullptr && !body->isValid())
        return false;
    for (const NxShapeDesc* shape : shapes) {
        if (shape == nullptr || !shape->isValid())
            return false;
        // The same rule as in createShape, checked here so that a bad description can be refused
        // before an actor exists.
        if (body != nullptr && shape->type == NX_SHAPE_PLANE)
            return false;
    }
    return true;
}

// The actor draws its serial before its shapes draw theirs, so it numbers lower than the shapes
// created here. Only the name's pointer is kept: the string must outlive the actor.
NxActor::NxActor(NxScene& scene, const NxActorDesc& desc, NxUserAllocator& allocator)
    : m_Scene(scene),
      m_Allocator(allocator),
      m_Pose(desc.globalPose),
      m_IsDynamic(desc.body != nullptr),
      m_Group(desc.group),
      m_Serial(scene.NextSerial()),
      m_Name(desc.name),
      m_Shapes(nxkit::StlAllocator<NxShape*>(allocator))
{
    userData = desc.userData;
    // The body is copied, so the caller's descriptor may go away after construction.
    if (desc.body != nullptr)
        m_Body = *desc.body;
    else {
        // A static actor gets a default body whose non-zero wake counter and angular damping are
        // cleared, so that those getters answer zero.
        m_Body = NxBodyDesc();
        m_Body.wakeUpCounter = 0.0f;
        m_Body.angularDamping = 0.0f;
    }
    // A shape that createShape refuses is left out and the actor is still built; the null result
    // is not passed on.
    for (const NxShapeDesc* shapeDesc : desc.shapes)
        createShape(*shapeDesc);
}

NxActor::~NxActor()
{
    ReleaseShapes();
}

// Deletes through the allocator that made the shapes, then empties the array so that no freed
// pointer stays in it.
void NxActor::ReleaseShapes()
{
    for (NxShape* shape : m_Shapes)
        nxkit::Delete(m_Allocator, shape);
    m_Shapes.clear();
}

// Checks the descriptor first and changes the actor only once the shape exists, so a refusal
// leaves the shape list as it was.
NxShape* NxActor::createShape(const NxShapeDesc& desc)
{
    if (!desc.isValid()) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "createShape: invalid shape descriptor");
        return nullptr;
    }
    if (m_IsDynamic && desc.type == NX_SHAPE_PLANE) {
        NX_REPORT_ERROR(NXE_INVALID_OPERATION, "createShape: a plane cannot be part of a dynamic actor");
        return nullptr;
    }
    NxShape* shape = CreateShapeFromDesc(*this, desc, m_Allocator);
    if (shape != nullptr)
    {
        // The serial comes from the counter that actors use too, which puts actors and shapes of a
        // scene in one creation order.
        shape->serial = m_Scene.NextSerial();
        m_Shapes.push_back(shape);
        // The scene is told of static shapes only; the shapes of a dynamic actor do not count as a
        // change to the static set.
        if (!m_IsDynamic)
            m_Scene.StaticShapesChanged();
    }
    return shape;
}

// Finds the shape by address, so one that belongs to another actor is reported and left alone.
void NxActor::releaseShape(NxShape& shape)
{
    for (size_t i = 0; i < m_Shapes.size(); ++i)
        if (m_Shapes[i] == &shape) {
            // The order matters: the shape leaves the list before the scene hears of the change,
            // and it is deleted last because ShapeReleased still receives a reference to it.
            m_Shapes.erase(m_Shapes.begin() + i);
            if (!m_IsDynamic)
                m_Scene.StaticShapesChanged();
            m_Scene.ShapeReleased(shape);
            nxkit::Delete(m_Allocator, &shape);
            return;
        }
    NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "releaseShape: the shape is not on this actor");
}

// Places the actor at once, without waiting for a step. A pending kinematic target is kept and
// replaces this pose at the next step.
void NxActor::setGlobalPose(const NxPose& pose)
{
    if (!pose.IsFinite()) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "NxActor::setGlobalPose: the pose is not finite");
        return;
    }
    m_Pose = pose;
    if (!m_IsDynamic)
        m_Scene.StaticShapesChanged();
}

void NxActor::setGlobalPosition(const Vector3f& position)
{
    // Changes one part of a copy and hands it to setGlobalPose, so the finite check and the notice
    // to the scene happen in one place.
    NxPose pose = m_Pose;
    pose.position = position;
    setGlobalPose(pose);
}

void NxActor::setGlobalOrientationQuat(const Quaternionf& rotation)
{
    NxPose pose = m_Pose;
    pose.SetRotation(rotation);
    setGlobalPose(pose);
}

// Only stores the target; the pose stays as it is until Step. A second call before the step
// replaces the first.
void NxActor::moveGlobalPose(const NxPose& pose)
{
    if (!CheckDynamic("moveGlobalPose"))
        return;
    if (!readBodyFlag(NX_BF_KINEMATIC)) {
        NX_REPORT_ERROR(NXE_INVALID_OPERATION, "moveGlobalPose: the actor is not kinematic");
        return;
    }
    if (!pose.IsFinite()) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "moveGlobalPose: the pose is not finite");
        return;
    }
    m_KinematicTarget = pose;
    m_HasKinematicTarget = true;
}

void NxActor::moveGlobalPosition(const Vector3f& position)
{
    // Starts from a pending target when there is one, so that a position and an orientation set
    // before the same step add up. Starting from m_Pose would undo the earlier of the two.
    NxPose pose = m_HasKinematicTarget ? m_KinematicTarget : m_Pose;
    pose.position = position;
    moveGlobalPose(pose);
}

void NxActor::moveGlobalOrientationQuat(const Quaternionf& rotation)
{
    NxPose pose = m_HasKinematicTarget ? m_KinematicTarget : m_Pose;
    pose.SetRotation(rotation);
    moveGlobalPose(pose);
}

// The shared guard of the body setters: it reports the operation's name for a static actor and
// returns false, so the caller leaves the body unchanged.
bool NxActor::CheckDynamic(const char* operation) const
{
    if (m_IsDynamic)
        return true;
    char message[128];
    // snprintf cuts a long name to fit the 128 bytes and still ends the text with a zero.
    std::snprintf(message, sizeof(message), "%s: the actor is static", operation);
    NX_REPORT_ERROR(NXE_INVALID_OPERATION, message);
    return false;
}

void NxActor::setLinearVelocity(const Vector3f& velocity)
{
    // The guard runs first, so a static actor is reported whatever the value. On a dynamic actor a
    // value that is not finite is dropped without a report.
    if (CheckDynamic("setLinearVelocity") && IsFinite(velocity))
        m_Body.linearVelocity = velocity;
}

void NxActor::setAngularVelocity(const Vector3f& velocity)
{
    if (CheckDynamic("setAngularVelocity") && IsFinite(velocity))
        m_Body.angularVelocity = velocity;
}

void NxActor::setMass(float mass)
{
    if (CheckDynamic("setMass") && IsNonNegative(mass))
        m_Body.mass = mass;
}

void NxActor::setMassSpaceInertiaTensor(const Vector3f& inertia)
{
    if (CheckDynamic("setMassSpaceInertiaTensor") && IsNonNegative(inertia.x) && IsNonNegative(inertia.y) &&
        IsNonNegative(inertia.z))
        m_Body.massSpaceInertia = inertia;
}

void NxActor::setCMassOffsetLocalPosition(const Vector3f& offset)
{
    if (CheckDynamic("setCMassOffsetLocalPosition") && IsFinite(offset))
        m_Body.massLocalPose.position = offset;
}

// Sums the shapes' volumes, volume-weighted centres and inertias, then scales by one density. The
// body is written only at the end, so a false result leaves the old mass in place.
bool NxActor::updateMassFromShapes(float density, float totalMass)
{
    if (!CheckDynamic("updateMassFromShapes"))
        return false;
    double volume = 0.0;
    double cx = 0.0, cy = 0.0, cz = 0.0;
    Vector3f inertia;
    for (NxShape* shape : m_Shapes) {
        if (shape->getFlags() & NX_TRIGGER_ENABLE)
            continue;
        ShapeMass mass = ComputeShapeMass(*shape);
        if (mass.volume <= 0.0)
            continue;
        // Weighting by volume gives the common centre: volumes 1 at x = 0 and 3 at x = 4 sum to cx
        // = 12, and 12 / 4 puts the centre at x = 3.
        Vector3f centre = shape->getLocalPose().position;
        volume += mass.volume;
        cx += mass.volume * centre.x;
        cy += mass.volume * centre.y;
        cz += mass.volume * centre.z;
        inertia += mass.inertia;
    }
    if (volume <= 0.0)
        return false;
    // A total mass of 8 over a volume of 4 gives density 2, whatever density was passed.
    double unitDensity = totalMass > 0.0f ? totalMass / volume : double(density);
    // Written as a negated comparison so that a NaN density fails as well as zero or a negative
    // one.
    if (!(unitDensity > 0.0))
        return false;
    m_Body.mass = float(volume * unitDensity);
    // Resets the rotation of the mass frame too, so an earlier rotated frame does not survive this
    // call.
    m_Body.massLocalPose = NxPose::Identity();
    m_Body.massLocalPose.position = Vector3f(float(cx / volume), float(cy / volume), float(cz / volume));
    m_Body.massSpaceInertia = inertia * float(unitDensity);
    return true;
}

void NxActor::setLinearDamping(float damping)
{
    if (CheckDynamic("setLinearDamping") && IsNonNegative(damping))
        m_Body.linearDamping = damping;
}

void NxActor::setAngularDamping(float damping)
{
    if (CheckDynamic("setAngularDamping") && IsNonNegative(damping))
        m_Body.angularDamping = damping;
}

void NxActor::setMaxAngularVelocity(float velocity)
{
    // Negative values pass on purpose, as they select the SDK's parameter; the two sleep
    // velocities below follow the same rule.
    if (CheckDynamic("setMaxAngularVelocity") && std::isfinite(velocity))
        m_Body.maxAngularVelocity = velocity;
}

void NxActor::setSleepLinearVelocity(float velocity)
{
    if (CheckDynamic("setSleepLinearVelocity") && std::isfinite(velocity))
        m_Body.sleepLinearVelocity = velocity;
}

void NxActor::setSleepAngularVelocity(float velocity)
{
    if (CheckDynamic("setSleepAngularVelocity") && std::isfinite(velocity))
        m_Body.sleepAngularVelocity = velocity;
}

void NxActor::setSolverIterationCount(uint32_t count)
{
    // Zero iterations are ignored and the old count stays, which keeps the body within what
    // NxBodyDesc::isValid accepts.
    if (CheckDynamic("setSolverIterationCount") && count >= 1)
        m_Body.solverIterationCount = count;
}

void NxActor::raiseBodyFlag(NxBodyFlag flag)
{
    if (CheckDynamic("raiseBodyFlag"))
        m_Body.flags |= flag;
}

void NxActor::clearBodyFlag(NxBodyFlag flag)
{
    if (!CheckDynamic("clearBodyFlag"))
        return;
    m_Body.flags &= ~uint32_t(flag);
    // A target left behind would still be applied by Step, which does not look at the flag, and
    // would make the now simulated body jump.
    if (flag == NX_BF_KINEMATIC)
        m_HasKinematicTarget = false;
}

bool NxActor::saveBodyToDesc(NxBodyDesc& desc) const
{
    // A static actor leaves desc untouched.
    if (!m_IsDynamic)
        return false;
    desc = m_Body;
    return true;
}

void NxActor::wakeUp(float wakeCounterValue)
{
    // Negative values and NaN become 0, which isSleeping reads as asleep.
    if (CheckDynamic("wakeUp"))
        m_Body.wakeUpCounter = wakeCounterValue > 0.0f ? wakeCounterValue : 0.0f;
}

void NxActor::putToSleep()
{
    if (!CheckDynamic("putToSleep"))
        return;
    m_Body.wakeUpCounter = 0.0f;
    // Clears the velocities along with the counter, so the body does not resume its old motion
    // when it wakes.
    m_Body.linearVelocity = Vector3f();
    m_Body.angularVelocity = Vector3f();
}

namespace {
/// What a force of the mode does: a force to apply over the step, or a velocity change now.
struct ForceEffect {
    Vector3f force;
    Vector3f velocityChange;
};

// With mass 2, an acceleration of 3 becomes a force of 6, while an impulse of 4 becomes a velocity
// change of 2. An impulse on a body of zero mass has no effect, which avoids the division by zero.
ForceEffect EffectOf(const Vector3f& value, NxForceMode mode, float mass)
{
    ForceEffect effect;
    switch (mode)
    {
        case NX_ACCELERATION: effect.force = value * mass; break;
        case NX_IMPULSE:
        case NX_SMOOTH_IMPULSE: effect.velocityChange = mass > 0.0f ? value / mass : Vector3f(); break;
        case NX_VELOCITY_CHANGE:
        case NX_SMOOTH_VELOCITY_CHANGE: effect.velocityChange = value; break;
        default: effect.force = value; break;
    }
    return effect;
}

/// The inertia's effect on a torque in world space, per principal axis of the mass frame.
Vector3f AngularChange(const NxPose& massFrame, const Vector3f& inertia, const Vector3f& worldImpulse)
{
    // The inertia is diagonal only in the mass frame, so the impulse is turned into it, divided
    // axis by axis and turned back. An axis with zero inertia does not turn.
    Vector3f local = massFrame.InverseRotate(worldImpulse);
    for (int axis = 0; axis < 3; ++axis)
        local[axis] = inertia[axis] > 0.0f ? local[axis] / inertia[axis] : 0.0f;
    return massFrame.Rotate(local);
}
}  // namespace

void NxActor::addForce(const Vector3f& force, NxForceMode mode, bool wakeup)
{
    // A static actor is reported, but a kinematic one drops the force silently, since its motion
    // comes from its targets.
    if (!CheckDynamic("addForce") || !IsFinite(force) || readBodyFlag(NX_BF_KINEMATIC))
        return;
    const ForceEffect effect = EffectOf(force, mode, m_Body.mass);
    // Forces add up until TakePendingForces collects them; velocity changes show in
    // getLinearVelocity at once. EffectOf leaves the unused half zero, so both lines can run for
    // every mode.
    m_PendingForce += effect.force;
    m_Body.linearVelocity += effect.velocityChange;
    if (wakeup)
        wakeUp();
}

void NxActor::addLocalForce(const Vector3f& force, NxForceMode mode, bool wakeup)
{
    // Turned with the pose of this moment: the stored force keeps its world direction even if the
    // actor turns before the step.
    addForce(m_Pose.Rotate(force), mode, wakeup);
}

void NxActor::addTorque(const Vector3f& torque, NxForceMode mode, bool wakeup)
{
    if (!CheckDynamic("addTorque") || !IsFinite(torque) || readBodyFlag(NX_BF_KINEMATIC))
        return;
    // World rotation of the principal axes: the actor's pose combined with the mass frame inside
    // it.
    const NxPose massFrame = m_Pose * m_Body.massLocalPose;
    const Vector3f& inertia = m_Body.massSpaceInertia;
    switch (mode)
    {
        case NX_FORCE: m_PendingTorque += torque; break;
        case NX_ACCELERATION:
            // Torque is inertia times angular acceleration, and the product per axis holds only in
            // the mass frame, hence the turn in and back.
            m_PendingTorque += massFrame.Rotate(Scale(inertia, massFrame.InverseRotate(torque)));
            break;
        case NX_VELOCITY_CHANGE:
        case NX_SMOOTH_VELOCITY_CHANGE: m_Body.angularVelocity += torque; break;
        // Takes the two impulse modes, whose effect on the angular velocity depends on the
        // inertia.
        default: m_Body.angularVelocity += AngularChange(massFrame, inertia, torque); break;
    }
    if (wakeup)
        wakeUp();
}

void NxActor::addLocalTorque(const Vector3f& torque, NxForceMode mode, bool wakeup)
{
    addTorque(m_Pose.Rotate(torque), mode, wakeup);
}

// Reaches the target in a single step whatever its length, as the elapsed time is not used, and
// clears it so that it is applied once.
bool NxActor::Step(float)
{
    if (!m_HasKinematicTarget)
        return false;
    m_Pose = m_KinematicTarget;
    m_HasKinematicTarget = false;
    return true;
}

// Hands the sums over and zeroes them, so a force acts over one step only. A second call before
// new forces arrive returns zeros.
void NxActor::TakePendingForces(Vector3f& force, Vector3f& torque)
{
    force = m_PendingForce;
    torque = m_PendingTorque;
    m_PendingForce = Vector3f();
    m_PendingTorque = Vector3f();
}

// Writes the results without checks and without waking the body; the caller supplies finite values
// and the new wake counter.
void NxActor::SetSimulatedState(const NxPose& pose, const Vector3f& linear, const Vector3f& angular, float wakeUpCounter)
{
    m_Pose = pose;
    m_Body.linearVelocity = linear;
    m_Body.angularVelocity = angular;
    m_Body.wakeUpCounter = wakeUpCounter;
}
