// The internal calls of Material.
#pragma once

/// Registers them; main thread, at engine start.
void RegisterMaterialBindings();
