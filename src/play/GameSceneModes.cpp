// The game scene's side of the mode's rules: the display they choose, the tiles added
// during play, the end of a game and what follows it.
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
#include "levels/Constants.h"
#include "platform/core/Links.h"
#include "platform/core/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Widgets.h"
#include "progress/MissionManager.h"
#include "progress/PlayerRecords.h"
#include "progress/PlayerRole.h"
#include "shell/SceneController.h"
#include "shell/SettingManager.h"

// ---------------------------------------------------------------------------------------
// The mode's rules and what they show

RulesContext GameSceneController::Context() const {
    // Both singletons are dereferenced without a test, so the mission manager and the player role
    // must exist before any method here that asks the rules for a result.
    return RulesContext{tt::Services::Store(), tt::Services::Random(), tt::Services::Date(),
                        *MissionManager::Instance(), *PlayerRole::Instance()};
}

// Each part is set on or off outright, so a call gives the right display whatever was shown
// before. The QUEST layout turns on two parts together, while the time bar follows Timed() and not
// the layout.
void GameSceneController::ShowHud() {
    const HudLayout eLayout = m_pRules->Hud();
    SetActive(g_uiClassicMode, eLayout == HudLayout::LEVEL);
    SetActive(g_uiTimerMode, eLayout == HudLayout::QUEST);
    SetActive(g_uiQuestInfo, eLayout == HudLayout::QUEST);
    SetActive(g_uiEndlessMode, eLayout == HudLayout::SCORE);
    SetActive(g_goTimeBar, m_pRules->Timed());
    ShowHudTitle();
}

// The rules may give no title, and then the label keeps the text it had. The SCORE layout has no
// title label to fill.
void GameSceneController::ShowHudTitle() {
    switch (m_pRules->Hud()) {
        case HudLayout::LEVEL:
            if (std::optional<Phrase> oTitle = m_pRules->Title(m_oPlay)) SetLabel(g_uiLevelLabel, *oTitle);
            break;
        case HudLayout::QUEST:
            if (std::optional<Phrase> oTitle = m_pRules->Title(m_oPlay)) SetLabel(g_uiQuestLabel, *oTitle);
            break;
        case HudLayout::SCORE:
            break;
    }
}

// Returns the member handle itself, not a copy. LEVEL leaves the switch and takes the classic
// label at the end, which is also the fallback.
tt::Handle<tt::Node>& GameSceneController::ScoreLabel() {
    switch (m_pRules->Hud()) {
        case HudLayout::QUEST:
            return g_uiScoreLabelTimerMode;
        case HudLayout::SCORE:
            return g_uiScoreLabelEndlessMode;
        case HudLayout::LEVEL:
            break;
    }
    return g_uiScoreLabel;
}

// The rules get the play state first and their answer alone picks the next state. ShowRecordPlace
// reads m_nRecordPlace from that same play state, so it has to stay after the rules' call.
void GameSceneController::OnBoardCleared() {
    RulesContext oContext = Context();
    switch (m_pRules->OnBoardCleared(m_oPlay, oContext)) {
        case Cleared::GAME_WON:
            SetState(END_GAME);
            ShowRecordPlace();
            break;
        case Cleared::NEXT_ROUND:
            SetState(NEXT_QUEST);
            break;
        case Cleared::PLAY_ON:
            SetState(PLAYING);
            break;
    }
}

// ---------------------------------------------------------------------------------------
// Tiles added during play

NewElementController* GameSceneController::ChallengeWidget() const {
    tt::Node* pWidget = g_goChallenge.Get();
    return pWidget != nullptr ? pWidget->GetComponent<NewElementController>() : nullptr;
}

