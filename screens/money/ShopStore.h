// ShopStore: what the shop and remove-ads dialogs need of the in-app purchase module: the product
// list, refreshed on request, and buying or restoring one product. The game's own store forwards
// to the purchase module (IAPModule); tests put a store of their own in its place.
#pragma once

#include "services/IAPModule.h"

#include "foundation/json/Json.h"

#include <memory>
#include <functional>
#include <string>
#include <vector>

// A product as the dialogs show and buy it.
struct ShopProduct {
    int ID = 0;
    IAPProductType Type = IAPProductType::Consumable;
    // Rows [item type, count].
    VornPlugin::Data::Json::JArrayPtr Goods;
    std::string ImgName;
    float CNPrice = 0.0f;
    float USPrice = 0.0f;
    // The purchase module's product this one shows (null for a test's own).
    std::shared_ptr<IAPProduct> Source;

    // The counts of the rows of one item type, in order (rows that are not [int, int] are skipped).
    std::vector<int> Counts(IAPItemType type) const { return CountsIn(Goods, type); }
    bool Has(IAPItemType type) const { return !Counts(type).empty(); }
    static std::vector<int> CountsIn(const VornPlugin::Data::Json::JArrayPtr& goods, IAPItemType type);
};

class ShopStore {
public:
    using Goods = std::function<void(VornPlugin::Data::Json::JArrayPtr goods)>;

    virtual ~ShopStore() = default;
    // Reloads the products, then calls back (on the main thread).
    virtual void UpdateProducts(std::function<void()> done) = 0;
    // The products of the last reload, in shop order.
    virtual std::vector<ShopProduct> GetProductList() = 0;
    // Buys one unit; the callback gets the granted goods, or null when nothing was bought.
    virtual void Consumable(const ShopProduct& product, Goods done) = 0;
    // Restores a bought non-consumable product; null when there was nothing to restore.
    virtual void Restore(const ShopProduct& product, Goods done) = 0;

    // The store in use: the one set, else the game's.
    static ShopStore& Current();
    // Puts a store in place of the game's (null: the game's again).
    static void Set(ShopStore* store);
};
