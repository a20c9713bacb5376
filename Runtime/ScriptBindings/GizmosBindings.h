// The internal calls of Gizmos, which draw nothing in the player.
#pragma once

/// Registers them; main thread, at engine start.
void RegisterGizmosBindings();
