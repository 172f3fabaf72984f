/*
 * Turns the back end's pay orders into products, runs payments and restores through the native
 * module, and credits paid goods. UpdateProducts rebuilds the product table. Consumable pays, asks
 * the back end for the paid goods, refreshes the table and then hands the goods to its caller to
 * credit. Goods found at start go through DeliverGoods instead, which credits them itself. In both
 * cases the goods are rows of the form [type, count].
 */
#include "services/IAPModule.h"

#include "services/NativeModule.h"

#include "game/Client.h"
#include "game/GameModule.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <utility>

using VornPlugin::Data::Json::JArray;
using VornPlugin::Data::Json::JObject;
using VornPlugin::Data::Json::JTokenPtr;
using VornPlugin::VornGameCenter::VornGamePayOrder;

namespace {

NativeModule* Native() { return Client::Ins != nullptr ? Client::Ins->Get<NativeModule>() : nullptr; }
IAPModule* IAP() { return Client::Ins != nullptr ? Client::Ins->Get<IAPModule>() : nullptr; }

int RowType(const JTokenPtr& row) {
    // A row that is no array, or is empty, reads as type 0 instead of failing.
    return row->IsArray() && row->AsArray()->Count() > 0 ? row->Item(0)->OptInt(0) : 0;
}

int RowCount(const JTokenPtr& row) {
    return row->IsArray() && row->AsArray()->Count() > 1 ? row->Item(1)->OptInt(0) : 0;
}

} // namespace

// ---- IAPProduct ----

IAPProduct::IAPProduct(std::shared_ptr<VornGamePayOrder> order) : PayOrder(std::move(order)) {
    // A product without an order stays unfilled; Consumable and Restore test for this and answer
    // null.
    if (!PayOrder) return;
    ID = PayOrder->ID;
    // The empty object lets missing information read as defaults below. The const reference keeps
    // the temporary alive to the end of the constructor.
    const JObjectPtr& info = PayOrder->Info ? PayOrder->Info : std::make_shared<JObject>();
    Name = info->Item("name")->OptString();
    Desc = info->Item("desc")->OptString();
    ImgName = info->Item("img")->OptString();
    // A number other than that of NonConsumable is taken as Consumable, which Restore refuses.
    Type = info->Item("type")->OptInt(0) == static_cast<int>(IAPProductType::NonConsumable)
               ? IAPProductType::NonConsumable
               : IAPProductType::Consumable;
    Goods = PayOrder->Payload ? PayOrder->Payload : std::make_shared<JArray>();
    CNPrice = PayOrder->CnPrice;
    USPrice = PayOrder->UsPrice;
    OrderIndex = PayOrder->OrderIndex;
    OtherInfo = std::make_shared<JObject>();
    OtherInfo->Add("productType", static_cast<int>(Type));
    OtherInfo->Add("desc", Desc);
    OtherInfo->Add("payType", Client::Ins != nullptr ? Client::Ins->Config.TypeName : std::string());
}

// The callback gets null when the payment or the fetching of its result fails, an empty array for
// a successful online payment, and otherwise the goods the back end reports.
void IAPProduct::Consumable(GoodsCallback callback, bool isOnline) {
    if (!PayOrder) {
        if (callback) callback(nullptr);
        return;
    }
    auto pay = [](const JObjectPtr& record, VornGamePayOrder::PayCallback answer) {
        NativeModule* native = Native();
        if (native == nullptr) {
            engine::Log::Warning("[IAPProduct] no native module; the payment is not made");
            if (answer) answer(nullptr);
            return;
        }
        native->Order(record, std::move(answer));
    };
    PayOrder->StartPay(1, OtherInfo, pay, [callback = std::move(callback), isOnline](const JObjectPtr& paid) {
        if (!paid) {
            if (callback) callback(nullptr);
            return;
        }
        // An online payment ends here: success is reported without asking for the goods, so the
        // empty array must not be read as a failure.
        if (isOnline) {
            if (callback) callback(std::make_shared<JArray>());
            return;
        }
        VornGamePayOrder::GetPayResult([callback](const JArrayPtr& goods) {
            if (!goods) {
                if (callback) callback(nullptr);
                return;
            }
            // Captures the callback and goods by value and not this, because UpdateProducts clears
            // the table and may release the very product that started the payment.
            auto deliver = [callback, goods] {
                if (callback) callback(goods);
                // The caller credits the goods inside its callback; write them at once so that a
                // kill right after the payment cannot lose them.
                if (goods->Count() > 0 && Client::Ins != nullptr) Client::Ins->Save();
            };
            // The table is refreshed before delivery, so the caller's callback already sees the
            // new products.
            if (IAPModule* iap = IAP())
                iap->UpdateProducts(deliver);
            else
                deliver();
        });
    });
}

