// The page around the game (put in front of the generated twoturn.js): the game's
// arguments from the address, the store kept in the browser's IndexedDB, the loading and
// error line, and the hooks the page's tests (and a curious player's console) use.
//
//   ?ads=always|never|random   how often a house advert is found (as --ads)
//   ?seed=N                    the random source's seed (as --seed)
//   ?scene=MenuScene|...       the scene to open (as --scene)
//
// Progress lives in /save (XDG_DATA_HOME), an IndexedDB file system: it is read before the
// game starts, and written to IndexedDB after every commit of the store and whenever the
// page is hidden or closed. One tab at a time plays on it (see holdStore).

(function () {
  var statusLine = document.getElementById("status");
  function setStatus(text) {
    if (!statusLine) return;
    statusLine.textContent = text;
    statusLine.hidden = text === "";
  }

  var args = [];
  var query = new URLSearchParams(window.location.search);
  [["ads", "--ads"], ["seed", "--seed"], ["scene", "--scene"]].forEach(function (p) {
    var value = query.get(p[0]);
    if (value !== null && value !== "") args.push(p[1], value);
  });

  // What the tests read: the store's writes to IndexedDB begun and finished.
  var page = {
    persistStarted: 0,
    persistDone: 0,
    writing: false,  // a write to IndexedDB is under way or waiting
    storeReady: false,
    storeError: "",
    waitingForOtherTab: false,  // another tab holds the store; this one starts when it closes
  };

  var again = false;
  function persist() {
    if (!page.storeReady) return;
    if (page.writing) {
      again = true;  // one more write once this one is done: it takes the latest files
      return;
    }
    page.writing = true;
    page.persistStarted++;
    FS.syncfs(false, function (error) {
      page.writing = false;
      if (error) {
        if (!page.storeError) console.warn("TwoTurn: progress could not be saved in this browser: " + error);
        page.storeError = String(error);
      } else {
        page.persistDone++;
      }
      if (again) {
        again = false;
        persist();
      }
    });
  }

  // Tabs of one browser share the stored progress, and each writes all of it: a second
  // tab would write over the first one's progress with its own. So one tab at a time holds
  // the store (a Web Lock, let go when the tab closes); a tab opened while another plays
  // waits, saying so, and starts once that one is closed, from the progress it saved.
  // Without Web Locks (an old browser) every tab starts at once, as before.
  function holdStore(start) {
    if (!navigator.locks) {
      start();
      return;
    }
    navigator.locks.request("twoturn-store", { ifAvailable: true }, function (lock) {
      if (lock !== null) {
        start();
        return new Promise(function () {});  // held for the tab's life
      }
      page.waitingForOtherTab = true;
      setStatus("TwoTurn is open in another tab. Close that one and the game starts here.");
      navigator.locks.request("twoturn-store", function () {
        page.waitingForOtherTab = false;
        setStatus("");
        start();
        return new Promise(function () {});
      });
    });
  }

  Module.arguments = args;
  Module.canvas = document.getElementById("canvas");
  Module.print = function (text) { console.log(text); };
  // The game's own notes (a missing font, a store that cannot be saved) are warnings.
  Module.printErr = function (text) { console.warn(text); };
  Module.persistStore = persist;
  Module.setStatus = function () {};  // the loading line is our own
  Module.onAbort = function (what) { setStatus("TwoTurn stopped: " + what + ". Reload the page to play again."); };
  // After the file packager's own step, which loads the fonts into /fonts.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    ENV.XDG_DATA_HOME = "/save";
    ENV.TWOTURN_FONT_DIR = "/fonts";
    FS.mkdir("/save");
    FS.mount(IDBFS, {}, "/save");
    addRunDependency("twoturn-store");
    holdStore(function () {
      FS.syncfs(true, function (error) {
        if (error) {
          // No IndexedDB (storage turned off): the game plays, keeping nothing.
          console.warn("TwoTurn: this browser keeps no saved progress here: " + error);
          page.storeError = String(error);
        } else {
          page.storeReady = true;
        }
        removeRunDependency("twoturn-store");
      });
    });
  });
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () { setStatus(""); });

  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") persist();
  });
  window.addEventListener("pagehide", persist);
  // iOS Safari zooms on a pinch even with user-scalable=no.
  document.addEventListener("gesturestart", function (e) { e.preventDefault(); });

  function hook(name, returns, types) {
    return function () {
      var text = Module.ccall(name, "string", types, Array.prototype.slice.call(arguments));
      return returns === "json" ? JSON.parse(text) : text;
    };
  }
  window.twoturn = {
    page: page,
    // twoturn.dump("game"): what a scenario's "dump game" prints, as an object.
    dump: hook("twoturn_dump", "json", ["string"]),
    // twoturn.cellPoint(x, y), twoturn.nodePoint("ButtonPause"): where a tap lands on the
    // canvas, [x, y] in CSS pixels, or null.
    cellPoint: hook("twoturn_cell_point", "json", ["number", "number"]),
    nodePoint: hook("twoturn_node_point", "json", ["string"]),
    firstFrameMs: function () { return Module.firstFrameMs; },
  };
})();
