// The scenario runner: a headless script of commands, one per line, printing one JSON
// object per "dump". See docs/scenarios.md for the commands and fields.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include "ads/AdsController.h"
#include "app/App.h"
#include "app/Json.h"
#include "app/Screenshot.h"
#include "levels/Constants.h"
#include "levels/Maps.h"
#include "levels/Quests.h"
#include "menu/MenuSceneController.h"
#include "platform/ui/Widgets.h"
#include "play/Autoplay.h"
#include "play/GameSceneController.h"
#include "progress/MissionManager.h"
#include "progress/PlayerRole.h"
#include "scenes/Scenes.h"
#include "shell/SceneController.h"
#include "shell/SettingManager.h"

namespace {

// The scene part of the stand-in listener of "ads request reward": there is none.
class ScenarioListener final : public tt::Component {
public:
    void OnVideoFinished(VIDEO_TYPE) {}
};

struct LineError {
    std::string m_sMessage;
};
struct WaitFailed {
    std::string m_sMessage;
};

class ScenarioRunner {
public:
    explicit ScenarioRunner(App& p_oApp) : m_oApp(p_oApp) {}

    int Run(std::istream& p_oInput) {
        std::string sLine;
        int nLine = 0;
        while (std::getline(p_oInput, sLine)) {
            ++nLine;
            if (!sLine.empty() && sLine.back() == '\r') sLine.pop_back();
            const std::string sTrimmed = Trim(StripComment(sLine));
            if (sTrimmed.empty()) continue;
            m_sRawLine = sLine;
            try {
                Execute(sTrimmed);
                // Between two lines no frame is running: what the advert services
                // reported meanwhile reaches the game now, as it would before a frame.
                if (m_bStarted) m_oApp.Engine().RunPosted();
            } catch (const LineError& e) {
                std::cerr << "line " << nLine << ": " << e.m_sMessage << "\n";
                return 2;
            } catch (const WaitFailed& e) {
                std::cerr << "line " << nLine << ": " << e.m_sMessage << "\n";
                return 1;
            }
        }
        return 0;
    }

private:
    static std::string StripComment(const std::string& p_sLine) {
        // set-board and store-text carry free text; only a '#' that starts a word starts a
        // comment, so "#" inside a text value (as in stored records) is kept.
        const std::string sTrim = Trim(p_sLine);
        if (!sTrim.empty() && sTrim[0] == '#') return "";
        if (sTrim.rfind("store-text", 0) == 0 || sTrim.rfind("type ", 0) == 0) return p_sLine;
        const size_t nAt = p_sLine.find(" #");
        return nAt == std::string::npos ? p_sLine : p_sLine.substr(0, nAt);
    }
    static std::string Trim(const std::string& p_s) {
        const size_t a = p_s.find_first_not_of(" \t");
        if (a == std::string::npos) return "";
        const size_t b = p_s.find_last_not_of(" \t");
        return p_s.substr(a, b - a + 1);
    }
    static std::vector<std::string> Words(const std::string& p_s) {
        std::istringstream oStream(p_s);
        std::vector<std::string> v;
        std::string w;
        while (oStream >> w)
            v.push_back(w);
        return v;
    }
    static int64_t ToInt(const std::string& p_s, const std::string& p_sWhat) {
        try {
            size_t n = 0;
            const long long v = std::stoll(p_s, &n);
            if (n != p_s.size()) throw std::invalid_argument(p_s);
            return v;
        } catch (...) {
            throw LineError{p_sWhat + " must be an integer, got '" + p_s + "'"};
        }
    }
    static double ToNumber(const std::string& p_s, const std::string& p_sWhat) {
        try {
            size_t n = 0;
            const double v = std::stod(p_s, &n);
            if (n != p_s.size() || !std::isfinite(v)) throw std::invalid_argument(p_s);
            return v;
        } catch (...) {
            throw LineError{p_sWhat + " must be a number, got '" + p_s + "'"};
        }
    }
    static void Arity(const std::vector<std::string>& p_v, size_t p_nMin, size_t p_nMax,
                      const char* p_sUsage) {
        if (p_v.size() - 1 < p_nMin || p_v.size() - 1 > p_nMax)
            throw LineError{std::string("usage: ") + p_sUsage};
    }

