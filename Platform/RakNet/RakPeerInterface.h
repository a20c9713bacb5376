// The peer: one UDP socket, the connections it asked for or accepted, and the packets received
// on them. Connections and their life (acceptance, refusals, notices, time-outs) become packets
// with the identifiers of MessageIdentifiers.h; what the remote side sent arrives unchanged.
// The stand-in keeps no threads: Receive reads the socket and runs the attempt, keep-alive and
// time-out timers on the peer clock (PeerClock.h). Frames travel once, without resends. The
// socket binds the loopback interface. Main thread.
#pragma once

#include "Platform/RakNet/RakNetTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace RakNet {

class BitStream;
class RakPeerInterface;

/// Something that works beside a peer; told when it is attached and detached.
class PluginInterface {
public:
    virtual ~PluginInterface() = default;
    virtual void OnAttach(RakPeerInterface* peer) { (void)peer; }
    virtual void OnDetach(RakPeerInterface* peer) { (void)peer; }
};

/// The socket to open: a port (0 = any free one) and a dotted host address (empty = 127.0.0.1).
struct SocketDescriptor {
    uint16_t port = 0;
    std::string hostAddress;
};

const int kDefaultThreadPriority = 0;
/// The time-out of a connection when Connect is given 0.
const double kDefaultConnectionTimeoutSeconds = 10.0;

class RakPeerInterface {
public:
    virtual ~RakPeerInterface() = default;

    /// Opens the first descriptor's socket for at most maxConnections connections. The thread
    /// sleep and priority are accepted and unused. An active peer stays as it is and answers
    /// true; false when the socket cannot be opened.
    virtual bool Startup(unsigned maxConnections, int threadSleepMilliseconds, const SocketDescriptor* descriptors,
                         unsigned descriptorCount, int threadPriority = kDefaultThreadPriority) = 0;
    /// Starts connecting: the first attempt goes out at once, the others intervalMilliseconds
    /// apart; after the last one's interval the attempt fails (kConnectionAttemptFailed). False
    /// when inactive, the host does not resolve (or is 0.0.0.0), the address already has a
    /// connection or all connection slots are taken.
    virtual bool Connect(const char* host, uint16_t port, const char* password, int passwordLength,
                         unsigned attempts = 12, unsigned intervalMilliseconds = 500, double timeoutSeconds = 0) = 0;
    /// Closes every connection (with notices when blockMilliseconds > 0) and the socket; the
    /// waiting packets are dropped.
    virtual void Shutdown(unsigned blockMilliseconds, uint8_t orderingChannel = 0,
                          PacketPriority priority = kLowPriority) = 0;
    virtual bool IsActive() const = 0;
    /// A connection to the address is open; one being made or being closed counts when asked.
    virtual bool IsConnected(const SystemAddress& address, bool includeInProgress = false,
                             bool includeDisconnecting = false) const = 0;
    /// With a notice the connection counts as being closed until the next Receive.
    virtual void CloseConnection(const SystemAddress& target, bool sendNotification, uint8_t orderingChannel = 0,
                                 PacketPriority priority = kLowPriority) = 0;
    /// The next waiting packet, or null. Give each back with DeallocatePacket.
    virtual Packet* Receive() = 0;
    virtual void DeallocatePacket(Packet* packet) = 0;
    /// Sends the bytes to an open connection (broadcast: to every open connection but the
    /// target). False when nothing was sent.
    virtual bool Send(const char* data, size_t length, PacketPriority priority, PacketReliability reliability,
                      uint8_t orderingChannel, const SystemAddress& target, bool broadcast) = 0;
    bool Send(const BitStream& stream, PacketPriority priority, PacketReliability reliability, uint8_t orderingChannel,
              const SystemAddress& target, bool broadcast);
    /// The socket's own address and port; unassigned while inactive.
    virtual SystemAddress GetInternalID() const = 0;
    virtual unsigned GetMaximumNumberOfPeers() const = 0;
    /// Open connections (not those being made or closed).
    virtual unsigned NumberOfConnections() const = 0;
    /// How many remote peers may connect to this one (0 by default).
    virtual void SetMaximumIncomingConnections(unsigned count) = 0;
    /// The password remote peers must connect with; empty for none.
    virtual void SetIncomingPassword(const char* password, int passwordLength) = 0;
    virtual std::string GetIncomingPassword() const = 0;
    /// Connect requests from the dotted address are answered with a ban.
    virtual void AddToBanList(const char* address) = 0;
    virtual void AttachPlugin(PluginInterface* plugin) = 0;
    virtual void DetachPlugin(PluginInterface* plugin) = 0;
    /// Sends the bytes as one datagram, outside the framing, to any address: for tests that forge
    /// traffic.
    virtual void SendRaw(const void* data, size_t length, const SystemAddress& target) = 0;
};

RakPeerInterface* CreateRakPeerInterface();
void DestroyRakPeerInterface(RakPeerInterface* peer);

}  // namespace RakNet
