// Shared set-up of the rules tests: a headless engine, a client shell whose module slots point at
// modules the test owns, hand-made boards that put blocks straight into the level state, and small
// level tables written as text.
#pragma once

#include "game/BlockItem.h"
#include "game/BlockItemCommand.h"
#include "game/Client.h"
#include "game/EventModule.h"
#include "game/GameModule.h"
#include "game/LevelModule.h"

#include "foundation/db/JsonLiteDB.h"

#include "common/FakePorts.h"
#include "common/TestSupport.h"

#include "engine/core/Application.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rulestest {

// A headless frame loop, and a record of every outward call the rules make.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override { testsupport::RestartHeadless(); }
    void TearDown() override {
        engine::Application::Shutdown();
        engine::MainThreadQueue::Clear();
        Client::Ins = nullptr;
    }
    int Calls(const std::string& prefix) const {
        return static_cast<int>(
            std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }
    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine::Application::Step(dt);
    }

    std::vector<std::string> calls;
    testsupport::PortRecorder ports{calls};
};

// A client object without start-up, holding the fixture's modules and the recording fakes.
class ClientShellFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        client = Client::Create();
        modules_.AddTo(*client);
        ads = &ports.AddModulesTo(*client);
    }
    Client* client = nullptr;

private:
    testsupport::GameModules modules_;

protected:
    // Owned by the client from SetUp on.
    EventModule& events = modules_.events;
    GameModule& game = modules_.game;
    LevelModule& rules = modules_.rules;
    testsupport::PortRecorder::Ads* ads = nullptr;
};

// Blocks put straight into a level's state: floors are filed in the order first used.
class Board {
public:
    explicit Board(LevelModule& rules) : rules_(rules) {
        data_.Level = 1;
        rules_.CurrentLevelData = &data_;
        rules_.CurrentLevel = 1;
        rules_.LeftOverTime = LevelModule::LEVEL_TIME;
    }
    ~Board() {
        rules_.CurrentLevelData = nullptr;
        rules_.dicFloorsBlock.clear();
        rules_.listStoreBlockData.clear();
        rules_.listBlockData.clear();
        rules_.listBlockItemCommand.clear();
    }
    BlockData* Add(int floor, int x, int y, int face = 1) {
        auto block = std::make_unique<BlockData>();
        block->Floor = floor;
        block->X = x;
        block->Y = y;
        block->Type = static_cast<BlockType>(face);
        BlockData* raw = block.get();
        owned_.push_back(std::move(block));
        data_.MaxFloor = std::max(data_.MaxFloor, floor);
        auto* list = rules_.FloorBlocks(floor);
        if (list == nullptr) {
            rules_.dicFloorsBlock.emplace_back(floor, std::vector<BlockData*>{});
            list = &rules_.dicFloorsBlock.back().second;
        }
        list->push_back(raw);
        rules_.listBlockData.push_back(raw);
        return raw;
    }
    // A block already in the store row (not on any floor).
    BlockData* Stored(int face, bool landed = true) {
        BlockData* block = Add(1, 9, 9, face);
        auto* list = rules_.FloorBlocks(1);
        list->erase(std::find(list->begin(), list->end(), block));
        block->IsFlyEnd = landed;
        rules_.listStoreBlockData.push_back(block);
        return block;
    }
    // Floors filed but empty, so that the cover test may look that high.
    void Reach(int maxFloor) { data_.MaxFloor = std::max(data_.MaxFloor, maxFloor); }

private:
    LevelModule& rules_;
    LevelData data_;
    std::vector<std::unique_ptr<BlockData>> owned_;
};

// The faces of the store row, slot 0 first.
inline std::vector<int> StoreFaces(const LevelModule& rules) {
    std::vector<int> faces;
    for (const BlockData* b : rules.listStoreBlockData) faces.push_back(static_cast<int>(b->Type));
    return faces;
}

// A floor layout of level tables: its ID, floor number and positions ("row,column").
struct FloorRow {
    int id;
    int floor;
    std::vector<std::string> cells;
};
struct LevelRow {
    int level;
    std::string floors;
    int faces;
    int total = -1; // -1: the number of positions of its floors
};

inline std::string TablesText(const std::vector<FloorRow>& floors, const std::vector<LevelRow>& levels) {
    std::string text = R"({"Floor":{"Columes":["ID","Floor","BlockNum","posBlock"],"Values":[)";
    for (size_t i = 0; i < floors.size(); ++i) {
        std::string cells = "[";
        for (size_t c = 0; c < floors[i].cells.size(); ++c)
            cells += (c ? ",\\\"" : "\\\"") + floors[i].cells[c] + "\\\"";
        cells += "]";
        text += (i ? "," : "") + std::string("[") + std::to_string(floors[i].id) + "," +
                std::to_string(floors[i].floor) + "," + std::to_string(floors[i].cells.size()) + ",\"" + cells + "\"]";
    }
    text += R"(]},"Level":{"Columes":["ID","Level","TotalNum","Blocks","BlockTypeNum"],"Values":[)";
    for (size_t i = 0; i < levels.size(); ++i) {
        int total = levels[i].total;
        if (total < 0) {
            total = 0;
            std::string rest = levels[i].floors;
            size_t pos = 0;
            while (pos <= rest.size()) {
                const size_t comma = rest.find(',', pos);
                const int id = std::stoi(rest.substr(pos, comma - pos));
                for (const auto& f : floors)
                    if (f.id == id) total += static_cast<int>(f.cells.size());
                if (comma == std::string::npos) break;
                pos = comma + 1;
            }
        }
        text += (i ? "," : "") + std::string("[") + std::to_string(levels[i].level) + "," +
                std::to_string(levels[i].level) + "," + std::to_string(total) + ",\"" + levels[i].floors + "\"," +
                std::to_string(levels[i].faces) + "]";
    }
    text += "]}}";
    return text;
}

inline std::shared_ptr<VornPlugin::Data::JsonLiteDB::JsonLiteDB> Tables(const std::string& text) {
    auto db = std::make_shared<VornPlugin::Data::JsonLiteDB::JsonLiteDB>();
    db->Load(std::string_view(text));
    return db;
}

// Every cell "row,column" of a rectangle.
inline std::vector<std::string> Rect(int row0, int row1, int col0, int col1) {
    std::vector<std::string> cells;
    for (int x = row0; x <= row1; ++x)
        for (int y = col0; y <= col1; ++y) cells.push_back(std::to_string(x) + "," + std::to_string(y));
    return cells;
}

} // namespace rulestest