    void RequireRun() const {
        if (!m_bStarted) throw LineError{"no application is running: use 'start' first"};
    }
    GameSceneController& RequireGame() const {
        RequireRun();
        GameSceneController* pGame = GameSceneController::Instance();
        if (pGame == nullptr) throw LineError{"the game scene is not running"};
        return *pGame;
    }

    void Frame() { m_oApp.Engine().Step(m_fDelta); }

    void Execute(const std::string& p_sLine) {
        const std::vector<std::string> v = Words(p_sLine);
        const std::string& sCommand = v[0];
        if (sCommand == "seed") {
            Arity(v, 1, 1, "seed N");
            m_oApp.Random().Reseed(static_cast<uint64_t>(ToInt(v[1], "the seed")));
        } else if (sCommand == "date") {
            Arity(v, 1, 1, "date YYYY-MM-DD");
            tt::LocalDate oDate;
            if (!tt::ParseIsoDate(v[1].c_str(), oDate))
                throw LineError{"not a date (YYYY-MM-DD): '" + v[1] + "'"};
            m_oApp.SetDate(oDate);
        } else if (sCommand == "store-int") {
            Arity(v, 2, 2, "store-int KEY VALUE");
            const int64_t n = ToInt(v[2], "the value");
            if (n < INT32_MIN || n > INT32_MAX) throw LineError{"the value does not fit a 32-bit integer"};
            m_oApp.Store().SetInt(v[1], static_cast<int32_t>(n));
        } else if (sCommand == "store-text") {
            if (v.size() < 2) throw LineError{"usage: store-text KEY REST-OF-LINE"};
            const size_t nKey = p_sLine.find(v[1], sCommand.size());
            std::string sRest = p_sLine.substr(nKey + v[1].size());
            if (!sRest.empty() && (sRest[0] == ' ' || sRest[0] == '\t')) sRest.erase(0, 1);
            m_oApp.Store().SetText(v[1], sRest);
        } else if (sCommand == "store-delete") {
            Arity(v, 1, 1, "store-delete KEY");
            m_oApp.Store().DeleteKey(v[1]);
        } else if (sCommand == "start") {
            Arity(v, 0, 1, "start [SCENE]");
            const std::string sScene = v.size() > 1 ? v[1] : "IntroScene";
            if (!IsSceneName(sScene)) throw LineError{"unknown scene '" + sScene + "'"};
            m_oApp.NewRun(sScene);
            m_bStarted = true;
        } else if (sCommand == "dt") {
            Arity(v, 1, 1, "dt SECONDS");
            const double d = ToNumber(v[1], "the frame time");
            if (d < 0 || d > 60) throw LineError{"the frame time must be between 0 and 60 seconds"};
            m_fDelta = static_cast<float>(d);
        } else if (sCommand == "frames") {
            Arity(v, 1, 1, "frames N");
            RequireRun();
            const int64_t n = ToInt(v[1], "the frame count");
            if (n < 0 || n > 10000000) throw LineError{"the frame count must be between 0 and 10000000"};
            for (int64_t i = 0; i < n; ++i)
                Frame();
        } else if (sCommand == "wait") {
            Arity(v, 1, 1, "wait SECONDS");
            RequireRun();
            const double d = ToNumber(v[1], "the time");
            if (d < 0 || d > 36000) throw LineError{"the time must be between 0 and 36000 seconds"};
            Advance(d, []() { return false; });
        } else if (sCommand == "until-state") {
            Arity(v, 1, 2, "until-state NAME [MAXSECONDS]");
            RequireRun();
            const double dMax = v.size() > 2 ? ToNumber(v[2], "the time limit") : 30.0;
            if (!IsStateName(v[1])) throw LineError{"unknown state '" + v[1] + "'"};
            const std::string sWanted = v[1];
            auto fnReached = [&]() {
                GameSceneController* p = GameSceneController::Instance();
                return p != nullptr && sWanted == GameSceneController::StateName(p->State());
            };
            if (!fnReached() && !Advance(dMax, fnReached)) {
                GameSceneController* p = GameSceneController::Instance();
                const std::string sNow =
                    p != nullptr ? GameSceneController::StateName(p->State()) : "no game scene";
                throw WaitFailed{"state " + sWanted + " not reached within " + (v.size() > 2 ? v[2] : "30") +
                                 " s (state is " + sNow + ")"};
            }
        } else if (sCommand == "ads") {
            Ads(v);
        } else if (sCommand == "dump") {
            Arity(v, 1, 2, "dump store|game|scene|ads|missions|node NAME|ui PATH");
            Dump(v);
        } else if (sCommand == "tap-cell") {
            Arity(v, 2, 2, "tap-cell X Y");
            GameSceneController& oGame = RequireGame();
            const int64_t x = ToInt(v[1], "X");
            const int64_t y = ToInt(v[2], "Y");
            TileController* pTile = oGame.TileAt(static_cast<int32_t>(x), static_cast<int32_t>(y));
            if (pTile == nullptr) {
                std::cerr << "warning: no tile at (" << x << ", " << y << ")\n";
            } else if (!m_oApp.Engine().Press(pTile->GetNode())) {
                std::cerr << "warning: the tile at (" << x << ", " << y << ") is covered\n";
            }
        } else if (sCommand == "key") {
            Arity(v, 1, 1, "key up|down|left|right|confirm|escape|hint|shuffle|pause|backspace|enter");
            RequireRun();
            // Backspace and Enter belong to the field being typed into.
            if (v[1] == "backspace") {
                FocusedField().Backspace();
                return;
            }
            if (v[1] == "enter") {
                tt::TextInput& oField = FocusedField();
                if (!oField.Submit()) oField.SetFocused(false);
                return;
            }
            tt::Key eKey;
            if (!tt::ParseKey(v[1], eKey)) {
                throw LineError{
                    "unknown key '" + v[1] +
                    "' (up, down, left, right, confirm, escape, hint, shuffle, pause, backspace, enter)"};
            }
            if (!m_oApp.Engine().KeyDown(eKey)) std::cerr << "warning: nothing took the key " << v[1] << "\n";
        } else if (sCommand == "press") {
            Arity(v, 1, 1, "press NAME");
            RequireRun();
            tt::Node* pNode = m_oApp.Engine().FindNode(v[1]);
            if (pNode == nullptr) {
                std::cerr << "warning: no node named " << v[1] << "\n";
            } else if (!m_oApp.Engine().Press(pNode)) {
                std::cerr << "warning: " << v[1] << " did not take the tap (inactive or covered)\n";
            }
        } else if (sCommand == "set-board") {
            GameSceneController& oGame = RequireGame();
            oGame.SetBoard(ParseBoard(Trim(p_sLine.substr(sCommand.size()))));
        } else if (sCommand == "move-type") {
            Arity(v, 1, 1, "move-type N");
            GameSceneController& oGame = RequireGame();
            const int64_t n = ToInt(v[1], "the move type");
            if (n < 1 || n > 6) throw LineError{"the move type must be 1 to 6"};
            oGame.SetMoveType(static_cast<int32_t>(n));
        } else if (sCommand == "play-hint") {
            Arity(v, 0, 0, "play-hint");
            PlayHintPair(RequireGame());
        } else if (sCommand == "autoplay") {
            Arity(v, 1, 2, "autoplay MAXSECONDS [THINK]");
            RequireGame();
            const double dMax = ToNumber(v[1], "the time limit");
            const double dThink = v.size() > 2 ? ToNumber(v[2], "the thinking time") : 0.0;
            if (dThink < 0.0 || dThink > 60.0) throw LineError{"the thinking time must be 0 to 60 seconds"};
            Autoplayer oPlayer(dThink);
            Advance(dMax, &Autoplayer::Finished, [&]() { oPlayer.BeforeFrame(m_fDelta); });
        } else if (sCommand == "tap-ui") {
            Arity(v, 1, 1, "tap-ui PATH");
            RequireRun();
            tt::Node* pNode = UiNode(v[1]);
            if (!m_oApp.Engine().Press(pNode)) {
                std::cerr << "warning: ui node " << v[1] << " (" << pNode->Name()
                          << ") did not take the tap (inactive or covered)\n";
            }
        } else if (sCommand == "type") {
            RequireRun();
            // The rest of the line after "type" and one space, exactly: spaces count.
            const size_t nAt = m_sRawLine.find("type");
            std::string sText = m_sRawLine.substr(nAt + 4);
            if (!sText.empty() && (sText[0] == ' ' || sText[0] == '\t')) sText.erase(0, 1);
            FocusedField().Type(sText);
        } else if (sCommand == "screenshot") {
            Arity(v, 1, 1, "screenshot FILE");
            RequireRun();
            std::string sError;
            if (!SaveScreenshot(m_oApp.Engine(), v[1], sError)) {
                throw WaitFailed{"screenshot failed: " + sError};
            }
        } else {
            throw LineError{"unknown command '" + sCommand + "'"};
        }
    }

