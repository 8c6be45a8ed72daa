// The dumps a page's test hook reads from the game running in it: the same JSON lines a
// script prints, and the script's line errors as {"error":...} instead of an exit.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/App.h"
#include "platform/store/SettingsStore.h"

namespace {

std::string ScriptOutput(App& p_oApp, const std::string& p_sScript) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunScenarioText(p_sScript, p_oApp), 0) << p_sScript;
    return testing::internal::GetCapturedStdout();
}

void Steps(App& p_oApp, int p_nFrames) {
    for (int i = 0; i < p_nFrames; ++i)
        p_oApp.Engine().Step(1.0f / 60.0f);
}

TEST(DumpRunning, GivesTheScriptsLinesForTheRunningGame) {
    App oApp(std::make_unique<tt::MemoryStore>(), 7);
    oApp.UseScriptedAds();
    oApp.Store().SetInt("qz_game_mode", 1);
    oApp.Store().SetInt("qz_cl", 3);
    oApp.NewRun("GameScene");
    Steps(oApp, 240);
    EXPECT_EQ(DumpRunning(oApp, "store") + "\n", ScriptOutput(oApp, "dump store\n"));

    const std::string sGame = DumpRunning(oApp, "game");
    EXPECT_EQ(sGame.rfind("{\"state\":", 0), 0u) << sGame;
    EXPECT_NE(sGame.find("\"level\":3"), std::string::npos) << sGame;
    EXPECT_NE(sGame.find("\"tiles\":[["), std::string::npos) << sGame;
    EXPECT_NE(DumpRunning(oApp, "node ButtonPause").find("\"name\":\"ButtonPause\""), std::string::npos);
    EXPECT_NE(DumpRunning(oApp, "  scene ").find("\"scene\":\"GameScene\""), std::string::npos);
}

TEST(DumpRunning, AnswersWhatAScriptRefusesWithItsError) {
    App oApp(std::make_unique<tt::MemoryStore>(), 7);
    oApp.UseScriptedAds();
    oApp.NewRun("MenuScene");
    Steps(oApp, 10);
    const struct {
        const char* m_sWhat;
        const char* m_sReply;
    } arCases[] = {
        {"game", R"({"error":"the game scene is not running"})"},
        {"node NoSuchNode", R"({"error":"no node named NoSuchNode"})"},
        {"ui 4/x", R"({"error":"not a ui path (child positions joined by '/'): '4/x'"})"},
    };
    for (const auto& oCase : arCases) {
        EXPECT_EQ(DumpRunning(oApp, oCase.m_sWhat), oCase.m_sReply) << oCase.m_sWhat;
    }
    // What the script itself says of a line it refuses before running anything.
    for (const char* sWhat : {"weather", "", "store extra"}) {
        testing::internal::CaptureStderr();
        App oScriptApp(std::make_unique<tt::MemoryStore>(), 7);
        EXPECT_EQ(RunScenarioText("dump " + std::string(sWhat) + "\n", oScriptApp), 2) << sWhat;
        std::string sSaid = testing::internal::GetCapturedStderr();
        ASSERT_EQ(sSaid.rfind("line 1: ", 0), 0u) << sSaid;
        sSaid = sSaid.substr(8, sSaid.size() - 9);  // without "line 1: " and the line break
        EXPECT_EQ(DumpRunning(oApp, sWhat), R"({"error":")" + sSaid + R"("})") << sWhat;
    }
    // The game goes on undisturbed.
    EXPECT_NE(DumpRunning(oApp, "scene").find("\"scene\":\"MenuScene\""), std::string::npos);
}

}  // namespace
