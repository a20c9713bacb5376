// The module table and the seven module records of this program. A module built
// above the object layer makes its own record through the recorder it installs;
// the others' internal calls are bound elsewhere and their classes come from the
// shell's class list, so their records' functions are empty.
#include "Runtime/Objects/StaticModules.h"

#include "Runtime/Core/Log/LogAssert.h"

namespace {
StaticModuleRecord s_Modules[kMaxStaticModules];
int s_ModuleCount;
ModuleFunction* s_Recorders[kStaticModuleCount];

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

void SetStaticModuleRecorder(StaticModule module, ModuleFunction* recorder)
{
    if (module >= 0 && module < kStaticModuleCount)
        s_Recorders[module] = recorder;
}

void RegisterStaticModules()
{
    for (int module = 0; module < kStaticModuleCount; ++module)
    {
        if (s_Recorders[module] != nullptr)
            s_Recorders[module]();
        else
            RegisterModule(kEmptyModule);
    }
}

void RegisterStaticModuleClasses()
{
    if (s_ModuleCount == 0)
        RegisterStaticModules();
    for (int i = 0; i < s_ModuleCount; ++i)
        if (s_Modules[i].registerClasses != nullptr)
            s_Modules[i].registerClasses();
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
