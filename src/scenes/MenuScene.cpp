/*
 * Builds the menu's whole widget tree in one pass and fills the controller's widget record as it
 * goes. The controller is created first, because each section builder writes its node handles
 * straight into a part of that record. Sections are added in drawing order, and the modal panels
 * and row templates are made up front and left hidden. Mode buttons and tabs take their names,
 * captions and numbers from the mode table. Most behaviour is left to the controller; paging the
 * leaderboard is wired here.
 */
#include "scenes/MenuScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "levels/Constants.h"
#include "levels/Maps.h"
#include "menu/ListPager.h"
#include "menu/MenuSceneController.h"
#include "modes/ModeTable.h"
#include "progress/LeaderBoard.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Widgets.h"
#include "scenes/CrossScene.h"
#include "scenes/PanelMotion.h"
#include "scenes/ShopPanel.h"
#include "shell/ScaleOnPointer.h"
#include "shell/SceneKit.h"
#include "shell/Sounds.h"

using namespace tt;

namespace {

const Color BROWN = Color::Hex(0x5a3a1a);
const Color SOFT_BROWN = Color::Hex(0x8a6a4a);
const Color WHITE = Color::Hex(0xffffff);
const Color GOLD = Color::Hex(0xffe066);

// The left column holds the logo and the three mode buttons, the right one the
// leaderboard; the header runs along the top. The settings button (kept across scenes)
// sits in the bottom right corner, clear of the leaderboard.
constexpr float LEFT_X = -330.0f;
// The four mode buttons, one under the other.
constexpr float MODE_BUTTON_HEIGHT = 96.0f;
// A button of 96 leaves a gap of 8. From the first at 16, the others fall at -88, -192 and -296,
// so the lowest ends at -344, still inside the screen's lower edge at -360.
constexpr float MODE_BUTTON_STEP = 104.0f;
constexpr float FIRST_MODE_BUTTON_Y = 16.0f;
constexpr float HEADER_Y = 306.0f;
// With the size below, the board runs from 250 down to -334. The header's lower edge is at 306 -
// 46 = 260, which leaves 10 between them, so a change to either height or position has to keep
// that gap.
const Vec2 BOARD_POSITION{250.0f, -42.0f};
const Vec2 BOARD_SIZE{540.0f, 584.0f};
constexpr float TOP_ROW_HEIGHT = 60.0f;
// The tabs of the leaderboard and of the player's best games: their width and the step from
// one to the next, narrower when more tabs have to share the board.
constexpr float TAB_WIDTH = 164.0f;
// This is the widest step that lets three tabs fit the leaderboard: 3 * 170 = 510, its width less
// 30.
constexpr float TAB_STEP = 170.0f;
constexpr float MY_BEST_TAB_STEP = 180.0f;
constexpr float MISSION_ROW_HEIGHT = 92.0f;

// The text type is a template parameter so that a string and a Phrase both reach MakeLabel as they
// are, without a Phrase being flattened to a string on the way.
template <class TText>
Node* MakeAlignedLabel(Node& p_oParent, const std::string& p_sName, const TText& p_sText,
                       Vec2 p_v2Position, int p_nFontSize, Color p_oColor, bool p_bBold, TextAlign p_eAlign) {
    Node* pNode = MakeLabel(p_oParent, p_sName, p_sText, p_v2Position, p_nFontSize, p_oColor, p_bBold);
    pNode->GetComponent<Label>()->SetAlign(p_eAlign);
    return pNode;
}

// A modal panel: a dim cover that swallows taps and a board that pops up when the panel
// opens. Made hidden; the board is returned, the panel is its parent.
Node* MakeModal(Node& p_oParent, const std::string& p_sName, const std::string& p_sBoardName, Vec2 p_v2Board,
                Vec2 p_v2BoardSize) {
    Node* pPanel = MakeNode(p_oParent, p_sName, {0, 0}, {1280, 720});
    Node* pDim = MakeSprite(*pPanel, p_sName + "Dim", "white", {0, 0}, {1280, 720});
    pDim->GetComponent<Sprite>()->SetTint(Color{0.02f, 0.04f, 0.10f, 0.62f});
    pDim->SetBlocksTaps(true);
    pDim->AddComponent<DimCover>();
    Node* pBoard = MakeSprite(*pPanel, p_sBoardName, "panel", p_v2Board, p_v2BoardSize);
    pBoard->SetBlocksTaps(true);  // taps on the board's frame stop there
    // The motion needs both parts, so it is attached once the cover and the board exist, and the
    // panel is hidden only after that. Callers reach the panel through the returned board's
    // Parent(), which is why the board must stay its direct child.
    pPanel->AddComponent<PanelMotion>()->SetParts(*pDim, *pBoard);
    pPanel->SetActive(false);
    return pBoard;
}

// A red close button in the top right corner of a board.
Node* MakeCloseButton(Node& p_oBoard, const std::string& p_sName) {
    // The centre lies 30 in from both edges while half the button is 32, so it overhangs the
    // corner by 2. On a board of 920 by 620 it sits at (430, 280).
    const Vec2 v2Size = p_oBoard.Size();
    return MakeIconButton(p_oBoard, p_sName, "button_red", "icon_close",
                          {v2Size.x / 2 - 30, v2Size.y / 2 - 30}, 64);
}

// The button of mode p_nMode in the left column, p_fY being its height on the screen: the
// mode's name, the line under it (named p_sLineName, returned in p_pLine when asked for)
// and its icon. Its number goes into the list of mode buttons.
Node* MakeModeButton(Node& p_oParent, int32_t p_nMode, const std::string& p_sSprite, const std::string& p_sLineName,
                     const Phrase& p_oLine, const std::string& p_sIcon, float p_fY, MenuModeButtons& p_oModes,
                     Handle<Node>* p_pLine = nullptr) {
    const ModeRow& oRow = ModeTable::FindOrFirst(p_nMode);
    // The parent's position is taken off so that p_fY can be a screen height under either parent
    // used here. Under the tagline at (-330, 94), a height of -296 becomes (0, -390). Only one
    // level is subtracted, so the parent must itself hang from a node at the screen's centre.
    const Vec2 v2Parent = p_oParent.Position();
    Node* pButton = MakeButton(p_oParent, "ButtonPlay" + oRow.name, p_sSprite, Vec2{LEFT_X, p_fY} - v2Parent,
                               {440, MODE_BUTTON_HEIGHT});
    // The id stored is that of the row found, not the argument, so the entry always agrees with
    // the name and caption the button shows, even when the lookup falls back to the first row.
    p_oModes.g_vButtons.push_back({oRow.id, pButton});
    MakeAlignedLabel(*pButton, "Caption", oRow.caption, {-96, 13}, 40, WHITE, true, TextAlign::Left);
    Node* pLine = MakeAlignedLabel(*pButton, p_sLineName, p_oLine, {-94, -25}, 21, WHITE, false, TextAlign::Left);
    if (p_pLine != nullptr) *p_pLine = pLine;
    Node* pDisc = MakeSprite(*pButton, "IconDisc", "icon_disc", {-150, 0}, {80, 80});
    MakeSprite(*pDisc, "Icon", p_sIcon, {0, 0}, {54, 54});
    return pButton;
}

// The stock of hints or shuffles with the shop's "+" button; its count and its button are
// handed back.
Node* MakeStockBox(Node& p_oHeader, const std::string& p_sName, const std::string& p_sIcon,
                   const std::string& p_sShopButton, const std::string& p_sCountName, float p_fX,
                   Handle<Node>& p_hCount, Handle<Node>& p_hShopButton) {
    // Both results go out through reference parameters because the caller stores them in separate
    // header fields. The count reads "0" until it is set through its handle.
    Node* pBox = MakeSprite(p_oHeader, p_sName, "bar_bg", {p_fX, 0}, {176, 62});
    MakeSprite(*pBox, p_sName + "Icon", p_sIcon, {-60, 1}, {56, 56});
    p_hShopButton = MakeIconButton(*pBox, p_sShopButton, "button_green", "icon_plus", {64, 0}, 52);
    p_hCount = MakeLabel(*pBox, p_sCountName, "0", {2, 0}, 30, WHITE, true);
    return pBox;
}

void BuildHeader(Node& p_oRootPanel, MenuHeader& p_oHeader) {
    Node* pHeader = MakeSprite(p_oRootPanel, "Header", "panel_dark", {0, HEADER_Y}, {1256, 92});

    Node* pRank = MakeSprite(*pHeader, "RankBox", "rank_badge", {-572, 0}, {82, 82});
    p_oHeader.g_uiRank = MakeLabel(*pRank, "RankLabel", "", {0, -5}, 28, BROWN, true);
    MakeLabel(*pRank, "RankCaption", Txt::RANK_CAPTION, {0, 21}, 12, SOFT_BROWN, true);

    MakeSprite(*pHeader, "Avatar", "icon_avatar", {-496, 0}, {58, 58});
    // The greeting is also the way to change the name: a tap opens the name editor.
    Node* pWelcome =
        MakeAlignedLabel(*pHeader, "WelcomeLabel", "", {-456, 16}, 28, WHITE, false, TextAlign::Left);
    // A label has no tap area of its own choosing, so it is given a fixed one. The pivot at the
    // left edge makes -456 the start of that area; a centred pivot would spread it to both sides,
    // over the avatar.
    pWelcome->SetSize({WELCOME_WIDTH, 36});
    pWelcome->SetPivot({0, 0.5f});
    pWelcome->AddComponent<Button>();
    pWelcome->AddComponent<ScaleOnPointer>()->g_acSoundOnScaleDown = GetClip("click");
    p_oHeader.g_uiWelcome = pWelcome;
    p_oHeader.g_uiResult =
        MakeAlignedLabel(*pHeader, "ResultLabel", "", {-456, -20}, 22, GOLD, true, TextAlign::Left);

    Node* pMission = MakeButton(*pHeader, "ButtonDailyMission", "icon_mission", {484, 2}, {78, 78});
    Node* pBadge = MakeSprite(*pMission, "MissionBadge", "badge", {28, 28}, {38, 38});
    p_oHeader.g_uiMissionBadgeCount = MakeLabel(*pBadge, "MissionBadgeLabel", "0", {0, 0}, 20, WHITE, true);
    // The badge stays hidden until it is switched on through its handle, so the initial "0" is not
    // shown.
    pBadge->SetActive(false);
    p_oHeader.g_goDailyMission = pMission;
    p_oHeader.g_goMissionBadge = pBadge;

    // The boxes are 176 wide, so they span 42 to 218 and 236 to 412. The mission button starts at
    // 445 and the help button at 540; a wider box has to be checked against these.
    MakeStockBox(*pHeader, "HintBox", "icon_hint", "ButtonHintShop", "HintCount", 130, p_oHeader.g_uiHintCount,
                 p_oHeader.g_goHintShop);
    MakeStockBox(*pHeader, "ShuffleBox", "icon_shuffle", "ButtonShuffleShop", "ShuffleCount", 324,
                 p_oHeader.g_uiShuffleCount, p_oHeader.g_goShuffleShop);
    p_oHeader.g_goHelp = MakeIconButton(*pHeader, "HelpButton", "button_round", "icon_help", {576, 0}, 72);
}

Node* BuildTopRowTemplate(Node& p_oList) {
    // The row is 6 lower than its grid cell, which makes the gap between rows. Medal and Place
    // share one spot, with Place drawn on top, so whoever fills a row has to decide which of them
    // shows.
    Node* pRow = MakeSprite(p_oList, "RowTemplate", "item_bg_1", {0, 0}, {500, TOP_ROW_HEIGHT - 6});
    MakeSprite(*pRow, "Medal", "top_1", {-214, 0}, {46, 46});
    MakeLabel(*pRow, "Place", "", {-214, 0}, 24, SOFT_BROWN, true);
    MakeSprite(*pRow, "RowAvatar", "icon_avatar", {-160, 0}, {40, 40});
    MakeAlignedLabel(*pRow, "Name", "", {-128, 11}, 22, BROWN, true, TextAlign::Left);
    MakeAlignedLabel(*pRow, "Value", "", {-128, -14}, 19, SOFT_BROWN, false, TextAlign::Left);
    pRow->SetActive(false);
    return pRow;
}

// One tab's list: the grid of rows and the hidden row template, paged by the board's page
// controls.
void BuildTopList(Node& p_oTabs, const std::string& p_sName, Node& p_oPageLabel, const MenuLeaderBoard& p_oBoard,
                  MenuTopTab& p_oTab) {
    // The height is exactly one page of rows. The template is a child of the list and not of the
    // grid, so it takes up no cell in the layout.
    Node* pList = MakeNode(p_oTabs, p_sName, {0, -8}, {500, TOP_ROW_HEIGHT * TOP_ROWS_PER_PAGE});
    Node* pGrid = MakeNode(*pList, p_sName + "Grid", {0, 0}, pList->Size());
    auto* pLayout = pGrid->AddComponent<GridLayout>();
    pLayout->SetCellSize({500, TOP_ROW_HEIGHT});
    pLayout->SetColumns(1);
    p_oTab.g_goList = pList;
    p_oTab.g_goGrid = pGrid;
    p_oTab.g_goRowTemplate = BuildTopRowTemplate(*pList);
    // Each list has a pager of its own, yet all of them point at the same two buttons and the same
    // page label. That works as long as one list at a time is on display.
    auto* pPager = pList->AddComponent<ListPager>();
    pPager->g_nRowsPerPage = TOP_ROWS_PER_PAGE;
    pPager->g_goGrid = pGrid;
    pPager->g_goPageUp = p_oBoard.g_goPageUp;
    pPager->g_goPageDown = p_oBoard.g_goPageDown;
    pPager->g_uiPageLabel = &p_oPageLabel;
}

Node* MakeTab(Node& p_oTabs, const std::string& p_sName, const Phrase& p_oCaption, float p_fX,
              float p_fWidth) {
    // The tabs' parent is centred on the board and has its size, so this height is 292 - 40 = 252,
    // and a tab of 58 ends 11 below the board's top edge.
    Node* pTab = MakeButton(p_oTabs, p_sName, "tab_unselect", {p_fX, BOARD_SIZE.y / 2 - 40}, {p_fWidth, 58});
    MakeLabel(*pTab, "Caption", p_oCaption, {0, 0}, 24, WHITE, true);
    return pTab;
}

void BuildLeaderBoard(Node& p_oRootPanel, MenuLeaderBoard& p_oBoard) {
    Node* pBoard = MakeSprite(p_oRootPanel, "LeaderBoard", "panel", BOARD_POSITION, BOARD_SIZE);
    pBoard->SetBlocksTaps(true);
    p_oBoard.g_goBoard = pBoard;
    Node* pTabs = MakeNode(*pBoard, "Tabs", {0, 0}, BOARD_SIZE);
    // The page controls come before the lists are made: each list's pager is wired to them.
    const float fFooter = -BOARD_SIZE.y / 2 + 38;
    // The footer lies at -292 + 38 = -254, so these buttons of 50 end 13 above the board's lower
    // edge.
    Node* pUp = MakeIconButton(*pBoard, "ButtonPageUp", "button_orange", "icon_up", {146, fFooter}, 50);
    Node* pDown = MakeIconButton(*pBoard, "ButtonPageDown", "button_orange", "icon_down", {206, fFooter}, 50);
    p_oBoard.g_goPageUp = pUp;
    p_oBoard.g_goPageDown = pDown;
    Node* pPageLabel = MakeLabel(*pBoard, "PageLabel", "", {-8, fFooter}, 22, SOFT_BROWN, true);
    p_oBoard.g_goMyBest =
        MakeTextButton(*pBoard, "ButtonMyBest", "button_blue", Txt::MY_BEST, {-184, fFooter}, {124, 50});

    // One tab per mode with a leaderboard, side by side along the top. The first two tabs
    // come before their lists; each later one comes with its list (as the third was added).
    std::vector<const ModeRow*> vModes;
    // A mode without a leaderboard gets no tab, so an index into vModes or g_vTabs is not an index
    // into the mode table. The id kept in each tab is what links it back to its mode.
    for (const ModeRow& oRow : ModeTable::Rows()) {
        if (oRow.leaderBoard != nullptr) vModes.push_back(&oRow);
    }
    const size_t nTabs = vModes.size();
    // The vector gets its full size before any tab is built, since the lambdas below fill its
    // entries by index and pass references into it.
    p_oBoard.g_vTabs.assign(nTabs, MenuTopTab{});
    // Up to three tabs keep the step of 170. Four share 510 at 127.5 each, and the tab's width
    // drops from 164 to 121.5. The lower bound of 1 avoids a division by zero when no mode has a
    // leaderboard.
    const float fStep = std::min(TAB_STEP, (BOARD_SIZE.x - 30.0f) / static_cast<float>(std::max<size_t>(nTabs, 1)));
    auto fnTab = [&](size_t i) {
        // Centres the row of tabs on the board: three tabs land at -170, 0 and 170, two at -85 and
        // 85.
        const float fX = fStep * (static_cast<float>(i) - static_cast<float>(nTabs - 1) / 2.0f);
        p_oBoard.g_vTabs[i].g_nMode = vModes[i]->id;
        p_oBoard.g_vTabs[i].g_goButton =
            MakeTab(*pTabs, "Tab" + vModes[i]->name, vModes[i]->caption, fX, std::min(TAB_WIDTH, fStep - 6.0f));
    };
    auto fnList = [&](size_t i) {
        BuildTopList(*pTabs, "List" + vModes[i]->name, *pPageLabel, p_oBoard, p_oBoard.g_vTabs[i]);
    };
    // With three modes the children come out as tab, tab, list, list, tab, list. The order decides
    // both drawing and the tree dump, so these loops can't be merged without changing it. The
    // bound also covers a table with fewer than two such modes.
    for (size_t i = 0; i < std::min<size_t>(nTabs, 2); ++i)
        fnTab(i);
    for (size_t i = 0; i < std::min<size_t>(nTabs, 2); ++i)
        fnList(i);
    for (size_t i = 2; i < nTabs; ++i) {
        fnTab(i);
        fnList(i);
    }

    // The page buttons turn the list on display.
    std::vector<Handle<Node>> vLists;
    // The handles are copied once all lists exist, so the click handlers own their data and don't
    // refer back to p_oBoard or to this function's locals.
    for (const MenuTopTab& oTab : p_oBoard.g_vTabs)
        vLists.push_back(oTab.g_goList);
    auto fnPage = [vLists](bool p_bDown) {
        for (const Handle<Node>& hList : vLists) {
            Node* pList = hList.Get();
            // Skips lists that are gone and those whose tab is not selected; otherwise one press
            // would also turn the pages of hidden lists.
            if (pList == nullptr || !pList->ActiveSelf()) continue;
            if (auto* pPager = pList->GetComponent<ListPager>()) {
                if (p_bDown) {
                    pPager->PageDown();
                } else {
                    pPager->PageUp();
                }
            }
        }
    };
    pUp->GetComponent<Button>()->SetOnClick([fnPage](Node*) { fnPage(false); });
    pDown->GetComponent<Button>()->SetOnClick([fnPage](Node*) { fnPage(true); });
}

void BuildEditName(Node& p_oRootPanel, MenuEditName& p_oEditName) {
    Node* pBoard = MakeModal(p_oRootPanel, "EditNamePanel", "EditNameBoard", {0, 20}, {620, 380});
    p_oEditName.g_goPanel = pBoard->Parent();
    MakeLabel(*pBoard, "EditNameTitle", Txt::NAME_TITLE, {0, 128}, 36, BROWN, true);
    Node* pConfirm = MakeTextButton(*pBoard, "ButtonConfirmName", "button_green", Txt::OK_BUTTON, {0, -122}, {220, 80});
    pConfirm->AddComponent<FocusFirst>();
    p_oEditName.g_goConfirm = pConfirm;
    // The note and the input below take the same constant, so the limit the player reads is the
    // limit the field applies.
    MakeLabel(*pBoard, "EditNameNote",
              Phrase(Txt::NAME_NOTE, MAX_NICK_NAME_LENGTH),
              {0, -46}, 20, SOFT_BROWN, false);
    Node* pField = MakeSprite(*pBoard, "NameField", "field_bg", {0, 30}, {500, 76});
    p_oEditName.g_goField = pField;
    // The field's own label is the placeholder; its child shows what is typed.
    auto* pPlaceholder = pField->AddComponent<Label>();
    pPlaceholder->SetFontSize(26);
    pPlaceholder->SetColor(Color::Hex(0xb09a80));
    Node* pText = MakeLabel(*pField, "NameText", "", {0, 0}, 32, BROWN, true);
    auto* pInput = pField->AddComponent<TextInput>();
    pInput->SetMaxLength(MAX_NICK_NAME_LENGTH);
    // The typed text goes to the child label, not to the label on the field itself, which keeps
    // the placeholder's smaller, paler style separate. The display is set before it is fitted to
    // 460, the field's width less 20 on either side.
    pInput->SetDisplay(pText->GetComponent<Label>());
    pInput->FitDisplay(pField->Size().x - 40.0f, 32);  // a long name of wide letters is written smaller
    // The placeholder is passed as a function that produces the text when asked, not as a finished
    // string. The Phrase is captured by value because the function outlives this call.
    pInput->SetPlaceholder(pPlaceholder, [oText = Phrase(Txt::NAME_PLACEHOLDER, Phrase(PointerVerb()))] {
        return oText.Text();
    });
}

Node* BuildMissionRowTemplate(Node& p_oList) {
    Node* pRow =
        MakeSprite(p_oList, "MissionRowTemplate", "item_bg_1", {0, 0}, {860, MISSION_ROW_HEIGHT - 8});
    // The fill is 380 by 20 inside a bar of 392 by 30, so a rim of 6 at the ends and 5 above and
    // below stays visible even when it is full.
    Node* pBar = MakeSprite(*pRow, "ProgressBar", "bar_bg", {-218, -17}, {392, 30});
    Node* pFill = MakeNode(*pBar, "ProgressFill", {0, 0}, {380, 20});
    auto* pFillImage = pFill->AddComponent<FilledImage>();
    pFillImage->SetSprite("bar_fill");
    pFillImage->SetMethod(FillMethod::Horizontal);
    MakeAlignedLabel(*pRow, "ProgressLabel", "0/1", {-8, -17}, 22, SOFT_BROWN, true, TextAlign::Left);
    MakeAlignedLabel(*pRow, "Content", "", {-414, 19}, 26, BROWN, true, TextAlign::Left);
    Node* pHintDisc = MakeSprite(*pRow, "HintPrizeIcon", "button_round", {98, 0}, {52, 52});
    MakeSprite(*pHintDisc, "Icon", "icon_hint", {0, 0}, {40, 40});
    MakeAlignedLabel(*pRow, "HintPrize", "", {128, 0}, 26, BROWN, true, TextAlign::Left);
    Node* pShuffleDisc = MakeSprite(*pRow, "ShufflePrizeIcon", "button_round", {196, 0}, {52, 52});
    MakeSprite(*pShuffleDisc, "Icon", "icon_shuffle", {0, 0}, {38, 38});
    MakeAlignedLabel(*pRow, "ShufflePrize", "", {226, 0}, 26, BROWN, true, TextAlign::Left);
    // The collect button, the play button and the done mark all sit at x 352. Whoever fills a row
    // must leave just one of them active, or they cover each other.
    Node* pCollect = MakeTextButton(*pRow, "ButtonCollect", "button_green", Txt::CLAIM_BUTTON, {352, 0}, {142, 62});
    // A collect press sounds the prize, not a click.
    if (auto* pFeedback = pCollect->GetComponent<ScaleOnPointer>()) pFeedback->g_acSoundOnScaleDown = nullptr;
    MakeTextButton(*pRow, "ButtonPlayMission", "button_blue", Txt::PLAY_BUTTON, {352, 0}, {142, 62});
    MakeSprite(*pRow, "DoneMark", "icon_check", {352, 0}, {58, 58});
    pRow->SetActive(false);
    return pRow;
}

void BuildDailyMission(Node& p_oRootPanel, MenuDailyMission& p_oMission) {
    Node* pBoard = MakeModal(p_oRootPanel, "DailyMissionPanel", "MissionBoard", {0, -14}, {920, 620});
    p_oMission.g_goPanel = pBoard->Parent();
    p_oMission.g_goClose = MakeCloseButton(*pBoard, "ButtonCloseDailyMission");
    MakeLabel(*pBoard, "MissionTitle", Txt::DAILY_MISSIONS, {0, 250}, 42, BROWN, true);
    // Room for five rows: 5 * 92 = 460, which reaches from 194 down to -266 within a board that
    // ends at -310. A sixth row would run past the board's edge.
    Node* pList = MakeNode(*pBoard, "MissionList", {0, -36}, {860, MISSION_ROW_HEIGHT * 5});
    Node* pGrid = MakeNode(*pList, "MissionGrid", {0, 0}, pList->Size());
    auto* pLayout = pGrid->AddComponent<GridLayout>();
    pLayout->SetCellSize({860, MISSION_ROW_HEIGHT});
    pLayout->SetColumns(1);
    p_oMission.g_goGrid = pGrid;
    p_oMission.g_goRowTemplate = BuildMissionRowTemplate(*pList);
}

void BuildMyBest(Node& p_oRootPanel, MenuMyBest& p_oMyBest) {
    Node* pBoard = MakeModal(p_oRootPanel, "MyBestPanel", "MyBestBoard", {0, -10}, {820, 620});
    p_oMyBest.g_goPanel = pBoard->Parent();
    p_oMyBest.g_goClose = MakeCloseButton(*pBoard, "ButtonCloseMyBest");
    MakeLabel(*pBoard, "MyBestTitle", Txt::MY_BEST, {0, 262}, 42, BROWN, true);
    // One tab per mode, side by side.
    Node* pTabs = MakeNode(*pBoard, "MyBestTabs", {0, 200}, {760, 58});
    const std::vector<ModeRow>& vModes = ModeTable::Rows();
    // Four modes keep the step of 180, as 760 / 4 = 190 is larger, and their tabs are 164 wide.
    // With five the step becomes 152 and the width 136. Unlike the leaderboard, this panel gives a
    // tab to every mode in the table.
    const float fStep = std::min(MY_BEST_TAB_STEP, pTabs->Size().x / static_cast<float>(vModes.size()));
    for (size_t i = 0; i < vModes.size(); ++i) {
        const float fX = fStep * (static_cast<float>(i) - static_cast<float>(vModes.size() - 1) / 2.0f);
        Node* pTab = MakeButton(*pTabs, "MyBest" + vModes[i].name, "tab_unselect", {fX, 0},
                                {std::min(TAB_WIDTH, fStep - 16.0f), 54});
        MakeLabel(*pTab, "Caption", vModes[i].caption, {0, 0}, 22, WHITE, true);
        p_oMyBest.g_vTabs.push_back({vModes[i].id, pTab});
    }
    constexpr float ROW_HEIGHT = 42.0f;
    Node* pRows = MakeNode(*pBoard, "MyBestRows", {0, -60}, {760, ROW_HEIGHT * MY_BEST_ROWS});
    // These rows are made once and refilled through their handles, with no template or pager. The
    // list of handles runs from the first place down, so its index is the place less one.
    for (int i = 0; i < MY_BEST_ROWS; ++i) {
        // The first row is the highest and the rows are centred on their parent: with five rows,
        // the first would be at 42 * 2 = 84 and the last at -84.
        const float fY = ROW_HEIGHT * (static_cast<float>(MY_BEST_ROWS - 1) / 2.0f - static_cast<float>(i));
        Node* pRow = MakeSprite(*pRows, "MyBestRow" + std::to_string(i + 1),
                                i % 2 == 0 ? "item_bg_1" : "item_bg_2", {0, fY}, {740, ROW_HEIGHT - 4});
        MakeAlignedLabel(*pRow, "Place", std::to_string(i + 1) + ".", {-300, 0}, 22, SOFT_BROWN, true,
                         TextAlign::Right);
        MakeAlignedLabel(*pRow, "Value", "", {-280, 0}, 24, BROWN, true, TextAlign::Left);
        MakeAlignedLabel(*pRow, "Detail", "", {-90, 0}, 22, SOFT_BROWN, false, TextAlign::Left);
        MakeAlignedLabel(*pRow, "Date", "", {350, 0}, 20, SOFT_BROWN, false, TextAlign::Right);
        p_oMyBest.g_vRows.emplace_back(pRow);
    }
    // This message lies over the middle of the rows, so it and filled rows are not to be shown
    // together.
    p_oMyBest.g_uiEmpty =
        MakeLabel(*pBoard, "MyBestEmpty", Txt::MY_BEST_EMPTY, {0, -40}, 28, SOFT_BROWN, false);
}

void BuildHelp(Node& p_oRootPanel, MenuHelp& p_oHelp) {
    Node* pBoard = MakeModal(p_oRootPanel, "HelpPanel", "HelpBoard", {0, 0}, {860, 500});
    p_oHelp.g_goPanel = pBoard->Parent();
    p_oHelp.g_goClose = MakeCloseButton(*pBoard, "ButtonCloseHelp");
    MakeLabel(*pBoard, "HelpTitle", Txt::HELP_TITLE, {0, 192}, 44, BROWN, true);
    // Each line carries its own height because the spacing is uneven: about 36 within a group and
    // 48 between groups.
    const struct {
        Phrase m_oText;
        float m_fY;
    } arLines[] = {
        {{Txt::MENU_HELP_LINE1, Phrase(PointerVerb())}, 132},
        {Txt::MENU_HELP_LINE2, 96},
        {Txt::HELP_LINE4, 60},
        {Txt::MENU_HELP_CLASSIC, 12},
        {Txt::MENU_HELP_TIMER, -24},
        {Txt::MENU_HELP_ENDLESS, -60},
        {Txt::MENU_HELP_KEYS1, -108},
        {Txt::MENU_HELP_KEYS2, -142},
        {Txt::MENU_HELP_GIFTS, -190},
    };
    // The number in a node's name comes from its place in the array, so inserting a line renames
    // all those after it.
    int nLine = 0;
    for (const auto& o : arLines) {
        MakeLabel(*pBoard, "HelpLine" + std::to_string(++nLine), o.m_oText, {0, o.m_fY}, 26, BROWN, false);
    }
}

void BuildShop(Node& p_oRootPanel, MenuShop& p_oShop) {
    Node* pPanel = BuildShopPanel(p_oRootPanel, "CountdownLabel");
    p_oShop.g_goPanel = pPanel;
    // The board is found by name, so this handle depends on BuildShopPanel giving a child exactly
    // that name.
    p_oShop.g_goBoard = pPanel->FindChild("ShopBoard");
}

Node* BuildToast(Node& p_oRootPanel) {
    Node* pToast = MakeNode(p_oRootPanel, "Toast", {0, -250}, {0, 0});
    Node* pBack = MakeSprite(*pToast, "ToastBackground", "toast_bg", {0, 0}, {400, 72});
    // Twice over: the message reads on its own, not on the busy menu behind it.
    pBack->AddComponent<Sprite>()->SetSprite("toast_bg");
    // The text is a child of the background, and both are handed to SetUpToast before the toast is
    // hidden.
    Node* pText = MakeLabel(*pBack, "ToastText", "", {0, 0}, 28, WHITE, false);
    SetUpToast(*pToast, *pBack, *pText);
    pToast->SetActive(false);
    return pToast;
}

// While the menu fades in, a tap can start nothing: this cover goes after a second.
Node* BuildStartUp(Node& p_oRootPanel) {
    Node* pStartUp = MakeNode(p_oRootPanel, "StartUp", {0, 0}, {1280, 720});
    // The guard has no sprite, so it blocks taps without being seen. It is the guard that is
    // returned, not its parent, so switching the handle's node off leaves the StartUp node in
    // place.
    Node* pGuard = pStartUp->CreateChild("StartUpGuard");
    pGuard->SetSize({1280, 720});
    pGuard->SetBlocksTaps(true);
    return pGuard;
}

}  // namespace

