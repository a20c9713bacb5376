// The internal calls of Screen: its size.
#pragma once

/// Registers them; main thread, at engine start.
void RegisterScreenBindings();
