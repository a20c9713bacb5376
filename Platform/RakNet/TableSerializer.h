// The table's encoding in messages: a 16-bit column count, each column's name (BitStream
// string) and type byte; a 32-bit row count, each row's identifier and, per column, an empty
// flag byte and, when not empty, the value (numeric: a double; string and binary: a 32-bit byte
// count and the bytes).
#pragma once

#include "Platform/RakNet/DataTable.h"

namespace RakNet {

class BitStream;

class TableSerializer {
public:
    static void SerializeTable(const DataTable& table, BitStream& out);
    /// Replaces the table; false (table left empty) when the bytes are cut short, a type is
    /// unknown or a count is larger than the bytes that remain could hold.
    static bool DeserializeTable(BitStream& in, DataTable& table);

    /// One cell of the column type: the empty flag and the value.
    static void SerializeCell(const TableCell& cell, ColumnType type, BitStream& out);
    static bool DeserializeCell(BitStream& in, ColumnType type, TableCell& cell);
};

}  // namespace RakNet
