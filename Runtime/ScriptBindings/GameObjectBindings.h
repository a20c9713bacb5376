// The internal calls of the managed GameObject, and the tag name both game objects and
// components hand to scripts.
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

class GameObject;

/// The name of the game object's tag; a tag number without one raises OrvelException and gives
/// null.
ScriptingStringPtr GameObjectTagNameOrRaise(GameObject& gameObject);

/// Registers them while the scripting runtime runs. Main thread.
void RegisterGameObjectBindings();
