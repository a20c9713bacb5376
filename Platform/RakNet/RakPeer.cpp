// The peer's socket work, framing and connection timers.
#include "Platform/RakNet/RakPeer.h"

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/HostNameLookup.h"
#include "Platform/RakNet/MessageIdentifiers.h"
#include "Platform/RakNet/PeerClock.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace RakNet {
namespace {
/// The largest datagram read or sent.
const size_t kMaximumDatagram = 65507;

sockaddr_in ToSocketAddress(const SystemAddress& address)
{
    sockaddr_in result = {};
    result.sin_family = AF_INET;
    result.sin_addr.s_addr = address.binaryAddress;
    result.sin_port = htons(address.port);
    return result;
}
}  // namespace

bool RakPeerInterface::Send(const BitStream& stream, PacketPriority priority, PacketReliability reliability,
                            uint8_t orderingChannel, const SystemAddress& target, bool broadcast)
{
    return Send(reinterpret_cast<const char*>(stream.GetData()), stream.GetNumberOfBytesUsed(), priority, reliability,
                orderingChannel, target, broadcast);
}

RakPeerInterface* CreateRakPeerInterface()
{
    return new RakPeer();
}

void DestroyRakPeerInterface(RakPeerInterface* peer)
{
    delete peer;
}

RakPeer::~RakPeer()
{
    while (!m_Plugins.empty())
        DetachPlugin(m_Plugins.back());
    Shutdown(0, 0, kLowPriority);
}

bool RakPeer::Startup(unsigned maxConnections, int, const SocketDescriptor* descriptors, unsigned descriptorCount, int)
{
    if (IsActive())
        return true;
    if (maxConnections == 0)
        return false;
    SocketDescriptor any;
    const SocketDescriptor& descriptor = descriptors != nullptr && descriptorCount > 0 ? descriptors[0] : any;
    SystemAddress bindAddress;
    bindAddress.port = descriptor.port;
    if (!bindAddress.SetBinaryAddress(descriptor.hostAddress.empty() ? "127.0.0.1" : descriptor.hostAddress.c_str()))
        return false;
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in local = ToSocketAddress(bindAddress);
    socklen_t localLength = sizeof(local);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0 ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK) != 0) {
        close(fd);
        return false;
    }
    m_Socket = fd;
    m_Own.binaryAddress = local.sin_addr.s_addr;
    m_Own.port = ntohs(local.sin_port);
    m_MaxConnections = maxConnections;
    return true;
}

bool RakPeer::Connect(const char* host, uint16_t port, const char* password, int passwordLength, unsigned attempts,
                      unsigned intervalMilliseconds, double timeoutSeconds)
{
    if (!IsActive() || attempts == 0)
        return false;
    SystemAddress address;
    address.port = port;
    if (!ResolveHostName(host, address.binaryAddress) || address.binaryAddress == 0 || port == 0)
        return false;
    if (FindRemote(address) != nullptr || m_Remotes.size() >= m_MaxConnections)
        return false;
    Remote remote;
    remote.address = address;
    remote.state = kConnecting;
    remote.attemptsLeft = attempts - 1;
    remote.intervalSeconds = intervalMilliseconds / 1000.0;
    remote.timeoutSeconds = timeoutSeconds > 0 ? timeoutSeconds : kDefaultConnectionTimeoutSeconds;
    if (password != nullptr && passwordLength > 0)
        remote.password.assign(password, size_t(passwordLength));
    double now = GetPeerClockSeconds();
    remote.nextAttempt = now + remote.intervalSeconds;
    remote.lastSent = now;
    m_Remotes.push_back(remote);
    SendFrame(kFrameConnectRequest, remote.password.data(), remote.password.size(), address);
    return true;
}

void RakPeer::Shutdown(unsigned blockMilliseconds, uint8_t, PacketPriority)
{
    if (!IsActive())
        return;
    if (blockMilliseconds > 0)
        for (const Remote& remote : m_Remotes)
            if (remote.state == kConnected)
                SendFrame(kFrameDisconnect, nullptr, 0, remote.address);
    close(m_Socket);
    m_Socket = -1;
    m_Own = SystemAddress();
    m_Remotes.clear();
    for (Packet* packet : m_Waiting)
        DeallocatePacket(packet);
    m_Waiting.clear();
}

bool RakPeer::IsConnected(const SystemAddress& address, bool includeInProgress, bool includeDisconnecting) const
{
    const Remote* remote = FindRemote(address);
    if (remote == nullptr)
        return false;
    switch (remote->state) {
    case kConnected:
        return true;
    case kConnecting:
        return includeInProgress;
    case kDisconnecting:
        return includeDisconnecting;
    }
    return false;
}

void RakPeer::CloseConnection(const SystemAddress& target, bool sendNotification, uint8_t, PacketPriority)
{
    Remote* remote = FindRemote(target);
    if (remote == nullptr)
        return;
    if (sendNotification && remote->state == kConnected) {
        SendFrame(kFrameDisconnect, nullptr, 0, target);
        remote->state = kDisconnecting;
    } else {
        RemoveRemote(target);
    }
}

