/*
 * Runs the dialogs laid over the game board: win, second chance, failure, pause and rating
 * request. Their buttons mostly end in one of three shared moves (close, replay, go home), which
 * step back through pages with BoardLinks and drive the level module. The pausing dialogs hold the
 * global time scale at 0 between enable and disable, while the win dialog leaves time running for
 * its timed star sequence. That sequence also decides whether the rating request follows.
 */
#include "screens/dialogs/LevelDialogs.h"

#include "screens/audio/Volumes.h"
#include "screens/board/BoardLinks.h"
#include "screens/board/GameBoard.h"

#include "game/BlockItemCommand.h"
#include "game/Client.h"
#include "game/GameModule.h"
#include "game/LevelModule.h"
#include "game/SUtility.h"
#include "game/Utility.h"

#include "foundation/localization/LocalizedUtil.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace {

// Both lookups give null when there is no client, so callers test the result before using it.
LevelModule* Rules() { return Client::Ins ? Client::Ins->Level() : nullptr; }
GameModule* Economy() { return Client::Ins ? Client::Ins->Game() : nullptr; }

} // namespace

// ---------------------------------------------------------------- shared entrance and buttons

void LevelDialogBase::Awake() { SUtility::UI_DialogAnimation_1(transform()->GetChild(0), nullptr); }

void LevelDialogBase::Close() { BoardLinks::Back(); }

void LevelDialogBase::ToMainBoard() {
    if (LevelModule* rules = Rules()) rules->ResetLevel();
    // The dialog lies on top of the board, so the first Back takes the dialog and the second takes
    // the board under it.
    BoardLinks::Back();
    BoardLinks::Back();
    BoardLinks::ShowMainBoard();
}

void LevelDialogBase::RePlay() {
    BoardLinks::Back();
    if (LevelModule* rules = Rules()) rules->RePlayLevel();
}

void PausingDialogBase::OnEnable() {
    Utility::Ads_ShowBanner();
    engine::Time::SetTimeScale(0.0f);
}

// The time scale is global, so it must be put back here or the level would stay frozen. It returns
// to a fixed 1, not to a value remembered from OnEnable.
void PausingDialogBase::OnDisable() {
    Utility::Ads_HideBanner();
    engine::Time::SetTimeScale(1.0f);
}

// ---------------------------------------------------------------- win

void GameWinDialog::Show() { BoardLinks::OverlayDialog(TEMPLATE); }

void GameWinDialog::OnEnable() { Utility::Ads_ShowBanner(); }

void GameWinDialog::OnDisable() { Utility::Ads_HideBanner(); }

void GameWinDialog::OnUIShow(const VornUI::UIArgs& args) {
    LevelDialogBase::OnUIShow(args);
    LevelModule* rules = Rules();
    if (txtLevel && rules != nullptr)
        txtLevel->SetText(VornPlugin::LocalizedUtil::T("UI_GAMEWINDIALOG_ONUISHOW", rules->CurrentLevel));
    // If the dialog is not active at this moment, both the star animation and the rating check at
    // its end are skipped.
    if (isActiveAndEnabled()) StartCoroutine(StarSequence());
}

// Every entry of goStars takes its full wait, earned or not, so the length depends on the list and
// not on the score. With three entries and 2 stars, indexes 0 and 1 are shown, index 2 is hidden,
// and the rating check comes after 3 * 0.5 + 0.1 = 1.6 seconds.
engine::Coroutine GameWinDialog::StarSequence() {
    LevelModule* rules = Rules();
    int stars = rules != nullptr ? rules->GetStars() : 0;
    for (std::size_t i = 0; i < goStars.size(); ++i) {
        if (engine::GameObject* star = goStars[i].Get()) {
            // The enlarged scale is set before the tween starts, so the star shrinks from 2 to 1
            // as it lands.
            star->transform()->SetLocalScale(engine::Vector3::one() * STAR_FROM_SCALE);
            star->SetActive(static_cast<int>(i) < stars);
            engine::Tween::ScaleTo(star->transform(), 1.0f, STAR_TIME);
        }
        co_await engine::WaitForSeconds(STAR_TIME);
    }
    co_await engine::WaitForSeconds(PRAISE_WAIT);
    // The modules are looked up again because the client may have gone during the waits.
    GameModule* game = Economy();
    rules = Rules();
    if (game == nullptr || rules == nullptr || Client::Ins == nullptr) co_return;
    if (!game->IsAlreadyPraise && game->IsFirstPraise && rules->PlayNum >= PRAISE_MIN_PLAYS &&
        Client::Ins->Config.SupportReview) {
        // Cleared before the request opens, so a player who closes it without rating is not asked
        // again after the next win while the flag stays false. The condition needs at least 3
        // plays: PlayNum 2 fails, 3 passes.
        game->IsFirstPraise = false;
        PraiseDialog::Show();
    }
}

