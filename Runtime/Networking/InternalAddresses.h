// The host's internal IPv4 addresses as texts in 16-byte slots, for the master server's host
// row. The interface list comes from getifaddrs unless a test installs a list of its own.
#pragma once

#include <netinet/in.h>

#include <string>
#include <vector>

const int kMaximumInternalAddresses = 10;
const int kInternalAddressSlotSize = 16;

struct InterfaceAddress {
    std::string name;
    bool up = true;
    /// AF_INET for an IPv4 address; other families are passed over.
    int family = AF_INET;
    in_addr address = {};
};

/// Fills the list; false with errno set when it cannot be read.
typedef bool (*InterfaceListSource)(std::vector<InterfaceAddress>& interfaces);
/// Null restores getifaddrs.
void SetInterfaceListSource(InterfaceListSource source);

/// Zeroes the 160 bytes, then writes each interface that is up and has an IPv4 address other
/// than 127.0.0.1 into the next slot, at most 10; returns how many. A list that cannot be read
/// prints "Error getting interface addresses: <reason>" and gives none.
int CollectInternalAddresses(char slots[kMaximumInternalAddresses][kInternalAddressSlotSize]);
