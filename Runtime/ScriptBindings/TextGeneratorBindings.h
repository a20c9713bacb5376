// The internal calls of the scripts' TextGenerator over the native text generator.
#pragma once

/// Registers them; main thread, at engine start.
void RegisterTextGeneratorBindings();
