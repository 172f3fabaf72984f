// IAPModule: the client's module for in-app purchases. It turns the back end's item list into shop
// products for the shop and remove-ads dialogs, and at start-up delivers goods that were paid earlier
// (saved at once, so a kill right after cannot lose them). It saves nothing of its own.
#pragma once

#include "services/VornGamePayOrder.h"

#include "game/BaseModule.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The goods' item types in a payload row [item type, count].
enum class IAPItemType { Diamond = 1000, RemoveADS = 1001 };

enum class IAPProductType { Consumable = 0, NonConsumable = 1 };

// One shop product: an item of the back end's list with its display texts.
class IAPProduct {
public:
    using JArrayPtr = VornPlugin::Data::Json::JArrayPtr;
    using JObjectPtr = VornPlugin::Data::Json::JObjectPtr;
    using VornGamePayOrder = VornPlugin::VornGameCenter::VornGamePayOrder;
    // Gets the goods to deliver (rows [item type, count]); null when the purchase failed or was
    // cancelled; an empty array when the goods come another way.
    using GoodsCallback = std::function<void(const JArrayPtr&)>;

    IAPProduct() = default;
    explicit IAPProduct(std::shared_ptr<VornGamePayOrder> order);

    int ID = 0;
    std::string Name;
    std::string Desc;
    std::string ImgName;
    IAPProductType Type = IAPProductType::Consumable;
    JArrayPtr Goods;
    float CNPrice = 0.0f;
    float USPrice = 0.0f;
    int OrderIndex = 0;
    std::shared_ptr<VornGamePayOrder> PayOrder;
    // {"productType": Type, "desc": Desc, "payType": the configuration's TypeName}.
    JObjectPtr OtherInfo;

    // Buys one unit: order at the back end, payment through the host, then the paid goods.
    void Consumable(GoodsCallback callback, bool isOnline);
    // Restores a non-consumable product: the callback gets its unlock rows (RemoveADS only, never
    // diamonds again), or null. Apply them with GameModule::RemoveAds(true).
    void Restore(GoodsCallback callback);
};

class IAPModule : public BaseModule {
public:
    using JArrayPtr = VornPlugin::Data::Json::JArrayPtr;

    void Init(const std::shared_ptr<JsonLiteDB>& db, const JObjectPtr& json, std::function<void()> cb) override;
    // Delivers the goods paid earlier and not yet handed out.
    void Ready() override;
    void Destroy() override {}
    std::string ToJsonKey() override { return {}; }
    JObjectPtr ToJsonValue() override { return nullptr; }

    // Reloads the products from the back end, then calls back (also when the list could not be had).
    void UpdateProducts(std::function<void()> callback);
    // The products sorted by OrderIndex, lowest first.
    std::vector<std::shared_ptr<IAPProduct>> GetProductList() const;
    // The same as VornGamePayOrder::GetPayResult.
    void QueryResults(std::function<void(const JArrayPtr&)> callback);

    // Applies rows [item type, count]: each RemoveADS row removes ads, the diamonds are added in one
    // call; then the game is saved.
    static void DeliverGoods(const JArrayPtr& goods);

    std::map<int, std::shared_ptr<IAPProduct>> Products;
};