// Runs two independent things on each call: the timing of added tiles, which only requests states
// here, and the challenge widget, whose status is polled after its own update. Planning and
// placing the tiles is done by GenerateAddItem and AddItem.
void GameSceneController::UpdateAdditions(AdditionRules& p_oAdditions, float p_fDeltaTime) {
    const AdditionStep oStep = p_oAdditions.Step(m_oPlay, p_fDeltaTime);
    if (oStep.announce) SetState(GENERATE_ADD_ITEM);
    if (oStep.place) SetState(ADD_ITEM);

    NewElementController* pWidget = ChallengeWidget();
    // A scene without the widget still gets its added tiles, because the step above has already
    // run.
    if (pWidget == nullptr) return;
    pWidget->UpdateStatus(p_fDeltaTime);
    switch (pWidget->status) {
        case NewElementController::STATUS_WAIT_DONE: {
            RulesContext oContext = Context();
            // The rules may decline to offer. The widget is then left as it is, and the question
            // is put again on the next call for as long as its status stays at STATUS_WAIT_DONE.
            if (const std::optional<ChallengeOffer> oOffer = p_oAdditions.OfferChallenge(m_oPlay, oContext)) {
                pWidget->SetValue(oOffer->kind, oOffer->goal, oOffer->seconds);
                // This overload opens the guide a second later. The value is set on the widget
                // before that, and OpenGuideEndless reads it from there to choose its pictures.
                if (oOffer->first) OnShowGuideEndless();
            }
            break;
        }
        case NewElementController::STATUS_LOSE:
            // Win and loss differ only in the flag handed to the rules; what the rules return
            // becomes the widget's next wait value.
            pWidget->SetWaitValue(p_oAdditions.ChallengeEnded(m_oPlay, false));
            break;
        case NewElementController::STATUS_WIN:
            pWidget->SetWaitValue(p_oAdditions.ChallengeEnded(m_oPlay, true));
            break;
        default:
            break;
    }
}

// Turns the rules' plan into markers on the board. No tile is made yet: the markers carry kind and
// cell until AddItem reads them back.
void GameSceneController::GenerateAddItem() {
    AdditionRules* pAdditions = m_pRules->Additions();
    if (pAdditions == nullptr) return;
    // Markers of an earlier plan go first, since AddItem makes a tile for any marker still active.
    for (auto& hMarker : m_ListGoAddTile) {
        if (tt::Node* p = hMarker.Get()) p->SetActive(false);
    }
    RulesContext oContext = Context();
    // The rules are given half the number of markers, rounded down, so 9 markers pass 4. The loop
    // below is bounded by both lists, so a plan longer than the marker list is cut short.
    const std::vector<Addition> vAdditions =
        pAdditions->Plan(m_oPlay, oContext, static_cast<int32_t>(m_ListGoAddTile.size()) / 2);
    for (size_t i = 0; i < vAdditions.size() && i < m_ListGoAddTile.size(); ++i) {
        const Addition& oAddition = vAdditions[i];
        tt::Node* pMarker = m_ListGoAddTile[i].Get();
        if (pMarker == nullptr) continue;
        pMarker->SetActive(true);
        pMarker->SetPosition(tt::CellPosition(oAddition.cell.X, oAddition.cell.Y));
        if (auto* pAdd = pMarker->GetComponent<AddTileController>()) {
            pAdd->SetValue(oAddition.kind, oAddition.cell.X, oAddition.cell.Y, ItemSprite(oAddition.kind),
                           m_oPlay.endless.m_TimeAddItem);
        }
    }
}

