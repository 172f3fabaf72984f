// RedeemCodeDialog: the main menu's redeem-code dialog. The typed code goes to the back end, and the
// coins and diamonds it answers with are credited and saved.
#pragma once

#include "ui/UIBehaviour.h"

#include "foundation/json/Json.h"

#include "engine/core/Ref.h"

#include <optional>
#include <string>

namespace engine {
class InputField;
} // namespace engine

class RedeemCodeDialog : public VornUI::UIBehaviour {
public:
    static constexpr const char* TEMPLATE = "UI/Menu/RedeemCodeDialog";
    static constexpr const char* ACTION = "Client.UseRedeemCode";

    // Opens the dialog over the current page.
    static void Show();

    void Awake() override;
    // Sends the typed code; an empty one gives a tip.
    void BtnOK();
    // The back end's answer: a transport error, the back end's error, or the rows [kind, amount]
    // to credit. Credits and saves even when the dialog has gone meanwhile.
    static void GetRedeemReward(const engine::Ref<RedeemCodeDialog>& dialog, const std::optional<std::string>& netErr,
                                const std::optional<std::string>& err, const VornPlugin::Data::Json::JTokenPtr& ret);

    engine::Ref<engine::InputField> inputField;
};
