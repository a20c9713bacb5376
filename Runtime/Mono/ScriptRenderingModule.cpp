// The installed rendering module of script behaviours.
#include "Runtime/Mono/ScriptRenderingModule.h"

namespace {
IScriptRenderingModule* s_RenderingModule = nullptr;
}

IScriptRenderingModule* GetScriptRenderingModule()
{
    return s_RenderingModule;
}

void SetScriptRenderingModule(IScriptRenderingModule* module)
{
    s_RenderingModule = module;
}
