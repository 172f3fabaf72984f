// LevelModule: the client's module for the level rules. It loads the level tables, deals a level,
// answers which blocks are covered, fills the store row, removes triples, runs the level clock and
// its stars, decides win and loss, applies the three props, and keeps and saves every level's
// progress (key "ModLevel").
#pragma once

#include "game/BaseModule.h"
#include "game/ClientEvent.h"
#include "game/LevelData.h"

#include "engine/core/Math.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class BlockItem;
class BlockItemCommand;

class LevelModule : public BaseModule {
public:
    using Action = std::function<void()>;

    static constexpr int MAX_COLROW_NUM = 9;
    static constexpr int MAX_BLOCKTYPE_NUM = 28;
    static constexpr int DESTROY_NUM = 3;
    static constexpr int MAX_STORE_NUM = 7;
    static constexpr float LEVEL_TIME = 100.0f;
    static constexpr float DESTROY_ADD_TIME = 5.0f;
    static constexpr float STARS_3_TIME = 80.0f;
    static constexpr float STARS_2_TIME = 50.0f;
    static constexpr float STARS_1_TIME = 20.0f;
    static constexpr int EXTRA_REVOKE_NUM = 3;
    static constexpr int PROP_REVOKE_UNLOCK_LV = 10;
    static constexpr int PROP_MAGIC_UNLOCK_LV = 15;
    static constexpr int PROP_SHUFFLING_UNLOCK_LV = 20;

    // The board or the store changed.
    static inline ClientEvent EventOnRefreshGameBoard;
    // The level was dealt anew for a replay.
    static inline ClientEvent EventOnRePlayLevel;

    // ---- module contract ----
    void Init(const std::shared_ptr<JsonLiteDB>& db, const JObjectPtr& json, std::function<void()> cb) override;
    void Ready() override {}
    void Destroy() override {}
    std::string ToJsonKey() override { return "ModLevel"; }
    JObjectPtr ToJsonValue() override;
    // Tables that LoadTables cannot read, or whose levels are not numbered 1 to N each with blocks
    // in triples and 1 to 28 faces, are refused with the reason.
    std::string CheckTables(const JsonLiteDB& db) const override;

    // ---- tables ----
    // Reads "Floor" then "Level" and makes a progress record per level; a missing table gives none.
    void LoadTables(const JsonLiteDB& db);
    FloorData* GetFloorData(int ID) const;
    LevelData* GetLevelData(int Level) const;
    LevelInfo* GetLevelInfo(int Level) const;
    std::vector<LevelData*> GetLevelDatas() const;
    std::vector<LevelInfo*> GetLevelInfos() const;
    // Half-cell offsets that centre the bottom floor of the level in play.
    engine::Vector2 GetBlockParentOffset() const;
    int LevelCount() const { return static_cast<int>(levelOrder_.size()); }

    // ---- one level ----
    void InitLevel(int level);
    // The level clock; called once a frame.
    void Update() override;
    int GetStars() const;
    // Both take the floor as 10 - floor number.
    bool IsHaveBlock(int floor, int x, int y) const;
    bool IsBeCovered(int floor, int x, int y) const;
    // The slot the block takes, or -1 when the store is full.
    int SetStoreBlock(BlockData* data);
    int GetStoreBlockIndex(const BlockData* data) const;
    // After `data` landed: removes a triple of its face when three have landed, then decides loss
    // and win unless a block is still flying. Returns the blocks found (3 when removed).
    std::vector<BlockData*> DestroyThreeBlocks(BlockData* data, const Action& actLose, const Action& actWin);
    int BlocksNum() const;
    bool isAllBlocksFlyEnd() const;
    void GameWin();
    void ResetLevel();
    void RePlayLevel();
    int NextLevelIndex() const;
    int TotalStars() const { return LevelCount() * 3; }
    int OwnStars() const;

    // ---- props ----
    void AddCommond(std::shared_ptr<BlockItemCommand> command);
    void RemoveCommond(const BlockItem* item);
    // Undoes the last pick in the rules; null when there is none or its block is vanishing.
    std::shared_ptr<BlockItemCommand> Prop_Revoke(bool isUseProp);
    // The board blocks to pick to complete a triple; null when there is nothing to complete.
    std::optional<std::vector<BlockData*>> Prop_Magic();
    // A fresh random permutation of the faces on the board.
    void Prop_Shuffling();

    // The blocks of a floor still on the board (null for a floor not filed).
    std::vector<BlockData*>* FloorBlocks(int floorNumber);
    const std::vector<BlockData*>* FloorBlocks(int floorNumber) const;

    // ---- state ----
    int CurrentLevel = 1;
    LevelData* CurrentLevelData = nullptr;
    bool IsLevelStart = false;
    float LeftOverTime = 0.0f;
    bool IsCanUseMagic = true;
    bool IsShowPreFailed = false;
    int PlayNum = 0;
    int UnlockMaxLevel = 1;
    std::vector<BlockData*> listBlockData;
    // Floors in the order they were filed (the level's floor order).
    std::vector<std::pair<int, std::vector<BlockData*>>> dicFloorsBlock;
    std::vector<BlockData*> listStoreBlockData;
    std::vector<std::shared_ptr<BlockItemCommand>> listBlockItemCommand;
    bool IsNeedWaitDestroy = false;

    std::map<int, std::unique_ptr<FloorData>> floorDatas;
    std::map<int, std::unique_ptr<LevelData>> levelDatas;
    std::map<int, std::unique_ptr<LevelInfo>> dicLevelInfo;

private:
    void Deal();
    void Refresh() { EventOnRefreshGameBoard.Trigger(); }
    void Clear();
    // Level rows in table order.
    std::vector<LevelData*> levelOrder_;
    // The member of the save document as read; written back untouched while the tables could not
    // be read, so that a failed load never lowers the saved progress.
    JObjectPtr saved_;
    bool tablesRead_ = true;
};