// The second half of GenerateAddItem: each active marker becomes a tile if its cell is still free.
// The map and the tile objects are changed together, so that they keep describing the same board.
void GameSceneController::AddItem() {
    for (auto& hMarker : m_ListGoAddTile) {
        tt::Node* pMarker = hMarker.Get();
        if (pMarker == nullptr || !pMarker->ActiveSelf()) continue;
        auto* pAdd = pMarker->GetComponent<AddTileController>();
        // Cells count from 1, so on a field 10 wide the columns 1 to 10 pass and 0 and 11 are
        // skipped. The test must come before the map is indexed with these positions.
        if (pAdd == nullptr || pAdd->g_PosX < 1 || pAdd->g_PosX > m_oPlay.board.m_nFieldWidth ||
            pAdd->g_PosY < 1 || pAdd->g_PosY > m_oPlay.board.m_nFieldHeight) {
            continue;
        }
        int32_t& nCell =
            m_oPlay.board.m_arMap[static_cast<size_t>(pAdd->g_PosX)][static_cast<size_t>(pAdd->g_PosY)];
        // Zero is an empty cell. nCell refers into the map itself, so if two markers name the same
        // cell, the first fills it and the second is skipped here.
        if (nCell != 0) continue;
        nCell = pAdd->g_nValue;
        CreateTile(pAdd->g_nValue, pAdd->g_PosX, pAdd->g_PosY);
    }
    // Skipped markers are hidden too; one left active would be tried again by the next AddItem.
    for (auto& hMarker : m_ListGoAddTile) {
        if (tt::Node* p = hMarker.Get()) p->SetActive(false);
    }
    // New tiles may make the first pair of a cleared board, or a better one: the hint
    // follows the board as after a removal.
    GetMoveableForHint();
}

// The result holds plain pointers to components owned by their nodes, so use it at once and don't
// keep it across frames.
std::vector<const AddTileController*> GameSceneController::ActiveMarkers() const {
    std::vector<const AddTileController*> vMarkers;
    for (const auto& hMarker : m_ListGoAddTile) {
        const tt::Node* pMarker = hMarker.Get();
        if (pMarker == nullptr || !pMarker->ActiveSelf()) continue;
        if (const auto* pAdd = pMarker->GetComponent<AddTileController>()) vMarkers.push_back(pAdd);
    }
    return vMarkers;
}

// ---------------------------------------------------------------------------------------
// End of game

// The rules write each result as one group of writes: a game killed while it is recorded
// keeps all of it or none of it (never a level advanced with its win uncounted by the
// missions).

void GameSceneController::OnTimeOut() {
    // Only modes with added tiles have their challenge hidden. The rules record the result before
    // ShowRecordPlace, which reads the place from the play state.
    SetState(END_GAME);
    if (m_pRules->Additions() != nullptr) {
        SetActive(g_goChallenge, false);
    }
    RulesContext oContext = Context();
    m_pRules->OnTimeUp(m_oPlay, oContext);
    ShowRecordPlace();
}

void GameSceneController::ShowRecordPlace() {
    // "New best!" or "3rd best" on the end panel, which fades in with it.
    if (std::optional<Phrase> oPlace = RecordPlace(m_oPlay.m_nRecordPlace)) SetLabel(g_uiEndGameRecordLabel, *oPlace);
    // A place of 0 or less hides the label, so text left in it from before is not seen.
    SetActive(g_uiEndGameRecordLabel, m_oPlay.m_nRecordPlace > 0);
}

