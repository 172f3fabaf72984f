// The dialogs that stand over the game board at the end of a level or when the player pauses:
// the win dialog, the second chance at the first loss, the failure at a further loss, the pause
// dialog and the request for a store rating. Each opens over the current page with a dim blocker
// and drops in from above when shown (the tweeners on its template's root).
#pragma once

#include "ui/UIBehaviour.h"

#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class GameObject;
class Text;
class Toggle;
} // namespace engine

// What the level dialogs share: closing, going home and dealing the level anew.
class LevelDialogBase : public VornUI::UIBehaviour {
public:
    // The shared entrance: the first child drops in from one screen height above.
    void Awake() override;

protected:
    // Closes this dialog (with its blocker).
    static void Close();
    // Ends the level and goes home: reset, close the dialog, close the board, show the menu.
    static void ToMainBoard();
    // Closes the dialog and deals the level anew.
    static void RePlay();
};

// A dialog that stops the level while it is shown: time scale 0, banner up.
class PausingDialogBase : public LevelDialogBase {
public:
    void OnEnable() override;
    void OnDisable() override;
};

class GameWinDialog : public LevelDialogBase {
public:
    static constexpr const char* TEMPLATE = "UI/Menu/GameWinDialog";
    static constexpr float STAR_TIME = 0.5f;
    static constexpr float STAR_FROM_SCALE = 2.0f;
    static constexpr float PRAISE_WAIT = 0.1f;
    static constexpr int PRAISE_MIN_PLAYS = 3;

    static void Show();

    void OnEnable() override;
    void OnDisable() override;
    void OnUIShow(const VornUI::UIArgs& args) override;

    void BtnNextLevel();
    void BtnRePlay();
    void BtnToMainBoard();

    std::vector<engine::Ref<engine::GameObject>> goStars;
    engine::Ref<engine::Text> txtLevel;

private:
    engine::Coroutine StarSequence();
};

class GameFailedPreDialog : public PausingDialogBase {
public:
    static constexpr const char* TEMPLATE = "UI/Menu/GameFailedPreDialog";

    static void Show();

    void BtnExtra();
    void BtnRePlay();
    void BtnClose();

    // After the rewarded video was watched to the end: up to three free undos.
    void OnExtraReward();
};

class GameFailedDialog : public PausingDialogBase {
public:
    static constexpr const char* TEMPLATE = "UI/Menu/GameFailedDialog";

    static void Show();

    void BtnRePlay();
    void BtnToMainBoard();
};

class GamePauseDialog : public PausingDialogBase {
public:
    static constexpr const char* TEMPLATE = "UI/Menu/GamePauseDialog";

    static void Show();

    void Awake() override;

    void BtnContinue();
    void BtnRePlay();
    void BtnToMainBoard();
    void togOpenMusic(bool isOn);
    void togOpenSound(bool isOn);

    engine::Ref<engine::Toggle> togMusic;
    engine::Ref<engine::Toggle> togSound;
    engine::Ref<engine::GameObject> goMusicOn;
    engine::Ref<engine::GameObject> goMusicOff;
    engine::Ref<engine::GameObject> goSoundOn;
    engine::Ref<engine::GameObject> goSoundOff;
};

class PraiseDialog : public LevelDialogBase {
public:
    static constexpr const char* TEMPLATE = "UI/Menu/PraiseDialog";

    static void Show();

    void BtnPraise();
    void BtnClose();
};
