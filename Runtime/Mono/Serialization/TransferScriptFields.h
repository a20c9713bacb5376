// The script fields of one managed instance in each transfer kind: the class's cached command
// list of the kind (or a temporary one without a cache record) run on the instance.
#pragma once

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
