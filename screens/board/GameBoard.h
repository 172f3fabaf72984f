// GameBoard: the play screen of a level, a cover over the main menu. It lays the 9 x 9 grid and the
// 7-slot store row out from marker objects of its template, makes a block view per block of the
// dealt level, recomputes covers when the rules report a change, moves the store blocks to their
// slots, flies the floors in and out, shows the level clock with its stars and drives the props.
#pragma once

#include "screens/board/BlockHost.h"

#include "game/ClientEvent.h"

#include "ui/UIBehaviour.h"

#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class RawImage;
class RectTransform;
class Slider;
class Text;
class Transform;
} // namespace engine

class BlockItemCommand;
class BlockItemView;
class ClientEvent;
struct BlockData;

enum class FlyType { RePlay = 1, Shuffling = 2 };

class GameBoard : public VornUI::SingleUiBehaviour<GameBoard>, public BlockHost {
public:
    static constexpr float FLOOR_FLYTIME = 0.3f;
    static constexpr float STORE_MOVE_TIME = 1.0f / 6.0f;
    static constexpr float STORE_WAIT_DESTROY = 0.2f;
    static constexpr const char* TEMPLATE = "UI/Menu/GameBoard";
    static constexpr const char* FLOWER_EFFECT = "Effect/Eff_Flower";

    // Opens the board as a cover over the menu.
    static void Show();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Builds the views of the current level and starts the fly-in.
    void InitData();
    // Destroys every block view (board and store) and empties both lists.
    void ResetData();
    // Every board view clickable exactly when the rules say it is not covered.
    void RefreshBlocks();
    // The prop buttons' unlocked looks and stock counts.
    void RefreshPropState();
    // Where store index `index` is drawn (slot s of the rules is index s + 1), in board space.
    engine::Vector2 GetStorePos(int index) const;
    // A cell's place without a floor offset, in board space.
    engine::Vector2 Loc2LocPos(float x, float y) const;
    // FlyShow on the view held by each cell holder of floor layer `index`.
    void FlyShowBlocks(int index, bool flag);
    // Moves a view that the rules took back out of the store onto the board again.
    void PlayRevoke(const std::shared_ptr<BlockItemCommand>& command);

    // ---- what the block views report ----
    engine::Transform* HoverLayer() const override { return trsAbove.Get(); }
    engine::Transform* StoreLayer() const override { return trsStoreChild.Get(); }
    engine::Vector2 StorePosition(int index) const override { return GetStorePos(index); }
    void OnBlockToStore(BlockItemView* view) override;
    void OnBlockBackToBoard(BlockItemView* view) override;
    void OnBlockGone(BlockItemView* view) override;

    // ---- buttons bound in the template ----
    void BtnPause();
    void BtnRule();
    void BtnRevoke();
    void BtnMagic();
    void BtnShuffling();

    // ---- for the block views and tests ----
    bool IsFlying() const { return flying_; }
    // The views that a tap would pick right now (clickable and taking taps), top floor first.
    std::vector<BlockItemView*> PickableViews() const;
    // A view's place as a window pixel (origin top-left), for taps in tests and tools.
    engine::Vector2 ScreenPixelOf(const BlockItemView* view) const;

    // ---- template references ----
    engine::Ref<engine::RectTransform> LeftBottom;
    engine::Ref<engine::RectTransform> RightTop;
    std::vector<engine::Ref<engine::Transform>> trsFloor;
    engine::Ref<engine::RectTransform> rectStoreLeft;
    engine::Ref<engine::RectTransform> rectStoreRight;
    engine::Ref<engine::Transform> trsStore;
    engine::Ref<engine::Transform> trsStoreChild;
    engine::Ref<engine::Transform> trsAbove;
    engine::Ref<engine::RawImage> rawPaper;
    engine::Ref<engine::Transform> trsTopUI;
    engine::Ref<engine::Transform> trsBottomUI;
    engine::Ref<engine::GameObject> goBlock;
    engine::Ref<engine::GameObject> goEmpty;
    engine::Ref<engine::GameObject> goBlockParent;
    engine::Ref<engine::GameObject> goMask;
    engine::Ref<engine::Slider> sliTime;
    engine::Ref<engine::Text> txtLevel;
    std::vector<engine::Ref<engine::GameObject>> goStars;
    engine::Ref<engine::Transform> trsRevoke;
    engine::Ref<engine::Transform> trsMagic;
    engine::Ref<engine::Transform> trsShuffling;
    engine::Ref<engine::GameObject> goRevoke;
    engine::Ref<engine::GameObject> goMagic;
    engine::Ref<engine::GameObject> goShuffling;
    engine::Ref<engine::Text> txtRevokeNum;
    engine::Ref<engine::Text> txtMagicNum;
    engine::Ref<engine::Text> txtShufflingNum;

    // ---- computed layout (board space) ----
    float squareLeft = 0.0f;
    float squareBottom = 0.0f;
    float squareSizeX = 0.0f;
    float squareSizeY = 0.0f;
    float storeSizeX = 0.0f;

    // ---- runtime ----
    std::vector<BlockItemView*> listBlocks;
    std::vector<BlockItemView*> listStoreBlocks;
    engine::CoroutineHandle corRefreshStoreBlocks;
    engine::TweenPtr twRevoke;
    engine::TweenPtr twMagic;
    engine::TweenPtr twShuffling;

private:
    void ComputeLayout();
    void PlaceStars();
    void ShowWallpaper();
    void SpawnBlock(BlockData* data, engine::Transform* layer, engine::Vector2 offset);
    engine::Vector3 OffScreen(int layerIndex) const;
    bool LayerHasCells(int index) const;
    float ScreenW() const;
    float ScreenH() const;
    engine::Coroutine FlyIn();
    engine::Coroutine FlyOut(FlyType type);
    engine::Coroutine RefreshStoreBlocks();
    void OnRefreshGameBoard(ClientEvent& e, const EventArgs& args);
    void OnRePlayLevel(ClientEvent& e, const EventArgs& args);
    void OnRefreshPropNum(ClientEvent& e, const EventArgs& args);
    void StartFly(engine::Coroutine routine);
    // Shakes a refused prop button unless it is shaking already; true when it started a shake.
    bool Shake(engine::Transform* button, engine::TweenPtr& running);
    void OpenGuideWhenDue();
    void PetalEffect(engine::GameObject* star);

    std::vector<bool> starShown_;
    bool flying_ = false;
    bool listening_ = false;
};
