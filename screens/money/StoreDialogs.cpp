// The shop and the remove-ads dialog: the two screens that sell through the purchase module.
#include "screens/money/MoneyDialogs.h"

#include "screens/common/ScreenKit.h"

#include "screens/board/BoardLinks.h"
#include "game/ports/Dialogs.h"
#include "screens/common/WaitingDialog.h"
#include "screens/money/CoinDiamond.h"

#include "game/Client.h"
#include "game/ports/Port.h"

#include "foundation/localization/Localization.h"
#include "foundation/localization/LocalizedUtil.h"

#include "engine/core/MainThreadQueue.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <charconv>
#include <memory>

using VornPlugin::LocalizedUtil;
using namespace VornPlugin::Data::Json;

namespace {

using ScreenKit::Tip;

// Looked up when a purchase is answered, not when it is requested, since the client may have
// changed in between.
GameModule* Economy() { return Client::Ins ? Client::Ins->Game() : nullptr; }

// The floating tip, through the screens' dialog port.

bool SimplifiedChinese() { return VornPlugin::Localization::Language() == VornPlugin::LanguageEnum::zh; }

// Formats without regard to the locale, so the separator is a point: 6.5 becomes 6.50. A number
// too long for the buffer gives 0.00 instead of a cut-off text.
std::string TwoDecimals(float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
    return ec == std::errc() ? std::string(buf, end) : std::string("0.00");
}

// The total of a reply's counts; a reply whose counts would wrap an int is capped.
int Sum(const std::vector<int>& counts) {
    // Added up in 64 bits so that the cap sees the true total: two counts of 2,000,000,000 make
    // 4,000,000,000, which is beyond a 32-bit int.
    std::int64_t total = 0;
    for (int n : counts) total += n;
    return GameModule::CapCount(total, "a purchase of diamonds");
}

// Without a purchase module: no products, every purchase and restore fails. The answers come a
// frame later, as a real store's would.
class NoStore : public ShopStore {
public:
    void UpdateProducts(std::function<void()> done) override {
        ports::LogMissingOnce("In-app purchases");
        // Posted, not called directly, so the caller finishes its own work before the answer
        // arrives. An empty callback is accepted.
        engine::MainThreadQueue::Post([done] {
            if (done) done();
        });
    }
    std::vector<ShopProduct> GetProductList() override { return {}; }
    void Consumable(const ShopProduct&, Goods done) override { Fail(std::move(done)); }
    void Restore(const ShopProduct&, Goods done) override { Fail(std::move(done)); }

private:
    // Null goods are the answer for "nothing bought or restored", which the dialogs test before
    // they grant anything.
    static void Fail(Goods done) {
        engine::MainThreadQueue::Post([done] {
            if (done) done(nullptr);
        });
    }
};

// The purchase module's products and purchases; without the module, the store that sells nothing.
class GameStore : public ShopStore {
public:
    void UpdateProducts(std::function<void()> done) override {
        // The module is looked up on each call, so one that becomes available later is used
        // without building a new store.
        if (IAPModule* iap = IAP())
            iap->UpdateProducts(std::move(done));
        else
            none_.UpdateProducts(std::move(done));
    }
    std::vector<ShopProduct> GetProductList() override {
        std::vector<ShopProduct> list;
        IAPModule* iap = IAP();
        if (iap == nullptr) return list;
        for (const std::shared_ptr<IAPProduct>& product : iap->GetProductList()) {
            if (!product) continue;
            // The copy carries what the dialogs show, and its last field shares ownership of the
            // module's product. A cell can therefore still buy it after the module has reloaded
            // its list.
            list.push_back({product->ID, product->Type, product->Goods, product->ImgName, product->CNPrice,
                            product->USPrice, product});
        }
        return list;
    }
    void Consumable(const ShopProduct& product, Goods done) override {
        // The purchase goes through the product itself, not the module. A product without a source
        // is passed to the empty store, so the callback still gets its null answer.
        if (product.Source)
            product.Source->Consumable(std::move(done), false);
        else
            none_.Consumable(product, std::move(done));
    }
    void Restore(const ShopProduct& product, Goods done) override {
        if (product.Source)
            product.Source->Restore(std::move(done));
        else
            none_.Restore(product, std::move(done));
    }

private:
    static IAPModule* IAP() { return Client::Ins ? Client::Ins->Get<IAPModule>() : nullptr; }
    NoStore none_;
};

// Not owned: nothing here deletes it, so whoever sets a store must keep it alive until another is
// set or null is passed.
ShopStore* storeOverride = nullptr;

// The first product (in list order) with a remove-ads row.
const ShopProduct* FirstRemoveAds(const std::vector<ShopProduct>& list) {
    // The result points into the caller's list and is valid only while that list lives unchanged.
    auto it =
        std::find_if(list.begin(), list.end(), [](const ShopProduct& p) { return p.Has(IAPItemType::RemoveADS); });
    return it == list.end() ? nullptr : &*it;
}

// The failure tip, and the waiting dialog goes.
void FailAndStopWaiting(const char* tipKey) {
    // Back removes the top group, so this may be called only while the waiting dialog is the last
    // one opened. The dialog beneath stays open for another try.
    Tip(LocalizedUtil::T(tipKey));
    BoardLinks::Back();
}

// Undoes the openings in reverse: the first Back takes the waiting dialog, the second the dialog
// that started the purchase.
void CloseWaitingAndDialog() {
    BoardLinks::Back();
    BoardLinks::Back();
}

// Shows the waiting dialog, refreshes the products and hands the first remove-ads product to
// `use`; without one, the failure tip.
void WithRemoveAdsProduct(const char* failTipKey, std::function<void(const ShopProduct&)> use) {
    // Shown before the request, so that any answer finds a waiting dialog to close. On success it
    // is still open when `use` runs, and closing it is then the task of `use`.
    WaitingDialog::Show();
    // Both captures are copies because the callback can outlive this call. The key is copied only
    // as a pointer, so callers must pass text that stays alive, such as a literal.
    ShopStore::Current().UpdateProducts([failTipKey, use] {
        // The list is local to the callback: the product given to `use` is valid only during that
        // call and must be copied to be kept longer.
        const std::vector<ShopProduct> list = ShopStore::Current().GetProductList();
        if (const ShopProduct* product = FirstRemoveAds(list))
            use(*product);
        else
            FailAndStopWaiting(failTipKey);
    });
}

} // namespace

