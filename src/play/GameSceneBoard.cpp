// The game scene's board: building it, taps and the connection rule, the line, the removal
// of a pair, hints and shuffles.
#include "play/GameSceneController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "board/Board.h"
#include "board/Compaction.h"
#include "board/Connect.h"
#include "board/Line.h"
#include "board/Slide.h"
#include "levels/Constants.h"
#include "levels/Maps.h"
#include "platform/core/Services.h"
#include "platform/ui/Widgets.h"
#include "progress/PlayerRole.h"
#include "shell/SceneController.h"
#include "shell/SettingManager.h"

namespace {

// Copies a tile's value and cell for the rule functions. The last field is true for a live tile;
// GetMoveableForHint passes false for one that is gone.
tt::TileRef RefOf(const TileController& p_oTile) {
    return tt::TileRef{p_oTile.g_nValue, IntVector2(p_oTile.g_nPositionX, p_oTile.g_nPositionY), true};
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Board building

void GameSceneController::LoadMap() {
    if (m_pRules != nullptr) m_oPlay.board.m_arSampleMap = m_pRules->Layout(m_oPlay);
}

int32_t GameSceneController::KindsInPlay() const {
    return m_pRules != nullptr ? m_pRules->KindsInPlay(m_oPlay) : 0;
}

// Fills the layout with pairs of kinds and then mixes them. Without rules KindsInPlay gives 0, and
// any count of 0 or less falls back to Maps::MAX_ITEM.
void GameSceneController::GenerateMapValues() {
    if (m_pRules != nullptr) m_oPlay.board.moveType = m_pRules->MoveType(m_oPlay);
    int32_t nKinds = KindsInPlay();
    if (nKinds <= 0) nKinds = Maps::MAX_ITEM;
    m_oPlay.board.m_arMap = tt::AssignPairs(m_oPlay.board.m_arSampleMap, nKinds);
    // The grid has a border one cell wide round the field, hence the 2 added to each side: a field
    // of 10 by 6 is held in 12 by 8 cells, and the tiles use x 1 to 10 and y 1 to 6.
    tt::ShuffleMap(m_oPlay.board.m_arMap, m_oPlay.board.m_nFieldWidth + 2, m_oPlay.board.m_nFieldHeight + 2,
                   tt::Services::Random());
}

// Adds a tile for each filled cell and removes none, so tiles of an earlier board must be cleared
// first, as SetBoard does.
void GameSceneController::GenerateMapTiles() {
    for (int32_t x = 1; x <= m_oPlay.board.m_nFieldWidth; ++x) {
        for (int32_t y = 1; y <= m_oPlay.board.m_nFieldHeight; ++y) {
            const int32_t v = m_oPlay.board.m_arMap[static_cast<size_t>(x)][static_cast<size_t>(y)];
            if (v > 0) CreateTile(v, x, y);
        }
    }
}

// Copies the tile template into the field and returns null when a needed part is missing. Only a
// tile that was fully set up enters m_lTiles, the list that hints, slides and lookups work from.
TileController* GameSceneController::CreateTile(int32_t p_nValue, int32_t p_nX, int32_t p_nY) {
    tt::Node* pTemplate = g_goTile.Get();
    tt::Node* pField = g_tfField.Get();
    if (pTemplate == nullptr || pField == nullptr) return nullptr;
    tt::Node* pTile = tt::Instantiate(*pTemplate, pField);
    if (pTile == nullptr) return nullptr;
    pTile->SetActive(true);
    pTile->SetPosition(tt::CellPosition(p_nX, p_nY));
    auto* pController = pTile->GetComponent<TileController>();
    if (pController == nullptr) return nullptr;
    pController->OnSetupTile(p_nValue, p_nX, p_nY, ItemSprite(p_nValue));
    m_lTiles.emplace_back(pController);
    return pController;
}

// Gives the standing tiles the values the grid now holds at their cells. No tile is made or
// destroyed, so the grid must keep the same cells filled; a tile over an empty cell keeps its old
// kind.
void GameSceneController::UpdateMapTiles() {
    PlaySound(g_acSoundShuffle);
    for (auto& hTile : m_lTiles) {
        TileController* pTile = hTile.Get();
        if (pTile == nullptr) continue;
        const int32_t x = pTile->g_nPositionX;
        const int32_t y = pTile->g_nPositionY;
        // Checked before the coordinates become grid indices; a tile outside the field is left as
        // it is.
        if (x < 1 || x > m_oPlay.board.m_nFieldWidth || y < 1 || y > m_oPlay.board.m_nFieldHeight) continue;
        const int32_t v = m_oPlay.board.m_arMap[static_cast<size_t>(x)][static_cast<size_t>(y)];
        if (v <= 0) continue;
        pTile->g_nValue = v;
        // Re-labelling keeps a tile's slide going: only its kind and picture change.
        const bool bMoving = pTile->isMoving;
        const bool bArrived = pTile->ableToShuffle;
        pTile->OnSetupTile(v, x, y, ItemSprite(v));
        pTile->isMoving = bMoving;
        pTile->ableToShuffle = bArrived;
    }
    // The recorded hint pair was chosen by the old values, so it is looked for again.
    GetMoveableForHint();
}

// Destroys the tiles at once, without the fade of a removed pair, and drops the selection, the
// hint pair and the running slides, which all refer to these tiles.
void GameSceneController::ClearTiles() {
    for (auto& hTile : m_lTiles) {
        if (TileController* pTile = hTile.Get()) tt::DestroyImmediate(pTile->GetNode());
    }
    m_lTiles.clear();
    m_listTileAnimation.clear();
    m_oFirstTile.Reset();
    m_oSecondTile.Reset();
    m_oFirstHintTile.Reset();
    m_oSecondHintTile.Reset();
}

// The order matters: ClearTiles empties the hint pair, so a board with no joinable pair ends with
// none recorded, and the search at the end needs both the new grid and its tiles. The grid must
// cover the current field size, which is not changed here.
void GameSceneController::SetBoard(const tt::Grid& p_arMap) {
    ClearTiles();
    m_oPlay.board.m_arMap = p_arMap;
    GenerateMapTiles();
    GetMoveableForHint();
}

// Values count from 1 and pictures from 0: value 3 takes g_arItems[2], or "item_2" when the list
// is shorter. A value of 0 would wrap to a huge index, so the value itself is tested first.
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

// Compares the cell a tile belongs to, not where it is drawn: a sliding tile is found at its
// destination. Tiles of a removed pair have left the list and are not found while they fade.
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
    // The first tap selects a tile and the second tests the two together. A failed test does not
    // leave the player with nothing selected: the tile tapped last becomes the new first one.
    if (m_oState != PLAYING || p_oClickedTile == nullptr) return;
    // A tile whose pair has just been removed is still fading out: not a board tile.
    if (p_oClickedTile->IsRemoved()) return;

    TileController* pFirst = m_oFirstTile.Get();
    if (pFirst == nullptr) {
        m_oFirstTile = p_oClickedTile;
        SetSelected(p_oClickedTile, true);
        return;
    }
    // Tapping the selected tile again keeps it selected.
    if (m_oSecondTile || p_oClickedTile == pFirst) return;

    m_oSecondTile = p_oClickedTile;
    if (CheckMove()) {
        // Any joined pair ends the hint's highlight, even when it was not the hinted one.
        SetHighLight(m_oFirstHintTile.Get(), false);
        SetHighLight(m_oSecondHintTile.Get(), false);
    } else {
        // OnWrongMove, called inside CheckMove, has already emptied both handles and switched off
        // the old marker.
        m_oFirstTile = p_oClickedTile;
        SetSelected(p_oClickedTile, true);
    }
}

// Tries the fewest turns first, so a pair that can be joined straight is never drawn with a bend.
// A check that finds turns stores their positions in the board, where ShowConnectLine reads them,
// so the line must be drawn before another check overwrites them.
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
    return tt::CheckMoveNoAngle(m_oPlay.board.m_arMap, RefOf(p_oFirstTile), RefOf(p_oSecondTile));
}