Packet* RakPeer::Receive()
{
    if (IsActive()) {
        // Connections closed with a notice are gone by the next receive.
        m_Remotes.erase(std::remove_if(m_Remotes.begin(), m_Remotes.end(),
                                       [](const Remote& remote) { return remote.state == kDisconnecting; }),
                        m_Remotes.end());
        ReadSocket();
        RunTimers();
    }
    if (m_Waiting.empty())
        return nullptr;
    Packet* packet = m_Waiting.front();
    m_Waiting.pop_front();
    return packet;
}

void RakPeer::DeallocatePacket(Packet* packet)
{
    if (packet == nullptr)
        return;
    delete[] packet->data;
    delete packet;
}

bool RakPeer::Send(const char* data, size_t length, PacketPriority, PacketReliability, uint8_t,
                   const SystemAddress& target, bool broadcast)
{
    if (!IsActive() || data == nullptr || length == 0 || length + 2 > kMaximumDatagram)
        return false;
    bool sent = false;
    for (const Remote& remote : m_Remotes) {
        if (remote.state != kConnected)
            continue;
        if (broadcast ? remote.address == target : remote.address != target)
            continue;
        SendFrame(kFrameMessage, data, length, remote.address);
        sent = true;
    }
    return sent;
}

unsigned RakPeer::NumberOfConnections() const
{
    return unsigned(std::count_if(m_Remotes.begin(), m_Remotes.end(),
                                  [](const Remote& remote) { return remote.state == kConnected; }));
}

void RakPeer::SetIncomingPassword(const char* password, int passwordLength)
{
    if (password == nullptr || passwordLength <= 0)
        m_IncomingPassword.clear();
    else
        m_IncomingPassword.assign(password, size_t(passwordLength));
}

void RakPeer::AddToBanList(const char* address)
{
    SystemAddress parsed;
    if (parsed.SetBinaryAddress(address))
        m_Banned.push_back(parsed.binaryAddress);
}

void RakPeer::AttachPlugin(PluginInterface* plugin)
{
    if (plugin == nullptr || std::find(m_Plugins.begin(), m_Plugins.end(), plugin) != m_Plugins.end())
        return;
    m_Plugins.push_back(plugin);
    plugin->OnAttach(this);
}

void RakPeer::DetachPlugin(PluginInterface* plugin)
{
    auto found = std::find(m_Plugins.begin(), m_Plugins.end(), plugin);
    if (found == m_Plugins.end())
        return;
    m_Plugins.erase(found);
    plugin->OnDetach(this);
}

