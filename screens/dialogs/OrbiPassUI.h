// OrbiPassUI: the platform account screen, opened over the current page: log in with a user name
// and password, register, log in as a visitor, find the password and read the user agreement.
// Whoever opens it hears exactly once: with the login data, or with null when it closes without.
// The password is never filled in from what is stored; a stored account shows as "signed in as".
#pragma once

#include "services/OrbiPassLogin.h"

#include "ui/UIBehaviour.h"

#include "engine/core/Ref.h"

#include <string>

namespace engine {
class GameObject;
class InputField;
class RawImage;
class Text;
} // namespace engine

class OrbiPassUI : public VornUI::UIBehaviour {
public:
    using LoginCallback = OrbiPassLogin::LoginCallback;

    static constexpr const char* ITEM_NAME = "UI/OrbiPass";
    static constexpr const char* USER_PATTERN = "^[a-zA-Z0-9_]{6,16}$";
    static constexpr const char* PASSWORD_PATTERN = "^[A-Za-z0-9+=-_.,<>?]{6,16}$";

    static void Show(const std::string& lumetAppID, LoginCallback onLogin);
    // The tip key of the first registration check that fails, "" when all pass.
    static std::string RegisterProblem(const std::string& name, const std::string& password, const std::string& repeat);

    void OnUIShowArgs(const std::string& lumetAppID, LoginCallback onLogin);
    void OnUIClose() override;

    // ---- template handlers ----
    void DoLogin();
    void DoQuickLogin();
    void DoRegister();
    void DoFindPassword();
    void DoUserAgreement();
    void ShowLogin();
    void ShowRegister();
    void ShowFindPassword();

    // A request's answer: the login data, or null (the login has shown its tip).
    void ReqCallback(const OrbiPassLogin::JObjectPtr& data);

    LoginCallback OnLogin;
    engine::Ref<engine::GameObject> goLogin;
    engine::Ref<engine::GameObject> goRegister;
    engine::Ref<engine::GameObject> goFindPassword;
    engine::Ref<engine::GameObject> goFindPasswordButton;
    engine::Ref<engine::InputField> inpLoginUserName;
    engine::Ref<engine::InputField> inpLoginPassword;
    engine::Ref<engine::InputField> inpRegisterUserName;
    engine::Ref<engine::InputField> inpRegisterPassword;
    engine::Ref<engine::InputField> inpRegisterCheck;
    engine::Ref<engine::RawImage> imgQRCode;
    // "Signed in as <name>" while an account is stored; hidden otherwise.
    engine::Ref<engine::Text> txtSignedIn;
    // The find-password page's address, for a TV without a QR code.
    engine::Ref<engine::Text> txtFindPassword;
    std::string username;
    std::string password;

private:
    LoginCallback Reply();
};
