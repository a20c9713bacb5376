// The link between an engine object and its one managed wrapper: the wrapper's instance ID and
// cached native pointer, creating and attaching wrappers under the object lock, the liveness
// test by which a destroyed object's wrapper equals null, and the managed class to native class
// ID mapping. Attaching may run on any attached thread; the rest on the main thread.
#pragma once

#include <cstdint>

#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Objects/Object.h"

/// The wrapper fields are looked up by name once per managed class and thread; a reload of the
/// assemblies forgets them. The count is of every by-name field lookup made for them.
void ForgetScriptingWrapperFields();
uint64_t GetScriptingWrapperFieldLookupCount();

/// 0 / null for a null wrapper.
int GetInstanceIDFromScriptingWrapper(ScriptingObjectPtr wrapper);
void* GetCachedPtrFromScriptingWrapper(ScriptingObjectPtr wrapper);
void SetInstanceIDOfScriptingWrapper(ScriptingObjectPtr wrapper, int instanceID);
void SetCachedPtrOfScriptingWrapper(ScriptingObjectPtr wrapper, void* object);

/// The engine object the wrapper caches when it is a T or derives from one; null otherwise.
template <class T>
T* GetCachedObjectFromScriptingWrapper(ScriptingObjectPtr wrapper)
{
    Object* object = static_cast<Object*>(GetCachedPtrFromScriptingWrapper(wrapper));
    if (object == nullptr || !object->IsDerivedFrom(T::kClassID))
        return nullptr;
    return static_cast<T*>(object);
}

/// The live engine object behind a wrapper: the cached pointer, else the object its instance ID
/// names (a script component only through its cached pointer). Null for a null or destroyed
/// wrapper.
Object* ScriptingObjectToEngineObject(ScriptingObjectPtr wrapper);

/// The wrapper's object when it is a T or derives from one; null otherwise, raising nothing.
/// The class test runs on a cached pointer too: a wrapper attached to an object of another
/// class gives null instead of that object read as a T.
template <class T>
T* ScriptingObjectToObject(ScriptingObjectPtr wrapper)
{
    Object* object = ScriptingObjectToEngineObject(wrapper);
    if (object == nullptr || !object->IsDerivedFrom(T::kClassID))
        return nullptr;
    return static_cast<T*>(object);
}

/// Raises System.NullReferenceException (empty message) when the wrapper has no live T; the
/// caller then returns at once.
void RaiseNullExceptionForMissingObject();
template <class T>
T* ScriptingObjectToObjectRef(ScriptingObjectPtr wrapper)
{
    T* object = ScriptingObjectToObject<T>(wrapper);
    if (object == nullptr)
        RaiseNullExceptionForMissingObject();
    return object;
}

/// The object's wrapper, made on first demand from the managed class of its class ID; null for
/// null, for a script component without managed instance and for classes without one.
ScriptingObjectPtr GetScriptingWrapperForObject(Object* object);
/// The wrapper the object keeps: an existing one wins (the new one is left to the collector).
ScriptingObjectPtr AttachScriptingWrapper(ScriptingObjectPtr wrapper, Object* object);
/// The wrapper of the object an instance ID names (loading it when it lives in a file).
ScriptingObjectPtr GetScriptingWrapperForReference(int instanceID);
bool IsScriptingObjectAlive(ScriptingObjectPtr wrapper);
/// Dead or null wrappers count as null; otherwise equal instance IDs.
bool CompareBaseObjects(ScriptingObjectPtr a, ScriptingObjectPtr b);
/// The native class ID of the class or its nearest ancestor named after an engine class; a
/// script class always gives 114; -1 outside the engine's Object.
int GetClassIDForScriptingClass(ScriptingClassPtr klass);

/// The wrapper of a native record that is not an engine object: the target of the record's
/// handle, or a new object of the class pinned by a new handle and holding the record's address
/// in the first field of its layout (a base class's field when a base class declares one).
ScriptingObjectPtr GetOrCreateHandleWrapper(ScriptingGCHandle& handle, void* record, ScriptingClassPtr klass);
