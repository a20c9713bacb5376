// The script fields of one managed instance in each transfer kind: the class's cached command
// list of the kind (or a temporary one without a cache record) run on the instance.
#pragma once

#include <cstdint>

#include "Runtime/Mono/ScriptingTypes.h"

class BinaryReadTransfer;
class BinaryWriteTransfer;
class PPtrRemapTransfer;
class TypeTreeTransfer;
class MonoScriptCache;

void TransferScriptFieldsWrite(BinaryWriteTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                               MonoScriptCache* cache);
void TransferScriptFieldsRead(BinaryReadTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                              MonoScriptCache* cache);
void TransferScriptFieldsRemap(PPtrRemapTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                               MonoScriptCache* cache);
void TransferScriptFieldsTypeTree(TypeTreeTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                                  MonoScriptCache* cache);

/// The node of a string as script data describes it: "string" holding an "Array" (flags 1) of
/// "char", aligned after the Array node. The binary transfers align after the string instead,
/// which lands on the same byte.
void TransferScriptStringTypeTree(TypeTreeTransfer& transfer, const char* name, uint32_t metaFlags,
                                  const void* address);
