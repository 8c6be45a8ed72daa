// The web page in headless Chromium, played as a person would: by mouse on a desktop-sized
// page, by touch on a phone held upright and sideways, with the keyboard for the nickname.
// The board is read through the page's hook (twoturn.dump, the scenario runner's dumps);
// every tap goes through the browser's own input events. Each page runs in a private
// browser context of its own, and nothing may appear in its console.
//
// Needs: build-web/ (scripts/web), the desktop build's binary for the reference pictures
// (TWOTURN_DESKTOP, default build/twoturn), Debian's chromium.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { serveFolder, launchChromium, Page, newContext, closeContext, comparePictures } from "./browser.mjs";

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const SITE = process.env.TWOTURN_WEB_DIR || join(ROOT, "build-web");
const DESKTOP = process.env.TWOTURN_DESKTOP || join(ROOT, "build", "twoturn");
const DESKTOP_VIEW = { width: 1280, height: 720 };
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

let server;
let chrome;

before(async () => {
  server = await serveFolder(SITE);
  chrome = await launchChromium();
});

after(async () => {
  if (chrome) await chrome.close();
  if (server) await server.close();
});

// A fresh private context and a page in it; the context goes when the test ends.
async function openPage(t, query, view = DESKTOP_VIEW, context = null) {
  const own = context === null;
  const id = own ? await newContext(chrome) : context;
  const page = await Page.open(chrome, id, server.url + query, view);
  t.after(async () => {
    await page.close();
    if (own) await closeContext(chrome, id).catch(() => {});
  });
  return { page, context: id };
}

function assertQuiet(page) {
  assert.deepEqual(page.messages, [], "the page's console stays quiet");
}

async function untilScene(page, scene, timeoutMs = 20000) {
  await page.until(`window.twoturn && twoturn.firstFrameMs() && twoturn.dump("scene").scene === ${JSON.stringify(scene)}`,
                   `scene ${scene}`, timeoutMs);
}

// The scene is shown and takes taps: its fade-in is over.
async function untilShown(page, scene) {
  await untilScene(page, scene);
  await page.until(`twoturn.dump("scene").fadeAlpha === 0`, `${scene} faded in`);
}

async function pointOf(page, name) {
  return page.until(`twoturn.nodePoint(${JSON.stringify(name)})`, `${name} on screen`);
}

async function cellPoint(page, [x, y]) {
  const point = await page.eval(`twoturn.cellPoint(${x}, ${y})`);
  assert.ok(point, `tile (${x}, ${y}) is on the canvas`);
  return point;
}

// Waits until the menu takes taps (it takes none while its start-up cover is up).
async function untilMenuReady(page) {
  await untilShown(page, "MenuScene");
  await page.until(`twoturn.dump("ui 12/0").error !== undefined`, "the menu's start-up cover gone");
}

// Reloads the page until its fourth start, which asks for a nickname, and waits until the
// editor takes input.
async function untilNameEditor(page) {
  for (let start = 2; start <= 4; start++) {
    await page.reload();
    await untilScene(page, "MenuScene");
  }
  await page.until(`twoturn.dump("node EditNamePanel").active`, "the nickname editor");
  await untilMenuReady(page);
}

// Plays the running Classic level to its end: the hint pair the game keeps, tapped tile by
// tile with `press` (a click or a touch), until the end panel.
async function playLevel(page, press) {
  await untilShown(page, "GameScene");
  await page.until(`twoturn.dump("game").state === "PLAYING"`, "the board dealt");
  const dealt = (await page.dump("game")).tiles.length;
  let pairs = 0;
  for (let turn = 0; turn < 400; turn++) {
    const game = await page.dump("game");
    if (game.state === "END_GAME") return { dealt, pairs, game };
    if (game.state !== "PLAYING" || game.selected !== null || game.hint === null) {
      await sleep(40);
      continue;
    }
    const before = game.tiles.length;
    const [first, second] = game.hint;
    await press(await cellPoint(page, first));
    // As a player does, the second tap comes once the first tile shows as picked.
    await page.until(`JSON.stringify(twoturn.dump("game").selected?.[0]) === ${JSON.stringify(JSON.stringify(first))}`,
                     `tile ${first} picked`);
    await press(await cellPoint(page, second));
    await page.until(`(() => { const g = twoturn.dump("game");
                             return g.state === "END_GAME" || g.tiles.length < ${before}; })()`,
                     `the pair ${JSON.stringify(game.hint)} taken`);
    pairs++;
  }
  assert.fail("the level did not end");
}

