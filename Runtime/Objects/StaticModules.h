// The table of statically linked engine modules: each record names the module's
// class-registration and internal-call registration functions. Main thread
// only.
#pragma once

typedef void ModuleFunction();

struct StaticModuleRecord {
    /// Adds the registration hooks of the module's classes.
    ModuleFunction* registerClasses;
    /// Registers the module's internal calls.
    ModuleFunction* registerInternalCalls;
};

enum { kMaxStaticModules = 16 };

/// Appends the record; beyond kMaxStaticModules it is refused with an error.
void RegisterModule(const StaticModuleRecord& record);
/// Records the seven modules of this program: navigation, animation, 3D
/// physics, terrain, 2D physics, audio and the canvas module.
void RegisterStaticModules();
/// Records the static modules when nothing is recorded yet, then calls every
/// record's internal-call registration in record order. Called by the start of
/// the scripting runtime.
void InitializeModules();
int GetStaticModuleCount();
const StaticModuleRecord& GetStaticModule(int index);
/// Tests only: forgets every record.
void ResetStaticModulesForTests();
