#include "play/GameSceneController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "board/Board.h"
#include "board/Common.h"
#include "board/Compaction.h"
#include "board/Connect.h"
#include "board/Line.h"
#include "board/Slide.h"
#include "levels/Constants.h"
#include "levels/Maps.h"
#include "levels/Quests.h"
#include "platform/core/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Widgets.h"
#include "progress/PlayerRole.h"
#include "shell/SceneController.h"
#include "shell/SettingManager.h"

namespace {

std::string FormatFixed(float p_fValue, int p_nDecimals) {
    char sBuffer[48];
    std::snprintf(sBuffer, sizeof(sBuffer), "%.*f", p_nDecimals, static_cast<double>(p_fValue));
    return sBuffer;
}

tt::TileRef RefOf(const TileController& p_oTile) {
    return tt::TileRef{p_oTile.g_nValue, IntVector2(p_oTile.g_nPositionX, p_oTile.g_nPositionY), true};
}

}  // namespace

const char* GameSceneController::StateName(STATE p_eState) {
    switch (p_eState) {
        case GENERATE:
            return "GENERATE";
        case PLAYING:
            return "PLAYING";
        case SHUFFLING:
            return "SHUFFLING";
        case PAUSE:
            return "PAUSE";
        case SHOW_CONNECT:
            return "SHOW_CONNECT";
        case NEXT_QUEST:
            return "NEXT_QUEST";
        case ADD_ITEM:
            return "ADD_ITEM";
        case GENERATE_ADD_ITEM:
            return "GENERATE_ADD_ITEM";
        case END_GAME:
            return "END_GAME";
    }
    return "UNKNOWN";
}

GameSceneController* GameSceneController::Instance() { return s_hInstance.Get(); }

void GameSceneController::Awake() { s_hInstance = this; }

void GameSceneController::Start() {
    LoadVariables();
    HideFade();
    PlayMusic();
}

// ---------------------------------------------------------------------------------------
// Set-up

void GameSceneController::LoadVariables() {
    tt::ISettingsStore& oStore = tt::Services::Store();
    PlayerRole& oPlayer = *PlayerRole::Instance();

    m_sTextBuilder.clear();
    m_Endless = std::make_unique<Endless>();
    ableToShuffle = true;
    m_bShowAds = false;
    m_fTimeDelayShuffle = 0.0f;
    m_bForceShuffle = false;
    m_fTimeTimerMode = 0.0f;
    m_GameMode = oStore.GetInt(Config::GAME_MODE, 0);
    // The menu always stores a mode first; anything else (a fresh store, a damaged value)
    // plays Classic rather than an empty board that times out at once.
    if (m_GameMode < Constants::CLASSIC_MODE || m_GameMode > Constants::ENDLESS_MODE) {
        m_GameMode = Constants::CLASSIC_MODE;
    }

    m_nFieldWidth = tt::FIELD_WIDTH;
    m_nFieldHeight = tt::FIELD_HEIGHT;
    m_fTileWidth = m_fTileHeight = tt::TILE_SIZE;
    m_arMap = tt::Grid{};
    ClearTiles();
    if (tt::Node* pField = g_tfField.Get()) {
        pField->SetSize({m_fTileWidth * static_cast<float>(m_nFieldWidth),
                         m_fTileHeight * static_cast<float>(m_nFieldHeight)});
    }

    MAX_ADD_TILE = 16;
    m_ListGoAddTile.clear();
    if (tt::Node* pTemplate = g_goAddTile.Get(); pTemplate != nullptr && g_tfField) {
        for (int32_t i = 0; i < MAX_ADD_TILE; ++i) {
            tt::Node* pMarker = tt::Engine::Current()->Instantiate(*pTemplate, g_tfField.Get());
            pMarker->SetPosition({0, 0});
            pMarker->SetRotation(0);
            pMarker->SetActive(false);
            m_ListGoAddTile.emplace_back(pMarker);
        }
    }
    m_ListVecPosCanAdd.clear();
    bAddItem = bWaitAddItem = false;
    m_TotalTime = 0.0f;
    m_Factor = 0;
    m_CountNumberMinimum = 0;
    m_VideoFinishStatus = 0;
    m_ShopType = 0;
    acceleration = -1;
    m_BonusHint = BonusRewardVideo(4, 1);
    m_BonusShuffle = BonusRewardVideo(1, 3);

    if (tt::Node* pHelpButton = RootPanelChild(5)) {
        if (auto* pButton = pHelpButton->GetComponentInChildren<tt::Button>()) {
            pButton->SetOnClick([this](tt::Node* p) { OnShowHelp(p); });
        }
    }
    if (tt::Node* pZone = g_tfEffectZone.Get()) {
        pZone->SetSize({m_fTileWidth * static_cast<float>(m_nFieldWidth - 1),
                        m_fTileHeight * static_cast<float>(m_nFieldHeight - 1)});
    }

    if (m_GameMode == Constants::CLASSIC_MODE) {
        m_CurrentLevel = oStore.GetInt(Config::CLASSIC_LEVEL, 1);
        m_fTimeOfTheGame = m_fTimeLeft = Maps::GetTime(m_CurrentLevel);
        SetActive(g_uiClassicMode, true);
        SetActive(g_uiTimerMode, false);
        SetActive(g_uiQuestInfo, false);
        SetActive(g_uiEndlessMode, false);
        SetLabel(g_uiLevelLabel, "LEVEL " + std::to_string(m_CurrentLevel));
    } else if (m_GameMode == Constants::TIME_MODE) {
        m_CurrentQuest = 1;
        m_fTimeOfTheGame = m_fTimeLeft = Quests::GetQuestTime(1);
        SetActive(g_uiClassicMode, false);
        SetActive(g_uiEndlessMode, false);
        SetActive(g_uiTimerMode, true);
        SetActive(g_uiQuestInfo, true);
        SetQuestLabel();
    } else if (m_GameMode == Constants::ENDLESS_MODE) {
        SetActive(g_uiClassicMode, false);
        SetActive(g_uiEndlessMode, true);
        SetActive(g_uiTimerMode, false);
        SetActive(g_uiQuestInfo, false);
        m_fTimeOfTheGame = m_fTimeLeft = m_Endless->GetTime();
        m_TimeAddItem = 4.0f;
        m_TimeWaitAddItem = oPlayer.g_ShowGuideEndless != 0 ? 6.0f : 10.0f;
        if (NewElementController* pWidget = ChallengeWidget()) pWidget->SetWaitValue(5.0f);
    }

    m_nMaxCombo = 0;
    m_nScore = 0;
    m_fEndGameDataPercent = 0.0f;
    m_fDelayOnEndGame = 2.0f;
    m_fDelayOnEndGameAds = 1.0f;
    SetLabel(g_uiNumberHint, std::to_string(oPlayer.GetHint()));
    SetLabel(g_uiNumberShuffle, std::to_string(oPlayer.GetShuffle()));

    if (tt::Node* pWidget = RootPanelChild(0)) {
        pWidget->SetActive(false);
        if (tt::Node* pQuestion = pWidget->Child(5)) {
            if (auto* pButton = pQuestion->GetComponentInChildren<tt::Button>()) {
                pButton->SetOnClick([this](tt::Node* p) { OnShowGuideEndless(p); });
            }
        }
    }
}

