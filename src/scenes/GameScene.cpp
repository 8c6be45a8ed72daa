#include "scenes/GameScene.h"

#include <string>

#include "levels/Constants.h"
#include "platform/ui/Effects.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Widgets.h"
#include "play/EndlessWidgets.h"
#include "play/GameSceneController.h"
#include "play/TileController.h"
#include "scenes/CrossScene.h"
#include "scenes/PopupMotion.h"
#include "scenes/ShopPanel.h"
#include "shell/SceneKit.h"
#include "shell/Sounds.h"

using namespace tt;

namespace {

// Board geometry on screen: the field's centre sits a little below the screen centre so
// the head-up display fits above it.
constexpr float FIELD_CENTRE_Y = -50.0f;
// Cell (1, 1)'s centre: the origin of both the field and the effect zone.
const Vec2 CELL_ORIGIN{-440.0f, FIELD_CENTRE_Y - 240.0f};

Node* BuildTileTemplate(Node& p_oParent) {
    Node* pTile = MakeSprite(p_oParent, "Tile", "tile_face", {0, 0}, {78, 78});
    pTile->AddComponent<Animator>();
    pTile->AddComponent<TileController>();
    // The hint glow: a soft frame over the tile, pulsing about once a second.
    auto* pGlow = pTile->AddComponent<Glow>();
    pGlow->SetPicture("tile_glow");
    pGlow->FollowSwitch(TileController::HIGHLIGHT_SWITCH);
    pGlow->SetPulse(0.9f, 1.16f, 0.06f, 0.55f, 0.45f);
    // A removed tile shrinks and fades out.
    auto* pAway = pTile->AddComponent<ShrinkAway>();
    pAway->SetTrigger(TileController::DISAPPEAR_TRIGGER);
    pAway->SetSeconds(TileController::DISAPPEAR_SECONDS);
    MakeSprite(*pTile, "Icon", "item_0", {0, 2}, {62, 62});
    Node* pSelected = MakeSprite(*pTile, "Selected", "tile_selected", {0, 0}, {86, 86});
    pSelected->SetActive(false);
    return pTile;
}

Node* BuildAddTileTemplate(Node& p_oParent) {
    Node* pMarker = MakeSprite(p_oParent, "AddTile", "item_0", {0, 0}, {54, 54});
    pMarker->GetComponent<Sprite>()->SetTint(Color{1, 1, 1, 0.55f});
    pMarker->AddComponent<AddTileController>();
    Node* pRing = MakeNode(*pMarker, "Ring", {0, 0}, {76, 76});
    auto* pFill = pRing->AddComponent<FilledImage>();
    pFill->SetSprite("ring_fill");
    pFill->SetMethod(FillMethod::Radial);
    return pMarker;
}

// A modal board: a dim cover that swallows taps and a panel in the middle.
Node* BuildBoard(Node& p_oParent, const std::string& p_sName, Vec2 p_v2PanelSize, const Phrase& p_oTitle,
                 const std::string& p_sCloseName) {
    Node* pBoard = MakeNode(p_oParent, p_sName, {0, 0}, {1280, 720});
    Node* pDim = MakeSprite(*pBoard, "Dim", "white", {0, 0}, {1280, 720});
    pDim->GetComponent<Sprite>()->SetTint(Color{0.02f, 0.04f, 0.10f, 0.62f});
    pDim->SetBlocksTaps(true);
    pDim->AddComponent<DimCover>();
    Node* pPanel = MakeSprite(*pBoard, "Panel", "panel", {0, 0}, p_v2PanelSize);
    pPanel->SetBlocksTaps(true);
    MakeIconButton(*pPanel, p_sCloseName, "button_red", "icon_close",
                   {p_v2PanelSize.x / 2 - 30, p_v2PanelSize.y / 2 - 30}, 64);
    MakeLabel(*pPanel, "Title", p_oTitle, {0, p_v2PanelSize.y / 2 - 60}, 44, Color::Hex(0x5a3a1a), true);
    pBoard->SetActive(false);
    return pBoard;
}

// A click on p_pNode's button calls the controller while it exists.
void OnClick(Node* p_pNode, const Handle<GameSceneController>& p_hGame,
             void (GameSceneController::*p_fnHandler)()) {
    p_pNode->GetComponent<Button>()->SetOnClick([p_hGame, p_fnHandler](Node*) {
        if (GameSceneController* p = p_hGame.Get()) (p->*p_fnHandler)();
    });
}

// The board: the field the tiles stand on, the effect zone above it with the keyboard
// cursor and the three segments of the connecting line.
void BuildField(Node& p_oRoot, GameSceneController& p_oGame) {
    MakeSprite(p_oRoot, "BoardFrame", "panel_dark", {0, FIELD_CENTRE_Y}, {1000, 600});
    Node* pField = MakeNode(p_oRoot, "Field", CELL_ORIGIN, {960, 560});
    pField->SetPivot({40.0f / 960.0f, 40.0f / 560.0f});
    Node* pZone = MakeNode(p_oRoot, "EffectZone", CELL_ORIGIN, {880, 480});
    pZone->SetPivot({0, 0});
    // The keyboard cursor, above the tiles.
    Node* pCursor = MakeSprite(*pZone, "KeyCursor", "key_cursor", {0, 0}, {92, 92});
    pCursor->SetActive(false);
    for (const char* sName : {"FirstLine", "SecondLine", "ThirdLine"}) {
        Node* pLine = MakeSprite(*pZone, sName, "line", {0, 0}, {0, 0});
        pLine->SetPivot({0, 0.5f});
        // The line's glow reaches beyond its band, one band's height each side.
        pLine->AddComponent<Overhang>()->SetExtent({0, 1});
    }
    p_oGame.g_tfField = pField;
    p_oGame.g_tfEffectZone = pZone;
    p_oGame.g_goKeyCursor = pCursor;
}

// The head-up display: the clock's bar, the level or quest with the score (one group per
// layout of the display), the combo bar.
void BuildHud(Node& p_oRoot, GameSceneController& p_oGame) {
    Node* pTimeBar = MakeSprite(p_oRoot, "TimeBar", "bar_bg", {0, 300}, {560, 34});
    MakeSprite(*pTimeBar, "TimeIcon", "icon_clock", {-300, 0}, {52, 52});
    Node* pTimeFill = MakeNode(*pTimeBar, "TimeFill", {0, 0}, {548, 22});
    auto* pFill = pTimeFill->AddComponent<FilledImage>();
    pFill->SetSprite("bar_fill");
    pFill->SetMethod(FillMethod::Horizontal);
    // The seconds left, beside the bar.
    Node* pTimeLeft = MakeLabel(*pTimeBar, "TimeLeftLabel", "", {330, 0}, 28, Color::Hex(0xffffff), true);

    Node* pClassic = MakeNode(p_oRoot, "ClassicMode", {-500, 300}, {240, 100});
    Node* pLevel = MakeLabel(*pClassic, "LevelLabel", Phrase(Txt::LEVEL_N, 1), {0, 22}, 28, Color::Hex(0xffffff), true);
    Node* pScore = MakeLabel(*pClassic, "ScoreLabel", "0", {0, -18}, 38, Color::Hex(0xffe066), true);
    Node* pTimer = MakeNode(p_oRoot, "TimerMode", {-500, 300}, {240, 100});
    Node* pTimerTime = MakeLabel(*pTimer, "TimeLabelTimer", Phrase(Txt::SECONDS_SHORT, 0), {0, 22}, 28, Color::Hex(0xffffff), true);
    // The bar counts down the quest; this figure is the time of the whole run.
    MakeLabel(*pTimer, "TotalCaption", Txt::TOTAL_TIME, {0, 50}, 18, Color::Hex(0xb8c7e6), true);
    Node* pTimerScore = MakeLabel(*pTimer, "ScoreLabelTimer", "0", {0, -18}, 38, Color::Hex(0xffe066), true);
    Node* pQuestInfo = MakeNode(p_oRoot, "QuestInfo", {0, 250}, {300, 40});
    Node* pQuest = MakeLabel(*pQuestInfo, "QuestLabel", Phrase(Txt::QUEST_N_OF_M, 1, 8), {0, 0}, 26, Color::Hex(0xffffff), true);
    Node* pEndless = MakeNode(p_oRoot, "EndlessMode", {-500, 300}, {240, 100});
    MakeLabel(*pEndless, "EndlessTitle", Txt::MODE_ENDLESS, {0, 22}, 28, Color::Hex(0xffffff), true);
    Node* pEndlessScore =
        MakeLabel(*pEndless, "ScoreLabelEndless", "0", {0, -18}, 38, Color::Hex(0xffe066), true);

    Node* pComboBar = MakeSprite(p_oRoot, "ComboBar", "bar_bg", {490, 300}, {220, 26});
    Node* pComboFill = MakeNode(*pComboBar, "ComboFill", {0, 0}, {210, 16});
    auto* pComboImage = pComboFill->AddComponent<FilledImage>();
    pComboImage->SetSprite("bar_fill");
    pComboImage->SetTint(Color::Hex(0xff8a3d));
    Node* pComboLabel =
        MakeLabel(*pComboBar, "ComboLabel", Phrase(Txt::COMBO_N, 1), {0, 32}, 28, Color::Hex(0xffcc00), true);
    pComboBar->SetActive(false);

    p_oGame.g_goTimeBar = pTimeBar;
    p_oGame.g_uiTimeFill = pTimeFill;
    p_oGame.g_uiTimeLeftLabel = pTimeLeft;
    p_oGame.g_uiClassicMode = pClassic;
    p_oGame.g_uiLevelLabel = pLevel;
    p_oGame.g_uiScoreLabel = pScore;
    p_oGame.g_uiTimerMode = pTimer;
    p_oGame.g_uiTimeLabelTimerMode = pTimerTime;
    p_oGame.g_uiScoreLabelTimerMode = pTimerScore;
    p_oGame.g_uiQuestInfo = pQuestInfo;
    p_oGame.g_uiQuestLabel = pQuest;
    p_oGame.g_uiEndlessMode = pEndless;
    p_oGame.g_uiScoreLabelEndlessMode = pEndlessScore;
    p_oGame.g_goComboBar = pComboBar;
    p_oGame.g_uiComboFill = pComboFill;
    p_oGame.g_uiComboLabel = pComboLabel;
}

// The buttons beside the board: hint and shuffle with their stock, pause.
void BuildSideButtons(Node& p_oRoot, GameSceneController& p_oGame,
                      const Handle<GameSceneController>& p_hGame) {
    Node* pHint = MakeIconButton(p_oRoot, "ButtonHint", "button_round", "icon_hint", {570, 110}, 104);
    Node* pHintBadge = MakeSprite(*pHint, "Badge", "badge", {34, 34}, {46, 46});
    Node* pNumberHint = MakeLabel(*pHintBadge, "NumberHint", "10", {0, 0}, 24, Color::Hex(0xffffff), true);
    Node* pShuffle =
        MakeIconButton(p_oRoot, "ButtonShuffle", "button_round", "icon_shuffle", {570, -50}, 104);
    Node* pShuffleBadge = MakeSprite(*pShuffle, "Badge", "badge", {34, 34}, {46, 46});
    Node* pNumberShuffle =
        MakeLabel(*pShuffleBadge, "NumberShuffle", "5", {0, 0}, 24, Color::Hex(0xffffff), true);
    Node* pPause = MakeIconButton(p_oRoot, "ButtonPause", "button_round", "icon_pause", {-570, 110}, 92);
    p_oGame.g_uiNumberHint = pNumberHint;
    p_oGame.g_uiNumberShuffle = pNumberShuffle;
    OnClick(pHint, p_hGame, &GameSceneController::OnHint);
    OnClick(pShuffle, p_hGame, &GameSceneController::OnShuffle);
    OnClick(pPause, p_hGame, &GameSceneController::OnPauseGame);
}

// The end of a game: the result counted up, and the way back to the menu. It lies under
// the overlay panels, so the rate board, the toast and help show above it.
void BuildEndPanel(Node& p_oRoot, GameSceneController& p_oGame, const Handle<GameSceneController>& p_hGame) {
    Node* pEnd = MakeNode(p_oRoot, "EndGame", {0, 0}, {1280, 720});
    auto* pEndGroup = pEnd->AddComponent<FadingGroup>();
    pEndGroup->SetAlpha(0.0f);
    pEndGroup->SetInteractable(false);
    pEndGroup->SetBlocksInput(false);
    Node* pDim = MakeSprite(*pEnd, "Dim", "white", {0, 0}, {1280, 720});
    pDim->GetComponent<Sprite>()->SetTint(Color{0.02f, 0.04f, 0.10f, 0.66f});
    pDim->AddComponent<DimCover>();
    MakeSprite(*pEnd, "Panel", "panel", {0, -10}, {620, 520});
    Node* pWin = MakeNode(*pEnd, "PopupWin", {0, 190}, {500, 80});
    MakeLabel(*pWin, "Title", Txt::WELL_DONE, {0, 0}, 60, Color::Hex(0x3aa655), true);
    Node* pLose = MakeNode(*pEnd, "PopupLose", {0, 190}, {500, 80});
    MakeLabel(*pLose, "Title", Txt::TIMES_UP, {0, 0}, 60, Color::Hex(0xd94f30), true);
    pWin->SetActive(false);
    pLose->SetActive(false);
    // The game's place among the player's own records, when it made them.
    Node* pRecord = MakeLabel(*pEnd, "RecordLabel", "", {0, 138}, 32, Color::Hex(0xff8a1f), true);
    pRecord->SetActive(false);
    MakeLabel(*pEnd, "ScoreCaption", Txt::SCORE_CAPTION, {-120, 90}, 30, Color::Hex(0x8a6a4a), true);
    MakeLabel(*pEnd, "ComboCaption", Txt::BEST_COMBO_CAPTION, {-120, 20}, 30, Color::Hex(0x8a6a4a), true);
    MakeLabel(*pEnd, "TimeCaption", Txt::TIME_CAPTION, {-120, -50}, 30, Color::Hex(0x8a6a4a), true);
    Node* pEndScore = MakeLabel(*pEnd, "EndScore", "0", {120, 90}, 40, Color::Hex(0x5a3a1a), true);
    Node* pEndCombo = MakeLabel(*pEnd, "EndMaxCombo", "0", {120, 20}, 40, Color::Hex(0x5a3a1a), true);
    Node* pEndTime = MakeLabel(*pEnd, "EndTime", Phrase(Txt::SECONDS_SHORT, 0), {120, -50}, 40, Color::Hex(0x5a3a1a), true);
    // MENU and, beside it, the way on: the next level after a Classic win, the same game
    // again after any other end. The way on takes the keyboard focus first.
    Node* pMenu = MakeTextButton(*pEnd, "ButtonGoToMenu", "button_blue", Txt::MENU_BUTTON, {-145, -170}, {260, 90});
    pMenu->SetActive(false);
    Node* pNext = MakeTextButton(*pEnd, "ButtonNext", "button_green", Txt::NEXT_BUTTON, {145, -170}, {260, 90});
    Node* pRetry = MakeTextButton(*pEnd, "ButtonRetry", "button_orange", Txt::RETRY_BUTTON, {145, -170}, {260, 90});
    for (Node* pOn : {pNext, pRetry}) {
        pOn->AddComponent<FocusFirst>();
        pOn->SetActive(false);
        OnClick(pOn, p_hGame, &GameSceneController::OnRestartGame);
    }
    p_oGame.g_goButtonNext = pNext;
    p_oGame.g_goButtonRetry = pRetry;
    p_oGame.g_oEndGame = pEnd;
    p_oGame.g_uiEndGameScoreLabel = pEndScore;
    p_oGame.g_uiEndGameMaxComboLabel = pEndCombo;
    p_oGame.g_uiEndGameTimeLabel = pEndTime;
    p_oGame.g_goButtonGoToMenu = pMenu;
    p_oGame.g_uiEndGameRecordLabel = pRecord;
    OnClick(pMenu, p_hGame, &GameSceneController::GoToMenuScene);
}

// The challenge of the tiles added during play: the new kind, its ring of time, the
// matches made and the question button that opens its guide.
Node* BuildChallenge(Node& p_oPanel) {
    Node* pChallenge = MakeSprite(p_oPanel, "NewElement", "panel", {-565, -210}, {140, 200});
    pChallenge->AddComponent<NewElementController>();
    MakeLabel(*pChallenge, "Title", Txt::CHALLENGE_NEW, {0, 78}, 24, Color::Hex(0xd94f30), true);
    MakeSprite(*pChallenge, "Icon", "element_16", {0, 10}, {74, 74});
    MakeLabel(*pChallenge, "Hint", Txt::CHALLENGE_MATCHES, {0, -52}, 18, Color::Hex(0x5a3a1a), false);
    Node* pRing = MakeNode(*pChallenge, "Ring", {0, 10}, {104, 104});
    auto* pRingFill = pRing->AddComponent<FilledImage>();
    pRingFill->SetSprite("ring_fill");
    pRingFill->SetMethod(FillMethod::Radial);
    Node* pProgress = MakeNode(*pChallenge, "Progress", {0, -78}, {100, 30});
    MakeLabel(*pProgress, "Text", "0/3", {0, 0}, 26, Color::Hex(0x5a3a1a), true);
    MakeIconButton(*pChallenge, "ButtonQuestion", "button_blue", "icon_help", {52, 82}, 44);
    return pChallenge;
}

Node* BuildToast(Node& p_oPanel) {
    Node* pToast = MakeNode(p_oPanel, "Toast", {0, -240}, {0, 0});
    Node* pBack = MakeSprite(*pToast, "Background", "toast_bg", {0, 0}, {400, 72});
    Node* pText = MakeLabel(*pBack, "Text", "", {0, 0}, 28, Color::Hex(0xffffff), false);
    SetUpToast(*pToast, *pBack, *pText);
    pToast->SetActive(false);
    return pToast;
}

Node* BuildHelpBoard(Node& p_oPanel) {
    Node* pHelp = BuildBoard(p_oPanel, "HelpBoard", {760, 520}, Txt::HELP_TITLE, "ButtonCloseHelp");
    Node* pPanel = pHelp->FindChild("Panel");
    const Color oText = Color::Hex(0x5a3a1a);
    const struct {
        Phrase m_oText;
        float m_fY;
    } arLines[] = {
        {{Txt::HELP_LINE1, Phrase(PointerVerb())}, 140},
        {Txt::HELP_LINE2, 100},
        {Txt::HELP_LINE3, 62},
        {Txt::HELP_LINE4, 18},
        {Txt::HELP_LINE5, -26},
        {Txt::HELP_LINE6, -70},
        {Txt::HELP_LINE7, -124},
        {Txt::HELP_LINE8, -162},
    };
    int nLine = 0;
    for (const auto& o : arLines)
        MakeLabel(*pPanel, "Line" + std::to_string(++nLine), o.m_oText, {0, o.m_fY}, 26, oText, false);
    return pHelp;
}

Node* BuildRateBoard(Node& p_oPanel) {
    Node* pRate = BuildBoard(p_oPanel, "RateBoard", {640, 380}, Txt::RATE_TITLE, "ButtonCloseRate");
    Node* pPanel = pRate->FindChild("Panel");
    MakeLabel(*pPanel, "Message", "", {0, 20}, 30, Color::Hex(0x5a3a1a), false);
    MakeSprite(*pPanel, "Stars", "icon_star", {0, -50}, {60, 60});
    MakeTextButton(*pPanel, "ButtonRate", "button_green", Txt::RATE_NOW, {0, -120}, {260, 80});
    return pRate;
}

// The guide of the challenge: the new kind's picture twice and what the challenge asks.
Node* BuildGuideBoard(Node& p_oPanel) {
    Node* pGuide = BuildBoard(p_oPanel, "GuideEndless", {760, 480}, Txt::GUIDE_ENDLESS_TITLE, "ButtonCloseGuide");
    Node* pPanel = pGuide->FindChild("Panel");
    Node* pPictures = MakeNode(*pPanel, "Pictures", {0, 40}, {300, 120});
    for (int i = 0; i < 2; ++i) {
        Node* pEntry = MakeSprite(*pPictures, "Entry" + std::to_string(i), "tile_face",
                                  {i == 0 ? -70.0f : 70.0f, 0}, {100, 100});
        MakeSprite(*pEntry, "Picture", "element_16", {0, 2}, {78, 78});
    }
    MakeLabel(*pPanel, "Line1", Txt::GUIDE_ENDLESS_LINE1, {0, -60}, 28,
              Color::Hex(0x5a3a1a), false);
    MakeLabel(*pPanel, "Line2", Txt::GUIDE_ENDLESS_LINE2, {0, -100}, 28, Color::Hex(0x5a3a1a),
              false);
    return pGuide;
}

// The overlay panels, drawn in this order (later ones over earlier ones); the controller
// holds a handle to each.
void BuildOverlays(Node& p_oRoot, GameSceneController& p_oGame) {
    Node* pRootPanel = MakeNode(p_oRoot, "UIRootPanel", {0, 0}, {1280, 720});
    p_oGame.g_UIRootPanel = pRootPanel;
    p_oGame.g_goChallenge = BuildChallenge(*pRootPanel);
    // An empty place holder, kept so that the tree reads as it always has.
    MakeNode(*pRootPanel, "Unused", {0, 0}, {0, 0});
    p_oGame.g_goShop = BuildShopPanel(*pRootPanel, "WaitLabel");
    p_oGame.g_goToast = BuildToast(*pRootPanel);
    p_oGame.g_goHelp = BuildHelpBoard(*pRootPanel);
    p_oGame.g_goHelpButton =
        MakeIconButton(*pRootPanel, "HelpButton", "button_round", "icon_help", {-570, -40}, 92);
    p_oGame.g_goRateBoard = BuildRateBoard(*pRootPanel);
    p_oGame.g_goGuide = BuildGuideBoard(*pRootPanel);
}

// The cover of the pause button: resume, a new deal, back to the menu.
void BuildPausePanel(Node& p_oRoot, GameSceneController& p_oGame,
                     const Handle<GameSceneController>& p_hGame) {
    Node* pPausePanel = MakeNode(p_oRoot, "PausePanel", {0, 0}, {1280, 720});
    Node* pDim = MakeSprite(*pPausePanel, "Dim", "white", {0, 0}, {1280, 720});
    pDim->GetComponent<Sprite>()->SetTint(Color{0.02f, 0.04f, 0.10f, 0.7f});
    pDim->SetBlocksTaps(true);
    pDim->AddComponent<DimCover>();
    Node* pPanel = MakeSprite(*pPausePanel, "Panel", "panel", {0, 0}, {600, 440});
    pPanel->SetBlocksTaps(true);
    MakeLabel(*pPanel, "PausedLabel", Txt::PAUSED, {0, 140}, 64, Color::Hex(0x5a3a1a), true);
    Node* pResume = MakeIconButton(*pPanel, "ButtonResume", "button_green", "icon_play", {0, 20}, 130);
    pResume->AddComponent<FocusFirst>();
    Node* pRestart =
        MakeTextButton(*pPanel, "ButtonRestart", "button_orange", Txt::RESTART, {-135, -140}, {230, 80});
    Node* pLeave = MakeTextButton(*pPanel, "ButtonLeave", "button_blue", Txt::PAUSE_MENU, {135, -140}, {230, 80});
    OnClick(pRestart, p_hGame, &GameSceneController::OnRestartGame);
    OnClick(pLeave, p_hGame, &GameSceneController::OnLeaveGame);
    OnClick(pResume, p_hGame, &GameSceneController::OnResumeGame);
    pPausePanel->SetActive(false);
    p_oGame.g_goPausePanel = pPausePanel;
}

// The templates, inactive, copied at run time: a tile, the points and words that pop up,
// the marker of a tile about to be added.
void BuildTemplates(Node& p_oRoot, GameSceneController& p_oGame) {
    Node* pTemplates = p_oRoot.CreateChild("Templates");
    pTemplates->SetActive(false);
    Node* pTile = BuildTileTemplate(*pTemplates);
    Node* pPoint = MakeNode(*pTemplates, "EffectPoint", {0, 0}, {0, 0});
    pPoint->AddComponent<PopupMotion>(1.0f, 50.0f, 0.6f);
    MakeLabel(*pPoint, "Point", "+10", {0, 30}, 34, Color::Hex(0xffe066), true);
    Node* pWord = MakeNode(*pTemplates, "EffectWord", {0, 0}, {0, 0});
    pWord->AddComponent<PopupMotion>(1.0f, 30.0f, 0.4f);
    MakeSprite(*pWord, "Sprite", "word_default", {0, 40}, {520, 150});
    Node* pAddTile = BuildAddTileTemplate(*pTemplates);
    p_oGame.g_goTile = pTile;
    p_oGame.g_goEffectPoint = pPoint;
    p_oGame.g_goEffectWord = pWord;
    p_oGame.g_goAddTile = pAddTile;
}

// The pictures and sounds the controller names.
void WireAssets(GameSceneController& p_oGame) {
    for (int i = 0; i < 32; ++i)
        p_oGame.g_arItems.push_back("item_" + std::to_string(i));
    p_oGame.g_arWords = {"word_0", "word_1", "word_2", "word_3", "word_4"};
    p_oGame.g_acGameMusic = GetClip("music_game");
    for (int i = 0; i < 8; ++i)
        p_oGame.g_acComboSound.push_back(GetClip("combo_" + std::to_string(i)));
    p_oGame.g_acSoundTimeOut = GetClip("timeout");
    p_oGame.g_acSoundWin = GetClip("win");
    p_oGame.g_acSoundShuffle = GetClip("shuffle");
    p_oGame.g_acSoundEndCombo = GetClip("end_combo");
    p_oGame.g_acSoundClick = GetClip("click");
}

}  // namespace

void BuildGameScene(Node& p_oRoot) {
    EnsureCrossSceneObjects(p_oRoot);
    Node* pController = p_oRoot.CreateChild("GameSceneController");
    auto* pGame = pController->AddComponent<GameSceneController>();
    Handle<GameSceneController> hGame(pGame);

    MakeBackground(p_oRoot, "background_game");
    BuildField(p_oRoot, *pGame);
    BuildHud(p_oRoot, *pGame);
    BuildSideButtons(p_oRoot, *pGame, hGame);
    BuildEndPanel(p_oRoot, *pGame, hGame);
    BuildOverlays(p_oRoot, *pGame);
    BuildPausePanel(p_oRoot, *pGame, hGame);
    BuildTemplates(p_oRoot, *pGame);
    WireAssets(*pGame);
}

void RegisterGameScene(Engine& p_oEngine) { p_oEngine.RegisterScene(SceneName::GAME_SCENE, BuildGameScene); }
