// The terrain module's part of the program's class list and its module record.
#pragma once

/// Adds the registration hooks of TerrainData (156, whose initialisation and clean-up make and
/// delete the terrain manager), TerrainCollider (154, whose initialisation registers its message
/// handler and its physics shut-down listener) and Tree (193, whose initialisation registers its
/// message handler).
void RegisterTerrainClasses();
/// Hands the module's record to the object model.
void RegisterTerrainModule();
