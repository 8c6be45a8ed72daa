// The game scene's controller: set-up, the frame step and its states.
#include "play/GameSceneController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "ads/AdvertWait.h"
#include "board/Board.h"
#include "board/Line.h"
#include "levels/Constants.h"
#include "modes/ModeTable.h"
#include "platform/core/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Widgets.h"
#include "progress/MissionManager.h"
#include "progress/PlayerRole.h"
#include "shell/SceneController.h"
#include "shell/SettingManager.h"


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
    ResetPlayState();
    ChooseRules();
    LayOutField();
    MakeAdditionMarkers();
    StartRules();
    ShowStock();
    WireButton(g_goHelpButton.Get(), &GameSceneController::OnShowHelp);
    SetActive(g_goChallenge, false);
    WireButton(ChildOf(g_goChallenge.Get(), "ButtonQuestion"), &GameSceneController::OnShowGuideEndless);
}

void GameSceneController::ResetPlayState() {
    m_oPlay.board.ableToShuffle = true;
    m_oPlay.board.m_fTimeDelayShuffle = 0.0f;
    m_oPlay.board.m_bForceShuffle = false;
    m_oPlay.clock.m_fTimeTimerMode = 0.0f;
    m_oPlay.clock.m_TotalTime = 0.0f;
    m_oPlay.clock.m_Factor = 0;
    m_oPlay.endless.MAX_ADD_TILE = 16;
    m_oPlay.endless.m_ListVecPosCanAdd.clear();
    m_oPlay.endless.bAddItem = m_oPlay.endless.bWaitAddItem = false;
    m_oPlay.endless.m_CountNumberMinimum = 0;
    m_oPlay.endless.acceleration = -1;
    m_oPlay.combo.m_nMaxCombo = 0;
    m_oPlay.combo.m_nScore = 0;
    m_oPlay.combo.m_nHelpsUsed = 0;
    m_oPlay.m_nRecordPlace = 0;
    m_oEndPanel = GameEndPanelState{};
    m_oShop.Reset();
}

void GameSceneController::ChooseRules() {
    // The menu always stores a mode first; anything else (a fresh store, a damaged value)
    // plays the table's first mode rather than an empty board that times out at once.
    const ModeRow& oMode = ModeTable::FindOrFirst(tt::Services::Store().GetInt(Config::GAME_MODE, 0));
    m_oPlay.board.m_GameMode = oMode.id;
    m_pRules = oMode.make();
}

void GameSceneController::LayOutField() {
    GameBoardState& oBoard = m_oPlay.board;
    oBoard.m_nFieldWidth = tt::FIELD_WIDTH;
    oBoard.m_nFieldHeight = tt::FIELD_HEIGHT;
    oBoard.m_fTileWidth = oBoard.m_fTileHeight = tt::TILE_SIZE;
    oBoard.m_arMap = tt::Grid{};
    ClearTiles();
    if (tt::Node* pField = g_tfField.Get()) {
        pField->SetSize({oBoard.m_fTileWidth * static_cast<float>(oBoard.m_nFieldWidth),
                         oBoard.m_fTileHeight * static_cast<float>(oBoard.m_nFieldHeight)});
    }
    if (tt::Node* pZone = g_tfEffectZone.Get()) {
        pZone->SetSize({oBoard.m_fTileWidth * static_cast<float>(oBoard.m_nFieldWidth - 1),
                        oBoard.m_fTileHeight * static_cast<float>(oBoard.m_nFieldHeight - 1)});
    }
}

void GameSceneController::MakeAdditionMarkers() {
    m_ListGoAddTile.clear();
    tt::Node* pTemplate = g_goAddTile.Get();
    if (pTemplate == nullptr || !g_tfField) return;
    for (int32_t i = 0; i < m_oPlay.endless.MAX_ADD_TILE; ++i) {
        tt::Node* pMarker = tt::Instantiate(*pTemplate, g_tfField.Get());
        if (pMarker == nullptr) break;
        pMarker->SetPosition({0, 0});
        pMarker->SetRotation(0);
        pMarker->SetActive(false);
        m_ListGoAddTile.emplace_back(pMarker);
    }
}

