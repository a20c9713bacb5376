// The module table and the seven module records of this program. Every module's
// internal calls are bound elsewhere, and the classes that exist are those of
// the shell's class list, so the records' functions are empty.
#include "Runtime/Objects/StaticModules.h"

#include "Runtime/Core/Log/LogAssert.h"

namespace {
StaticModuleRecord s_Modules[kMaxStaticModules];
int s_ModuleCount;

void NothingToRegister()
{
}

/// Every module of this program has empty registration functions.
const StaticModuleRecord kEmptyModule = {NothingToRegister, NothingToRegister};
}

void RegisterModule(const StaticModuleRecord& record)
{
    if (s_ModuleCount >= kMaxStaticModules)
    {
        ErrorString("Too many static modules registered; the module is ignored.");
        return;
    }
    s_Modules[s_ModuleCount++] = record;
}

void RegisterStaticModules()
{
    // Navigation, animation, 3D physics, terrain, 2D physics, audio, canvas.
    for (int module = 0; module < 7; ++module)
        RegisterModule(kEmptyModule);
}

void InitializeModules()
{
    if (s_ModuleCount == 0)
        RegisterStaticModules();
    for (int i = 0; i < s_ModuleCount; ++i)
        if (s_Modules[i].registerInternalCalls != nullptr)
            s_Modules[i].registerInternalCalls();
}

int GetStaticModuleCount()
{
    return s_ModuleCount;
}

const StaticModuleRecord& GetStaticModule(int index)
{
    return s_Modules[index];
}

void ResetStaticModulesForTests()
{
    s_ModuleCount = 0;
}
