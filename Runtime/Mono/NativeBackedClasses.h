// Managed classes that own one native record each (AnimationCurve, Gradient, RectOffset,
// GUIStyle, GUIStyleState): the record's pointer is the instance's first field, set by the parameterless
// constructor's internal call and freed by the finalizer's (those calls are the classes' bindings
// in Runtime/ScriptBindings). Any attached thread may call these.
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

/// The record pointer stored in the instance's first field; null for a null instance.
void* GetNativeRecordOfScriptingObject(ScriptingObjectPtr instance);
void SetNativeRecordOfScriptingObject(ScriptingObjectPtr instance, void* record);

/// The instance's record, made (default) and stored first when the instance has none, as for an
/// instance allocated without its constructor. Null only for a null instance.
template <class Record>
Record* GetOrCreateNativeRecord(ScriptingObjectPtr instance);

/// Replaces the instance's record by a new default one (the constructor's internal call).
template <class Record>
void InitNativeRecordOfScriptingObject(ScriptingObjectPtr instance);
/// Frees the instance's record and clears its field (the finalizer's internal call), so a second
/// clean-up or a later call finds no record instead of freed memory.
template <class Record>
void CleanupNativeRecordOfScriptingObject(ScriptingObjectPtr instance);

/// The instance's record for an internal call on it; raises the null-reference error "GetRef"
/// and gives null when the instance has none.
template <class Record>
Record* GetNativeRecordForBinding(ScriptingObjectPtr instance);

/// How many records of the type (RectOffset, GUIStyle, GUIStyleState) the instances hold now:
/// made by their set-up and not yet freed by their clean-up.
template <class Record>
int GetLiveNativeRecordCount();

/// A new instance of the class with its parameterless constructor run (which creates the record).
ScriptingObjectPtr NewNativeBackedInstance(ScriptingClassPtr klass);
