// The game scene's mode rules: Timer quests, Endless additions and the end of a game.
#include "play/GameSceneController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "ads/BuildSettings.h"
#include "board/Board.h"
#include "board/Common.h"
#include "levels/Constants.h"
#include "levels/Maps.h"
#include "levels/Quests.h"
#include "platform/core/Links.h"
#include "platform/core/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Widgets.h"
#include "progress/MissionManager.h"
#include "progress/PlayerRecords.h"
#include "progress/PlayerRole.h"
#include "progress/Record.h"
#include "shell/SceneController.h"
#include "shell/SettingManager.h"

// ---------------------------------------------------------------------------------------
// Timer quests

void GameSceneController::AdvanceQuest() {
    ++m_oBoard.m_CurrentQuest;
    if (m_oBoard.m_CurrentQuest <= Quests::MAX_QUEST) {
        SetState(NEXT_QUEST);
        m_oClock.m_fTimeNextQuest = 0.5f * static_cast<float>(m_oBoard.m_CurrentQuest) + 1.0f;
    } else {
        OnTimerComplete();
    }
}

void GameSceneController::ResetQuest() {
    m_oCombo.m_nMaxCombo = 0;
    m_oBoard.ableToShuffle = true;
    m_oClock.m_fTimeOfTheGame = m_oClock.m_fTimeLeft = Quests::GetQuestTime(m_oBoard.m_CurrentQuest);
    m_oCombo.m_fTimeComboLeft = 0.0f;
    SetActive(g_goComboBar, false);
}

void GameSceneController::SetQuestLabel() {
    SetLabel(g_uiQuestLabel,
             "QUEST " + std::to_string(m_oBoard.m_CurrentQuest) + "/" + std::to_string(Quests::MAX_QUEST));
}

// ---------------------------------------------------------------------------------------
// Endless

NewElementController* GameSceneController::ChallengeWidget() const {
    tt::Node* pWidget = RootPanelChild(ROOT_CHALLENGE);
    return pWidget != nullptr ? pWidget->GetComponent<NewElementController>() : nullptr;
}

void GameSceneController::UpdateEndless(float p_fDeltaTime) {
    if (m_oEndless.m_TimeWaitAddItem > 0.0f) {
        m_oEndless.m_TimeWaitAddItem -= p_fDeltaTime;
    } else {
        if (!m_oEndless.bWaitAddItem) {
            SetState(GENERATE_ADD_ITEM);
            m_oEndless.bWaitAddItem = true;
        }
        if (m_oEndless.m_TimeAddItem > 0.0f) {
            m_oEndless.m_TimeAddItem -= p_fDeltaTime;
        } else if (!m_oEndless.bAddItem) {
            SetState(ADD_ITEM);
            m_oEndless.bAddItem = true;
        }
    }

    NewElementController* pWidget = ChallengeWidget();
    if (pWidget == nullptr) return;
    pWidget->UpdateStatus(p_fDeltaTime);
    PlayerRole& oPlayer = *PlayerRole::Instance();
    switch (pWidget->status) {
        case NewElementController::STATUS_WAIT_DONE:
            if (m_Endless->CanAddItem()) {
                float fTime = 12.0f - 0.5f * static_cast<float>(m_oClock.m_Factor);
                if (oPlayer.g_ShowGuideEndless == 0) fTime += 4.0f;
                pWidget->SetValue(m_Endless->GetCurrentNumberItem() + 1, 3, fTime);
                if (oPlayer.g_ShowGuideEndless == 0) {
                    OnShowGuideEndless();
                    oPlayer.g_ShowGuideEndless = 1;
                    tt::Services::Store().SetInt(Config::SHOW_GUIDE_ENDLESS, 1);
                }
            }
            break;
        case NewElementController::STATUS_LOSE:
            pWidget->SetWaitValue(15.0f - 0.5f * static_cast<float>(m_oClock.m_Factor));
            m_Endless->AddItem();
            break;
        case NewElementController::STATUS_WIN:
            pWidget->SetWaitValue(15.0f - 0.5f * static_cast<float>(m_oClock.m_Factor));
            break;
        default:
            break;
    }
}

