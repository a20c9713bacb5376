// The Bullet world of a scene's dynamics with the kit's continuous collision detection: a moving
// body whose shapes carry skeletons sweeps each skeleton along the body's motion of the step
// before Bullet moves it, and a skeleton that would meet a solid shape on the way stops the body
// where its own shapes first touch what they meet (so that a wall thinner than the shape holds
// it on the near side, where the next step's contacts stop it). Bullet's own continuous
// detection does not apply here, for it sweeps only bodies of one convex shape and one sphere. A
// skeleton meets the shapes of static actors, and those of other moving or kinematic actors
// only when its shape asks for dynamic-dynamic detection; triggers, shapes of the same actor,
// groups that do not collide and pairs a joint keeps apart are passed by. The sweep is linear:
// the body's turn in the step is not swept. Main thread only.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "Platform/PhysX/NxKitServices.h"

class NxShape;

/// One skeleton a moving body sweeps: its hull in the body's (mass) frame, its kit shape, and the
/// shape's own convex Bullet shape (null when it is not convex).
struct SweptSkeleton {
    btConvexHullShape* hull;
    btTransform local;
    NxShape* shape;
    const btConvexShape* solid;
};

class SweptDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    SweptDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                       btCollisionConfiguration* configuration, NxUserAllocator& allocator);

    /// The body sweeps these skeletons (the caller keeps them) whenever its centre moves more than
    /// the threshold in a step; a body listed already gets the new list.
    void SetSweptBody(btRigidBody& body, const SweptSkeleton* skeletons, size_t count, float motionThreshold);
    /// The body sweeps nothing any more.
    void RemoveSweptBody(const btRigidBody& body);

    /// The smallest fraction of the linear motion of the body's skeletons (or, with `solids`,
    /// of their shapes' own convex shapes) from `from` to `to` (world transforms of the body) at
    /// which one of them meets a shape it may meet; 1 for none.
    btScalar SweepFraction(const btRigidBody& body, const SweptSkeleton* skeletons, size_t count,
                           const btTransform& from, const btTransform& to, bool solids) const;

protected:
    /// Bullet's integration, then every swept body whose skeletons met something on the way is
    /// put where the first of them touched.
    void integrateTransforms(btScalar timeStep) override;

private:
    struct SweptBody {
        btRigidBody* body;
        const SweptSkeleton* skeletons;
        size_t count;
        float motionThreshold;
    };
    struct Clamp {
        btRigidBody* body;
        btTransform transform;
    };
    nxkit::Array<SweptBody> m_SweptBodies;
    nxkit::Array<Clamp> m_Clamps;
};
