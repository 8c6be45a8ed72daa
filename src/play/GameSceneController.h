#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsController.h"
#include "board/Grid.h"
#include "levels/Endless.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/Engine.h"
#include "play/EndlessWidgets.h"
#include "play/GameLayout.h"
#include "play/TileController.h"
#include "progress/RewardBundle.h"

namespace tt {
class Label;
class FilledImage;
}  // namespace tt

// The run-time state of a game, by topic.

// The board: mode, level or quest, the grid and its tiles' rules.
struct GameBoardState {
    int32_t m_GameMode = 0;
    int32_t m_CurrentLevel = 1;
    int32_t m_CurrentQuest = 1;
    int32_t moveType = 1;
    int32_t m_nFieldWidth = tt::FIELD_WIDTH;
    int32_t m_nFieldHeight = tt::FIELD_HEIGHT;
    float m_fTileWidth = tt::TILE_SIZE;
    float m_fTileHeight = tt::TILE_SIZE;
    tt::Grid m_arMap{};
    tt::Grid m_arSampleMap{};
    tt::Vec2 m_v2FirstAngle;
    tt::Vec2 m_v2SecondAngle;
    bool ableToShuffle = true;  // no tile is sliding
    float m_fTimeDelayShuffle = 0.0f;
    bool m_bForceShuffle = false;
};

// The clocks: the countdown, the connection display, the quest pause, Timer's and
// Endless's elapsed play time, and the end-of-game sequence.
struct GameClockState {
    float m_fTimeOfTheGame = 0.0f;
    float m_fTimeLeft = 0.0f;
    float m_fShowConnectTimeLeft = 0.0f;
    float m_fTimeNextQuest = 0.0f;
    float m_fTimeTimerMode = 0.0f;
    float m_TotalTime = 0.0f;
    int32_t m_Factor = 0;
    float m_fEndGameDataPercent = 0.0f;
    float m_fDelayOnEndGame = 2.0f;
    float m_fDelayOnEndGameAds = 1.0f;
    bool m_bShowAds = false;
    int32_t m_nRecordPlace = 0;  // the game's place among the player's own records, 0 for none
};

// Score and the combo chain.
struct GameComboState {
    int32_t m_nScore = 0;
    int32_t m_nCombo = 0;
    int32_t m_nMaxCombo = 0;
    float m_fTimeCombo = 0.0f;
    float m_fTimeComboLeft = 0.0f;
    int32_t m_nHelpsUsed = 0;  // hints and shuffles used in this game
};

// Endless mode's additions.
struct GameEndlessState {
    int32_t MAX_ADD_TILE = 16;
    float m_TimeAddItem = 4.0f;
    float m_TimeWaitAddItem = 10.0f;
    bool bAddItem = false;
    bool bWaitAddItem = false;
    std::vector<IntVector2> m_ListVecPosCanAdd;
    int32_t acceleration = -1;
    int32_t m_CountNumberMinimum = 0;
};

// The reward shop.
struct GameShopState {
    int32_t m_VideoFinishStatus = 0;
    int32_t m_ShopType = 0;
    BonusRewardVideo m_BonusHint;
    BonusRewardVideo m_BonusShuffle;
};

// The one controller of the game scene: the board, the state machine of a running game
// and every per-frame rule of play in the three modes.
class GameSceneController final : public tt::Component, public tt::IKeyHandler {
public:
    enum STATE : int32_t {
        GENERATE = 0,
        PLAYING = 1,
        SHUFFLING = 2,
        PAUSE = 3,
        SHOW_CONNECT = 4,
        NEXT_QUEST = 5,
        ADD_ITEM = 6,
        GENERATE_ADD_ITEM = 7,
        END_GAME = 8,
    };
    static const char* StateName(STATE p_eState);
    // The room for a count on the hint and shuffle badges, and its size there.
    static constexpr float BADGE_TEXT_WIDTH = 40.0f;
    static constexpr int BADGE_FONT_SIZE = 24;

    // The controller of the loaded game scene, or null.
    static GameSceneController* Instance();

    void Awake() override;
    void Start() override;
    void Update(float p_fDeltaTime) override;
    // Leaving the window pauses a game in play; it waits under the pause cover.
    void OnApplicationFocus(bool p_bFocused) override;

