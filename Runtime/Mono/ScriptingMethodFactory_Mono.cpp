// Method records made from the runtime's methods and signatures.
#include "Runtime/Mono/ScriptingMethodFactory_Mono.h"

#include <cstring>

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingExceptionLog.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingRuntime.h"

namespace {

// The direct path is taken for methods returning nothing, a boolean or a reference; any other
// value would come back unboxed, so those methods go through the runtime's invoke.
bool DirectReturnOf(MonoMethodSignature* signature, ScriptingDirectReturn& kind)
{
    MonoType* returnType = mono_signature_get_return_type(signature);
    if (returnType == nullptr || mono_type_get_type(returnType) == MONO_TYPE_VOID)
        kind = kScriptingDirectReturnNone;
    else if (mono_type_get_type(returnType) == MONO_TYPE_BOOLEAN && !mono_type_is_byref(returnType))
        kind = kScriptingDirectReturnBoolean;
    else if (mono_type_is_reference(returnType))
        kind = kScriptingDirectReturnObject;
    else
        return false;
    return true;
}

}

ScriptingMethodPtr ScriptingMethodFactory_Mono::FindMethod(ScriptingClassPtr klass, const char* name, int flags)
{
    if (klass == nullptr || name == nullptr)
        return nullptr;
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
    {
        if (std::strcmp(mono_method_get_name(method), name) != 0)
            continue;
        MonoMethodSignature* signature = mono_method_signature(method);
        if (signature == nullptr)
            continue;
        const bool isInstance = mono_signature_is_instance(signature) != 0;
        const bool hasParameters = mono_signature_get_param_count(signature) != 0;
        if ((flags & kMethodSearchStaticOnly) && isInstance)
            continue;
        if ((flags & kMethodSearchInstanceOnly) && !isInstance)
            continue;
        if ((flags & kMethodSearchNoParameters) && hasParameters)
            continue;
        return CreateMethod(method);
    }
    return nullptr;
}

ScriptingMethodPtr ScriptingMethodFactory_Mono::CreateMethod(ScriptingRuntimeMethodPtr method)
{
    if (method == nullptr)
        return nullptr;
    MonoMethodSignature* signature = mono_method_signature(method);
    if (signature == nullptr)
    {
        LogScriptingException(reinterpret_cast<ScriptingObjectPtr>(CreateSignatureLoadException(method)), 0, nullptr);
        return nullptr;
    }
    ScriptingMethod* record = ORVEL_NEW(ScriptingMethod, kMemScriptManager)();
    if (record == nullptr)
        return nullptr;
    record->method = method;
    record->isInstance = mono_signature_is_instance(signature) != 0;
    if (record->isInstance && mono_signature_get_param_count(signature) == 0 && IsScriptingAheadOfTimeMode() &&
        !IsScriptingMethodGenericDefinition(method))
    {
        ScriptingDirectReturn kind;
        if (DirectReturnOf(signature, kind))
        {
            // The entry itself is made at the first call: a script cache finds every method of
            // its class, most of which the engine never calls.
            record->hasDirectCode = true;
            record->directReturn = kind;
        }
    }
    return record;
}

void ScriptingMethodFactory_Mono::DestroyMethod(ScriptingMethodPtr method)
{
    ORVEL_DELETE(method, kMemScriptManager);
}