bool GameSceneController::CheckMoveOneAngle(const TileController& p_oFirstTile,
                                            const TileController& p_oSecondTile) {
    tt::TurnCells oTurns;
    if (!tt::CheckMoveOneAngle(m_oPlay.board.m_arMap, RefOf(p_oFirstTile), RefOf(p_oSecondTile), oTurns))
        return false;
    // Written only on success; after a failed check the board still holds the turning points of an
    // earlier line.
    m_oPlay.board.m_v2FirstAngle = tt::TurningPointPosition(oTurns.first);
    return true;
}

bool GameSceneController::CheckMoveTwoAngle(const TileController& p_oFirstTile,
                                            const TileController& p_oSecondTile) {
    tt::TurnCells oTurns;
    if (!tt::CheckMoveTwoAngle(m_oPlay.board.m_arMap, RefOf(p_oFirstTile), RefOf(p_oSecondTile), oTurns))
        return false;
    m_oPlay.board.m_v2FirstAngle = tt::TurningPointPosition(oTurns.first);
    m_oPlay.board.m_v2SecondAngle = tt::TurningPointPosition(oTurns.second);
    return true;
}

// Starts the joining but removes nothing: both handles stay set until HandleCorrectMoveTiles uses
// them. The challenge counts the match here, as the line appears, not when the tiles go.
void GameSceneController::OnCorrectMove(int32_t p_nNumberAngle) {
    SetSelected(m_oFirstTile.Get(), false);
    ShowConnectLine(p_nNumberAngle);
    if (NewElementController* pWidget = ChallengeWidget()) pWidget->AddValueMission();
}

