// Host-name resolution: the first IPv4 address of a name (a dotted address stands for itself).
#pragma once

#include <cstdint>

namespace RakNet {

/// The address in network byte order; false (address untouched) for an empty or unknown name.
bool ResolveHostName(const char* name, uint32_t& address);

}  // namespace RakNet
