// The peer over a UDP socket. Every datagram is a frame: the byte kFrameMagic, a frame kind and
// its payload (a connect request carries the password, a message its bytes).
#pragma once

#include "Platform/RakNet/RakPeerInterface.h"

#include <deque>
#include <vector>

namespace RakNet {

enum FrameKind : uint8_t {
    kFrameConnectRequest = 'C',
    kFrameAccepted = 'A',
    kFrameAlreadyConnected = 'R',
    kFrameBanned = 'B',
    kFrameNoFreeConnections = 'F',
    kFrameInvalidPassword = 'P',
    kFrameDisconnect = 'D',
    kFrameMessage = 'M',
    kFrameKeepAlive = 'K',
};
const uint8_t kFrameMagic = 0xD7;
/// A connection sends a keep-alive when it sent nothing for this long.
const double kKeepAliveSeconds = 1.0;

class RakPeer : public RakPeerInterface {
public:
    RakPeer() = default;
    ~RakPeer() override;
    RakPeer(const RakPeer&) = delete;
    RakPeer& operator=(const RakPeer&) = delete;

    bool Startup(unsigned maxConnections, int threadSleepMilliseconds, const SocketDescriptor* descriptors,
                 unsigned descriptorCount, int threadPriority) override;
    bool Connect(const char* host, uint16_t port, const char* password, int passwordLength, unsigned attempts,
                 unsigned intervalMilliseconds, double timeoutSeconds) override;
    void Shutdown(unsigned blockMilliseconds, uint8_t orderingChannel, PacketPriority priority) override;
    bool IsActive() const override { return m_Socket >= 0; }
    bool IsConnected(const SystemAddress& address, bool includeInProgress, bool includeDisconnecting) const override;
    void CloseConnection(const SystemAddress& target, bool sendNotification, uint8_t orderingChannel,
                         PacketPriority priority) override;
    Packet* Receive() override;
    void DeallocatePacket(Packet* packet) override;
    using RakPeerInterface::Send;
    bool Send(const char* data, size_t length, PacketPriority priority, PacketReliability reliability,
              uint8_t orderingChannel, const SystemAddress& target, bool broadcast) override;
    SystemAddress GetInternalID() const override { return m_Own; }
    unsigned GetMaximumNumberOfPeers() const override { return m_MaxConnections; }
    unsigned NumberOfConnections() const override;
    void SetMaximumIncomingConnections(unsigned count) override { m_MaxIncoming = count; }
    void SetIncomingPassword(const char* password, int passwordLength) override;
    std::string GetIncomingPassword() const override { return m_IncomingPassword; }
    void AddToBanList(const char* address) override;
    void AttachPlugin(PluginInterface* plugin) override;
    void DetachPlugin(PluginInterface* plugin) override;
    void SendRaw(const void* data, size_t length, const SystemAddress& target) override;

private:
    enum RemoteState { kConnecting, kConnected, kDisconnecting };
    struct Remote {
        SystemAddress address;
        RemoteState state = kConnecting;
        bool incoming = false;
        unsigned attemptsLeft = 0;
        double intervalSeconds = 0.5;
        double nextAttempt = 0;
        double lastHeard = 0;
        double lastSent = 0;
        double timeoutSeconds = kDefaultConnectionTimeoutSeconds;
        std::string password;
    };

    void ReadSocket();
    void RunTimers();
    void HandleFrame(const SystemAddress& sender, const uint8_t* bytes, size_t length);
    void HandleConnectRequest(const SystemAddress& sender, const uint8_t* password, size_t passwordLength);
    void SendFrame(FrameKind kind, const void* payload, size_t length, const SystemAddress& target);
    void QueuePacket(const SystemAddress& sender, const uint8_t* bytes, size_t length);
    void QueueIdentifier(const SystemAddress& sender, uint8_t identifier);
    Remote* FindRemote(const SystemAddress& address);
    const Remote* FindRemote(const SystemAddress& address) const;
    void RemoveRemote(const SystemAddress& address);
    unsigned IncomingCount() const;

    int m_Socket = -1;
    SystemAddress m_Own;
    unsigned m_MaxConnections = 0;
    unsigned m_MaxIncoming = 0;
    std::string m_IncomingPassword;
    std::vector<uint32_t> m_Banned;
    std::vector<Remote> m_Remotes;
    std::deque<Packet*> m_Waiting;
    std::vector<PluginInterface*> m_Plugins;
    std::vector<uint8_t> m_ReadBuffer;
};

}  // namespace RakNet