void BuildMenuScene(Node& p_oRoot) {
    EnsureCrossSceneObjects(p_oRoot);
    Node* pControllerNode = p_oRoot.CreateChild("MenuSceneController");
    auto* pMenu = pControllerNode->AddComponent<MenuSceneController>();
    // A reference to the controller's own record, so all the builders below fill it directly and
    // nothing has to be copied back at the end.
    MenuWidgets& oWidgets = pMenu->g_oWidgets;
    MenuModeButtons& oModes = oWidgets.g_oModes;

    MakeBackground(p_oRoot, "background_menu");
    // The panel covers the screen and is centred, so positions of its children are measured from
    // the screen's centre.
    Node* pRoot = MakeNode(p_oRoot, "UIRootPanel", {0, 0}, {1280, 720});

    // Later children are drawn over earlier ones; "dump ui PATH" walks this order.
    MakeSprite(*pRoot, "Logo", "logo", {LEFT_X, 196}, {300, 150});
    // The level line holds 1 as a first value and is handed back so that it can be rewritten. The
    // timer and endless lines are fixed text, so no handle is asked for there.
    MakeModeButton(*pRoot, Constants::CLASSIC_MODE, "button_green", "LevelLabel", {Txt::LEVEL_OF, 1, Maps::MAX_LEVEL}, "icon_star",
                   FIRST_MODE_BUTTON_Y, oModes, &oModes.g_uiClassicLevel)
        ->AddComponent<FocusFirst>();
    Node* pTagline = MakeLabel(*pRoot, "Tagline", Txt::TAGLINE, {LEFT_X, 94}, 22,
                               Color::Hex(0xf0e6ff), false);
    // The fourth mode's button hangs under the tagline: drawn, as the other mode buttons
    // are, under every panel, and no later child of the root panel moves.
    MakeModeButton(*pTagline, Constants::RELAXED_MODE, "button_purple", "RelaxedLevelLabel",
                   {Txt::LEVEL_OF_NO_CLOCK, 1, Maps::MAX_LEVEL}, "icon_music", FIRST_MODE_BUTTON_Y - 3 * MODE_BUTTON_STEP, oModes,
                   &oModes.g_uiRelaxedLevel);
    BuildLeaderBoard(*pRoot, oWidgets.g_oLeaderBoard);
    BuildHeader(*pRoot, oWidgets.g_oHeader);
    MakeModeButton(*pRoot, Constants::TIME_MODE, "button_orange", "Line", Txt::TIMER_LINE,
                   "icon_clock", FIRST_MODE_BUTTON_Y - MODE_BUTTON_STEP, oModes);
    BuildEditName(*pRoot, oWidgets.g_oEditName);
    // This is the last mode button made, so the button list runs classic, relaxed, timer, endless,
    // while on screen relaxed is the lowest. Look entries up by their mode number, not by
    // position.
    oModes.g_goEndless = MakeModeButton(*pRoot, Constants::ENDLESS_MODE, "button_blue", "Line",
                                        Txt::ENDLESS_LINE, "icon_infinity",
                                        FIRST_MODE_BUTTON_Y - 2 * MODE_BUTTON_STEP, oModes);
    BuildDailyMission(*pRoot, oWidgets.g_oDailyMission);
    BuildShop(*pRoot, oWidgets.g_oShop);
    // The toast is made after the mission and shop panels and so shows over them, but the help and
    // best games panels come later and cover it.
    oWidgets.g_goToast = BuildToast(*pRoot);
    BuildHelp(*pRoot, oWidgets.g_oHelp);
    oWidgets.g_goStartUpGuard = BuildStartUp(*pRoot);
    BuildMyBest(*pRoot, oWidgets.g_oMyBest);

    pMenu->g_UIRootPanel = pRoot;
    pMenu->g_acMenuMusic = GetClip("music_menu");
    pMenu->g_acSoundClick = GetClip("click");
    pMenu->g_acSoundGift = GetClip("prize");
}

void RegisterMenuScene(Engine& p_oEngine) { p_oEngine.RegisterScene(SceneName::MENU_SCENE, BuildMenuScene); }