void GameSceneController::HideFade() {
    if (SceneController* pScenes = SceneController::Instance()) pScenes->HideFade();
}

void GameSceneController::PlayMusic() {
    if (SettingManager* pSound = SettingManager::Instance()) pSound->PlayMusic(g_acGameMusic, 1.0f);
}

bool GameSceneController::PlaySound(const tt::ClipRef& p_acSound) {
    SettingManager* pSound = SettingManager::Instance();
    if (pSound == nullptr) return false;
    pSound->PlaySound(p_acSound, 1.0f, false, 1.0f);
    return true;
}

void GameSceneController::OnPauseGame() {
    if (m_oState == PLAYING) m_oState = PAUSE;
}

void GameSceneController::OnResumeGame() {
    if (m_oState == PAUSE) m_oState = PLAYING;
}

void GameSceneController::GoToMenuScene() {
    if (SceneController* pScenes = SceneController::Instance()) pScenes->GotoScene(SceneName::MENU_SCENE);
}

// ---------------------------------------------------------------------------------------
// The frame step

void GameSceneController::Update(float p_fDeltaTime) {
    // Frame times are never negative; a huge one (a stalled device) is played as is, as
    // every rule below only compares and subtracts.
    const float fDelta = std::max(0.0f, p_fDeltaTime);

    UpdateTileAnimation(fDelta);

    if (m_oState == PLAYING || m_oState == SHOW_CONNECT) {
        for (int32_t i = 0; i < MAX_ADD_TILE && i < static_cast<int32_t>(m_ListGoAddTile.size()); ++i) {
            tt::Node* pMarker = m_ListGoAddTile[static_cast<size_t>(i)].Get();
            if (pMarker != nullptr && pMarker->ActiveSelf()) {
                if (auto* pAdd = pMarker->GetComponent<AddTileController>()) pAdd->UpdateTime(fDelta);
            }
        }
    }

    if (Constants::__WAITTING_TIME_FOR_ADS__ > 0.0f) Constants::__WAITTING_TIME_FOR_ADS__ -= fDelta;

    if (m_VideoFinishStatus >= 1) {
        if (m_oState == PAUSE) m_oState = PLAYING;
        SetActive(tt::Handle<tt::Node>(RootPanelChild(2)), false);
        OnProcessRewarded();
        m_VideoFinishStatus = 0;
    }

    switch (m_oState) {
        case GENERATE:
            LoadMap();
            GenerateMapValues();
            GenerateMapTiles();
            m_oState = GetMoveableForHint() ? PLAYING : SHUFFLING;
            break;
        case PLAYING:
            UpdatePlaying(fDelta);
            break;
        case SHUFFLING:
            UpdateShuffling(fDelta);
            break;
        case PAUSE:
            break;
        case SHOW_CONNECT:
            UpdateShowConnect(fDelta);
            break;
        case NEXT_QUEST:
            UpdateNextQuest(fDelta);
            break;
        case ADD_ITEM:
            m_oState = PLAYING;
            AddItem();
            bWaitAddItem = false;
            m_TimeWaitAddItem =
                4.5f - 0.5f * static_cast<float>(acceleration) - 0.1f * static_cast<float>(m_Factor);
            break;
        case GENERATE_ADD_ITEM:
            m_oState = PLAYING;
            GenerateAddItem();
            bAddItem = false;
            break;
        case END_GAME:
            UpdateEndGame(fDelta);
            break;
    }
}

void GameSceneController::UpdateTileAnimation(float p_fDeltaTime) {
    if (m_listTileAnimation.empty()) return;
    ableToShuffle = true;
    for (auto& hTile : m_listTileAnimation) {
        if (TileController* pTile = hTile.Get()) {
            pTile->setPosition(p_fDeltaTime);
            ableToShuffle = ableToShuffle && pTile->ableToShuffle;
        }
    }
    if (ableToShuffle) m_listTileAnimation.clear();
}

void GameSceneController::UpdatePlaying(float p_fDeltaTime) {
    if (m_GameMode == Constants::TIME_MODE) {
        m_fTimeTimerMode += p_fDeltaTime;
        SetLabel(g_uiTimeLabelTimerMode, FormatFixed(m_fTimeTimerMode, 0) + "s");
    }
    if (m_fTimeLeft > 0.0f) {
        m_fTimeLeft -= p_fDeltaTime;
        SetFill(g_uiTimeFill, m_fTimeOfTheGame > 0.0f ? m_fTimeLeft / m_fTimeOfTheGame : 0.0f);
    } else {
        OnTimeOut();
    }
    UpdateComboCountdown(p_fDeltaTime);
    if (m_GameMode == Constants::ENDLESS_MODE && m_oState == PLAYING) {
        m_TotalTime += p_fDeltaTime;
        m_Factor = std::min(10, static_cast<int32_t>(m_TotalTime / 20.0f));
        UpdateEndless(p_fDeltaTime);
    }
}

void GameSceneController::UpdateComboCountdown(float p_fDeltaTime) {
    if (m_fTimeComboLeft > 0.0f) {
        m_fTimeComboLeft -= p_fDeltaTime;
        SetFill(g_uiComboFill, m_fTimeCombo > 0.0f ? m_fTimeComboLeft / m_fTimeCombo : 0.0f);
    } else if (m_nCombo >= 1) {
        PlaySound(g_acSoundEndCombo);
        m_nCombo = 0;
        SetActive(g_goComboBar, false);
    }
}

void GameSceneController::UpdateShowConnect(float p_fDeltaTime) {
    if (m_fShowConnectTimeLeft <= 0.0f) return;
    m_fShowConnectTimeLeft -= p_fDeltaTime;
    if (m_fShowConnectTimeLeft > 0.0f) return;

    HideConnectLine();
    HandleCorrectMoveTiles();
    if (m_lTiles.empty()) {
        if (m_GameMode == Constants::CLASSIC_MODE) {
            OnWinClassic();
        } else if (m_GameMode == Constants::ENDLESS_MODE) {
            m_oState = PLAYING;
        } else if (m_GameMode == Constants::TIME_MODE) {
            AdvanceQuest();
        } else {
            m_oState = PLAYING;
        }
    } else if (GetMoveableForHint()) {
        m_oState = PLAYING;
    } else {
        m_fTimeDelayShuffle = 0.8f;
        m_oState = SHUFFLING;
        m_bForceShuffle = true;
    }
}

