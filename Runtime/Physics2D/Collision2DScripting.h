// The managed argument of the 2D collision messages: a Collision2D seen from the receiving side.
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

struct Collision2D;

/// The other body and collider, the contact points with a normal toward the receiver and the
/// receiver's velocity relative to the other (side A while the record is flipped, else side B's
/// view of A). Null without the managed classes.
ScriptingObjectPtr ConvertCollision2DToScripting(const Collision2D& record);
/// The same for the native record a collision message carries (the scripting bridge's converter).
ScriptingObjectPtr ConvertCollision2DMessage(void* record);
