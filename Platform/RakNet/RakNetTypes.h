// The kit's plain types: system addresses, received packets, send priorities and reliabilities.
#pragma once

#include <cstdint>
#include <string>

namespace RakNet {

/// An IPv4 address and port. The address is kept in network byte order (as in_addr holds it),
/// the port in host order. 0 / 0 is the unassigned address.
struct SystemAddress {
    uint32_t binaryAddress = 0;
    uint16_t port = 0;

    bool operator==(const SystemAddress& other) const
    {
        return binaryAddress == other.binaryAddress && port == other.port;
    }
    bool operator!=(const SystemAddress& other) const { return !(*this == other); }
    bool IsUnassigned() const { return binaryAddress == 0 && port == 0; }

    /// "a.b.c.d", with ":port" when writePort is set.
    std::string ToString(bool writePort = true) const;
    /// Parses a dotted IPv4 address ("a.b.c.d"); false leaves the address unchanged.
    bool SetBinaryAddress(const char* text);
};

/// One received message: its sender and its bytes (the first byte is the message identifier).
/// Made by RakPeerInterface::Receive and given back with DeallocatePacket.
struct Packet {
    SystemAddress systemAddress;
    uint32_t length = 0;
    uint8_t* data = nullptr;
};

enum PacketPriority { kSystemPriority = 0, kHighPriority = 1, kMediumPriority = 2, kLowPriority = 3 };
/// The stand-in sends every frame once; the reliability is accepted and not acted on.
enum PacketReliability { kUnreliable = 0, kUnreliableSequenced, kReliable, kReliableOrdered, kReliableSequenced };

}  // namespace RakNet
