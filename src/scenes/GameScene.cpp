#include "scenes/GameScene.h"

#include <cstdio>
#include <cstdlib>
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
Node* BuildBoard(Node& p_oParent, const std::string& p_sName, Vec2 p_v2PanelSize, const std::string& p_sTitle,
                 const std::string& p_sCloseName) {
    Node* pBoard = MakeNode(p_oParent, p_sName, {0, 0}, {1280, 720});
    Node* pDim = MakeSprite(*pBoard, "Dim", "white", {0, 0}, {1280, 720});
    pDim->GetComponent<Sprite>()->SetTint(Color{0.02f, 0.04f, 0.10f, 0.62f});
    pDim->SetBlocksTaps(true);
    pDim->AddComponent<DimCover>();
    Node* pPanel = MakeSprite(*pBoard, "Panel", "panel", {0, 0}, p_v2PanelSize);
    pPanel->SetBlocksTaps(true);
    // Child 0 of every panel is its close button.
    MakeIconButton(*pPanel, p_sCloseName, "button_red", "icon_close",
                   {p_v2PanelSize.x / 2 - 30, p_v2PanelSize.y / 2 - 30}, 64);
    MakeLabel(*pPanel, "Title", p_sTitle, {0, p_v2PanelSize.y / 2 - 60}, 44, Color::Hex(0x5a3a1a), true);
    pBoard->SetActive(false);
    return pBoard;
}

}  // namespace