    // Every state change goes through here. A return to PLAYING while a panel covers the
    // board holds in PAUSE until the last such panel closes.
    void SetState(STATE p_eState);
    // The last state changes, oldest first, as "FROM>TO".
    const std::vector<std::string>& Transitions() const { return m_vTransitions; }
    // The names of the open panels that cover the board (shop, help, rate board, guide,
    // pause cover), in that order.
    std::vector<std::string> OpenCovers() const;
    // Whether the tiles are put away: a panel covers the board and holds the clock.
    bool BoardHidden() const { return m_bBoardHidden; }

    // Keys: H hint, S shuffle, P pause and resume, Escape closes the topmost panel (or
    // pauses), the arrows move the board cursor and Confirm taps the tile under it; over a
    // panel the arrows, Tab and Confirm move and press the keyboard focus, and on the end
    // of the game Confirm presses NEXT or RETRY and Escape MENU.
    bool OnKeyDown(tt::Key p_eKey) override;
    // Whether the end-of-game panel is up with its MENU button.
    bool EndPanelShown() const;
    // The board cursor's cell, and whether it shows.
    IntVector2 CursorCell() const { return m_v2Cursor; }
    bool CursorShown() const;

    // Buttons.
    void OnPauseGame();
    // The pause panel's other buttons: a new deal of the same level (or quest chain, or
    // Endless game), and back to the menu. Leaving records nothing and shows no advert.
    // The end panel's NEXT and RETRY restart too: after a Classic win the level stored to
    // play next is the next one already.
    void OnRestartGame();
    void OnLeaveGame();
    void OnResumeGame();
    void GoToMenuScene();
    void OnHint();
    void OnShuffle();
    void OnShowShop(int32_t p_nShopType);
    void OnHideShop(tt::Node* p_pGo);
    void OnProcessRewarded();
    void OnClickWatchVideo(tt::Node* p_pGo);
    // The advert controller's listener: records the outcome for the next frame.
    void OnVideoFinished(VIDEO_TYPE p_eType);
    void ShowAds(bool p_bWin);
    void ShowRate();
    void OnHideRateBoard(tt::Node* p_pGo);
    void OnGotoRateApp(tt::Node* p_pGo);
    void OnShowHelp(tt::Node* p_pGo);
    void OnHideHelp(tt::Node* p_pGo);
    void OnShowGuideEndless(tt::Node* p_pGo);
    void OnShowGuideEndless();
    void OnHideGuideEndless(tt::Node* p_pGo);
    void Toast(const std::string& p_sMessage);

    // Taps and the connection rule.
    void OnClickTile(TileController* p_oClickedTile);
    bool CheckMove();
    bool CheckMoveNoAngle(const TileController& p_oFirstTile, const TileController& p_oSecondTile) const;
    bool CheckMoveOneAngle(const TileController& p_oFirstTile, const TileController& p_oSecondTile);
    bool CheckMoveTwoAngle(const TileController& p_oFirstTile, const TileController& p_oSecondTile);
    bool GetMoveableForHint();

    // Board building.
    void LoadMap();
    void GenerateMapValues();
    void GenerateMapTiles();
    void UpdateMapTiles();

    // Test and scenario aids: replace the board with a given grid (tiles rebuilt column by
    // column, selection cleared, hint pair searched; the state is left alone), and set the
    // move type.
    void SetBoard(const tt::Grid& p_arMap);
    void SetMoveType(int32_t p_nMoveType) { m_oBoard.moveType = p_nMoveType; }
    // The live tiles in list order (dead handles skipped).
    std::vector<TileController*> LiveTiles() const;
    TileController* TileAt(int32_t p_nX, int32_t p_nY) const;
    TileController* FirstTile() const { return m_oFirstTile.Get(); }
    TileController* SecondTile() const { return m_oSecondTile.Get(); }
    TileController* FirstHintTile() const { return m_oFirstHintTile.Get(); }
    TileController* SecondHintTile() const { return m_oSecondHintTile.Get(); }
    tt::Node* LineSegment(int p_nIndex) const;
    Endless* GetEndless() const { return m_Endless.get(); }
    // How many picture kinds the current deal uses: the Classic level's, the Timer quest's,
    // or Endless's number at the moment; 0 before a mode is known.
    int32_t KindsInPlay() const;
    // Endless mode: the announced pending tiles, and the new-element challenge widget.
    std::vector<const AddTileController*> ActiveMarkers() const;
    const NewElementController* Challenge() const { return ChallengeWidget(); }