    // "ads KEY VALUE": what the scripted advertising services have, and how the showing in
    // progress ends; "ads random N" forces the advert controller's next draw.
    void Ads(const std::vector<std::string>& v) {
        if (v.size() < 2) {
            throw LineError{"usage: ads interstitial|reward|fallback|placement|random|request|finish VALUE"};
        }
        const std::string& sKey = v[1];
        auto fnChoice = [&](const std::string& p_sValue, const char* p_sYes, const char* p_sNo,
                            const std::string& p_sUsage) {
            if (p_sValue == p_sYes) return true;
            if (p_sValue == p_sNo) return false;
            throw LineError{"usage: " + p_sUsage};
        };
        auto fnScripted = [&]() -> tt::ScriptedAds& {
            tt::ScriptedAds* pAds = m_oApp.ScriptedAds();
            if (pAds == nullptr) {
                throw LineError{"'ads " + sKey +
                                "' drives the scripted adverts: run the scenario without --ads"};
            }
            return *pAds;
        };
        if (sKey == "interstitial") {
            Arity(v, 2, 2, "ads interstitial loaded|unloaded");
            const bool b = fnChoice(v[2], "loaded", "unloaded", "ads interstitial loaded|unloaded");
            fnScripted().SetInterstitialLoaded(b);
        } else if (sKey == "reward") {
            Arity(v, 2, 2, "ads reward loaded|unloaded");
            const bool b = fnChoice(v[2], "loaded", "unloaded", "ads reward loaded|unloaded");
            fnScripted().SetRewardLoaded(b);
        } else if (sKey == "fallback") {
            Arity(v, 2, 2, "ads fallback supported|unsupported");
            const bool b = fnChoice(v[2], "supported", "unsupported", "ads fallback supported|unsupported");
            fnScripted().SetFallbackSupported(b);
        } else if (sKey == "placement") {
            Arity(v, 3, 3, "ads placement NAME ready|unready");
            const bool b = fnChoice(v[3], "ready", "unready", "ads placement NAME ready|unready");
            fnScripted().SetPlacementReady(v[2], b);
        } else if (sKey == "random") {
            Arity(v, 2, 2, "ads random N");
            RequireRun();
            const int64_t n = ToInt(v[2], "the draw");
            if (n < 0 || n > 2) throw LineError{"the draw must be 0, 1 or 2"};
            AdsController::Instance()->ForceNextDraw(static_cast<int32_t>(n));
        } else if (sKey == "request") {
            Arity(v, 2, 2, "ads request ads|reward");
            RequireRun();
            AdsController& oAds = *AdsController::Instance();
            if (v[2] == "ads") {
                oAds.ShowAds();
            } else if (v[2] == "reward") {
                // As a shop's watch button asks, with a listener of no scene: only the
                // advert wait restarts when the outcome comes.
                oAds.OnVideoFinished = AdsController::SceneListener(tt::Handle<ScenarioListener>(),
                                                                    &ScenarioListener::OnVideoFinished);
                oAds.ShowAdsReward();
            } else {
                throw LineError{"usage: ads request ads|reward"};
            }
        } else if (sKey == "finish") {
            Arity(v, 2, 2, "ads finish rewarded|closed|failed|skipped|finished");
            tt::ScriptedAds::Outcome eOutcome{};
            if (!tt::ScriptedAds::ParseOutcome(v[2], eOutcome)) {
                throw LineError{"usage: ads finish rewarded|closed|failed|skipped|finished"};
            }
            tt::ScriptedAds& oAds = fnScripted();
            const auto oShowing = oAds.CurrentShowing();
            if (!oAds.Finish(eOutcome)) {
                if (!oShowing) {
                    std::cerr << "warning: no advert is showing\n";
                } else {
                    std::cerr << "warning: the showing of " << oShowing->m_sWhat << " cannot end as " << v[2]
                              << "\n";
                }
            }
        } else {
            throw LineError{"unknown ads setting '" + sKey +
                            "' (interstitial, reward, fallback, placement, random, request, finish)"};
        }
    }

