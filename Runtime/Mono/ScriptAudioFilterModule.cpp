// The installed audio-filter module.
#include "Runtime/Mono/ScriptAudioFilterModule.h"

namespace {
IScriptAudioFilterModule* s_Module = nullptr;
}

IScriptAudioFilterModule* GetScriptAudioFilterModule()
{
    return s_Module;
}

void SetScriptAudioFilterModule(IScriptAudioFilterModule* module)
{
    // Replaces the pointer without deleting the previous module; null makes the getter report none
    // again.
    s_Module = module;
}
