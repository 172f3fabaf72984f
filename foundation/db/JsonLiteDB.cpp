/*
 * Turns a parsed JSON document into named in-memory tables and answers lookups on them. Load fills
 * the tables, and operator[] hands them out only once loading has finished. A Table maps column
 * names to ordinals, which a TableReader uses to pick values from its current row. Lookups that
 * miss give null or -1, while bad input makes loading throw.
 */
#include "foundation/db/JsonLiteDB.h"

namespace VornPlugin::Data::JsonLiteDB {

using Json::JArrayPtr;
using Json::JObjectPtr;
using Json::JTokenPtr;

JsonLiteDB::Table::Table(const JObjectPtr& table) {
    int32_t position = 0;
    for (const auto& name : *table->Item("Columes")->AsArray()) {
        // The ordinal is the name's place in the list, so the second name gets 1 and reads element
        // 1 of a row.
        auto [it, added] = columes.emplace(name->AsString(), position);
        if (!added)
            throw Json::JsonException("Duplicate colume \"" + it->first + "\" in table \"" + table->Name() + "\"");
        ++position;
    }
    for (const auto& row : *table->Item("Values")->AsArray()) values.push_back(row->AsArray());
}

int32_t JsonLiteDB::Table::GetColumeOrdinal(std::string_view name) const {
    auto it = columes.find(name);
    return it == columes.end() ? -1 : it->second;
}

JTokenPtr JsonLiteDB::Table::GetValue(int row, int32_t colume) const {
    auto array = GetRow(row);
    if (!array || colume < 0 || colume >= array->Count()) return nullptr;
    return array->Item(colume);
}

JArrayPtr JsonLiteDB::Table::GetRow(int row) const {
    if (row < 0 || row >= RowsCount()) return nullptr;
    return values[static_cast<size_t>(row)];
}

std::shared_ptr<JsonLiteDB::TableReader> JsonLiteDB::Table::GetReader() const {
    // shared_from_this needs a table owned by a shared_ptr, as Load creates it; the reader then
    // keeps the table alive even after Reset.
    return std::make_shared<TableReader>(shared_from_this());
}

bool JsonLiteDB::TableReader::Read() {
    // The index stops at RowsCount, so later calls stay false: with two rows it goes -1, 0, 1, 2
    // and remains 2.
    if (index < table->RowsCount()) ++index;
    return index < table->RowsCount();
}

JTokenPtr JsonLiteDB::TableReader::operator[](std::string_view colume) const {
    const int32_t ordinal = table->GetColumeOrdinal(colume);
    if (ordinal < 0) return nullptr;
    return table->GetValue(index, ordinal);
}

std::string JsonLiteDB::TableReader::ToString() const {
    auto row = table->GetRow(index);
    return row ? row->ToString() : "null";
}

void JsonLiteDB::Load(const JObjectPtr& document) {
    Reset();
    if (!document) throw Json::JsonException("JsonLiteDB: no document to load");
    for (const auto& [name, node] : *document) tables[name] = std::make_shared<Table>(node->AsObject());
    // Set last, so if a table throws, operator[] still answers null although earlier tables are
    // already in the map.
    inited = true;
}

void JsonLiteDB::Load(std::string_view text) {
    auto document = Json::JObject::Parse(text);
    if (!document) {
        Reset();
        throw Json::JsonException("JsonLiteDB: the table document is not a JSON object");
    }
    Load(document);
}

void JsonLiteDB::Reset() {
    tables.clear();
    inited = false;
}

JsonLiteDB::TablePtr JsonLiteDB::operator[](std::string_view name) const {
    if (!inited) return nullptr;
    auto it = tables.find(name);
    return it == tables.end() ? nullptr : it->second;
}

} // namespace VornPlugin::Data::JsonLiteDB