void GameSceneController::GenerateAddItem() {
    m_oEndless.m_ListVecPosCanAdd.clear();
    for (int32_t x = 2; x <= m_oBoard.m_nFieldWidth - 1; ++x) {
        for (int32_t y = 1; y <= m_oBoard.m_nFieldHeight - 1; ++y) {
            if (m_oBoard.m_arMap[static_cast<size_t>(x)][static_cast<size_t>(y)] == 0)
                m_oEndless.m_ListVecPosCanAdd.emplace_back(x, y);
        }
    }
    for (auto& hMarker : m_ListGoAddTile) {
        if (tt::Node* p = hMarker.Get()) p->SetActive(false);
    }
    const int32_t c = static_cast<int32_t>(m_oEndless.m_ListVecPosCanAdd.size());
    if (c >= 50) {
        m_oEndless.acceleration = 1;
    } else if (c <= 20) {
        m_oEndless.acceleration = -1;
    }
    const int32_t m = m_oEndless.m_CountNumberMinimum + (c > 50 ? 1 : 0);
    const bool bBonus = m >= 5;
    if (c > 50) m_oEndless.m_CountNumberMinimum = bBonus ? 0 : m;

    int32_t p = 0;
    if (c >= 2) {
        Common::Shuffle(m_oEndless.m_ListVecPosCanAdd);
        if (c >= 40) {
            p = m_oEndless.acceleration + 4;
        } else if (c >= 30) {
            p = m_oEndless.acceleration + 3;
        } else if (c >= 20) {
            p = m_oEndless.acceleration + 2;
        } else {
            p = 1;
        }
    }
    if (bBonus) p += 3;
    m_oEndless.m_TimeAddItem = 4.0f - static_cast<float>(m_oEndless.acceleration) -
                               0.1f * static_cast<float>(m_oClock.m_Factor) - (bBonus ? 1.0f : 0.0f);
    if (2 * p > m_oEndless.MAX_ADD_TILE) p = m_oEndless.MAX_ADD_TILE / 2;
    // Never more pairs than candidate cells allow, nor more than there are markers.
    p = std::min({p, c / 2, static_cast<int32_t>(m_ListGoAddTile.size()) / 2});

    for (int32_t k = 0; k < p; ++k) {
        const int32_t v = GetRandomItem();
        for (int32_t j = 0; j < 2; ++j) {
            const size_t nIndex = static_cast<size_t>(2 * k + j);
            const IntVector2 v2Cell = m_oEndless.m_ListVecPosCanAdd[nIndex];
            tt::Node* pMarker = m_ListGoAddTile[nIndex].Get();
            if (pMarker == nullptr) continue;
            pMarker->SetActive(true);
            pMarker->SetPosition(tt::CellPosition(v2Cell.X, v2Cell.Y));
            if (auto* pAdd = pMarker->GetComponent<AddTileController>()) {
                pAdd->SetValue(v, v2Cell.X, v2Cell.Y, ItemSprite(v), m_oEndless.m_TimeAddItem);
            }
        }
    }
}

void GameSceneController::AddItem() {
    for (auto& hMarker : m_ListGoAddTile) {
        tt::Node* pMarker = hMarker.Get();
        if (pMarker == nullptr || !pMarker->ActiveSelf()) continue;
        auto* pAdd = pMarker->GetComponent<AddTileController>();
        if (pAdd == nullptr || pAdd->g_PosX < 1 || pAdd->g_PosX > m_oBoard.m_nFieldWidth ||
            pAdd->g_PosY < 1 || pAdd->g_PosY > m_oBoard.m_nFieldHeight) {
            continue;
        }
        int32_t& nCell =
            m_oBoard.m_arMap[static_cast<size_t>(pAdd->g_PosX)][static_cast<size_t>(pAdd->g_PosY)];
        if (nCell != 0) continue;
        nCell = pAdd->g_nValue;
        CreateTile(pAdd->g_nValue, pAdd->g_PosX, pAdd->g_PosY);
    }
    for (auto& hMarker : m_ListGoAddTile) {
        if (tt::Node* p = hMarker.Get()) p->SetActive(false);
    }
    // New tiles may make the first pair of a cleared board, or a better one: the hint
    // follows the board as after a removal.
    GetMoveableForHint();
}

std::vector<const AddTileController*> GameSceneController::ActiveMarkers() const {
    std::vector<const AddTileController*> vMarkers;
    for (const auto& hMarker : m_ListGoAddTile) {
        const tt::Node* pMarker = hMarker.Get();
        if (pMarker == nullptr || !pMarker->ActiveSelf()) continue;
        if (const auto* pAdd = pMarker->GetComponent<AddTileController>()) vMarkers.push_back(pAdd);
    }
    return vMarkers;
}

