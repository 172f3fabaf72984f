// VornGamePayOrder: one purchasable item as the back end describes it, with the three back-end actions
// around it: the item list ("Order.GetList"), the order made before a payment ("Order.CreateOrder")
// and the paid results ("Order.GetPayResult"). Every call goes through VornGameCenter::RequestAPI;
// callbacks run on the main thread.
#pragma once

#include "foundation/json/Json.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VornPlugin::VornGameCenter {

class VornGamePayOrder {
public:
    using JArrayPtr = VornPlugin::Data::Json::JArrayPtr;
    using JObjectPtr = VornPlugin::Data::Json::JObjectPtr;
    using JTokenPtr = VornPlugin::Data::Json::JTokenPtr;

    // Gets the platform's answer: an object when paid, null when not.
    using PayCallback = std::function<void(const JObjectPtr&)>;
    // The platform's pay function: the pay record and the callback for its answer.
    using NativePayFunc = std::function<void(const JObjectPtr& payRecord, PayCallback cb)>;
    using ListCallback = std::function<void(const std::vector<std::shared_ptr<VornGamePayOrder>>&)>;
    // Null when the back end gave no usable answer.
    using ResultCallback = std::function<void(const JArrayPtr&)>;

    int ID = 0;
    std::string Name;
    // The goods: rows [item type, count].
    JArrayPtr Payload;
    // Display data: "name", "desc", "img", "type".
    JObjectPtr Info;
    float UsPrice = 0.0f;
    float CnPrice = 0.0f;
    std::optional<std::string> AppStoreID;
    std::optional<std::string> GooglePlayID;
    // Position in the shop.
    int OrderIndex = 0;

    // Builds an item from one record of the list; empty when a required member is missing or of
    // another kind (error names the member).
    static std::shared_ptr<VornGamePayOrder> FromJson(const JTokenPtr& record, std::string* error = nullptr);

    // The item list. Bad records are skipped with a log line; a failed request gives an empty list.
    static void GetOrderList(ListCallback cb);
    // The goods paid and not yet handed out, each row repeated by its count; null on failure.
    static void GetPayResult(ResultCallback cb);
    // Makes the order at the back end, then hands the pay record to the platform; cb gets the
    // platform's answer, or null when the order could not be made.
    void StartPay(int count, const JObjectPtr& otherInfo, NativePayFunc nativePayFunc, PayCallback cb);
    // The item record for a restore.
    JObjectPtr ToJson() const;

    // The identity members every order action sends: "appId", "pkgType", "udid", "uid".
    static JObjectPtr IdentityParams();
};

} // namespace VornPlugin::VornGameCenter
