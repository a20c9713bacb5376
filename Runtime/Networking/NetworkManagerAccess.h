// What the master-server client needs of the network manager (manager slot 13), which this
// program does not have: its peer, server state, connection counts, NAT flag, log level and NAT
// facilitator. Whoever provides a network manager installs an implementation; without one the
// log level is 0 and registration refuses. Main thread.
#pragma once

#include "Platform/RakNet/RakNetTypes.h"

namespace RakNet {
class RakPeerInterface;
}

class NetworkManagerAccess {
public:
    virtual ~NetworkManagerAccess() = default;
    /// The game's own peer; its packets from the master server are handed to
    /// MasterServerInterface::ProcessPacket by the network manager.
    virtual RakNet::RakPeerInterface* GetPeer() = 0;
    virtual bool IsServer() const = 0;
    virtual int GetConnectionCount() const = 0;
    virtual int GetMaxConnections() const = 0;
    virtual bool GetUseNat() const = 0;
    /// 0 errors and warnings, 1 also informational texts, 2 also the registration details.
    virtual int GetDebugLevel() const = 0;
    virtual RakNet::SystemAddress GetFacilitatorAddress() const = 0;
    /// Stores the new facilitator and keeps the one it replaces.
    virtual void SetFacilitatorAddresses(const RakNet::SystemAddress& current, const RakNet::SystemAddress& old) = 0;
    /// Keeps the master server's address a redirect moved away from.
    virtual void SetOldMasterServerAddress(const RakNet::SystemAddress& address) = 0;
};

/// Null removes it.
void SetNetworkManagerAccess(NetworkManagerAccess* access);
NetworkManagerAccess* GetNetworkManagerAccess();
/// The network manager's log level; 0 without one.
int GetNetworkLogLevel();
/// Moves the NAT facilitator: closes the peer's connection to the current one (with a notice),
/// stores the new one keeping the old, and connects to the new one while the old still counts as
/// connected (12 attempts 500 ms apart).
void ChangeFacilitator(NetworkManagerAccess& network, const RakNet::SystemAddress& facilitator);
