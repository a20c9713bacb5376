// The navigation module's part of the program's class list and its module record.
#pragma once

/// Adds the registration hooks, in this order, of NavMeshLayers (126), NavMesh (194), NavMeshAgent
/// (195, whose start function installs its transform-change handler), NavMeshSettings (196, whose
/// start and end functions make and destroy the navigation manager) and OffMeshLink (191). The
/// obstacle (208) is not built yet.
void RegisterNavigationClasses();
/// Hands the module's record to the object model.
void RegisterNavigationModule();
