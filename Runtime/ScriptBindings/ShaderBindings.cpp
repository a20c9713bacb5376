// Shader bindings: finding a shader by name and the property IDs of names.
#include "Runtime/ScriptBindings/ShaderBindings.h"

#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/ScriptBindings/InternalCalls.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

namespace {

// Lets scripts look up a shader and turn a property name into its integer ID. Both roads convert
// the managed string to UTF-8 first. A null name is answered before that conversion, and so is a
// missing script mapper in Shader_Find, which then returns null.
MonoObject* Shader_Find(MonoString* name)
{
    ScriptMapper* mapper = GetScriptMapperPtr();
    if (mapper == nullptr || name == nullptr)
        return nullptr;
    return GetScriptingWrapperForObject(mapper->FindShader(ConvertScriptingStringToUtf8(name)));
}

int Shader_PropertyToID(MonoString* name) { return ShaderPropertyOfName(name).index; }

}  // namespace

FastPropertyName ShaderPropertyOfName(MonoString* name)
{
    // The default property name has index -1, which is what PropertyToID then returns to the
    // script.
    if (name == nullptr)
        return FastPropertyName();
    return FastPropertyName(ConvertScriptingStringToUtf8(name).c_str());
}

void RegisterShaderBindings()
{
    Add("OrvelEngine.Shader::Find", reinterpret_cast<const void*>(&Shader_Find));
    Add("OrvelEngine.Shader::PropertyToID", reinterpret_cast<const void*>(&Shader_PropertyToID));
}