    // Advances frames until the condition holds or p_dMax seconds of frame time passed;
    // p_fnBefore runs before each frame. True when the condition was met.
    bool Advance(double p_dMax, const std::function<bool()>& p_fnDone,
                 const std::function<void()>& p_fnBefore = {}) {
        if (m_fDelta <= 0.0f) {
            // Frames of zero length never reach a time limit: run them by count instead.
            for (int i = 0; i < 1000; ++i) {
                if (p_fnDone()) return true;
                if (p_fnBefore) p_fnBefore();
                Frame();
            }
            return p_fnDone();
        }
        const int64_t nFrames =
            static_cast<int64_t>(std::ceil(p_dMax / static_cast<double>(m_fDelta) - 1e-6));
        for (int64_t i = 0; i < nFrames; ++i) {
            if (p_fnDone()) return true;
            if (p_fnBefore) p_fnBefore();
            Frame();
        }
        return p_fnDone();
    }

    static bool IsStateName(const std::string& p_sName) {
        for (int i = GameSceneController::GENERATE; i <= GameSceneController::END_GAME; ++i) {
            if (p_sName == GameSceneController::StateName(static_cast<GameSceneController::STATE>(i)))
                return true;
        }
        return false;
    }

    static tt::Grid ParseBoard(const std::string& p_sJson) {
        std::vector<std::vector<int64_t>> vGrid;
        std::string sError;
        if (!ParseIntMatrix(p_sJson, vGrid, sError)) throw LineError{"set-board: " + sError};
        if (vGrid.size() != static_cast<size_t>(tt::GRID_WIDTH)) {
            throw LineError{"set-board: the grid must have 14 columns (map[x][y]), got " +
                            std::to_string(vGrid.size())};
        }
        tt::Grid arMap{};
        for (size_t x = 0; x < vGrid.size(); ++x) {
            if (vGrid[x].size() != static_cast<size_t>(tt::GRID_HEIGHT)) {
                throw LineError{"set-board: column " + std::to_string(x) + " must have 9 cells, got " +
                                std::to_string(vGrid[x].size())};
            }
            for (size_t y = 0; y < vGrid[x].size(); ++y) {
                const int64_t n = vGrid[x][y];
                if (n < 0 || n > 32) {
                    throw LineError{"set-board: value " + std::to_string(n) + " at (" + std::to_string(x) +
                                    ", " + std::to_string(y) + ") is outside 0-32"};
                }
                const bool bBorder = x == 0 || y == 0 || x == tt::GRID_WIDTH - 1 || y == tt::GRID_HEIGHT - 1;
                if (bBorder && n != 0) {
                    throw LineError{"set-board: the border cell (" + std::to_string(x) + ", " +
                                    std::to_string(y) + ") must be 0"};
                }
                arMap[x][y] = static_cast<int32_t>(n);
            }
        }
        return arMap;
    }

