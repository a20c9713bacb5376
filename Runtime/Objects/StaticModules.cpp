// The module table and the seven module records of this program. Every module's
// internal calls are bound elsewhere, and the classes that exist are those of
// the shell's class list, so the records' functions are empty.
#include "Runtime/Objects/StaticModules.h"

#include "Runtime/Core/Log/LogAssert.h"

namespace {
StaticModuleRecord s_Modules[kMaxStaticModules];
int s_ModuleCount;

void RegisterNavigationClasses() {}
void RegisterNavigationInternalCalls() {}
void RegisterAnimationClasses() {}
void RegisterAnimationInternalCalls() {}
void RegisterPhysicsClasses() {}
void RegisterPhysicsInternalCalls() {}
void RegisterTerrainClasses() {}
void RegisterTerrainInternalCalls() {}
void RegisterPhysics2DClasses() {}
void RegisterPhysics2DInternalCalls() {}
void RegisterAudioClasses() {}
void RegisterAudioInternalCalls() {}
void RegisterCanvasClasses() {}
void RegisterCanvasInternalCalls() {}
} // namespace

void RegisterModule(const StaticModuleRecord &record) {
  if (s_ModuleCount >= kMaxStaticModules) {
    ErrorString("Too many static modules registered; the module is ignored.");
    return;
  }
  s_Modules[s_ModuleCount++] = record;
}

void RegisterStaticModules() {
  RegisterModule({RegisterNavigationClasses, RegisterNavigationInternalCalls});
  RegisterModule({RegisterAnimationClasses, RegisterAnimationInternalCalls});
  RegisterModule({RegisterPhysicsClasses, RegisterPhysicsInternalCalls});
  RegisterModule({RegisterTerrainClasses, RegisterTerrainInternalCalls});
  RegisterModule({RegisterPhysics2DClasses, RegisterPhysics2DInternalCalls});
  RegisterModule({RegisterAudioClasses, RegisterAudioInternalCalls});
  RegisterModule({RegisterCanvasClasses, RegisterCanvasInternalCalls});
}

void InitializeModules() {
  if (s_ModuleCount == 0)
    RegisterStaticModules();
  for (int i = 0; i < s_ModuleCount; ++i)
    if (s_Modules[i].registerInternalCalls != nullptr)
      s_Modules[i].registerInternalCalls();
}

int GetStaticModuleCount() { return s_ModuleCount; }

const StaticModuleRecord &GetStaticModule(int index) {
  return s_Modules[index];
}

void ResetStaticModulesForTests() { s_ModuleCount = 0; }