void BuildGameScene(Node& p_oRoot) {
    EnsureCrossSceneObjects(p_oRoot);
    Node* pController = p_oRoot.CreateChild("GameSceneController");
    auto* pGame = pController->AddComponent<GameSceneController>();
    Handle<GameSceneController> hGame(pGame);

    MakeBackground(p_oRoot, "background_game");

    // --- The board. ---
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

    // --- Head-up display. ---
    Node* pTimeBar = MakeSprite(p_oRoot, "TimeBar", "bar_bg", {0, 300}, {560, 34});
    MakeSprite(*pTimeBar, "TimeIcon", "icon_clock", {-300, 0}, {52, 52});
    Node* pTimeFill = MakeNode(*pTimeBar, "TimeFill", {0, 0}, {548, 22});
    auto* pFill = pTimeFill->AddComponent<FilledImage>();
    pFill->SetSprite("bar_fill");
    pFill->SetMethod(FillMethod::Horizontal);
    // The seconds left, beside the bar.
    Node* pTimeLeft = MakeLabel(*pTimeBar, "TimeLeftLabel", "", {330, 0}, 28, Color::Hex(0xffffff), true);

    Node* pClassic = MakeNode(p_oRoot, "ClassicMode", {-500, 300}, {240, 100});
    Node* pLevel = MakeLabel(*pClassic, "LevelLabel", "LEVEL 1", {0, 22}, 28, Color::Hex(0xffffff), true);
    Node* pScore = MakeLabel(*pClassic, "ScoreLabel", "0", {0, -18}, 38, Color::Hex(0xffe066), true);
    Node* pTimer = MakeNode(p_oRoot, "TimerMode", {-500, 300}, {240, 100});
    Node* pTimerTime = MakeLabel(*pTimer, "TimeLabelTimer", "0s", {0, 22}, 28, Color::Hex(0xffffff), true);
    // The bar counts down the quest; this figure is the time of the whole run.
    MakeLabel(*pTimer, "TotalCaption", "TOTAL TIME", {0, 50}, 18, Color::Hex(0xb8c7e6), true);
    Node* pTimerScore = MakeLabel(*pTimer, "ScoreLabelTimer", "0", {0, -18}, 38, Color::Hex(0xffe066), true);
    Node* pQuestInfo = MakeNode(p_oRoot, "QuestInfo", {0, 250}, {300, 40});
    Node* pQuest = MakeLabel(*pQuestInfo, "QuestLabel", "QUEST 1/8", {0, 0}, 26, Color::Hex(0xffffff), true);
    Node* pEndless = MakeNode(p_oRoot, "EndlessMode", {-500, 300}, {240, 100});
    MakeLabel(*pEndless, "EndlessTitle", "ENDLESS", {0, 22}, 28, Color::Hex(0xffffff), true);
    Node* pEndlessScore =
        MakeLabel(*pEndless, "ScoreLabelEndless", "0", {0, -18}, 38, Color::Hex(0xffe066), true);

    Node* pComboBar = MakeSprite(p_oRoot, "ComboBar", "bar_bg", {490, 300}, {220, 26});
    Node* pComboFill = MakeNode(*pComboBar, "ComboFill", {0, 0}, {210, 16});
    auto* pComboImage = pComboFill->AddComponent<FilledImage>();
    pComboImage->SetSprite("bar_fill");
    pComboImage->SetTint(Color::Hex(0xff8a3d));
    Node* pComboLabel =
        MakeLabel(*pComboBar, "ComboLabel", "Combo x1", {0, 32}, 28, Color::Hex(0xffcc00), true);
    pComboBar->SetActive(false);

    // --- Buttons beside the board. ---
    Node* pHint = MakeIconButton(p_oRoot, "ButtonHint", "button_round", "icon_hint", {570, 110}, 104);
    Node* pHintBadge = MakeSprite(*pHint, "Badge", "badge", {34, 34}, {46, 46});
    Node* pNumberHint = MakeLabel(*pHintBadge, "NumberHint", "10", {0, 0}, 24, Color::Hex(0xffffff), true);
    Node* pShuffle =
        MakeIconButton(p_oRoot, "ButtonShuffle", "button_round", "icon_shuffle", {570, -50}, 104);
    Node* pShuffleBadge = MakeSprite(*pShuffle, "Badge", "badge", {34, 34}, {46, 46});
    Node* pNumberShuffle =
        MakeLabel(*pShuffleBadge, "NumberShuffle", "5", {0, 0}, 24, Color::Hex(0xffffff), true);
    Node* pPause = MakeIconButton(p_oRoot, "ButtonPause", "button_round", "icon_pause", {-570, 110}, 92);

    // --- End of game: under the overlay panels, so the rate board, the toast and help
    // show above it. ---
    Node* pEnd = MakeNode(p_oRoot, "EndGame", {0, 0}, {1280, 720});
    auto* pEndGroup = pEnd->AddComponent<FadingGroup>();
    pEndGroup->SetAlpha(0.0f);
    pEndGroup->SetInteractable(false);
    pEndGroup->SetBlocksInput(false);
    {
        Node* pDim = MakeSprite(*pEnd, "Dim", "white", {0, 0}, {1280, 720});
        pDim->GetComponent<Sprite>()->SetTint(Color{0.02f, 0.04f, 0.10f, 0.66f});
        pDim->AddComponent<DimCover>();
        MakeSprite(*pEnd, "Panel", "panel", {0, -10}, {620, 520});
        Node* pWin = MakeNode(*pEnd, "PopupWin", {0, 190}, {500, 80});
        MakeLabel(*pWin, "Title", "WELL DONE!", {0, 0}, 60, Color::Hex(0x3aa655), true);
        Node* pLose = MakeNode(*pEnd, "PopupLose", {0, 190}, {500, 80});
        MakeLabel(*pLose, "Title", "TIME'S UP!", {0, 0}, 60, Color::Hex(0xd94f30), true);
        pWin->SetActive(false);
        pLose->SetActive(false);
        // The game's place among the player's own records, when it made them.
        Node* pRecord = MakeLabel(*pEnd, "RecordLabel", "", {0, 138}, 32, Color::Hex(0xff8a1f), true);
        pRecord->SetActive(false);
        pGame->g_uiEndGameRecordLabel = pRecord;
        MakeLabel(*pEnd, "ScoreCaption", "SCORE", {-120, 90}, 30, Color::Hex(0x8a6a4a), true);
        MakeLabel(*pEnd, "ComboCaption", "BEST COMBO", {-120, 20}, 30, Color::Hex(0x8a6a4a), true);
        MakeLabel(*pEnd, "TimeCaption", "TIME", {-120, -50}, 30, Color::Hex(0x8a6a4a), true);
        Node* pEndScore = MakeLabel(*pEnd, "EndScore", "0", {120, 90}, 40, Color::Hex(0x5a3a1a), true);
        Node* pEndCombo = MakeLabel(*pEnd, "EndMaxCombo", "0", {120, 20}, 40, Color::Hex(0x5a3a1a), true);
        Node* pEndTime = MakeLabel(*pEnd, "EndTime", "0s", {120, -50}, 40, Color::Hex(0x5a3a1a), true);
        // MENU and, beside it, the way on: the next level after a Classic win, the same
        // game again after any other end. The way on takes the keyboard focus first.
        Node* pMenu = MakeTextButton(*pEnd, "ButtonGoToMenu", "button_blue", "MENU", {-145, -170}, {260, 90});
        pMenu->SetActive(false);
        Node* pNext = MakeTextButton(*pEnd, "ButtonNext", "button_green", "NEXT", {145, -170}, {260, 90});
        Node* pRetry = MakeTextButton(*pEnd, "ButtonRetry", "button_orange", "RETRY", {145, -170}, {260, 90});
        for (Node* pOn : {pNext, pRetry}) {
            pOn->AddComponent<FocusFirst>();
            pOn->SetActive(false);
            pOn->GetComponent<Button>()->SetOnClick([hGame](Node*) {
                if (GameSceneController* p = hGame.Get()) p->OnRestartGame();
            });
        }
        pGame->g_goButtonNext = pNext;
        pGame->g_goButtonRetry = pRetry;
        pGame->g_uiEndGameScoreLabel = pEndScore;
        pGame->g_uiEndGameMaxComboLabel = pEndCombo;
        pGame->g_uiEndGameTimeLabel = pEndTime;
        pGame->g_goButtonGoToMenu = pMenu;
        pMenu->GetComponent<Button>()->SetOnClick([hGame](Node*) {
            if (GameSceneController* p = hGame.Get()) p->GoToMenuScene();
        });
    }

    // --- Overlay panels: the controller finds them by position. ---
    Node* pRootPanel = MakeNode(p_oRoot, "UIRootPanel", {0, 0}, {1280, 720});
    // Each overlay is made at its named position; a slip in the order stops at once.
    auto At = [pRootPanel](GameRootChild p_eChild, Node* p_pNode) {
        if (pRootPanel->Child(p_eChild) != p_pNode) {
            std::fprintf(stderr, "game scene: %s is not root panel child %zu\n", p_pNode->Name().c_str(),
                         static_cast<size_t>(p_eChild));
            std::abort();
        }
        return p_pNode;
    };

    Node* pChallenge =
        At(ROOT_CHALLENGE, MakeSprite(*pRootPanel, "NewElement", "panel", {-565, -210}, {140, 200}));
    pChallenge->AddComponent<NewElementController>();
    MakeLabel(*pChallenge, "Title", "NEW!", {0, 78}, 24, Color::Hex(0xd94f30), true);        // 0 of it
    MakeSprite(*pChallenge, "Icon", "element_16", {0, 10}, {74, 74});                        // 1
    MakeLabel(*pChallenge, "Hint", "3 matches", {0, -52}, 18, Color::Hex(0x5a3a1a), false);  // 2
    Node* pRing = MakeNode(*pChallenge, "Ring", {0, 10}, {104, 104});                        // 3
    auto* pRingFill = pRing->AddComponent<FilledImage>();
    pRingFill->SetSprite("ring_fill");
    pRingFill->SetMethod(FillMethod::Radial);
    Node* pProgress = MakeNode(*pChallenge, "Progress", {0, -78}, {100, 30});  // 4
    MakeLabel(*pProgress, "Text", "0/3", {0, 0}, 26, Color::Hex(0x5a3a1a), true);
    MakeIconButton(*pChallenge, "ButtonQuestion", "button_blue", "icon_help", {52, 82}, 44);  // 5

    At(ROOT_UNUSED, MakeNode(*pRootPanel, "Unused", {0, 0}, {0, 0}));

    At(ROOT_SHOP, BuildShopPanel(*pRootPanel, "WaitLabel"));

    Node* pToast = At(ROOT_TOAST, MakeNode(*pRootPanel, "Toast", {0, -240}, {0, 0}));
    {
        Node* pBack = MakeSprite(*pToast, "Background", "toast_bg", {0, 0}, {400, 72});
        MakeLabel(*pBack, "Text", "", {0, 0}, 28, Color::Hex(0xffffff), false);
        pToast->SetActive(false);
    }

    Node* pHelp =
        At(ROOT_HELP, BuildBoard(*pRootPanel, "HelpBoard", {760, 520}, "HOW TO PLAY", "ButtonCloseHelp"));
    {
        // Child 1 holds the panel whose first child is the close button (wired on open).
        Node* pPanel = pHelp->Child(1);
        const Color oText = Color::Hex(0x5a3a1a);
        const std::string sVerb = PointerVerb();
        const struct {
            std::string m_sText;
            float m_fY;
        } arLines[] = {
            {sVerb + " two tiles with the same picture.", 140},
            {"They vanish when a path with at most", 100},
            {"two turns joins them, around the edge too.", 62},
            {"On many levels the rest then close up toward a side.", 18},
            {"Quick matches build a [c][d94f30][b]combo[/b][-][/c] for more points!", -26},
            {"Stuck? Use a hint or a shuffle.", -70},
            {"[b]Keys[/b]  arrows and Enter: pick a tile", -124},
            {"H hint   S shuffle   P pause   Tab: the buttons", -162},
        };
        int nLine = 0;
        for (const auto& o : arLines)
            MakeLabel(*pPanel, "Line" + std::to_string(++nLine), o.m_sText, {0, o.m_fY}, 26, oText, false);
    }

    At(ROOT_HELP_BUTTON,
       MakeIconButton(*pRootPanel, "HelpButton", "button_round", "icon_help", {-570, -40}, 92));

    Node* pRate = At(
        ROOT_RATE, BuildBoard(*pRootPanel, "RateBoard", {640, 380}, "ENJOYING TWOTURN?", "ButtonCloseRate"));
    {
        Node* pPanel = pRate->Child(1);
        MakeLabel(*pPanel, "Message", "", {0, 20}, 30, Color::Hex(0x5a3a1a), false);              // 2
        MakeSprite(*pPanel, "Stars", "icon_star", {0, -50}, {60, 60});                            // 3
        MakeTextButton(*pPanel, "ButtonRate", "button_green", "Rate now", {0, -120}, {260, 80});  // 4
    }

    Node* pGuide =
        At(ROOT_GUIDE, BuildBoard(*pRootPanel, "GuideEndless", {760, 480}, "NEW TILES!", "ButtonCloseGuide"));
    {
        Node* pPanel = pGuide->Child(1);
        Node* pPictures = MakeNode(*pPanel, "Pictures", {0, 40}, {300, 120});  // 2
        for (int i = 0; i < 2; ++i) {
            Node* pEntry = MakeSprite(*pPictures, "Entry" + std::to_string(i), "tile_face",
                                      {i == 0 ? -70.0f : 70.0f, 0}, {100, 100});
            MakeSprite(*pEntry, "Picture", "element_16", {0, 2}, {78, 78});
        }
        MakeLabel(*pPanel, "Line1", "Make 3 matches before the ring runs out,", {0, -60}, 28,
                  Color::Hex(0x5a3a1a), false);
        MakeLabel(*pPanel, "Line2", "or this new picture joins the board!", {0, -100}, 28,
                  Color::Hex(0x5a3a1a), false);
    }

    // --- Pause cover. ---
    Node* pPausePanel = MakeNode(p_oRoot, "PausePanel", {0, 0}, {1280, 720});
    {
        Node* pDim = MakeSprite(*pPausePanel, "Dim", "white", {0, 0}, {1280, 720});
        pDim->GetComponent<Sprite>()->SetTint(Color{0.02f, 0.04f, 0.10f, 0.7f});
        pDim->SetBlocksTaps(true);
        pDim->AddComponent<DimCover>();
        Node* pPanel = MakeSprite(*pPausePanel, "Panel", "panel", {0, 0}, {600, 440});
        pPanel->SetBlocksTaps(true);
        MakeLabel(*pPanel, "PausedLabel", "PAUSED", {0, 140}, 64, Color::Hex(0x5a3a1a), true);
        MakeIconButton(*pPanel, "ButtonResume", "button_green", "icon_play", {0, 20}, 130)
            ->AddComponent<FocusFirst>();
        Node* pRestart =
            MakeTextButton(*pPanel, "ButtonRestart", "button_orange", "Restart", {-135, -140}, {230, 80});
        Node* pLeave = MakeTextButton(*pPanel, "ButtonLeave", "button_blue", "Menu", {135, -140}, {230, 80});
        pRestart->GetComponent<Button>()->SetOnClick([hGame](Node*) {
            if (GameSceneController* p = hGame.Get()) p->OnRestartGame();
        });
        pLeave->GetComponent<Button>()->SetOnClick([hGame](Node*) {
            if (GameSceneController* p = hGame.Get()) p->OnLeaveGame();
        });
        pPausePanel->SetActive(false);
    }

    // --- Templates: inactive, copied at run time. ---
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

    // --- Wiring. ---
    pGame->g_goTile = pTile;
    pGame->g_goEffectPoint = pPoint;
    pGame->g_goEffectWord = pWord;
    pGame->g_goAddTile = pAddTile;
    pGame->g_tfField = pField;
    pGame->g_tfEffectZone = pZone;
    pGame->g_UIRootPanel = pRootPanel;
    pGame->g_oEndGame = pEnd;
    pGame->g_uiTimeFill = pTimeFill;
    pGame->g_uiScoreLabel = pScore;
    pGame->g_uiScoreLabelTimerMode = pTimerScore;
    pGame->g_uiScoreLabelEndlessMode = pEndlessScore;
    pGame->g_goComboBar = pComboBar;
    pGame->g_uiComboFill = pComboFill;
    pGame->g_uiComboLabel = pComboLabel;
    pGame->g_uiClassicMode = pClassic;
    pGame->g_uiTimerMode = pTimer;
    pGame->g_uiEndlessMode = pEndless;
    pGame->g_uiQuestInfo = pQuestInfo;
    pGame->g_uiTimeLabelTimerMode = pTimerTime;
    pGame->g_uiQuestLabel = pQuest;
    pGame->g_uiNumberHint = pNumberHint;
    pGame->g_uiNumberShuffle = pNumberShuffle;
    pGame->g_uiLevelLabel = pLevel;
    pGame->g_goPausePanel = pPausePanel;
    pGame->g_goKeyCursor = pCursor;
    pGame->g_uiTimeLeftLabel = pTimeLeft;
    for (int i = 0; i < 32; ++i)
        pGame->g_arItems.push_back("item_" + std::to_string(i));
    pGame->g_arWords = {"word_0", "word_1", "word_2", "word_3", "word_4"};

    pGame->g_acGameMusic = GetClip("music_game");
    for (int i = 0; i < 8; ++i)
        pGame->g_acComboSound.push_back(GetClip("combo_" + std::to_string(i)));
    pGame->g_acSoundTimeOut = GetClip("timeout");
    pGame->g_acSoundWin = GetClip("win");
    pGame->g_acSoundShuffle = GetClip("shuffle");
    pGame->g_acSoundEndCombo = GetClip("end_combo");
    pGame->g_acSoundClick = GetClip("click");

    pHint->GetComponent<Button>()->SetOnClick([hGame](Node*) {
        if (GameSceneController* p = hGame.Get()) p->OnHint();
    });
    pShuffle->GetComponent<Button>()->SetOnClick([hGame](Node*) {
        if (GameSceneController* p = hGame.Get()) p->OnShuffle();
    });
    pPause->GetComponent<Button>()->SetOnClick([hGame](Node*) {
        if (GameSceneController* p = hGame.Get()) p->OnPauseGame();
    });
    pPausePanel->FindDescendant("ButtonResume")->GetComponent<Button>()->SetOnClick([hGame](Node*) {
        if (GameSceneController* p = hGame.Get()) p->OnResumeGame();
    });
}

void RegisterGameScene(Engine& p_oEngine) { p_oEngine.RegisterScene(SceneName::GAME_SCENE, BuildGameScene); }
