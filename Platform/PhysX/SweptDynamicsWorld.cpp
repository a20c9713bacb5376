// Continuous collision detection of moving bodies by skeleton sweeps over Bullet's world.
#include "Platform/PhysX/SweptDynamicsWorld.h"

#include <algorithm>

#include "Platform/PhysX/NxActor.h"
#include "Platform/PhysX/NxScene.h"
#include "Platform/PhysX/NxShape.h"
#include "Platform/PhysX/NxShapeDesc.h"

namespace {

// Once per step the world predicts where each listed body will go and casts its skeleton hulls
// along that straight path. When a hull meets something, the shapes' own convex forms are cast
// too, and the smaller fraction gives a shortened transform, kept as a clamp. Bullet then
// integrates every body as usual, and the clamped ones are put back to their shortened transforms
// afterwards. The casts take their candidates from the broadphase, filter them by kit shape, and
// gather the earliest hit in one callback object per skeleton.
const NxShape* KitShapeOf(const btCollisionShape* shape)
{
    return shape != nullptr ? static_cast<const NxShape*>(shape->getUserPointer()) : nullptr;
}

/// Whether the swept skeleton of `moving` may meet `other`, a solid shape of another actor.
bool SkeletonMeets(const NxShape& moving, const NxShape& other)
{
    const NxActor& mover = moving.getActor();
    const NxActor& actor = other.getActor();
    if (&mover == &actor)
        return false;
    // Both groups must be allowed to collide in the mover's scene. After that a static actor is
    // met in any case, while a dynamic one needs the flag on the moving shape; the other shape's
    // flag is not asked.
    if (!mover.getScene().getGroupCollisionFlag(moving.getGroup(), other.getGroup()))
        return false;
    return !actor.isDynamic() || (moving.getFlags() & NX_SF_DYNAMIC_DYNAMIC_CCD) != 0;
}

/// The objects whose bounds touch the swept box, once each.
struct Candidates : public btBroadphaseAabbCallback {
    explicit Candidates(NxUserAllocator& allocator) : objects(nxkit::StlAllocator<btCollisionObject*>(allocator)) {}
    bool process(const btBroadphaseProxy* proxy) override
    {
        objects.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    nxkit::Array<btCollisionObject*> objects;
};

/// The earliest time of impact of a sweep, taking only hits that move into the surface (a
/// skeleton that touches already and slides along or away from it is not held).
struct EarliestImpact : public btCollisionWorld::ConvexResultCallback {
    // The motion is the whole displacement of the cast in world space, not a unit vector, so its
    // dot product with a normal is a depth in metres.
    EarliestImpact(const btVector3& motion, btScalar allowedPenetration)
        : m_Motion(motion), m_AllowedPenetration(allowedPenetration)
    {
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        const btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal : m_ShapeBasis * result.m_hitNormalLocal;
        // A hit counts when the full motion would go deeper along the normal than the allowed
        // penetration. With an upward normal and 0.04 allowed, a motion of (1, -0.5, 0) gives -0.5
        // and is taken, while (1, 0, 0) gives 0 and is passed over. Returning the old fraction
        // unchanged leaves the search open for later hits.
        if (normal.dot(m_Motion) >= -m_AllowedPenetration)
            return m_closestHitFraction;
        m_closestHitFraction = std::min(m_closestHitFraction, result.m_hitFraction);
        return m_closestHitFraction;
    }
    btVector3 m_Motion;
    btScalar m_AllowedPenetration;
    /// The basis of the shape being queried, for normals reported in its frame.
    btMatrix3x3 m_ShapeBasis = btMatrix3x3::getIdentity();
};

}  // namespace

SweptDynamicsWorld::SweptDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                       btConstraintSolver* solver, btCollisionConfiguration* configuration,
                                       NxUserAllocator& allocator)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration),
      m_SweptBodies(nxkit::StlAllocator<SweptBody>(allocator)),
      m_Clamps(nxkit::StlAllocator<Clamp>(allocator))
{
}

void SweptDynamicsWorld::SetSweptBody(btRigidBody& body, const SweptSkeleton* skeletons, size_t count,
                                      float motionThreshold)
{
    // Dropping the old entry first keeps one entry per body, and a count of zero thereby just
    // unlists it.
    RemoveSweptBody(body);
    if (count != 0)
        m_SweptBodies.push_back(SweptBody{&body, skeletons, count, motionThreshold});
}

void SweptDynamicsWorld::RemoveSweptBody(const btRigidBody& body)
{
    m_SweptBodies.erase(std::remove_if(m_SweptBodies.begin(), m_SweptBodies.end(),
                                       [&](const SweptBody& swept) { return swept.body == &body; }),
                        m_SweptBodies.end());
}