void GameSceneController::StartRules() {
    RulesContext oContext = Context();
    m_pRules->Start(m_oPlay, oContext);
    ShowHud();
    if (AdditionRules* pAdditions = m_pRules->Additions()) {
        if (NewElementController* pWidget = ChallengeWidget())
            pWidget->SetWaitValue(pAdditions->FirstChallengeWait());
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
    if (m_oState != PLAYING) return;
    if (tt::Node* pCover = g_goPausePanel.Get()) {
        ShowCover(pCover);
    } else {
        SetState(PAUSE);
    }
}

void GameSceneController::OnApplicationFocus(bool p_bFocused) {
    if (!p_bFocused) OnPauseGame();
}

void GameSceneController::OnResumeGame() {
    if (m_oState != PAUSE) return;
    tt::Node* pCover = g_goPausePanel.Get();
    if (pCover != nullptr && pCover->ActiveSelf()) {
        HideCover(pCover);
    } else if (OpenCovers().empty()) {
        SetState(PLAYING);
    }
}

void GameSceneController::SetState(STATE p_eState) {
    // Nothing plays under a panel that covers the board: a return to play waits for the
    // last one to close.
    if (p_eState == PLAYING && !OpenCovers().empty()) {
        p_eState = PAUSE;
        m_bResumeAfterCovers = true;
    }
    if (p_eState == m_oState) return;
    m_vTransitions.push_back(std::string(StateName(m_oState)) + ">" + StateName(p_eState));
    if (m_vTransitions.size() > MAX_TRANSITIONS) m_vTransitions.erase(m_vTransitions.begin());
    m_oState = p_eState;
    UpdateBoardShown();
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

    UpdateBoardShown();
    if (!m_bBoardHidden) UpdateTileAnimation(fDelta);  // slides wait while the tiles are away
    UpdateHelpButton();                                // the end of the game fades in over it
    // A mouse or touch in use puts the keyboard cursor away.
    if (CursorShown()) {
        if (const tt::Engine* pEngine = tt::Engine::Current();
            pEngine != nullptr && pEngine->PointerPresses() != m_nPointerPresses) {
            ShowCursor(false);
        }
    }

    if (m_oState == PLAYING || m_oState == SHOW_CONNECT) {
        for (int32_t i = 0;
             i < m_oPlay.endless.MAX_ADD_TILE && i < static_cast<int32_t>(m_ListGoAddTile.size()); ++i) {
            tt::Node* pMarker = m_ListGoAddTile[static_cast<size_t>(i)].Get();
            if (pMarker != nullptr && pMarker->ActiveSelf()) {
                if (auto* pAdd = pMarker->GetComponent<AddTileController>()) pAdd->UpdateTime(fDelta);
            }
        }
    }

    AdvertWait::Step(fDelta);

    UpdateShop();

    switch (m_oState) {
        case GENERATE:
            LoadMap();
            GenerateMapValues();
            GenerateMapTiles();
            SetState(GetMoveableForHint() ? PLAYING : SHUFFLING);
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
            SetState(PLAYING);
            AddItem();
            if (AdditionRules* pAdditions = m_pRules->Additions()) pAdditions->Placed(m_oPlay);
            break;
        case GENERATE_ADD_ITEM:
            SetState(PLAYING);
            GenerateAddItem();
            break;
        case END_GAME:
            UpdateEndGame(fDelta);
            break;
    }
    UpdateClockLabel();
}

void GameSceneController::UpdateTileAnimation(float p_fDeltaTime) {
    if (m_listTileAnimation.empty()) return;
    m_oPlay.board.ableToShuffle = true;
    for (auto& hTile : m_listTileAnimation) {
        if (TileController* pTile = hTile.Get()) {
            pTile->setPosition(p_fDeltaTime);
            m_oPlay.board.ableToShuffle = m_oPlay.board.ableToShuffle && pTile->ableToShuffle;
        }
    }
    if (m_oPlay.board.ableToShuffle) m_listTileAnimation.clear();
}

void GameSceneController::UpdatePlaying(float p_fDeltaTime) {
    m_pRules->StepClock(m_oPlay, p_fDeltaTime);
    if (m_pRules->Hud() == HudLayout::QUEST)
        SetLabel(g_uiTimeLabelTimerMode,
                 Phrase(Txt::SECONDS_SHORT, Arg::Fixed(static_cast<double>(m_pRules->Stopwatch(m_oPlay)), 0)));
    if (m_pRules->Timed()) {
        if (m_oPlay.clock.m_fTimeLeft > 0.0f) {
            m_oPlay.clock.m_fTimeLeft -= p_fDeltaTime;
            const float fTotal = m_oPlay.clock.m_fTimeOfTheGame;
            SetFill(g_uiTimeFill, fTotal > 0.0f ? m_oPlay.clock.m_fTimeLeft / fTotal : 0.0f,
                    fTotal > 0.0f ? 1.0f / fTotal : 0.0f);
            // The seconds beside the bar go down when the time left reaches the next whole second.
            const float fLeft = m_oPlay.clock.m_fTimeLeft;
            if (fLeft > 0.0f) tt::ExpectChangeIn(fLeft - (std::ceil(fLeft) - 1.0f));
        } else {
            OnTimeOut();
        }
        UpdateComboCountdown(p_fDeltaTime);
    }
    if (AdditionRules* pAdditions = m_pRules->Additions(); pAdditions != nullptr && m_oState == PLAYING)
        UpdateAdditions(*pAdditions, p_fDeltaTime);
}

void GameSceneController::UpdateClockLabel() {
    // Whole seconds, rounded up: "1s" until the clock is out.
    const int32_t nSeconds = std::max(0, static_cast<int32_t>(std::ceil(m_oPlay.clock.m_fTimeLeft)));
    if (nSeconds == m_nTimeLeftShown) return;
    const bool bWarning = nSeconds < 10;
    if (m_nTimeLeftShown < 0 || bWarning != (m_nTimeLeftShown < 10)) {
        if (tt::Node* pFill = g_uiTimeFill.Get()) {
            if (auto* pImage = pFill->GetComponent<tt::FilledImage>())
                pImage->SetTint(bWarning ? tt::Color::Hex(0xff5a4a) : tt::Color::Hex(0xffffff));
        }
        if (tt::Node* pLabel = g_uiTimeLeftLabel.Get()) {
            if (auto* p = pLabel->GetComponent<tt::Label>())
                p->SetColor(bWarning ? tt::Color::Hex(0xff7a6a) : tt::Color::Hex(0xffffff));
        }
    }
    m_nTimeLeftShown = nSeconds;
    SetLabel(g_uiTimeLeftLabel, Phrase(Txt::SECONDS_SHORT, nSeconds));
}

void GameSceneController::UpdateComboCountdown(float p_fDeltaTime) {
    if (m_oPlay.combo.m_fTimeComboLeft > 0.0f) {
        m_oPlay.combo.m_fTimeComboLeft -= p_fDeltaTime;
        const float fCombo = m_oPlay.combo.m_fTimeCombo;
        SetFill(g_uiComboFill, fCombo > 0.0f ? m_oPlay.combo.m_fTimeComboLeft / fCombo : 0.0f,
                fCombo > 0.0f ? 1.0f / fCombo : 0.0f);
    } else if (m_oPlay.combo.m_nCombo >= 1) {
        PlaySound(g_acSoundEndCombo);
        m_oPlay.combo.m_nCombo = 0;
        SetActive(g_goComboBar, false);
    }
}

void GameSceneController::UpdateShowConnect(float p_fDeltaTime) {
    if (m_oPlay.clock.m_fShowConnectTimeLeft <= 0.0f) return;
    m_oPlay.clock.m_fShowConnectTimeLeft -= p_fDeltaTime;
    if (m_oPlay.clock.m_fShowConnectTimeLeft > 0.0f) return;

    HideConnectLine();
    HandleCorrectMoveTiles();
    if (m_lTiles.empty()) {
        OnBoardCleared();
    } else if (GetMoveableForHint()) {
        SetState(PLAYING);
    } else {
        m_oPlay.board.m_fTimeDelayShuffle = 0.8f;
        SetState(SHUFFLING);
        m_oPlay.board.m_bForceShuffle = true;
    }
}

void GameSceneController::UpdateShuffling(float p_fDeltaTime) {
    if (m_oPlay.board.m_fTimeDelayShuffle > 0.0f) {
        m_oPlay.board.m_fTimeDelayShuffle -= p_fDeltaTime;
        return;
    }
    if (m_oPlay.board.ableToShuffle) {
        if (m_oPlay.board.m_bForceShuffle) {
            m_oPlay.board.m_bForceShuffle = false;
            if (g_arWords.size() > 4) ShowWord(g_arWords[4], 2.0f);
        }
        tt::ShuffleMap(m_oPlay.board.m_arMap, m_oPlay.board.m_nFieldWidth + 2,
                       m_oPlay.board.m_nFieldHeight + 2, tt::Services::Random());
        UpdateMapTiles();
    }
    if (GetMoveableForHint()) {
        SetState(PLAYING);
    } else if (m_oPlay.board.ableToShuffle && !AnyKindTwice()) {
        // No shuffle can ever join anything (an empty board, or only single tiles left, as
        // Endless mode can leave): play on instead of shuffling for ever with the clock
        // stopped. New pairs come with the Endless additions.
        SetState(PLAYING);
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
    m_pRules->PrepareRound(m_oPlay);
    SetActive(g_goComboBar, false);
    if (m_oPlay.clock.m_fTimeNextQuest > 0.0f) {
        m_oPlay.clock.m_fTimeNextQuest -= p_fDeltaTime;
        return;
    }
    SetState(GENERATE);
    ShowHudTitle();
}

// ---------------------------------------------------------------------------------------
// Helpers

std::function<void(tt::Node*)> GameSceneController::ClickHandler(
    void (GameSceneController::*p_fnHandler)(tt::Node*)) {
    tt::Handle<GameSceneController> hSelf(this);
    return [hSelf, p_fnHandler](tt::Node* p_pGo) {
        if (GameSceneController* pSelf = hSelf.Get()) (pSelf->*p_fnHandler)(p_pGo);
    };
}

tt::Node* GameSceneController::ChildOf(tt::Node* p_pParent, std::string_view p_sName) {
    return p_pParent != nullptr ? p_pParent->FindChild(p_sName) : nullptr;
}

void GameSceneController::WireButton(tt::Node* p_pNode, void (GameSceneController::*p_fnHandler)(tt::Node*)) {
    if (p_pNode == nullptr) return;
    if (auto* pButton = p_pNode->GetComponentInChildren<tt::Button>())
        pButton->SetOnClick(ClickHandler(p_fnHandler));
}

void GameSceneController::SetLabel(const tt::Handle<tt::Node>& p_hNode, const std::string& p_sText) {
    if (tt::Node* p = p_hNode.Get()) {
        if (auto* pLabel = p->GetComponent<tt::Label>()) pLabel->SetText(p_sText);
    }
}

void GameSceneController::SetLabel(const tt::Handle<tt::Node>& p_hNode, const Phrase& p_oText) {
    if (tt::Node* p = p_hNode.Get()) {
        if (auto* pLabel = p->GetComponent<tt::Label>()) ShowPhrase(*pLabel, p_oText);
    }
}

void GameSceneController::SetFill(const tt::Handle<tt::Node>& p_hNode, float p_fFill, float p_fDrain) {
    if (tt::Node* p = p_hNode.Get()) {
        if (auto* pFill = p->GetComponent<tt::FilledImage>()) pFill->SetFill(p_fFill, p_fDrain);
    }
}

void GameSceneController::SetActive(const tt::Handle<tt::Node>& p_hNode, bool p_bActive) {
    if (tt::Node* p = p_hNode.Get()) p->SetActive(p_bActive);
}
