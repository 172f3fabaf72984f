/*
 * Lets the player trade diamonds for coins, earn diamonds from a rewarded video and buy props with
 * coins. Show opens a template through BoardLinks; the dialog's enable hook then holds the game,
 * by clearing the level-start flag or by setting the time scale to 0, and its disable hook undoes
 * that. Buttons change the balances through the GameModule reached from Client::Ins, which is
 * shared with the rest of the game, so coins and diamonds are read from it when needed. Closing
 * removes whatever is on top, so a dialog may close itself only while nothing lies over it.
 */
#include "screens/money/MoneyDialogs.h"

#include "screens/common/ScreenKit.h"

#include "screens/board/BoardLinks.h"
#include "screens/board/GameBoard.h"
#include "game/ports/Dialogs.h"
#include "screens/money/CoinDiamond.h"

#include "services/StatEvent.h"

#include "game/Client.h"
#include "game/LevelModule.h"
#include "game/SUtility.h"
#include "game/Utility.h"
#include "ui/UGUIGrey.h"

#include "foundation/localization/LString.h"
#include "foundation/localization/LocalizedUtil.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <memory>
#include <vector>

using VornPlugin::LocalizedUtil;

namespace {

using ScreenKit::Tip;

// Null until the client and its game module exist; every caller here tests for that.
GameModule* Economy() { return Client::Ins ? Client::Ins->Game() : nullptr; }

// The floating tip, through the screens' dialog port.

constexpr const char* ICON_ATLAS = "UI/Atlas/Icon/";
// One constant serves the label, the grant and the tip, so the amount promised is the amount
// given.
constexpr int FREE_DIAMONDS = GameModule::ADS_REWARD_DIAMOND;

// An empty name leaves the current picture alone. The native size is set after the path because it
// belongs to the sprite just chosen.
void SetIcon(engine::Image* image, const std::string& name) {
    if (image == nullptr || name.empty()) return;
    image->SetSpritePath(ICON_ATLAS + name);
    image->SetNativeSize();
}

// Runs after the caller has changed the balance. Without a live currency bar nothing is played and
// the new balance still stands.
void Reward(CurrencyType type) {
    if (CoinDiamond* bar = CoinDiamond::Ins) bar->GetCurrencyEff(engine::Vector3::zero(), type);
}

} // namespace

// ---------------------------------------------------------------- shared

void MoneyDialogBase::Awake() { SUtility::UI_DialogAnimation_1(transform()->GetChild(0), nullptr); }

void MoneyDialogBase::Close() { BoardLinks::Back(); }

// Does nothing unless the board, the client and a level all exist, so the dialogs can also open
// where no level is running.
void LevelClockStop::Stop() {
    if (GameBoard::Ins && Client::Ins && Client::Ins->Level()) Client::Ins->Level()->IsLevelStart = false;
}

void LevelClockStop::Resume() {
    if (GameBoard::Ins && Client::Ins && Client::Ins->Level()) Client::Ins->Level()->IsLevelStart = true;
}

// ---------------------------------------------------------------- diamonds to coins

void AddCoinDialog::Show() { BoardLinks::OverlayDialog(TEMPLATE); }

void AddCoinDialog::Awake() { SUtility::UI_DialogAnimation_1(transform()->GetChild(0), nullptr); }

void AddCoinDialog::OnEnable() { LevelClockStop::Stop(); }

void AddCoinDialog::OnDisable() { LevelClockStop::Resume(); }

void AddCoinDialog::OnUIShow(const VornUI::UIArgs& args) {
    SingleUiBehaviour<AddCoinDialog>::OnUIShow(args);
    SetDatas();
}

// Gives the scroller its own copy of the offers. A later change to listDtoC shows only after
// another call, which is why a completed exchange calls this again.
void AddCoinDialog::SetDatas() {
    GameModule* game = Economy();
    VornUI::SimpleScroller* list = scroller.Get();
    if (game == nullptr || list == nullptr) return;
    list->SetDatas(VornUI::SimpleList(std::make_shared<std::vector<DiamondToCoinData>>(game->listDtoC)));
}

void AddCoinDialog::BtnClose() { BoardLinks::Back(); }

