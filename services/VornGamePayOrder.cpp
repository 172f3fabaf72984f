#include "services/VornGamePayOrder.h"

#include "services/VornGameCenter.h"

#include "engine/core/Log.h"

#include <set>
#include <utility>

namespace VornPlugin::VornGameCenter {

using VornPlugin::Data::Json::JArray;
using VornPlugin::Data::Json::JObject;
using VornPlugin::Data::Json::JToken;

namespace {

// Why a list record cannot be used, or empty when it can.
std::string Missing(const char* member, const char* kind) {
    return std::string("\"") + member + "\" is missing or not " + kind;
}

std::optional<std::string> OptionalText(const JTokenPtr& record, const char* member) {
    JTokenPtr node = record->Item(member);
    if (node->IsString()) return node->AsString();
    return std::nullopt;
}

// One line naming the action and what went wrong, for any failed order action.
void LogFailure(const std::string& action, const std::optional<std::string>& netErr,
                const std::optional<std::string>& err) {
    if (netErr)
        engine::Log::Warning("[VornGamePayOrder] " + action + " failed: " + *netErr);
    else if (err)
        engine::Log::Warning("[VornGamePayOrder] " + action + " error: " + *err);
}

} // namespace

JObjectPtr VornGamePayOrder::IdentityParams() {
    const auto& config = VornGameCenter::AppConfig();
    auto p = std::make_shared<JObject>();
    p->Add("appId", config ? config->AppID() : std::string());
    p->Add("pkgType", config ? config->PkgType() : std::string());
    p->Add("udid", config ? config->UDID() : std::string());
    p->Add("uid", VornGameCenter::CurUid());
    return p;
}

std::shared_ptr<VornGamePayOrder> VornGamePayOrder::FromJson(const JTokenPtr& record, std::string* error) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return std::shared_ptr<VornGamePayOrder>();
    };
    if (!record || !record->IsObject()) return fail("the record is not an object");
    auto order = std::make_shared<VornGamePayOrder>();

    const auto id = record->Item("id")->GetInt();
    if (!id) return fail(Missing("id", "an int"));
    order->ID = *id;
    const auto name = record->Item("name")->GetString();
    if (!name) return fail(Missing("name", "a text"));
    order->Name = *name;
    JTokenPtr payload = record->Item("payload");
    if (!payload->IsArray()) return fail(Missing("payload", "an array"));
    order->Payload = payload->AsArray();
    JTokenPtr info = record->Item("info");
    if (!info->IsObject()) return fail(Missing("info", "an object"));
    order->Info = info->AsObject();
    const auto usPrice = record->Item("usPrice")->GetFloat();
    if (!usPrice) return fail(Missing("usPrice", "a number"));
    order->UsPrice = *usPrice;
    const auto cnPrice = record->Item("cnPrice")->GetFloat();
    if (!cnPrice) return fail(Missing("cnPrice", "a number"));
    order->CnPrice = *cnPrice;
    order->AppStoreID = OptionalText(record, "appStoreID");
    order->GooglePlayID = OptionalText(record, "googlePlayID");
    const auto index = record->Item("order")->GetInt();
    if (!index) return fail(Missing("order", "an int"));
    order->OrderIndex = *index;
    return order;
}

void VornGamePayOrder::GetOrderList(ListCallback cb) {
    VornGameCenter::RequestAPI("Order.GetList", IdentityParams(),
                               [cb = std::move(cb)](const std::optional<std::string>& netErr,
                                                    const std::optional<std::string>& err, const JTokenPtr& ret) {
                                   std::vector<std::shared_ptr<VornGamePayOrder>> list;
                                   LogFailure("Order.GetList", netErr, err);
                                   if (ret && ret->IsArray()) {
                                       // A bad record costs only itself: the shop still shows the others and the caller is
                                       // always answered, so a waiting dialog never stays up.
                                       std::set<int> ids;
                                       int position = 0;
                                       for (const JTokenPtr& record : *ret->AsArray()) {
                                           std::string why;
                                           auto order = FromJson(record, &why);
                                           if (order && !ids.insert(order->ID).second)
                                               why = "the id " + std::to_string(order->ID) + " is taken";
                                           if (!why.empty()) {
                                               engine::Log::Error("[VornGamePayOrder] Order.GetList: record " +
                                                                  std::to_string(position) + " skipped: " + why);
                                           } else {
                                               list.push_back(std::move(order));
                                           }
                                           ++position;
                                       }
                                   }
                                   if (cb) cb(list);
                               });
}