int32_t GameSceneController::GetRandomItem() {
    tt::IRandom& oRandom = tt::Services::Random();
    const int32_t nKinds = std::max(1, m_Endless->GetCurrentNumberItem());
    if (oRandom.Value() <= 0.3f) return oRandom.Range(1, nKinds + 1);
    std::vector<int32_t> vCounts(static_cast<size_t>(nKinds) + 1, 0);
    for (int32_t x = 1; x <= m_oBoard.m_nFieldWidth; ++x) {
        for (int32_t y = 1; y <= m_oBoard.m_nFieldHeight; ++y) {
            const int32_t v = m_oBoard.m_arMap[static_cast<size_t>(x)][static_cast<size_t>(y)];
            if (v > 0 && v <= nKinds) ++vCounts[static_cast<size_t>(v)];
        }
    }
    int32_t nLeast = INT32_MAX;
    for (int32_t k = 1; k <= nKinds; ++k)
        nLeast = std::min(nLeast, vCounts[static_cast<size_t>(k)]);
    std::vector<int32_t> vRarest;
    for (int32_t k = 1; k <= nKinds; ++k) {
        if (vCounts[static_cast<size_t>(k)] == nLeast) vRarest.push_back(k);
    }
    if (vRarest.empty()) return 1;
    return vRarest[static_cast<size_t>(oRandom.Range(0, static_cast<int>(vRarest.size())))];
}

// ---------------------------------------------------------------------------------------
// End of game

// Each result is one group of writes: a game killed while it is recorded keeps all of it or
// none of it (never a level advanced with its win uncounted by the missions).

void GameSceneController::OnTimeOut() {
    SetState(END_GAME);
    if (m_oBoard.m_GameMode == Constants::ENDLESS_MODE) {
        if (tt::Node* pWidget = RootPanelChild(ROOT_CHALLENGE)) pWidget->SetActive(false);
    }
    tt::ISettingsStore& oStore = tt::Services::Store();
    oStore.WriteTogether([&] {
        MissionManager::Instance()->Handle(m_oBoard.m_GameMode, false);
        if (m_oBoard.m_GameMode == Constants::ENDLESS_MODE) {
            if (Config::GetClamped(Config::ENDLESS_BEST_SCORE, 0, 0, INT32_MAX) < m_oCombo.m_nScore)
                oStore.SetInt(Config::ENDLESS_BEST_SCORE, m_oCombo.m_nScore);
            RecordResult(0);
        } else if (m_oBoard.m_GameMode == Constants::TIME_MODE) {
            // A run that ran out of time counts by the quests it cleared.
            RecordResult(m_oBoard.m_CurrentQuest - 1);
        }
    });
}

void GameSceneController::OnWinClassic() {
    SetState(END_GAME);
    const int32_t nPlayed = m_oBoard.m_CurrentLevel;
    ++m_oBoard.m_CurrentLevel;
    if (m_oBoard.m_CurrentLevel > Maps::MAX_LEVEL) m_oBoard.m_CurrentLevel = 1;
    tt::ISettingsStore& oStore = tt::Services::Store();
    oStore.WriteTogether([&] {
        SaveScore(nPlayed);
        oStore.SetInt(Config::CLASSIC_LEVEL, m_oBoard.m_CurrentLevel);
        RecordResult(nPlayed);
        MissionManager::Instance()->Handle(m_oBoard.m_GameMode, true);
    });
}

void GameSceneController::OnTimerComplete() {
    SetState(END_GAME);
    const int32_t t = MilliSeconds(m_oClock.m_fTimeTimerMode);
    tt::ISettingsStore& oStore = tt::Services::Store();
    oStore.WriteTogether([&] {
        // A finished run is a Timer game played (and won) for the missions, as a run lost on
        // the clock is.
        MissionManager::Instance()->Handle(m_oBoard.m_GameMode, true);
        // A run of no time is no result: it never becomes a best time. A stored time of 0 or
        // below is no best either.
        if (t <= 0) return;
        const int32_t nBest = Config::GetClamped(Config::TIMER_BEST_TIME, 0, 0, INT32_MAX);
        if (nBest == 0 || nBest > t) oStore.SetInt(Config::TIMER_BEST_TIME, t);
        RecordResult(Quests::MAX_QUEST);
    });
}

int32_t GameSceneController::MilliSeconds(float p_fSeconds) {
    const double dMillis = static_cast<double>(p_fSeconds) * 1000.0;
    return static_cast<int32_t>(std::clamp(dMillis, 0.0, 2147483647.0));
}