void DtoCItem::UpdateCell(VornUI::SimpleViewHolder&, const std::any& item) {
    // The pointer form of any_cast gives null for an item of another type instead of throwing; the
    // cell then keeps what it showed.
    const auto* offer = std::any_cast<DiamondToCoinData>(&item);
    if (offer == nullptr) return;
    // Kept because BtnOK charges and pays by this copy, the same offer that the texts show.
    Data = *offer;
    if (engine::Text* coin = txtCoin.Get()) coin->SetText(LocalizedUtil::Format("x{0}", Data.Coin));
    if (engine::Text* diamond = txtDiamond.Get()) diamond->SetText(std::to_string(Data.Diamond));
    SetIcon(imgIcon.Get(), Data.ImgPath);
}

void DtoCItem::BtnOK() {
    GameModule* game = Economy();
    if (game == nullptr) return;
    // Holding exactly the price is enough: with an offer of 10 diamonds, 9 lead to the shop and 10
    // go on to the exchange.
    if (game->Diamond < Data.Diamond) {
        Tip(LocalizedUtil::T("UI_LUCKYTURNUPGRADEDIALOG_BTNOK"));
        ShopDialog::Show();
        return;
    }
    // Both calls read Data before the list is refreshed, since refilling this cell would overwrite
    // it.
    game->UseDiamond(Data.Diamond);
    game->AddCoin(Data.Coin);
    if (AddCoinDialog::Ins) AddCoinDialog::Ins->SetDatas();
    Tip(LocalizedUtil::T(VornPlugin::LString::UI_BUYPROPDIALOG_BTNOK));
    Reward(CurrencyType::Coin);
}

// ---------------------------------------------------------------- free diamonds

void AddDiamondDialog::Show() { BoardLinks::OverlayDialog(TEMPLATE); }

// Stops everything that runs on scaled time while the dialog is enabled. OnDisable sets a fixed 1,
// not the value found here.
void AddDiamondDialog::OnEnable() { engine::Time::SetTimeScale(0.0f); }

void AddDiamondDialog::OnDisable() { engine::Time::SetTimeScale(1.0f); }

void AddDiamondDialog::OnUIShow(const VornUI::UIArgs& args) {
    MoneyDialogBase::OnUIShow(args);
    if (engine::Text* text = txtNum.Get()) text->SetText(LocalizedUtil::Format(": {0}", FREE_DIAMONDS));
}

void AddDiamondDialog::BtnOk() {
    StatEvent::观看视频广告.Trigger("获取提灯-点击", 1);
    // The video ends long after this method has returned, so the callback looks the dialog up
    // again and does nothing if it is gone.
    engine::Ref<AddDiamondDialog> self(this);
    Utility::Ads_ShowVideo(
        [self] {
            if (AddDiamondDialog* dialog = self.Get()) dialog->OnVideoReward();
        },
        "", nullptr);
}

void AddDiamondDialog::OnVideoReward() {
    if (GameModule* game = Economy()) {
        game->AddDiamond(FREE_DIAMONDS);
        // Set back to its full value with each reward granted.
        game->AdsColdTime = GameModule::ADS_COLDTIME;
    }
    Tip(LocalizedUtil::T("UI_ADDDIAMONDDIALOG_BTNOK", FREE_DIAMONDS));
    StatEvent::观看视频广告.Trigger("获取提灯-看完", 1);
    Reward(CurrencyType::Diamond);
    // Last, because closing destroys this dialog and no member may be used afterwards.
    Close();
}

void AddDiamondDialog::BtnCancel() { Close(); }

// ---------------------------------------------------------------- props

void BuyPropDialog::Show(int _type) { BoardLinks::OverlayDialog(TEMPLATE, {_type}); }

// The banner and the frozen time last as long as the dialog is enabled; OnDisable ends both.
void BuyPropDialog::OnEnable() {
    Utility::Ads_ShowBanner();
    engine::Time::SetTimeScale(0.0f);
}

void BuyPropDialog::OnDisable() {
    Utility::Ads_HideBanner();
    engine::Time::SetTimeScale(1.0f);
}

void BuyPropDialog::OnUIShowArgs(int _type) {
    type = _type;
    // Each showing starts again from one unit, whatever was chosen before.
    num = 1;
    cost = 0;
    RefreshInfo();
    static const char* const NAMES[] = {VornPlugin::LString::UI_BUYPROPDIALOG_ONUISHOWARGS,
                                        VornPlugin::LString::UI_BUYPROPDIALOG_ONUISHOWARGS_1,
                                        VornPlugin::LString::UI_BUYPROPDIALOG_ONUISHOWARGS_2};
    static const char* const ICONS[] = {"Icon_Revoke", "Icon_Magic", "Icon_Shuffling"};
    // Types count from 1 and the tables from 0, so type 3 reads index 2. Any other type would read
    // outside the tables; it leaves the name and icon as they were.
    if (type < 1 || type > 3) return;
    if (engine::Text* name = txtName.Get()) name->SetText(LocalizedUtil::T(NAMES[type - 1]));
    if (engine::Image* image = imgProp.Get()) image->SetSpritePath(std::string(ICON_ATLAS) + ICONS[type - 1]);
}

