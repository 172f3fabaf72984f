/*
 * Builds floors and levels from the static tables, deals faces for one level and applies the rules
 * of play, the props and the saved progress. The floors own the block records, while the play
 * lists hold plain pointers to them: a picked block moves from its floor's list in dicFloorsBlock
 * to listStoreBlockData, and leaves that when its group is destroyed. listBlockData keeps all
 * dealt blocks so that Clear can reset them. InitLevel adds to these lists without emptying them,
 * so Clear or ResetLevel has to run between two levels. GameWin updates stars and unlocking before
 * it asks the client to save.
 */
#include "game/LevelModule.h"

#include "game/BlockItem.h"
#include "game/BlockItemCommand.h"
#include "game/Client.h"
#include "game/GameModule.h"
#include "game/GameRandom.h"
#include "game/ports/Stats.h"
#include "game/Utility.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace VornPlugin::Data::Json;

namespace {

// The whole text has to be a number: " 12 " and "+12" give 12, while "12a", an empty text and a
// value too large for int give false. After a false the content of out means nothing, since "12a"
// has already stored 12. The plus sign is removed by hand because std::from_chars does not accept
// one.
bool ParseInt(std::string_view text, int& out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// An absent cell reads as 0 here and as an empty text in CellText, so optional columns need no
// checks by the caller.
int CellInt(const JTokenPtr& cell) { return cell ? cell->AsInt() : 0; }
std::string CellText(const JTokenPtr& cell) { return cell ? cell->AsString() : std::string(); }

GameModule* Economy() { return Client::Ins ? Client::Ins->Game() : nullptr; }

} // namespace

// ---------------------------------------------------------------- tables

void LevelModule::LoadTables(const JsonLiteDB& db) {
    floorDatas.clear();
    levelDatas.clear();
    dicLevelInfo.clear();
    levelOrder_.clear();
    Clear();

    // Floors come before levels because a level row names its floors by ID and is linked to the
    // finished records through GetFloorData.
    if (auto table = db["Floor"]) {
        auto reader = table->GetReader();
        while (reader->Read()) {
            auto floor = std::make_unique<FloorData>();
            floor->ID = CellInt((*reader)["ID"]);
            floor->Floor = CellInt((*reader)["Floor"]);
            floor->BlockNum = CellInt((*reader)["BlockNum"]);
            auto positions = JArray::Parse(CellText((*reader)["posBlock"]));
            if (positions) {
                for (const auto& element : *positions) {
                    const std::string text = element->ToString();
                    const auto comma = text.find(',');
                    auto block = std::make_unique<BlockData>();
                    // "3,4" gives row 3 and column 4. The missing comma is tested first, because
                    // the substr calls rely on a real position.
                    if (comma == std::string::npos || !ParseInt(std::string_view(text).substr(0, comma), block->X) ||
                        !ParseInt(std::string_view(text).substr(comma + 1), block->Y))
                        throw JsonException("Floor " + std::to_string(floor->ID) + ": bad position \"" + text + "\"");
                    // The block carries its floor number so that SetStoreBlock and Prop_Revoke can
                    // find the floor list it belongs to.
                    block->Floor = floor->Floor;
                    floor->posBlock.push_back(std::move(block));
                }
            }
            floorDatas[floor->ID] = std::move(floor);
        }
    }
    if (auto table = db["Level"]) {
        auto reader = table->GetReader();
        while (reader->Read()) {
            auto level = std::make_unique<LevelData>();
            level->ID = CellInt((*reader)["ID"]);
            level->Level = CellInt((*reader)["Level"]);
            level->TotalNum = CellInt((*reader)["TotalNum"]);
            level->BlockTypeNum = CellInt((*reader)["BlockTypeNum"]);
            const std::string blocks = CellText((*reader)["Blocks"]);
            std::string_view rest(blocks);
            // Takes one ID per pass: "1,2,5" is cut to "2,5" and then "5", where no comma is left
            // and the loop breaks. An empty list gives a level without floors, and a trailing
            // comma is accepted because nothing remains after it.
            while (!rest.empty()) {
                const auto comma = rest.find(',');
                const std::string_view part = rest.substr(0, comma);
                int id = 0;
                if (!ParseInt(part, id))
                    throw JsonException("Level " + std::to_string(level->Level) + ": bad floor list \"" + blocks +
                                        "\"");
                FloorData* floor = GetFloorData(id);
                if (floor == nullptr)
                    throw JsonException("Level " + std::to_string(level->Level) + ": no floor " + std::to_string(id));
                level->Blocks.push_back(floor);
                // The highest floor number, not the count of floors; IsHaveBlock uses it as its
                // upper bound.
                level->MaxFloor = std::max(level->MaxFloor, floor->Floor);
                if (comma == std::string_view::npos) break;
                rest.remove_prefix(comma + 1);
            }
            levelOrder_.push_back(level.get());
            levelDatas[level->Level] = std::move(level);
        }
    }
    // Progress records are numbered from 1 without gaps, even if the table skips a number; such a
    // record then holds null level data. Level 1 starts open and the others locked through the
    // LevelInfo constructor.
    for (int n = 1; n <= LevelCount(); ++n) dicLevelInfo[n] = std::make_unique<LevelInfo>(n, GetLevelData(n));
}

FloorData* LevelModule::GetFloorData(int ID) const {
    auto it = floorDatas.find(ID);
    return it == floorDatas.end() ? nullptr : it->second.get();
}

LevelData* LevelModule::GetLevelData(int Level) const {
    auto it = levelDatas.find(Level);
    return it == levelDatas.end() ? nullptr : it->second.get();
}

LevelInfo* LevelModule::GetLevelInfo(int Level) const {
    auto it = dicLevelInfo.find(Level);
    return it == dicLevelInfo.end() ? nullptr : it->second.get();
}

std::vector<LevelData*> LevelModule::GetLevelDatas() const { return levelOrder_; }

std::vector<LevelInfo*> LevelModule::GetLevelInfos() const {
    std::vector<LevelInfo*> infos;
    for (const auto& [n, info] : dicLevelInfo) infos.push_back(info.get());
    return infos;
}

// Shifts the board so that its lowest floor is centred. Columns 2 to 7 give 10 - 2 - 7 = 1, while
// columns 1 to 9 give 0. The x part comes from the columns (Y) and the y part from the rows (X).
// It reads the live lists, so the result can change once blocks have left that floor.
engine::Vector2 LevelModule::GetBlockParentOffset() const {
    int minY = MAX_COLROW_NUM, maxY = 1, minX = MAX_COLROW_NUM, maxX = 1;
    const std::vector<BlockData*>* bottom = nullptr;
    int lowest = 0;
    for (const auto& [floor, blocks] : dicFloorsBlock) {
        if (bottom == nullptr || floor < lowest) {
            bottom = &blocks;
            lowest = floor;
        }
    }
    if (bottom != nullptr) {
        for (const BlockData* block : *bottom) {
            minY = std::min(minY, block->Y);
            maxY = std::max(maxY, block->Y);
            minX = std::min(minX, block->X);
            maxX = std::max(maxX, block->X);
        }
    }
    return engine::Vector2{static_cast<float>(10 - minY - maxY), static_cast<float>(10 - minX - maxX)};
}

// ---------------------------------------------------------------- module contract

std::string LevelModule::CheckTables(const JsonLiteDB& db) const {
    // Loads into a separate module, so the levels and progress of this one stay untouched. The
    // first problem found is returned as text, and an empty text means that the tables passed.
    LevelModule probe;
    try {
        probe.LoadTables(db);
    } catch (const std::exception& e) {
        return e.what();
    }
    if (probe.LevelCount() == 0) return "no levels";
    for (int n = 1; n <= probe.LevelCount(); ++n) {
        const LevelData* level = probe.GetLevelData(n);
        const std::string name = "Level " + std::to_string(n);
        if (level == nullptr) return name + " is missing";
        std::size_t positions = 0;
        for (const FloorData* floor : level->Blocks) positions += floor->posBlock.size();
        // Deal hands out faces in groups of DESTROY_NUM. With groups of three, 12 positions make
        // four full groups, while a 13th would stay without a face and could not be matched.
        if (positions == 0 || level->TotalNum != static_cast<int>(positions) || level->TotalNum % DESTROY_NUM != 0)
            return name + ": TotalNum " + std::to_string(level->TotalNum) + " for " + std::to_string(positions) +
                   " positions";
        // Deal computes i % BlockTypeNum, so at least one face is required.
        if (level->BlockTypeNum < 1 || level->BlockTypeNum > MAX_BLOCKTYPE_NUM)
            return name + ": BlockTypeNum " + std::to_string(level->BlockTypeNum);
    }
    return {};
}

void LevelModule::Init(const std::shared_ptr<JsonLiteDB>& db, const JObjectPtr& json, std::function<void()> cb) {
    // Stays true when no database is given; a failed read below is what makes ToJsonValue hand
    // back the old save.
    tablesRead_ = true;
    if (db) {
        try {
            LoadTables(*db);
        } catch (const std::exception& e) {
            tablesRead_ = false;
            // Broken level tables leave the game without levels rather than stopping start-up.
            engine::Log::Error(std::string("LevelModule: the level tables cannot be read: ") + e.what());
            // The exception may have come halfway through, so the rows read up to then are dropped
            // as well.
            floorDatas.clear();
            levelDatas.clear();
            dicLevelInfo.clear();
            levelOrder_.clear();
        }
    }
    JObjectPtr saved;
    if (json) {
        if (JTokenPtr member = json->Item("ModLevel"); member && member->IsObject()) saved = member->AsObject();
    }
    if (!saved) saved = std::make_shared<JObject>();
    // Kept whole, so that ToJsonValue can return it unchanged if the tables were unreadable.
    saved_ = saved;

    if (JTokenPtr infos = saved->Item("LevelInfo"); infos && infos->IsObject()) {
        for (const auto& [name, value] : *infos->AsObject()) {
            int level = 0;
            // Names that are not numbers and levels absent from the tables are skipped, so one bad
            // entry does not spoil the rest.
            LevelInfo* info = ParseInt(name, level) ? GetLevelInfo(level) : nullptr;
            if (info == nullptr || !value || !value->IsObject()) continue;
            info->InitInfo(value->AsObject());
        }
    }
    UnlockMaxLevel = 1;
    if (JToken* unlock = saved->Find("UnlockMaxLevel"); unlock != nullptr && unlock->IsValid())
        UnlockMaxLevel = unlock->OptInt(1);
    // A save from another build of the levels (or a damaged one) may name a level that does not
    // exist; unlocking beyond the last level would let the menu offer a level with no data.
    const int last = std::max(1, LevelCount());
    UnlockMaxLevel = std::clamp(UnlockMaxLevel, 1, last);
    // Called last, when levels and progress are ready for use.
    if (cb) cb();
}

JObjectPtr LevelModule::ToJsonValue() {
    // Tables that could not be read leave no levels to hold progress: what was saved is written back.
    if (!tablesRead_ && saved_) return saved_;
    auto json = std::make_shared<JObject>();
    auto infos = std::make_shared<JObject>();
    // Locked levels are left out of the save; on the next load they have no entry and keep the -1
    // from their constructor.
    for (const auto& [n, info] : dicLevelInfo)
        if (info->StarsCount >= 0) infos->Add(std::to_string(n), info->ToJson());
    json->Add("LevelInfo", infos);
    json->Add("UnlockMaxLevel", UnlockMaxLevel);
    return json;
}

// ---------------------------------------------------------------- one level

void LevelModule::InitLevel(int level) {
    // Expects empty play lists, as Clear leaves them, because Deal appends. The clock stands still
    // until IsLevelStart is set, which does not happen here. For an unknown level CurrentLevel is
    // still changed, but CurrentLevelData stays null and nothing is dealt.
    CurrentLevel = level;
    LeftOverTime = LEVEL_TIME;
    CurrentLevelData = GetLevelData(level);
    if (CurrentLevelData == nullptr) {
        engine::Log::Error("LevelModule: no level " + std::to_string(level));
        return;
    }
    Deal();
}

void LevelModule::Deal() {
    // Holds the indices in listBlockData of the blocks that have no face yet.
    std::vector<int> free;
    for (FloorData* floor : CurrentLevelData->Blocks) {
        std::vector<BlockData*> blocks;
        for (const auto& block : floor->posBlock) {
            // The size before the push is the index the block is about to get.
            free.push_back(static_cast<int>(listBlockData.size()));
            listBlockData.push_back(block.get());
            blocks.push_back(block.get());
        }
        if (auto* filed = FloorBlocks(floor->Floor))
            *filed = std::move(blocks);
        else
            dicFloorsBlock.emplace_back(floor->Floor, std::move(blocks));
    }
    const int faces = CurrentLevelData->BlockTypeNum;
    if (faces < 1) return;
    const int triples = CurrentLevelData->TotalNum / DESTROY_NUM;
    for (int i = 0; i < triples; ++i) {
        // Faces are used in turn from 1, since 0 is NONE: with 5 faces and 7 groups the order is
        // 1, 2, 3, 4, 5, 1, 2. Each turn fills a whole group, so a face occurs in multiples of
        // DESTROY_NUM and the level can be cleared.
        const auto face = static_cast<BlockType>(1 + i % faces);
        for (int n = 0; n < DESTROY_NUM && !free.empty(); ++n) {
            const int j = GameRandom::Range(0, static_cast<int>(free.size()));
            listBlockData[static_cast<size_t>(free[static_cast<size_t>(j)])]->Type = face;
            // Removing the drawn index keeps a later draw from giving the same block a second
            // face.
            free.erase(free.begin() + j);
        }
    }
}

void LevelModule::Update() {
    // Time stops at zero and nothing else happens here; running out does not itself end the level.
    if (IsLevelStart && LeftOverTime > 0.0f)
        LeftOverTime = std::clamp(LeftOverTime - engine::Time::deltaTime(), 0.0f, LEVEL_TIME);
}

int LevelModule::GetStars() const {
    // The limits are strict: with exactly STARS_3_TIME left the level no longer earns three stars.
    if (LeftOverTime > STARS_3_TIME) return 3;
    if (LeftOverTime > STARS_2_TIME) return 2;
    if (LeftOverTime > STARS_1_TIME) return 1;
    return 0;
}

std::vector<BlockData*>* LevelModule::FloorBlocks(int floorNumber) {
    for (auto& [floor, blocks] : dicFloorsBlock)
        if (floor == floorNumber) return &blocks;
    return nullptr;
}

const std::vector<BlockData*>* LevelModule::FloorBlocks(int floorNumber) const {
    for (const auto& [floor, blocks] : dicFloorsBlock)
        if (floor == floorNumber) return &blocks;
    return nullptr;
}

// The floor argument counts downwards, as 10 minus the real floor number: 9 means floor 1 and 8
// means floor 2. A smaller argument is thus a higher floor. Floors above the level's highest, or
// without a list, hold no block.
bool LevelModule::IsHaveBlock(int floor, int x, int y) const {
    const int D = 10 - floor;
    if (CurrentLevelData == nullptr || D > CurrentLevelData->MaxFloor) return false;
    const auto* blocks = FloorBlocks(D);
    if (blocks == nullptr) return false;
    for (const BlockData* block : *blocks)
        if (block->X == x && block->Y == y) return true;
    return false;
}

// Uses the same reversed floor numbers as IsHaveBlock. A pass checks the four positions on the
// next floor up that overlap the block, then moves two floors up and one row and column back. For
// floor 1, row 3, column 4 (arguments 9, 3, 4) it looks at floor 2 in rows 2-3 and columns 3-4,
// then floor 4 in rows 1-2 and columns 2-3, then floor 6. The loop ends because g drops by 2 each
// time and has to be at least 7 to go on.
bool LevelModule::IsBeCovered(int floor, int x, int y) const {
    for (int k = 0;; ++k) {
        const int g = floor - 2 * k, b = x - k, d = y - k;
        if (IsHaveBlock(g - 1, b - 1, d - 1) || IsHaveBlock(g - 1, b - 1, d) || IsHaveBlock(g - 1, b, d - 1) ||
            IsHaveBlock(g - 1, b, d))
            return true;
        if (!(d <= g - 1 && b <= g - 1 && b >= 2 && g >= 7 && d >= 2)) return false;
    }
}

// Moves a block from its floor into the store and returns its slot, or -1 for null or a full
// store, in which case nothing changes.
int LevelModule::SetStoreBlock(BlockData* data) {
    if (data == nullptr || static_cast<int>(listStoreBlockData.size()) >= MAX_STORE_NUM) return -1;
    auto& store = listStoreBlockData;
    auto first = std::find_if(store.begin(), store.end(), [&](BlockData* b) { return b->Type == data->Type; });
    if (first == store.end()) {
        store.push_back(data);
    } else {
        // The block goes behind the last of its run: adding A to A A B gives A A A B and slot 2.
        // Equal faces thus stay side by side, which Prop_Magic relies on when it compares the last
        // two slots.
        auto end = std::find_if(first, store.end(), [&](BlockData* b) { return b->Type != data->Type; });
        store.insert(end, data);
    }
    if (auto* blocks = FloorBlocks(data->Floor)) {
        auto it = std::find(blocks->begin(), blocks->end(), data);
        if (it != blocks->end()) blocks->erase(it);
    }
    Refresh();
    return GetStoreBlockIndex(data);
}

int LevelModule::GetStoreBlockIndex(const BlockData* data) const {
    auto it = std::find(listStoreBlockData.begin(), listStoreBlockData.end(), data);
    return it == listStoreBlockData.end() ? -1 : static_cast<int>(it - listStoreBlockData.begin());
}

// Removes a group of the given block's face from the store once enough of them have landed. The
// returned list may be shorter than DESTROY_NUM; then nothing was removed, so the caller has to
// check its size.
std::vector<BlockData*> LevelModule::DestroyThreeBlocks(BlockData* data, const Action& actLose, const Action& actWin) {
    std::vector<BlockData*> found;
    if (data == nullptr) return found;
    for (BlockData* block : listStoreBlockData) {
        // Blocks still in flight do not count, so a group goes only after its last member has
        // arrived.
        if (block->Type == data->Type && block->IsFlyEnd) found.push_back(block);
        if (static_cast<int>(found.size()) == DESTROY_NUM) break;
    }
    if (static_cast<int>(found.size()) == DESTROY_NUM) {
        for (BlockData* block : found)
            listStoreBlockData.erase(std::find(listStoreBlockData.begin(), listStoreBlockData.end(), block));
        IsNeedWaitDestroy = true;
        // The time bonus is capped at the full level time.
        LeftOverTime = std::min(LeftOverTime + DESTROY_ADD_TIME, LEVEL_TIME);
        // Lifts the block that Prop_Magic puts on its own reuse.
        IsCanUseMagic = true;
    } else {
        IsNeedWaitDestroy = false;
    }
    Refresh();
    // The outcome waits until the whole store has landed, because a block in flight may still
    // complete a group and free slots.
    if (!isAllBlocksFlyEnd()) return found;
    // Tested after the removal, so a group that completes in the last slot saves the level.
    if (actLose && static_cast<int>(listStoreBlockData.size()) > MAX_STORE_NUM - 1) actLose();
    if (actWin && BlocksNum() == 0) actWin();
    return found;
}

int LevelModule::BlocksNum() const {
    int count = 0;
    for (const auto& [floor, blocks] : dicFloorsBlock) count += static_cast<int>(blocks.size());
    return count;
}

bool LevelModule::isAllBlocksFlyEnd() const {
    return std::all_of(listStoreBlockData.begin(), listStoreBlockData.end(),
                       [](const BlockData* b) { return b->IsFlyEnd; });
}

// Ends the level, records its result and saves. Stars depend on the time left, and a worse replay
// does not lower the best result.
void LevelModule::GameWin() {
    IsLevelStart = false;
    const int stars = GetStars();
    if (LevelInfo* info = GetLevelInfo(CurrentLevel)) info->StarsCount = std::max(info->StarsCount, stars);
    // Unlocks just when the newest open level is won. With UnlockMaxLevel 4, winning level 4 opens
    // level 5 with 0 stars, while replaying level 2 changes neither. Without this test a replay
    // would wipe the stars of the level after it.
    if (CurrentLevel + 1 <= LevelCount() && CurrentLevel == UnlockMaxLevel) {
        if (LevelInfo* next = GetLevelInfo(CurrentLevel + 1)) next->StarsCount = 0;
        UnlockMaxLevel = CurrentLevel + 1;
    }
    if (Client::Ins != nullptr) {
        ports::Stats& stats = Client::Ins->Analytcs();
        stats.Event("玩家关卡进度", {}, {{"第" + std::to_string(CurrentLevel) + "关通关", std::make_shared<JInt>(1)}});
        stats.SetValid();
    }
    // Comes last so that the save includes the new stars and the unlocked level.
    if (Client::Ins != nullptr) Client::Ins->Save();
}

void LevelModule::ResetLevel() {
    ++PlayNum;
    const int interval = Client::Ins != nullptr ? Client::Ins->Config.ShowInterADInterval : 3;
    // With an interval of 3, plays 3, 6 and 9 show an advertisement. Zero switches them off and
    // must be tested first, as it would divide by zero; the sign is ignored.
    if (interval != 0 && PlayNum % std::abs(interval) == 0) Utility::ShowInter("", nullptr, nullptr);
    Clear();
}

void LevelModule::Clear() {
    IsLevelStart = false;
    LeftOverTime = 0.0f;
    CurrentLevel = 1;
    CurrentLevelData = nullptr;
    IsNeedWaitDestroy = false;
    IsCanUseMagic = true;
    IsShowPreFailed = false;
    // The records belong to the floor tables and are used again by later levels, so faces, views
    // and landing flags have to be wiped before the list that reaches them is emptied.
    for (BlockData* block : listBlockData) {
        block->Type = BlockType::NONE;
        block->go = nullptr;
        block->IsFlyEnd = false;
    }
    listBlockData.clear();
    dicFloorsBlock.clear();
    listStoreBlockData.clear();
    listBlockItemCommand.clear();
}

void LevelModule::RePlayLevel() {
    // Copied first because ResetLevel sets CurrentLevel back to 1.
    const int level = CurrentLevel;
    ResetLevel();
    InitLevel(level);
    // Triggered after the new deal, so listeners find the fresh blocks.
    EventOnRePlayLevel.Trigger();
}

// On the last level this gives that level again. The inner max keeps the clamp bounds in order
// when there are no levels.
int LevelModule::NextLevelIndex() const { return std::clamp(CurrentLevel + 1, 1, std::max(1, LevelCount())); }

int LevelModule::OwnStars() const {
    int stars = 0;
    // Locked levels hold -1 and would lower the sum if they were added.
    for (const auto& [n, info] : dicLevelInfo)
        if (info->StarsCount > 0) stars += info->StarsCount;
    return stars;
}

// ---------------------------------------------------------------- props

void LevelModule::AddCommond(std::shared_ptr<BlockItemCommand> command) {
    if (command) listBlockItemCommand.push_back(std::move(command));
}

void LevelModule::RemoveCommond(const BlockItem* item) {
    if (item == nullptr) return;
    // Taking the command out of the list means that Prop_Revoke can no longer bring this item's
    // block back.
    auto it =
        std::find_if(listBlockItemCommand.begin(), listBlockItemCommand.end(),
                     [item](const std::shared_ptr<BlockItemCommand>& c) { return c->Item.RawUnchecked() == item; });
    if (it != listBlockItemCommand.end()) listBlockItemCommand.erase(it);
}

// Undoes the newest move and returns its command, or null when there is none, its item is being
// destroyed or it has no block. These checks come before any change, so a refused undo costs no
// prop. With isUseProp false the undo is free.
std::shared_ptr<BlockItemCommand> LevelModule::Prop_Revoke(bool isUseProp) {
    if (listBlockItemCommand.empty()) return nullptr;
    std::shared_ptr<BlockItemCommand> command = listBlockItemCommand.back();
    if (BlockItem* item = command->Item.Get(); item != nullptr && item->IsInDestroy) return nullptr;
    BlockData* data = command->Block();
    if (data == nullptr) return nullptr;
    if (isUseProp)
        if (GameModule* game = Economy()) game->Prop_RevokeNum -= 1;
    listBlockItemCommand.pop_back();
    auto it = std::find(listStoreBlockData.begin(), listStoreBlockData.end(), data);
    if (it != listStoreBlockData.end()) listStoreBlockData.erase(it);
    // The block returns at the end of its floor's list; its row and column were never changed.
    if (auto* blocks = FloorBlocks(data->Floor)) blocks->push_back(data);
    Refresh();
    return command;
}

// Chooses the floor blocks that complete a group with the store, without moving them, and gives
// nullopt when it finds none. Covered blocks can be chosen too.
std::optional<std::vector<BlockData*>> LevelModule::Prop_Magic() {
    const auto& store = listStoreBlockData;
    const size_t n = store.size();
    std::vector<BlockData*> result;
    BlockType face = BlockType::NONE;
    size_t needed = 0;
    // With one slot left just a pair can be completed. For a store of A A B C C D the search from
    // the back finds C, and one block is needed.
    if (n == MAX_STORE_NUM - 1) {
        // Groups in the order of each face's first slot; the last one with a pair is completed.
        std::vector<std::pair<BlockType, int>> groups;
        for (BlockData* block : store) {
            auto g = std::find_if(groups.begin(), groups.end(), [&](const auto& p) { return p.first == block->Type; });
            if (g == groups.end())
                groups.emplace_back(block->Type, 1);
            else
                ++g->second;
        }
        for (auto g = groups.rbegin(); g != groups.rend(); ++g) {
            if (g->second > 1) {
                face = g->first;
                break;
            }
        }
        if (face == BlockType::NONE) return std::nullopt;
        needed = 1;
    } else if (n == 0) {
        // Starts from the last listed floor, the top one when floors are listed from the bottom.
        // The block drawn there already counts towards the group.
        for (auto floor = dicFloorsBlock.rbegin(); floor != dicFloorsBlock.rend(); ++floor) {
            if (floor->second.empty()) continue;
            BlockData* reference =
                floor->second[static_cast<size_t>(GameRandom::Range(0, static_cast<int>(floor->second.size())))];
            result.push_back(reference);
            face = reference->Type;
            break;
        }
        if (result.empty()) return std::nullopt;
        needed = DESTROY_NUM;
    } else {
        // Equal faces are adjacent, so the last two slots tell whether one or two blocks are
        // needed.
        face = store[n - 1]->Type;
        needed = (n >= 2 && store[n - 2]->Type == face) ? 1 : 2;
    }

    // The cases above that had nothing to complete have already returned, so they cost no prop.
    if (GameModule* game = Economy()) game->Prop_MagicNum -= 1;
    // Stays false until DestroyThreeBlocks removes a group or Clear resets the level.
    IsCanUseMagic = false;
    for (auto floor = dicFloorsBlock.rbegin(); floor != dicFloorsBlock.rend(); ++floor) {
        for (BlockData* block : floor->second) {
            if (block->Type != face || std::find(result.begin(), result.end(), block) != result.end()) continue;
            result.push_back(block);
            if (result.size() == needed) return result;
        }
    }
    return std::nullopt;
}

// Deals the faces on the floors anew among the same blocks, leaving positions and the store alone.
// The number of each face stays the same, so groups begun in the store can still be completed.
void LevelModule::Prop_Shuffling() {
    if (GameModule* game = Economy()) game->Prop_ShufflingNum -= 1;
    std::vector<BlockData*> blocks;
    std::vector<BlockType> faces;
    for (const auto& [floor, list] : dicFloorsBlock) {
        for (BlockData* block : list) {
            blocks.push_back(block);
            faces.push_back(block->Type);
        }
    }
    for (BlockData* block : blocks) {
        // Both lists start at the same length and one face is removed per block, so the range is
        // not empty here.
        const int j = GameRandom::Range(0, static_cast<int>(faces.size()));
        block->Type = faces[static_cast<size_t>(j)];
        faces.erase(faces.begin() + j);
    }
}