    void Dump(const std::vector<std::string>& v) {
        const std::string& sWhat = v[1];
        JsonWriter oJson;
        if (sWhat == "store") {
            if (v.size() != 2) throw LineError{"usage: dump store"};
            oJson.BeginObject().Key("store").BeginObject();
            for (const auto& [sKey, oValue] : m_oApp.Store().Entries()) {
                oJson.Key(sKey);
                if (const int32_t* pInt = std::get_if<int32_t>(&oValue)) {
                    oJson.Int(*pInt);
                } else {
                    oJson.String(std::get<std::string>(oValue));
                }
            }
            oJson.EndObject().EndObject();
        } else if (sWhat == "game") {
            if (v.size() != 2) throw LineError{"usage: dump game"};
            DumpGame(RequireGame(), oJson);
        } else if (sWhat == "scene") {
            if (v.size() != 2) throw LineError{"usage: dump scene"};
            RequireRun();
            DumpScene(m_oApp.Engine(), oJson);
        } else if (sWhat == "ads") {
            if (v.size() != 2) throw LineError{"usage: dump ads"};
            DumpAds(oJson);
        } else if (sWhat == "missions") {
            if (v.size() != 2) throw LineError{"usage: dump missions"};
            RequireRun();
            DumpMissions(oJson);
        } else if (sWhat == "ui") {
            if (v.size() != 3) throw LineError{"usage: dump ui PATH"};
            RequireRun();
            DumpNode(*UiNode(v[2]), oJson);
        } else if (sWhat == "node") {
            if (v.size() != 3) throw LineError{"usage: dump node NAME"};
            RequireRun();
            tt::Node* pNode = m_oApp.Engine().FindNode(v[2]);
            if (pNode == nullptr) throw WaitFailed{"no node named " + v[2]};
            DumpNode(*pNode, oJson);
        } else {
            throw LineError{"dump what? store, game, scene, ads, missions, node NAME or ui PATH"};
        }
        std::cout << oJson.Text() << "\n" << std::flush;
    }

