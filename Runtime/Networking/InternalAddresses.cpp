// Internal IPv4 addresses through getifaddrs and inet_ntop.
#include "Runtime/Networking/InternalAddresses.h"

#include "Runtime/Core/Log/LogAssert.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>

namespace {
// Lists the IPv4 addresses of the interfaces that are up, as fixed-size texts. The interfaces come
// from the installed source or else from the system, and both fill the same vector, so the
// filtering is the same for either.
InterfaceListSource s_Source = nullptr;

bool ReadSystemInterfaces(std::vector<InterfaceAddress>& interfaces)
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // getifaddrs may report an interface without an address, and the family below is read
        // through this pointer.
        if (entry->ifa_addr == nullptr)
            continue;
        InterfaceAddress item;
        item.name = entry->ifa_name != nullptr ? entry->ifa_name : "";
        item.up = (entry->ifa_flags & IFF_UP) != 0;
        item.family = entry->ifa_addr->sa_family;
        // The cast holds only for AF_INET; other families use other structures, so their address
        // stays zero.
        if (item.family == AF_INET)
            item.address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr;
        interfaces.push_back(item);
    }
    freeifaddrs(list);
    return true;
}
}  // namespace

void SetInterfaceListSource(InterfaceListSource source)
{
    s_Source = source;
}

int CollectInternalAddresses(char slots[kMaximumInternalAddresses][kInternalAddressSlotSize])
{
    // The array parameter is really a pointer, so sizeof would not give the 160 bytes.
    std::memset(slots, 0, kMaximumInternalAddresses * kInternalAddressSlotSize);
    std::vector<InterfaceAddress> interfaces;
    bool read = s_Source != nullptr ? s_Source(interfaces) : ReadSystemInterfaces(interfaces);
    if (!read) {
        PrintToConsole("Error getting interface addresses: %s\n", std::strerror(errno));
        return 0;
    }
    int count = 0;
    for (const InterfaceAddress& entry : interfaces) {
        if (count >= kMaximumInternalAddresses)
            break;
        if (!entry.up || entry.family != AF_INET)
            continue;
        char text[kInternalAddressSlotSize] = {};
        if (inet_ntop(AF_INET, &entry.address, text, sizeof(text)) == nullptr) {
            PrintToConsole("%s: inet_ntop failed!\n", entry.name.c_str());
            continue;
        }
        if (std::strcmp(text, "127.0.0.1") == 0)
            continue;
        // The whole slot is copied, zeros included, because BuildHostRow compares slots byte by
        // byte.
        std::memcpy(slots[count++], text, sizeof(text));
    }
    return count;
}
