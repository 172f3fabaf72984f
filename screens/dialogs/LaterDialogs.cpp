#include "screens/dialogs/LaterDialogs.h"

#include "game/ports/Port.h"

#include <utility>

namespace LaterDialogs {

namespace {
void Ask(const char* dialog, std::string detail = {}, WallpaperInfo* info = nullptr) {
    ports::LogMissingOnce(dialog);
    Requests().push_back({dialog, std::move(detail), info});
}
} // namespace

std::vector<Request>& Requests() {
    static std::vector<Request> requests;
    return requests;
}

void DailySignDialog() { Ask("DailySignDialog"); }
void LuckyTurnDialog() { Ask("LuckyTurnDialog"); }
void RedeemCodeDialog() { Ask("RedeemCodeDialog"); }
void RemoveAdsDialog() { Ask("RemoveAdsDialog"); }
void AddDiamondDialog() { Ask("AddDiamondDialog"); }
void WallpaperDialog(WallpaperInfo* info) { Ask("WallpaperDialog", {}, info); }
void BuyPropDialog(int type) { Ask("BuyPropDialog", std::to_string(type)); }
void QRCodeDialog(const std::string&) { Ask("QRCodeDialog"); }

} // namespace LaterDialogs