void RakPeer::SendRaw(const void* data, size_t length, const SystemAddress& target)
{
    if (!IsActive() || length > kMaximumDatagram)
        return;
    sockaddr_in to = ToSocketAddress(target);
    sendto(m_Socket, data, length, 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
}

void RakPeer::ReadSocket()
{
    std::vector<uint8_t>& buffer = m_ReadBuffer;
    buffer.resize(kMaximumDatagram);
    for (;;) {
        sockaddr_in from = {};
        socklen_t fromLength = sizeof(from);
        ssize_t received = recvfrom(m_Socket, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from),
                                    &fromLength);
        if (received < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        SystemAddress sender;
        sender.binaryAddress = from.sin_addr.s_addr;
        sender.port = ntohs(from.sin_port);
        HandleFrame(sender, buffer.data(), size_t(received));
    }
}

void RakPeer::RunTimers()
{
    double now = GetPeerClockSeconds();
    std::vector<SystemAddress> failed, lost;
    for (Remote& remote : m_Remotes) {
        if (remote.state == kConnecting) {
            while (remote.state == kConnecting && now >= remote.nextAttempt) {
                if (remote.attemptsLeft == 0) {
                    failed.push_back(remote.address);
                    break;
                }
                --remote.attemptsLeft;
                remote.nextAttempt += remote.intervalSeconds;
                remote.lastSent = now;
                SendFrame(kFrameConnectRequest, remote.password.data(), remote.password.size(), remote.address);
            }
        } else if (remote.state == kConnected) {
            if (now - remote.lastHeard > remote.timeoutSeconds) {
                lost.push_back(remote.address);
            } else if (now - remote.lastSent >= kKeepAliveSeconds) {
                remote.lastSent = now;
                SendFrame(kFrameKeepAlive, nullptr, 0, remote.address);
            }
        }
    }
    for (const SystemAddress& address : failed) {
        RemoveRemote(address);
        QueueIdentifier(address, kConnectionAttemptFailed);
    }
    for (const SystemAddress& address : lost) {
        RemoveRemote(address);
        QueueIdentifier(address, kConnectionLost);
    }
}

void RakPeer::HandleFrame(const SystemAddress& sender, const uint8_t* bytes, size_t length)
{
    if (length < 2 || bytes[0] != kFrameMagic)
        return;
    const uint8_t kind = bytes[1];
    const uint8_t* payload = bytes + 2;
    const size_t payloadLength = length - 2;
    if (kind == kFrameConnectRequest) {
        HandleConnectRequest(sender, payload, payloadLength);
        return;
    }
    Remote* remote = FindRemote(sender);
    if (remote == nullptr)
        return;
    remote->lastHeard = GetPeerClockSeconds();
    if (remote->state == kConnecting) {
        uint8_t identifier = 0;
        switch (kind) {
        case kFrameAccepted:
            remote->state = kConnected;
            remote->lastSent = remote->lastHeard;
            QueueIdentifier(sender, kConnectionRequestAccepted);
            return;
        case kFrameAlreadyConnected: identifier = kAlreadyConnected; break;
        case kFrameBanned: identifier = kConnectionBanned; break;
        case kFrameNoFreeConnections: identifier = kNoFreeIncomingConnections; break;
        case kFrameInvalidPassword: identifier = kInvalidPassword; break;
        default: return;
        }
        RemoveRemote(sender);
        QueueIdentifier(sender, identifier);
        return;
    }
    if (remote->state != kConnected)
        return;
    if (kind == kFrameDisconnect) {
        RemoveRemote(sender);
        QueueIdentifier(sender, kDisconnectionNotification);
    } else if (kind == kFrameMessage && payloadLength > 0) {
        QueuePacket(sender, payload, payloadLength);
    }
}

void RakPeer::HandleConnectRequest(const SystemAddress& sender, const uint8_t* password, size_t passwordLength)
{
    if (std::find(m_Banned.begin(), m_Banned.end(), sender.binaryAddress) != m_Banned.end()) {
        SendFrame(kFrameBanned, nullptr, 0, sender);
        return;
    }
    if (Remote* remote = FindRemote(sender)) {
        // A repeated attempt the acceptance crossed is answered again.
        if (remote->state == kConnected && remote->incoming)
            SendFrame(kFrameAccepted, nullptr, 0, sender);
        else if (remote->state == kConnected)
            SendFrame(kFrameAlreadyConnected, nullptr, 0, sender);
        return;
    }
    if (std::string(reinterpret_cast<const char*>(password), passwordLength) != m_IncomingPassword) {
        SendFrame(kFrameInvalidPassword, nullptr, 0, sender);
        return;
    }
    if (IncomingCount() >= m_MaxIncoming || m_Remotes.size() >= m_MaxConnections) {
        SendFrame(kFrameNoFreeConnections, nullptr, 0, sender);
        return;
    }
    Remote remote;
    remote.address = sender;
    remote.state = kConnected;
    remote.incoming = true;
    remote.lastHeard = remote.lastSent = GetPeerClockSeconds();
    m_Remotes.push_back(remote);
    SendFrame(kFrameAccepted, nullptr, 0, sender);
    QueueIdentifier(sender, kNewIncomingConnection);
}

void RakPeer::SendFrame(FrameKind kind, const void* payload, size_t length, const SystemAddress& target)
{
    std::vector<uint8_t> frame(2 + length);
    frame[0] = kFrameMagic;
    frame[1] = kind;
    if (length > 0)
        std::memcpy(frame.data() + 2, payload, length);
    SendRaw(frame.data(), frame.size(), target);
    if (Remote* remote = FindRemote(target))
        remote->lastSent = GetPeerClockSeconds();
}

void RakPeer::QueuePacket(const SystemAddress& sender, const uint8_t* bytes, size_t length)
{
    Packet* packet = new Packet;
    packet->systemAddress = sender;
    packet->length = uint32_t(length);
    packet->data = new uint8_t[length];
    std::memcpy(packet->data, bytes, length);
    m_Waiting.push_back(packet);
}

void RakPeer::QueueIdentifier(const SystemAddress& sender, uint8_t identifier)
{
    QueuePacket(sender, &identifier, 1);
}

RakPeer::Remote* RakPeer::FindRemote(const SystemAddress& address)
{
    for (Remote& remote : m_Remotes)
        if (remote.address == address)
            return &remote;
    return nullptr;
}

const RakPeer::Remote* RakPeer::FindRemote(const SystemAddress& address) const
{
    for (const Remote& remote : m_Remotes)
        if (remote.address == address)
            return &remote;
    return nullptr;
}

void RakPeer::RemoveRemote(const SystemAddress& address)
{
    m_Remotes.erase(std::remove_if(m_Remotes.begin(), m_Remotes.end(),
                                   [&](const Remote& remote) { return remote.address == address; }),
                    m_Remotes.end());
}

unsigned RakPeer::IncomingCount() const
{
    return unsigned(std::count_if(m_Remotes.begin(), m_Remotes.end(), [](const Remote& remote) {
        return remote.incoming && remote.state != kDisconnecting;
    }));
}

}  // namespace RakNet
