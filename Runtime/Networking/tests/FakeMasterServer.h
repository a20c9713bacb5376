// Test fixtures of the master-server client: a scripted master server (a stand-in peer on a free
// loopback port that records what it receives and sends what a test asks, raw bytes included),
// decoders of the database requests, builders of its replies, and a network manager over a peer
// of its own that hands its packets to the client.
#pragma once

#include "Platform/RakNet/DataTable.h"
#include "Platform/RakNet/RakPeer.h"
#include "Runtime/Networking/NetworkManagerAccess.h"

#include <cstdint>
#include <string>
#include <vector>

class MasterServerInterface;

struct ReceivedMessage {
    RakNet::SystemAddress sender;
    std::vector<uint8_t> bytes;
};

class FakeMasterServer {
public:
    FakeMasterServer();
    RakNet::SystemAddress Address() const { return m_Peer.GetInternalID(); }
    /// Takes every waiting packet into the record.
    void Pump();
    void Send(const std::vector<uint8_t>& bytes, const RakNet::SystemAddress& target);
    /// The recorded messages whose first byte is the identifier.
    std::vector<ReceivedMessage> Messages(uint8_t identifier) const;
    RakNet::RakPeerInterface& Peer() { return m_Peer; }

private:
    RakNet::RakPeer m_Peer;
    std::vector<ReceivedMessage> m_Received;
};

struct UpdateRowRequest {
    uint8_t tag[3] = {};
    std::string table;
    std::string password;
    uint8_t mode = 0;
    bool hasRowID = false;
    uint32_t rowID = 0;
    struct Cell {
        std::string column;
        RakNet::ColumnType type = RakNet::kNumericColumn;
        RakNet::TableCell value;
    };
    std::vector<Cell> cells;
};
bool DecodeUpdateRow(const std::vector<uint8_t>& bytes, UpdateRowRequest& request);

struct QueryRequest {
    uint8_t tag[3] = {};
    std::string table;
    std::string password;
    uint8_t columnCount = 0;
    uint8_t filterCount = 0;
    uint32_t rowIDCount = 0;
};
bool DecodeQuery(const std::vector<uint8_t>& bytes, QueryRequest& request);

/// A host-list table of 13 columns as the master server keeps it: 4 of its own, the 8 of a host
/// row, and the host identifier text.
RakNet::DataTable MakeHostTable();
/// A row with every cell set; `ip` holds the IP cell's bytes.
RakNet::TableRow& AddHostRow(RakNet::DataTable& table, const std::string& name, const std::string& ip, int port,
                             const std::string& guid);
/// 16-byte slots holding the texts.
std::string IPSlots(const std::vector<std::string>& addresses);
std::vector<uint8_t> HostListReply(const RakNet::DataTable& table);
std::vector<uint8_t> RowIdentifierMessage(uint32_t identifier);
std::vector<uint8_t> RedirectMessage(const RakNet::SystemAddress& master, const RakNet::SystemAddress& facilitator);
std::vector<uint8_t> TextMessage(uint32_t declaredLength, const std::string& text);

/// The network manager a test fills: a server peer on a free loopback port.
class TestNetworkManager : public NetworkManagerAccess {
public:
    TestNetworkManager();
    RakNet::RakPeerInterface* GetPeer() override { return &peer; }
    bool IsServer() const override { return server; }
    int GetConnectionCount() const override { return connections; }
    int GetMaxConnections() const override { return maxConnections; }
    bool GetUseNat() const override { return nat; }
    int GetDebugLevel() const override { return logLevel; }
    RakNet::SystemAddress GetFacilitatorAddress() const override { return facilitator; }
    void SetFacilitatorAddresses(const RakNet::SystemAddress& current, const RakNet::SystemAddress& old) override
    {
        facilitator = current;
        oldFacilitator = old;
    }
    void SetOldMasterServerAddress(const RakNet::SystemAddress& address) override { oldMaster = address; }
    /// Hands every packet of its peer but incoming connections to the client, as the network
    /// manager does.
    void Pump(MasterServerInterface& client);

    RakNet::RakPeer peerObject;
    RakNet::RakPeerInterface& peer = peerObject;
    bool server = true;
    int connections = 3;
    int maxConnections = 8;
    bool nat = false;
    int logLevel = 2;
    RakNet::SystemAddress facilitator;
    RakNet::SystemAddress oldFacilitator;
    RakNet::SystemAddress oldMaster;
};
