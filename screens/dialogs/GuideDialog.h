// The first-play guide: small looping demonstrations of the rules and the three props, played on a
// mock board inside a dialog. GuideDialog holds one page (Guide) per GuideType; each page's blocks
// (GuideItem) follow a fixed script that repeats until the page is left.
#pragma once

#include "ui/UIBehaviour.h"

#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <functional>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
} // namespace engine

enum class GuideType { FirstLevel = 1, Revoke = 2, Magic = 3, Shuffling = 4 };

// One block of a mock board. It remembers where it was made so a script can always put it back.
class GuideItem : public engine::Behaviour {
public:
    static constexpr float MOVE_TIME = 0.5f;
    static constexpr float REMOVE_TIME = 0.2f;

    void Start() override;

    // White when free, grey when covered; the first state ever given is the one Reset returns to.
    void SetState(bool _flag);
    // Straight back to the place, size, state and order it was made with.
    void Reset();
    // Flies back to where it was made, then takes its old parent, order and state again.
    void MovePrePos();
    // Shrinks the picture away, as a matched block does.
    void Destroy();
    // Under `parent`, keeping its place, then flies to the world position of `slot`.
    void MoveToSlot(engine::Transform* parent, engine::Transform* slot);

    engine::Ref<engine::Image> imgBG;
    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::Transform> trsPreParent;
    engine::Vector3 PrePosition;
    engine::Vector3 PreScale = engine::Vector3::one();
    bool flag = false;
    bool isFirst = true;
    int index = 0;

private:
    // Takes the images and the place at creation; runs once, at Start or at the first call before it.
    void Record();
    bool recorded_ = false;
};

// One demonstration page: the mock floors, the store row and the three prop buttons.
class Guide : public engine::Behaviour {
public:
    static constexpr float SHUFFLE_AWAY = 630.0f;

    // Shows the page's parts for the mode and starts its looping script.
    void StartGuide(GuideType _type, bool _isManual);
    // Puts the page back as it was before a loop.
    void Reset();
    // The page's close button.
    void BtnClose();

    std::vector<engine::Ref<GuideItem>> Floor_1_Blocks;
    std::vector<engine::Ref<GuideItem>> Floor_2_Blocks;
    std::vector<engine::Ref<GuideItem>> Floor_3_Blocks;
    std::vector<engine::Ref<GuideItem>> Floor_4_Blocks;
    engine::Ref<engine::Transform> trsStoreParent;
    std::vector<engine::Ref<engine::Transform>> trsStore;
    engine::Ref<engine::GameObject> goMask;
    engine::Ref<engine::GameObject> goClose;
    engine::Ref<engine::GameObject> goDes;
    engine::Ref<engine::Transform> trs_Prop_Revoke;
    engine::Ref<engine::Transform> trs_Prop_Magic;
    engine::Ref<engine::Transform> trs_Prop_Shuffling;
    engine::Ref<engine::Text> txt_Prop_Revoke;
    engine::Ref<engine::Text> txt_Prop_Magic;
    engine::Ref<engine::Text> txt_Prop_Shuffling;
    std::vector<engine::Ref<engine::Transform>> Floors;

private:
    // A demonstration: steps that act, then wait (game time), played in a loop after a first rest.
    struct Step {
        std::function<void()> act;
        float wait = 0.0f;
    };
    using Script = std::vector<Step>;
    engine::Coroutine Play(Script script);
    Script FirstLevelScript();
    Script RevokeScript();
    Script MagicScript();
    Script ShufflingScript();
    // Three blocks to slots 0, 1 and 2 one after the other, then the triple vanishes.
    void AddTriple(Script& script, GuideItem* a, GuideItem* b, GuideItem* c);

    GuideItem* F1(int i) const;
    GuideItem* F2(int i) const;
    void ToSlot(GuideItem* item, int slot);
    static void Remove(std::initializer_list<GuideItem*> items);
    static void Free(std::initializer_list<GuideItem*> items);
    void Flash(engine::Transform* button, engine::Text* text, const char* stock);
    void PutFloor(int i, engine::Vector3 local);
    void MoveFloor(int i, engine::Vector3 local);
    void SetStocks(const char* stock);
};

class GuideDialog : public VornUI::UIBehaviour {
public:
    static constexpr const char* TEMPLATE = "UI/Menu/GuideDialog";

    // Opens the guide on the page of `_type`; `_isManual` when the player asked for it.
    static void Show(GuideType _type, bool _isManual);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUIShowArgs(GuideType _type, bool _isManual);

    // Manual mode: the next page, closing after the last.
    void BtnNext();
    void BtnClose();

    engine::Ref<engine::GameObject> goCloseMask;
    engine::Ref<engine::GameObject> goNextMask;
    engine::Ref<engine::Text> txtDes;
    std::vector<engine::Ref<Guide>> Guides;
    bool IsManual = false;
    int index = 0;

private:
    void ShowPage(GuideType type);
    bool shown_ = false;
};
