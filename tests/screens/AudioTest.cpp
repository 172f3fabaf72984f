/*
 * Runs the players, the shared volumes and the sound helpers on live objects. The fixture gives a
 * test its own preferences folder and a started audio system, and players are then built under a
 * preference key. Stored preferences are the state that links the steps: a restart is played by
 * reading them again and making new players. What sounds is judged by the source's one-shot count
 * and its current clip, not by listening.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/io/Paths.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Resources.h"
#include "engine/ui/Toggle.h"
#include "screens/audio/AudioManager.h"
#include "screens/audio/Volumes.h"
#include "screens/common/HelpersRegistration.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace engine;

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument, 0, keeps a driver the environment already names. SDL reads the
        // variable when its audio starts, so it has to be set before Audio::Init.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        RegisterScreenHelperTypes();
        // The seed is shared by the tests of one run, so it is the test name that keeps their
        // folders apart.
        dir = std::filesystem::temp_directory_path() /
              ("stack_audio_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by a run that broke off would bring its stored volumes into this test.
        std::filesystem::remove_all(dir);
        // The path comes before Reload, which would otherwise read the preferences of the folder
        // used before.
        Paths::SetPersistentDataPath(dir);
        PlayerPrefs::Reload();
        ASSERT_TRUE(Audio::Init()) << "the dummy sound driver is needed";
        click = Resources::Load<AudioClip>("Audio/click");
        ASSERT_NE(click, nullptr);
    }
    void TearDown() override {
        Application::Shutdown();
        Audio::StopAll();
        // PlayerPrefs is static and outlives the fixture, so its values are cleared as well as the
        // folder.
        PlayerPrefs::DeleteAll();
        std::filesystem::remove_all(dir);
    }

    // A player on its own object, reading its volume as the scene's players do when created.
    static AudioPlayer* Player(const std::string& key, bool loop) {
        GameObject* g = GameObject::Create(key);
        // The object stays inactive while it is put together, so the player comes to life at
        // SetActive(true) with its source and saveKey in place.
        g->SetActive(false);
        AudioSource* source = g->AddComponent<AudioSource>();
        source->loop = loop;
        source->playOnAwake = false;
        AudioPlayer* p = g->AddComponent<AudioPlayer>();
        p->saveKey = key;
        g->SetActive(true);
        return p;
    }

    std::filesystem::path dir;
    std::shared_ptr<AudioClip> click;
};

// Music is stored at 0 and effects at 0.25, while the voice volume is never set and must come back
// as the default 1. The zero matters: it must not be taken for a missing value.
TEST_F(AudioTest, VolumesSurviveARestartThroughThePreferences) {
    AudioPlayer* music = Player("MusicVol", true);
    AudioPlayer* sfx = Player("SfxVol", false);
    AudioPlayer* voice = Player("VoiceVol", false);
    EXPECT_FLOAT_EQ(music->Vol(), 1.0f);
    music->SetVol(0.0f);
    sfx->SetVol(0.25f);
    EXPECT_FLOAT_EQ(voice->Vol(), 1.0f);
    EXPECT_FLOAT_EQ(sfx->Source()->volume(), 0.25f);

    // A new run: the preferences are read again from their file.
    Application::Shutdown();
    PlayerPrefs::Reload();
    EXPECT_FLOAT_EQ(Player("MusicVol", true)->Vol(), 0.0f);
    EXPECT_FLOAT_EQ(Player("SfxVol", false)->Vol(), 0.25f);
    EXPECT_FLOAT_EQ(Player("VoiceVol", false)->Vol(), 1.0f);
}

// The pause dialog and the main menu share one record of the volumes: a switch thrown where no player
// is on screen is what the scene's players read later, and what the other screen shows.
TEST_F(AudioTest, TheVolumesAgreeWithAndWithoutTheScenePlayers) {
    Volumes::SetMusic(0.0f); // no audio manager: a screen shown on its own
    Volumes::SetSound(0.5f);
    EXPECT_FLOAT_EQ(Volumes::Music(), 0.0f);
    EXPECT_FLOAT_EQ(Player("MusicVol", true)->Vol(), 0.0f);
    EXPECT_FLOAT_EQ(Player("SfxVol", false)->Vol(), 0.5f);
    Volumes::SetMusic(7.0f); // out of range: clamped
    EXPECT_FLOAT_EQ(Volumes::Music(), 1.0f);
    // After this the checks pass only if the clamped 1 and the 0.5 had reached the stored
    // preferences.
    PlayerPrefs::Reload();
    EXPECT_FLOAT_EQ(Volumes::Music(), 1.0f) << "the choice survives a restart";
    EXPECT_FLOAT_EQ(Volumes::Sound(), 0.5f);
}

TEST_F(AudioTest, AMutedPlayerStartsNothingUntilItsVolumeIsRaised) {
    // Stored before the player is made, because the player takes its volume from the preferences
    // when it is created.
    PlayerPrefs::SetFloat("SfxVol", 0.0f);
    AudioPlayer* sfx = Player("SfxVol", false);
    sfx->Play(click);
    sfx->Play("Audio/click");
    EXPECT_EQ(sfx->Source()->OneShotsPlaying(), 0);
    EXPECT_EQ(Audio::PlayingChannels(), 0);
    // Raising the volume does not bring back the two refused calls: after one more Play the count
    // is 1, not 3.
    sfx->SetVol(1.0f);
    sfx->Play(click);
    EXPECT_EQ(sfx->Source()->OneShotsPlaying(), 1);
}

// Effects run as one-shots, so two calls add up to 2. Music sits on the source as its clip, so a
// second song replaces the first and the one-shot count stays 0.
TEST_F(AudioTest, EffectsOverlapWhileMusicSwitchesClips) {
    AudioPlayer* sfx = Player("SfxVol", false);
    sfx->Play(click);
    sfx->Play("Audio/GetCoin");
    EXPECT_EQ(sfx->Source()->OneShotsPlaying(), 2);

    AudioPlayer* music = Player("MusicVol", true);
    music->Play("Audio/Music_1");
    auto first = music->Source()->clip;
    ASSERT_NE(first, nullptr);
    music->Play("Audio/Game_Win");
    EXPECT_NE(music->Source()->clip, first);
    EXPECT_TRUE(music->Source()->isPlaying());
    EXPECT_EQ(music->Source()->OneShotsPlaying(), 0);
    // A path that loads nothing plays nothing and keeps what sounds.
    music->Play("Audio/NoSuchSong");
    EXPECT_TRUE(music->Source()->isPlaying());
}

TEST_F(AudioTest, AVideoSilencesMusicThatWasOnAndLeavesMusicThatWasOff) {
    GameObject* g = GameObject::Create("AudioManager");
    AudioManager* manager = g->AddComponent<AudioManager>();
    manager->MusicPlayer = Player("MusicVol", true);
    manager->MusicList = {"Audio/Music_1"};

    // musicIsOn notes whether music was audible when the video began, and the cancel restores the
    // volume only then: here 1, 0, 1.
    manager->VideoPlayStart();
    EXPECT_TRUE(manager->musicIsOn);
    EXPECT_FLOAT_EQ(manager->MusicPlayer->Vol(), 0.0f);
    // Stored at once: a run that ends during the video starts the next one muted.
    PlayerPrefs::Reload();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicVol", 1.0f), 0.0f);
    manager->VideoPlayCancel();
    EXPECT_FLOAT_EQ(manager->MusicPlayer->Vol(), 1.0f);
    EXPECT_TRUE(manager->MusicPlayer->Source()->isPlaying());

    // Second round with music already at 0: the cancel must leave it there.
    manager->MusicPlayer->SetVol(0.0f);
    manager->VideoPlayStart();
    EXPECT_FALSE(manager->musicIsOn);
    manager->VideoPlayCancel();
    EXPECT_FLOAT_EQ(manager->MusicPlayer->Vol(), 0.0f);
}

TEST_F(AudioTest, TheRandomMusicPickCoversTheWholeListAndMayRepeat) {
    // A fixed seed repeats the same draws, so the bounds below cannot fail by chance.
    AudioManager::SeedRandom(11);
    int seen[3] = {0, 0, 0};
    int repeats = 0, last = -1;
    for (int i = 0; i < 300; ++i) {
        int pick = AudioManager::PickIndex(3);
        ASSERT_GE(pick, 0);
        ASSERT_LT(pick, 3);
        ++seen[pick];
        // The first draw cannot count as a repeat, since last starts at -1 and picks are 0 to 2.
        repeats += pick == last ? 1 : 0;
        last = pick;
    }
    // Each of three picks holds about a third: far from 0 with 300 draws.
    for (int n : seen) EXPECT_GT(n, 60);
    EXPECT_GT(repeats, 0);
    // An empty list has no valid index, so the answer is -1.
    EXPECT_EQ(AudioManager::PickIndex(0), -1);
}

TEST_F(AudioTest, ClickAndShowSoundsGoToTheEffectsPlayer) {
    GameObject* g = GameObject::Create("AudioManager");
    AudioManager* manager = g->AddComponent<AudioManager>();
    AudioPlayer* sfx = Player("SfxVol", false);
    manager->SfxPlayer = sfx;

    GameObject* button = GameObject::Create("Button");
    PointerEventData e;
    button->AddComponent<AutoAudioBtn>()->OnPointerDown(e);
    EXPECT_EQ(sfx->Source()->OneShotsPlaying(), 0);
    button->GetComponent<AutoAudioBtn>()->OnPointerClick(e);
    EXPECT_EQ(sfx->Source()->OneShotsPlaying(), 1);

    GameObject* panel = GameObject::Create("Panel");
    panel->SetActive(false);
    // The clip is set while the panel is hidden, so the first show already has it.
    panel->AddComponent<PlaySfxOnShow>()->clip = "Audio/GetCoin";
    panel->SetActive(true);
    panel->SetActive(false);
    panel->SetActive(true);
    // One click plus two shows make 3; hiding the panel in between adds nothing.
    EXPECT_EQ(sfx->Source()->OneShotsPlaying(), 3);
}

TEST_F(AudioTest, SwitchPicturesFollowTheToggleFromItsFirstChange) {
    GameObject* g = GameObject::Create("Switch");
    g->SetActive(false);
    Toggle* toggle = g->AddComponent<Toggle>();
    GameObject* on = GameObject::Create("On", g->transform());
    GameObject* off = GameObject::Create("Off", g->transform());
    SettingToggle* st = g->AddComponent<SettingToggle>();
    st->onNode = on;
    st->offNode = off;
    g->SetActive(true);
    // Nothing at creation: both keep the template's state.
    EXPECT_TRUE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    toggle->SetIsOn(false);
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    toggle->SetIsOn(true);
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    // A switch picture component removed before its toggle leaves no listener behind.
    Object::DestroyImmediate(st);
    // A listener left behind would show the off picture again here.
    toggle->SetIsOn(false);
    EXPECT_FALSE(off->activeSelf());
}
