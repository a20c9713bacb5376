// Table cells, columns and rows.
#include "Platform/RakNet/DataTable.h"

#include <cstring>

namespace RakNet {

// Fills cells and keeps rows as wide as the column list: a new column adds an empty cell to the
// existing rows, and a new row starts with one per column.
void TableCell::Set(double number)
{
    isEmpty = false;
    i = number;
    c.clear();
}

void TableCell::Set(const char* text)
{
    isEmpty = false;
    c = text != nullptr ? text : "";
    // The byte count: "abc" gives 3, a null text 0, though the cell then counts as filled.
    i = double(c.size());
}

void TableCell::Set(const void* data, size_t length)
{
    isEmpty = false;
    c.assign(static_cast<const char*>(data), length);
    i = double(length);
}

void TableCell::Clear()
{
    isEmpty = true;
    i = 0;
    c.clear();
}

size_t DataTable::AddColumn(const std::string& name, ColumnType type)
{
    m_Columns.push_back(TableColumn{name, type});
    for (TableRow& row : m_Rows)
        row.cells.emplace_back();
    return m_Columns.size() - 1;
}

// The reference points into m_Rows, so adding another row can invalidate it.
TableRow& DataTable::AddRow(uint32_t rowID)
{
    m_Rows.emplace_back();
    m_Rows.back().rowID = rowID;
    m_Rows.back().cells.resize(m_Columns.size());
    return m_Rows.back();
}

void DataTable::Clear()
{
    m_Columns.clear();
    m_Rows.clear();
}

}  // namespace RakNet
