// JsonLiteDB: the read-only store of the game's static tables ("Floor", "Level", ...), loaded once
// from one JSON document and read row by row through a forward cursor.
#pragma once

#include "foundation/json/Json.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace VornPlugin::Data::JsonLiteDB {

class JsonLiteDB {
public:
    class TableReader;

    // One table: its column names by ordinal, and its rows (the document's own arrays, not copies).
    class Table : public std::enable_shared_from_this<Table> {
    public:
        // Reads "Columes" and "Values" from a table object; raises the document model's errors.
        explicit Table(const Json::JObjectPtr& table);

        int RowsCount() const { return static_cast<int>(values.size()); }
        // -1 for a name that is not a column.
        int32_t GetColumeOrdinal(std::string_view name) const;
        // Null when the row or the ordinal is out of range (rows may be shorter than the columns).
        Json::JTokenPtr GetValue(int row, int32_t colume) const;
        Json::JArrayPtr GetRow(int row) const;
        // A new cursor before the first row.
        std::shared_ptr<TableReader> GetReader() const;

        std::map<std::string, int32_t, std::less<>> columes;
        std::vector<Json::JArrayPtr> values;
    };
    using TablePtr = std::shared_ptr<Table>;

    // A forward-only cursor over one table.
    class TableReader {
    public:
        explicit TableReader(std::shared_ptr<const Table> table) : table(std::move(table)) {}

        // Moves to the next row; false once past the last one.
        bool Read();
        // The current row's value in that column; null for an unknown column, before the first
        // Read and after the last row.
        Json::JTokenPtr operator[](std::string_view colume) const;
        Json::JTokenPtr Get(std::string_view colume) const { return (*this)[colume]; }
        // The current row as compact JSON; "null" when there is no current row.
        std::string ToString() const;

        std::shared_ptr<const Table> table;
        int32_t index = -1;
    };

    // Empties the store, then builds a table from each member of the document; the store counts as
    // loaded only when every table was built. Raises the document model's errors on a bad document.
    void Load(const Json::JObjectPtr& document);
    // Parses the text as an object first; a text that is not an object fails the load.
    void Load(std::string_view text);
    // Empties the store and marks it not loaded.
    void Reset();

    bool Inited() const { return inited; }
    // The table of that name; null when the store is not loaded or has no such table.
    TablePtr operator[](std::string_view name) const;
    TablePtr GetTable(std::string_view name) const { return (*this)[name]; }

    std::map<std::string, TablePtr, std::less<>> tables;
    bool inited = false;
};

} // namespace VornPlugin::Data::JsonLiteDB
