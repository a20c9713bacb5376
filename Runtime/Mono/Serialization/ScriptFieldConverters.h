// The converters of script fields for the binary read, binary write and reference-remap
// transfers: single fields (values, strings, engine value types, native-backed classes, object
// references, nested classes and structs), and the reference lookup they share with the array
// converters. They run on the transfer's thread, which is attached to the runtime.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Mono/Serialization/ScriptFieldCommand.h"

/// The managed object to store for a read or remapped reference: null for ID 0, for an object
/// that is neither loaded nor loadable, for a script component without managed instance and for
/// a wrapper that is not of `expectedClass` (or derived from it). `loadFlag` is the transfer's
/// loading-thread flag: the map lookup then takes the object lock and a miss reads the object on
/// the calling thread.
ScriptingObjectPtr InstanceIDToScriptingObject(int32_t instanceID, bool loadFlag, ScriptingClassPtr expectedClass);

/// Stores a managed reference into a field or element slot.
void StoreScriptingReference(void* slot, ScriptingObjectPtr value);

/// Fewest stream bytes a field of the role takes (a count for strings, a PPtr for references).
size_t GetScriptFieldRoleMinimumByteSize(ScriptFieldRole role);
/// Fewest stream bytes the read commands of a range take: what bounds the element count of an
/// array of nested classes (nested commands are counted inline, array fields by their count only).
size_t GetScriptFieldCommandsMinimumReadSize(const ScriptFieldCommand* first, size_t count);