void GameSceneController::RecordResult(int32_t p_nLevel) {
    float fTime = m_oClock.m_fTimeOfTheGame - m_oClock.m_fTimeLeft;
    if (m_oBoard.m_GameMode == Constants::TIME_MODE) fTime = m_oClock.m_fTimeTimerMode;
    if (m_oBoard.m_GameMode == Constants::ENDLESS_MODE) fTime = m_oClock.m_TotalTime;
    GameRecord oGame;
    oGame.m_nMode = m_oBoard.m_GameMode;
    oGame.m_nScore = m_oCombo.m_nScore;
    oGame.m_nTimeMs = MilliSeconds(fTime);
    oGame.m_nLevel = p_nLevel;
    oGame.m_nHelps = m_oCombo.m_nHelpsUsed;
    oGame.m_nDate = PlayerRecords::DateNumber(tt::Services::Date().Today());
    m_oClock.m_nRecordPlace = RecordGame(tt::Services::Store(), oGame);
    // "New best!" or "3rd best" on the end panel, which fades in with it.
    SetLabel(g_uiEndGameRecordLabel, RecordPlaceText(m_oClock.m_nRecordPlace));
    SetActive(g_uiEndGameRecordLabel, m_oClock.m_nRecordPlace > 0);
}

void GameSceneController::SaveScore(int32_t p_nLevel) {
    tt::ISettingsStore& oStore = tt::Services::Store();
    const int32_t L = p_nLevel;
    const int32_t S = m_oCombo.m_nScore;
    if (L < 1 || L > Maps::MAX_LEVEL) return;
    // The record always holds an entry for every level (index 0 is never one). A stored record
    // of another shape (too short, too long, an entry that is not a score) is rebuilt,
    // keeping every entry that can be read; a damaged one never blocks a best again.
    constexpr size_t ENTRIES = static_cast<size_t>(Maps::MAX_LEVEL) + 1;
    // 241 entries of at most 10 digits and their separators: 2,650 bytes.
    constexpr size_t MOST_BYTES = 4096;
    const std::optional<std::string> sStored = Config::GetBoundedText(Config::CLASSIC_LEVEL_SCORE, MOST_BYTES);
    const std::vector<std::string> vStored = sStored ? Record::Split(*sStored, '-') : std::vector<std::string>{};
    bool bWhole = vStored.size() == ENTRIES;
    std::vector<int32_t> vBest(ENTRIES, 0);
    for (size_t i = 1; i < ENTRIES && i < vStored.size(); ++i) {
        int32_t nEntry = 0;
        if (Record::ParseInt(vStored[i], nEntry) && nEntry >= 0) {
            vBest[i] = nEntry;
        } else {
            bWhole = false;
        }
    }
    bWhole = bWhole && vStored[0] == "0";
    const int32_t B = vBest[static_cast<size_t>(L)];
    if (S > B) vBest[static_cast<size_t>(L)] = S;
    if (S <= B && bWhole) return;

    // The total is the sum of the record it goes with, whatever was stored under it before.
    int32_t nTotal = 0;
    std::vector<std::string> vEntries;
    vEntries.reserve(ENTRIES);
    for (int32_t nBest : vBest) {
        nTotal = Record::SaturatingAdd(nTotal, nBest);
        vEntries.push_back(std::to_string(nBest));
    }
    oStore.WriteTogether([&] {
        oStore.SetInt(Config::CLASSIC_TOTAL_SCORE, nTotal);
        oStore.SetText(Config::CLASSIC_LEVEL_SCORE, Record::Join(vEntries, '-'));
    });
}

