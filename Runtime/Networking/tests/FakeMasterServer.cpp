// The scripted master server, its request decoders and reply builders.
#include "Runtime/Networking/tests/FakeMasterServer.h"

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/MessageIdentifiers.h"
#include "Platform/RakNet/TableSerializer.h"
#include "Runtime/Networking/MasterServerInterface.h"

// Plays the far end of the master-server protocol for the client's tests. Pump drains the peer
// into a record that Messages filters by first byte, so a test sees what had arrived by its last
// Pump. The decoders read a request in wire order and accept it when no byte is left over; the
// builders write replies into a BitStream and return plain bytes for Send. TestNetworkManager
// pumps its own peer straight into the client under test instead of recording.
FakeMasterServer::FakeMasterServer()
{
    RakNet::SocketDescriptor anyPort;
    m_Peer.Startup(8, 0, &anyPort, 1, RakNet::kDefaultThreadPriority);
    m_Peer.SetMaximumIncomingConnections(8);
}

void FakeMasterServer::Pump()
{
    while (RakNet::Packet* packet = m_Peer.Receive()) {
        // The bytes are copied because the packet goes back to the peer just below, while the
        // record has to outlive it.
        m_Received.push_back(ReceivedMessage{packet->systemAddress,
                                             std::vector<uint8_t>(packet->data, packet->data + packet->length)});
        m_Peer.DeallocatePacket(packet);
    }
}

void FakeMasterServer::Send(const std::vector<uint8_t>& bytes, const RakNet::SystemAddress& target)
{
    // Reliable ordered on channel 0, so several messages to one target arrive in the order a test
    // sent them.
    m_Peer.Send(reinterpret_cast<const char*>(bytes.data()), bytes.size(), RakNet::kHighPriority,
                RakNet::kReliableOrdered, 0, target, false);
}

std::vector<ReceivedMessage> FakeMasterServer::Messages(uint8_t identifier) const
{
    std::vector<ReceivedMessage> found;
    for (const ReceivedMessage& message : m_Received)
        if (!message.bytes.empty() && message.bytes[0] == identifier)
            found.push_back(message);
    return found;
}

// Returns false at the first field that can't be read, leaving the request partly filled. Cells
// are appended and not cleared first, so the caller passes a fresh request.
bool DecodeUpdateRow(const std::vector<uint8_t>& bytes, UpdateRowRequest& request)
{
    RakNet::BitStream in(bytes.data(), bytes.size());
    uint8_t identifier, hasRowID, cellCount;
    if (!in.ReadU8(identifier) || identifier != RakNet::kDatabaseUpdateRow || !in.Read(request.tag, 3) ||
        !in.ReadString(request.table) || !in.ReadString(request.password) || !in.ReadU8(request.mode) ||
        !in.ReadU8(hasRowID))
        return false;
    request.hasRowID = hasRowID != 0;
    // The row ID is on the wire only when the flag is nonzero; otherwise the cell count follows
    // the flag directly.
    if (request.hasRowID && !in.ReadU32(request.rowID))
        return false;
    if (!in.ReadU8(cellCount))
        return false;
    for (uint8_t i = 0; i < cellCount; ++i) {
        UpdateRowRequest::Cell cell;
        uint8_t type;
        // The type byte has to be read before the value, since it selects how the value is
        // decoded.
        if (!in.ReadString(cell.column) || !in.ReadU8(type) ||
            !RakNet::TableSerializer::DeserializeCell(in, RakNet::ColumnType(type), cell.value))
            return false;
        cell.type = RakNet::ColumnType(type);
        request.cells.push_back(cell);
    }
    // A leftover byte means the sender and this decoder disagree on the layout, so it counts as a
    // failure.
    return in.GetNumberOfUnreadBytes() == 0;
}

// Accepts a query that names no columns. The filter and row ID counts are read but not their
// contents, so a request listing row IDs leaves unread bytes and fails.
bool DecodeQuery(const std::vector<uint8_t>& bytes, QueryRequest& request)
{
    RakNet::BitStream in(bytes.data(), bytes.size());
    uint8_t identifier;
    return in.ReadU8(identifier) && identifier == RakNet::kDatabaseQueryRequest && in.Read(request.tag, 3) &&
           in.ReadString(request.table) && in.ReadString(request.password) && in.ReadU8(request.columnCount) &&
           request.columnCount == 0 && in.ReadU8(request.filterCount) && in.ReadU32(request.rowIDCount) &&
           in.GetNumberOfUnreadBytes() == 0;
}