// ---------------------------------------------------------------- the store

std::vector<int> ShopProduct::CountsIn(const JArrayPtr& goods, IAPItemType type) {
    std::vector<int> counts;
    if (!goods) return counts;
    // Only the first two cells of a row are read. For a type T, the rows [T, 60], [T] and [T, 5,
    // 9] give {60, 5}: the second is too short and the 9 is ignored.
    for (const JTokenPtr& row : *goods) {
        if (!row || !row->Is(JType::Array)) continue;
        const JArrayPtr cells = row->AsArray();
        if (!cells || cells->Count() < 2) continue;
        auto it = cells->begin();
        std::optional<int32_t> item = (*it)->GetInt();
        std::optional<int32_t> count = (*std::next(it))->GetInt();
        if (item && count && *item == static_cast<int>(type)) counts.push_back(*count);
    }
    return counts;
}

ShopStore& ShopStore::Current() {
    // The override is tested first, so the game's store is built only when it is first needed; it
    // then lives until the program ends.
    if (storeOverride != nullptr) return *storeOverride;
    static GameStore game;
    return game;
}

void ShopStore::Set(ShopStore* store) { storeOverride = store; }

// ---------------------------------------------------------------- shop

void ShopDialog::Show() { BoardLinks::OverlayDialog(TEMPLATE); }

void ShopDialog::OnEnable() { LevelClockStop::Stop(); }

void ShopDialog::OnDisable() { LevelClockStop::Resume(); }

void ShopDialog::OnUIShow(const VornUI::UIArgs& args) {
    MoneyDialogBase::OnUIShow(args);
    // The store answers later, perhaps after the dialog was closed; the reference then gives null
    // and the answer is dropped.
    engine::Ref<ShopDialog> self(this);
    ShopStore::Current().UpdateProducts([self] {
        if (ShopDialog* dialog = self.Get()) dialog->OnProducts();
    });
}

