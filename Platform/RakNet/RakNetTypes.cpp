// System address texts.
#include "Platform/RakNet/RakNetTypes.h"

#include <arpa/inet.h>
#include <cstdio>

namespace RakNet {

std::string SystemAddress::ToString(bool writePort) const
{
    in_addr address;
    address.s_addr = binaryAddress;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof(text));
    if (!writePort)
        return text;
    char withPort[INET_ADDRSTRLEN + 8];
    std::snprintf(withPort, sizeof(withPort), "%s:%u", text, unsigned(port));
    return withPort;
}

bool SystemAddress::SetBinaryAddress(const char* text)
{
    in_addr address;
    if (text == nullptr || inet_pton(AF_INET, text, &address) != 1)
        return false;
    binaryAddress = address.s_addr;
    return true;
}

}  // namespace RakNet
