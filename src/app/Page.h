#pragma once

class App;

#ifdef __EMSCRIPTEN__
// The web page around the game (src/platform/web/): every commit of the store is copied to
// the browser's storage, and the page's hooks (window.twoturn in page.js) read the game
// that runs in it.
void ConnectPage(App& p_oApp);
#endif
