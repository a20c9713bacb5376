// The managed argument of the 3D collision messages: a Collision record seen from the side the
// message goes to.
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

#include "Runtime/Core/Math/Vector3f.h"

struct Collision;

/// The managed ContactPoint, 40 bytes here: point, normal, this collider, the other collider.
struct ScriptingContactPoint {
    Vector3f point;
    Vector3f normal;
    ScriptingObjectPtr thisCollider;
    ScriptingObjectPtr otherCollider;
};

/// Side 1 (flipped) sees side 0's rigidbody and collider, the relative velocity as stored and every
/// contact's normal turned round with its colliders swapped; side 0 sees side 1's, the velocity
/// turned round and the contacts as stored. Null without the managed classes.
ScriptingObjectPtr CollisionToScripting(const Collision& record);
