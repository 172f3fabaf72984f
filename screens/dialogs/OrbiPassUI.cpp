/*
 * Presents the account panels (login, registration, password recovery) and hands the outcome to
 * whoever opened the screen. Show passes the callback to OnUIShowArgs, which stores it in OnLogin
 * and opens the login panel. Requests go to OrbiPassLogin with the busy indicator up and return
 * through Reply to ReqCallback, which on success passes the data on and closes the screen. OnLogin
 * is emptied before it is called, so the caller gets one answer: the data, or null if the screen
 * closes first.
 */
#include "screens/dialogs/OrbiPassUI.h"

#include "screens/board/BoardLinks.h"
#include "screens/common/ScreenKit.h"
#include "screens/common/WaitTip.h"
#include "services/QRCodeImage.h"

#include "game/Client.h"

#include "foundation/localization/LString.h"
#include "foundation/localization/LocalizedUtil.h"

#include "ui/UIArgs.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <regex>
#include <utility>

using namespace engine;
using VornPlugin::LocalizedUtil;
using VornPlugin::LString;

namespace {

using ScreenKit::SetShown;
using ScreenKit::Tip;

// A field that is not assigned reads as empty text, so the checks treat it as not filled in.
std::string TextOf(const Ref<InputField>& input) { return input ? input->text() : std::string(); }

// Filling a field from code this way does not fire its change event.
void SetInput(const Ref<InputField>& input, const std::string& text) {
    if (InputField* field = input.Get()) field->SetTextWithoutNotify(text);
}

} // namespace

void OrbiPassUI::Show(const std::string& lumetAppID, LoginCallback onLogin) {
    OrbiPassLogin::SetAppID(lumetAppID);
    VornUI::UIMod<>* stack = BoardLinks::MenuStack();
    if (!stack) {
        Log::Error("The account screen needs the menu stack");
        // The caller is answered with null here, since no screen will open to answer it later.
        if (onLogin) onLogin(nullptr);
        return;
    }
    // The values follow the parameter order of OnUIShowArgs. The app ID is ignored there, because
    // SetAppID has already passed it on.
    stack->Overlay({ITEM_NAME}, {lumetAppID, std::move(onLogin)});
}

// Returns the text key of the first problem found, or an empty string when the input is
// acceptable. Missing fields are reported before badly formed ones, and the comparison of the two
// passwords comes last. A malformed name with an empty repeat field is therefore reported as the
// missing repeat, not as the bad name.
std::string OrbiPassUI::RegisterProblem(const std::string& name, const std::string& pass, const std::string& repeat) {
    // The patterns are compiled once, on the first call. regex_match needs the whole text to fit,
    // not just a part of it.
    static const std::regex user(USER_PATTERN);
    static const std::regex word(PASSWORD_PATTERN);
    if (name.empty()) return LString::UI_ORBIPASSUI_DOLOGIN;
    if (pass.empty()) return LString::UI_ORBIPASSUI_DOLOGIN_1;
    if (repeat.empty()) return LString::UI_ORBIPASSUI_DOREGISTER;
    if (!std::regex_match(name, user)) return LString::UI_ORBIPASSUI_DOREGISTER_1;
    if (!std::regex_match(pass, word)) return LString::UI_ORBIPASSUI_DOREGISTER_2;
    if (pass != repeat) return LString::UI_ORBIPASSUI_DOREGISTER_3;
    return {};
}

void OrbiPassUI::OnUIShowArgs(const std::string&, LoginCallback onLogin) {
    OnLogin = std::move(onLogin);
    SetShown(goLogin, false);
    SetShown(goRegister, false);
    SetShown(goFindPassword, false);
    // Without a client, or where QR codes are not supported, the way to password recovery is
    // hidden.
    SetShown(goFindPasswordButton, Client::Ins != nullptr && Client::Ins->Config.SupportQRCode);
    // The stored password stays where it is: the player types it again to log in here.
    username = OrbiPassLogin::Username();
    password.clear();
    SetInput(inpLoginUserName, username);
    SetInput(inpLoginPassword, "");
    if (Text* signedIn = txtSignedIn.Get()) {
        signedIn->SetText(username.empty() ? std::string() : LocalizedUtil::T("UI_ORBIPASSUI_SIGNEDIN", username));
        SetShown(Ref<GameObject>(signedIn->gameObject()), !username.empty());
    }
    ShowLogin();
}

// Closing before a login succeeded answers the caller with null. After a success OnLogin is
// already empty and nothing more is sent.
void OrbiPassUI::OnUIClose() {
    UIBehaviour::OnUIClose();
    if (OnLogin) {
        // A moved-from std::function has an unspecified value, so OnLogin is set to null
        // explicitly. Doing this before the call means a callback that leads back here finds
        // nothing to call twice.
        LoginCallback cb = std::move(OnLogin);
        OnLogin = nullptr;
        cb(nullptr);
    }
}

// Wraps ReqCallback for a request that may outlive the screen. If the screen has gone, the data is
// dropped, but the busy indicator must still be hidden or it would stay up.
OrbiPassUI::LoginCallback OrbiPassUI::Reply() {
    return [self = Ref<OrbiPassUI>(this)](const OrbiPassLogin::JObjectPtr& data) {
        if (OrbiPassUI* screen = self.Get())
            screen->ReqCallback(data);
        else
            WaitTip::Hide();
    };
}

