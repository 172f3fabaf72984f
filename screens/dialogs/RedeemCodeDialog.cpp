/*
 * Sends a typed code to the back end and turns the answer into coins and diamonds. BtnOK builds
 * the request and covers the page with a waiting dialog; the answer closes that wait and goes on
 * to GetRedeemReward, which sorts out errors, credits the rows through the economy module, saves,
 * and closes the dialog if it still exists. ReadRow checks one row at a time, so a bad row is
 * dropped without losing the others.
 */
#include "screens/dialogs/RedeemCodeDialog.h"

#include "screens/board/BoardLinks.h"
#include "screens/common/ScreenKit.h"
#include "screens/common/WaitingDialog.h"

#include "services/VornGameCenter.h"

#include "game/Client.h"
#include "game/GameModule.h"
#include "game/SUtility.h"

#include "foundation/localization/LString.h"
#include "foundation/localization/LocalizedUtil.h"
#include "foundation/localization/Localization.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/InputField.h"

#include <cstdint>

using VornPlugin::LocalizedUtil;
using VornPlugin::LString;
using VornPlugin::Data::Json::JObject;
using VornPlugin::Data::Json::JTokenPtr;
using VornPlugin::VornGameCenter::VornGameCenter;

namespace {

// One credited row: its kind and its amount, or nothing for a row that credits nothing.
struct RedeemRow {
    bool diamond = false;
    int amount = 0;
};

// The length is checked before Item(0) and Item(1) are read. ["coin", 50] gives a coin row of 50,
// ["coin", 2.5] is logged and dropped, and a kind other than the two known ones is dropped
// silently.
std::optional<RedeemRow> ReadRow(const JTokenPtr& row) {
    if (!row || !row->IsArray() || row->AsArray()->Count() < 2) return std::nullopt;
    const std::string kind = row->Item(0)->OptString();
    if (kind != "diamond" && kind != "coin") return std::nullopt;
    const std::optional<double> value = row->Item(1)->IsNumber() ? row->Item(1)->GetDouble() : std::nullopt;
    if (!value || *value != static_cast<double>(static_cast<std::int64_t>(*value))) {
        engine::Log::Warning("RedeemCodeDialog: a row without a whole amount is skipped: " + row->ToString());
        return std::nullopt;
    }
    // Far outside an int, the double is clamped before it is converted.
    const double clamped = *value > 4e18 ? 4e18 : (*value < -4e18 ? -4e18 : *value);
    return RedeemRow{kind == "diamond", GameModule::CapCount(static_cast<std::int64_t>(clamped), "a redeemed " + kind)};
}

} // namespace

void RedeemCodeDialog::Show() { BoardLinks::OverlayDialog(TEMPLATE); }

void RedeemCodeDialog::Awake() {
    if (transform()->childCount() > 0) SUtility::UI_DialogAnimation_1(transform()->GetChild(0), nullptr);
}

void RedeemCodeDialog::BtnOK() {
    const std::string code = inputField ? inputField->text() : std::string();
    if (code.empty()) {
        ScreenKit::Tip(LocalizedUtil::T(LString::UI_REDEEMCODEDIALOG_BTNOK));
        return;
    }
    // A missing configuration or user id is sent as an empty string, so the request carries the
    // same five keys in either case.
    auto p = std::make_shared<JObject>();
    const auto& config = VornGameCenter::AppConfig();
    p->Add("appId", config ? config->AppID() : std::string());
    p->Add("pkgType", config ? config->PkgType() : std::string());
    p->Add("uid", VornGameCenter::CurUid().value_or(""));
    p->Add("code", code);
    p->Add("lang", VornPlugin::Localization::LanguageStr());
    // The request ends within the back-end client's time-out, so the wait always closes.
    WaitingDialog::Show();
    // The answer may come after the dialog is destroyed. The Ref lets GetRedeemReward find that
    // out through Get(), which a captured raw pointer could not do.
    engine::Ref<RedeemCodeDialog> self(this);
    VornGameCenter::RequestAPI(
        ACTION, p,
        [self](const std::optional<std::string>& netErr, const std::optional<std::string>& err, const JTokenPtr& ret) {
            // The wait is closed first, because GetRedeemReward may call Back() a second time, and
            // that call is meant for the redeem dialog.
            if (WaitingDialog::Ins) BoardLinks::Back();
            GetRedeemReward(self, netErr, err, ret);
        });
}

void RedeemCodeDialog::GetRedeemReward(const engine::Ref<RedeemCodeDialog>& dialog,
                                       const std::optional<std::string>& netErr, const std::optional<std::string>& err,
                                       const JTokenPtr& ret) {
    // The early returns for an error, a malformed answer or an empty list leave the dialog open,
    // so the player can try another code. A transport error is only logged; the back end's own
    // error text is shown when it is not empty.
    if (netErr) {
        engine::Log::Warning("RedeemCodeDialog: the request failed: " + *netErr);
        return;
    }
    if (err || !ret) {
        if (err && !err->empty()) ScreenKit::Tip(*err);
        return;
    }
    if (!ret->IsArray()) {
        engine::Log::Warning("RedeemCodeDialog: the answer is not a list of rewards: " + ret->ToString());
        return;
    }
    if (ret->AsArray()->Count() == 0) return;
    GameModule* game = Client::Ins ? Client::Ins->Game() : nullptr;
    // The totals are 64-bit because each row may come near the limit of an int: two rows of
    // 2,000,000,000 add up to 4,000,000,000. CapCount brings the sums back into range for the tip.
    std::int64_t diamonds = 0;
    std::int64_t coins = 0;
    for (const JTokenPtr& item : *ret->AsArray()) {
        const std::optional<RedeemRow> row = ReadRow(item);
        if (!row || row->amount == 0) continue;
        if (row->diamond) {
            diamonds += row->amount;
            if (game) game->AddDiamond(row->amount);
        } else {
            coins += row->amount;
            if (game) game->AddCoin(row->amount);
        }
    }
    // The text takes both amounts, so it is shown only when both kinds were credited. A reward of
    // one kind is credited without this tip.
    if (diamonds > 0 && coins > 0) {
        ScreenKit::Tip(LocalizedUtil::T(LString::UI_REDEEMCODEDIALOG_GETREDEEMREWARD,
                                        GameModule::CapCount(diamonds, "the redeemed diamonds"),
                                        GameModule::CapCount(coins, "the redeemed coins")));
    }
    if (Client::Ins) Client::Ins->Save();
    // Without this test, a late answer would make Back() act on whatever page the player has moved
    // on to.
    if (dialog.Get() != nullptr) BoardLinks::Back();
}

REGISTER_COMPONENT(RedeemCodeDialog) {
    r.Base<VornUI::UIBehaviour>();
    r.Field("inputField", &RedeemCodeDialog::inputField);
    r.Method("BtnOK", &RedeemCodeDialog::BtnOK);
}