void GameSceneController::UpdateShuffling(float p_fDeltaTime) {
    if (m_fTimeDelayShuffle > 0.0f) {
        m_fTimeDelayShuffle -= p_fDeltaTime;
        return;
    }
    if (ableToShuffle) {
        if (m_bForceShuffle) {
            m_bForceShuffle = false;
            if (g_arWords.size() > 4) ShowWord(g_arWords[4], 2.0f);
        }
        tt::ShuffleMap(m_arMap, m_nFieldWidth + 2, m_nFieldHeight + 2, tt::Services::Random());
        UpdateMapTiles();
    }
    if (GetMoveableForHint()) {
        m_oState = PLAYING;
    } else if (ableToShuffle && !AnyKindTwice()) {
        // No shuffle can ever join anything (an empty board, or only single tiles left, as
        // Endless mode can leave): play on instead of shuffling for ever with the clock
        // stopped. New pairs come with the Endless additions.
        m_oState = PLAYING;
    }
}

bool GameSceneController::AnyKindTwice() const {
    std::array<int32_t, 64> arCounts{};
    for (const auto& hTile : m_lTiles) {
        const TileController* pTile = hTile.Get();
        if (pTile == nullptr || pTile->g_nValue <= 0) continue;
        const size_t nKind = static_cast<size_t>(pTile->g_nValue) % arCounts.size();
        if (++arCounts[nKind] >= 2) return true;
    }
    return false;
}

void GameSceneController::UpdateNextQuest(float p_fDeltaTime) {
    ResetQuest();
    if (m_fTimeNextQuest > 0.0f) {
        m_fTimeNextQuest -= p_fDeltaTime;
        return;
    }
    m_oState = GENERATE;
    SetQuestLabel();
}

// ---------------------------------------------------------------------------------------
// Board building

void GameSceneController::LoadMap() {
    if (m_GameMode == Constants::CLASSIC_MODE) {
        m_arSampleMap = Maps::GetMap(m_CurrentLevel);
    } else if (m_GameMode == Constants::TIME_MODE) {
        m_arSampleMap = Quests::GetQuest(m_CurrentQuest);
    } else if (m_GameMode == Constants::ENDLESS_MODE) {
        m_arSampleMap = m_Endless->GetInitMap();
    }
}

void GameSceneController::GenerateMapValues() {
    int32_t nKinds = Maps::MAX_ITEM;
    if (m_GameMode == Constants::CLASSIC_MODE) {
        moveType = Maps::GetMoveType(m_CurrentLevel);
        nKinds = Maps::GetNumberItem(m_CurrentLevel);
    } else if (m_GameMode == Constants::TIME_MODE) {
        moveType = Constants::TYPE_NORMAL;
        nKinds = Quests::GetQuestNumberItem(m_CurrentQuest);
    } else if (m_GameMode == Constants::ENDLESS_MODE) {
        moveType = Constants::TYPE_NORMAL;
        nKinds = m_Endless->GetCurrentNumberItem();
    }
    m_arMap = tt::AssignPairs(m_arSampleMap, nKinds);
    tt::ShuffleMap(m_arMap, m_nFieldWidth + 2, m_nFieldHeight + 2, tt::Services::Random());
}

void GameSceneController::GenerateMapTiles() {
    for (int32_t x = 1; x <= m_nFieldWidth; ++x) {
        for (int32_t y = 1; y <= m_nFieldHeight; ++y) {
            const int32_t v = m_arMap[static_cast<size_t>(x)][static_cast<size_t>(y)];
            if (v > 0) CreateTile(v, x, y);
        }
    }
}

TileController* GameSceneController::CreateTile(int32_t p_nValue, int32_t p_nX, int32_t p_nY) {
    tt::Node* pTemplate = g_goTile.Get();
    tt::Node* pField = g_tfField.Get();
    if (pTemplate == nullptr || pField == nullptr) return nullptr;
    tt::Node* pTile = tt::Engine::Current()->Instantiate(*pTemplate, pField);
    pTile->SetActive(true);
    pTile->SetPosition(tt::CellPosition(p_nX, p_nY));
    auto* pController = pTile->GetComponent<TileController>();
    if (pController == nullptr) return nullptr;
    pController->OnSetupTile(p_nValue, p_nX, p_nY, ItemSprite(p_nValue));
    m_lTiles.emplace_back(pController);
    return pController;
}

void GameSceneController::UpdateMapTiles() {
    PlaySound(g_acSoundShuffle);
    for (auto& hTile : m_lTiles) {
        TileController* pTile = hTile.Get();
        if (pTile == nullptr) continue;
        const int32_t x = pTile->g_nPositionX;
        const int32_t y = pTile->g_nPositionY;
        if (x < 1 || x > m_nFieldWidth || y < 1 || y > m_nFieldHeight) continue;
        const int32_t v = m_arMap[static_cast<size_t>(x)][static_cast<size_t>(y)];
        if (v <= 0) continue;
        pTile->g_nValue = v;
        // Re-labelling keeps a tile's slide going: only its kind and picture change.
        const bool bMoving = pTile->isMoving;
        const bool bArrived = pTile->ableToShuffle;
        pTile->OnSetupTile(v, x, y, ItemSprite(v));
        pTile->isMoving = bMoving;
        pTile->ableToShuffle = bArrived;
    }
    GetMoveableForHint();
}

void GameSceneController::ClearTiles() {
    for (auto& hTile : m_lTiles) {
        if (TileController* pTile = hTile.Get()) tt::Engine::Current()->DestroyImmediate(pTile->GetNode());
    }
    m_lTiles.clear();
    m_listTileAnimation.clear();
    m_oFirstTile.Reset();
    m_oSecondTile.Reset();
    m_oFirstHintTile.Reset();
    m_oSecondHintTile.Reset();
}

void GameSceneController::SetBoard(const tt::Grid& p_arMap) {
    ClearTiles();
    m_arMap = p_arMap;
    GenerateMapTiles();
    GetMoveableForHint();
}

std::string GameSceneController::ItemSprite(int32_t p_nValue) const {
    const size_t nIndex = static_cast<size_t>(p_nValue - 1);
    if (p_nValue >= 1 && nIndex < g_arItems.size()) return g_arItems[nIndex];
    return "item_" + std::to_string(p_nValue - 1);
}

std::vector<TileController*> GameSceneController::LiveTiles() const {
    std::vector<TileController*> vTiles;
    for (const auto& hTile : m_lTiles) {
        if (TileController* p = hTile.Get()) vTiles.push_back(p);
    }
    return vTiles;
}