void VornGamePayOrder::GetPayResult(ResultCallback cb) {
    VornGameCenter::RequestAPI("Order.GetPayResult", IdentityParams(),
                               [cb = std::move(cb)](const std::optional<std::string>& netErr,
                                                    const std::optional<std::string>& err, const JTokenPtr& ret) {
                                   LogFailure("Order.GetPayResult", netErr, err);
                                   if (!ret || !ret->IsArray()) {
                                       if (cb) cb(nullptr);
                                       return;
                                   }
                                   auto goods = std::make_shared<JArray>();
                                   for (const JTokenPtr& paid : *ret->AsArray()) {
                                       if (!paid->IsObject()) continue;
                                       JTokenPtr payload = paid->Item("payload");
                                       const int count = paid->Item("count")->OptInt(0);
                                       if (!payload->IsArray()) continue;
                                       for (int i = 0; i < count; ++i)
                                           for (const JTokenPtr& row : *payload->AsArray()) goods->Add(row);
                                   }
                                   if (cb) cb(goods);
                               });
}

void VornGamePayOrder::StartPay(int count, const JObjectPtr& otherInfo, NativePayFunc nativePayFunc, PayCallback cb) {
    JObjectPtr p = IdentityParams();
    p->Add("id", ID);
    p->Add("count", count);
    p->Add("payType", otherInfo ? otherInfo->Item("payType")->OptString() : std::string());
    VornGameCenter::RequestAPI(
        "Order.CreateOrder", p,
        [id = ID, name = Name, storeID = GooglePlayID, count, otherInfo, pay = std::move(nativePayFunc),
         cb = std::move(cb)](const std::optional<std::string>& netErr, const std::optional<std::string>& err,
                             const JTokenPtr& ret) mutable {
            LogFailure("Order.CreateOrder", netErr, err);
            if (!ret || !ret->IsObject()) {
                if (!netErr && !err)
                    engine::Log::Warning("[VornGamePayOrder] Order.CreateOrder: no order in the reply");
                if (cb) cb(nullptr);
                return;
            }
            JObjectPtr result = ret->AsObject();
            auto record = std::make_shared<JObject>();
            record->Add("id", id);
            record->Add("name", name);
            record->Add("storeID", storeID);
            record->Add("uid", VornGameCenter::CurUid());
            record->Add("usPrice", result->Item("usPrice")->OptFloat(0.0f));
            record->Add("cnPrice", result->Item("cnPrice")->OptFloat(0.0f));
            record->Add("orderId", result->Item("orderId")->OptString());
            record->Add("count", count);
            record->Add("desc", otherInfo ? otherInfo->Item("desc")->OptString() : std::string());
            record->Add("type", otherInfo ? otherInfo->Item("productType")->OptInt(0) : 0);
            JTokenPtr ext = result->Item("ext");
            record->Add("ext", ext->IsObject() ? JTokenPtr(ext) : JTokenPtr(std::make_shared<JObject>()));
            if (!pay) {
                if (cb) cb(nullptr);
                return;
            }
            pay(record, std::move(cb));
        });
}

JObjectPtr VornGamePayOrder::ToJson() const {
    auto record = std::make_shared<JObject>();
    record->Add("id", ID);
    record->Add("name", Name);
    record->Add("storeID", GooglePlayID);
    record->Add("uid", VornGameCenter::CurUid());
    record->Add("usPrice", UsPrice);
    record->Add("cnPrice", CnPrice);
    return record;
}

} // namespace VornPlugin::VornGameCenter
