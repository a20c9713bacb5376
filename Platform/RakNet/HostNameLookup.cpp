// Host-name resolution through getaddrinfo, IPv4 only.
#include "Platform/RakNet/HostNameLookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

namespace RakNet {

// Tries the name as a dotted address first, which needs no lookup, and otherwise takes the first
// IPv4 entry that getaddrinfo lists. The address is written only on success.
bool ResolveHostName(const char* name, uint32_t& address)
{
    if (name == nullptr || name[0] == '\0')
        return false;
    in_addr parsed;
    if (inet_pton(AF_INET, name, &parsed) == 1) {
        address = parsed.s_addr;
        return true;
    }
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps getaddrinfo from listing the same address once per type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* results = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &results) != 0 || results == nullptr)
        return false;
    bool found = false;
    for (addrinfo* entry = results; entry != nullptr && !found; entry = entry->ai_next) {
        if (entry->ai_family == AF_INET && entry->ai_addr != nullptr) {
            address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr;
            found = true;
        }
    }
    // Reached with or without a match; the address has been copied out by then.
    freeaddrinfo(results);
    return found;
}

}  // namespace RakNet
