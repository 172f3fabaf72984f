// The level records built from the static tables "Floor" and "Level": block faces, block positions
// (also the live state of a block while its level is played), floor layouts and levels.
#pragma once

#include "foundation/json/Json.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

// Block faces; face n is drawn with the sprite "Icon_Block_" + n.
enum class BlockType : int {
    NONE = 0,
    T_1,
    T_2,
    T_3,
    T_4,
    T_5,
    T_6,
    T_7,
    T_8,
    T_9,
    T_10,
    T_11,
    T_12,
    T_13,
    T_14,
    T_15,
    T_16,
    T_17,
    T_18,
    T_19,
    T_20,
    T_21,
    T_22,
    T_23,
    T_24,
    T_25,
    T_26,
    T_27,
    T_28,
};

// One block position of a floor layout and, while its level is played, that block's state.
struct BlockData {
    int X = 0;     // row, from 1 at the top
    int Y = 0;     // column, from 1 at the left
    int Floor = 0; // floor number, 1 at the bottom
    BlockType Type = BlockType::NONE;
    // The block's view on the board, while one exists.
    engine::Ref<engine::GameObject> go;
    bool IsFlyEnd = false;
};

// One row of "Floor". Its blocks are the very records played, shared by every level using it.
struct FloorData {
    int ID = 0;
    int Floor = 0;
    int BlockNum = 0;
    std::vector<std::unique_ptr<BlockData>> posBlock;
};

// One row of "Level".
struct LevelData {
    int ID = 0;
    int Level = 0;
    int TotalNum = 0;
    std::vector<FloorData*> Blocks; // bottom floor first
    int BlockTypeNum = 0;
    int MaxFloor = 0;
};

// Progress of one level: -1 locked, 0 to 3 the best stars so far.
class LevelInfo {
public:
    LevelInfo(int levelIndex, LevelData* data)
        : LevelIndex(levelIndex), Data(data), StarsCount(levelIndex == 1 ? 0 : -1) {}

    bool IsLock() const { return StarsCount < 0; }
    // Saved form {"Stars": StarsCount}.
    VornPlugin::Data::Json::JObjectPtr ToJson() const;
    // Reads "Stars" (0 when missing).
    void InitInfo(const VornPlugin::Data::Json::JObjectPtr& json);

    int LevelIndex;
    LevelData* Data;
    int StarsCount;
};
