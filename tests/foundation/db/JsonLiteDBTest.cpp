// The static table store: loading, lookups that never raise, the forward cursor, and failed loads.
#include "foundation/db/JsonLiteDB.h"

#include <gtest/gtest.h>

using VornPlugin::Data::JsonLiteDB::JsonLiteDB;
namespace Json = VornPlugin::Data::Json;

namespace {

// The second row of "Short" has one value for two columns, and "Note" is a key the loader has to
// accept and ignore.
constexpr const char* TABLES = R"({
  "Floor": {"Columes": ["ID", "Floor"], "Values": [[1, 0], [2, 1]]},
  "Short": {"Columes": ["A", "B"], "Values": [[1, 2], [3]], "Note": "ignored"}
})";

TEST(JsonLiteDBTest, LoadsTablesAndLooksUpWithoutRaising) {
    JsonLiteDB db;
    EXPECT_FALSE(db.Inited());
    EXPECT_EQ(db["Floor"], nullptr);
    db.Load(std::string_view(TABLES));
    ASSERT_TRUE(db.Inited());
    EXPECT_EQ(db["Missing"], nullptr);

    auto floor = db["Floor"];
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->RowsCount(), 2);
    EXPECT_EQ(floor->GetColumeOrdinal("Floor"), 1);
    // Row and column count from zero: row 1 is [2, 1], and its column 1 holds 1.
    EXPECT_EQ(floor->GetValue(1, 1)->AsInt(), 1);

    auto shortRows = db["Short"];
    ASSERT_NE(shortRows, nullptr);
    struct Case {
        int row;
        int colume;
        bool present;
    };
    // Case{1, 1} is the subtle one: the table has that row and that column, but the row ends after
    // one value. The others step outside the table on either side. Each miss gives null, not an
    // exception.
    for (const Case& c : {Case{0, 1, true}, Case{1, 0, true}, Case{1, 1, false}, Case{-1, 0, false}, Case{2, 0, false},
                          Case{0, -1, false}, Case{0, 2, false}}) {
        EXPECT_EQ(shortRows->GetValue(c.row, c.colume) != nullptr, c.present) << c.row << "," << c.colume;
    }
    EXPECT_EQ(shortRows->GetColumeOrdinal("C"), -1);
    EXPECT_EQ(shortRows->GetRow(5), nullptr);
    // Rows are the document's own nodes, not copies.
    EXPECT_EQ(shortRows->GetRow(0), shortRows->values[0]);
}

// A new reader stands before the first row, so lookups give null until Read has succeeded once. An
// unknown column on a valid row gives null too.
TEST(JsonLiteDBTest, ReaderWalksForwardOnly) {
    JsonLiteDB db;
    db.Load(std::string_view(TABLES));
    auto reader = db["Floor"]->GetReader();
    EXPECT_EQ((*reader)["ID"], nullptr);
    EXPECT_EQ(reader->ToString(), "null");
    ASSERT_TRUE(reader->Read());
    EXPECT_EQ((*reader)["ID"]->AsInt(), 1);
    EXPECT_EQ(reader->ToString(), "[1,0]");
    EXPECT_EQ((*reader)["Nope"], nullptr);
    ASSERT_TRUE(reader->Read());
    EXPECT_EQ((*reader)["Floor"]->AsInt(), 1);
    EXPECT_FALSE(reader->Read());
    // Reading past the end stays at the end: a further Read is false again, and the last row is no
    // longer reachable.
    EXPECT_FALSE(reader->Read());
    EXPECT_EQ((*reader)["ID"], nullptr);
}

// These texts get past the JSON syntax stage but do not describe a table store. Such a failure
// costs the earlier tables as well, so callers cannot fall back on them.
TEST(JsonLiteDBTest, FailedLoadLeavesTheStoreUnloaded) {
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {R"({"Ok": {"Columes": ["A"], "Values": []}, "Bad": 5})", "table not an object"},
        {R"({"T": {"Values": []}})", "no Columes"},
        {R"({"T": {"Columes": ["A"], "Values": {}}})", "Values not an array"},
        {R"({"T": {"Columes": [1], "Values": []}})", "column name not a string"},
        {R"({"T": {"Columes": ["A"], "Values": [5]}})", "row not an array"},
        {R"({"T": {"Columes": ["A", "A"], "Values": []}})", "duplicate column"},
        {R"([1, 2])", "not an object"},
        {"", "empty text"},
    };
    for (const auto& c : cases) {
        JsonLiteDB db;
        // Loads good tables first, so that the failing load has something to discard.
        db.Load(std::string_view(TABLES));
        EXPECT_THROW(db.Load(std::string_view(c.text)), Json::JsonException) << c.why;
        EXPECT_FALSE(db.Inited()) << c.why;
        EXPECT_EQ(db["Ok"], nullptr) << c.why;    // built before the failure, unreachable
        EXPECT_EQ(db["Floor"], nullptr) << c.why; // from the earlier load, discarded
    }
}

// A syntax error is raised before the old tables are dropped, so the earlier load stays usable,
// unlike after a failure in the table layout.
TEST(JsonLiteDBTest, TextThatIsNotJsonFailsBeforeTouchingTheStore) {
    JsonLiteDB db;
    db.Load(std::string_view(TABLES));
    EXPECT_THROW(db.Load(std::string_view("{not json")), Json::JsonException);
    EXPECT_TRUE(db.Inited());
    EXPECT_NE(db["Floor"], nullptr);
}

// After Reset the store answers as one that was never loaded: not inited, and null for a table it
// held.
TEST(JsonLiteDBTest, ResetForgetsEveryTable) {
    JsonLiteDB db;
    db.Load(std::string_view(TABLES));
    db.Reset();
    EXPECT_FALSE(db.Inited());
    EXPECT_EQ(db["Floor"], nullptr);
}

} // namespace
