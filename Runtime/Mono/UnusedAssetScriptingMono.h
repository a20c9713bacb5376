// The scripting side of the unused-asset collection on the embedded runtime: the liveness scan
// filtered on the managed engine-object class, wrappers and script assets of script components.
#pragma once

/// Installs the runtime's side into the collection (null-safe to call again); the runtime's
/// start calls it once the common classes are known.
void InstallUnusedAssetScripting();
void UninstallUnusedAssetScripting();
