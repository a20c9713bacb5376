// What the user-authorization manager needs of the player: its two asynchronous operations and
// the dialog, a hidden game object carrying the built-in "UserAuthorizationDialog" script. Main
// thread only.
#pragma once

/// Installs the host into the manager (install), or takes it out: a request still pending at
/// shut-down gives its operation back without completing it, and the dialog is forgotten.
void InstallUserAuthorizationHost(bool install);

/// Whether the dialog of the pending request is handling a GUI event right now: only then is a
/// reply the user's answer.
bool IsUserAuthorizationDialogAnswering();
