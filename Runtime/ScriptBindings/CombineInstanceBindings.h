// The internal call of CombineInstance.
#pragma once

/// Registers it; main thread, at engine start.
void RegisterCombineInstanceBindings();
