// The installed network manager and its facilitator change.
#include "Runtime/Networking/NetworkManagerAccess.h"

#include "Platform/RakNet/RakPeerInterface.h"
#include "Runtime/Core/Log/LogAssert.h"

namespace {
// Borrowed pointer that the functions below read without a lock; nothing here deletes it, so its
// installer must clear it before destroying the object.
NetworkManagerAccess* s_Access = nullptr;
}

void SetNetworkManagerAccess(NetworkManagerAccess* access)
{
    s_Access = access;
}

NetworkManagerAccess* GetNetworkManagerAccess()
{
    return s_Access;
}

int GetNetworkLogLevel()
{
    return s_Access != nullptr ? s_Access->GetDebugLevel() : 0;
}

void ChangeFacilitator(NetworkManagerAccess& network, const RakNet::SystemAddress& facilitator)
{
    RakNet::RakPeerInterface* peer = network.GetPeer();
    // Taken before SetFacilitatorAddresses replaces it, because the close, the stored old address
    // and the check below all need it.
    const RakNet::SystemAddress old = network.GetFacilitatorAddress();
    if (peer != nullptr)
        peer->CloseConnection(old, true, 0, RakNet::kLowPriority);
    network.SetFacilitatorAddresses(facilitator, old);
    // The last argument also counts a connection that is still closing, so the close requested
    // above does not by itself prevent the connect.
    if (peer != nullptr && peer->IsConnected(old, false, true)) {
        const std::string host = facilitator.ToString(false);
        if (!peer->Connect(host.c_str(), facilitator.port, nullptr, 0, 12, 500))
            ErrorString("Internal problem connecting to new facilitator address");
    }
}
