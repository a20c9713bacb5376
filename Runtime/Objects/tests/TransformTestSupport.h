// Fixture of the Transform and activation tests: game objects with a reset Transform, detached
// transforms, the change flags OnTransformChanged delivered, and approximate comparisons.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/tests/GameObjectTestSupport.h"

const float kHalfPi = 1.5707964f;

/// The rotation by `radians` about `axis` (of any length).
inline Quaternionf AxisAngle(const Vector3f& axis, float radians)
{
    const Vector3f unit = Normalize(axis);
    const float s = std::sin(radians * 0.5f);
    return Quaternionf(unit.x * s, unit.y * s, unit.z * s, std::cos(radians * 0.5f));
}

class TransformTest : public GameObjectTest {
protected:
    /// Recording component A handles OnTransformChanged.
    void RegisterHandlers() override;

    /// A game object (inactive) with a reset Transform, made a child of `parent` with its local
    /// values kept when one is given.
    Transform* NewObjectWithTransform(const char* name, Transform* parent = nullptr);
    /// A game object with a Transform that is active in the hierarchy.
    Transform* NewActiveObjectWithTransform(const char* name, Transform* parent = nullptr);
    /// A reset Transform without a game object.
    Transform* NewDetachedTransform();
    /// The flags of every OnTransformChanged that reached the receiver, in order.
    std::vector<int> ChangeFlagsSeenBy(const Object* receiver) const;

    LogRecorder log;
};

void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance = 1e-5f);
/// Equal rotations up to the sign of the quaternion.
void ExpectSameRotation(const Quaternionf& actual, const Quaternionf& expected, float tolerance = 1e-5f);
void ExpectNear(const Matrix4x4f& actual, const Matrix4x4f& expected, float tolerance = 1e-5f);
