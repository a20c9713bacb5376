// The internal calls of the scripts' WWW over the engine's download objects, and the coroutine
// wait of a yielded request.
#pragma once

/// Registers them; main thread, at engine start.
void RegisterWWWBindings();
