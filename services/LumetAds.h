// LumetAds: the game platform's own advertisement on the TV edition. It fetches the current ad from
// the platform's open API and keeps it; LumetAdInfo is one ad: its picture (through the resource
// loader's URL cache, so it is downloaded once), the QR code of its link (a TV cannot open links) and
// the reward the player claims once per ad.
#pragma once

#include "foundation/json/Json.h"
#include "foundation/resources/AssetRequest.h"

#include "engine/net/WebRequest.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Texture2D;
} // namespace engine

class AdShowTime;

enum class LumetAdType : int { Install = 1, View = 2 };

// Where the open API is and how long a request may take; tests point them at a local server.
struct LumetAdsSettings {
    std::string BaseURL = "https://open.lumet-play.com";
    // Seconds before a request (or the picture's download) is given up with "TimeOut".
    float RequestTimeout = 20.0f;
};

class LumetAdInfo : public std::enable_shared_from_this<LumetAdInfo> {
public:
    using JObjectPtr = VornPlugin::Data::Json::JObjectPtr;

    // From the "data" object of an ad reply; a missing or mistyped "id", "type", "url" or "img"
    // throws a JsonException.
    explicit LumetAdInfo(const JObjectPtr& json);

    static std::string BASE_URL();

    int ID = 0;
    LumetAdType ADType = LumetAdType::View;
    std::string ADUrl;
    std::string ImageUrl;
    bool IsRewarded = false;
    // The picture once loaded, and the QR code of ADUrl made with it; null until then.
    std::shared_ptr<engine::Texture2D> ADTexture;
    std::shared_ptr<engine::Texture2D> QRCodeTexture;
    // The URL cache's folder text of this ad's picture ("<data>/ADImages/<ID>").
    std::string texturePath;

    // {"id", "type", "url", "img", "rewarded"}.
    JObjectPtr ToJson() const;
    // Claims the reward; the callback gets the platform's "reward" flag, or false after a failure
    // (whose text is shown as a tip).
    void GetReward(std::function<void(bool)> callback);
    // Loads the picture (the cached copy, or the network) and then calls back; at once when it is
    // loaded already or there is none to load. The info stays alive until then.
    void LoadADTextureAysnc(std::function<void()> callback);
    // The same, blocking the frame.
    void LoadADTexture();
    // Takes a finished read of the picture: keeps it, makes the QR code and caches the bytes. A
    // failed or undecodable read logs "Download Texture Fail! Error:..." and keeps nothing.
    void SetPic(const VornPlugin::Update::AssetRequest& request);
    // QRCodeTexture from ADUrl once the picture is there.
    void MergeQRCode();
};

class LumetAds {
public:
    using JTokenPtr = VornPlugin::Data::Json::JTokenPtr;
    using GetAdCallback = std::function<void(bool ok, std::shared_ptr<LumetAdInfo> info, const std::string& error)>;
    using APICallback = std::function<void(bool ok, const JTokenPtr& data, const std::string& error)>;

    // The text of an unreadable reply.
    static constexpr const char* EMPTY_REPLY = "返回值为空";

    static LumetAdsSettings& Settings();
    static std::string BASE_URL() { return Settings().BaseURL; }

    LumetAds();
    ~LumetAds();

    // Prefetches an ad.
    void Init();
    // Fetches the current ad; on success it replaces AdInfo. The callback may be null.
    void GetAd(GetAdCallback callback);
    // False inside the remote configuration's hide window.
    bool IsShow();

    // Posts the form to the open API; the callback gets (true, "data", "") for "code" 1 and
    // (false, null, why) otherwise: the transport error, EMPTY_REPLY, or the platform's "msg".
    static void RequestAPI(const engine::WWWForm& form, const std::string& url, APICallback callback);
    // "app_id" (the configuration's LumetAppID) and "udid" (the device id): what every request carries.
    static engine::WWWForm BaseForm();

    std::shared_ptr<LumetAdInfo> AdInfo;
    std::unique_ptr<AdShowTime> ShowTime;

private:
    // Lets a late reply see that this client is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
