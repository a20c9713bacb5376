// Table encoding with bounded reads.
#include "Platform/RakNet/TableSerializer.h"

#include "Platform/RakNet/BitStream.h"

namespace RakNet {

// Turns a DataTable into BitStream bytes and back, columns first, so that a cell can later be read
// by its column's type. Both directions walk rows and cells in the same order and leave each cell
// to SerializeCell or DeserializeCell, which must stay mirror images of each other. Reading weighs
// each count against the unread bytes before the count drives a loop or an allocation.
void TableSerializer::SerializeTable(const DataTable& table, BitStream& out)
{
    const std::vector<TableColumn>& columns = table.GetColumns();
    out.WriteU16(uint16_t(columns.size()));
    for (const TableColumn& column : columns) {
        out.WriteString(column.name);
        out.WriteU8(column.type);
    }
    out.WriteU32(uint32_t(table.GetRows().size()));
    for (const TableRow& row : table.GetRows()) {
        out.WriteU32(row.rowID);
        // A row with fewer cells than columns is padded with default cells, because the reader
        // expects exactly one cell per column.
        for (size_t i = 0; i < columns.size(); ++i)
            SerializeCell(i < row.cells.size() ? row.cells[i] : TableCell(), columns[i].type, out);
    }
}

bool TableSerializer::DeserializeTable(BitStream& in, DataTable& table)
{
    table.Clear();
    uint16_t columnCount;
    // A column takes at least 3 bytes, a 16-bit name length and the type, so 10 columns need 30
    // unread bytes.
    if (!in.ReadU16(columnCount) || size_t(columnCount) * 3 > in.GetNumberOfUnreadBytes())
        return false;
    for (uint16_t i = 0; i < columnCount; ++i) {
        std::string name;
        uint8_t type;
        if (!in.ReadString(name) || !in.ReadU8(type) || type > kBinaryColumn) {
            table.Clear();
            return false;
        }
        table.AddColumn(name, ColumnType(type));
    }
    uint32_t rowCount;
    // A row takes at least its identifier and an empty flag per column.
    if (!in.ReadU32(rowCount) || uint64_t(rowCount) * (4 + columnCount) > in.GetNumberOfUnreadBytes()) {
        table.Clear();
        return false;
    }
    for (uint32_t r = 0; r < rowCount; ++r) {
        uint32_t rowID;
        if (!in.ReadU32(rowID)) {
            table.Clear();
            return false;
        }
        // The cells are indexed below without a resize, so the columns must be added before the
        // first row.
        TableRow& row = table.AddRow(rowID);
        for (uint16_t i = 0; i < columnCount; ++i) {
            if (!DeserializeCell(in, table.GetColumns()[i].type, row.cells[i])) {
                table.Clear();
                return false;
            }
        }
    }
    return true;
}

void TableSerializer::SerializeCell(const TableCell& cell, ColumnType type, BitStream& out)
{
    out.WriteU8(cell.isEmpty ? 1 : 0);
    if (cell.isEmpty)
        return;
    if (type == kNumericColumn) {
        out.WriteDouble(cell.i);
    } else {
        out.WriteU32(uint32_t(cell.c.size()));
        out.Write(cell.c.data(), cell.c.size());
    }
}

bool TableSerializer::DeserializeCell(BitStream& in, ColumnType type, TableCell& cell)
{
    cell.Clear();
    uint8_t empty;
    if (!in.ReadU8(empty))
        return false;
    if (empty != 0)
        return true;
    if (type == kNumericColumn) {
        double number;
        if (!in.ReadDouble(number))
            return false;
        cell.Set(number);
        return true;
    }
    uint32_t length;
    // The length is checked before the string is allocated, and the same check covers the Read
    // that follows.
    if (!in.ReadU32(length) || length > in.GetNumberOfUnreadBytes())
        return false;
    std::string bytes(length, '\0');
    in.Read(bytes.data(), length);
    // A string cell ends at its first zero byte; a binary cell is set with its size and keeps
    // zeros.
    if (type == kStringColumn)
        cell.Set(bytes.c_str());
    else
        cell.Set(bytes.data(), bytes.size());
    return true;
}

}  // namespace RakNet
