// The process-wide scene plumbing the manager and the start-up share: scene creation and the
// installation of the report callbacks that record into a manager's lists.
#pragma once

class PhysicsManager;

/// Creates the main scene (and the inactive scene when it does not exist yet) with its pair
/// flags, group flags and the two extra materials, and sizes the cloth slots.
void CreatePhysicsScenes();
/// Installs trigger, contact and joint reports on the main scene that record into the manager.
void InstallSceneReportsFor(PhysicsManager& manager);
/// Reads the installed reports back, uninstalls and deletes them.
void RemoveSceneReports();
/// The manager the installed reports record into, or null.
PhysicsManager* GetInstalledReportsOwner();
