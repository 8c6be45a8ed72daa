#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ads/ShopFlow.h"
#include "menu/MenuWidgets.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/Engine.h"

namespace tt {
class Label;
}
struct TopRow;

// The one controller of the menu scene: the header (level, greeting, stock, waiting
// prizes), the mode buttons, the leaderboard tabs (one per mode with a leaderboard), the daily mission panel, the
// nickname editor, the reward shop, help and toasts. It reaches its widgets through the
// handles the scene builder hands it (g_oWidgets), and the children of a copied row by
// their names.
class MenuSceneController final : public tt::Component, public tt::IKeyHandler {
public:
    // A rank not worked out yet in this visit.
    static constexpr int32_t RANK_NOT_COMPUTED = INT32_MIN;
    // The toast's stay on screen, seconds.
    static constexpr float TOAST_SECONDS = 3.0f;
    // The stock's room between its icon and the shop's "+" button, and its size there.
    static constexpr float STOCK_COUNT_WIDTH = 66.0f;
    static constexpr int STOCK_COUNT_FONT_SIZE = 30;

    // The controller of the loaded menu scene, or null.
    static MenuSceneController* Instance();

    void Awake() override;
    void Start() override;
    void Update(float p_fDeltaTime) override;

    // Stores the mode under "qz_game_mode" and moves to the game scene.
    void ChooseMode(int32_t p_nMode);
    void GoToGameScene();

    // Escape closes the topmost open panel: the player's best games, help, the shop, the
    // daily missions, then the nickname editor when a name is stored already (the first
    // time it is asked for it closes only with a name). Tab, Shift+Tab and the arrows move
    // the keyboard focus over the buttons in reach, Enter or Space presses the focused one,
    // Page Up and Page Down turn the leaderboard.
    bool OnKeyDown(tt::Key p_eKey) override;

    // Shows a short message for three seconds.
    void Toast(const Phrase& p_oMessage);
    // Calls p_fnCallback once after p_fTime seconds, unless the menu is gone by then.
    void DelayAction(float p_fTime, std::function<void()> p_fnCallback);

    // --- Scene assets, wired by the scene builder. ---
    tt::ClipRef g_acMenuMusic;
    tt::ClipRef g_acSoundClick;
    tt::ClipRef g_acSoundGift;
    tt::Handle<tt::Node> g_UIRootPanel;
    MenuWidgets g_oWidgets;

    // --- Run-time state (read by tests and the scenario runner). ---
    // The leaderboard tab on display (its place among the tabs), and for each tab the
    // player's rank on it and whether its rows are made.
    struct TopTabState {
        int32_t m_nRank = RANK_NOT_COMPUTED;
        bool m_bBuilt = false;
    };
    size_t m_ShowTopState = 0;
    std::vector<TopTabState> m_vTopTabs;
    int32_t m_nMyBestMode = 0;  // the mode whose own best games are on display
    const ShopFlow& Shop() const { return m_oShop; }

private:
    // Set-up.
    void InitButton();
    void HideFade();
    void PlayMusic();
    bool PlaySound(const tt::ClipRef& p_acSound);
    // The click of a button handler, unless the pressed button sounded already.
    void PlayClick(tt::Node* p_pGo);

    // Mode buttons and help.
    void OnPlayMode(tt::Node* p_pGo);
    void OnShowHelp(tt::Node* p_pGo);
    void OnHideHelp(tt::Node* p_pGo);

    // Leaderboards.
    void ShowLeaderBoard();
    void OnShowTop(tt::Node* p_pGo);
    // Shows a tab: its button selected, its list (made on its first showing) and, in the
    // header, the player's place and result on it.
    void ShowTop(size_t p_nTab);
    void SelectTopTab(size_t p_nTab);
    // The rows of a list, named p_sRowName and their place ("ClassicRow1"), the player's in
    // its colour, and the list turned to the player's page.
    void FillTopList(const MenuTopTab& p_oTab, const std::string& p_sRowName, const std::vector<TopRow>& p_vRows,
                     int32_t p_nRank, const std::function<Phrase(int32_t)>& p_fnValueText);
    void FillTopRow(tt::Node& p_oRow, int32_t p_nPlace, const std::string& p_sName, bool p_bPlayer,
                    const Phrase& p_oValue);
    void ClearGridChild(tt::Node* p_pGrid);

    // Daily missions.
    void OnShowDailyMission(tt::Node* p_pGo);
    void OnHideDailyMission(tt::Node* p_pGo);
    void PlayMission(tt::Node* p_pGo);
    void ReceivePrizeDailyMission(tt::Node* p_pGo);
    void ShowPrizeBadge();

    // The player's own best games.
    void OnShowMyBest(tt::Node* p_pGo);
    void OnHideMyBest(tt::Node* p_pGo);
    void OnMyBestTab(tt::Node* p_pGo);
    void ShowMyBest(int32_t p_nMode);

    // Nickname: asked for once, and changed by a tap on the greeting (the editor then
    // shows the name and Escape leaves it unchanged).
    void OnShowEditName();
    void OnEditName(tt::Node* p_pGo);
    void OnHideEditName(tt::Node* p_pGo);
    void OnCancelEditName(tt::Node* p_pGo);
    void CloseEditName();
    void ShowWelcome();
    static std::string ShortName(const std::string& p_sName);

    // Reward shop.
    void OnShowShop(tt::Node* p_pGo);
    void OnHideShop(tt::Node* p_pGo);
    void OnClickWatchVideo(tt::Node* p_pGo);
    // Each frame: acts on the shop's outcome heard since the last one.
    void UpdateShop();
    void ShowStock();

    // Helpers.
    // A click listener that calls the handler on this controller while it exists; the
    // buttons keep it across frames, so it holds a handle, not a pointer.
    std::function<void(tt::Node*)> ClickHandler(void (MenuSceneController::*p_fnHandler)(tt::Node*));
    void Wire(tt::Node* p_pButton, void (MenuSceneController::*p_fnHandler)(tt::Node*));
    static void SetText(tt::Node* p_pNode, const std::string& p_sText);
    // A text of the table: it follows a change of language (fitted again when FitText
    // fitted it).
    static void SetText(tt::Node* p_pNode, const Phrase& p_oText);
    // Writes the label at p_nFontSize, or smaller (down to MIN_FONT_SIZE) when the text
    // would be wider than p_fMaxWidth.
    static void FitText(tt::Node* p_pNode, float p_fMaxWidth, int p_nFontSize);
    static void SetActive(tt::Node* p_pNode, bool p_bActive);

    // Room for the texts that come from the player or the store.
    static constexpr int WELCOME_FONT_SIZE = 28;
    static constexpr float TOP_NAME_WIDTH = 360.0f;
    static constexpr int TOP_NAME_FONT_SIZE = 22;
    static constexpr int MIN_FONT_SIZE = 14;

    ShopFlow m_oShop;

    static inline tt::Handle<MenuSceneController> s_hInstance;
};
