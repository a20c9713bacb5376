// Looking up components by a System.Type naming an engine class or a script class, on one game
// object, its children or its parents, and calling script methods by name on the script
// components of game objects. Main thread only.
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

class Component;
class GameObject;
class MonoScript;

/// Class ID of the engine class a type names, with the script class for a type that names
/// none (class ID -1).
struct ComponentSearchType {
    int classID = -1;
    ScriptingClassPtr scriptClass = nullptr;
};
ComponentSearchType ResolveComponentSearchType(ScriptingClassPtr klass);
/// Whether entry `index` of the game object's component list matches.
bool ComponentEntryMatches(GameObject& gameObject, int index, const ComponentSearchType& search);

/// The first component of the class; for MonoBehaviour the first script component whose script
/// class is the script's class or derives from it, null when no script (or a script without a
/// class) is given.
Component* QueryComponentOfClassOrScript(GameObject& gameObject, int classID, MonoScript* script);

/// The wrapper of the first matching component, or null; a null type raises the argument
/// exception "Type cannot be null.".
ScriptingObjectPtr GetComponentOfType(GameObject& gameObject, ScriptingObjectPtr systemType);
/// A managed array of the matching components' wrappers of the object, its subtree (recursive)
/// or its ancestors (recursive and searchParents), skipping inactive objects unless asked.
ScriptingArrayPtr GetComponentsOfType(GameObject& gameObject, ScriptingObjectPtr systemType,
                                      bool useSearchTypeAsArrayReturnType, bool recursive, bool includeInactive,
                                      bool searchParents);
/// By engine class name or script class name.
ScriptingObjectPtr GetComponentByName(GameObject& gameObject, const char* name);

/// Calls the method on every script component of an active game object (disabled ones too);
/// whether one had it. Stops when a call destroys the game object.
bool SendMessageToGameObject(GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument);
/// The game object, then each child's subtree depth-first.
bool BroadcastMessageToHierarchy(GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument);
/// The game object, then each ancestor up to the root.
bool SendMessageUpwardsToParents(GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument);