void GameSceneController::UpdateEndGame(float p_fDeltaTime) {
    if (m_oClock.m_fDelayOnEndGame > 0.0f) {
        m_oClock.m_fDelayOnEndGame -= p_fDeltaTime;
        if (m_oClock.m_fDelayOnEndGame <= 0.0f) {
            if (SettingManager* pSound = SettingManager::Instance()) {
                pSound->StopMusic();
                PlaySound(m_lTiles.empty() ? g_acSoundWin : g_acSoundTimeOut);
            }
        }
        return;
    }
    tt::Node* pPanel = g_oEndGame.Get();
    if (pPanel == nullptr) return;
    const bool bWin = m_lTiles.empty();
    pPanel->SetActive(true);
    if (tt::Node* pWin = pPanel->FindChild("PopupWin")) pWin->SetActive(bWin);
    if (tt::Node* pLose = pPanel->FindChild("PopupLose")) pLose->SetActive(!bWin);
    auto* pGroup = pPanel->GetComponent<tt::FadingGroup>();
    if (pGroup != nullptr) {
        pGroup->SetInteractable(true);
        pGroup->SetBlocksInput(true);
    }
    const float fAlpha = pGroup != nullptr ? pGroup->Alpha() : pPanel->Alpha();
    if (fAlpha < 1.0f) {
        const float fNew = std::min(1.0f, fAlpha + p_fDeltaTime / 0.3f);
        if (pGroup != nullptr) {
            pGroup->SetAlpha(fNew);
        } else {
            pPanel->SetAlpha(fNew);
        }
    } else if (m_oClock.m_fEndGameDataPercent < 1.0f) {
        m_oClock.m_fEndGameDataPercent = std::min(1.0f, m_oClock.m_fEndGameDataPercent + p_fDeltaTime);
        const float p = m_oClock.m_fEndGameDataPercent;
        SetLabel(g_uiEndGameScoreLabel,
                 std::to_string(static_cast<int32_t>(p * static_cast<float>(m_oCombo.m_nScore))));
        SetLabel(g_uiEndGameMaxComboLabel,
                 std::to_string(static_cast<int32_t>(p * static_cast<float>(m_oCombo.m_nMaxCombo))));
        std::string sTime;
        if (m_oBoard.m_GameMode == Constants::CLASSIC_MODE)
            sTime = FixedText((m_oClock.m_fTimeOfTheGame - m_oClock.m_fTimeLeft) * p, 0);
        if (m_oBoard.m_GameMode == Constants::TIME_MODE) sTime = FixedText(m_oClock.m_fTimeTimerMode * p, 2);
        if (m_oBoard.m_GameMode == Constants::ENDLESS_MODE) sTime = FixedText(m_oClock.m_TotalTime * p, 0);
        SetLabel(g_uiEndGameTimeLabel, sTime + "s");
    } else if (m_oClock.m_fDelayOnEndGameAds > 0.0f) {
        m_oClock.m_fDelayOnEndGameAds -= p_fDeltaTime;
    } else if (!m_oClock.m_bShowAds) {
        m_oClock.m_bShowAds = true;
        SetActive(g_goButtonGoToMenu, true);
        // A won level has a next one (stored already); every other end plays the same
        // mode again.
        const bool bNext = bWin && m_oBoard.m_GameMode == Constants::CLASSIC_MODE;
        SetActive(g_goButtonNext, bNext);
        SetActive(g_goButtonRetry, !bNext);
        if (m_oBoard.m_GameMode != Constants::CLASSIC_MODE || m_oBoard.m_CurrentLevel >= 7) ShowAds(bWin);
    }
}

// ---------------------------------------------------------------------------------------
// After the game: an advert, or once the rate prompt

void GameSceneController::ShowAds(bool p_bWin) {
    PlayerRole& oPlayer = *PlayerRole::Instance();
    if (p_bWin && oPlayer.g_CountLaunch > 20 && oPlayer.g_ShowRate == 0) {
        oPlayer.g_ShowRate = 1;
        tt::Services::Store().SetInt(Config::SHOW_RATE, 1);
        ShowRate();
        return;
    }
    AdsController::Instance()->ShowAds();
}

void GameSceneController::ShowRate() {
    tt::Node* pBoard = RootPanelChild(ROOT_RATE);
    if (pBoard == nullptr) return;
    ShowCover(pBoard);
    tt::Node* pHolder = pBoard->Child(1);
    if (pHolder == nullptr) return;
    if (tt::Node* pMessage = pHolder->Child(2)) {
        if (auto* pLabel = pMessage->GetComponent<tt::Label>()) {
            pLabel->SetText("Would you like to rate " + BuildSettings::APP_DISPLAY_NAME + "?");
        }
    }
    if (tt::Node* pClose = pHolder->Child(0)) {
        if (auto* pButton = pClose->GetComponentInChildren<tt::Button>())
            pButton->SetOnClick(ClickHandler(&GameSceneController::OnHideRateBoard));
    }
    if (tt::Node* pRate = pHolder->Child(4)) {
        if (auto* pButton = pRate->GetComponentInChildren<tt::Button>())
            pButton->SetOnClick(ClickHandler(&GameSceneController::OnGotoRateApp));
    }
}

void GameSceneController::OnHideRateBoard(tt::Node* p_pGo) {
    PlayClick(p_pGo);
    HideCover(RootPanelChild(ROOT_RATE));
}

void GameSceneController::OnGotoRateApp(tt::Node* p_pGo) {
    PlayClick(p_pGo);
    tt::OpenStorePage(BuildSettings::APP_ID);
}
