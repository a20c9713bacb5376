// What one managed test host loads. The host's code is compiled once for every host (once for
// each mode); each host's build writes these definitions into a source file of its own.
#pragma once

/// The test assembly's file name.
extern const char* const kManagedTestAssembly;
/// The build tree's data folder, whose Managed folder holds the assemblies.
extern const char* const kManagedTestDataFolder;
/// Plain mode: the further assemblies the tests reference, by name, joined with commas.
extern const char* const kManagedTestReferences;
/// Engine mode: the bundle the engine starts on.
extern const char* const kManagedTestEngineBundle;
