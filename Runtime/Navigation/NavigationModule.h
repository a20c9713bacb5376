// The navigation module's part of the program's class list and its module record.
#pragma once

/// Adds the registration hooks, in this order, of NavMeshLayers (126), NavMesh (194), NavMeshAgent
/// (195, whose start function installs its transform-change handler), NavMeshSettings (196, whose
/// start and end functions make and destroy the navigation manager), OffMeshLink (191) and
/// NavMeshObstacle (208, whose start function installs its transform- and velocity-change handlers).
void RegisterNavigationClasses();
/// Hands the module's record to the object model.
void RegisterNavigationModule();
