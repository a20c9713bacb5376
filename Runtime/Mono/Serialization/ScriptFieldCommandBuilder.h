// Building the command list of one script class for one transfer kind: which fields take part
// and in which order (base classes first), the converter each field gets, nested serializable
// classes inline, and the serialization callbacks around a class's own fields.
#pragma once

#include "Runtime/Mono/Serialization/ScriptFieldCommand.h"

/// The deepest walk level whose class, array and list fields still get commands is 7.
constexpr int kScriptFieldMaxDepth = 8;

/// Appends the commands of `klass` walked at `depth` with `key`. A base-class pass adds no
/// callback commands.
void BuildScriptFieldCommands(ScriptingClassPtr klass, const CommonScriptingClasses& common, int depth,
                              ScriptFieldTransferKey key, ScriptFieldCommandList& list, bool baseClassPass = false);

/// The field rule; sets the description's meta flags to 0x800.
bool IsScriptFieldSerialized(ScriptFieldCommandList& list, ScriptingClassPtr walkedClass, int depth,
                             ScriptFieldDescription& description, const CommonScriptingClasses& common);

/// A one-dimensional array class, or the core library's generic list.
bool IsArrayOrListClass(ScriptingClassPtr klass);
/// Serializable, concrete, not an interface or generic parameter, from a loaded script assembly.
bool IsSerializableNestedClass(ScriptingClassPtr klass);

/// The element class of an array class or of a generic list's backing array; null otherwise.
ScriptingClassPtr GetArrayOrListElementClass(ScriptingClassPtr klass);

/// Adds the callback command of `interfaceMethod` as `klass` implements it, unless `klass` is a
/// value type or does not implement `callbackInterface`.
void AddSerializationCallbackCommand(ScriptingMethodPtr interfaceMethod, ScriptingClassPtr callbackInterface,
                                     ScriptingClassPtr klass, ScriptFieldCommandList& list, bool after,
                                     bool before, ScriptFieldTransferKind kind);

/// The converter choice of a field that passed the field rule.
void AddScriptFieldCommand(ScriptFieldDescription& description, ScriptFieldCommandList& list);
void AddScriptArrayFieldCommand(ScriptFieldDescription& description, ScriptFieldCommandList& list);
void AddNestedClassCommands(ScriptFieldDescription& description, ScriptFieldCommandList& list);
void AddNestedClassArrayCommands(ScriptFieldDescription& description, ScriptingClassPtr elementClass,
                                 ScriptFieldCommandList& list);

/// Callback converters of each kind: write calls "before", read calls "after", remap calls
/// "before" and, when the transfer writes back, "after"; the type tree calls neither.
ScriptFieldConverter GetScriptFieldCallbackConverter(ScriptFieldTransferKind kind);
