// The scripting bridge's part of the program's class list.
#pragma once

/// RegisterSerializationClasses, then the hooks of MonoBehaviour, MonoScript (with TextAsset) and
/// MonoManager.
void RegisterMonoClasses();
