// The web page's screenshots in docs/screenshots/: the menu and a Classic board at a
// desktop-sized (1280 x 720) and a phone-sized (390 x 844, three pixels to the point)
// viewport, in headless Chromium. Run: node tests/web/screenshots.mjs (after scripts/web).
import { writeFileSync } from "node:fs";
import { join, resolve, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { serveFolder, launchChromium, Page, newContext, closeContext } from "./browser.mjs";

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const SITE = process.env.TWOTURN_WEB_DIR || join(ROOT, "build-web");
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

const server = await serveFolder(SITE);
const chrome = await launchChromium();
try {
  for (const [name, view] of [["web-1280x720", { width: 1280, height: 720 }],
                              ["web-phone-390x844", { width: 390, height: 844, touch: true, scale: 3 }]]) {
    const context = await newContext(chrome);
    const page = await Page.open(chrome, context, server.url + "?ads=never&seed=7", view);
    await page.until(`window.twoturn && twoturn.firstFrameMs() && twoturn.dump("scene").scene === "MenuScene" &&
                      twoturn.dump("scene").fadeAlpha === 0 && twoturn.dump("ui 12/0").error !== undefined`, "the menu", 30000);
    await sleep(1000);
    writeFileSync(join(ROOT, "docs/screenshots", `${name}-menu.png`), Buffer.from(await page.screenshot(), "base64"));
    const point = await page.until(`twoturn.nodePoint("ButtonPlayClassic")`, "the Classic button");
    await (view.touch ? page.tap(point) : page.click(point));
    await page.until(`twoturn.dump("scene").scene === "GameScene" && twoturn.dump("scene").fadeAlpha === 0 &&
                      twoturn.dump("game").state === "PLAYING"`, "the board", 30000);
    await sleep(1500);
    writeFileSync(join(ROOT, "docs/screenshots", `${name}-board.png`), Buffer.from(await page.screenshot(), "base64"));
    await page.close();
    await closeContext(chrome, context);
  }
} finally {
  await chrome.close();
  await server.close();
}
