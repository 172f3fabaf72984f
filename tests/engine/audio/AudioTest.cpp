/*
 * Plays short generated tones through SDL_mixer and compares what the audio classes report with
 * the mixer's own state. Each test starts from a shut-down application and an open audio device,
 * by default SDL's dummy driver, so no sound hardware is needed. Clips are built in memory as WAV
 * bytes, and one test also loads them from a temporary asset root. A looping clip takes the single
 * music stream if that is free, while one-shots and a second loop take mixer channels;
 * Audio::PlayingChannels counts both kinds.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace engine;

namespace {

// Appends the low byte first whatever the host's byte order, because WAV fields are little-endian:
// 0x1234 becomes 0x34, 0x12.
void Put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
void Put32(std::string& s, std::uint32_t v) {
    Put16(s, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(s, static_cast<std::uint16_t>(v >> 16));
}

// A mono 16-bit WAV file of a quiet tone.
std::string Wav(float seconds, int rate = 22050) {
    auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::string s = "RIFF";
    // The RIFF size leaves out the first 8 bytes of the file: 36 more header bytes follow, then 2
    // bytes per sample. One second at 22050 Hz gives 44100 data bytes and a size of 44136.
    Put32(s, 36 + samples * 2);
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, 1); // PCM
    Put16(s, 1); // mono
    Put32(s, static_cast<std::uint32_t>(rate));
    // Byte rate, then block size and bits per sample; all three must agree with 16-bit mono, 2
    // bytes a sample.
    Put32(s, static_cast<std::uint32_t>(rate * 2));
    Put16(s, 2);
    Put16(s, 16);
    s += "data";
    Put32(s, samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        auto v = static_cast<std::int16_t>(3000 * std::sin(i * 2 * 3.14159265 * 440 / rate));
        Put16(s, static_cast<std::uint16_t>(v));
    }
    return s;
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The 0 keeps a driver already chosen in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        Application::Shutdown();
        ASSERT_TRUE(Audio::Init()) << "the dummy driver opens";
    }
    void TearDown() override {
        Application::Shutdown();
        Audio::StopAll();
    }
    // The component joins an active object while it has no clip, so nothing starts by itself;
    // tests call Play when they want sound.
    static AudioSource* Source(bool loop = false, float seconds = 1.0f) {
        auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
        s->clip = AudioClip::FromBytes("tone", Wav(seconds));
        s->loop = loop;
        return s;
    }
};

TEST_F(AudioTest, PlaysAndStopsThroughTheDummyDriver) {
    AudioSource* s = Source(true);
    ASSERT_TRUE(s->clip);
    EXPECT_NEAR(s->clip->length(), 1.0f, 0.01f);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(Audio::PlayingChannels(), 1);
    // Playing again restarts on one channel, not two.
    s->Play();
    EXPECT_EQ(Audio::PlayingChannels(), 1);
    // One-shots overlap each other and the main clip.
    auto shot = AudioClip::FromBytes("shot", Wav(1.0f));
    s->PlayOneShot(shot);
    s->PlayOneShot(shot, 0.5f);
    EXPECT_EQ(s->OneShotsPlaying(), 2);
    EXPECT_EQ(Audio::PlayingChannels(), 3);
    // The application going to the background pauses every sound, and coming back resumes it.
    Application::SetPaused(true);
    // Mix_Paused(-1) counts mixer channels only, so the music stream needs its own check; together
    // they make up the 3 playing sounds.
    EXPECT_EQ(Mix_Paused(-1), 2) << "the two one-shot channels";
    EXPECT_EQ(Mix_PausedMusic(), 1) << "the looping clip, on the music stream";
    EXPECT_TRUE(s->isPlaying());
    Application::SetPaused(false);
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    s->SetVolume(0.25f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->OneShotsPlaying(), 0);
    EXPECT_EQ(Audio::PlayingChannels(), 0);

    // A short one-shot ends by itself.
    s->SetVolume(1.0f);
    s->PlayOneShot(AudioClip::FromBytes("blip", Wav(0.02f)));
    // Polls for up to 3 seconds (300 times 10 ms) for a 20 ms sound, so a slow machine passes and
    // a stuck channel fails instead of hanging.
    for (int i = 0; i < 300 && s->OneShotsPlaying() > 0; ++i) SDL_Delay(10);
    EXPECT_EQ(s->OneShotsPlaying(), 0);
}

TEST_F(AudioTest, LoopingMusicStreamsAndASecondLoopTakesAChannel) {
    AudioSource* music = Source(true, 2.0f);
    music->Play();
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(Mix_Playing(-1), 0) << "streamed, not decoded onto a channel";
    EXPECT_NEAR(music->clip->length(), 2.0f, 0.01f);
    // The first loop holds the only music stream, so this one falls back to a channel: one stream
    // plus one channel makes 2.
    AudioSource* other = Source(true);
    other->Play();
    EXPECT_TRUE(other->isPlaying());
    EXPECT_TRUE(music->isPlaying()) << "the stream stays with the first";
    EXPECT_EQ(Audio::PlayingChannels(), 2);
    music->Stop();
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_TRUE(other->isPlaying());
    other->Stop();
    EXPECT_EQ(Audio::PlayingChannels(), 0);
}

TEST_F(AudioTest, MusicAskedForWhileTheDeviceOpensStartsOnceItIsOpen) {
    Audio::Shutdown();
    Audio::OpenInBackground();
    AudioSource* music = Source(true);
    music->Play(); // returns at once, whether or not the device is open yet
    EXPECT_TRUE(music->isPlaying());
    for (int i = 0; i < 500 && Audio::Opening(); ++i) SDL_Delay(10);
    ASSERT_FALSE(Audio::Opening());
    // No frame is stepped here, so Update is called by hand to let the source start what was asked
    // for earlier.
    music->Update();
    EXPECT_TRUE(Audio::IsAvailable());
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_TRUE(music->isPlaying());
    music->Stop();
    // Shut down while still opening: closed like an open device.
    Audio::Shutdown();
    Audio::OpenInBackground();
    Audio::Shutdown();
    EXPECT_FALSE(Audio::IsAvailable());
    EXPECT_TRUE(Audio::Init());
}

TEST_F(AudioTest, AVolumeOfZeroStartsNothing) {
    AudioSource* s = Source(false);
    s->SetVolume(0.0f);
    // Three silent starts: Play and PlayOneShot at source volume 0, then a one-shot scaled by 0.
    // The non-looping Play is dropped, not kept waiting, so raising the volume to 1 starts
    // nothing.
    s->Play();
    s->PlayOneShot(s->clip);
    s->SetVolume(1.0f);
    s->PlayOneShot(s->clip, 0.0f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Audio::PlayingChannels(), 0);

    // Music at volume 0 waits without a channel and starts when the volume comes up.
    AudioSource* music = Source(true);
    music->SetVolume(0.0f);
    music->Play();
    EXPECT_EQ(Audio::PlayingChannels(), 0);
    // True with no channel in use: the looping source remembers the request until Stop withdraws
    // it.
    EXPECT_TRUE(music->isPlaying());
    music->SetVolume(1.0f);
    EXPECT_EQ(Audio::PlayingChannels(), 1);
    music->Stop();
    music->SetVolume(0.0f);
    music->SetVolume(1.0f);
    EXPECT_EQ(Audio::PlayingChannels(), 0) << "a stopped source does not start again";
}

TEST_F(AudioTest, EnabledFlagPlayOnAwakeAndDestruction) {
    GameObject* go = GameObject::Create("music");
    // Deactivated first so that clip and loop are set before the component is enabled, which is
    // what triggers the play.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = AudioClip::FromBytes("loop", Wav(0.5f));
    s->loop = true;
    go->SetActive(true); // plays on enabling
    EXPECT_TRUE(s->isPlaying());
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Audio::PlayingChannels(), 0);
    s->Play(); // refused while disabled (logged)
    s->PlayOneShot(s->clip);
    EXPECT_EQ(Audio::PlayingChannels(), 0);
    s->SetEnabled(true);
    EXPECT_TRUE(s->isPlaying());
    Object::Destroy(go);
    Application::Step(1.0f / 60);
    EXPECT_EQ(Audio::PlayingChannels(), 0);

    // From a template: the component by name with its fields.
    GameObject* other = GameObject::Create("templated");
    Component* c = TypeRegistry::AddComponent(other, "AudioSource");
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(TypeRegistry::SetField(c, "volume", Value(0.5f)));
    EXPECT_FLOAT_EQ(static_cast<AudioSource*>(c)->volume(), 0.5f);
}

TEST_F(AudioTest, ClipsLoadByResourcePathAndBadFilesGiveNothing) {
    auto root = std::filesystem::temp_directory_path() / ("audio_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "Resources/Audio");
    ASSERT_TRUE(File::WriteAtomic(root / "Resources/Audio/beep.wav", Wav(0.25f)));
    // The explicit length of 20 is needed because the literal holds zero bytes; without it the
    // string would end after five characters.
    ASSERT_TRUE(File::WriteAtomic(root / "Resources/Audio/noise.wav", std::string("RIFF\x10\0\0\0WAVEjunkjunk", 20)));
    ASSERT_TRUE(File::WriteAtomic(root / "Resources/Audio/text.wav", "hello"));
    Paths::SetAssetRoots({root});
    Resources::UnloadAll();
    int warnings = 0;
    auto token = Log::AddListener([&](LogLevel level, const std::string&) { warnings += level != LogLevel::Info; });

    auto beep = Resources::Load<AudioClip>("Audio/beep");
    ASSERT_TRUE(beep);
    EXPECT_EQ(beep->name, "beep");
    EXPECT_NEAR(beep->length(), 0.25f, 0.01f);
    EXPECT_EQ(warnings, 0);
    EXPECT_FALSE(Resources::Load<AudioClip>("Audio/noise"));
    EXPECT_FALSE(Resources::Load<AudioClip>("Audio/text"));
    EXPECT_FALSE(Resources::Load<AudioClip>("Audio/missing"));
    // One line per failed load: noise, text and missing.
    EXPECT_EQ(warnings, 3);
    std::string error;
    EXPECT_FALSE(AudioClip::FromBytes("x", "", &error));
    EXPECT_FALSE(error.empty());

    // The listener writes to a local variable, so it must go before the test returns.
    Log::RemoveListener(token);
    Resources::UnloadAll();
    Paths::ResetAssetRoots();
    std::filesystem::remove_all(root);
}

TEST_F(AudioTest, WithoutADeviceEverythingStaysSilentAfterOneLine) {
    Audio::Shutdown();
    const char* before = getenv("SDL_AUDIODRIVER");
    // Copied because the setenv below may invalidate the pointer from getenv.
    std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    int lines = 0;
    auto token = Log::AddListener([&](LogLevel level, const std::string&) { lines += level != LogLevel::Info; });

    EXPECT_FALSE(Audio::Init());
    EXPECT_FALSE(Audio::Init());
    auto clip = AudioClip::FromBytes("tone", Wav(0.5f));
    ASSERT_TRUE(clip) << "kept undecoded";
    EXPECT_EQ(clip->length(), 0.0f);
    auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
    s->clip = clip;
    s->Play();
    s->PlayOneShot(clip);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Audio::PlayingChannels(), 0);
    // Two failed Init calls, Play and PlayOneShot together log once, so a machine without sound
    // does not flood the log.
    EXPECT_EQ(lines, 1);
    Log::RemoveListener(token);

    // A device that comes later decodes the kept clip on its first use.
    setenv("SDL_AUDIODRIVER", saved.empty() ? "dummy" : saved.c_str(), 1);
    Audio::Shutdown();
    ASSERT_TRUE(Audio::Init());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
}

} // namespace