// Recomputes the cost and redraws all that depends on the quantity, so each change of num must be
// followed by this call. Without a game module the coins count as 0 and the button is disabled.
void BuyPropDialog::RefreshInfo() {
    cost = num * GameModule::PROP_COST;
    if (engine::Text* text = txtNum.Get()) text->SetText(std::to_string(num));
    GameModule* game = Economy();
    const int c = game ? game->Coin : 0;
    // Coins equal to the cost are enough. This one flag sets the colour, the button's state and
    // its grey look, which keeps the three in agreement.
    const bool shortOfCoins = c < cost;
    if (engine::Text* text = txtCost.Get()) {
        // The cost comes first and the coins held second; only the coins are coloured.
        text->SetText(LocalizedUtil::Format(
            shortOfCoins ? ":{0}/<Color=red>{1}</Color>" : ":{0}/<Color=green>{1}</Color>", cost, c));
    }
    if (engine::Button* button = btnOK.Get()) {
        button->SetInteractable(!shortOfCoins);
        VornUI::UGUIGrey::SetGreyMaterail(button->GetComponent<engine::Image>(), shortOfCoins);
    }
}

void BuyPropDialog::BtnAdd() {
    // No upper limit is needed for the display: once the cost passes the coins held, RefreshInfo
    // disables the OK button.
    ++num;
    RefreshInfo();
}

void BuyPropDialog::BtnMinus() {
    // One is the lowest quantity, so the cost cannot drop to zero or below.
    if (num <= 1) return;
    --num;
    RefreshInfo();
}

void BuyPropDialog::BtnOk() {
    // The dialog goes first: what follows must not depend on it.
    const int propType = type;
    const int count = num;
    Close();
    GameModule* game = Economy();
    // The whole quantity goes through in one call, and the tip appears only when it reports
    // success. The dialog is closed in either case.
    if (game != nullptr && game->BuyProp(propType, count, true))
        Tip(LocalizedUtil::T(VornPlugin::LString::UI_BUYPROPDIALOG_BTNOK));
}

void BuyPropDialog::BtnCancel() { Close(); }

// ---------------------------------------------------------------- registration

REGISTER_COMPONENT(AddCoinDialog) {
    r.Base<engine::Behaviour>();
    r.Field("scroller", &AddCoinDialog::scroller);
    r.Method("BtnClose", &AddCoinDialog::BtnClose);
}

REGISTER_COMPONENT(DtoCItem) {
    r.Base<VornUI::SimpleCellView>();
    r.Field("txtCoin", &DtoCItem::txtCoin);
    r.Field("txtDiamond", &DtoCItem::txtDiamond);
    r.Field("imgIcon", &DtoCItem::imgIcon);
    r.Field("btnOK", &DtoCItem::btnOK);
    r.Method("BtnOK", &DtoCItem::BtnOK);
}

REGISTER_COMPONENT(AddDiamondDialog) {
    r.Base<engine::Behaviour>();
    r.Field("txtNum", &AddDiamondDialog::txtNum);
    r.Method("BtnOk", &AddDiamondDialog::BtnOk);
    r.Method("BtnCancel", &AddDiamondDialog::BtnCancel);
}

REGISTER_COMPONENT(BuyPropDialog) {
    r.Base<engine::Behaviour>();
    r.Field("txtName", &BuyPropDialog::txtName);
    r.Field("txtNum", &BuyPropDialog::txtNum);
    r.Field("txtCost", &BuyPropDialog::txtCost);
    r.Field("imgProp", &BuyPropDialog::imgProp);
    r.Field("btnOK", &BuyPropDialog::btnOK);
    // Not a button handler: it takes the one int that Show hands to OverlayDialog, and nothing
    // here calls it directly.
    r.Method("OnUIShowArgs", &BuyPropDialog::OnUIShowArgs);
    r.Method("BtnAdd", &BuyPropDialog::BtnAdd);
    r.Method("BtnMinus", &BuyPropDialog::BtnMinus);
    r.Method("BtnOk", &BuyPropDialog::BtnOk);
    r.Method("BtnCancel", &BuyPropDialog::BtnCancel);
}
