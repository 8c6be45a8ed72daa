#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ShopFlow.h"
#include "board/Grid.h"
#include "modes/GameRules.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/Engine.h"
#include "play/EndlessWidgets.h"
#include "play/TileController.h"

namespace tt {
class Label;
class FilledImage;
}  // namespace tt

// What the end panel shows while it counts the result up: only shown, never played.
struct GameEndPanelState {
    float m_fEndGameDataPercent = 0.0f;
    float m_fDelayOnEndGame = 2.0f;
    float m_fDelayOnEndGameAds = 1.0f;
    bool m_bShowAds = false;
};

// The one controller of the game scene: the board, the state machine of a running game,
// the widgets. The rules of the mode being played are an object of their own (GameRules,
// made from the mode table); the controller drives it and names no mode.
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
    void OnClickWatchVideo(tt::Node* p_pGo);
    // Each frame: the shop's outcome heard since the last one closes the shop (the game
    // plays on) and grants or tells; a watched hint offer spends a hint at once.
    void UpdateShop();
    void ShowAds(bool p_bWin);
    void ShowRate();
    void OnHideRateBoard(tt::Node* p_pGo);
    void OnGotoRateApp(tt::Node* p_pGo);
    void OnShowHelp(tt::Node* p_pGo);
    void OnHideHelp(tt::Node* p_pGo);
    void OnShowGuideEndless(tt::Node* p_pGo);
    void OnShowGuideEndless();
    void OnHideGuideEndless(tt::Node* p_pGo);
    void Toast(const Phrase& p_oMessage);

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
    void SetMoveType(int32_t p_nMoveType) { m_oPlay.board.moveType = p_nMoveType; }
    // The live tiles in list order (dead handles skipped).
    std::vector<TileController*> LiveTiles() const;
    TileController* TileAt(int32_t p_nX, int32_t p_nY) const;
    TileController* FirstTile() const { return m_oFirstTile.Get(); }
    TileController* SecondTile() const { return m_oSecondTile.Get(); }
    TileController* FirstHintTile() const { return m_oFirstHintTile.Get(); }
    TileController* SecondHintTile() const { return m_oSecondHintTile.Get(); }
    tt::Node* LineSegment(int p_nIndex) const;
    // The rules of the game being played; null before the scene starts.
    const GameRules* Rules() const { return m_pRules.get(); }
    // How many picture kinds the current deal uses (the level's, the quest's, or the
    // number in play at the moment); 0 before a mode is known.
    int32_t KindsInPlay() const;
    // Tiles added during play: the announced pending ones, and the challenge widget.
    std::vector<const AddTileController*> ActiveMarkers() const;
    const NewElementController* Challenge() const { return ChallengeWidget(); }

    // --- Run-time state: the controller alone changes it; tests, the scenario runner and
    // benchmarks read it here (and tests set up positions through GameSceneTestAccess). ---
    STATE State() const { return m_oState; }
    const GameBoardState& BoardState() const { return m_oPlay.board; }
    const GameClockState& Clock() const { return m_oPlay.clock; }
    const GameComboState& Combo() const { return m_oPlay.combo; }
    const GameEndlessState& EndlessState() const { return m_oPlay.endless; }
    const ShopFlow& Shop() const { return m_oShop; }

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
    // The panels over the board and the widgets beside them.
    tt::Handle<tt::Node> g_goChallenge;   // the challenge of the tiles added during play
    tt::Handle<tt::Node> g_goShop;        // the reward shop
    tt::Handle<tt::Node> g_goToast;       // the toast message
    tt::Handle<tt::Node> g_goHelp;        // the help board
    tt::Handle<tt::Node> g_goHelpButton;  // opens the help board
    tt::Handle<tt::Node> g_goRateBoard;   // the rate prompt
    tt::Handle<tt::Node> g_goGuide;       // the guide of the added tiles' challenge
    tt::Handle<tt::Node> g_oEndGame;
    tt::Handle<tt::Node> g_goTimeBar;  // the clock's bar, its fill and its seconds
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
    // A new game's set-up: the play state reset, the rules of the stored mode made, the
    // field laid out, the markers of added tiles made, the rules started and the HUD shown.
    void LoadVariables();
    void ResetPlayState();
    void ChooseRules();
    void LayOutField();
    void MakeAdditionMarkers();
    void StartRules();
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
    void UpdateAdditions(AdditionRules& p_oAdditions, float p_fDeltaTime);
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

    // The mode's rules and what they show.
    RulesContext Context() const;
    void ShowHud();
    void ShowHudTitle();
    tt::Handle<tt::Node>& ScoreLabel();
    void OnBoardCleared();

    // Tiles added during play.
    void GenerateAddItem();
    void AddItem();
    NewElementController* ChallengeWidget() const;

    // End of game.
    void OnTimeOut();
    // The finished game's place among the player's own records, on the end panel.
    void ShowRecordPlace();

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
    // p_pParent's child of that name (null-safe).
    static tt::Node* ChildOf(tt::Node* p_pParent, std::string_view p_sName);
    // The button on p_pNode (or under it) calls the handler on a tap.
    void WireButton(tt::Node* p_pNode, void (GameSceneController::*p_fnHandler)(tt::Node*));
    void SetLabel(const tt::Handle<tt::Node>& p_hNode, const std::string& p_sText);
    // A text of the table: it follows a change of language.
    void SetLabel(const tt::Handle<tt::Node>& p_hNode, const Phrase& p_oText);
    // The hint and shuffle badges: the player's stock, fitted to the badge.
    void ShowStock();
    // p_fDrain: how much of the fill goes in a second while a clock runs it down.
    void SetFill(const tt::Handle<tt::Node>& p_hNode, float p_fFill, float p_fDrain = 0.0f);
    void SetActive(const tt::Handle<tt::Node>& p_hNode, bool p_bActive);
    void ShowWord(const std::string& p_sSprite, float p_fLife);
    TileController* CreateTile(int32_t p_nValue, int32_t p_nX, int32_t p_nY);
    void ClearTiles();
    std::string ItemSprite(int32_t p_nValue) const;

    std::unique_ptr<GameRules> m_pRules;
    std::vector<tt::Handle<TileController>> m_lTiles;
    std::vector<tt::Handle<TileController>> m_listTileAnimation;
    std::vector<tt::Handle<tt::Node>> m_ListGoAddTile;
    tt::Handle<TileController> m_oFirstTile;
    tt::Handle<TileController> m_oSecondTile;
    tt::Handle<TileController> m_oFirstHintTile;
    tt::Handle<TileController> m_oSecondHintTile;

    STATE m_oState = GENERATE;
    PlayState m_oPlay;
    GameEndPanelState m_oEndPanel;
    ShopFlow m_oShop;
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