void ShopDialog::OnProducts() {
    VornUI::SimpleScroller* list = scroller.Get();
    if (list == nullptr) return;
    auto products = std::make_shared<std::vector<ShopProduct>>(ShopStore::Current().GetProductList());
    // The product type decides, not the goods: a product of another type without a diamond row
    // stays in the list and shows x0. The remaining products keep their shop order.
    std::erase_if(*products, [](const ShopProduct& p) { return p.Type == IAPProductType::NonConsumable; });
    list->SetDatas(VornUI::SimpleList(products));
}

void ShopDialog::BtnClose() { Close(); }

void ShopItem::UpdateCell(VornUI::SimpleViewHolder&, const std::any& item) {
    const auto* product = std::any_cast<ShopProduct>(&item);
    if (product == nullptr) return;
    // The whole product is kept, source included, because BtnConsumable buys from this copy.
    data = *product;
    const std::vector<int> diamonds = data.Counts(IAPItemType::Diamond);
    // With several diamond rows the last one is shown, so counts of {60, 5} give 5.
    buyNum = diamonds.empty() ? 0 : diamonds.back();
    if (engine::Image* icon = imgIcon.Get(); icon && !data.ImgName.empty()) {
        icon->SetSpritePath("UI/Atlas/Icon/" + data.ImgName);
        icon->SetNativeSize();
    }
    if (engine::Text* text = txtDiamond.Get()) text->SetText(LocalizedUtil::Format("x{0}", buyNum));
    if (engine::Text* text = txtPrice.Get()) {
        // The two prices are separate fields, not a conversion; the language picks both the amount
        // and the currency sign.
        text->SetText(SimplifiedChinese() ? "￥ " + FormatFloat(data.CNPrice) : "$ " + FormatFloat(data.USPrice));
    }
}

void ShopItem::BtnConsumable() {
    WaitingDialog::Show();
    // The handler captures nothing of the cell, which may be reused or destroyed before the answer
    // comes.
    ShopStore::Current().Consumable(data, [](JArrayPtr goods) {
        BoardLinks::Back(); // the waiting dialog
        // An empty reply counts as a failure just as null does, so the success tip is never shown
        // for nothing.
        if (!goods || goods->Count() == 0) {
            Tip(LocalizedUtil::T("GAMEUI_SHOPITEM_BTNCONSUMABLE"));
            return;
        }
        // The amount comes from the goods in the reply, not from buyNum, which only serves the
        // display.
        if (GameModule* game = Economy()) game->AddDiamond(Sum(ShopProduct::CountsIn(goods, IAPItemType::Diamond)));
        Tip(LocalizedUtil::T("UI_BUYPROPDIALOG_BTNOK"));
        if (CoinDiamond* bar = CoinDiamond::Ins) bar->GetCurrencyEff(engine::Vector3::zero(), CurrencyType::Diamond);
    });
}

// ---------------------------------------------------------------- remove ads

void RemoveAdsDialog::Show() { BoardLinks::OverlayDialog(TEMPLATE); }

void RemoveAdsDialog::OnEnable() {
    // The products are requested only the first time the dialog is enabled; being disabled and
    // enabled again sends no second request.
    if (shownOnce_) return;
    shownOnce_ = true;
    engine::Ref<RemoveAdsDialog> self(this);
    ShopStore::Current().UpdateProducts([self] {
        if (RemoveAdsDialog* dialog = self.Get()) dialog->OnProducts();
    });
}

void RemoveAdsDialog::OnProducts() {
    const std::vector<ShopProduct> list = ShopStore::Current().GetProductList();
    if (list.empty()) {
        // The answer may come while the dialog is still being opened; it closes once it is in place.
        if (isActiveAndEnabled()) StartCoroutine(CloseNextFrame());
        return;
    }
    engine::Text* text = txtDes.Get();
    if (text == nullptr) return;
    for (const ShopProduct& product : list) {
        // A product without a remove-ads row gives n = 0 and leaves the text alone.
        for (std::size_t k = 0, n = product.Counts(IAPItemType::RemoveADS).size(); k < n; ++k) {
            const std::string price =
                SimplifiedChinese() ? "￥" + TwoDecimals(product.CNPrice) : "$" + TwoDecimals(product.USPrice);
            text->SetText(LocalizedUtil::T("UI_REMOVEADSDIALOG_ONUISHOWARGS", price));
        }
    }
}