RakNet::DataTable MakeHostTable()
{
    // The order is a contract with AddHostRow, which addresses cells by index: "NAT" is 4, "IP
    // address" 9, "Comment" 11 and "GUID" 12.
    RakNet::DataTable table;
    table.AddColumn("__SystemAddress", RakNet::kBinaryColumn);
    table.AddColumn("__SystemPort", RakNet::kNumericColumn);
    table.AddColumn("__LastPing", RakNet::kNumericColumn);
    table.AddColumn("__NextPing", RakNet::kNumericColumn);
    table.AddColumn("NAT", RakNet::kNumericColumn);
    table.AddColumn("Game name", RakNet::kStringColumn);
    table.AddColumn("Connected players", RakNet::kNumericColumn);
    table.AddColumn("Player limit", RakNet::kNumericColumn);
    table.AddColumn("Password protected", RakNet::kNumericColumn);
    table.AddColumn("IP address", RakNet::kBinaryColumn);
    table.AddColumn("Port", RakNet::kNumericColumn);
    table.AddColumn("Comment", RakNet::kStringColumn);
    table.AddColumn("GUID", RakNet::kStringColumn);
    return table;
}

RakNet::TableRow& AddHostRow(RakNet::DataTable& table, const std::string& name, const std::string& ip, int port,
                             const std::string& guid)
{
    // Row IDs count from 1 in the order the rows are added.
    RakNet::TableRow& row = table.AddRow(uint32_t(table.GetRows().size() + 1));
    row.cells[1].Set(23466.0);
    row.cells[4].Set(1.0);
    row.cells[5].Set(name.c_str());
    row.cells[6].Set(2.0);
    row.cells[7].Set(16.0);
    row.cells[8].Set(1.0);
    // The size is passed explicitly because the slots are padded with zero bytes, which would end
    // a C string early.
    row.cells[9].Set(ip.data(), ip.size());
    row.cells[10].Set(double(port));
    row.cells[11].Set("friendly");
    row.cells[12].Set(guid.c_str());
    return row;
}

std::string IPSlots(const std::vector<std::string>& addresses)
{
    std::string slots(addresses.size() * 16, '\0');
    for (size_t i = 0; i < addresses.size(); ++i)
        slots.replace(i * 16, addresses[i].size(), addresses[i]);
    return slots;
}

std::vector<uint8_t> HostListReply(const RakNet::DataTable& table)
{
    RakNet::BitStream out;
    out.WriteU8(RakNet::kDatabaseQueryReply);
    RakNet::TableSerializer::SerializeTable(table, out);
    return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetNumberOfBytesUsed());
}

std::vector<uint8_t> RowIdentifierMessage(uint32_t identifier)
{
    RakNet::BitStream out;
    out.WriteU8(200);
    out.WriteU32(identifier);
    return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetNumberOfBytesUsed());
}

std::vector<uint8_t> RedirectMessage(const RakNet::SystemAddress& master, const RakNet::SystemAddress& facilitator)
{
    RakNet::BitStream out;
    out.WriteU8(201);
    out.WriteSystemAddress(master);
    out.WriteSystemAddress(facilitator);
    return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetNumberOfBytesUsed());
}

// The declared length is written as given, without a look at the text, so a test can announce 1000
// bytes and send 3; that message is 1 + 4 + 3 = 8 bytes.
std::vector<uint8_t> TextMessage(uint32_t declaredLength, const std::string& text)
{
    RakNet::BitStream out;
    out.WriteU8(202);
    out.WriteU32(declaredLength);
    out.Write(text.data(), text.size());
    return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetNumberOfBytesUsed());
}

TestNetworkManager::TestNetworkManager()
{
    RakNet::SocketDescriptor anyPort;
    peer.Startup(16, 0, &anyPort, 1, RakNet::kDefaultThreadPriority);
    peer.SetMaximumIncomingConnections(8);
}

void TestNetworkManager::Pump(MasterServerInterface& client)
{
    while (RakNet::Packet* packet = peer.Receive()) {
        // The packet is handed over before it is deallocated, so the client can read its data only
        // during ProcessPacket.
        if (packet->data[0] != RakNet::kNewIncomingConnection)
            client.ProcessPacket(packet);
        peer.DeallocatePacket(packet);
    }
}