    // --- Run-time state: the controller alone changes it; tests, the scenario runner and
    // benchmarks read it here (and tests set up positions through GameSceneTestAccess). ---
    STATE State() const { return m_oState; }
    const GameBoardState& BoardState() const { return m_oBoard; }
    const GameClockState& Clock() const { return m_oClock; }
    const GameComboState& Combo() const { return m_oCombo; }
    const GameEndlessState& EndlessState() const { return m_oEndless; }
    const GameShopState& Shop() const { return m_oShop; }

    // --- Scene assets, wired by the scene builder. ---
    tt::Handle<tt::Node> g_goTile;
    tt::Handle<tt::Node> g_goEffectPoint;
    tt::Handle<tt::Node> g_goEffectWord;
    tt::Handle<tt::Node> g_goAddTile;
    tt::ClipRef g_acGameMusic;
    std::vector<tt::ClipRef> g_acComboSound;
    tt::ClipRef g_acSoundTimeOut;
    tt::ClipRef g_acSoundWin;
    tt::ClipRef g_acSoundShuffle;
    tt::ClipRef g_acSoundEndCombo;
    tt::ClipRef g_acSoundClick;
    tt::Handle<tt::Node> g_tfField;
    tt::Handle<tt::Node> g_tfEffectZone;
    tt::Handle<tt::Node> g_UIRootPanel;
    tt::Handle<tt::Node> g_oEndGame;
    tt::Handle<tt::Node> g_uiTimeFill;
    tt::Handle<tt::Node> g_uiScoreLabel;
    tt::Handle<tt::Node> g_uiScoreLabelTimerMode;
    tt::Handle<tt::Node> g_uiScoreLabelEndlessMode;
    tt::Handle<tt::Node> g_goComboBar;
    tt::Handle<tt::Node> g_uiComboFill;
    tt::Handle<tt::Node> g_uiComboLabel;
    tt::Handle<tt::Node> g_uiEndGameScoreLabel;
    tt::Handle<tt::Node> g_uiEndGameMaxComboLabel;
    tt::Handle<tt::Node> g_uiEndGameTimeLabel;
    tt::Handle<tt::Node> g_goButtonGoToMenu;
    tt::Handle<tt::Node> g_goButtonNext;          // beside MENU after a Classic win
    tt::Handle<tt::Node> g_goButtonRetry;         // beside MENU after any other end of a game
    tt::Handle<tt::Node> g_uiEndGameRecordLabel;  // "New best!" when the game enters the records
    tt::Handle<tt::Node> g_uiClassicMode;
    tt::Handle<tt::Node> g_uiTimerMode;
    tt::Handle<tt::Node> g_uiEndlessMode;
    tt::Handle<tt::Node> g_uiQuestInfo;
    tt::Handle<tt::Node> g_uiTimeLabelTimerMode;
    tt::Handle<tt::Node> g_uiQuestLabel;
    tt::Handle<tt::Node> g_uiNumberHint;
    tt::Handle<tt::Node> g_uiNumberShuffle;
    tt::Handle<tt::Node> g_uiLevelLabel;     // the Classic level shown in the head-up display
    tt::Handle<tt::Node> g_goPausePanel;     // the board cover shown while the pause button holds the game
    tt::Handle<tt::Node> g_goKeyCursor;      // the keyboard cursor over a board cell
    tt::Handle<tt::Node> g_uiTimeLeftLabel;  // the clock's seconds left, beside its bar
    std::vector<std::string> g_arItems;
    std::vector<std::string> g_arWords;

private:
    void LoadVariables();
    void HideFade();
    void PlayMusic();
    bool PlaySound(const tt::ClipRef& p_acSound);
    // The click of a button handler, unless the pressed button sounded already.
    void PlayClick(tt::Node* p_pGo);

    // Frame work.
    void UpdateTileAnimation(float p_fDeltaTime);
    void UpdatePlaying(float p_fDeltaTime);
    void UpdateShowConnect(float p_fDeltaTime);
    void UpdateShuffling(float p_fDeltaTime);
    void UpdateNextQuest(float p_fDeltaTime);
    void UpdateEndGame(float p_fDeltaTime);
    void UpdateComboCountdown(float p_fDeltaTime);
    void UpdateClockLabel();
    void UpdateEndless(float p_fDeltaTime);
    bool AnyKindTwice() const;
    // Both tiles of the recorded hint pair still stand on the board.
    bool HintPairOnBoard() const;
    void OpenGuideEndless();

