// The object model's entry points that take managed arguments: tag names given as managed
// strings, and components added by class name or by System.Type. Main thread only.
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

class GameObject;

/// The tag number of the name; an undefined name raises OrvelException "Tag: %s is not
/// defined!" and gives -1, after which the caller returns at once.
int TagFromScriptingString(ScriptingStringPtr name);

/// AddComponentByName; the new component's wrapper, or null with the refusal logged as a
/// warning with the game object as context.
ScriptingObjectPtr AddComponentFromScriptByName(GameObject& gameObject, const char* className);

/// A script type adds a script component of that class, an engine type the native component of
/// the class of the same name; a type that names neither is refused. The new component's
/// wrapper, or null with the refusal logged as a warning with the game object (while it lives)
/// as context.
ScriptingObjectPtr AddComponentFromScriptByType(GameObject& gameObject, ScriptingObjectPtr systemType);
