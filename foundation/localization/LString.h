// LString: the names of the three text tables and every text key the code and the screen
// templates look up. Each key constant is a text equal to its own name.
#pragma once

#include <vector>

namespace VornPlugin {

// Used without an object, as LString::NAME: every member is static. The constants are implicitly
// inline, so including this header in many source files needs no separate definition of them. The
// compiler does not check that a key's text matches its name; a slip in the text still builds and
// looks up a different key. Declaring a constant does not put it into AllKeys by itself, so that
// list has to be extended along with it.
struct LString {
    // Table names, loaded in this order at start.
    static constexpr const char* LumetText = "LumetText";
    // Table names are not text keys: they stand above AllKeys, whose list covers the constants
    // declared after it.
    static constexpr const char* ScriptText = "ScriptText";
    static constexpr const char* UIPrefabText = "UIPrefabText";

    // The loaders pair with the table names above by the part after Load_. They return nothing, so
    // a caller cannot tell from a result whether a table was loaded.
    static void Load_LumetText();
    static void Load_ScriptText();
    static void Load_UIPrefabText();

    // Every key constant below, code keys first.
    static const std::vector<const char*>& AllKeys();

    // Keys looked up by code: area, class and method that show the text.
    static constexpr const char* GAMECLIENT_ORBIPASSLOGIN_REQUESTCALLBACK = "GAMECLIENT_ORBIPASSLOGIN_REQUESTCALLBACK";
    // A number at the end tells apart several texts of one method. The first text has no number
    // and the second has _1, so the highest number is one less than the count of texts.
    static constexpr const char* GAMECLIENT_ORBIPASSLOGIN_REQUESTCALLBACK_1 =
        "GAMECLIENT_ORBIPASSLOGIN_REQUESTCALLBACK_1";
    // These are pointers, so == between a key and another const char* compares addresses, not
    // letters. Compare through std::string_view or strcmp when the other text comes from a table
    // or a template.
    static constexpr const char* UI_ORBIPASSUI_DOLOGIN = "UI_ORBIPASSUI_DOLOGIN";
    static constexpr const char* UI_ORBIPASSUI_DOLOGIN_1 = "UI_ORBIPASSUI_DOLOGIN_1";
    // Four texts belong to this method: the plain key, then _1 to _3. A fifth would take _4.
    static constexpr const char* UI_ORBIPASSUI_DOREGISTER = "UI_ORBIPASSUI_DOREGISTER";
    static constexpr const char* UI_ORBIPASSUI_DOREGISTER_1 = "UI_ORBIPASSUI_DOREGISTER_1";
    static constexpr const char* UI_ORBIPASSUI_DOREGISTER_2 = "UI_ORBIPASSUI_DOREGISTER_2";
    static constexpr const char* UI_ORBIPASSUI_DOREGISTER_3 = "UI_ORBIPASSUI_DOREGISTER_3";
    // Seven keys, the plain one and _1 to _6. The template keys further down that start with
    // LocalizationBoard are separate entries, since upper and lower case make different keys.
    static constexpr const char* UI_LOCALIZATIONBOARD_ONUISHOW = "UI_LOCALIZATIONBOARD_ONUISHOW";
    static constexpr const char* UI_LOCALIZATIONBOARD_ONUISHOW_1 = "UI_LOCALIZATIONBOARD_ONUISHOW_1";
    static constexpr const char* UI_LOCALIZATIONBOARD_ONUISHOW_2 = "UI_LOCALIZATIONBOARD_ONUISHOW_2";
    static constexpr const char* UI_LOCALIZATIONBOARD_ONUISHOW_3 = "UI_LOCALIZATIONBOARD_ONUISHOW_3";
    static constexpr const char* UI_LOCALIZATIONBOARD_ONUISHOW_4 = "UI_LOCALIZATIONBOARD_ONUISHOW_4";
    static constexpr const char* UI_LOCALIZATIONBOARD_ONUISHOW_5 = "UI_LOCALIZATIONBOARD_ONUISHOW_5";
    static constexpr const char* UI_LOCALIZATIONBOARD_ONUISHOW_6 = "UI_LOCALIZATIONBOARD_ONUISHOW_6";
    // The leading area is part of the key's text, not a C++ scope, so a lookup needs the whole of
    // it.
    static constexpr const char* UTILITY_CHECKUPDATETIMER = "UTILITY_CHECKUPDATETIMER";
    static constexpr const char* UTILITY_CHECKUPDATETIMER_1 = "UTILITY_CHECKUPDATETIMER_1";
    // A method with one text has no number. When it gains a second one, this key can stay as it is
    // and the new one takes _1, which leaves existing table entries valid.
    static constexpr const char* GAMECLIENT_LUCKYTURNITEMDATA_GETREWARD = "GAMECLIENT_LUCKYTURNITEMDATA_GETREWARD";
    static constexpr const char* GAMECLIENT_GAMEMODULE_ADDCOIN = "GAMECLIENT_GAMEMODULE_ADDCOIN";
    static constexpr const char* GAMECLIENT_GAMEMODULE_ADDDIAMOND = "GAMECLIENT_GAMEMODULE_ADDDIAMOND";
    static constexpr const char* UI_ADDDIAMONDDIALOG_BTNOK = "UI_ADDDIAMONDDIALOG_BTNOK";
    static constexpr const char* UI_BUYPROPDIALOG_ONUISHOWARGS = "UI_BUYPROPDIALOG_ONUISHOWARGS";
    static constexpr const char* UI_BUYPROPDIALOG_ONUISHOWARGS_1 = "UI_BUYPROPDIALOG_ONUISHOWARGS_1";
    static constexpr const char* UI_BUYPROPDIALOG_ONUISHOWARGS_2 = "UI_BUYPROPDIALOG_ONUISHOWARGS_2";
    static constexpr const char* UI_BUYPROPDIALOG_BTNOK = "UI_BUYPROPDIALOG_BTNOK";
    static constexpr const char* UI_GAMEBOARD_SPAWNBLOCK = "UI_GAMEBOARD_SPAWNBLOCK";
    static constexpr const char* UI_GAMEBOARD_BTNREVOKE = "UI_GAMEBOARD_BTNREVOKE";
    static constexpr const char* UI_GAMEBOARD_BTNMAGIC = "UI_GAMEBOARD_BTNMAGIC";
    static constexpr const char* UI_GAMEWINDIALOG_ONUISHOW = "UI_GAMEWINDIALOG_ONUISHOW";
    // The plain key is also the beginning of its numbered siblings, so a lookup has to match the
    // whole text; a prefix match for this key would also hit _1, _2 and _3.
    static constexpr const char* UI_GUIDEDIALOG_ONUISHOWARGS = "UI_GUIDEDIALOG_ONUISHOWARGS";
    static constexpr const char* UI_GUIDEDIALOG_ONUISHOWARGS_1 = "UI_GUIDEDIALOG_ONUISHOWARGS_1";
    static constexpr const char* UI_GUIDEDIALOG_ONUISHOWARGS_2 = "UI_GUIDEDIALOG_ONUISHOWARGS_2";
    static constexpr const char* UI_GUIDEDIALOG_ONUISHOWARGS_3 = "UI_GUIDEDIALOG_ONUISHOWARGS_3";
    static constexpr const char* UI_MAINBOARD_BTNADDDIAMOND = "UI_MAINBOARD_BTNADDDIAMOND";
    static constexpr const char* UI_MAINBOARD_ONGUI = "UI_MAINBOARD_ONGUI";
    static constexpr const char* UI_MAINBOARD_ONGUI_1 = "UI_MAINBOARD_ONGUI_1";
    static constexpr const char* UI_MAINBOARD_ONGUI_2 = "UI_MAINBOARD_ONGUI_2";
    static constexpr const char* UI_MAINBOARD_ONGUI_3 = "UI_MAINBOARD_ONGUI_3";
    static constexpr const char* UI_MAINBOARD_ONGUI_4 = "UI_MAINBOARD_ONGUI_4";
    // Numbering starts afresh for each method: BTNTRIAL and BTNRETRIAL both have a _1, and the two
    // are unrelated keys.
    static constexpr const char* UI_REMOVEADSDIALOG_ONUISHOWARGS = "UI_REMOVEADSDIALOG_ONUISHOWARGS";
    static constexpr const char* UI_REMOVEADSDIALOG_BTNTRIAL = "UI_REMOVEADSDIALOG_BTNTRIAL";
    static constexpr const char* UI_REMOVEADSDIALOG_BTNTRIAL_1 = "UI_REMOVEADSDIALOG_BTNTRIAL_1";
    static constexpr const char* UI_REMOVEADSDIALOG_BTNRETRIAL = "UI_REMOVEADSDIALOG_BTNRETRIAL";
    static constexpr const char* UI_REMOVEADSDIALOG_BTNRETRIAL_1 = "UI_REMOVEADSDIALOG_BTNRETRIAL_1";
    // The one code key that starts with GAMEUI_; a filter on keys beginning with UI_ passes over
    // it.
    static constexpr const char* GAMEUI_SHOPITEM_BTNCONSUMABLE = "GAMEUI_SHOPITEM_BTNCONSUMABLE";
    static constexpr const char* UI_WALLPAPERDIALOG_ONUISHOWARGS = "UI_WALLPAPERDIALOG_ONUISHOWARGS";
    static constexpr const char* UI_WALLPAPERDIALOG_ONUISHOWARGS_1 = "UI_WALLPAPERDIALOG_ONUISHOWARGS_1";
    static constexpr const char* UI_LUCKYTURNDIALOG_REFRESHINFO = "UI_LUCKYTURNDIALOG_REFRESHINFO";
    static constexpr const char* UI_LUCKYTURNDIALOG_BTNADS = "UI_LUCKYTURNDIALOG_BTNADS";
    // Differs from the LUCKYTURNDIALOG keys above by the UPGRADE in the middle, and has its own
    // run of three texts.
    static constexpr const char* UI_LUCKYTURNUPGRADEDIALOG_BTNOK = "UI_LUCKYTURNUPGRADEDIALOG_BTNOK";
    static constexpr const char* UI_LUCKYTURNUPGRADEDIALOG_BTNOK_1 = "UI_LUCKYTURNUPGRADEDIALOG_BTNOK_1";
    static constexpr const char* UI_LUCKYTURNUPGRADEDIALOG_BTNOK_2 = "UI_LUCKYTURNUPGRADEDIALOG_BTNOK_2";
    static constexpr const char* UI_REDEEMCODEDIALOG_BTNOK = "UI_REDEEMCODEDIALOG_BTNOK";
    static constexpr const char* UI_REDEEMCODEDIALOG_GETREDEEMREWARD = "UI_REDEEMCODEDIALOG_GETREDEEMREWARD";
    static constexpr const char* UI_SIGNITEM_SETORIGIN = "UI_SIGNITEM_SETORIGIN";
    static constexpr const char* UI_TURNITEM_SETDATA = "UI_TURNITEM_SETDATA";
    static constexpr const char* UI_TURNITEM_SETDATA_1 = "UI_TURNITEM_SETDATA_1";
    static constexpr const char* UI_TURNITEM_SETDATA_2 = "UI_TURNITEM_SETDATA_2";
    // Named after its message instead of a class and method, so the name does not lead to the
    // place that shows it. It is the last of the code keys; the template keys follow.
    static constexpr const char* UI_COIN_NOT_ENOUGH = "UI_COIN_NOT_ENOUGH";

