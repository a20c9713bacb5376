// The networking part of the program's class list.
#pragma once

/// Adds the registration hook of MasterServerInterface (155).
void RegisterNetworkingClasses();
