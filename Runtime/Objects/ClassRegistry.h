// The class table: one RTTI record per registered class, the per-class registration hooks that
// decide which classes exist, and the hook walks of start-up and shut-down. The lookups and the
// derived-class table are Object's static operations (Object.h).
#pragma once

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Objects/Object.h"

struct RTTI {
    /// Null for Object (and for a class whose base is not registered).
    RTTI* base;
    /// Null for Object; abstract classes have one that returns null.
    ObjectFactory factory;
    int classID;
    EngineString className;
    int size;
    bool isAbstract;
};

typedef void (*ClassRegistrationFunction)();

struct ClassRegistrationHook {
    ClassRegistrationFunction registerClass;
    ClassRegistrationFunction initialize;
    ClassRegistrationFunction postInitialize;
    ClassRegistrationFunction cleanup;
};

/// Records the class's functions under its ID (any may be null). A second hook for one ID logs
/// "ClassID: %d is already registered. ClassID's have to be unique" and replaces the first.
void AddClassRegistrationHook(int classID, ClassRegistrationFunction registerClass, ClassRegistrationFunction initialize,
                              ClassRegistrationFunction postInitialize, ClassRegistrationFunction cleanup);
/// Each non-null initialise function, in ascending class ID.
void CallInitializeClassHooks();
void CallPostInitializeClassHooks();
/// Each non-null clean-up function in ascending class ID, then frees the hook table.
void CallClassCleanupHooks();
/// Number of hook entries (the highest class ID added plus one).
int GetClassRegistrationHookCount();

/// Tests only: forgets every class, hook and the derived table.
void ResetClassRegistryForTests();

/// Registration of the root class; the registration functions of its direct subclasses call it.
void RegisterClass_Object();

/// Factory of a concrete class: the object under the label (16-byte aligned), unregistered.
template <class T>
Object* CreateObjectOfClass(MemoryLabel label, int creationMode)
{
    return ORVEL_NEW(T, label)(label);
}

/// Factory of an abstract class: creates nothing.
Object* CreateNothing(MemoryLabel label, int creationMode);