    // The running scene's root panel: the menu's or the game's.
    tt::Node& RootPanel() const {
        if (MenuSceneController* pMenu = MenuSceneController::Instance()) {
            if (tt::Node* p = pMenu->g_UIRootPanel.Get()) return *p;
        }
        if (GameSceneController* pGame = GameSceneController::Instance()) {
            if (tt::Node* p = pGame->g_UIRootPanel.Get()) return *p;
        }
        throw LineError{"the running scene (" + m_oApp.Engine().ActiveSceneName() + ") has no root panel"};
    }
    // The node at PATH under the root panel: 0-based child positions joined by "/" ("4/5/1").
    tt::Node* UiNode(const std::string& p_sPath) const {
        tt::Node* pNode = &RootPanel();
        std::string sWalked;
        size_t nStart = 0;
        while (true) {
            const size_t nEnd = p_sPath.find('/', nStart);
            const std::string sPart =
                p_sPath.substr(nStart, nEnd == std::string::npos ? nEnd : nEnd - nStart);
            if (sPart.empty() || sPart.find_first_not_of("0123456789") != std::string::npos ||
                sPart.size() > 6) {
                throw LineError{"not a ui path (child positions joined by '/'): '" + p_sPath + "'"};
            }
            const size_t nChild = static_cast<size_t>(std::stoul(sPart));
            tt::Node* pChild = pNode->Child(nChild);
            if (pChild == nullptr) {
                throw LineError{"no ui node " + p_sPath + ": " +
                                (sWalked.empty() ? "the root panel" : sWalked) + " (" + pNode->Name() +
                                ") has " + std::to_string(pNode->ChildCount()) + " children"};
            }
            pNode = pChild;
            sWalked += (sWalked.empty() ? "" : "/") + sPart;
            if (nEnd == std::string::npos) return pNode;
            nStart = nEnd + 1;
        }
    }
    // The text field being typed into.
    tt::TextInput& FocusedField() const {
        tt::TextInput* pFound = nullptr;
        m_oApp.Engine().ForEachNode([&](tt::Node& n) {
            auto* p = n.GetComponent<tt::TextInput>();
            if (pFound == nullptr && p != nullptr && p->Focused() && n.ActiveInHierarchy()) pFound = p;
        });
        if (pFound == nullptr) throw LineError{"no text field is being typed into (tap one first)"};
        return *pFound;
    }

    static void DumpCell(JsonWriter& p_oJson, const TileController* p_pTile) {
        if (p_pTile == nullptr) {
            p_oJson.Null();
            return;
        }
        p_oJson.BeginArray().Int(p_pTile->g_nPositionX).Int(p_pTile->g_nPositionY).EndArray();
    }

