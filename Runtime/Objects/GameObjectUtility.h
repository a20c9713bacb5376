// The one path by which components are added (with the requirement, conflict, multiple and
// script checks) and the one path by which objects are destroyed immediately (with the removal
// check and the refusals that keep the object model sound), plus the display names of
// components and objects. Main thread only.
#pragma once

#include <vector>

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Objects/ScriptComponentSupport.h"

class Component;
class GameObject;
class Object;

/// One component that an AddComponent call creates; the script class is null for native classes.
struct AddComponentEntry {
    int classID;
    ScriptClassHandle scriptClass;
};
typedef std::vector<AddComponentEntry> AddComponentList;

/// Adds the component and, first, every component it requires. Null when a check refuses or a
/// required component cannot be added: then nothing stays added and `error` (when given) holds
/// the reason.
Component* AddComponent(GameObject& gameObject, int classID, ScriptClassHandle scriptClass, EngineString* error);
/// Produces, attaches and wakes one component without any check.
Component* AddComponentUnchecked(GameObject& gameObject, int classID, ScriptClassHandle scriptClass,
                                 EngineString* error);
/// AddComponent by a native class name (a leading "OrvelEngine." is ignored) or a script class name.
Component* AddComponentByName(GameObject& gameObject, const char* name, EngineString* error);
/// The checks of AddComponent; fills the add list, requirements before what needs them.
bool CanAddComponent(GameObject& gameObject, int classID, ScriptClassHandle scriptClass, AddComponentList& addList,
                     AddComponentList& pending, EngineString* error);
/// Whether the component may leave its game object; replacementClassID (or -1) is a class that
/// takes its place for script requirements. `error` receives the reason (emptied on success).
bool CanRemoveComponent(Component& component, int replacementClassID, EngineString* error);

/// Destroys the object now unless a rule forbids it (each refusal is logged); `force` skips
/// the removal check of components. A game object goes with its whole hierarchy.
void DestroyObjectImmediateChecked(Object* object, bool force = false);
/// Deactivates, prepares and destroys the game object, its components and its descendants.
void DestroyGameObjectHierarchy(GameObject& gameObject);

/// The class name, or a script's class name followed by " (Script)".
EngineString GetComponentDisplayName(Component& component);
/// "name (type)"; "null" for no object.
EngineString GetObjectDescription(Object* object);