void GameSceneController::OnWrongMove() {
    // The marker is reached through the handle, so it is switched off before the handle is reset.
    SetSelected(m_oFirstTile.Get(), false);
    m_oFirstTile.Reset();
    m_oSecondTile.Reset();
}

// Null is accepted, so callers can pass what a handle gives without asking whether the tile still
// exists. SetHighLight keeps the same rule.
void GameSceneController::SetSelected(TileController* p_pTile, bool p_bOn) {
    if (p_pTile == nullptr) return;
    if (tt::Node* pMarker = p_pTile->GetNode()->FindChild("Selected")) pMarker->SetActive(p_bOn);
}

void GameSceneController::SetHighLight(TileController* p_pTile, bool p_bOn) {
    if (p_pTile == nullptr) return;
    if (auto* pAnimator = p_pTile->GetNode()->GetComponent<tt::Animator>())
        pAnimator->SetBool(TileController::HIGHLIGHT_SWITCH, p_bOn);
}

// Records the first joinable pair for hints. When there is none it returns false and leaves the
// earlier pair recorded, so callers that need a usable pair must ask HintPairOnBoard.
bool GameSceneController::GetMoveableForHint() {
    std::vector<tt::TileRef> vRefs;
    std::vector<TileController*> vTiles;
    vRefs.reserve(m_lTiles.size());
    for (const auto& hTile : m_lTiles) {
        TileController* pTile = hTile.Get();
        vTiles.push_back(pTile);
        // A tile that is gone keeps its place with an empty entry, so the indices found below fit
        // both lists.
        vRefs.push_back(pTile != nullptr ? RefOf(*pTile) : tt::TileRef{0, {}, false});
    }
    const auto oPair = tt::FindFirstJoinablePair(m_oPlay.board.m_arMap, vRefs);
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
            tt::ConnectLine(pFirst->GetNode()->Position(), pSecond->GetNode()->Position(),
                            m_oPlay.board.m_v2FirstAngle, m_oPlay.board.m_v2SecondAngle, p_nNumberAngle);
        // With two turns ConnectLine hands back the turning points to use, and they are stored so
        // that the board agrees with the line drawn.
        if (p_nNumberAngle == 2) {
            m_oPlay.board.m_v2FirstAngle = oShape.firstAngle;
            m_oPlay.board.m_v2SecondAngle = oShape.secondAngle;
        }
        // Segments beyond the count are not touched, so HideConnectLine must have shrunk those of
        // an earlier line: after a line of three, a straight one would otherwise show two stale
        // pieces.
        for (int i = 0; i < oShape.count; ++i) {
            if (tt::Node* pSegment = LineSegment(i)) {
                const tt::Segment& oSegment = oShape.segments[static_cast<size_t>(i)];
                pSegment->SetPosition({oSegment.x, oSegment.y});
                pSegment->SetSize({oSegment.length, 8.0f});
                pSegment->SetRotation(oSegment.rotation);
            }
        }
    }
    // Leaving PLAYING makes OnClickTile, OnHint and OnShuffle ignore input, so the chosen pair
    // cannot change while its line shows.
    SetState(SHOW_CONNECT);
    m_oPlay.clock.m_fShowConnectTimeLeft = 0.2f;
    m_pRules->OnPairJoined(m_oPlay);
}