void RemoveAdsDialog::BtnTrial() {
    // Two answers are awaited in turn, first the product list and then the purchase. The waiting
    // dialog stays up across both, and each path through the handlers closes it once.
    WithRemoveAdsProduct("UI_REMOVEADSDIALOG_BTNTRIAL", [](const ShopProduct& product) {
        ShopStore::Current().Consumable(product, [](JArrayPtr goods) {
            if (!goods) {
                FailAndStopWaiting("UI_REMOVEADSDIALOG_BTNTRIAL");
                return;
            }
            GameModule* game = Economy();
            // Works once per remove-ads row of the reply, so goods without such a row unlock
            // nothing.
            for (std::size_t k = 0, n = ShopProduct::CountsIn(goods, IAPItemType::RemoveADS).size(); k < n; ++k) {
                Tip(LocalizedUtil::T("UI_REMOVEADSDIALOG_BTNTRIAL_1"));
                if (game) game->RemoveAds();
            }
            const int diamonds = Sum(ShopProduct::CountsIn(goods, IAPItemType::Diamond));
            // The same purchase may bring diamonds as well; a reply without them gives no call.
            if (diamonds > 0 && game) game->AddDiamond(diamonds);
            // After both grants, so that one save takes in the unlock and the diamonds together.
            if (Client::Ins) Client::Ins->Save();
            CloseWaitingAndDialog();
        });
    });
}

void RemoveAdsDialog::BtnReTrial() {
    WithRemoveAdsProduct("UI_REMOVEADSDIALOG_BTNRETRIAL", [](const ShopProduct& product) {
        // Follows the same path as BtnTrial, but the rows of the reply are not read: any answer
        // other than null removes the ads, once.
        ShopStore::Current().Restore(product, [](JArrayPtr goods) {
            if (!goods) {
                FailAndStopWaiting("UI_REMOVEADSDIALOG_BTNRETRIAL");
                return;
            }
            Tip(LocalizedUtil::T("UI_REMOVEADSDIALOG_BTNRETRIAL_1"));
            // A restore brings the unlocks back, never the purchase's diamonds.
            if (GameModule* game = Economy()) game->RemoveAds(true);
            CloseWaitingAndDialog();
        });
    });
}

engine::Coroutine RemoveAdsDialog::CloseNextFrame() {
    // Close takes the top group, which might be another one until this dialog is in place; hence
    // the wait of one frame.
    co_await engine::NextFrame();
    Close();
}

void RemoveAdsDialog::BtnClose() { Close(); }

// ---------------------------------------------------------------- registration

REGISTER_COMPONENT(ShopDialog) {
    r.Base<engine::Behaviour>();
    r.Field("scroller", &ShopDialog::scroller);
    r.Method("BtnClose", &ShopDialog::BtnClose);
}

REGISTER_COMPONENT(ShopItem) {
    r.Base<VornUI::SimpleCellView>();
    r.Field("txtDiamond", &ShopItem::txtDiamond);
    r.Field("txtPrice", &ShopItem::txtPrice);
    r.Field("imgIcon", &ShopItem::imgIcon);
    r.Method("BtnConsumable", &ShopItem::BtnConsumable);
}

REGISTER_COMPONENT(RemoveAdsDialog) {
    // Of the methods only the three button handlers are registered; OnProducts is called directly
    // by the store's callback.
    r.Base<engine::Behaviour>();
    r.Field("txtDes", &RemoveAdsDialog::txtDes);
    r.Method("BtnTrial", &RemoveAdsDialog::BtnTrial);
    r.Method("BtnReTrial", &RemoveAdsDialog::BtnReTrial);
    r.Method("BtnClose", &RemoveAdsDialog::BtnClose);
}
