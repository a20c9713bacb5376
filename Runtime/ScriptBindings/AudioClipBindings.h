// The internal calls of the managed AudioClip.
#pragma once

/// Registers them by name with the scripting runtime (once it runs; the player calls it at start).
void RegisterAudioClipBindings();
