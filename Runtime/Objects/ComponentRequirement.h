// Which component classes need, exclude or may repeat beside each other on one game object:
// three tables built from class names on the first query and again whenever the class table has
// changed since, consulted by the adding and removal checks. Main thread only.
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"

class GameObject;

/// The classes the class requires, ascending, without duplicates.
const dynamic_array<int>& GetRequiredComponentClasses(int classID);
/// The classes the class conflicts with, ascending; a component conflicts when it derives from one.
const dynamic_array<int>& GetConflictingComponents(int classID);
/// Whether the class may occur more than once on a game object.
bool IsMultipleComponentAllowed(int classID);
/// False when the object already has a component derived from the class and the class may occur
/// once; otherwise whether no existing component conflicts with the class.
bool CanAddAnotherComponentOfClass(GameObject& gameObject, int classID);

/// Start-up and clean-up of the tables (registered as runtime callbacks of order 0).
void CreateComponentRequirementTables();
void DestroyComponentRequirementTables();
