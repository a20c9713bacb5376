// Suspension rays, suspension and tire forces and the wheels' spin.
#include "Platform/PhysX/NxWheelDynamics.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "Platform/PhysX/BulletConversions.h"
#include "Platform/PhysX/NxActor.h"
#include "Platform/PhysX/NxRaycastHit.h"
#include "Platform/PhysX/NxScene.h"
#include "Platform/PhysX/NxShapeTypes.h"
#include "Platform/PhysX/NxStepForces.h"

namespace {

/// The nearest hit of a solid shape of another actor.
class GroundReport : public NxUserRaycastReport {
public:
    explicit GroundReport(const NxActor& own) : m_Own(own) {}
    bool onHit(const NxRaycastHit& hit) override
    {
        if (&hit.shape->getActor() == &m_Own || (hit.shape->getFlags() & NX_TRIGGER_ENABLE) != 0)
            return true;
        if (!found || hit.distance < nearest.distance)
            nearest = hit;
        found = true;
        return true;
    }
    NxRaycastHit nearest;
    bool found = false;

private:
    const NxActor& m_Own;
};

/// The groups that the wheel's group collides with, as a mask of group bits.
uint32_t CollidingGroups(const NxScene& scene, uint16_t group)
{
    uint32_t mask = 0;
    for (uint16_t other = 0; other < 32; ++other)
        if (scene.getGroupCollisionFlag(group, other))
            mask |= 1u << other;
    return mask;
}

struct WheelContact {
    NxWheelShape* wheel = nullptr;
    /// The wheel's world pose: the suspension's top, and the wheel's own axes.
    NxPose pose;
    bool touching = false;
    btVector3 point;
    btVector3 normal;
    /// How far the suspension is pushed in from full extension, metres.
    float compression = 0.0f;
    btRigidBody* ground = nullptr;
};

/// The mass a force at the point along n meets, shared among the wheels in contact.
float SharedMass(const btRigidBody& body, const btRigidBody* ground, const btVector3& point, const btVector3& n,
                 int sharing)
{
    float inverse = float(body.computeImpulseDenominator(point, n));
    if (ground != nullptr)
        inverse += float(ground->computeImpulseDenominator(point, n));
    return inverse > 0.0f ? 1.0f / (inverse * float(sharing)) : INFINITY;
}

btVector3 GroundVelocity(const btRigidBody* ground, const btVector3& point)
{
    return ground != nullptr ? ground->getVelocityInLocalPoint(point - ground->getCenterOfMassPosition())
                             : btVector3(0, 0, 0);
}

/// A tire function's force against the slip at the wheel's share of the load (the curve's value
/// at the nominal load), no larger than the impulse that removes the slip within the step (the
/// slip changing by responsiveness per unit impulse).
float TireForce(const NxTireFunctionDesc& function, float slip, float loadShare, float responsiveness, float step)
{
    const float curve = std::fabs(function.hermiteEval(slip)) * function.stiffnessFactor * loadShare;
    const float removing = std::fabs(slip) / (responsiveness * step);
    return -std::copysign(std::min(curve, removing), slip);
}

/// Motor and brake torque on the spin of a ring of the wheel's inverse mass at its radius.
void TurnWheel(NxWheelShape& wheel, float step)
{
    const float r = wheel.getRadius();
    const float perTorque = wheel.getInverseWheelMass() / (r * r) * step;
    float speed = wheel.getAxleSpeed() + wheel.getMotorTorque() * perTorque;
    const float braking = std::fabs(wheel.getBrakeTorque()) * perTorque;
    speed = std::fabs(speed) <= braking ? 0.0f : speed - std::copysign(braking, speed);
    wheel.setAxleSpeed(speed);
}

void PushWheel(const WheelContact& contact, const btVector3& up, btRigidBody& body, int sharing, float nominalLoad,
               float step)
{
    NxWheelShape& wheel = *contact.wheel;
    btRigidBody* ground = contact.ground;
    const btVector3 point = contact.point;
    const btVector3 top = ToBullet(contact.pose.position);
    const btVector3 com = body.getCenterOfMassPosition();
    const btVector3 groundVelocity = GroundVelocity(ground, point);

    // Suspension: the spring beyond the target position and the damper on the compression speed.
    const NxSpringDesc spring = wheel.getSuspension();
    const float travel = wheel.getSuspensionTravel();
    const float compressionSpeed = -float((body.getVelocityInLocalPoint(top - com) - groundVelocity).dot(up));
    const float loadMass = SharedMass(body, ground, point, contact.normal, sharing);
    const float load = NxStepStiffness(spring.spring, loadMass, step) * (contact.compression - spring.targetValue * travel) +
                       NxStepDamping(spring.damper, loadMass, step) * compressionSpeed;
    if (!(load > 0.0f))
        return;
    // The ground carries the load: it pushes along its normal. (Along the suspension's axis, a
    // tilted body would be pushed sideways by its own springs and gather speed from nothing.)
    btVector3 force = contact.normal * load;
    // The tire grips like friction: its forces grow with the load the suspension carries.
    const float loadShare = nominalLoad > 0.0f ? load / nominalLoad : 1.0f;

    // The tire: along the wheel (turned by the steer angle about its Y) and across it, in the
    // ground's plane.
    const float steer = wheel.getSteerAngle();
    const btVector3 heading = ToBullet(contact.pose.Rotate(Vector3f(std::sin(steer), 0.0f, std::cos(steer))));
    btVector3 along = heading - contact.normal * heading.dot(contact.normal);
    if (along.length2() > 1e-12f)
    {
        along.normalize();
        const btVector3 across = contact.normal.cross(along);
        const btVector3 velocity = body.getVelocityInLocalPoint(point - com) - groundVelocity;
        const float r = wheel.getRadius();
        const float lateralSlip = float(velocity.dot(across));
        const float longitudinalSlip = float(velocity.dot(along)) - wheel.getAxleSpeed() * r;
        const float lateral = TireForce(wheel.getLateralTireForceFunction(), lateralSlip, loadShare,
                                        1.0f / SharedMass(body, ground, point, across, sharing), step);
        const float longitudinal =
            TireForce(wheel.getLongitudalTireForceFunction(), longitudinalSlip, loadShare,
                      1.0f / SharedMass(body, ground, point, along, sharing) + wheel.getInverseWheelMass(), step);
        force += across * lateral + along * longitudinal;
        // The ground's push back on the tread turns the wheel.
        wheel.setAxleSpeed(wheel.getAxleSpeed() - longitudinal * step * wheel.getInverseWheelMass() / r);
    }
    body.applyForce(force, point - com);
    if (ground != nullptr)
    {
        ground->applyForce(-force, point - ground->getCenterOfMassPosition());
        ground->activate(true);
    }
}

}  // namespace

