// The client of a lightweight database on a remote peer: table queries and row updates sent
// through the peer the client is attached to. Each request is its identifier, the client's
// 3-byte tag, the table name and password (BitStream strings), then its own fields:
//   query: column-subset count (u8) and names, filter count (u8, 0), row-identifier count (u32)
//          and identifiers;
//   update row: update mode (u8), has-row-identifier (u8), the row identifier (u32) when set,
//          the cell count (u8), and per cell its column name (string), column type (u8) and the
//          cell (TableSerializer::SerializeCell).
#pragma once

#include "Platform/RakNet/DataTable.h"
#include "Platform/RakNet/RakPeerInterface.h"

#include <cstdint>

namespace RakNet {

/// One cell of a row update: the value, its column's type and name.
struct DatabaseCellUpdate {
    TableCell cell;
    ColumnType columnType = kNumericColumn;
    char columnName[64] = {};
};

const int kRequestTagSize = 3;

class LightweightDatabaseClient : public PluginInterface {
public:
    void OnAttach(RakPeerInterface* peer) override { m_Peer = peer; }
    void OnDetach(RakPeerInterface* peer) override;
    RakPeerInterface* GetPeer() const { return m_Peer; }

    /// The bytes sent right after the identifier of each request.
    void SetRequestTag(const uint8_t tag[kRequestTagSize]);

    /// False when the client is not attached or the peer sent nothing.
    bool QueryTable(const char* tableName, const char* queryPassword, const char** columnSubset, uint8_t columnCount,
                    const uint32_t* rowIDs, uint32_t rowIDCount, const SystemAddress& target, bool broadcast);
    bool UpdateRow(const char* tableName, const char* updatePassword, uint8_t updateMode, bool hasRowID,
                   uint32_t rowID, const DatabaseCellUpdate* cells, uint8_t cellCount, const SystemAddress& target,
                   bool broadcast);

private:
    RakPeerInterface* m_Peer = nullptr;
    uint8_t m_Tag[kRequestTagSize] = {};
};

}  // namespace RakNet
