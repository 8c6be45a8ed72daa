#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "levels/Constants.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Services.h"
#include "platform/scene/Engine.h"
#include "platform/store/SettingsStore.h"
#include "progress/Singleton.h"
#include "scenes/CrossScene.h"
#include "shell/SceneController.h"
#include "shell/SettingManager.h"

// Remembers what reached the audio device.
class RecordingAudioOutput final : public tt::IAudioOutput {
public:
    struct Voice {
        std::string m_sClip;
        bool m_bLoop;
        float m_fVolume;
        float m_fPitch;
        bool m_bMute;
        bool m_bStopped = false;
    };

    VoiceId Play(const tt::ClipRef& p_pClip, bool p_bLoop, float p_fVolume, float p_fPitch,
                 bool p_bMute) override {
        m_vVoices.push_back({p_pClip ? p_pClip->m_sName : "", p_bLoop, p_fVolume, p_fPitch, p_bMute});
        return m_vVoices.size();
    }
    void Stop(VoiceId p_nVoice) override {
        if (p_nVoice >= 1 && p_nVoice <= m_vVoices.size()) m_vVoices[p_nVoice - 1].m_bStopped = true;
    }
    void SetVolume(VoiceId p_nVoice, float p_fVolume, bool p_bMute) override {
        if (p_nVoice >= 1 && p_nVoice <= m_vVoices.size()) {
            m_vVoices[p_nVoice - 1].m_fVolume = p_fVolume;
            m_vVoices[p_nVoice - 1].m_bMute = p_bMute;
        }
    }
    size_t CountOf(const std::string& p_sClip) const {
        size_t n = 0;
        for (const auto& v : m_vVoices)
            n += v.m_sClip == p_sClip ? 1 : 0;
        return n;
    }

    std::vector<Voice> m_vVoices;
};

// A clip of the given length, for tests that care about timing only.
inline tt::ClipRef TestClip(const std::string& p_sName, float p_fSeconds, int p_nRate = 1000) {
    auto pClip = std::make_shared<tt::AudioClip>();
    pClip->m_sName = p_sName;
    pClip->m_nSampleRate = p_nRate;
    pClip->m_vSamples.assign(static_cast<size_t>(p_fSeconds * static_cast<float>(p_nRate) + 0.5f), 0.25f);
    return pClip;
}

// A scene's stand-in controller: uncovers the scene after a number of frames (on its
// first frame with 0; never with a negative count) and may start a music clip.
class FakeSceneController final : public tt::Component {
public:
    FakeSceneController(int p_nHideAfterFrames, tt::ClipRef p_pMusic)
        : m_nHideAfter(p_nHideAfterFrames), m_pMusic(std::move(p_pMusic)) {}
    void Start() override {
        if (m_pMusic) {
            if (SettingManager* p = SettingManager::Instance()) p->PlayMusic(m_pMusic, 1.0f);
        }
        Tick();
    }
    void Update(float) override {
        if (m_nFrames > 0) Tick();
        ++m_nFrames;
    }

private:
    void Tick() {
        if (m_nHideAfter >= 0 && m_nFrames == m_nHideAfter) {
            if (SceneController* p = SceneController::Instance()) p->HideFade();
        }
    }
    int m_nHideAfter;
    tt::ClipRef m_pMusic;
    int m_nFrames = 0;
};

// A headless run of the app shell: memory store, fixed date, seeded random source, a
// recording audio output and an engine with small test scenes:
//   "Start"  the cross-scene root and nothing else
//   "Next"   uncovers on its first frame and starts "next_music"
//   "Slow"   never uncovers by itself
//   "Late"   uncovers 20 frames after its first
class ShellFixture : public ::testing::Test {
protected:
    static constexpr float DT = 1.0f / 60.0f;

    void SetUp() override {
        tt::SetAudioOutput(&m_oAudio);
        ResetAllSingletons();
        m_pEngine = std::make_unique<tt::Engine>();
        m_pEngine->RegisterScene("Start", [](tt::Node& r) { BuildCrossSceneObjects(r); });
        AddScene("Next", 0, m_pNextMusic);
        AddScene("Slow", -1, nullptr);
        AddScene("Late", 20, nullptr);
    }
    void TearDown() override {
        m_pEngine.reset();
        ResetAllSingletons();
        tt::SetAudioOutput(nullptr);
    }

    void AddScene(const std::string& p_sName, int p_nHideAfter, tt::ClipRef p_pMusic) {
        m_pEngine->RegisterScene(p_sName, [this, p_sName, p_nHideAfter, p_pMusic](tt::Node& r) {
            ++m_mLoads[p_sName];
            r.CreateChild("Controller")->AddComponent<FakeSceneController>(p_nHideAfter, p_pMusic);
        });
    }

    // Loads "Start" and runs its first frame.
    void StartShell() {
        m_pEngine->LoadScene("Start");
        Step();
    }
    void Step(int p_nFrames = 1, float p_fDelta = DT) {
        for (int i = 0; i < p_nFrames; ++i)
            m_pEngine->Step(p_fDelta);
    }
    SceneController& Controller() {
        SceneController* p = SceneController::Instance();
        EXPECT_NE(p, nullptr);
        return *p;
    }
    SettingManager& Settings() {
        SettingManager* p = SettingManager::Instance();
        EXPECT_NE(p, nullptr);
        return *p;
    }
    // Steps until the controller reaches the state (at most p_nMax frames); the number of
    // frames stepped, or -1.
    int StepUntil(SceneController::STATE p_eState, int p_nMax = 200) {
        for (int i = 1; i <= p_nMax; ++i) {
            Step();
            if (Controller().State() == p_eState) return i;
        }
        return -1;
    }

    tt::MemoryStore m_oStore;
    tt::SeededRandom m_oRandom{7};
    tt::FixedDateSource m_oDate{tt::LocalDate{2024, 5, 17}};
    tt::ServicesScope m_oServices{&m_oStore, &m_oRandom, &m_oDate};
    RecordingAudioOutput m_oAudio;
    tt::ClipRef m_pNextMusic = TestClip("next_music", 4.0f);
    std::map<std::string, int> m_mLoads;
    std::unique_ptr<tt::Engine> m_pEngine;
};
