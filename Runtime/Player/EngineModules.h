// The optional engine modules the player is built with, put into their module slots at start-up.
#pragma once

/// Creates the audio module and installs it as the player's audio slot. Main thread, once.
void InstallEngineModules();