// Hides by size, because ShowConnectLine sets the size again but never switches a segment on.
void GameSceneController::HideConnectLine() {
    for (int i = 0; i < 3; ++i) {
        if (tt::Node* pSegment = LineSegment(i)) pSegment->SetSize({0, 0});
    }
}

// ---------------------------------------------------------------------------------------
// Removal

void GameSceneController::HandleCorrectMoveTiles() {
    // Takes the joined pair off the board. Scoring and sliding come first, while the pair is still
    // selected, listed and present in the grid; then the list and the grid are brought up to date,
    // and last the tiles fade out. If either tile is gone, the selection is dropped and nothing is
    // scored.
    TileController* pFirst = m_oFirstTile.Get();
    TileController* pSecond = m_oSecondTile.Get();
    if (pFirst == nullptr || pSecond == nullptr) {
        m_oFirstTile.Reset();
        m_oSecondTile.Reset();
        return;
    }
    ScoreStep();
    SlideStep(*pFirst, *pSecond);

    // From here on lookups, hint searches and re-labelling no longer meet the pair; handles of
    // tiles that are gone are dropped too.
    std::erase_if(m_lTiles, [&](const tt::Handle<TileController>& h) {
        return h.Get() == pFirst || h.Get() == pSecond || !h;
    });
    const IntVector2 v2First(pFirst->g_nPositionX, pFirst->g_nPositionY);
    const IntVector2 v2Second(pSecond->g_nPositionX, pSecond->g_nPositionY);
    // The pair's cells are emptied before the compaction shifts the remaining values, which brings
    // the grid in line with the cells SlideStep gave the tiles.
    m_oPlay.board.m_arMap[static_cast<size_t>(v2First.X)][static_cast<size_t>(v2First.Y)] = 0;
    m_oPlay.board.m_arMap[static_cast<size_t>(v2Second.X)][static_cast<size_t>(v2Second.Y)] = 0;
    if (m_oPlay.board.moveType != Constants::TYPE_NORMAL)
        tt::UpdateMatrixColumnAfterEat(m_oPlay.board.m_arMap, m_oPlay.board.moveType, v2First, v2Second);

    for (TileController* pTile : {pFirst, pSecond}) {
        // The tiles stay in the scene for DISAPPEAR_SECONDS, so handles to them still work; the
        // mark is what makes OnClickTile and HintPairOnBoard pass over them.
        pTile->MarkRemoved();
        SetSelected(pTile, false);
        if (auto* pAnimator = pTile->GetNode()->GetComponent<tt::Animator>())
            pAnimator->SetTrigger(TileController::DISAPPEAR_TRIGGER);
        tt::Destroy(pTile->GetNode(), TileController::DISAPPEAR_SECONDS);
    }
    m_oFirstTile.Reset();
    m_oSecondTile.Reset();
}