btScalar SweptDynamicsWorld::SweepFraction(const btRigidBody& body, const SweptSkeleton* skeletons, size_t count,
                                           const btTransform& from, const btTransform& to, bool solids) const
{
    btScalar fraction = 1.0f;
    const btScalar allowed = getDispatchInfo().m_allowedCcdPenetration;
    for (size_t s = 0; s < count; ++s)
    {
        const SweptSkeleton& skeleton = skeletons[s];
        const btConvexShape* cast = solids ? skeleton.solid : skeleton.hull;
        // A shape that is not convex has no solid to cast, so it adds no limit in the solids pass.
        if (cast == nullptr)
            continue;
        const btTransform start = from * skeleton.local;
        const btTransform end = to * skeleton.local;
        btVector3 min, max, endMin, endMax;
        cast->getAabb(start, min, max);
        cast->getAabb(end, endMin, endMax);
        // The union of the start and end boxes covers all places between them, since the cast
        // keeps its orientation along the way.
        min.setMin(endMin);
        max.setMax(endMax);
        Candidates candidates(nxkit::CurrentAllocator());
        m_broadphasePairCache->aabbTest(min, max, candidates);
        EarliestImpact impact(end.getOrigin() - start.getOrigin(), allowed);
        // Starting from the best fraction so far lets a later skeleton shorten the result but
        // never lengthen it.
        impact.m_closestHitFraction = fraction;
        for (btCollisionObject* object : candidates.objects)
        {
            if (object == &body || !object->hasContactResponse() || !body.checkCollideWith(object))
                continue;
            const btCollisionShape* shape = object->getCollisionShape();
            // Bodies are compounds of their actors' shapes; each child is met or passed on its own.
            const btCompoundShape* compound =
                shape->isCompound() ? static_cast<const btCompoundShape*>(shape) : nullptr;
            const int children = compound != nullptr ? compound->getNumChildShapes() : 1;
            for (int c = 0; c < children; ++c)
            {
                const btCollisionShape* child = compound != nullptr ? compound->getChildShape(c) : shape;
                const NxShape* other = KitShapeOf(child);
                if (other == nullptr || !SkeletonMeets(*skeleton.shape, *other))
                    continue;
                const btTransform placed = compound != nullptr
                                               ? object->getWorldTransform() * compound->getChildTransform(c)
                                               : object->getWorldTransform();
                // The basis must be set before the query, because the callback uses it to turn
                // this child's local normals into world space.
                impact.m_ShapeBasis = placed.getBasis();
                btCollisionWorld::objectQuerySingle(cast, start, end, object, child, placed, impact, allowed);
            }
        }
        fraction = std::min(fraction, impact.m_closestHitFraction);
    }
    return fraction;
}

void SweptDynamicsWorld::integrateTransforms(btScalar timeStep)
{
    // The loop runs before any body is moved, so each sweep sees the other objects where they
    // stood at the start of the step.
    m_Clamps.clear();
    for (const SweptBody& swept : m_SweptBodies)
    {
        btRigidBody& body = *swept.body;
        if (!body.isActive() || body.isStaticOrKinematicObject())
            continue;
        btTransform predicted;
        body.predictIntegratedTransform(timeStep, predicted);
        const btVector3 motion = predicted.getOrigin() - body.getWorldTransform().getOrigin();
        // Written as a negated comparison, this also skips a body whose motion is not a number. A
        // motion exactly equal to the threshold is not swept.
        if (!(motion.length() > swept.motionThreshold))
            continue;
        // The body's turn in the step is not swept.
        predicted.setBasis(body.getWorldTransform().getBasis());
        btScalar fraction =
            SweepFraction(body, swept.skeletons, swept.count, body.getWorldTransform(), predicted, false);
        if (fraction >= 1.0f)
            continue;
        // The skeleton would meet something: the body stops where its shapes first touch.
        fraction = std::min(fraction, SweepFraction(body, swept.skeletons, swept.count, body.getWorldTransform(),
                                                    predicted, true));
        Clamp clamp{&body, btTransform()};
        // Predicting again over the shortened time cuts the turn as well as the travel: a fraction
        // of 0.4 in a step of 0.02 s gives the pose after 0.008 s. The velocity is left as it is.
        // Where no solid could be cast, the hull's own fraction decides.
        body.predictIntegratedTransform(timeStep * fraction, clamp.transform);
        m_Clamps.push_back(clamp);
    }
    // The clamps have to follow Bullet's integration, which would otherwise carry the bodies on to
    // the end of their full motion.
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    for (const Clamp& clamp : m_Clamps)
        clamp.body->proceedToTransform(clamp.transform);
    m_Clamps.clear();
}
