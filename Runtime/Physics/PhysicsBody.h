// The physics manager's view of one rigidbody: its actor and transform, its place in the depth
// buckets that order the write-back, and its interpolation record. The rigidbody component owns
// one and links it into the manager while it is active.
#pragma once

#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"

class NxActor;
class Transform;
struct PhysicsBody;

enum RigidbodyInterpolation { kNoInterpolation = 0, kInterpolate = 1, kExtrapolate = 2 };

struct RigidbodyInterpolationNode {
    Vector3f previousPosition;
    Quaternionf previousRotation = Quaternionf::identity;
    /// Non-zero while the rigidbody was moved through its transform since the last fixed step.
    int skip = 0;
    PhysicsBody* body = nullptr;
    ListNode<RigidbodyInterpolationNode> node;
};

struct PhysicsBody {
    NxActor* actor = nullptr;
    Transform* transform = nullptr;
    int interpolation = kNoInterpolation;
    /// Set when the body was moved kinematically through its transform; the step then leaves the
    /// transform as it is.
    bool movedThroughTransform = false;
    ListNode<PhysicsBody> orderingNode;
    RigidbodyInterpolationNode interpolationNode;

    PhysicsBody()
    {
        orderingNode.SetOwner(this);
        interpolationNode.body = this;
        interpolationNode.node.SetOwner(&interpolationNode);
    }
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;
};