// Moves the remaining tiles for the move types that slide; for the others it returns with nothing
// changed.
void GameSceneController::SlideStep(TileController& p_oFirst, TileController& p_oSecond) {
    if (m_oPlay.board.moveType < Constants::TYPE_SPECIAL_TOP ||
        m_oPlay.board.moveType > Constants::TYPE_SPECIAL_RIGHT_AND_LEFT)
        return;
    std::vector<IntVector2> vCells;
    std::vector<TileController*> vTiles;
    for (const auto& hTile : m_lTiles) {
        // Both lists grow together, so a move's index, which refers to vCells, also picks the
        // tile. Tiles that are gone are left out of both.
        if (TileController* p = hTile.Get()) {
            vTiles.push_back(p);
            vCells.emplace_back(p->g_nPositionX, p->g_nPositionY);
        }
    }
    const IntVector2 v2First(p_oFirst.g_nPositionX, p_oFirst.g_nPositionY);
    const IntVector2 v2Second(p_oSecond.g_nPositionX, p_oSecond.g_nPositionY);
    // Worked out from the grid's own compaction, so each tile ends on the cell its value goes
    // to even on a board whose lines are not packed toward the side (a set board's may not be).
    const tt::SlidePlan vPlan =
        tt::PlanSlideFromCompaction(m_oPlay.board.moveType, vCells, v2First, v2Second);

    m_listTileAnimation.clear();
    const float fDelta = tt::FrameDeltaTime();
    for (const tt::SlideMove& oMove : vPlan) {
        TileController* pTile = vTiles[oMove.index];
        // The tile belongs to its new cell at once, while its picture still has to travel there;
        // the first step is taken in this same frame.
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
        // The sound follows the combo before this pair is added, so a chain's first pair plays
        // sound 0. Long chains stay on the last one: with 5 sounds, a combo of 7 plays index 4.
        // The clamp needs a list that is not empty.
        const int32_t nIndex =
            std::clamp(m_oPlay.combo.m_nCombo, 0, static_cast<int32_t>(g_acComboSound.size()) - 1);
        PlaySound(g_acComboSound[static_cast<size_t>(nIndex)]);
    }
    // Without a clock there is no window to keep a chain in: every pair is a chain's first.
    const bool bTimed = m_pRules->Timed();
    if (!bTimed) m_oPlay.combo.m_nCombo = 0;
    ++m_oPlay.combo.m_nCombo;
    m_oPlay.combo.m_nMaxCombo = std::max(m_oPlay.combo.m_nMaxCombo, m_oPlay.combo.m_nCombo);
    if (bTimed) {
        // The time to continue the chain shrinks as it grows, but not below 3: combo 1 gives 6.2,
        // combo 6 gives 3.2, and combo 7 would give 2.6 and gets 3.
        m_oPlay.combo.m_fTimeCombo = m_oPlay.combo.m_fTimeComboLeft =
            std::max(6.8f - 0.6f * static_cast<float>(m_oPlay.combo.m_nCombo), 3.0f);
        SetActive(g_goComboBar, true);
        SetFill(g_uiComboFill, 1.0f);
        SetLabel(g_uiComboLabel, Phrase(Txt::COMBO_N, m_oPlay.combo.m_nCombo));
    }
    // Uses the combo already raised: three pairs in one chain add 10, 20 and 30, while without a
    // clock each pair adds 10.
    m_oPlay.combo.m_nScore += 10 * m_oPlay.combo.m_nCombo;
    const std::string sScore = std::to_string(m_oPlay.combo.m_nScore);
    SetLabel(ScoreLabel(), sScore);

    tt::Node* pPointTemplate = g_goEffectPoint.Get();
    tt::Node* pZone = g_tfEffectZone.Get();
    if (pPointTemplate != nullptr && pZone != nullptr) {
        for (TileController* pTile : {pFirst, pSecond}) {
            if (pTile == nullptr) continue;
            tt::Node* pPoint = tt::Instantiate(*pPointTemplate, pZone);
            if (pPoint == nullptr) continue;
            pPoint->SetActive(true);
            // The pop-up belongs to the effect zone, not to the tile, so it has its own lifetime
            // and stays put when the tile goes.
            pPoint->SetPosition(pTile->GetNode()->Position());
            if (tt::Node* pText = pPoint->FindChild("Point")) {
                if (auto* pLabel = pText->GetComponent<tt::Label>()) {
                    pLabel->SetText("+" + std::to_string(10 * m_oPlay.combo.m_nCombo));
                }
            }
            tt::Destroy(pPoint, 1.0f);
        }
    }
    // Combos 4, 5 and 6 take the first three words, and 8 or more the fourth. A combo of 7, or a
    // list too short, leaves the name empty.
    if (m_oPlay.combo.m_nCombo >= 4) {
        std::string sWord;
        if (m_oPlay.combo.m_nCombo == 4 && g_arWords.size() > 0) sWord = g_arWords[0];
        if (m_oPlay.combo.m_nCombo == 5 && g_arWords.size() > 1) sWord = g_arWords[1];
        if (m_oPlay.combo.m_nCombo == 6 && g_arWords.size() > 2) sWord = g_arWords[2];
        if (m_oPlay.combo.m_nCombo >= 8 && g_arWords.size() > 3) sWord = g_arWords[3];
        ShowWord(sWord, 1.0f);
    }
}

