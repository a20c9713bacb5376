// Small helpers through which the engine touches the managed runtime: arrays, object creation,
// GC handles, class, method and field queries and default constructors. Stateless; any thread
// attached to the runtime may call them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Mono/ScriptingTypes.h"

// Arrays. The accessors do no bounds tests; callers test.
int GetScriptingArraySize(ScriptingArrayPtr array);
int GetScriptingArraySizeOrZero(ScriptingArrayPtr array);
void* GetScriptingArrayElementAddress(ScriptingArrayPtr array, int index, size_t elementSize);

template <class T>
T GetScriptingArrayElement(ScriptingArrayPtr array, int index)
{
    return *static_cast<T*>(GetScriptingArrayElementAddress(array, index, sizeof(T)));
}

template <class T>
void SetScriptingArrayElement(ScriptingArrayPtr array, int index, T value)
{
    *static_cast<T*>(GetScriptingArrayElementAddress(array, index, sizeof(T))) = value;
}

// Objects and handles.
/// A new object of the class in the current domain; no constructor runs.
ScriptingObjectPtr NewScriptingObject(ScriptingClassPtr klass);
ScriptingGCHandle ScriptingGCHandleNewPinned(ScriptingObjectPtr object);
void ScriptingGCHandleFree(ScriptingGCHandle handle);
ScriptingObjectPtr ScriptingGCHandleGetTarget(ScriptingGCHandle handle);
/// True when the object is a boxed bool whose value is true.
bool UnboxBool(ScriptingObjectPtr object);
/// The reflection type object of the class; null for null.
ScriptingObjectPtr GetSystemTypeOfClass(ScriptingClassPtr klass);
/// Bindings that return no object return this.
inline ScriptingObjectPtr ScriptingNullObject() { return nullptr; }

// Classes.
const char* GetScriptingClassName(ScriptingClassPtr klass);
const char* GetScriptingClassNamespace(ScriptingClassPtr klass);
/// The file name of the class's image (assembly).
const char* GetScriptingClassImageName(ScriptingClassPtr klass);
ScriptingClassPtr GetScriptingClassParent(ScriptingClassPtr klass);
ScriptingClassPtr GetScriptingClassOfObject(ScriptingObjectPtr object);
ScriptingClassPtr GetScriptingClassOfField(ScriptingFieldPtr field);
bool IsScriptingClassEnum(ScriptingClassPtr klass);
/// Interfaces included; a class counts as its own subclass.
bool ScriptingClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base);
bool ScriptingClassHasAttribute(ScriptingClassPtr klass, ScriptingClassPtr attribute);
bool ScriptingFieldHasAttribute(ScriptingClassPtr klass, ScriptingFieldPtr field, ScriptingClassPtr attribute);
bool ScriptingMethodHasAttribute(ScriptingRuntimeMethodPtr method, ScriptingClassPtr attribute);
/// The core library's generic list of one type parameter.
bool IsGenericListClass(ScriptingClassPtr klass);
/// The item array field of such a list.
ScriptingFieldPtr GetGenericListItemsField(ScriptingClassPtr klass);
/// Public access: (flags & 0xF) == 6.
inline bool IsPublicFieldAttributes(uint32_t flags) { return (flags & 0xF) == 6; }

// Methods.
bool IsScriptingMethodInstance(const ScriptingMethod* method);
ScriptingClassPtr GetScriptingMethodReturnClass(const ScriptingMethod* method);
/// The scripting type of the first parameter, through the type registry; null without one.
ScriptingTypePtr GetScriptingMethodFirstParameterType(const ScriptingMethod* method);
/// The registry record of the object's override of a virtual method.
ScriptingMethodPtr GetScriptingMethodOverride(ScriptingObjectPtr object, const ScriptingMethod* method);
/// Every method of the class and its bases as registry records.
void GetScriptingClassMethods(ScriptingClassPtr klass, std::vector<ScriptingMethodPtr>& methods, int flags = 0);
ScriptingTypePtr GetScriptingTypeOfSystemType(ScriptingObjectPtr systemType);

// Construction.
/// Runs the class's first parameterless ".ctor" on the object; without one nothing runs.
void CallDefaultConstructor(ScriptingObjectPtr object, ScriptingExceptionPtr* exceptionOut);
/// The same for a non-null object, logging a thrown exception without context.
void RunDefaultConstructor(ScriptingObjectPtr object);
/// The reference stored in a class-typed field; when null a new object of the field's class is
/// made and constructed (and stored when `store` is set). `isUnboxedValue` tells that `object`
/// points at a value type's data rather than at a managed object.
ScriptingObjectPtr GetOrCreateFieldObject(ScriptingFieldPtr field, void* object, bool isUnboxedValue, bool store);
