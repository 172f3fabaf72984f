// LumetAdDialog: the TV edition's house advertisement: the platform's picture, the QR code of its
// link, and the button that claims its reward once. The back button appears after 3 seconds.
#pragma once

#include "ui/UIBehaviour.h"

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

#include <functional>
#include <memory>

class LumetAdInfo;

namespace engine {
class GameObject;
class RawImage;
} // namespace engine

class LumetAdDialog : public VornUI::UIBehaviour {
public:
    static constexpr const char* TEMPLATE = "UI/LumetAdDialog";
    static constexpr const char* BLOCKER = "UI/AlphaBGBlock";
    static constexpr float BACK_DELAY_SECONDS = 3.0f;
    static constexpr const char* ALREADY_REWARDED = "奖励已经领取过啦";

    // Opens the dialog for the advertisement module's cached ad; nothing when there is none.
    static void Show(std::function<void(bool)> onReward);

    void Awake() override;
    void Update() override;
    void OnUIShowArgs(std::function<void(bool)> reward);
    // Claims the reward (once per ad); a granted claim closes the dialog.
    void GetReward();
    void OnCloseClick();
    // Then the next ad is fetched.
    void OnUIClose() override;

    engine::Ref<engine::RawImage> img;
    engine::Ref<engine::RawImage> QRCode;
    engine::Ref<engine::GameObject> btnBack;
    engine::Ref<engine::GameObject> goInstall;
    engine::Ref<engine::GameObject> goView;
    std::shared_ptr<LumetAdInfo> info;
    std::function<void(bool)> onReward;

private:
    engine::Coroutine ShowBackLater();
    void ShowPictures();
    // A claim is on its way: a second tap sends nothing.
    bool claiming_ = false;
};
