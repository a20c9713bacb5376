// SystemInfo binding: the shader level of the graphics capabilities (their default before a
// device exists).
#include "Runtime/ScriptBindings/SystemInfoBindings.h"

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Mono/MonoAdaptation.h"

namespace {

int SystemInfo_get_graphicsShaderLevel()
{
    return GetGraphicsCaps().shaderCaps;
}

}  // namespace

void RegisterSystemInfoBindings()
{
    AddScriptingInternalCall("OrvelEngine.SystemInfo::get_graphicsShaderLevel",
                             reinterpret_cast<const void*>(&SystemInfo_get_graphicsShaderLevel));
}
