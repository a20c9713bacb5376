// The device's hardware facts that the system reports: the processors that are online.
#pragma once

namespace Device {

/// Processors online now, at least 1.
int GetOnlineProcessorCount();

}
