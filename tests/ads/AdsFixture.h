#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsController.h"
#include "ads/AdvertWait.h"
#include "levels/Constants.h"
#include "platform/ads/ScriptedAds.h"
#include "platform/core/Date.h"
#include "platform/core/Services.h"
#include "platform/scene/Engine.h"
#include "platform/store/SettingsStore.h"
#include "progress/Singleton.h"

// Remembers every outcome it hears and whether a frame was being stepped at the time.
struct RecordingListener {
    std::vector<VIDEO_TYPE> m_vHeard;
    std::vector<bool> m_vInsideFrame;

    BaseEventDelegate Delegate() {
        return [this](VIDEO_TYPE p_eType) {
            m_vHeard.push_back(p_eType);
            const tt::Engine* pEngine = tt::Engine::Current();
            m_vInsideFrame.push_back(pEngine != nullptr && pEngine->InsideFrame());
        };
    }
};

// An advert controller over the scripted services, with a memory store, a seeded random
// source and an engine running an empty scene (the services' events wait for its frames).
class AdsFixture : public ::testing::Test {
protected:
    static constexpr float DT = 1.0f / 60.0f;

    void SetUp() override {
        ResetAllSingletons();
        AdvertWait::Reset();
        m_pScope = std::make_unique<tt::ServicesScope>(&m_oStore, &m_oRandom, &m_oDate);
        tt::AdServices::Set(&m_oAds.Primary(), &m_oAds.Fallback());
        m_pEngine = std::make_unique<tt::Engine>();
        m_pEngine->RegisterScene("Empty", [](tt::Node&) {});
        m_pEngine->LoadScene("Empty");
    }
    void TearDown() override {
        m_pEngine.reset();
        ResetAllSingletons();
        tt::AdServices::Set(nullptr, nullptr);
        m_pScope.reset();
        AdvertWait::Reset();
    }

    AdsController& Ads() { return *AdsController::Instance(); }

    // Init, then a listener registered as a shop registers its own.
    AdsController& InitWithListener() {
        Ads().Init();
        Ads().OnVideoFinished = m_oListener.Delegate();
        return Ads();
    }

    // What the services reported reaches the game: the next frame boundary.
    void Step(int p_nFrames = 1) {
        for (int i = 0; i < p_nFrames; ++i)
            m_pEngine->Step(DT);
    }

    tt::MemoryStore m_oStore;
    tt::SeededRandom m_oRandom{1};
    tt::FixedDateSource m_oDate{tt::LocalDate{2026, 3, 1}};
    std::unique_ptr<tt::ServicesScope> m_pScope;
    tt::ScriptedAds m_oAds;
    std::unique_ptr<tt::Engine> m_pEngine;
    RecordingListener m_oListener;
};