// Plays the end of the game in stages, one per call: the delay, the fade of the panel, the
// count-up of the results, a second delay, and last the buttons with the advert. Each stage is
// held by a value that has not reached its end yet, so the order of the tests is the order on
// screen.
void GameSceneController::UpdateEndGame(float p_fDeltaTime) {
    if (m_oEndPanel.m_fDelayOnEndGame > 0.0f) {
        m_oEndPanel.m_fDelayOnEndGame -= p_fDeltaTime;
        // True only on the call that takes the delay to zero or below, as the outer test fails
        // from then on; that is why the music stops and the sound plays once. No tiles left means
        // a win.
        if (m_oEndPanel.m_fDelayOnEndGame <= 0.0f) {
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
    // Alpha is read from the fading group if there is one, else from the node, and written back to
    // the same place below. Mixing the two would keep the fade from finishing.
    const float fAlpha = pGroup != nullptr ? pGroup->Alpha() : pPanel->Alpha();
    if (fAlpha < 1.0f) {
        // The fade takes 0.3 seconds: a step of 0.03 adds 0.1. The clamp makes alpha exactly 1,
        // which lets the next stage start.
        const float fNew = std::min(1.0f, fAlpha + p_fDeltaTime / 0.3f);
        if (pGroup != nullptr) {
            pGroup->SetAlpha(fNew);
        } else {
            pPanel->SetAlpha(fNew);
        }
    } else if (m_oEndPanel.m_fEndGameDataPercent < 1.0f) {
        // The numbers count up over one second. At 0.5 a score of 1201 shows 600, since the cast
        // drops the fraction; the clamp makes the last step use the full values.
        m_oEndPanel.m_fEndGameDataPercent = std::min(1.0f, m_oEndPanel.m_fEndGameDataPercent + p_fDeltaTime);
        const float p = m_oEndPanel.m_fEndGameDataPercent;
        SetLabel(g_uiEndGameScoreLabel,
                 std::to_string(static_cast<int32_t>(p * static_cast<float>(m_oPlay.combo.m_nScore))));
        SetLabel(g_uiEndGameMaxComboLabel,
                 std::to_string(static_cast<int32_t>(p * static_cast<float>(m_oPlay.combo.m_nMaxCombo))));
        const ShownTime oTime = m_pRules->EndTime(m_oPlay);
        SetLabel(g_uiEndGameTimeLabel,
                 Phrase(Txt::SECONDS_SHORT, Arg::Fixed(static_cast<double>(oTime.seconds * p), oTime.decimals)));
    } else if (m_oEndPanel.m_fDelayOnEndGameAds > 0.0f) {
        m_oEndPanel.m_fDelayOnEndGameAds -= p_fDeltaTime;
    } else if (!m_oEndPanel.m_bShowAds) {
        // Set before the rest so that this stage runs once and cannot ask for an advert on every
        // later call.
        m_oEndPanel.m_bShowAds = true;
        // EndPanelShown tests this button, so the keyboard's handling of the end panel depends on
        // it.
        SetActive(g_goButtonGoToMenu, true);
        // A won game of a mode with a next one (stored already) offers it; every other end
        // plays the same mode again.
        const bool bNext = bWin && m_pRules->WinOpensNext();
        SetActive(g_goButtonNext, bNext);
        SetActive(g_goButtonRetry, !bNext);
        if (m_pRules->AdvertAfterGame(m_oPlay)) ShowAds(bWin);
    }
}

// ---------------------------------------------------------------------------------------
// After the game: an advert, or once the rate prompt

void GameSceneController::ShowAds(bool p_bWin) {
    PlayerRole& oPlayer = *PlayerRole::Instance();
    // The rate prompt takes the place of the advert once, after a win with a launch count of 21 or
    // more.
    if (p_bWin && oPlayer.g_CountLaunch > 20 && oPlayer.g_ShowRate == 0) {
        // Marked both in memory and in the store before the prompt opens, so neither this session
        // nor a later one that loads the value asks again.
        oPlayer.g_ShowRate = 1;
        tt::Services::Store().SetInt(Config::SHOW_RATE, 1);
        ShowRate();
        return;
    }
    AdsController::Instance()->ShowAds();
}

void GameSceneController::ShowRate() {
    tt::Node* pBoard = g_goRateBoard.Get();
    if (pBoard == nullptr) return;
    // After a game the state is END_GAME, so ShowCover neither pauses nor arms a resume, and
    // closing the board leaves the game ended.
    ShowCover(pBoard);
    tt::Node* pHolder = pBoard->FindChild("Panel");
    if (tt::Node* pMessage = ChildOf(pHolder, "Message")) {
        if (auto* pLabel = pMessage->GetComponent<tt::Label>()) {
            ShowPhrase(*pLabel, Phrase(Txt::RATE_MESSAGE, BuildSettings::APP_DISPLAY_NAME));
        }
    }
    WireButton(ChildOf(pHolder, "ButtonCloseRate"), &GameSceneController::OnHideRateBoard);
    WireButton(ChildOf(pHolder, "ButtonRate"), &GameSceneController::OnGotoRateApp);
}

void GameSceneController::OnHideRateBoard(tt::Node* p_pGo) {
    PlayClick(p_pGo);
    HideCover(g_goRateBoard.Get());
}

void GameSceneController::OnGotoRateApp(tt::Node* p_pGo) {
    PlayClick(p_pGo);
    tt::OpenStorePage(BuildSettings::APP_ID);
}
