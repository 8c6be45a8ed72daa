// The game's side of the web page: the store's commits reach the browser's storage, and the
// page's hooks read the running game (its tests play through them).
#ifdef __EMSCRIPTEN__
#include "app/Page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <optional>
#include <string>

#include "app/App.h"
#include "play/GameSceneController.h"
#include "play/TileController.h"
#include "platform/sdl/Letterbox.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/Widgets.h"

// A phone's browser shows no keyboard for a canvas: a tap on a text field asks with the
// browser's own text box, which brings up the phone's keyboard. The answer is copied into
// p_sOut (at most p_nSize bytes with its end); 0 when the player cancelled.
EM_JS(int, twoturn_ask_text, (const char* p_sCurrent, char* p_sOut, int p_nSize), {
    const answer = window.prompt("", UTF8ToString(p_sCurrent));
    if (answer === null) return 0;
    stringToUTF8(answer, p_sOut, p_nSize);
    return 1;
});

namespace {

App* g_pApp = nullptr;
std::string g_sReply;  // the latest hook's answer, read by the page before the next call

const char* Reply(std::string p_sText) {
    g_sReply = std::move(p_sText);
    return g_sReply.c_str();
}

// A world point as a point of the canvas in CSS pixels (from its top left corner).
std::string CanvasPoint(tt::Vec2 p_v2World) {
    double w = 0.0, h = 0.0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    const tt::Vec2 v2 =
        tt::sdl::Letterbox::Fit(static_cast<int>(w), static_cast<int>(h)).ToPixels(p_v2World);
    char s[64];
    std::snprintf(s, sizeof(s), "[%.2f,%.2f]", v2.x, v2.y);
    return s;
}

}  // namespace

void ConnectPage(App& p_oApp) {
    g_pApp = &p_oApp;
    // Touch screens only: with a keyboard at hand the field is typed into as on the desktop.
    if (EM_ASM_INT({ return navigator.maxTouchPoints > 0 ? 1 : 0; }) != 0) {
        tt::TextInput::SetAskText([](const std::string& p_sCurrent) -> std::optional<std::string> {
            char sAnswer[256];
            if (twoturn_ask_text(p_sCurrent.c_str(), sAnswer, sizeof(sAnswer)) == 0) return std::nullopt;
            return std::string(sAnswer);
        });
    }
    // The files live in memory; the page copies them to IndexedDB after every commit (and
    // when it is hidden or closed).
    if (auto* pStore = dynamic_cast<tt::SqliteStore*>(&p_oApp.Store())) {
        pStore->SetCommitListener([] { EM_ASM({ Module["persistStore"](); }); });
    }
}

extern "C" {

// What a scenario's "dump WHAT" prints, for the game in the page.
EMSCRIPTEN_KEEPALIVE const char* twoturn_dump(const char* p_sWhat) {
    if (g_pApp == nullptr) return Reply(R"({"error":"the game has not started"})");
    return Reply(DumpRunning(*g_pApp, p_sWhat));
}

// Where a tap on the live tile of cell (x, y) lands on the canvas, as "[x,y]" in CSS
// pixels; "null" without such a tile.
EMSCRIPTEN_KEEPALIVE const char* twoturn_cell_point(int p_nX, int p_nY) {
    GameSceneController* pGame = GameSceneController::Instance();
    TileController* pTile = pGame != nullptr ? pGame->TileAt(p_nX, p_nY) : nullptr;
    if (pTile == nullptr || pTile->GetNode() == nullptr) return Reply("null");
    return Reply(CanvasPoint(pTile->GetNode()->WorldCentre()));
}

// Where a tap on the first active node of that name lands on the canvas; "null" without one.
EMSCRIPTEN_KEEPALIVE const char* twoturn_node_point(const char* p_sName) {
    if (g_pApp == nullptr) return Reply("null");
    tt::Node* pNode = g_pApp->Engine().FindNode(p_sName);
    if (pNode == nullptr || !pNode->ActiveInHierarchy()) return Reply("null");
    return Reply(CanvasPoint(pNode->WorldCentre()));
}

}  // extern "C"

#endif  // __EMSCRIPTEN__
