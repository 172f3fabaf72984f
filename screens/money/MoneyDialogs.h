// The dialogs around the two currencies and the props: the shop of diamond products (ShopDialog
// with its ShopItem cells), the exchange of diamonds for coins (AddCoinDialog with its DtoCItem
// cells), free diamonds for a rewarded video (AddDiamondDialog), props for coins during a level
// (BuyPropDialog) and the remove-ads purchase (RemoveAdsDialog). Each opens over the current page
// with a dim blocker and drops in from above when created.
#pragma once

#include "screens/money/ShopStore.h"

#include "game/GameModule.h"
#include "ui/SimpleScroller.h"
#include "ui/UIBehaviour.h"

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

// What the money dialogs share: the entrance on creation and closing the top dialog.
class MoneyDialogBase : public VornUI::UIBehaviour {
public:
    void Awake() override;

protected:
    // Closes the top group (a dialog and its blocker, or the waiting dialog), destroying it.
    static void Close();
};

// Stops the level clock while shown over a running level.
class LevelClockStop {
public:
    static void Stop();
    static void Resume();
};

class ShopDialog : public MoneyDialogBase {
public:
    static constexpr const char* TEMPLATE = "UI/Menu/ShopDialog";
    static void Show();

    void OnEnable() override;
    void OnDisable() override;
    void OnUIShow(const VornUI::UIArgs& args) override;
    void BtnClose();
    // Lists the products that give diamonds.
    void OnProducts();

    engine::Ref<VornUI::SimpleScroller> scroller;
};

class ShopItem : public VornUI::SimpleCellView {
public:
    void UpdateCell(VornUI::SimpleViewHolder& holder, const std::any& item) override;
    void BtnConsumable();

    engine::Ref<engine::Text> txtDiamond;
    engine::Ref<engine::Text> txtPrice;
    engine::Ref<engine::Image> imgIcon;
    ShopProduct data;
    int buyNum = 0;
};

class AddCoinDialog : public VornUI::SingleUiBehaviour<AddCoinDialog> {
public:
    static constexpr const char* TEMPLATE = "UI/Menu/AddCoinDialog";
    static void Show();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUIShow(const VornUI::UIArgs& args) override;
    // Shows the game's diamond-to-coin offers.
    void SetDatas();
    void BtnClose();

    engine::Ref<VornUI::SimpleScroller> scroller;
};

class DtoCItem : public VornUI::SimpleCellView {
public:
    void UpdateCell(VornUI::SimpleViewHolder& holder, const std::any& item) override;
    void BtnOK();

    DiamondToCoinData Data;
    engine::Ref<engine::Text> txtCoin;
    engine::Ref<engine::Text> txtDiamond;
    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::Button> btnOK;
};

class AddDiamondDialog : public MoneyDialogBase {
public:
    static constexpr const char* TEMPLATE = "UI/Menu/AddDiamondDialog";
    static void Show();

    void OnEnable() override;
    void OnDisable() override;
    void OnUIShow(const VornUI::UIArgs& args) override;
    void BtnOk();
    void BtnCancel();
    // After the video was watched to the end.
    void OnVideoReward();

    engine::Ref<engine::Text> txtNum;
};

class BuyPropDialog : public MoneyDialogBase {
public:
    static constexpr const char* TEMPLATE = "UI/Menu/BuyPropDialog";
    // The purchase of prop 1 (undo), 2 (magic) or 3 (shuffle).
    static void Show(int _type);

    void OnEnable() override;
    void OnDisable() override;
    void OnUIShowArgs(int _type);
    void RefreshInfo();
    void BtnAdd();
    void BtnMinus();
    void BtnOk();
    void BtnCancel();

    int type = 0;
    int num = 1;
    int cost = 0;
    engine::Ref<engine::Text> txtName;
    engine::Ref<engine::Text> txtNum;
    engine::Ref<engine::Text> txtCost;
    engine::Ref<engine::Image> imgProp;
    engine::Ref<engine::Button> btnOK;
};

class RemoveAdsDialog : public MoneyDialogBase {
public:
    static constexpr const char* TEMPLATE = "UI/Menu/RemoveAdsDialog";
    static void Show();

    void OnEnable() override;
    // The price line of the first remove-ads product, or closing when there is none.
    void OnProducts();
    void BtnTrial();
    void BtnReTrial();
    void BtnClose();

    engine::Ref<engine::Text> txtDes;

private:
    engine::Coroutine CloseNextFrame();
    bool shownOnce_ = false;
};
