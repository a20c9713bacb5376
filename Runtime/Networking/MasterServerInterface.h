// The master-server client (class 155, a global manager in slot 14): registers this host as a
// row of the game type's table in the master server's lightweight database and keeps it
// current, queries the table for the host list, follows redirects to another master server and
// facilitator, and tells scripts through engine messages broadcast to every active game object.
// Registration and updates go over the network manager's peer (NetworkManagerAccess.h), queries
// over a peer of its own opened on demand and shut 20 seconds after the last query. Messages 78,
// 200, 201 and 202 count only from the current master server's address and port. Main thread.
#pragma once

#include "Platform/RakNet/LightweightDatabaseClient.h"
#include "Platform/RakNet/RakNetTypes.h"
#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Objects/GameManager.h"

#include <cstdint>
#include <vector>

namespace RakNet {
class RakPeerInterface;
}

enum { kMasterServerInterfaceClassID = 155 };

const uint16_t kDefaultMasterServerPort = 23466;
const int kDefaultHostUpdateRate = 10;
/// The cells of a host row.
const int kHostRowCellCount = 8;

/// One host of a received list.
struct HostData {
    int32_t useNat = 0;
    EngineString gameType;
    EngineString gameName;
    int32_t connectedPlayers = 0;
    int32_t playerLimit = 0;
    std::vector<EngineString> ip;
    int32_t port = 0;
    bool passwordProtected = false;
    EngineString comment;
    EngineString guid;
};

/// Wall-clock seconds the client's timers read.
typedef double (*MasterServerClock)();

class MasterServerInterface : public GlobalGameManager {
public:
    typedef GlobalGameManager Super;
    enum { kClassID = kMasterServerInterfaceClassID };

    explicit MasterServerInterface(MemoryLabel label);
    ~MasterServerInterface() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    DECLARE_OBJECT_SERIALIZE()

    /// The quit reset (ResetOnQuit) and the per-frame work (PerFrameUpdate).
    void NetworkOnApplicationQuit() override { ResetOnQuit(); }
    void NetworkUpdate() override { PerFrameUpdate(); }

    /// Announces this host; at most one call every 2 seconds counts.
    void RegisterHost(const EngineString& gameType, const EngineString& gameName, const EngineString& comment);
    /// Asks for the hosts of the game type; the list arrives later with event 4.
    void QueryHostList(const EngineString& gameType);
    /// Sends the host row when it changed since it was last sent.
    void SendHostUpdate();
    void PerFrameUpdate();
    void ResetOnQuit();
    /// Handles one packet of the own peer or, handed over by the network manager, of its peer.
    void ProcessPacket(const RakNet::Packet* packet);

    const std::vector<HostData>& GetHostList() const { return m_HostList; }
    void ClearHostList() { m_HostList.clear(); }
    const EngineString& GetGameType() const { return m_GameType; }
    const EngineString& GetGameName() const { return m_GameName; }
    const EngineString& GetComment() const { return m_Comment; }
    /// The master server's IPv4 address in network byte order; 0 = resolve the default host.
    uint32_t GetMasterAddress() const { return m_MasterAddress; }
    void SetMasterAddress(uint32_t address) { m_MasterAddress = address; }
    uint16_t GetMasterPort() const { return m_MasterPort; }
    void SetMasterPort(uint16_t port) { m_MasterPort = port; }
    /// The host name resolved while the address is 0; empty by default.
    const EngineString& GetDefaultMasterHost() const { return m_DefaultMasterHost; }
    void SetDefaultMasterHost(const EngineString& host) { m_DefaultMasterHost = host; }
    int GetUpdateRate() const { return m_UpdateRate; }
    void SetUpdateRate(int seconds) { m_UpdateRate = seconds; }
    bool GetDedicatedServer() const { return m_DedicatedServer; }
    void SetDedicatedServer(bool dedicated) { m_DedicatedServer = dedicated; }
    int32_t GetRowIdentifier() const { return m_RowIdentifier; }
    bool IsRegistered() const { return m_Registered; }
    bool IsRegistrationConnectPending() const { return m_RegistrationConnectPending; }
    bool IsQueryConnectPending() const { return m_QueryConnectPending; }
    RakNet::RakPeerInterface* GetOwnPeer() const { return m_Peer; }
    const RakNet::DatabaseCellUpdate* GetHostRow() const { return m_RowCells; }

    /// Null restores the system's wall clock.
    static void SetClock(MasterServerClock clock);

private:
    RakNet::SystemAddress MasterSystemAddress() const;
    void ResolveMasterAddress();
    void ResetRegistrationState();
    /// RegisterHost without its two-second limit.
    void SendRegistration(const EngineString& gameType, const EngineString& gameName, const EngineString& comment);
    /// SendHostUpdate; with `evenUnchanged` the row is sent although it did not change.
    void SendHostRow(bool evenUnchanged);
    bool EnsureRegistrationConnection();
    void ConnectOwnPeer();
    /// Rewrites the row's cells; false when they already held the same values.
    bool BuildHostRow();
    bool FromMaster(const RakNet::Packet& packet, const char* what);
    void ReadHostList(const RakNet::Packet& packet);
    void ReadRedirect(const RakNet::Packet& packet);
    void SendRowUpdate(bool withRowIdentifier);

    RakNet::RakPeerInterface* m_Peer = nullptr;
    RakNet::LightweightDatabaseClient m_QueryClient;
    RakNet::LightweightDatabaseClient* m_RegistrationClient = nullptr;
    bool m_RegistrationConnectPending = false;
    bool m_QueryConnectPending = false;
    EngineString m_GameType;
    EngineString m_GameName;
    EngineString m_Comment;
    std::vector<HostData> m_HostList;
    int32_t m_RowIdentifier = -1;
    bool m_Registered = false;
    double m_LastRegistrationTime = 0;
    uint32_t m_MasterAddress = 0;
    uint16_t m_MasterPort = kDefaultMasterServerPort;
    EngineString m_DefaultMasterHost;
    int32_t m_UpdateRate = kDefaultHostUpdateRate;
    RakNet::DatabaseCellUpdate m_RowCells[kHostRowCellCount];
    bool m_DedicatedServer = false;
    double m_LastQueryTime = 0;
};

template <class TransferFunction>
void MasterServerInterface::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

/// The manager in slot 14, or null.
MasterServerInterface* GetMasterServerInterfacePtr();
void RegisterClass_MasterServerInterface();