    static void DumpGame(GameSceneController& g, JsonWriter& j) {
        int32_t nKinds = 0;
        if (g.BoardState().m_GameMode == Constants::CLASSIC_MODE)
            nKinds = Maps::GetNumberItem(g.BoardState().m_CurrentLevel);
        if (g.BoardState().m_GameMode == Constants::TIME_MODE)
            nKinds = Quests::GetQuestNumberItem(g.BoardState().m_CurrentQuest);
        if (g.BoardState().m_GameMode == Constants::ENDLESS_MODE && g.GetEndless() != nullptr) {
            nKinds = g.GetEndless()->GetCurrentNumberItem();
        }
        PlayerRole& oPlayer = *PlayerRole::Instance();
        j.BeginObject();
        j.Key("state").String(GameSceneController::StateName(g.State()));
        j.Key("mode").Int(g.BoardState().m_GameMode);
        j.Key("level").Int(g.BoardState().m_CurrentLevel);
        j.Key("quest").Int(g.BoardState().m_CurrentQuest);
        j.Key("moveType").Int(g.BoardState().moveType);
        j.Key("kinds").Int(nKinds);
        j.Key("score").Int(g.Combo().m_nScore);
        j.Key("combo").Int(g.Combo().m_nCombo);
        j.Key("maxCombo").Int(g.Combo().m_nMaxCombo);
        j.Key("timeLeft").Number(g.Clock().m_fTimeLeft);
        j.Key("timeOfTheGame").Number(g.Clock().m_fTimeOfTheGame);
        j.Key("timerClock").Number(g.Clock().m_fTimeTimerMode);
        j.Key("hints").Int(oPlayer.GetHint());
        j.Key("shuffles").Int(oPlayer.GetShuffle());
        j.Key("map").BeginArray();
        for (const auto& arColumn : g.BoardState().m_arMap) {
            j.BeginArray();
            for (int32_t n : arColumn)
                j.Int(n);
            j.EndArray();
        }
        j.EndArray();
        j.Key("tiles").BeginArray();
        for (const TileController* pTile : g.LiveTiles()) {
            j.BeginArray().Int(pTile->g_nPositionX).Int(pTile->g_nPositionY).Int(pTile->g_nValue).EndArray();
        }
        j.EndArray();
        j.Key("hint");
        if (g.FirstHintTile() != nullptr && g.SecondHintTile() != nullptr) {
            j.BeginArray();
            DumpCell(j, g.FirstHintTile());
            DumpCell(j, g.SecondHintTile());
            j.EndArray();
        } else {
            j.Null();
        }
        j.Key("selected");
        if (g.FirstTile() != nullptr || g.SecondTile() != nullptr) {
            j.BeginArray();
            DumpCell(j, g.FirstTile());
            DumpCell(j, g.SecondTile());
            j.EndArray();
        } else {
            j.Null();
        }
        j.Key("line").BeginArray();
        for (int i = 0; i < 3; ++i) {
            const tt::Node* pSegment = g.LineSegment(i);
            if (pSegment == nullptr) {
                j.Null();
                continue;
            }
            j.BeginObject();
            j.Key("position")
                .BeginArray()
                .Number(pSegment->Position().x)
                .Number(pSegment->Position().y)
                .EndArray();
            j.Key("size").BeginArray().Number(pSegment->Size().x).Number(pSegment->Size().y).EndArray();
            j.Key("rotation").Number(pSegment->Rotation());
            j.EndObject();
        }
        j.EndArray();
        j.Key("ableToShuffle").Bool(g.BoardState().ableToShuffle);
        j.Key("endless");
        if (g.BoardState().m_GameMode == Constants::ENDLESS_MODE) {
            DumpEndless(g, j);
        } else {
            j.Null();
        }
        j.Key("overlays").BeginArray();
        for (const std::string& sName : g.OpenCovers())
            j.String(sName);
        j.EndArray();
        j.Key("transitions").BeginArray();
        for (const std::string& sChange : g.Transitions())
            j.String(sChange);
        j.EndArray();
        j.EndObject();
    }

    static void DumpEndless(const GameSceneController& g, JsonWriter& j) {
        j.BeginObject();
        j.Key("factor").Int(g.Clock().m_Factor);
        j.Key("totalTime").Number(g.Clock().m_TotalTime);
        j.Key("kindsInPlay").Int(g.GetEndless() != nullptr ? g.GetEndless()->GetCurrentNumberItem() : 0);
        j.Key("waitAddItem").Number(g.EndlessState().m_TimeWaitAddItem);
        j.Key("timeAddItem").Number(g.EndlessState().m_TimeAddItem);
        j.Key("acceleration").Int(g.EndlessState().acceleration);
        j.Key("markers").BeginArray();
        for (const AddTileController* pMarker : g.ActiveMarkers()) {
            j.BeginArray()
                .Int(pMarker->g_PosX)
                .Int(pMarker->g_PosY)
                .Int(pMarker->g_nValue)
                .Number(pMarker->m_fTime);
            j.EndArray();
        }
        j.EndArray();
        j.Key("challenge");
        if (const NewElementController* pChallenge = g.Challenge()) {
            j.BeginObject();
            j.Key("status").Int(pChallenge->status);
            j.Key("value").Int(pChallenge->g_nValue);
            j.Key("made").Int(pChallenge->m_ValueMission);
            j.Key("needed").Int(pChallenge->m_MaxValueMission);
            j.Key("timeLeft").Number(pChallenge->m_fTime);
            j.Key("wait").Number(pChallenge->m_fTimeWait);
            j.EndObject();
        } else {
            j.Null();
        }
        j.EndObject();
    }

