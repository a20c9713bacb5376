// A table of typed columns and rows of cells, as the lightweight database keeps and returns it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace RakNet {

enum ColumnType : uint8_t { kNumericColumn = 0, kStringColumn = 1, kBinaryColumn = 2 };

/// One value: a number in i; a string or binary data in c, with its byte count in i.
struct TableCell {
    bool isEmpty = true;
    double i = 0;
    std::string c;

    void Set(double number);
    void Set(const char* text);
    void Set(const void* data, size_t length);
    void Clear();
};

struct TableColumn {
    std::string name;
    ColumnType type = kNumericColumn;
};

struct TableRow {
    uint32_t rowID = 0;
    /// One cell per column.
    std::vector<TableCell> cells;
};

class DataTable {
public:
    /// The column's index.
    size_t AddColumn(const std::string& name, ColumnType type);
    /// A row with an empty cell for every column.
    TableRow& AddRow(uint32_t rowID);
    void Clear();

    const std::vector<TableColumn>& GetColumns() const { return m_Columns; }
    const std::vector<TableRow>& GetRows() const { return m_Rows; }
    std::vector<TableRow>& GetRows() { return m_Rows; }

private:
    std::vector<TableColumn> m_Columns;
    std::vector<TableRow> m_Rows;
};

}  // namespace RakNet
