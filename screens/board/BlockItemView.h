// BlockItemView: the drawn side of a block on the game board. It shows the block's face, greys it
// while covered, lifts it under the pointer, and turns a tap into a pick that flies into the store
// row and lands there; the rules' side of the pick and the landing is the BlockItem it extends.
#pragma once

#include "screens/board/BlockHost.h"

#include "game/BlockItem.h"
#include "game/LevelData.h"

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class Image;
class RectTransform;
} // namespace engine

class BlockItemView : public BlockItem,
                      public engine::IPointerEnterHandler,
                      public engine::IPointerExitHandler,
                      public engine::IPointerClickHandler {
public:
    // Hover lift of the tile.
    static constexpr float HOVER_SCALE = 1.05f;
    // Fade of the pictures to their state after a floor has flown in.
    static constexpr float FLYSHOW_TIME = 0.3f;

    // Binds the block, takes `parent` as its holder (keeping its place) and sets the face.
    void Init(BlockData* block, engine::Transform* parent);
    // The face again, after a shuffle dealt the faces anew.
    void ShufflingRefresh();
    // Clickable (white) or covered (grey); records where an undo flies back to.
    void SetState(bool isCanClick);
    // true: both pictures white at once (the floor is flying in); false: both fade to the state.
    void FlyShow(bool flag);

    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;

    // The pick as a tap makes it; false when refused (covered, flying, in the store, store full).
    bool Tap();
    // Leaves the hover: back under its holder at scale 1.
    void EndHover();
    // Whether the tile takes taps (off from the pick until an undo has brought it back).
    void SetTapTarget(bool on);
    bool IsTapTarget() const;
    bool IsHovered() const { return hovered_; }
    // Whether a tap would pick it now: uncovered, taking taps and not on its way to the store.
    bool IsPickable() const { return IsCanClick && IsTapTarget() && data != nullptr && !data->IsFlyEnd; }

    // The tile's world centre (where a tap lands on it).
    engine::Vector3 TileWorldCenter() const;

    void OnDestroy() override;

    // The board the view lies on (the open game board; null when none is open).
    static BlockHost* Host();

    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::RectTransform> trsImg;

private:
    engine::Image* TileImage() const;
    void ApplyLook(bool white);
    void OnLand();

    bool hovered_ = false;
    engine::TweenPtr twScale_;
};
