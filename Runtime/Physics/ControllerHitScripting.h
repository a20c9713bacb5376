// The managed argument of "OnControllerColliderHit": a ControllerColliderHit made from a hit of
// the controller's move.
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

class CharacterController;
struct ControllerHit;

/// Fields in order: controller, collider, point, normal, move direction, move length, push flag 0.
/// Null without the scripting runtime or the managed class.
ScriptingObjectPtr ControllerHitToScripting(CharacterController& controller, const ControllerHit& hit);