// A word pop-up at the scene's root; an empty sprite name keeps the template's picture.
void GameSceneController::ShowWord(const std::string& p_sSprite, float p_fLife) {
    tt::Node* pTemplate = g_goEffectWord.Get();
    if (pTemplate == nullptr) return;
    tt::Node* pWord = tt::Instantiate(*pTemplate, tt::CurrentSceneRoot());
    if (pWord == nullptr) return;
    // While the board is hidden the word is made switched off, yet its lifetime runs all the same.
    pWord->SetActive(!m_bBoardHidden);
    // Words that have expired are dropped whenever a new one comes, so the list does not keep
    // growing over a long game.
    m_vWords.erase(
        std::remove_if(m_vWords.begin(), m_vWords.end(), [](const tt::Handle<tt::Node>& h) { return !h; }),
        m_vWords.end());
    m_vWords.emplace_back(pWord);
    pWord->SetPosition({0, 0});
    pWord->SetRotation(0);
    if (!p_sSprite.empty()) {
        if (tt::Node* pSprite = pWord->FindChild("Sprite")) {
            if (auto* p = pSprite->GetComponent<tt::Sprite>()) p->SetSprite(p_sSprite);
        }
    }
    tt::Destroy(pWord, p_fLife);
}

// ---------------------------------------------------------------------------------------
// Hints and shuffles

void GameSceneController::OnHint() {
    PlayerRole& oPlayer = *PlayerRole::Instance();
    if (oPlayer.CanUseHint()) {
        if (m_oState != PLAYING) return;
        // A hint is spent only on a pair it can show. A recorded pair that is gone is
        // looked for again; with no pair on the board the automatic reshuffle starts
        // instead, with its notice, as after a removal that leaves none.
        if (!HintPairOnBoard()) GetMoveableForHint();
        if (!HintPairOnBoard()) {
            // Mixing can only help when some kind is still there twice; otherwise the tap does
            // nothing. This path returns before UpdateHint, so no hint is spent.
            if (AnyKindTwice()) {
                m_oPlay.board.m_fTimeDelayShuffle = 0.8f;
                SetState(SHUFFLING);
                m_oPlay.board.m_bForceShuffle = true;
            }
            return;
        }
        // The stock goes down only now that the pair is known to be on the board.
        oPlayer.UpdateHint(-1);
        ++m_oPlay.combo.m_nHelpsUsed;
        ShowStock();
        SetHighLight(m_oFirstHintTile.Get(), true);
        // With no hint left the tap leads to the shop instead, again only while PLAYING.
        SetHighLight(m_oSecondHintTile.Get(), true);
    } else if (m_oState == PLAYING) {
        OnShowShop(Constants::SHOP_HINT);
    }
}

// Live handles alone are not enough: a removed tile keeps its handle working until its fade ends,
// so the mark is checked as well.
bool GameSceneController::HintPairOnBoard() const {
    const TileController* pFirst = m_oFirstHintTile.Get();
    const TileController* pSecond = m_oSecondHintTile.Get();
    return pFirst != nullptr && pSecond != nullptr && !pFirst->IsRemoved() && !pSecond->IsRemoved();
}

// Spends a shuffle and enters SHUFFLING; the values are not mixed here.
void GameSceneController::OnShuffle() {
    PlayerRole& oPlayer = *PlayerRole::Instance();
    if (oPlayer.CanUseShuffle()) {
        if (m_oState != PLAYING) return;
        oPlayer.UpdateShuffle(-1);
        ++m_oPlay.combo.m_nHelpsUsed;
        ShowStock();
        // The highlight is taken off because the marked tiles may get other kinds and no longer
        // form a pair.
        SetHighLight(m_oFirstHintTile.Get(), false);
        SetHighLight(m_oSecondHintTile.Get(), false);
        // Tells a shuffle the player paid for from the automatic one OnHint starts, which sets
        // this flag.
        m_oPlay.board.m_bForceShuffle = false;
        SetState(SHUFFLING);
    } else if (m_oState == PLAYING) {
        OnShowShop(Constants::SHOP_SHUFFLE);
    }
}
