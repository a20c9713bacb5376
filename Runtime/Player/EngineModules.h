// The optional engine modules the player is built with, put into their module slots at start-up.
#pragma once

/// What the modules reach the player through (the physics host); before their classes start.
void InstallModuleHosts();
/// The functions that record the static modules (navigation, animation, terrain); before the scripting
/// runtime starts, which records every module once.
void InstallStaticModuleRecorders();
/// Creates the audio module and installs it as the player's audio slot. Main thread, once.
void InstallEngineModules();
/// Destroys the generated textures made when graphics started (before the objects are cleaned
/// up, so that the next start makes them again).
void CleanupGeneratedTextures();