// The next index is read while the finished level is still loaded, then the rules are reset and
// set up, and only then does the board rebuild from them. Nothing after Close touches this
// dialog's members.
void GameWinDialog::BtnNextLevel() {
    Close();
    LevelModule* rules = Rules();
    if (rules == nullptr) return;
    int next = rules->NextLevelIndex();
    rules->ResetLevel();
    rules->InitLevel(next);
    if (GameBoard* board = GameBoard::Ins) {
        board->ResetData();
        board->InitData();
    }
}

void GameWinDialog::BtnRePlay() { RePlay(); }

void GameWinDialog::BtnToMainBoard() { ToMainBoard(); }

// ---------------------------------------------------------------- second chance

void GameFailedPreDialog::Show() { BoardLinks::OverlayDialog(TEMPLATE); }

void GameFailedPreDialog::BtnExtra() {
    // The video answers later; the Ref is tested then, so a reward that arrives after the dialog
    // has gone does nothing.
    engine::Ref<GameFailedPreDialog> self(this);
    Utility::Ads_ShowVideo(
        [self] {
            if (GameFailedPreDialog* dialog = self.Get()) dialog->OnExtraReward();
        },
        "", nullptr);
}

void GameFailedPreDialog::OnExtraReward() {
    // OnEnable froze time, and the dialog is still open here, so time must run again before the
    // board plays the undos.
    engine::Time::SetTimeScale(1.0f);
    LevelModule* rules = Rules();
    if (rules == nullptr || !rules->isAllBlocksFlyEnd()) return;
    for (int i = 0; i < LevelModule::EXTRA_REVOKE_NUM; ++i) {
        std::shared_ptr<BlockItemCommand> command = rules->Prop_Revoke(false);
        if (!command) return;
        if (GameBoard* board = GameBoard::Ins)
            board->PlayRevoke(command);
        else
            command->RevokeCommand();
    }
    Close();
}

void GameFailedPreDialog::BtnRePlay() { RePlay(); }

// Turning down the second chance ends the level and goes home; it does not return to the board.
void GameFailedPreDialog::BtnClose() { ToMainBoard(); }

// ---------------------------------------------------------------- failure

void GameFailedDialog::Show() { BoardLinks::OverlayDialog(TEMPLATE); }

void GameFailedDialog::BtnRePlay() { RePlay(); }

void GameFailedDialog::BtnToMainBoard() { ToMainBoard(); }

// ---------------------------------------------------------------- pause

void GamePauseDialog::Show() { BoardLinks::OverlayDialog(TEMPLATE); }

// Each toggle is set without notifying, then gets its listener, then its handler is called once by
// hand. That one call brings the on and off icons into line with the volume, which counts as on
// when above 0.
void GamePauseDialog::Awake() {
    PausingDialogBase::Awake();
    engine::Ref<GamePauseDialog> self(this);
    if (engine::Toggle* music = togMusic.Get()) {
        bool on = Volumes::Music() > 0.0f;
        music->SetIsOnWithoutNotify(on);
        music->onValueChanged.AddListener([self](bool isOn) {
            if (GamePauseDialog* d = self.Get()) d->togOpenMusic(isOn);
        });
        togOpenMusic(on);
    }
    if (engine::Toggle* sound = togSound.Get()) {
        bool on = Volumes::Sound() > 0.0f;
        sound->SetIsOnWithoutNotify(on);
        sound->onValueChanged.AddListener([self](bool isOn) {
            if (GamePauseDialog* d = self.Get()) d->togOpenSound(isOn);
        });
        togOpenSound(on);
    }
}

// The switch knows two levels, full and silent. Exactly one of the two icons is active afterwards,
// if both are assigned.
void GamePauseDialog::togOpenMusic(bool isOn) {
    Volumes::SetMusic(isOn ? 1.0f : 0.0f);
    if (goMusicOn) goMusicOn->SetActive(isOn);
    if (goMusicOff) goMusicOff->SetActive(!isOn);
}

void GamePauseDialog::togOpenSound(bool isOn) {
    Volumes::SetSound(isOn ? 1.0f : 0.0f);
    if (goSoundOn) goSoundOn->SetActive(isOn);
    if (goSoundOff) goSoundOff->SetActive(!isOn);
}

void GamePauseDialog::BtnContinue() { Close(); }

void GamePauseDialog::BtnRePlay() { RePlay(); }

void GamePauseDialog::BtnToMainBoard() { ToMainBoard(); }

// ---------------------------------------------------------------- rating request

void PraiseDialog::Show() { BoardLinks::OverlayDialog(TEMPLATE); }

// The flag is set as soon as the review page has been asked for, with no check that a rating was
// given. The win dialog then stops asking.
void PraiseDialog::BtnPraise() {
    BoardLinks::Review();
    if (GameModule* game = Economy()) game->IsAlreadyPraise = true;
    Close();
}

void PraiseDialog::BtnClose() { Close(); }
