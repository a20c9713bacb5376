// Fixture of the kit's joint tests: a scene whose joint-break notifications are recorded, dynamic
// balls, frames of a joint to the world, and fixed steps.
#pragma once

#include <vector>

#include "Platform/PhysX/NxJoint.h"
#include "Platform/PhysX/NxUserReports.h"
#include "Platform/PhysX/tests/KitTestSupport.h"

inline constexpr float kJointTestStep = kStep;

class BreakRecorder : public NxUserNotify {
public:
    bool onJointBreak(float impulse, NxJoint& joint) override
    {
        breaks.push_back({impulse, &joint, joint.getState()});
        return release;
    }
    void onWake(NxActor**, uint32_t) override {}
    void onSleep(NxActor**, uint32_t) override {}

    struct Break {
        float impulse;
        NxJoint* joint;
        NxJointState state;
    };
    std::vector<Break> breaks;
    bool release = true;
};

class JointTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        scene->setUserNotify(&notify);
    }

    /// A dynamic sphere of radius 0.1 and the mass at the position.
    NxActor* Ball(const Vector3f& position, float mass = 1.0f, bool gravity = true)
    {
        NxSphereShapeDesc sphere;
        sphere.radius = 0.1f;
        NxBodyDesc body;
        body.mass = mass;
        if (!gravity)
            body.flags |= NX_BF_DISABLE_GRAVITY;
        NxActorDesc desc;
        desc.globalPose.position = position;
        desc.body = &body;
        desc.shapes.push_back(&sphere);
        NxActor* actor = scene->createActor(desc);
        if (actor != nullptr)
            actor->updateMassFromShapes(0.0f, mass);
        return actor;
    }

    /// Frames of a joint of actor 0 to the world at the world anchor with the world axis; actor 0
    /// is unrotated, so its frame is the same one relative to its position.
    static void ToWorld(NxJointDesc& desc, NxActor* actor, const Vector3f& anchor, const Vector3f& axis,
                        const Vector3f& normal)
    {
        desc.actor[0] = actor;
        desc.actor[1] = nullptr;
        desc.localAnchor[0] = anchor - actor->getGlobalPosition();
        desc.localAnchor[1] = anchor;
        desc.localAxis[0] = desc.localAxis[1] = axis;
        desc.localNormal[0] = desc.localNormal[1] = normal;
    }

    void Step(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            scene->simulate(kJointTestStep);
            scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
        }
    }

    static Vector3f WorldAnchor(const NxJoint& joint, int index) { return NxJointFrame(joint.Common(), index).position; }

    BreakRecorder notify;
};
