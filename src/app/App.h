#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ads/HouseAds.h"
#include "platform/ads/ScriptedAds.h"
#include "platform/core/Date.h"
#include "platform/core/Random.h"
#include "platform/scene/Engine.h"
#include "platform/store/SettingsStore.h"

// One application process: the store, the random source, the date and the running
// engine with every scene registered. NewRun starts the application afresh, as a new
// process would (process-wide single objects forgotten, the store kept).
class App {
public:
    App(std::unique_ptr<tt::ISettingsStore> p_pStore, uint64_t p_nSeed);
    ~App();

    void NewRun(const std::string& p_sScene);
    tt::Engine& Engine() { return *m_pEngine; }
    tt::ISettingsStore& Store() { return *m_pStore; }
    tt::SeededRandom& Random() { return m_oRandom; }
    // From now on the device reports this date instead of the system clock.
    void SetDate(const tt::LocalDate& p_oDate);

    // The advertising services of the process (kept across new runs, like the device):
    // scripted ones that a test or scenario drives, or our own house adverts. Until one
    // is chosen no advert is ever available.
    void UseScriptedAds();
    void UseHouseAds(tt::AdFill p_eFill, uint64_t p_nSeed);
    tt::ScriptedAds* ScriptedAds() { return m_pScriptedAds.get(); }
    tt::HouseAds* HouseAds() { return m_pHouseAds.get(); }

private:
    std::unique_ptr<tt::ISettingsStore> m_pStore;
    tt::SeededRandom m_oRandom;
    tt::SystemDateSource m_oSystemDate;
    std::unique_ptr<tt::FixedDateSource> m_pFixedDate;
    // Before the engine: its objects (a house advert's card) may still report to them.
    std::unique_ptr<tt::ScriptedAds> m_pScriptedAds;
    std::unique_ptr<tt::HouseAds> m_pHouseAds;
    std::unique_ptr<tt::Engine> m_pEngine;
};

// Runs a scenario script headless; returns the process exit status.
int RunScenario(const std::string& p_sPath, App& p_oApp);
// Runs the text of a script (as RunScenario does once the file is read). With p_nMaxFrames
// not negative the run steps at most that many frames in all and then stops with status 1
// (a fuzzer runs many short scripts).
int RunScenarioText(std::string_view p_sScript, App& p_oApp, int64_t p_nMaxFrames = -1);
// The JSON line a script's "dump WHAT" prints ("game", "store", "node NAME", ...), for an
// application already running in a window or a page; what the script would call a line
// error comes back as {"error":MESSAGE}.
std::string DumpRunning(App& p_oApp, const std::string& p_sWhat);
