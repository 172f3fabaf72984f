/*
 * Checks a level document in two passes whose order matters: the floor rows fill a map from floor
 * ID to floor number and cells, and the level rows then look their floor IDs up in it. Text that
 * is not a JSON object, or a table with a broken frame, ends the check early, because the passes
 * rely on the columns and rows found there. After that, problems are appended to one shared list
 * and the check moves on, so a single run can report many of them. The cell helpers signal an
 * unusable value by returning false, and the row is then reported and skipped.
 */
#include "tools/levelgen/LevelCheck.h"

#include "foundation/json/Json.h"

#include <charconv>
#include <map>
#include <set>
#include <string_view>
#include <utility>

using namespace VornPlugin::Data::Json;

namespace levelgen {
namespace {

constexpr int BOARD = 9;
constexpr int MAX_FACES = 28;

// Succeeds only when the whole text is one decimal int. from_chars takes no leading space or plus
// sign, so " 3" and "+3" fail while "-3" passes; an overflowing number comes back as an error
// code, and the end test refuses "3x".
bool ParseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Maps each column name to its position within a row, so the columns may come in any order.
struct Table {
    std::map<std::string, int> columns;
    JArrayPtr rows;
};

// Reads a table object; returns false (with the reason) when its frame is broken.
bool ReadTable(const JObjectPtr& doc, const std::string& name, const std::vector<std::string>& needed, Table& out,
               std::vector<std::string>& errors) {
    JTokenPtr table = doc->Item(name);
    if (!table || !table->IsObject()) {
        errors.push_back("table \"" + name + "\" is missing");
        return false;
    }
    JTokenPtr columns = table->Item("Columes");
    JTokenPtr values = table->Item("Values");
    if (!columns || !columns->IsArray() || !values || !values->IsArray()) {
        errors.push_back("table \"" + name + "\" needs the arrays \"Columes\" and \"Values\"");
        return false;
    }
    int position = 0;
    // A name that is not a text still uses up a position, so the columns after it keep theirs: in
    // ["ID", 5, "Floor"], Floor is at 2.
    for (const auto& column : *columns->AsArray())
        out.columns[column->IsString() ? column->AsString() : std::string()] = position++;
    bool ok = true;
    for (const auto& column : needed) {
        if (!out.columns.count(column)) {
            errors.push_back("table \"" + name + "\" has no column \"" + column + "\"");
            ok = false;
        }
    }
    out.rows = values->AsArray();
    // True means each needed column is in the map. CheckLevels depends on this: its operator[]
    // lookups would otherwise insert a missing name with position 0 and read the wrong cell.
    return ok;
}

// A cell that must be an integer: a JSON number without fraction.
bool IntCell(const JArrayPtr& row, int ordinal, int& out) {
    // The row is null when the caller met something other than an array; a row that is too short
    // is refused too.
    if (!row || ordinal >= row->Count()) return false;
    JTokenPtr cell = row->Item(ordinal);
    if (!cell || !cell->IsNumber()) return false;
    const double value = cell->AsDouble();
    out = cell->AsInt();
    // Comparing the int with the original double refuses fractions: 2.5 equals no int, while 3.0
    // passes as 3. The output may already be overwritten when this returns false.
    return static_cast<double>(out) == value;
}

bool TextCell(const JArrayPtr& row, int ordinal, std::string& out) {
    if (!row || ordinal >= row->Count()) return false;
    JTokenPtr cell = row->Item(ordinal);
    if (!cell || !cell->IsString()) return false;
    out = cell->AsString();
    return true;
}

struct Floor {
    int floor = 0;
    std::vector<std::pair<int, int>> cells;
};

} // namespace

std::vector<std::string> CheckLevels(const std::string& documentText, const CheckOptions& options) {
    std::vector<std::string> errors;
    JObjectPtr doc;
    try {
        doc = JObject::Parse(documentText);
    } catch (const std::exception& e) {
        errors.push_back(std::string("the document is not JSON: ") + e.what());
        return errors;
    }
    if (!doc) {
        errors.push_back("the document is not a JSON object");
        return errors;
    }

    Table floors, levels;
    // Both tables are read before either result is tested, so broken frames in both are reported
    // in one run.
    const bool floorsOk = ReadTable(doc, "Floor", {"ID", "Floor", "BlockNum", "posBlock"}, floors, errors);
    const bool levelsOk =
        ReadTable(doc, "Level", {"ID", "Level", "TotalNum", "Blocks", "BlockTypeNum"}, levels, errors);
    if (!floorsOk || !levelsOk) return errors;

    // ---- floors
    std::map<int, Floor> floorById;
    int rowIndex = 0;
    for (const auto& rowToken : *floors.rows) {
        const std::string where = "Floor row " + std::to_string(rowIndex++);
        JArrayPtr row = rowToken->IsArray() ? rowToken->AsArray() : nullptr;
        int id = 0, number = 0, blockNum = 0;
        std::string positions;
        if (!IntCell(row, floors.columns["ID"], id) || !IntCell(row, floors.columns["Floor"], number) ||
            !IntCell(row, floors.columns["BlockNum"], blockNum) ||
            !TextCell(row, floors.columns["posBlock"], positions)) {
            errors.push_back(where + ": needs integer ID, Floor and BlockNum and a text posBlock");
            continue;
        }
        const std::string name = "Floor " + std::to_string(id);
        // Only reported: the row is still checked, and if it gets through, it replaces the earlier
        // floor in the map.
        if (floorById.count(id)) errors.push_back(name + ": the ID is not unique");
        Floor floor;
        floor.floor = number;
        if (number < 1) errors.push_back(name + ": floor number " + std::to_string(number) + " is below 1");
        JArrayPtr list;
        try {
            // The cell is a text that itself holds JSON, such as ["1,2","1,3"], and needs a parse
            // of its own. A parse error leaves the list null, which the next test reports.
            list = JArray::Parse(positions);
        } catch (const std::exception&) {}
        if (!list) {
            errors.push_back(name + ": posBlock is not a JSON array");
            // The floor is not stored, so a level naming this ID is reported as well, unless
            // another row supplies it.
            continue;
        }
        std::set<std::pair<int, int>> seen;
        for (const auto& element : *list) {
            // Taken before the type test so that the message can show an element of any kind.
            const std::string text = element->ToString();
            const auto comma = text.find(',');
            int x = 0, y = 0;
            if (!element->IsString() || comma == std::string::npos ||
                !ParseInt(std::string_view(text).substr(0, comma), x) ||
                !ParseInt(std::string_view(text).substr(comma + 1), y)) {
                errors.push_back(name + ": bad position \"" + text + "\"");
                continue;
            }
            // Each floor up is drawn half a cell further right and down: it must still end on the board.
            const int half = number - 1; // offset in half cells
            // Doubling the coordinates keeps the half-cell offset in whole numbers. On floor 3 the
            // offset is 2: x = 8 gives 18, which just fits the limit of 18, while x = 9 gives 20
            // and is reported.
            if (x < 1 || y < 1 || 2 * x + half > 2 * BOARD || 2 * y + half > 2 * BOARD)
                errors.push_back(name + ": position " + text + " leaves the 9 x 9 board on floor " +
                                 std::to_string(number));
            if (!seen.insert({x, y}).second) errors.push_back(name + ": position " + text + " is listed twice");
            // Positions off the board or listed twice still count, so BlockNum is compared with
            // the number of readable positions, not of good ones.
            floor.cells.emplace_back(x, y);
        }
        if (floor.cells.empty()) errors.push_back(name + ": no positions");
        if (blockNum != static_cast<int>(floor.cells.size()))
            errors.push_back(name + ": BlockNum " + std::to_string(blockNum) + " but " +
                             std::to_string(floor.cells.size()) + " positions");
        floorById[id] = std::move(floor);
    }

    // ---- levels
    std::set<int> levelNumbers;
    rowIndex = 0;
    for (const auto& rowToken : *levels.rows) {
        const std::string where = "Level row " + std::to_string(rowIndex++);
        JArrayPtr row = rowToken->IsArray() ? rowToken->AsArray() : nullptr;
        int id = 0, level = 0, total = 0, faces = 0;
        std::string blocks;
        if (!IntCell(row, levels.columns["ID"], id) || !IntCell(row, levels.columns["Level"], level) ||
            !IntCell(row, levels.columns["TotalNum"], total) || !IntCell(row, levels.columns["BlockTypeNum"], faces) ||
            !TextCell(row, levels.columns["Blocks"], blocks)) {
            errors.push_back(where + ": needs integer ID, Level, TotalNum and BlockTypeNum and a text Blocks");
            continue;
        }
        const std::string name = "Level " + std::to_string(level);
        // Entered before Blocks is read, so a level with a bad list does not also show up as a gap
        // in the numbering.
        if (!levelNumbers.insert(level).second) errors.push_back(name + ": the level number is not unique");
        if (faces < 1 || faces > MAX_FACES)
            errors.push_back(name + ": BlockTypeNum " + std::to_string(faces) + " is outside 1 to 28");

        std::vector<int> ids;
        std::string_view rest(blocks);
        bool listOk = !rest.empty();
        // Takes one ID per turn: "4,5" yields 4, leaves "5", and stops when no comma is left. A
        // trailing comma leaves an empty rest, which ParseInt refuses, so "4," is a bad list, as
        // is an empty text.
        while (listOk) {
            const auto comma = rest.find(',');
            int floorId = 0;
            if (!ParseInt(rest.substr(0, comma), floorId)) {
                listOk = false;
                break;
            }
            ids.push_back(floorId);
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        if (!listOk) {
            errors.push_back(name + ": Blocks \"" + blocks + "\" is not a comma-separated list of floor IDs");
            continue;
        }
        int positions = 0;
        int expectedFloor = 1;
        for (int floorId : ids) {
            auto it = floorById.find(floorId);
            if (it == floorById.end()) {
                errors.push_back(name + ": floor ID " + std::to_string(floorId) + " is not in table Floor");
                // An unknown ID does not advance the expected floor number and adds no positions,
                // so the floor after it and TotalNum may be reported too.
                continue;
            }
            // Floors are filed by number: the level's floors must run 1, 2, ... without gaps or repeats.
            if (it->second.floor != expectedFloor)
                errors.push_back(name + ": floor ID " + std::to_string(floorId) + " lies on floor " +
                                 std::to_string(it->second.floor) + " where floor " + std::to_string(expectedFloor) +
                                 " comes next");
            // Advances by one even after a mismatch, so floors 1, 3, 3 give one message, for the
            // second.
            ++expectedFloor;
            positions += static_cast<int>(it->second.cells.size());
        }
        if (total != positions)
            errors.push_back(name + ": TotalNum " + std::to_string(total) + " but its floors hold " +
                             std::to_string(positions) + " positions");
        if (total % 3 != 0) errors.push_back(name + ": TotalNum " + std::to_string(total) + " is not divisible by 3");
        // Each face needs at least one triple: 18 blocks make 6 triples, so 7 faces are too many.
        if (total > 0 && faces > total / 3)
            errors.push_back(name + ": BlockTypeNum " + std::to_string(faces) + " exceeds its " +
                             std::to_string(total / 3) + " triples");
    }
    int expected = 1;
    // The set iterates in ascending order, so the first mismatch is the first gap: 1, 2, 4 reports
    // 3. The loop stops there because the numbers after a gap would mismatch as well.
    for (int level : levelNumbers) {
        if (level != expected) {
            errors.push_back("level numbers must run 1 to N without gaps: " + std::to_string(expected) + " is missing");
            break;
        }
        ++expected;
    }
    // Counts distinct level numbers from readable rows, so a repeated level does not help to reach
    // the minimum.
    if (static_cast<int>(levelNumbers.size()) < options.minLevels)
        errors.push_back("only " + std::to_string(levelNumbers.size()) + " levels; the game ships at least " +
                         std::to_string(options.minLevels));
    return errors;
}

} // namespace levelgen