// The desktop build's own picture of a scene (the scenario runner's headless render).
function desktopPicture(script) {
  const folder = mkdtempSync(join(tmpdir(), "twoturn-ref-"));
  try {
    const file = join(folder, "shot.png");
    writeFileSync(join(folder, "s.scn"), script.replace("SHOT", file));
    execFileSync(DESKTOP, ["--scenario", join(folder, "s.scn")], { stdio: ["ignore", "ignore", "inherit"],
                                                                  env: { ...process.env, SDL_VIDEODRIVER: "dummy" } });
    return readFileSync(file).toString("base64");
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

test("the page draws the intro, then the menu, as the desktop build does", async (t) => {
  const { page } = await openPage(t, "?seed=1&ads=never");
  await untilScene(page, "IntroScene");
  const intro = await page.screenshot();
  await untilScene(page, "MenuScene");
  await sleep(2500);  // past the menu's start-up cover and its buttons' entrance
  const menu = await page.screenshot();

  const pictures = [
    ["intro", intro, desktopPicture("seed 1\nstart\nframes 20\nscreenshot SHOT\n")],
    ["menu", menu, desktopPicture("seed 1\nstart MenuScene\nwait 3\nscreenshot SHOT\n")],
  ];
  const kept = mkdtempSync(join(tmpdir(), "twoturn-web-pictures-"));
  for (const [name, web, desktop] of pictures) {
    const { differing, mean, where } = await comparePictures(chrome, web, desktop);
    for (const [what, data] of [["web", web], ["desktop", desktop], ["where", where]])
      writeFileSync(join(kept, `${name}-${what}.png`), Buffer.from(data, "base64"));
    assert.ok(differing < 0.01 && mean < 3, `${name}: ${(differing * 100).toFixed(2)} % of the pixels differ, ` +
              `mean ${mean.toFixed(2)} (the pictures are in ${kept})`);
  }
  rmSync(kept, { recursive: true, force: true });
  // Nothing asked the browser for sound before the player touched anything.
  assert.equal(await page.eval("typeof Module.SDL2 === 'object' && !!Module.SDL2.audioContext"), false);
  assertQuiet(page);
});

test("a Classic level played to its end by mouse clicks, then back to the menu; sound after the first click", async (t) => {
  const { page } = await openPage(t, "?seed=2&ads=never");
  await untilMenuReady(page);
  await page.click(await pointOf(page, "ButtonPlayClassic"));
  await untilScene(page, "GameScene");
  assert.equal(await page.eval("Module.SDL2.audioContext.state"), "running", "the first click lets the page play sound");
  const { dealt, pairs, game } = await playLevel(page, (p) => page.click(p));
  assert.equal(game.tiles.length, 0, "the board is cleared");
  assert.equal(pairs * 2, dealt, "every pair was clicked");
  await page.click(await pointOf(page, "ButtonGoToMenu"));
  await untilScene(page, "MenuScene");
  assert.equal((await page.dump("store")).store.qz_cl, 2, "level 2 is open");
  assertQuiet(page);
});

for (const view of [{ width: 390, height: 844 }, { width: 844, height: 390 }]) {
  test(`a Classic level played by touch on a ${view.width} x ${view.height} phone`, async (t) => {
    const { page } = await openPage(t, "?seed=3&ads=never", { ...view, touch: true, scale: 3 });
    await untilMenuReady(page);
    // The game's picture fills the whole canvas, and the canvas the whole screen.
    assert.deepEqual(await page.eval(`(() => { const c = Module.canvas, r = c.getBoundingClientRect();
      const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;  // one read: the page would warn of more
      return [r.width, r.height, ...[[0, 0], [c.width - 1, 0], [0, c.height - 1], [c.width - 1, c.height - 1]]
        .map(([x, y]) => d[(y * c.width + x) * 4 + 3])]; })()`), [view.width, view.height, 255, 255, 255, 255]);
    await page.tap(await pointOf(page, "ButtonPlayClassic"));
    await untilScene(page, "GameScene");
    const { dealt, pairs, game } = await playLevel(page, (p) => page.tap(p));
    assert.equal(game.tiles.length, 0, "the board is cleared");
    assert.equal(pairs * 2, dealt, "every pair was tapped");
    // A double tap and a swipe move nothing: no zoom, no scroll.
    const [x, y] = [view.width / 2, view.height - 10];
    await page.tap([x, y]);
    await page.tap([x, y]);
    const { Input } = page.client;
    await Input.dispatchTouchEvent({ type: "touchStart", touchPoints: [{ x, y }] });
    await Input.dispatchTouchEvent({ type: "touchMove", touchPoints: [{ x, y: y - 200 }] });
    await Input.dispatchTouchEvent({ type: "touchEnd", touchPoints: [] });
    await sleep(500);
    assert.deepEqual(await page.eval("[visualViewport.scale, scrollX, scrollY, document.scrollingElement.scrollTop]"), [1, 0, 0, 0]);
    await page.tap(await pointOf(page, "ButtonGoToMenu"));
    await untilScene(page, "MenuScene");
    assertQuiet(page);
  });
}

// A phone shows no keyboard for a canvas: a tap on the name field asks with the browser's
// own text box (which brings the phone's keyboard up), and its answer is the name typed.
test("on a phone the name field asks with the browser's text box", async (t) => {
  const { page } = await openPage(t, "?seed=5&ads=never", { width: 390, height: 844, touch: true, scale: 3 });
  await untilScene(page, "MenuScene");
  await untilNameEditor(page);
  const asked = [];
  page.client.Page.javascriptDialogOpening(({ type }) => {
    asked.push(type);
    page.client.Page.handleJavaScriptDialog({ accept: true, promptText: "Mai Anh" });
  });
  await page.tap(await pointOf(page, "NameField"));
  await page.tap(await pointOf(page, "ButtonConfirmName"));
  await page.until(`twoturn.dump("store").store.qz_nn === "Mai Anh"`, "the name from the box saved");
  assert.deepEqual(asked, ["prompt"], "asked once, with a text box");
  assertQuiet(page);
});

// The keys that a reload, a crash and a new private window are checked on.
const KEPT = ["qz_cl", "qz_hint", "qz_shuffle", "qz_nn", "qz_cts", "QZ_DailyMission"];
async function kept(page) {
  const { store } = await page.dump("store");
  return Object.fromEntries(KEPT.map((k) => [k, store[k]]));
}

// From the menu into the next Classic level, where a hint is spent by its key (the store
// commits it at once).
async function spendHintInClassic(page) {
  await page.click(await pointOf(page, "ButtonPlayClassic"));
  await untilShown(page, "GameScene");
  await page.until(`twoturn.dump("game").state === "PLAYING"`, "the level dealt");
  const { hints } = await page.dump("game");
  await page.key("h", "KeyH", 72, "h");
  await page.until(`twoturn.dump("store").store.qz_hint === ${hints - 1}`, "the hint spent");
}

// Waits until every commit so far is in IndexedDB (none being written, none waiting).
async function untilPersisted(page) {
  await page.until("twoturn.page.persistStarted > 0 && twoturn.page.persistDone === twoturn.page.persistStarted && !twoturn.page.writing",
                   "the store written to IndexedDB");
}

test("reload and a crashed tab keep the progress; a new private window starts afresh", async (t) => {
  const { page, context } = await openPage(t, "?seed=4&ads=never");
  await untilMenuReady(page);
  await page.click(await pointOf(page, "ButtonPlayClassic"));
  await playLevel(page, (p) => page.click(p));
  await page.click(await pointOf(page, "ButtonGoToMenu"));
  await untilScene(page, "MenuScene");

  // The fourth start asks for a nickname: typed on the keyboard, confirmed with Enter.
  await untilNameEditor(page);
  for (const ch of "Zoë Đạt") await page.key(ch, "", 0, ch);
  await page.key("Enter", "Enter", 13, "\r");
  await page.until(`twoturn.dump("store").store.qz_nn === "Zoë Đạt"`, "the nickname saved");
  const before = await kept(page);
  assert.equal(before.qz_cl, 2);

  await untilPersisted(page);
  await page.reload();
  await untilScene(page, "MenuScene");
  assert.deepEqual(await kept(page), before, "a reload keeps level, stock, name, missions");
  assert.match((await page.dump("node WelcomeLabel")).text, /Zoë Đạt/);
  assertQuiet(page);

  // Mid-game: a hint spent (committed at once), then the tab's renderer is killed.
  await untilMenuReady(page);
  await spendHintInClassic(page);
  const committed = await kept(page);
  await untilPersisted(page);
  assertQuiet(page);
  await page.crash();

  const reopened = await Page.open(chrome, context, server.url + "?seed=4&ads=never", DESKTOP_VIEW);
  t.after(() => reopened.close());
  await untilScene(reopened, "MenuScene");
  assert.deepEqual(await kept(reopened), committed, "a crashed tab keeps every commit it had written");
  assertQuiet(reopened);

  // Another private window has its own, empty store.
  const { page: other } = await openPage(t, "?seed=4&ads=never");
  await untilScene(other, "MenuScene");
  assert.equal((await other.dump("store")).store.qz_cl, undefined);
  assertQuiet(other);
});

test("a second tab waits while the first plays, then starts from what the first saved", async (t) => {
  const { page, context } = await openPage(t, "?seed=4&ads=never");
  await untilMenuReady(page);
  await untilPersisted(page);

  const second = await Page.open(chrome, context, server.url + "?seed=4&ads=never", DESKTOP_VIEW);
  t.after(() => second.close());
  await second.until("window.twoturn && twoturn.page.waitingForOtherTab", "the second tab waiting");
  assert.match(await second.eval(`document.getElementById("status").textContent`), /open in another tab/);

  // The player goes back to the first tab, which plays on and saves; the waiting one
  // neither starts nor writes.
  await page.client.Page.bringToFront();
  await spendHintInClassic(page);
  const saved = await kept(page);
  await untilPersisted(page);
  assert.deepEqual(await second.eval("[twoturn.firstFrameMs() ?? null, twoturn.page.persistStarted]"), [null, 0],
                   "the waiting tab has drawn and written nothing");
  assertQuiet(page);

  await page.close();
  await untilScene(second, "MenuScene");
  assert.equal(await second.eval(`document.getElementById("status").hidden`), true, "the waiting line gone");
  assert.deepEqual(await kept(second), saved, "the second tab starts with the first one's progress");
  assertQuiet(second);
});