    static void DumpMissions(JsonWriter& j) {
        const MissionManager& oMissions = *MissionManager::Instance();
        j.BeginObject();
        j.Key("missions").BeginArray();
        for (const MissionItem& oItem : oMissions.GetListDailyMissions()) {
            j.BeginArray().Int(oItem.g_Id).Int(oItem.g_CurValue).Int(oItem.g_MaxValue).Int(oItem.g_Status);
            j.EndArray();
        }
        j.EndArray();
        j.Key("prizes").Int(oMissions.GetNumberRecievedPrize());
        j.Key("day").String(oMissions.GetDay());
        j.EndObject();
    }

    static void DumpScene(const tt::Engine& p_oEngine, JsonWriter& j) {
        j.BeginObject();
        j.Key("scene").String(p_oEngine.ActiveSceneName());
        const SceneController* pScenes = SceneController::Instance();
        j.Key("fadeAlpha").Number(pScenes != nullptr ? pScenes->FadeAlpha() : 0.0);
        j.Key("frame").Int(static_cast<int64_t>(p_oEngine.FrameCount()));
        j.Key("music").BeginObject();
        if (const SettingManager* pSound = SettingManager::Instance()) {
            j.Key("clip").String(pSound->MusicClipName());
            j.Key("volume").Number(pSound->MusicVolume());
            j.Key("muted").Bool(pSound->MusicMuted());
        } else {
            j.Key("clip").String("");
            j.Key("volume").Number(0);
            j.Key("muted").Bool(true);
        }
        j.EndObject();
        j.EndObject();
    }

    static void DumpAds(JsonWriter& j) {
        const AdsController* pAds = AdsController::Exists() ? AdsController::Instance() : nullptr;
        j.BeginObject();
        j.Key("showing");
        if (pAds != nullptr && pAds->CurrentShowing()) {
            j.BeginObject();
            j.Key("service").String(pAds->CurrentShowing()->m_sService);
            j.Key("what").String(pAds->CurrentShowing()->m_sWhat);
            j.EndObject();
        } else {
            j.Null();
        }
        j.Key("requests").Int(pAds != nullptr ? pAds->Requests() : 0);
        j.Key("delivered").BeginArray();
        if (pAds != nullptr) {
            for (VIDEO_TYPE eType : pAds->Delivered())
                j.String(VideoTypeName(eType));
        }
        j.EndArray();
        j.Key("wait").Number(Constants::__WAITTING_TIME_FOR_ADS__);
        j.EndObject();
    }

    static void DumpNode(const tt::Node& n, JsonWriter& j) {
        j.BeginObject();
        j.Key("name").String(n.Name());
        j.Key("active").Bool(n.ActiveInHierarchy());
        j.Key("activeSelf").Bool(n.ActiveSelf());
        j.Key("position").BeginArray().Number(n.Position().x).Number(n.Position().y).EndArray();
        j.Key("size").BeginArray().Number(n.Size().x).Number(n.Size().y).EndArray();
        j.Key("rotation").Number(n.Rotation());
        j.Key("scale").BeginArray().Number(n.Scale().x).Number(n.Scale().y).Number(n.Scale().z).EndArray();
        if (const auto* pLabel = n.GetComponent<tt::Label>()) j.Key("text").String(pLabel->Text());
        if (const auto* pSprite = n.GetComponent<tt::Sprite>()) j.Key("sprite").String(pSprite->SpriteName());
        if (const auto* pFill = n.GetComponent<tt::FilledImage>()) {
            j.Key("sprite").String(pFill->SpriteName());
            j.Key("fill").Number(pFill->Fill());
        }
        j.Key("alpha").Number(n.Alpha());
        j.EndObject();
    }

    App& m_oApp;
    std::string m_sRawLine;  // the line being run, as written
    bool m_bStarted = false;
    float m_fDelta = 1.0f / 60.0f;
};

}  // namespace

int RunScenario(const std::string& p_sPath, App& p_oApp) {
    std::ifstream oFile(p_sPath);
    if (!oFile) {
        std::cerr << "twoturn: cannot read scenario file '" << p_sPath << "'\n";
        return 2;
    }
    ScenarioRunner oRunner(p_oApp);
    return oRunner.Run(oFile);
}