    // Selection reactions and the line.
    void OnCorrectMove(int32_t p_nNumberAngle);
    void OnWrongMove();
    void ShowConnectLine(int32_t p_nNumberAngle);
    void HideConnectLine();
    void SetSelected(TileController* p_pTile, bool p_bOn);
    void SetHighLight(TileController* p_pTile, bool p_bOn);

    // Removal.
    void HandleCorrectMoveTiles();
    void ScoreStep();
    void SlideStep(TileController& p_oFirst, TileController& p_oSecond);

    // Timer quests.
    void AdvanceQuest();
    void ResetQuest();
    void SetQuestLabel();

    // Endless.
    void GenerateAddItem();
    void AddItem();
    int32_t GetRandomItem();
    NewElementController* ChallengeWidget() const;

    // End of game.
    void OnTimeOut();
    void OnWinClassic();
    void OnTimerComplete();
    // Writes the Classic level's best score when p_nLevel's game beats it.
    void SaveScore(int32_t p_nLevel);
    // Enters the game in the player's own records (p_nLevel: the level won, or Timer's
    // quests cleared) and shows its place on the end panel.
    void RecordResult(int32_t p_nLevel);
    static int32_t MilliSeconds(float p_fSeconds);

    // Panels over the board.
    std::vector<tt::Node*> BoardCovers() const;
    void ShowCover(tt::Node* p_pCover);
    void HideCover(tt::Node* p_pCover);
    void UpdateHelpButton();
    // While a panel holds the clock the tiles, the line, the cursor and the pop-ups are
    // put away (the board frame stays), so a frozen clock is no time to plan the next
    // moves; nothing of them moves meanwhile.
    void UpdateBoardShown();

    // Helpers.
    // A click listener that calls the handler on this controller while it exists; the
    // buttons keep it across frames, so it holds a handle, not a pointer.
    std::function<void(tt::Node*)> ClickHandler(void (GameSceneController::*p_fnHandler)(tt::Node*));
    static std::string FixedText(float p_fValue, int p_nDecimals);
    tt::Node* RootPanelChild(size_t p_nIndex) const;
    void SetLabel(const tt::Handle<tt::Node>& p_hNode, const std::string& p_sText);
    // The hint and shuffle badges: the player's stock, fitted to the badge.
    void ShowStock();
    void SetFill(const tt::Handle<tt::Node>& p_hNode, float p_fFill);
    void SetActive(const tt::Handle<tt::Node>& p_hNode, bool p_bActive);
    void ShowWord(const std::string& p_sSprite, float p_fLife);
    TileController* CreateTile(int32_t p_nValue, int32_t p_nX, int32_t p_nY);
    void ClearTiles();
    std::string ItemSprite(int32_t p_nValue) const;

    std::unique_ptr<Endless> m_Endless;
    std::vector<tt::Handle<TileController>> m_lTiles;
    std::vector<tt::Handle<TileController>> m_listTileAnimation;
    std::vector<tt::Handle<tt::Node>> m_ListGoAddTile;
    tt::Handle<TileController> m_oFirstTile;
    tt::Handle<TileController> m_oSecondTile;
    tt::Handle<TileController> m_oFirstHintTile;
    tt::Handle<TileController> m_oSecondHintTile;

    STATE m_oState = GENERATE;
    GameBoardState m_oBoard;
    GameClockState m_oClock;
    GameComboState m_oCombo;
    GameEndlessState m_oEndless;
    GameShopState m_oShop;
    bool m_bResumeAfterCovers = false;           // play on when the last cover closes
    bool m_bBoardHidden = false;                 // the tiles are put away under a panel
    std::vector<tt::Handle<tt::Node>> m_vWords;  // the word pop-ups on screen
    // Keys.
    void MoveCursor(int32_t p_nDx, int32_t p_nDy);
    void ShowCursor(bool p_bShown);
    // Presses a button as Enter on its focus would.
    void PressByKey(const tt::Handle<tt::Node>& p_hButton);
    bool CloseTopCover();
    IntVector2 m_v2Cursor{1, 1};
    uint64_t m_nPointerPresses = 0;  // the engine's count when the cursor last showed
    int32_t m_nTimeLeftShown = -1;   // the whole seconds the clock label shows
    static constexpr size_t MAX_TRANSITIONS = 32;
    std::vector<std::string> m_vTransitions;

    static inline tt::Handle<GameSceneController> s_hInstance;

    friend struct GameSceneTestAccess;
};