void IAPProduct::Restore(GoodsCallback callback) {
    if (!PayOrder) {
        if (callback) callback(nullptr);
        return;
    }
    if (Type != IAPProductType::NonConsumable) {
        engine::Log::Info("This Product is not NonConsumable, can not restore!");
        if (callback) callback(nullptr);
        return;
    }
    NativeModule* native = Native();
    if (native == nullptr) {
        if (callback) callback(nullptr);
        return;
    }
    // A restore hands back what the product unlocks, never what it pays once: the diamonds of the
    // first purchase must not come again with every restore.
    auto kept = std::make_shared<JArray>();
    // Of the rows [RemoveADS, 1] and [Diamond, 100] only the first is kept. Goods can be read here
    // because the constructor sets it whenever there is an order.
    for (const JTokenPtr& row : *Goods)
        if (RowType(row) == static_cast<int>(IAPItemType::RemoveADS)) kept->Add(row);
    native->Restore(PayOrder->ToJson(), [callback = std::move(callback), kept](const JObjectPtr& answer) {
        // Null means the restore failed; an empty array means it succeeded but the product has
        // nothing to hand back.
        if (callback) callback(answer ? kept : nullptr);
    });
}

// ---- IAPModule ----

void IAPModule::Init(const std::shared_ptr<JsonLiteDB>&, const JObjectPtr&, std::function<void()> cb) {
    if (cb) cb();
}

void IAPModule::Ready() {
    // Paid goods that an earlier run did not collect are credited here, without a purchase
    // callback.
    VornGamePayOrder::GetPayResult([](const JArrayPtr& goods) { DeliverGoods(goods); });
}

void IAPModule::UpdateProducts(std::function<void()> callback) {
    VornGamePayOrder::GetOrderList([callback = std::move(callback)](const auto& list) {
        // The module is looked up again when the list arrives, since the client may have gone by
        // then. The callback runs either way, so a waiting delivery is not lost.
        if (IAPModule* iap = IAP()) {
            iap->Products.clear();
            // Orders are keyed by ID; if one repeats, the later order replaces the earlier.
            for (const auto& order : list) iap->Products[order->ID] = std::make_shared<IAPProduct>(order);
        }
        if (callback) callback();
    });
}

std::vector<std::shared_ptr<IAPProduct>> IAPModule::GetProductList() const {
    std::vector<std::shared_ptr<IAPProduct>> list;
    list.reserve(Products.size());
    for (const auto& [id, product] : Products) list.push_back(product);
    // The stable sort keeps products with an equal OrderIndex in the order of the table.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a->OrderIndex < b->OrderIndex; });
    return list;
}

void IAPModule::QueryResults(std::function<void(const JArrayPtr&)> callback) {
    // Nothing is credited or saved here; that is left to the callback.
    VornGamePayOrder::GetPayResult(std::move(callback));
}

void IAPModule::DeliverGoods(const JArrayPtr& goods) {
    if (!goods || goods->Count() == 0) return;
    // A game module found here also means that Client::Ins is set, which the save at the end
    // relies on.
    GameModule* game = Client::Ins != nullptr ? Client::Ins->Game() : nullptr;
    if (game == nullptr) {
        engine::Log::Error("[IAPModule] paid goods arrived before the game module; they come again at the next start");
        return;
    }
    // Diamonds are summed and added in one call: rows of 100 and 20 give a single AddDiamond(120).
    // Rows of other types are passed over, and the count of a RemoveADS row is not used.
    int diamonds = 0;
    for (const JTokenPtr& row : *goods) {
        const int type = RowType(row);
        if (type == static_cast<int>(IAPItemType::RemoveADS))
            game->RemoveAds();
        else if (type == static_cast<int>(IAPItemType::Diamond))
            diamonds += RowCount(row);
    }
    if (diamonds > 0) game->AddDiamond(diamonds);
    // Paid goods are written at once: the back end hands each paid order out only once.
    Client::Ins->Save();
}
