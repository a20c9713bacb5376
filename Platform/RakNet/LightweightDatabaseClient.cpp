// Database requests.
#include "Platform/RakNet/LightweightDatabaseClient.h"

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/MessageIdentifiers.h"
#include "Platform/RakNet/TableSerializer.h"

#include <cstring>

namespace RakNet {
namespace {
// Builds two database requests, a table query and a row update, and sends them through the
// attached peer. Both begin with the message identifier, the request tag, the table name and the
// password. The fields carry no names, so their order and widths are the format, and the receiver
// has to read them in the same sequence. Without a peer both return false and send nothing.
std::string Text(const char* text)
{
    return text != nullptr ? text : "";
}
}  // namespace

// A detach from a peer other than the current one changes nothing.
void LightweightDatabaseClient::OnDetach(RakPeerInterface* peer)
{
    if (peer == m_Peer)
        m_Peer = nullptr;
}

// The tag is copied and goes out with every later request until it is set again.
void LightweightDatabaseClient::SetRequestTag(const uint8_t tag[kRequestTagSize])
{
    std::memcpy(m_Tag, tag, kRequestTagSize);
}

bool LightweightDatabaseClient::QueryTable(const char* tableName, const char* queryPassword,
                                           const char** columnSubset, uint8_t columnCount, const uint32_t* rowIDs,
                                           uint32_t rowIDCount, const SystemAddress& target, bool broadcast)
{
    if (m_Peer == nullptr)
        return false;
    BitStream out;
    out.WriteU8(kDatabaseQueryRequest);
    out.Write(m_Tag, kRequestTagSize);
    out.WriteString(Text(tableName));
    out.WriteString(Text(queryPassword));
    // A null list counts as empty, so the count written always matches the entries after it.
    if (columnSubset == nullptr)
        columnCount = 0;
    out.WriteU8(columnCount);
    for (uint8_t i = 0; i < columnCount; ++i)
        out.WriteString(Text(columnSubset[i]));
    out.WriteU8(0);
    if (rowIDs == nullptr)
        rowIDCount = 0;
    out.WriteU32(rowIDCount);
    for (uint32_t i = 0; i < rowIDCount; ++i)
        out.WriteU32(rowIDs[i]);
    return m_Peer->Send(out, kHighPriority, kReliableOrdered, 0, target, broadcast);
}

bool LightweightDatabaseClient::UpdateRow(const char* tableName, const char* updatePassword, uint8_t updateMode,
                                          bool hasRowID, uint32_t rowID, const DatabaseCellUpdate* cells,
                                          uint8_t cellCount, const SystemAddress& target, bool broadcast)
{
    if (m_Peer == nullptr)
        return false;
    BitStream out;
    out.WriteU8(kDatabaseUpdateRow);
    out.Write(m_Tag, kRequestTagSize);
    out.WriteString(Text(tableName));
    out.WriteString(Text(updatePassword));
    out.WriteU8(updateMode);
    out.WriteU8(hasRowID ? 1 : 0);
    // The row ID is present only after a flag of 1; a reader must test the flag before taking four
    // bytes.
    if (hasRowID)
        out.WriteU32(rowID);
    if (cells == nullptr)
        cellCount = 0;
    out.WriteU8(cellCount);
    for (uint8_t i = 0; i < cellCount; ++i) {
        const DatabaseCellUpdate& update = cells[i];
        // The length is bounded by the array, so a name that fills it without a terminating zero
        // is still read correctly.
        out.WriteString(std::string(update.columnName, strnlen(update.columnName, sizeof(update.columnName))));
        out.WriteU8(update.columnType);
        TableSerializer::SerializeCell(update.cell, update.columnType, out);
    }
    return m_Peer->Send(out, kHighPriority, kReliableOrdered, 0, target, broadcast);
}

}  // namespace RakNet