TileController* GameSceneController::TileAt(int32_t p_nX, int32_t p_nY) const {
    for (const auto& hTile : m_lTiles) {
        TileController* p = hTile.Get();
        if (p != nullptr && p->g_nPositionX == p_nX && p->g_nPositionY == p_nY) return p;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// Taps and the connection rule

void GameSceneController::OnClickTile(TileController* p_oClickedTile) {
    if (m_oState != PLAYING || p_oClickedTile == nullptr) return;
    // A tile whose pair has just been removed is still fading out: not a board tile.
    if (p_oClickedTile->IsRemoved()) return;

    TileController* pFirst = m_oFirstTile.Get();
    if (pFirst == nullptr) {
        m_oFirstTile = p_oClickedTile;
        SetSelected(p_oClickedTile, true);
        return;
    }
    if (m_oSecondTile || p_oClickedTile == pFirst) return;

    m_oSecondTile = p_oClickedTile;
    if (CheckMove()) {
        SetHighLight(m_oFirstHintTile.Get(), false);
        SetHighLight(m_oSecondHintTile.Get(), false);
    } else {
        m_oFirstTile = p_oClickedTile;
        SetSelected(p_oClickedTile, true);
    }
}

bool GameSceneController::CheckMove() {
    TileController* pFirst = m_oFirstTile.Get();
    TileController* pSecond = m_oSecondTile.Get();
    if (pFirst != nullptr && pSecond != nullptr) {
        if (CheckMoveNoAngle(*pFirst, *pSecond)) {
            OnCorrectMove(0);
            return true;
        }
        if (CheckMoveOneAngle(*pFirst, *pSecond)) {
            OnCorrectMove(1);
            return true;
        }
        if (CheckMoveTwoAngle(*pFirst, *pSecond)) {
            OnCorrectMove(2);
            return true;
        }
    }
    OnWrongMove();
    return false;
}

bool GameSceneController::CheckMoveNoAngle(const TileController& p_oFirstTile,
                                           const TileController& p_oSecondTile) const {
    return tt::CheckMoveNoAngle(m_arMap, RefOf(p_oFirstTile), RefOf(p_oSecondTile));
}

bool GameSceneController::CheckMoveOneAngle(const TileController& p_oFirstTile,
                                            const TileController& p_oSecondTile) {
    tt::TurnCells oTurns;
    if (!tt::CheckMoveOneAngle(m_arMap, RefOf(p_oFirstTile), RefOf(p_oSecondTile), oTurns)) return false;
    m_v2FirstAngle = tt::TurningPointPosition(oTurns.first);
    return true;
}

bool GameSceneController::CheckMoveTwoAngle(const TileController& p_oFirstTile,
                                            const TileController& p_oSecondTile) {
    tt::TurnCells oTurns;
    if (!tt::CheckMoveTwoAngle(m_arMap, RefOf(p_oFirstTile), RefOf(p_oSecondTile), oTurns)) return false;
    m_v2FirstAngle = tt::TurningPointPosition(oTurns.first);
    m_v2SecondAngle = tt::TurningPointPosition(oTurns.second);
    return true;
}

void GameSceneController::OnCorrectMove(int32_t p_nNumberAngle) {
    SetSelected(m_oFirstTile.Get(), false);
    ShowConnectLine(p_nNumberAngle);
    if (NewElementController* pWidget = ChallengeWidget()) pWidget->AddValueMission();
}

void GameSceneController::OnWrongMove() {
    SetSelected(m_oFirstTile.Get(), false);
    m_oFirstTile.Reset();
    m_oSecondTile.Reset();
}

void GameSceneController::SetSelected(TileController* p_pTile, bool p_bOn) {
    if (p_pTile == nullptr) return;
    if (tt::Node* pMarker = p_pTile->GetNode()->FindChild("Selected")) pMarker->SetActive(p_bOn);
}

void GameSceneController::SetHighLight(TileController* p_pTile, bool p_bOn) {
    if (p_pTile == nullptr) return;
    if (auto* pAnimator = p_pTile->GetNode()->GetComponent<tt::Animator>())
        pAnimator->SetBool("bHighLight", p_bOn);
}

bool GameSceneController::GetMoveableForHint() {
    std::vector<tt::TileRef> vRefs;
    std::vector<TileController*> vTiles;
    vRefs.reserve(m_lTiles.size());
    for (const auto& hTile : m_lTiles) {
        TileController* pTile = hTile.Get();
        vTiles.push_back(pTile);
        vRefs.push_back(pTile != nullptr ? RefOf(*pTile) : tt::TileRef{0, {}, false});
    }
    const auto oPair = tt::FindFirstJoinablePair(m_arMap, vRefs);
    if (!oPair) return false;
    m_oFirstHintTile = vTiles[oPair->first];
    m_oSecondHintTile = vTiles[oPair->second];
    return true;
}

// ---------------------------------------------------------------------------------------
// The connection line

tt::Node* GameSceneController::LineSegment(int p_nIndex) const {
    static const char* s_arNames[3] = {"FirstLine", "SecondLine", "ThirdLine"};
    tt::Node* pZone = g_tfEffectZone.Get();
    if (pZone == nullptr || p_nIndex < 0 || p_nIndex > 2) return nullptr;
    return pZone->FindChild(s_arNames[p_nIndex]);
}

void GameSceneController::ShowConnectLine(int32_t p_nNumberAngle) {
    TileController* pFirst = m_oFirstTile.Get();
    TileController* pSecond = m_oSecondTile.Get();
    if (pFirst != nullptr && pSecond != nullptr) {
        const tt::ConnectLineShape oShape =
            tt::ConnectLine(pFirst->GetNode()->Position(), pSecond->GetNode()->Position(), m_v2FirstAngle,
                            m_v2SecondAngle, p_nNumberAngle);
        if (p_nNumberAngle == 2) {
            m_v2FirstAngle = oShape.firstAngle;
            m_v2SecondAngle = oShape.secondAngle;
        }
        for (int i = 0; i < oShape.count; ++i) {
            if (tt::Node* pSegment = LineSegment(i)) {
                const tt::Segment& oSegment = oShape.segments[static_cast<size_t>(i)];
                pSegment->SetPosition({oSegment.x, oSegment.y});
                pSegment->SetSize({oSegment.length, 8.0f});
                pSegment->SetRotation(oSegment.rotation);
            }
        }
    }
    m_oState = SHOW_CONNECT;
    m_fShowConnectTimeLeft = 0.2f;
    if (m_GameMode == Constants::ENDLESS_MODE) {
        m_fTimeLeft = std::min(m_fTimeLeft + 1.5f - 0.05f * static_cast<float>(m_Factor), m_fTimeOfTheGame);
    }
}

void GameSceneController::HideConnectLine() {
    for (int i = 0; i < 3; ++i) {
        if (tt::Node* pSegment = LineSegment(i)) pSegment->SetSize({0, 0});
    }
}

// ---------------------------------------------------------------------------------------
// Removal

void GameSceneController::HandleCorrectMoveTiles() {
    TileController* pFirst = m_oFirstTile.Get();
    TileController* pSecond = m_oSecondTile.Get();
    if (pFirst == nullptr || pSecond == nullptr) {
        m_oFirstTile.Reset();
        m_oSecondTile.Reset();
        return;
    }
    ScoreStep();
    SlideStep(*pFirst, *pSecond);

    std::erase_if(m_lTiles, [&](const tt::Handle<TileController>& h) {
        return h.Get() == pFirst || h.Get() == pSecond || !h;
    });
    const IntVector2 v2First(pFirst->g_nPositionX, pFirst->g_nPositionY);
    const IntVector2 v2Second(pSecond->g_nPositionX, pSecond->g_nPositionY);
    m_arMap[static_cast<size_t>(v2First.X)][static_cast<size_t>(v2First.Y)] = 0;
    m_arMap[static_cast<size_t>(v2Second.X)][static_cast<size_t>(v2Second.Y)] = 0;
    if (moveType != Constants::TYPE_NORMAL)
        tt::UpdateMatrixColumnAfterEat(m_arMap, moveType, v2First, v2Second);

    for (TileController* pTile : {pFirst, pSecond}) {
        pTile->MarkRemoved();
        SetSelected(pTile, false);
        if (auto* pAnimator = pTile->GetNode()->GetComponent<tt::Animator>())
            pAnimator->SetTrigger("tDisappear");
        tt::Engine::Current()->Destroy(pTile->GetNode(), 0.2f);
    }
    m_oFirstTile.Reset();
    m_oSecondTile.Reset();
}

void GameSceneController::SlideStep(TileController& p_oFirst, TileController& p_oSecond) {
    if (moveType < Constants::TYPE_SPECIAL_TOP || moveType > Constants::TYPE_SPECIAL_RIGHT_AND_LEFT) return;
    std::vector<IntVector2> vCells;
    std::vector<TileController*> vTiles;
    for (const auto& hTile : m_lTiles) {
        if (TileController* p = hTile.Get()) {
            vTiles.push_back(p);
            vCells.emplace_back(p->g_nPositionX, p->g_nPositionY);
        }
    }
    const IntVector2 v2First(p_oFirst.g_nPositionX, p_oFirst.g_nPositionY);
    const IntVector2 v2Second(p_oSecond.g_nPositionX, p_oSecond.g_nPositionY);
    const tt::SlidePlan vPlan = tt::PlanSlide(m_arMap, moveType, vCells, v2First, v2Second);

    m_listTileAnimation.clear();
    const float fDelta = tt::Engine::Current() != nullptr ? tt::Engine::Current()->DeltaTime() : 0.0f;
    for (const tt::SlideMove& oMove : vPlan) {
        TileController* pTile = vTiles[oMove.index];
        pTile->g_nPositionX = oMove.to.X;
        pTile->g_nPositionY = oMove.to.Y;
        pTile->isMoving = true;
        m_listTileAnimation.emplace_back(pTile);
        pTile->setPosition(fDelta);
    }
}

void GameSceneController::ScoreStep() {
    TileController* pFirst = m_oFirstTile.Get();
    TileController* pSecond = m_oSecondTile.Get();
    if (!g_acComboSound.empty()) {
        const int32_t nIndex = std::clamp(m_nCombo, 0, static_cast<int32_t>(g_acComboSound.size()) - 1);
        PlaySound(g_acComboSound[static_cast<size_t>(nIndex)]);
    }
    ++m_nCombo;
    m_nMaxCombo = std::max(m_nMaxCombo, m_nCombo);
    m_fTimeCombo = m_fTimeComboLeft = std::max(6.8f - 0.6f * static_cast<float>(m_nCombo), 3.0f);
    SetActive(g_goComboBar, true);
    SetFill(g_uiComboFill, 1.0f);
    SetLabel(g_uiComboLabel, "Combo x" + std::to_string(m_nCombo));
    m_nScore += 10 * m_nCombo;
    const std::string sScore = std::to_string(m_nScore);
    if (m_GameMode == Constants::CLASSIC_MODE) SetLabel(g_uiScoreLabel, sScore);
    if (m_GameMode == Constants::TIME_MODE) SetLabel(g_uiScoreLabelTimerMode, sScore);
    if (m_GameMode == Constants::ENDLESS_MODE) SetLabel(g_uiScoreLabelEndlessMode, sScore);

    tt::Node* pPointTemplate = g_goEffectPoint.Get();
    tt::Node* pZone = g_tfEffectZone.Get();
    if (pPointTemplate != nullptr && pZone != nullptr) {
        for (TileController* pTile : {pFirst, pSecond}) {
            if (pTile == nullptr) continue;
            tt::Node* pPoint = tt::Engine::Current()->Instantiate(*pPointTemplate, pZone);
            pPoint->SetActive(true);
            pPoint->SetPosition(pTile->GetNode()->Position());
            if (tt::Node* pText = pPoint->FindChild("Point")) {
                if (auto* pLabel = pText->GetComponent<tt::Label>()) {
                    pLabel->SetText("+" + std::to_string(10 * m_nCombo));
                }
            }
            tt::Engine::Current()->Destroy(pPoint, 1.0f);
        }
    }
    if (m_nCombo >= 4) {
        std::string sWord;
        if (m_nCombo == 4 && g_arWords.size() > 0) sWord = g_arWords[0];
        if (m_nCombo == 5 && g_arWords.size() > 1) sWord = g_arWords[1];
        if (m_nCombo == 6 && g_arWords.size() > 2) sWord = g_arWords[2];
        if (m_nCombo >= 8 && g_arWords.size() > 3) sWord = g_arWords[3];
        ShowWord(sWord, 1.0f);
    }
}

// A word pop-up at the scene's root; an empty sprite name keeps the template's picture.
void GameSceneController::ShowWord(const std::string& p_sSprite, float p_fLife) {
    tt::Node* pTemplate = g_goEffectWord.Get();
    if (pTemplate == nullptr) return;
    tt::Node* pWord = tt::Engine::Current()->Instantiate(*pTemplate, tt::Engine::Current()->SceneRoot());
    pWord->SetActive(true);
    pWord->SetPosition({0, 0});
    pWord->SetRotation(0);
    if (!p_sSprite.empty()) {
        if (tt::Node* pSprite = pWord->FindChild("Sprite")) {
            if (auto* p = pSprite->GetComponent<tt::Sprite>()) p->SetSprite(p_sSprite);
        }
    }
    tt::Engine::Current()->Destroy(pWord, p_fLife);
}

// ---------------------------------------------------------------------------------------
// Hints and shuffles

void GameSceneController::OnHint() {
    PlayerRole& oPlayer = *PlayerRole::Instance();
    if (oPlayer.CanUseHint()) {
        if (m_oState != PLAYING) return;
        oPlayer.UpdateHint(-1);
        SetLabel(g_uiNumberHint, std::to_string(oPlayer.GetHint()));
        SetHighLight(m_oFirstHintTile.Get(), true);
        SetHighLight(m_oSecondHintTile.Get(), true);
    } else if (m_oState == PLAYING) {
        OnShowShop(Constants::SHOP_HINT);
    }
}

void GameSceneController::OnShuffle() {
    PlayerRole& oPlayer = *PlayerRole::Instance();
    if (oPlayer.CanUseShuffle()) {
        if (m_oState != PLAYING) return;
        oPlayer.UpdateShuffle(-1);
        SetLabel(g_uiNumberShuffle, std::to_string(oPlayer.GetShuffle()));
        SetHighLight(m_oFirstHintTile.Get(), false);
        SetHighLight(m_oSecondHintTile.Get(), false);
        m_bForceShuffle = false;
        m_oState = SHUFFLING;
    } else if (m_oState == PLAYING) {
        OnShowShop(Constants::SHOP_SHUFFLE);
    }
}

// ---------------------------------------------------------------------------------------
// The reward shop

void GameSceneController::OnShowShop(int32_t p_nShopType) {
    if (m_oState == PLAYING) m_oState = PAUSE;
    tt::Node* pPanel = RootPanelChild(2);
    if (pPanel == nullptr) return;
    pPanel->SetActive(true);
    tt::Node* pBoard = pPanel->Child(1);
    if (pBoard == nullptr) return;
    if (p_nShopType == Constants::SHOP_HINT || p_nShopType == Constants::SHOP_SHUFFLE) {
        m_ShopType = p_nShopType;
        const BonusRewardVideo& oBundle = p_nShopType == Constants::SHOP_HINT ? m_BonusHint : m_BonusShuffle;
        const std::string sHint = "[c][ffcc00][b]+" + std::to_string(oBundle.hint) + "[/b][-][/c]  hint!";
        const std::string sShuffle =
            "[c][ffcc00][b]+" + std::to_string(oBundle.shuffle) + "[/b][-][/c]  shuffle!";
        const bool bHintOffer = p_nShopType == Constants::SHOP_HINT;
        if (tt::Node* pOffer = pBoard->Child(2)) {
            if (auto* pLabel = pOffer->GetComponent<tt::Label>()) {
                pLabel->SetText("Get extra " + (bHintOffer ? sHint : sShuffle));
            }
        }
        if (tt::Node* pBonus = pBoard->Child(4)) {
            if (auto* pLabel = pBonus->GetComponent<tt::Label>()) {
                pLabel->SetText("BONUS " + (bHintOffer ? sShuffle : sHint));
            }
        }
    }
    if (tt::Node* pClose = pBoard->Child(0)) {
        if (auto* pButton = pClose->GetComponentInChildren<tt::Button>()) {
            pButton->SetOnClick([this](tt::Node* p) { OnHideShop(p); });
        }
    }
}

void GameSceneController::OnHideShop(tt::Node*) {
    PlaySound(g_acSoundClick);
    if (m_oState == PAUSE) m_oState = PLAYING;
    SetActive(tt::Handle<tt::Node>(RootPanelChild(2)), false);
}

void GameSceneController::OnProcessRewarded() {
    PlayerRole& oPlayer = *PlayerRole::Instance();
    if (m_VideoFinishStatus == 3) {
        BonusRewardVideo oBundle(0, 0);
        if (m_ShopType == Constants::SHOP_HINT) oBundle = m_BonusHint;
        if (m_ShopType == Constants::SHOP_SHUFFLE) oBundle = m_BonusShuffle;
        oPlayer.UpdateHint(oBundle.hint);
        oPlayer.UpdateShuffle(oBundle.shuffle);
        SetLabel(g_uiNumberHint, std::to_string(oPlayer.GetHint()));
        SetLabel(g_uiNumberShuffle, std::to_string(oPlayer.GetShuffle()));
        if (m_ShopType == Constants::SHOP_HINT) OnHint();
    } else if (m_VideoFinishStatus == 2) {
        Toast("Sorry, currently unable to load ads, please try again!");
    } else if (m_VideoFinishStatus == 1) {
        Toast("You have not completed the ads!");
    }
    m_VideoFinishStatus = 0;
}

// ---------------------------------------------------------------------------------------
// Help, guide and toast

void GameSceneController::OnShowHelp(tt::Node*) {
    PlaySound(g_acSoundClick);
    if (m_oState == PLAYING) m_oState = PAUSE;
    tt::Node* pBoard = RootPanelChild(4);
    if (pBoard == nullptr) return;
    pBoard->SetActive(true);
    if (tt::Node* pHolder = pBoard->Child(1); pHolder != nullptr && pHolder->Child(0) != nullptr) {
        if (auto* pButton = pHolder->Child(0)->GetComponentInChildren<tt::Button>()) {
            pButton->SetOnClick([this](tt::Node* p) { OnHideHelp(p); });
        }
    }
}

void GameSceneController::OnHideHelp(tt::Node*) {
    PlaySound(g_acSoundClick);
    if (m_oState == PAUSE) m_oState = PLAYING;
    SetActive(tt::Handle<tt::Node>(RootPanelChild(4)), false);
}

void GameSceneController::OnShowGuideEndless(tt::Node*) {
    PlaySound(g_acSoundClick);
    OpenGuideEndless();
}

void GameSceneController::OnShowGuideEndless() {
    tt::Handle<GameSceneController> hSelf(this);
    tt::Engine::Current()->Schedule(*this, 1.0f, [hSelf]() {
        if (GameSceneController* pSelf = hSelf.Get()) pSelf->OpenGuideEndless();
    });
}

void GameSceneController::OpenGuideEndless() {
    if (m_oState == PLAYING) m_oState = PAUSE;
    tt::Node* pGuide = RootPanelChild(7);
    if (pGuide == nullptr) return;
    pGuide->SetActive(true);
    const NewElementController* pWidget = ChallengeWidget();
    const int32_t nValue = pWidget != nullptr ? pWidget->g_nValue : 0;
    if (tt::Node* pHolder = pGuide->Child(1)) {
        if (tt::Node* pPictures = pHolder->Child(2)) {
            for (size_t i = 0; i < 2; ++i) {
                tt::Node* pEntry = pPictures->Child(i);
                tt::Node* pPicture = pEntry != nullptr ? pEntry->Child(0) : nullptr;
                if (pPicture == nullptr) continue;
                if (auto* pSprite = pPicture->GetComponent<tt::Sprite>()) {
                    pSprite->SetSprite("element_" + std::to_string(nValue - 1));
                }
            }
        }
        if (tt::Node* pClose = pHolder->Child(0)) {
            if (auto* pButton = pClose->GetComponentInChildren<tt::Button>()) {
                pButton->SetOnClick([this](tt::Node* p) { OnHideGuideEndless(p); });
            }
        }
    }
}

void GameSceneController::OnHideGuideEndless(tt::Node*) {
    PlaySound(g_acSoundClick);
    if (m_oState == PAUSE) m_oState = PLAYING;
    SetActive(tt::Handle<tt::Node>(RootPanelChild(7)), false);
}

void GameSceneController::Toast(const std::string& p_sMessage) {
    tt::Node* pToast = RootPanelChild(3);
    if (pToast == nullptr) return;
    pToast->SetActive(true);
    tt::Node* pBackground = pToast->Child(0);
    tt::Node* pText = pBackground != nullptr ? pBackground->Child(0) : nullptr;
    if (pText != nullptr) {
        if (auto* pLabel = pText->GetComponent<tt::Label>()) {
            pLabel->SetText(p_sMessage);
            const tt::Vec2 v2Size = pBackground->Size();
            pBackground->SetSize({pLabel->RenderedWidth() + 100.0f, v2Size.y});
        }
    }
    tt::Handle<tt::Node> hToast(pToast);
    tt::Engine::Current()->Schedule(*this, 2.0f, [hToast]() {
        if (tt::Node* p = hToast.Get()) p->SetActive(false);
    });
}

// ---------------------------------------------------------------------------------------
// Timer quests

void GameSceneController::AdvanceQuest() {
    ++m_CurrentQuest;
    if (m_CurrentQuest <= Quests::MAX_QUEST) {
        m_oState = NEXT_QUEST;
        m_fTimeNextQuest = 0.5f * static_cast<float>(m_CurrentQuest) + 1.0f;
    } else {
        OnTimerComplete();
    }
}

void GameSceneController::ResetQuest() {
    m_nMaxCombo = 0;
    ableToShuffle = true;
    m_fTimeOfTheGame = m_fTimeLeft = Quests::GetQuestTime(m_CurrentQuest);
    m_fTimeComboLeft = 0.0f;
    SetActive(g_goComboBar, false);
}

void GameSceneController::SetQuestLabel() {
    SetLabel(g_uiQuestLabel,
             "QUEST " + std::to_string(m_CurrentQuest) + "/" + std::to_string(Quests::MAX_QUEST));
}

// ---------------------------------------------------------------------------------------
// Endless

NewElementController* GameSceneController::ChallengeWidget() const {
    tt::Node* pWidget = RootPanelChild(0);
    return pWidget != nullptr ? pWidget->GetComponent<NewElementController>() : nullptr;
}

void GameSceneController::UpdateEndless(float p_fDeltaTime) {
    if (m_TimeWaitAddItem > 0.0f) {
        m_TimeWaitAddItem -= p_fDeltaTime;
    } else {
        if (!bWaitAddItem) {
            m_oState = GENERATE_ADD_ITEM;
            bWaitAddItem = true;
        }
        if (m_TimeAddItem > 0.0f) {
            m_TimeAddItem -= p_fDeltaTime;
        } else if (!bAddItem) {
            m_oState = ADD_ITEM;
            bAddItem = true;
        }
    }

    NewElementController* pWidget = ChallengeWidget();
    if (pWidget == nullptr) return;
    pWidget->UpdateStatus(p_fDeltaTime);
    PlayerRole& oPlayer = *PlayerRole::Instance();
    switch (pWidget->status) {
        case NewElementController::STATUS_WAIT_DONE:
            if (m_Endless->CanAddItem()) {
                float fTime = 12.0f - 0.5f * static_cast<float>(m_Factor);
                if (oPlayer.g_ShowGuideEndless == 0) fTime += 4.0f;
                pWidget->SetValue(m_Endless->GetCurrentNumberItem() + 1, 3, fTime);
                if (oPlayer.g_ShowGuideEndless == 0) {
                    OnShowGuideEndless();
                    oPlayer.g_ShowGuideEndless = 1;
                    tt::Services::Store().SetInt(Config::__KEY_SHOW_GUIDE_ENDLESS__, 1);
                }
            }
            break;
        case NewElementController::STATUS_LOSE:
            pWidget->SetWaitValue(15.0f - 0.5f * static_cast<float>(m_Factor));
            m_Endless->AddItem();
            break;
        case NewElementController::STATUS_WIN:
            pWidget->SetWaitValue(15.0f - 0.5f * static_cast<float>(m_Factor));
            break;
        default:
            break;
    }
}

void GameSceneController::GenerateAddItem() {
    m_ListVecPosCanAdd.clear();
    for (int32_t x = 2; x <= m_nFieldWidth - 1; ++x) {
        for (int32_t y = 1; y <= m_nFieldHeight - 1; ++y) {
            if (m_arMap[static_cast<size_t>(x)][static_cast<size_t>(y)] == 0)
                m_ListVecPosCanAdd.emplace_back(x, y);
        }
    }
    for (auto& hMarker : m_ListGoAddTile) {
        if (tt::Node* p = hMarker.Get()) p->SetActive(false);
    }
    const int32_t c = static_cast<int32_t>(m_ListVecPosCanAdd.size());
    if (c >= 50) {
        acceleration = 1;
    } else if (c <= 20) {
        acceleration = -1;
    }
    const int32_t m = m_CountNumberMinimum + (c > 50 ? 1 : 0);
    const bool bBonus = m >= 5;
    if (c > 50) m_CountNumberMinimum = bBonus ? 0 : m;

    int32_t p = 0;
    if (c >= 2) {
        Common::Shuffle(m_ListVecPosCanAdd);
        if (c >= 40) {
            p = acceleration + 4;
        } else if (c >= 30) {
            p = acceleration + 3;
        } else if (c >= 20) {
            p = acceleration + 2;
        } else {
            p = 1;
        }
    }
    if (bBonus) p += 3;
    m_TimeAddItem = 4.0f - static_cast<float>(acceleration) - 0.1f * static_cast<float>(m_Factor) -
                    (bBonus ? 1.0f : 0.0f);
    if (2 * p > MAX_ADD_TILE) p = MAX_ADD_TILE / 2;
    // Never more pairs than candidate cells allow, nor more than there are markers.
    p = std::min({p, c / 2, static_cast<int32_t>(m_ListGoAddTile.size()) / 2});

    for (int32_t k = 0; k < p; ++k) {
        const int32_t v = GetRandomItem();
        for (int32_t j = 0; j < 2; ++j) {
            const size_t nIndex = static_cast<size_t>(2 * k + j);
            const IntVector2 v2Cell = m_ListVecPosCanAdd[nIndex];
            tt::Node* pMarker = m_ListGoAddTile[nIndex].Get();
            if (pMarker == nullptr) continue;
            pMarker->SetActive(true);
            pMarker->SetPosition(tt::CellPosition(v2Cell.X, v2Cell.Y));
            if (auto* pAdd = pMarker->GetComponent<AddTileController>()) {
                pAdd->SetValue(v, v2Cell.X, v2Cell.Y, ItemSprite(v), m_TimeAddItem);
            }
        }
    }
}

void GameSceneController::AddItem() {
    for (auto& hMarker : m_ListGoAddTile) {
        tt::Node* pMarker = hMarker.Get();
        if (pMarker == nullptr || !pMarker->ActiveSelf()) continue;
        auto* pAdd = pMarker->GetComponent<AddTileController>();
        if (pAdd == nullptr || pAdd->g_PosX < 1 || pAdd->g_PosX > m_nFieldWidth || pAdd->g_PosY < 1 ||
            pAdd->g_PosY > m_nFieldHeight) {
            continue;
        }
        int32_t& nCell = m_arMap[static_cast<size_t>(pAdd->g_PosX)][static_cast<size_t>(pAdd->g_PosY)];
        if (nCell != 0) continue;
        nCell = pAdd->g_nValue;
        CreateTile(pAdd->g_nValue, pAdd->g_PosX, pAdd->g_PosY);
    }
    for (auto& hMarker : m_ListGoAddTile) {
        if (tt::Node* p = hMarker.Get()) p->SetActive(false);
    }
}

int32_t GameSceneController::GetRandomItem() {
    tt::IRandom& oRandom = tt::Services::Random();
    const int32_t nKinds = std::max(1, m_Endless->GetCurrentNumberItem());
    if (oRandom.Value() <= 0.3f) return oRandom.Range(1, nKinds + 1);
    std::vector<int32_t> vCounts(static_cast<size_t>(nKinds) + 1, 0);
    for (int32_t x = 1; x <= m_nFieldWidth; ++x) {
        for (int32_t y = 1; y <= m_nFieldHeight; ++y) {
            const int32_t v = m_arMap[static_cast<size_t>(x)][static_cast<size_t>(y)];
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

void GameSceneController::OnTimeOut() {
    m_oState = END_GAME;
    if (m_GameMode == Constants::ENDLESS_MODE) {
        if (tt::Node* pWidget = RootPanelChild(0)) pWidget->SetActive(false);
        tt::ISettingsStore& oStore = tt::Services::Store();
        if (oStore.GetInt(Config::ENDLESS_BEST_SCORE, 0) < m_nScore)
            oStore.SetInt(Config::ENDLESS_BEST_SCORE, m_nScore);
    }
}

void GameSceneController::OnWinClassic() {
    m_oState = END_GAME;
    SaveScore();
    ++m_CurrentLevel;
    if (m_CurrentLevel > Maps::MAX_LEVEL) m_CurrentLevel = 1;
    tt::Services::Store().SetInt(Config::CLASSIC_LEVEL, m_CurrentLevel);
}

void GameSceneController::OnTimerComplete() {
    m_oState = END_GAME;
    const double dMillis = static_cast<double>(m_fTimeTimerMode) * 1000.0;
    const int32_t t = static_cast<int32_t>(std::min(dMillis, 2147483647.0));
    tt::ISettingsStore& oStore = tt::Services::Store();
    const int32_t nBest = oStore.GetInt(Config::TIMER_BEST_TIME, 0);
    if (nBest == 0 || nBest > t) oStore.SetInt(Config::TIMER_BEST_TIME, t);
}

void GameSceneController::SaveScore() {
    tt::ISettingsStore& oStore = tt::Services::Store();
    const int32_t L = m_CurrentLevel;
    const int32_t S = m_nScore;
    if (L < 0) return;
    if (oStore.HasKey(Config::CLASSIC_LEVEL_SCORE)) {
        std::vector<std::string> vEntries;
        const std::string sText = oStore.GetText(Config::CLASSIC_LEVEL_SCORE);
        size_t nStart = 0;
        while (true) {
            const size_t nAt = sText.find('-', nStart);
            vEntries.push_back(
                sText.substr(nStart, nAt == std::string::npos ? std::string::npos : nAt - nStart));
            if (nAt == std::string::npos) break;
            nStart = nAt + 1;
        }
        if (static_cast<int32_t>(vEntries.size()) <= L) return;
        int32_t B = 0;
        try {
            B = std::stoi(vEntries[static_cast<size_t>(L)]);
        } catch (...) {
            B = 0;  // a damaged entry counts as no best yet
        }
        if (S <= B) return;
        oStore.SetInt(Config::CLASSIC_TOTAL_SCORE, oStore.GetInt(Config::CLASSIC_TOTAL_SCORE, 0) - B + S);
        vEntries[static_cast<size_t>(L)] = std::to_string(S);
        m_sTextBuilder.clear();
        for (size_t i = 0; i < vEntries.size(); ++i) {
            if (i > 0) m_sTextBuilder += '-';
            m_sTextBuilder += vEntries[i];
        }
        oStore.SetText(Config::CLASSIC_LEVEL_SCORE, m_sTextBuilder);
    } else {
        m_sTextBuilder.clear();
        for (int32_t i = 0; i <= Maps::MAX_LEVEL; ++i) {
            m_sTextBuilder += i == L ? std::to_string(S) : std::string("0");
            if (i < Maps::MAX_LEVEL) m_sTextBuilder += '-';
        }
        oStore.SetInt(Config::CLASSIC_TOTAL_SCORE, S);
        oStore.SetText(Config::CLASSIC_LEVEL_SCORE, m_sTextBuilder);
    }
}

void GameSceneController::UpdateEndGame(float p_fDeltaTime) {
    if (m_fDelayOnEndGame > 0.0f) {
        m_fDelayOnEndGame -= p_fDeltaTime;
        if (m_fDelayOnEndGame <= 0.0f) {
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
    } else if (m_fEndGameDataPercent < 1.0f) {
        m_fEndGameDataPercent = std::min(1.0f, m_fEndGameDataPercent + p_fDeltaTime);
        const float p = m_fEndGameDataPercent;
        SetLabel(g_uiEndGameScoreLabel,
                 std::to_string(static_cast<int32_t>(p * static_cast<float>(m_nScore))));
        SetLabel(g_uiEndGameMaxComboLabel,
                 std::to_string(static_cast<int32_t>(p * static_cast<float>(m_nMaxCombo))));
        std::string sTime;
        if (m_GameMode == Constants::CLASSIC_MODE)
            sTime = FormatFixed((m_fTimeOfTheGame - m_fTimeLeft) * p, 0);
        if (m_GameMode == Constants::TIME_MODE) sTime = FormatFixed(m_fTimeTimerMode * p, 2);
        if (m_GameMode == Constants::ENDLESS_MODE) sTime = FormatFixed(m_TotalTime * p, 0);
        SetLabel(g_uiEndGameTimeLabel, sTime + "s");
    } else if (m_fDelayOnEndGameAds > 0.0f) {
        m_fDelayOnEndGameAds -= p_fDeltaTime;
    } else if (!m_bShowAds) {
        m_bShowAds = true;
        SetActive(g_goButtonGoToMenu, true);
    }
}

// ---------------------------------------------------------------------------------------
// Helpers

tt::Node* GameSceneController::RootPanelChild(size_t p_nIndex) const {
    tt::Node* pRoot = g_UIRootPanel.Get();
    return pRoot != nullptr ? pRoot->Child(p_nIndex) : nullptr;
}

void GameSceneController::SetLabel(const tt::Handle<tt::Node>& p_hNode, const std::string& p_sText) {
    if (tt::Node* p = p_hNode.Get()) {
        if (auto* pLabel = p->GetComponent<tt::Label>()) pLabel->SetText(p_sText);
    }
}

void GameSceneController::SetFill(const tt::Handle<tt::Node>& p_hNode, float p_fFill) {
    if (tt::Node* p = p_hNode.Get()) {
        if (auto* pFill = p->GetComponent<tt::FilledImage>()) pFill->SetFill(p_fFill);
    }
}

void GameSceneController::SetActive(const tt::Handle<tt::Node>& p_hNode, bool p_bActive) {
    if (tt::Node* p = p_hNode.Get()) p->SetActive(p_bActive);
}
