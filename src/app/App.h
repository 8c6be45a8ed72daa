#pragma once
#include <cstdint>
#include <memory>
#include <string>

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

private:
    std::unique_ptr<tt::ISettingsStore> m_pStore;
    tt::SeededRandom m_oRandom;
    tt::SystemDateSource m_oSystemDate;
    std::unique_ptr<tt::FixedDateSource> m_pFixedDate;
    std::unique_ptr<tt::Engine> m_pEngine;
};

// Runs a scenario script headless; returns the process exit status.
int RunScenario(const std::string& p_sPath, App& p_oApp);
