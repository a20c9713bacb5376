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

/// The statically linked modules of this program, in the order their records are made.
enum StaticModule {
    kNavigationModule,
    kAnimationModule,
    kPhysicsModule,
    kTerrainModule,
    kPhysics2DModule,
    kAudioModule,
    kCanvasModule,
    kStaticModuleCount
};

/// Installs the function that makes the module's record (it calls RegisterModule), for a module
/// built above this layer; a module without one gets a record whose functions do nothing.
void SetStaticModuleRecorder(StaticModule module, ModuleFunction* recorder);

/// Appends the record; beyond kMaxStaticModules it is refused with an error.
void RegisterModule(const StaticModuleRecord& record);
/// Records the seven modules of this program in StaticModule order, each
/// through its installed recorder or as an empty record.
void RegisterStaticModules();
/// Records the static modules when nothing is recorded yet, then calls every
/// record's class registration in record order. Part of the engine's class
/// registration, before the classes are initialised.
void RegisterStaticModuleClasses();
/// Records the static modules when nothing is recorded yet, then calls every
/// record's internal-call registration in record order. Called by the start of
/// the scripting runtime.
void InitializeModules();
int GetStaticModuleCount();
const StaticModuleRecord& GetStaticModule(int index);
/// Tests only: forgets every record.
void ResetStaticModulesForTests();