void NxApplyWheelForces(NxActor& actor, btRigidBody& body, float elapsedTime, NxWheelGroundBody groundBody,
                        void* context)
{
    if (!(elapsedTime > 0.0f) || !body.isActive() || !(body.getInvMass() > 0.0f))
        return;
    NxScene& scene = actor.getScene();
    const NxPose& pose = actor.getGlobalPose();
    const Vector3f up = pose.Rotate(Vector3f(0.0f, 1.0f, 0.0f));
    btAlignedObjectArray<WheelContact> contacts;
    int touching = 0;
    for (uint32_t i = 0; i < actor.getNbShapes(); ++i)
    {
        NxWheelShape* wheel = actor.getShapes()[i]->isWheel();
        if (wheel == nullptr)
            continue;
        WheelContact contact;
        contact.wheel = wheel;
        contact.pose = pose * wheel->getLocalPose();
        const float reach = wheel->getRadius() + wheel->getSuspensionTravel();
        GroundReport report(actor);
        scene.raycastAllShapes(NxRay(contact.pose.position, -up), report, NX_ALL_SHAPES,
                               CollidingGroups(scene, wheel->getGroup()), reach, NX_RAYCAST_ALL);
        if (report.found)
        {
            contact.touching = true;
            contact.point = ToBullet(report.nearest.worldImpact);
            contact.normal = ToBullet(report.nearest.worldNormal);
            contact.compression = reach - report.nearest.distance;
            NxActor& other = report.nearest.shape->getActor();
            btRigidBody* ground = other.isDynamic() ? groundBody(context, other) : nullptr;
            contact.ground = ground != nullptr && ground->getInvMass() > 0.0f ? ground : nullptr;
            ++touching;
        }
        contacts.push_back(contact);
    }
    // The nominal load: each wheel's share of the body's weight.
    const float nominalLoad =
        contacts.size() > 0 ? Magnitude(scene.getGravity()) / (float(body.getInvMass()) * float(contacts.size())) : 0.0f;
    // The brake comes last, so that a braked wheel ends the step locked.
    for (int i = 0; i < contacts.size(); ++i)
    {
        if (contacts[i].touching)
            PushWheel(contacts[i], ToBullet(up), body, touching, nominalLoad, elapsedTime);
        TurnWheel(*contacts[i].wheel, elapsedTime);
    }
}
