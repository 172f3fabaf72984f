#include "services/LumetAds.h"

#include "services/AdsModule.h"
#include "services/NativeModule.h"
#include "services/QRCodeImage.h"
#include "services/http/HttpManager.h"

#include "game/Client.h"
#include "game/ports/Dialogs.h"

#include "foundation/resources/UResources.h"

#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/render/Texture2D.h"

#include <exception>
#include <optional>
#include <utility>

using VornPlugin::Data::Json::JArrayPtr;
using VornPlugin::Data::Json::JObject;
using VornPlugin::Data::Json::JObjectPtr;
using VornPlugin::Data::Json::JTokenPtr;
using VornPlugin::Update::AssetRequest;
using VornPlugin::Update::UResources;

namespace {

constexpr const char* GET_AD_PATH = "/api/Adv/get_adv";
constexpr const char* GET_REWARD_PATH = "/api/Adv/get_adv_reward";

} // namespace

// ---- LumetAdInfo ----

LumetAdInfo::LumetAdInfo(const JObjectPtr& json) {
    if (!json) throw VornPlugin::Data::Json::JsonException("no ad object");
    ID = json->Item("id")->AsInt();
    ADType = static_cast<LumetAdType>(json->Item("type")->AsInt());
    ADUrl = json->Item("url")->AsString();
    ImageUrl = json->Item("img")->AsString();
    IsRewarded = json->Item("rewarded")->OptBool(false);
    texturePath = engine::Paths::PersistentDataPath().string() + "/ADImages/" + std::to_string(ID);
}

std::string LumetAdInfo::BASE_URL() { return LumetAds::BASE_URL(); }

JObjectPtr LumetAdInfo::ToJson() const {
    auto json = std::make_shared<JObject>();
    json->Add("id", ID);
    json->Add("type", static_cast<int>(ADType));
    json->Add("url", ADUrl);
    json->Add("img", ImageUrl);
    json->Add("rewarded", IsRewarded);
    return json;
}

void LumetAdInfo::GetReward(std::function<void(bool)> callback) {
    engine::WWWForm form = LumetAds::BaseForm();
    form.AddField("adv_id", std::to_string(ID));
    LumetAds::RequestAPI(form, BASE_URL() + GET_REWARD_PATH,
                         [self = shared_from_this(), callback = std::move(callback)](bool ok, const JTokenPtr& data,
                                                                                     const std::string& error) {
                             if (!ok) {
                                 ports::Installed<ports::Dialogs>::Get().ShowTip(error);
                                 if (callback) callback(false);
                                 return;
                             }
                             self->IsRewarded = true;
                             const bool reward = data && data->IsObject() && data->Item("reward")->OptBool(false);
                             if (callback) callback(reward);
                         });
}

void LumetAdInfo::LoadADTextureAysnc(std::function<void()> callback) {
    if (ADTexture || ImageUrl.empty()) {
        if (callback) callback();
        return;
    }
    UResources::LoadAssetAsync(texturePath, ImageUrl,
                               [self = shared_from_this(), callback = std::move(callback)](const AssetRequest& req) {
                                   self->SetPic(req);
                                   if (callback) callback();
                               });
}

void LumetAdInfo::LoadADTexture() {
    if (ADTexture || ImageUrl.empty()) return;
    SetPic(UResources::LoadAsset(texturePath, ImageUrl));
}

void LumetAdInfo::SetPic(const AssetRequest& request) {
    std::shared_ptr<engine::Texture2D> picture;
    if (request.IsOk()) picture = engine::Texture2D::FromEncoded(request.bytes, "LumetAd_" + std::to_string(ID));
    if (!picture) {
        engine::Log::Error("Download Texture Fail! Error:" +
                           (request.IsOk() ? std::string("the picture does not decode") : request.error));
        // A cached copy that does not decode would be found again on every try: drop it, so the
        // next showing downloads the picture afresh.
        if (request.IsOk()) UResources::RemoveAsset(texturePath, ImageUrl);
        return;
    }
    ADTexture = std::move(picture);
    MergeQRCode();
    UResources::SaveAsset(texturePath, ImageUrl, request);
}

void LumetAdInfo::MergeQRCode() {
    if (ADUrl.empty() || !ADTexture) return;
    QRCodeTexture = QRCodeImage::Of(ADUrl);
}

// ---- LumetAds ----

LumetAdsSettings& LumetAds::Settings() {
    static LumetAdsSettings settings;
    return settings;
}

LumetAds::LumetAds() = default;
LumetAds::~LumetAds() = default;

void LumetAds::Init() { GetAd(nullptr); }

engine::WWWForm LumetAds::BaseForm() {
    engine::WWWForm form;
    std::string appId;
    std::string udid;
    if (Client* client = Client::Ins) {
        appId = client->Config.LumetAppID;
        if (NativeModule* native = client->Get<NativeModule>()) udid = native->GetDeviceID();
    }
    form.AddField("app_id", appId);
    form.AddField("udid", udid);
    return form;
}

void LumetAds::GetAd(GetAdCallback callback) {
    // The reply may come after this client is gone (a closing game): it then changes nothing.
    RequestAPI(BaseForm(), BASE_URL() + GET_AD_PATH,
               [this, alive = std::weak_ptr<int>(alive_),
                callback = std::move(callback)](bool ok, const JTokenPtr& data, const std::string& error) {
                   if (!ok) {
                       if (callback) callback(false, nullptr, error);
                       return;
                   }
                   std::shared_ptr<LumetAdInfo> info;
                   std::string why;
                   try {
                       info = std::make_shared<LumetAdInfo>(data && data->IsObject() ? data->AsObject() : nullptr);
                   } catch (const std::exception& e) {
                       why = e.what();
                   }
                   if (!info) {
                       engine::Log::Error("[LumetAds] the ad in the reply is unusable: " + why);
                       if (callback) callback(false, nullptr, why);
                       return;
                   }
                   if (!alive.expired()) AdInfo = info;
                   if (callback) callback(true, info, "");
               });
}

bool LumetAds::IsShow() {
    JArrayPtr hide = Client::Ins ? Client::Ins->Config.AdHideTime : nullptr;
    if (!hide) return true;
    ShowTime = std::make_unique<AdShowTime>(hide);
    return ShowTime->IsShow();
}

void LumetAds::RequestAPI(const engine::WWWForm& form, const std::string& url, APICallback callback) {
    VornPlugin::Http::HttpManager::Post(
        url, form,
        [url, callback = std::move(callback)](const std::optional<std::string>& error, VornPlugin::Http::WebCall& www) {
            if (error) {
                engine::Log::Error("[LumetAds] " + url + ": " + *error);
                if (callback) callback(false, nullptr, *error);
                return;
            }
            bool answered = false;
            try {
                JObjectPtr reply = JObject::OptParse(www.text(), nullptr);
                if (!reply) {
                    answered = true;
                    if (callback) callback(false, nullptr, EMPTY_REPLY);
                    return;
                }
                const int code = reply->Item("code")->AsInt();
                if (code == 1) {
                    JTokenPtr data = reply->Item("data");
                    answered = true;
                    if (callback) callback(true, data, "");
                    return;
                }
                const std::string msg = reply->Item("msg")->AsString();
                answered = true;
                if (callback) callback(false, nullptr, msg);
            } catch (const std::exception& e) {
                engine::Log::Exception(std::string("[LumetAds] ") + url + ": " + e.what());
                // A reply without "code" or "msg" is reported; a callback that threw has had its answer.
                if (!answered && callback) callback(false, nullptr, e.what());
            }
        },
        nullptr, Settings().RequestTimeout);
}
