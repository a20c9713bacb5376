// What scripts do with engine objects as a whole: destroy them (at once disabling behaviours),
// create script objects without a game object, and find every object of a type. Main thread.
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

class Object;

/// Refused outside play mode. A delay of 0 or less disables the behaviour, or the behaviours of
/// a game object and of its direct children, at once; the destruction follows the delay.
void DestroyObjectFromScripting(Object* object, float delay);
/// A new script object of the type's class, awake; null without a class.
ScriptingObjectPtr CreateScriptableObjectFromType(ScriptingObjectPtr systemType);
/// Gives an instance made with `new` its native object (with a warning); nothing for one the
/// engine made.
void CreateScriptableObjectForInstance(ScriptingObjectPtr instance);

enum FindObjectsMode {
    /// Scene objects only: no assets from files, hidden objects or inactive game objects.
    kFindActiveSceneObjects = 1,
    /// Every live object of the type.
    kFindAnyObject = 2
};
/// A managed array of the type's wrappers in instance-ID order; null with an error for a type
/// that is not an engine object type.
ScriptingArrayPtr FindAllObjectsOfType(ScriptingObjectPtr systemType, int mode);
