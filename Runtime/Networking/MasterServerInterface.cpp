// Registration, host updates, host-list queries, redirects and the master server's messages.
#include "Runtime/Networking/MasterServerInterface.h"

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/HostNameLookup.h"
#include "Platform/RakNet/MessageIdentifiers.h"
#include "Platform/RakNet/RakPeerInterface.h"
#include "Platform/RakNet/TableSerializer.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Networking/InternalAddresses.h"
#include "Runtime/Networking/NetworkManagerAccess.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TransferFunctions.h"

#include <chrono>
#include <cmath>
#include <cstring>

// Keeps a host's row on the master server up to date and fetches lists of hosts from it. Two
// connections are used: registrations travel through the network manager's peer, queries through a
// peer owned here. When a connection is not there yet, the call starts one, sets a pending flag
// and returns; ProcessPacket repeats the request from the stored strings once the connection is
// accepted. Results reach scripts as broadcast messages with a number. The master address starts
// out resolved from the default host and can be replaced by a redirect.
IMPLEMENT_OBJECT_SERIALIZE(MasterServerInterface)

namespace {
const uint8_t kDatabaseTag[RakNet::kRequestTagSize] = {2, 0, 0};
/// The master server's own message identifiers.
enum : uint8_t { kMasterRowIdentifier = 200, kMasterRedirect = 201, kMasterTextMessage = 202 };
/// Cells of a received host-list row.
enum {
    // The first four cells of a received row are not read here. Counting from 4, the guid is cell
    // 12 and kListCellCount is 13, the least number of cells ReadHostList accepts.
    kListNat = 4, kListGameName, kListConnected, kListLimit, kListPassword, kListIP, kListPort, kListComment, kListGuid,
    kListCellCount
};
// Twelve attempts half a second apart give a connection about six seconds before it is reported as
// failed.
const int kConnectAttempts = 12;
const unsigned kConnectIntervalMilliseconds = 500;
const double kRegistrationInterval = 2.0;
const double kQueryPeerIdleSeconds = 20.0;

const char* const kColumnNames[kHostRowCellCount] = {"NAT",                "Game name", "Connected players",
                                                     "Player limit",       "Password protected",
                                                     "IP address",         "Port",      "Comment"};
const RakNet::ColumnType kColumnTypes[kHostRowCellCount] = {
    RakNet::kNumericColumn, RakNet::kStringColumn, RakNet::kNumericColumn, RakNet::kNumericColumn,
    RakNet::kNumericColumn, RakNet::kBinaryColumn, RakNet::kNumericColumn, RakNet::kStringColumn};
// These indexes, kColumnNames and kColumnTypes describe the same cells and must keep the same
// order: the constructor pairs names and types by index, and BuildHostRow fills the values through
// these constants.
enum { kRowNat, kRowGameName, kRowConnected, kRowLimit, kRowPassword, kRowIP, kRowPort, kRowComment };

MasterServerClock s_Clock = nullptr;

// Times are seconds as a double, so a clock installed through SetClock has to return seconds too.
double Now()
{
    if (s_Clock != nullptr)
        return s_Clock();
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void Error(const EngineString& text)
{
    ReportLogMessage(text.c_str(), 0, "", 0, kLogModeError);
}

/// Warnings use the error type and show from log level 0.
void Warning(const EngineString& text)
{
    if (GetNetworkLogLevel() >= 0)
        ReportLogMessage(text.c_str(), 0, "", 0, kLogModeError);
}

void Log(const EngineString& text, int level = 1)
{
    if (GetNetworkLogLevel() >= level)
        ReportLogMessage(text.c_str(), 0, "", 0, kLogModeLog);
}

void Broadcast(const MessageIdentifier& message, int value)
{
    MessageData data(kMessageParameterInt, value);
    BroadcastMessageToActiveGameObjects(message, data);
}

/// A received number as an int32: NaN gives 0, values outside the range the nearest bound.
int32_t ToInt32(double value)
{
    // Converting NaN or an out-of-range double to an integer is undefined in C++, and these
    // numbers come from the network. Values in range lose their fraction: 3.9 becomes 3.
    if (std::isnan(value))
        return 0;
    if (value <= -2147483648.0)
        return INT32_MIN;
    if (value >= 2147483647.0)
        return INT32_MAX;
    return int32_t(value);
}

// The cell index is not checked here, so the caller must first make sure the row is long enough,
// as ReadHostList does.
bool HoldsString(const RakNet::DataTable& table, const RakNet::TableRow& row, int cell)
{
    return table.GetColumns()[cell].type == RakNet::kStringColumn && !row.cells[cell].isEmpty;
}
}  // namespace

MasterServerInterface::MasterServerInterface(MemoryLabel label) : GlobalGameManager(label)
{
    m_Peer = RakNet::CreateRakPeerInterface();
    m_RegistrationClient = new RakNet::LightweightDatabaseClient();
    m_QueryClient.SetRequestTag(kDatabaseTag);
    m_RegistrationClient->SetRequestTag(kDatabaseTag);
    for (int i = 0; i < kHostRowCellCount; ++i) {
        m_RowCells[i].columnType = kColumnTypes[i];
        std::strncpy(m_RowCells[i].columnName, kColumnNames[i], sizeof(m_RowCells[i].columnName) - 1);
    }
    // Starts the idle time at construction, so PerFrameUpdate does not see a query that is
    // infinitely old.
    m_LastQueryTime = Now();
}

MasterServerInterface::~MasterServerInterface()
{
    // The network peer is not owned here and may live on; without the detach it would keep a
    // pointer to the deleted client.
    if (RakNet::RakPeerInterface* networkPeer = m_RegistrationClient->GetPeer())
        networkPeer->DetachPlugin(m_RegistrationClient);
    delete m_RegistrationClient;
    m_Peer->DetachPlugin(&m_QueryClient);
    RakNet::DestroyRakPeerInterface(m_Peer);
}

void MasterServerInterface::SetClock(MasterServerClock clock)
{
    s_Clock = clock;
}

RakNet::SystemAddress MasterServerInterface::MasterSystemAddress() const
{
    RakNet::SystemAddress address;
    address.binaryAddress = m_MasterAddress;
    address.port = m_MasterPort;
    return address;
}

// Zero means not resolved yet. A failed lookup leaves it zero, so the next call tries again, while
// an address set by a redirect is not zero and is kept.
void MasterServerInterface::ResolveMasterAddress()
{
    if (m_MasterAddress != 0)
        return;
    uint32_t address = 0;
    if (RakNet::ResolveHostName(m_DefaultMasterHost.c_str(), address))
        m_MasterAddress = address;
    else
        Error("Cannot resolve master server address, you must be connected to the internet before using it or set "
              "the address to something accessible to you.");
}

void MasterServerInterface::ResetRegistrationState()
{
    m_RegistrationConnectPending = false;
    m_Registered = false;
}

// Calls that come too early are dropped without a message. After a registration at 100.0, one at
// 101.5 is ignored since 100.0 > 99.5, and one at 102.0 goes through. Host updates move the same
// time stamp.
void MasterServerInterface::RegisterHost(const EngineString& gameType, const EngineString& gameName,
                                         const EngineString& comment)
{
    if (m_RegistrationConnectPending || m_LastRegistrationTime > Now() - kRegistrationInterval)
        return;
    SendRegistration(gameType, gameName, comment);
}

// Does the work of RegisterHost without the time limit, so ProcessPacket can call it as soon as a
// connection is accepted. Each refused argument or state broadcasts its own event number, 0 to 2.
void MasterServerInterface::SendRegistration(const EngineString& gameType, const EngineString& gameName,
                                             const EngineString& comment)
{
    if (gameType.empty()) {
        Error("Empty game type given during host registration, aborting");
        Broadcast(kOnMasterServerEvent, 0);
        return;
    }
    if (gameName.empty()) {
        Error("Empty game name given during host registration, aborting");
        Broadcast(kOnMasterServerEvent, 1);
        return;
    }
    NetworkManagerAccess* network = GetNetworkManagerAccess();
    RakNet::RakPeerInterface* networkPeer = network != nullptr ? network->GetPeer() : nullptr;
    // A port of 0 means the peer has no bound port that other players could be told about.
    if (networkPeer == nullptr || !networkPeer->IsActive() || networkPeer->GetInternalID().port == 0) {
        Error("It's not possible to register a host until it is running.");
        Broadcast(kOnMasterServerEvent, 2);
        return;
    }
    // The arguments may be the stored strings themselves.
    EngineString type = gameType, name = gameName, text = comment;
    // Stored before the connection is checked, because a registration that has to wait is repeated
    // from these members.
    m_GameType = type;
    m_GameName = name;
    m_Comment = text;
    // The network manager may have a different peer than at the last registration; the client is
    // moved so that it is attached to one peer only.
    if (m_RegistrationClient->GetPeer() != networkPeer) {
        if (RakNet::RakPeerInterface* previous = m_RegistrationClient->GetPeer())
            previous->DetachPlugin(m_RegistrationClient);
        networkPeer->AttachPlugin(m_RegistrationClient);
    }
    // Not connected yet: the pending flag is set and the accepted connection brings control back
    // here through ProcessPacket.
    if (!EnsureRegistrationConnection())
        return;
    // The result is ignored on purpose of the call: an explicit registration is sent even when no
    // cell has changed, and without a row identifier.
    BuildHostRow();
    m_LastRegistrationTime = Now();
    SendRowUpdate(false);
    const RakNet::DatabaseCellUpdate* cells = m_RowCells;
    Log(FormatString("Sent host registration to master server, registering a %sNAT assisted game as\n"
                     " \"%s\", %d, %d, %s, \"%s\"",
                     cells[kRowNat].cell.i != 0 ? "" : "non-", m_GameName.c_str(),
                     ToInt32(cells[kRowConnected].cell.i), ToInt32(cells[kRowLimit].cell.i),
                     cells[kRowPassword].cell.i != 0 ? "password protected" : "not password protected",
                     m_Comment.c_str()),
        2);
    // Set when the row is sent, not when the master server answers. It turns on the periodic
    // updates and keeps PerFrameUpdate from shutting down the idle query peer.
    m_Registered = true;
}

void MasterServerInterface::SendHostUpdate()
{
    SendHostRow(false);
}

void MasterServerInterface::SendHostRow(bool evenUnchanged)
{
    if (!EnsureRegistrationConnection())
        return;
    // BuildHostRow must stand first: with the operands swapped, a forced send would skip it and
    // transmit old cells. An unchanged row leaves the time stamp alone, so once the update
    // interval has passed, a change goes out on the next frame.
    if (!BuildHostRow() && !evenUnchanged)
        return;
    m_LastRegistrationTime = Now();
    // -1 means the master server has not sent an identifier, so the row goes out as a new one;
    // otherwise the known row is updated.
    if (m_RowIdentifier == -1) {
        SendRowUpdate(false);
        Log("Sent new host update to master server");
    } else {
        SendRowUpdate(true);
        Log(FormatString("Sent host update to master server with identifier %d", m_RowIdentifier));
    }
    m_Registered = true;
}

void MasterServerInterface::SendRowUpdate(bool withRowIdentifier)
{
    m_RegistrationClient->UpdateRow(m_GameType.c_str(), nullptr, 1, withRowIdentifier, uint32_t(m_RowIdentifier),
                                    m_RowCells, kHostRowCellCount, MasterSystemAddress(), false);
}

// True only when the row can be sent right now. On false the caller must stop: either there is no
// network peer, or a connection has been started and the pending flag is set.
bool MasterServerInterface::EnsureRegistrationConnection()
{
    ResolveMasterAddress();
    NetworkManagerAccess* network = GetNetworkManagerAccess();
    RakNet::RakPeerInterface* networkPeer = network != nullptr ? network->GetPeer() : nullptr;
    if (networkPeer == nullptr)
        return false;
    const RakNet::SystemAddress master = MasterSystemAddress();
    if (networkPeer->IsConnected(master) && networkPeer->IsActive())
        return true;
    const std::string host = master.ToString(false);
    if (!networkPeer->Connect(host.c_str(), m_MasterPort, nullptr, 0, kConnectAttempts, kConnectIntervalMilliseconds)) {
        Error("Internal error while attempting to connect to master server\n");
        Broadcast(kOnFailedToConnectToMasterServer, -5);
    }
    Log(FormatString("Attempting to connect to master server at %s:%d", host.c_str(), int(m_MasterPort)));
    m_RegistrationConnectPending = true;
    return false;
}

// Refreshes the cells and returns whether anything differs from the last row built. The return
// value is what lets SendHostRow stay quiet while the game's state stands still.
bool MasterServerInterface::BuildHostRow()
{
    char addresses[kMaximumInternalAddresses][kInternalAddressSlotSize];
    const int addressCount = CollectInternalAddresses(addresses);
    if (addressCount == 0)
        Error("Could not retrieve internal IP address. Host registration failed.");
    const size_t addressBytes = size_t(addressCount) * kInternalAddressSlotSize;

    NetworkManagerAccess* network = GetNetworkManagerAccess();
    RakNet::RakPeerInterface* networkPeer = network != nullptr ? network->GetPeer() : nullptr;
    // A host that is not dedicated plays too and takes a place in both numbers: 3 connections of
    // at most 8 are reported as 4 of 9, or as 3 of 8 for a dedicated server.
    const int own = m_DedicatedServer ? 0 : 1;
    const double nat = network != nullptr && network->GetUseNat() ? 1 : 0;
    const double connected = double(network != nullptr ? network->GetConnectionCount() : 0) + own;
    const double limit = double(network != nullptr ? network->GetMaxConnections() : 0) + own;
    const double password = networkPeer != nullptr && !networkPeer->GetIncomingPassword().empty() ? 1 : 0;
    const double port = networkPeer != nullptr ? networkPeer->GetInternalID().port : 0;

    RakNet::DatabaseCellUpdate* cells = m_RowCells;
    const RakNet::TableCell& ip = cells[kRowIP].cell;
    // On the first call the cells are still empty and count as changed. The size is compared
    // before memcmp so that it does not read past the stored bytes. Exact comparison of doubles
    // works here because they hold whole numbers computed the same way each time.
    const bool unchanged = !cells[kRowGameName].cell.isEmpty && !ip.isEmpty && !ip.c.empty() &&
                           cells[kRowNat].cell.i == nat && cells[kRowGameName].cell.c == m_GameName &&
                           cells[kRowConnected].cell.i == connected && cells[kRowLimit].cell.i == limit &&
                           cells[kRowPassword].cell.i == password && ip.c.size() == addressBytes &&
                           std::memcmp(ip.c.data(), addresses, addressBytes) == 0 && cells[kRowPort].cell.i == port &&
                           cells[kRowComment].cell.c == m_Comment;
    if (unchanged)
        return false;
    cells[kRowNat].cell.Set(nat);
    cells[kRowGameName].cell.Set(m_GameName.c_str());
    cells[kRowConnected].cell.Set(connected);
    cells[kRowLimit].cell.Set(limit);
    cells[kRowPassword].cell.Set(password);
    // The cell holds whole 16-byte slots, so two addresses make 32 bytes; the receiving side
    // splits them by the same size.
    cells[kRowIP].cell.Set(addresses, addressBytes);
    cells[kRowPort].cell.Set(port);
    cells[kRowComment].cell.Set(m_Comment.c_str());
    return true;
}

void MasterServerInterface::QueryHostList(const EngineString& gameType)
{
    // Updated even when the call returns early, so asking again while a connection is pending
    // still puts off the idle shutdown.
    m_LastQueryTime = Now();
    // The waiting query keeps its own game type; the one given here is dropped.
    if (m_QueryConnectPending)
        return;
    if (gameType.empty()) {
        Error("Empty game type given in QueryHostList(), aborting query.");
        return;
    }
    EngineString type = gameType;
    m_GameType = type;
    ResolveMasterAddress();
    const RakNet::SystemAddress master = MasterSystemAddress();
    // With a connection in place the query leaves at once. Otherwise ProcessPacket calls this
    // method again with the stored type after the connection is accepted.
    if (m_Peer->IsActive() && m_Peer->IsConnected(master)) {
        m_QueryClient.QueryTable(m_GameType.c_str(), nullptr, nullptr, 0, nullptr, 0, master, false);
        return;
    }
    ConnectOwnPeer();
    m_QueryConnectPending = true;
}

// Starts the query peer with room for a single connection and attaches the query client. Local
// failures are broadcast as negative numbers, which keeps them apart from RakNet's message
// identifiers.
void MasterServerInterface::ConnectOwnPeer()
{
    ResolveMasterAddress();
    RakNet::SocketDescriptor anyPort;
    if (!m_Peer->Startup(1, 30, &anyPort, 1, RakNet::kDefaultThreadPriority))
        Broadcast(kOnFailedToConnectToMasterServer, -2);
    m_Peer->AttachPlugin(&m_QueryClient);
    const std::string host = MasterSystemAddress().ToString(false);
    if (!m_Peer->Connect(host.c_str(), m_MasterPort, nullptr, 0, kConnectAttempts, kConnectIntervalMilliseconds)) {
        // Connect can also fail because the only connection slot is taken. That case is logged but
        // not broadcast.
        if (m_Peer->NumberOfConnections() < m_Peer->GetMaximumNumberOfPeers()) {
            Error("Internal error while attempting to connect to master server.");
            Broadcast(kOnFailedToConnectToMasterServer, -3);
        } else {
            Error("Internal error while connecting to master server. Too many connected peers.");
        }
    }
}

void MasterServerInterface::PerFrameUpdate()
{
    if (m_Peer == nullptr)
        return;
    const double now = Now();
    // An update rate below 1 turns periodic updates off, and names shorter than two characters get
    // none. While a registration waits for its connection nothing is sent, since accepting it
    // sends the row anyway.
    if (m_UpdateRate >= 1 && m_Registered && now - m_LastRegistrationTime > m_UpdateRate && m_GameName.size() >= 2 &&
        !m_RegistrationConnectPending)
        SendHostUpdate();
    // Comes after the host update because that goes through the network manager's peer and must
    // work while the query peer is stopped.
    if (!m_Peer->IsActive())
        return;
    // The query peer is stopped after 20 seconds without a query, unless a host is registered or
    // registering. The next QueryHostList starts it again.
    if (!m_Registered && !m_RegistrationConnectPending && now - m_LastQueryTime > kQueryPeerIdleSeconds)
        m_Peer->Shutdown(50, 0, RakNet::kLowPriority);
    while (RakNet::Packet* packet = m_Peer->Receive()) {
        ProcessPacket(packet);
        // The packet is released right after processing, so ProcessPacket and its helpers must
        // copy whatever they keep.
        m_Peer->DeallocatePacket(packet);
    }
}

void MasterServerInterface::ResetOnQuit()
{
    m_Peer->Shutdown(100, 0, RakNet::kLowPriority);
    m_HostList.clear();
    // A redirect may have replaced address and port. Zero makes the next use resolve the default
    // host again, and the port goes back with it.
    m_MasterAddress = 0;
    m_MasterPort = kDefaultMasterServerPort;
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_RegistrationConnectPending = false;
    m_QueryConnectPending = false;
    m_Registered = false;
    // Without this, the next session's host updates would name a row of the session that has
    // ended.
    m_RowIdentifier = -1;
    m_UpdateRate = kDefaultHostUpdateRate;
    m_DedicatedServer = false;
}

// Compares with the current master address. After a redirect, late messages from the previous
// server are therefore ignored with a warning.
bool MasterServerInterface::FromMaster(const RakNet::Packet& packet, const char* what)
{
    if (packet.systemAddress == MasterSystemAddress())
        return true;
    Warning(FormatString("Ignored %s from %s, which is not the master server", what,
                         packet.systemAddress.ToString(true).c_str()));
    return false;
}

void MasterServerInterface::ProcessPacket(const RakNet::Packet* packet)
{
    // The identifier is the first byte, so an empty packet must be dropped before it is read.
    if (packet == nullptr || packet->data == nullptr || packet->length == 0)
        return;
    const std::string sender = packet->systemAddress.ToString(true);
    const uint8_t identifier = packet->data[0];
    NetworkManagerAccess* network = GetNetworkManagerAccess();
    switch (identifier) {
    case RakNet::kConnectionRequestAccepted:
        Log(FormatString("Connected to master server at %s", sender.c_str()));
        if (m_RegistrationConnectPending) {
            // Cleared before the call because SendRegistration may have to connect again and set
            // the flag; clearing it afterwards would lose that request.
            m_RegistrationConnectPending = false;
            // The registration waited for this connection (after a redirect or a lost connection
            // too): the two-second limit on repeated registrations does not hold it back.
            SendRegistration(m_GameType, m_GameName, m_Comment);
        }
        if (m_QueryConnectPending) {
            // Has to be cleared first: QueryHostList returns at once while this flag is set, and
            // the waiting query would never be sent.
            m_QueryConnectPending = false;
            QueryHostList(m_GameType);
        }
        break;
    case RakNet::kConnectionAttemptFailed:
        Error(FormatString("Failed to connect to master server at %s", sender.c_str()));
        // Scripts receive RakNet's own identifier as the number here, a positive value unlike the
        // codes for local failures.
        Broadcast(kOnFailedToConnectToMasterServer, RakNet::kConnectionAttemptFailed);
        ResetRegistrationState();
        // The query that waited for this connection has failed: the next one connects again.
        m_QueryConnectPending = false;
        break;
    case RakNet::kAlreadyConnected:
        Warning("Already connected to the master server, the server probably hasn't cleaned up because of an abrupt "
                "disconnection.");
        Broadcast(kOnFailedToConnectToMasterServer, RakNet::kAlreadyConnected);
        m_QueryConnectPending = false;
        break;
    case RakNet::kDisconnectionNotification:
        Log("Disconnected from master server");
        Broadcast(kOnDisconnectedFromMasterServer, RakNet::kDisconnectionNotification);
        m_QueryConnectPending = false;
        break;
    case RakNet::kConnectionLost:
        // A server reconnects by itself, since its row has to stay listed; a client is only told
        // about the loss.
        if (network != nullptr && network->IsServer()) {
            Log("Lost connection to master server, reconnecting and resending host info");
            // Must come before SendHostUpdate, which sets the pending flag when it starts to
            // reconnect. Reset afterwards, the accepted connection would not resend the
            // registration.
            ResetRegistrationState();
            SendHostUpdate();
        } else {
            Error("Connection with master server lost");
            Broadcast(kOnDisconnectedFromMasterServer, RakNet::kConnectionLost);
            m_QueryConnectPending = false;
        }
        break;
    case RakNet::kConnectionBanned:
        Error("Temporarily banned from the master server");
        Broadcast(kOnFailedToConnectToMasterServer, RakNet::kConnectionBanned);
        // The refusal ends the connection a registration or a query waited for, as a failed
        // attempt does: left pending, they would ignore every later call.
        ResetRegistrationState();
        m_QueryConnectPending = false;
        break;
    case RakNet::kDatabaseQueryReply:
        if (FromMaster(*packet, "a host list"))
            ReadHostList(*packet);
        break;
    case RakNet::kDatabaseUnknownTable:
        Error("Unkown game type");
        break;
    case RakNet::kDatabaseIncorrectPassword:
        Error("Incorrect master server password");
        break;
    case kMasterRowIdentifier: {
        if (!FromMaster(*packet, "a row identifier"))
            break;
        // The stream starts after the identifier byte.
        RakNet::BitStream in(packet->data + 1, packet->length - 1);
        uint32_t rowIdentifier;
        if (!in.ReadU32(rowIdentifier)) {
            Warning(FormatString("Dropped a row identifier message of %u bytes from the master server, shorter than "
                                 "its fields",
                                 unsigned(packet->length)));
            break;
        }
        // From now on SendHostRow updates this row instead of sending a new one. Event 3 tells
        // scripts that the registration has been answered.
        m_RowIdentifier = int32_t(rowIdentifier);
        Log(FormatString("Received identifier %u from master server", rowIdentifier));
        Broadcast(kOnMasterServerEvent, 3);
        break;
    }
    case kMasterRedirect:
        if (FromMaster(*packet, "a redirect"))
            ReadRedirect(*packet);
        break;
    case kMasterTextMessage: {
        if (!FromMaster(*packet, "a text message"))
            break;
        RakNet::BitStream in(packet->data + 1, packet->length - 1);
        uint32_t length;
        // The length is checked against the bytes that are really there before text is taken from
        // the packet. In a packet of 10 bytes, 1 is the identifier and 4 are the length, so a
        // length of 6 is dropped and 5 is accepted.
        if (!in.ReadU32(length) || length > in.GetNumberOfUnreadBytes()) {
            Warning(FormatString("Dropped a text message of %u bytes from the master server, shorter than its fields",
                                 unsigned(packet->length)));
            break;
        }
        if (length > 0) {
            // The text in the packet need not end with a zero, so it is copied by its length.
            // Printing through c_str() stops at a zero inside it.
            std::string text(reinterpret_cast<const char*>(packet->data + 1 + 4), length);
            ReportLogMessage(FormatString("Message from master server: %s", text.c_str()).c_str(), 0, "", 0,
                             kLogModeLog);
        }
        break;
    }
    default:
        Warning(FormatString("Unknown message from master server (%s) %d", sender.c_str(), int(identifier)));
        break;
    }
}

void MasterServerInterface::ReadHostList(const RakNet::Packet& packet)
{
    Log("Incoming host list query response from master server.");
    // A reply replaces the earlier list instead of adding to it, so hosts that have gone do not
    // linger.
    m_HostList.clear();
    RakNet::BitStream in(packet.data + 1, packet.length - 1);
    RakNet::DataTable table;
    if (!RakNet::TableSerializer::DeserializeTable(in, table))
        Warning("Could not decode the host list from the master server");
    for (const RakNet::TableRow& row : table.GetRows()) {
        // The size test has to come first because the others index the cells. Name, address, port
        // and guid are required; a row that lacks one is logged and skipped, and the remaining
        // rows are still read.
        const bool valid = row.cells.size() >= kListCellCount && HoldsString(table, row, kListGameName) &&
                           table.GetColumns()[kListIP].type == RakNet::kBinaryColumn && !row.cells[kListIP].isEmpty &&
                           row.cells[kListIP].i > 0 && row.cells[kListPort].i != 0 &&
                           HoldsString(table, row, kListGuid);
        if (!valid) {
            Error("Received malformed data in the host list from the master server\n");
            continue;
        }
        HostData host;
        host.useNat = ToInt32(row.cells[kListNat].i);
        // The row's own cells are not used for the type: it is the stored type, which the query
        // was made with.
        host.gameType = m_GameType;
        host.gameName = row.cells[kListGameName].c;
        host.connectedPlayers = ToInt32(row.cells[kListConnected].i);
        host.playerLimit = ToInt32(row.cells[kListLimit].i);
        host.port = ToInt32(row.cells[kListPort].i);
        host.passwordProtected = row.cells[kListPassword].i != 0;
        // A comment is optional, so an empty cell gives an empty text where an empty name or guid
        // would reject the row.
        host.comment = row.cells[kListComment].isEmpty ? EngineString() : row.cells[kListComment].c;
        host.guid = row.cells[kListGuid].c;
        const RakNet::TableCell& ip = row.cells[kListIP];
        // The cell's number has to be a multiple of 16: 32 passes, 33 leaves a remainder of 1. A
        // host that fails here is still listed, but without addresses.
        if (std::fmod(ip.i, double(kInternalAddressSlotSize)) != 0) {
            Error(FormatString("Malformed data inside IP information packet. Size was %f", ip.i));
        } else {
            // Slots are read within the bytes received; a slot's text ends at its first zero or
            // after its 16 bytes.
            const size_t slots = ip.c.size() / kInternalAddressSlotSize;
            for (size_t i = 0; i < slots; ++i) {
                const char* slot = ip.c.data() + i * kInternalAddressSlotSize;
                const size_t length = strnlen(slot, kInternalAddressSlotSize);
                // Addresses are packed from the first slot on, so an empty slot means that no more
                // follow.
                if (length == 0)
                    break;
                host.ip.push_back(EngineString(slot, length));
            }
        }
        m_HostList.push_back(host);
    }
    // Event 4 is sent for an empty list too, so a script waiting for the answer learns that it has
    // come.
    Broadcast(kOnMasterServerEvent, 4);
}

void MasterServerInterface::ReadRedirect(const RakNet::Packet& packet)
{
    RakNet::BitStream in(packet.data + 1, packet.length - 1);
    RakNet::SystemAddress master, facilitator;
    // Both addresses are read before anything is changed, so a message that is too short leaves
    // the current master server in use.
    if (!in.ReadSystemAddress(master) || !in.ReadSystemAddress(facilitator)) {
        Warning(FormatString("Dropped a redirect of %u bytes from the master server, shorter than its fields",
                             unsigned(packet.length)));
        return;
    }
    // Taken before the members are overwritten, since the old address is still needed to close
    // that connection and to inform the network manager.
    const RakNet::SystemAddress oldMaster = MasterSystemAddress();
    NetworkManagerAccess* network = GetNetworkManagerAccess();
    if (network != nullptr) {
        ChangeFacilitator(*network, facilitator);
        network->SetOldMasterServerAddress(oldMaster);
    }
    m_MasterAddress = master.binaryAddress;
    m_MasterPort = master.port;
    // The flags belonged to the old server. Cleared here, before the row is sent, they can be set
    // again by the connection to the new one.
    ResetRegistrationState();
    const std::string masterText = master.ToString(true);
    const std::string facilitatorText = facilitator.ToString(true);
    if (network != nullptr && network->IsServer()) {
        if (RakNet::RakPeerInterface* networkPeer = network->GetPeer())
            networkPeer->CloseConnection(oldMaster, true, 0, RakNet::kLowPriority);
        Log(FormatString("Redirecting master server host updates to %s", masterText.c_str()));
        Log(FormatString("Changing facilitator location to %s", facilitatorText.c_str()));
        // The new master server has no row of this host yet: it is sent even when unchanged.
        SendHostRow(true);
    } else {
        Log(FormatString("Redirecting master server host list queries to %s", masterText.c_str()));
        Log(FormatString("Changing facilitator location to %s", facilitatorText.c_str()));
        // Stopping the peer makes QueryHostList find it inactive, so it connects again, now to the
        // new address. The client is detached because ConnectOwnPeer attaches it again.
        m_Peer->Shutdown(200, 0, RakNet::kLowPriority);
        m_Peer->DetachPlugin(&m_QueryClient);
        QueryHostList(m_GameType);
    }
}

MasterServerInterface* GetMasterServerInterfacePtr()
{
    Object* manager = GetManagerPtrFromContext(ManagerContext::kMasterServerInterface);
    // The class is checked before the cast, so a manager of another type in this slot gives null
    // just as an empty slot does.
    if (manager == nullptr || !manager->IsDerivedFrom(MasterServerInterface::kClassID))
        return nullptr;
    return static_cast<MasterServerInterface*>(manager);
}

void RegisterClass_MasterServerInterface()
{
    // The base class has to be registered before a class that names it as its parent; the test
    // avoids registering it twice.
    if (!Object::IsClassIDRegistered(GlobalGameManager::kClassID))
        RegisterClass_GlobalGameManager();
    Object::RegisterClass(MasterServerInterface::kClassID, GlobalGameManager::kClassID, "MasterServerInterface",
                          sizeof(MasterServerInterface), CreateObjectOfClass<MasterServerInterface>, false);
}
