/*
 * Owns what one process of the game needs and publishes it through process-wide service pointers,
 * which point into members of App and are therefore set after those members exist and cleared when
 * it ends. A new run swaps the engine and the single objects, while store, random source, date and
 * adverts stay.
 */
#include "app/App.h"

#include "ads/AdvertWait.h"
#include "ads/HouseAdCards.h"

#include "levels/Constants.h"
#include "platform/core/Services.h"
#include "progress/Singleton.h"
#include "scenes/Scenes.h"

App::App(std::unique_ptr<tt::ISettingsStore> p_pStore, uint64_t p_nSeed)
    : m_pStore(std::move(p_pStore)), m_oRandom(p_nSeed) {
    tt::Services::SetStore(m_pStore.get());
    tt::Services::SetRandom(&m_oRandom);
    tt::Services::SetDate(&m_oSystemDate);
}

App::~App() {
    // The engine goes first, while the services its objects may still call are set.
    m_pEngine.reset();
    ResetAllSingletons();
    tt::AdServices::Set(nullptr, nullptr);
    tt::Services::SetStore(nullptr);
    tt::Services::SetRandom(nullptr);
    tt::Services::SetDate(nullptr);
}

void App::NewRun(const std::string& p_sScene) {
    m_pEngine.reset();
    ResetAllSingletons();
    AdvertWait::Reset();
    m_pEngine = std::make_unique<tt::Engine>();
    RegisterAllScenes(*m_pEngine);
    m_pEngine->LoadScene(p_sScene);
}

void App::SetDate(const tt::LocalDate& p_oDate) {
    if (m_pFixedDate) {
        m_pFixedDate->Set(p_oDate);
    } else {
        m_pFixedDate = std::make_unique<tt::FixedDateSource>(p_oDate);
    }
    tt::Services::SetDate(m_pFixedDate.get());
}

void App::UseScriptedAds() {
    // Detached before the old adverts are destroyed, so that the services do not point at freed
    // objects.
    tt::AdServices::Set(nullptr, nullptr);
    m_pHouseAds.reset();
    m_pScriptedAds = std::make_unique<tt::ScriptedAds>();
    tt::AdServices::Set(&m_pScriptedAds->Primary(), &m_pScriptedAds->Fallback());
}

void App::UseHouseAds(tt::AdFill p_eFill, uint64_t p_nSeed) {
    tt::AdServices::Set(nullptr, nullptr);
    m_pScriptedAds.reset();
    m_pHouseAds = MakeHouseAds(p_eFill, p_nSeed);
    tt::AdServices::Set(&m_pHouseAds->Primary(), &m_pHouseAds->Fallback());
}