void OrbiPassUI::DoLogin() {
    username = TextOf(inpLoginUserName);
    password = TextOf(inpLoginPassword);
    if (username.empty() || password.empty()) {
        // The name is checked first: with both fields empty, only the missing name is reported.
        Tip(LocalizedUtil::T(username.empty() ? LString::UI_ORBIPASSUI_DOLOGIN : LString::UI_ORBIPASSUI_DOLOGIN_1));
        ShowLogin();
        return;
    }
    WaitTip::Show();
    OrbiPassLogin::Login(username, password, Reply());
}

void OrbiPassUI::DoQuickLogin() {
    WaitTip::Show();
    OrbiPassLogin::QuickLogin(Reply());
}

// Works on local copies, so username and password keep their login values. A problem leaves the
// panel and the typed text as they are. A successful registration returns through the same Reply
// as a login, so it also answers the caller and closes the screen.
void OrbiPassUI::DoRegister() {
    const std::string name = TextOf(inpRegisterUserName);
    const std::string pass = TextOf(inpRegisterPassword);
    const std::string problem = RegisterProblem(name, pass, TextOf(inpRegisterCheck));
    if (!problem.empty()) {
        Tip(LocalizedUtil::T(problem));
        return;
    }
    WaitTip::Show();
    OrbiPassLogin::Register(name, pass, Reply());
}

// In TV mode the address is shown on the panel as text and as a code to scan; otherwise the page
// is opened directly. A missing client counts as not TV.
void OrbiPassUI::DoFindPassword() {
    if (Client::Ins != nullptr && Client::Ins->Config.TVMode) {
        ShowFindPassword();
        return;
    }
    OrbiPassLogin::OpenPage(OrbiPassLogin::FindPassword());
}

void OrbiPassUI::DoUserAgreement() { OrbiPassLogin::OpenPage(OrbiPassLogin::UserAgreement()); }

void OrbiPassUI::ShowLogin() {
    SetShown(goLogin, true);
    SetShown(goRegister, false);
    SetShown(goFindPassword, false);
}

void OrbiPassUI::ShowRegister() {
    SetShown(goRegister, true);
    SetShown(goLogin, false);
    SetShown(goFindPassword, false);
}

void OrbiPassUI::ShowFindPassword() {
    SetShown(goRegister, false);
    SetShown(goFindPassword, true);
    const std::string page = OrbiPassLogin::FindPassword();
    if (Text* address = txtFindPassword.Get()) address->SetText(page);
    // The code, black on white; none when the address cannot be encoded (the address is there to type).
    if (engine::RawImage* image = imgQRCode.Get()) {
        std::shared_ptr<engine::Texture2D> code = QRCodeImage::Of(page);
        // The null test must come before the move, which leaves code empty.
        image->gameObject()->SetActive(code != nullptr);
        image->SetTexture(std::move(code));
    }
}

void OrbiPassUI::ReqCallback(const OrbiPassLogin::JObjectPtr& data) {
    WaitTip::Hide();
    // Null data means the request failed: the screen stays open and OnLogin is kept, so the player
    // can try again.
    if (!data) return;
    LoginCallback cb = std::move(OnLogin);
    // This must happen before Back, because closing runs OnUIClose, which would answer null if
    // OnLogin were still set.
    OnLogin = nullptr;
    if (cb) cb(data);
    BoardLinks::Back();
}

// What the login needs of the screens: the busy indicator and this screen.
[[maybe_unused]] static const bool accountScreens = (OrbiPassLogin::UI() = {&WaitTip::Show, &OrbiPassUI::Show}, true);

// Runs during static initialization, so the argument handler is registered before the screen can
// be shown.
[[maybe_unused]] static const bool accountArgs =
    (VornUI::UIShowArgs::Register<OrbiPassUI>(&OrbiPassUI::OnUIShowArgs), true);

// ReqCallback and Reply are left out: they are reached from code, not by a registered name.
REGISTER_COMPONENT(OrbiPassUI) {
    r.Base<VornUI::UIBehaviour>();
    r.Field("goLogin", &OrbiPassUI::goLogin);
    r.Field("goRegister", &OrbiPassUI::goRegister);
    r.Field("goFindPassword", &OrbiPassUI::goFindPassword);
    r.Field("goFindPasswordButton", &OrbiPassUI::goFindPasswordButton);
    r.Field("inpLoginUserName", &OrbiPassUI::inpLoginUserName);
    r.Field("inpLoginPassword", &OrbiPassUI::inpLoginPassword);
    r.Field("inpRegisterUserName", &OrbiPassUI::inpRegisterUserName);
    r.Field("inpRegisterPassword", &OrbiPassUI::inpRegisterPassword);
    r.Field("inpRegisterCheck", &OrbiPassUI::inpRegisterCheck);
    r.Field("imgQRCode", &OrbiPassUI::imgQRCode);
    r.Field("txtSignedIn", &OrbiPassUI::txtSignedIn);
    r.Field("txtFindPassword", &OrbiPassUI::txtFindPassword);
    r.Method("DoLogin", &OrbiPassUI::DoLogin);
    r.Method("DoQuickLogin", &OrbiPassUI::DoQuickLogin);
    r.Method("DoRegister", &OrbiPassUI::DoRegister);
    r.Method("DoFindPassword", &OrbiPassUI::DoFindPassword);
    r.Method("DoUserAgreement", &OrbiPassUI::DoUserAgreement);
    r.Method("ShowLogin", &OrbiPassUI::ShowLogin);
    r.Method("ShowRegister", &OrbiPassUI::ShowRegister);
    r.Method("ShowFindPassword", &OrbiPassUI::ShowFindPassword);
}