    // Keys set on text nodes of screen templates: template name and node path.
    static constexpr const char* LumetAdDialog_Content_BtnReward_Text = "LumetAdDialog_Content_BtnReward_Text";
    // Underscores stand between the path parts: template LumetAdDialog, then Content, Install and
    // Tip. The key is plain text, so renaming a node does not change it here.
    static constexpr const char* LumetAdDialog_Content_Install_Tip = "LumetAdDialog_Content_Install_Tip";
    static constexpr const char* LumetAdDialog_Content_View_Tip = "LumetAdDialog_Content_View_Tip";
    // Login, Register and FindPassword share the OrbiPass prefix, and the second part separates
    // them. Login and Register each have a Title of their own, so the two can be worded
    // differently.
    static constexpr const char* OrbiPass_Login_Title = "OrbiPass_Login_Title";
    static constexpr const char* OrbiPass_Login_UserName_UserNameInit = "OrbiPass_Login_UserName_UserNameInit";
    static constexpr const char* OrbiPass_Login_Password_PasswordInit = "OrbiPass_Login_Password_PasswordInit";
    static constexpr const char* OrbiPass_Login_LoginButton_Text = "OrbiPass_Login_LoginButton_Text";
    static constexpr const char* OrbiPass_Login_QuickLoginButton_Text = "OrbiPass_Login_QuickLoginButton_Text";
    // Ends at the button itself, without the _Text its neighbours carry. The spelling has to stay,
    // as a key with _Text added would be another key.
    static constexpr const char* OrbiPass_Login_FindPasswordButton = "OrbiPass_Login_FindPasswordButton";
    static constexpr const char* OrbiPass_Login_RegisterButton_Text = "OrbiPass_Login_RegisterButton_Text";
    static constexpr const char* OrbiPass_Register_Title = "OrbiPass_Register_Title";
    static constexpr const char* OrbiPass_Register_UserName_UserNameInit = "OrbiPass_Register_UserName_UserNameInit";
    static constexpr const char* OrbiPass_Register_Password_PasswordInit = "OrbiPass_Register_Password_PasswordInit";
    // Shares its last part with the Password key above; Check in the third place is what keeps the
    // two apart.
    static constexpr const char* OrbiPass_Register_Check_PasswordInit = "OrbiPass_Register_Check_PasswordInit";
    static constexpr const char* OrbiPass_Register_UserAgreement = "OrbiPass_Register_UserAgreement";
    static constexpr const char* OrbiPass_FindPassword_Tip = "OrbiPass_FindPassword_Tip";
    static constexpr const char* QRCodeDialog_Pos_Tip = "QRCodeDialog_Pos_Tip";
    static constexpr const char* LocalizationBoard_Text = "LocalizationBoard_Text";
    // The 4 belongs to the key as it stands. No Text_1 to Text_3 is declared, so code that counts
    // upward from LocalizationBoard_Text would not arrive here by an unbroken run.
    static constexpr const char* LocalizationBoard_Text_4 = "LocalizationBoard_Text_4";
    static constexpr const char* MainBoard_Button_Text = "MainBoard_Button_Text";
    static constexpr const char* AddCoinDialog_Content_BG_Title = "AddCoinDialog_Content_BG_Title";
    static constexpr const char* AddDiamondDialog_Content_BG_Title = "AddDiamondDialog_Content_BG_Title";
    static constexpr const char* AddDiamondDialog_Content_BG_Diamond_Cost = "AddDiamondDialog_Content_BG_Diamond_Cost";
    // Where the text sits on a line of its own, a rename has to change both lines to keep name and
    // text equal.
    static constexpr const char* AddDiamondDialog_Content_BG_BottomBtn_Cancel_Text =
        "AddDiamondDialog_Content_BG_BottomBtn_Cancel_Text";
    static constexpr const char* AddDiamondDialog_Content_BG_BottomBtn_OK_Text =
        "AddDiamondDialog_Content_BG_BottomBtn_OK_Text";
    // The doubled Cost is part of the key; shortening it would look up something else.
    static constexpr const char* BuyPropDialog_Content_BG_Cost_Cost = "BuyPropDialog_Content_BG_Cost_Cost";
    static constexpr const char* BuyPropDialog_Content_BG_BottomBtn_OK_Text =
        "BuyPropDialog_Content_BG_BottomBtn_OK_Text";
    static constexpr const char* DailySignDialog_Content_BG_Title = "DailySignDialog_Content_BG_Title";
    static constexpr const char* DailySignDialog_Content_Buttons_AdsBtn_Text =
        "DailySignDialog_Content_Buttons_AdsBtn_Text";
    static constexpr const char* DailySignDialog_Content_Buttons_SignBtn_Text =
        "DailySignDialog_Content_Buttons_SignBtn_Text";
    static constexpr const char* DailySignDialog_Content_Tip = "DailySignDialog_Content_Tip";
    // GameFailedDialog and GameFailedPreDialog each have a BottomBtn_RePlay_Text key, so a new
    // wording for one button leaves the other unchanged.
    static constexpr const char* GameFailedDialog_Content_BG_BottomBtn_RePlay_Text =
        "GameFailedDialog_Content_BG_BottomBtn_RePlay_Text";
    static constexpr const char* GameFailedDialog_Content_BG_BottomBtn_ToMainBoard_Text =
        "GameFailedDialog_Content_BG_BottomBtn_ToMainBoard_Text";
    static constexpr const char* GameFailedPreDialog_Content_BG_Title = "GameFailedPreDialog_Content_BG_Title";
    static constexpr const char* GameFailedPreDialog_Content_BG_Des = "GameFailedPreDialog_Content_BG_Des";
    static constexpr const char* GameFailedPreDialog_Content_BG_BottomBtn_Extra_Text =
        "GameFailedPreDialog_Content_BG_BottomBtn_Extra_Text";
    static constexpr const char* GameFailedPreDialog_Content_BG_BottomBtn_RePlay_Text =
        "GameFailedPreDialog_Content_BG_BottomBtn_RePlay_Text";
    static constexpr const char* GamePauseDialog_Content_BG_BottomBtn_Continue_Text =
        "GamePauseDialog_Content_BG_BottomBtn_Continue_Text";
    static constexpr const char* GameWinDialog_Content_BG_BottomBtn_NextLevel_Text =
        "GameWinDialog_Content_BG_BottomBtn_NextLevel_Text";
    static constexpr const char* GuideDialog_Content_BG_FirstLevel_Des = "GuideDialog_Content_BG_FirstLevel_Des";
    static constexpr const char* LuckyTurnDialog_Content_AdsButton_Text = "LuckyTurnDialog_Content_AdsButton_Text";
    static constexpr const char* LuckyTurnDialog_Content_UpgradeButton_Text =
        "LuckyTurnDialog_Content_UpgradeButton_Text";
    static constexpr const char* LuckyTurnUpgradeDialog_Content_Title = "LuckyTurnUpgradeDialog_Content_Title";
    static constexpr const char* LuckyTurnUpgradeDialog_Content_Tip = "LuckyTurnUpgradeDialog_Content_Tip";
    // A different key from MainBoard_Button_Text above, although both start with the same template
    // name.
    static constexpr const char* MainBoard_Content_Main_Btn_Play_Text = "MainBoard_Content_Main_Btn_Play_Text";
    static constexpr const char* PraiseDialog_Content_BG_Title = "PraiseDialog_Content_BG_Title";
    static constexpr const char* PraiseDialog_Content_BG_Des = "PraiseDialog_Content_BG_Des";
    static constexpr const char* PraiseDialog_Content_BG_BottomBtn_OK_Text =
        "PraiseDialog_Content_BG_BottomBtn_OK_Text";
    static constexpr const char* RedeemCodeDialog_Content_Info_Tip = "RedeemCodeDialog_Content_Info_Tip";
    static constexpr const char* RedeemCodeDialog_Content_Title = "RedeemCodeDialog_Content_Title";
    static constexpr const char* RedeemCodeDialog_Content_OK_Text = "RedeemCodeDialog_Content_OK_Text";
    static constexpr const char* RemoveAdsDialog_Content_BG_Title = "RemoveAdsDialog_Content_BG_Title";
    // Here the digits follow the word directly and start at 1, unlike the code keys, where the
    // first text has no number.
    static constexpr const char* RemoveAdsDialog_Content_BG_Reward1 = "RemoveAdsDialog_Content_BG_Reward1";
    static constexpr const char* RemoveAdsDialog_Content_BG_Reward2 = "RemoveAdsDialog_Content_BG_Reward2";
    static constexpr const char* RemoveAdsDialog_Content_BG_BottomBtn_ReTrial_Text =
        "RemoveAdsDialog_Content_BG_BottomBtn_ReTrial_Text";
    static constexpr const char* ShopDialog_Content_BG_Title = "ShopDialog_Content_BG_Title";
    static constexpr const char* WallpaperDialog_Content_BG_Title = "WallpaperDialog_Content_BG_Title";
    static constexpr const char* WallpaperDialog_Content_BG_Des = "WallpaperDialog_Content_BG_Des";
    // Has an extra Ads part between OK and Text, so it does not follow the BottomBtn_OK_Text
    // ending of the other dialogs.
    static constexpr const char* WallpaperDialog_Content_BG_BottomBtn_OK_Ads_Text =
        "WallpaperDialog_Content_BG_BottomBtn_OK_Ads_Text";
};

} // namespace VornPlugin
