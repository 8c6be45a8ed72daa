// Measures the web page (scripts/measure-web.sh runs it): what a visitor downloads (each
// file as is, and compressed as a server sends it: gzip at level 6, brotli at 11 for files
// compressed ahead), the time to the first drawn frame in headless Chromium (median of 5
// fresh loads), the tab's memory, and the CPU of the tab's processes on the still menu and
// during play (10 s each, from the kernel's counters). Prints one line per figure.
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, resolve, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";
import { serveFolder, launchChromium, Page, newContext, closeContext } from "./browser.mjs";

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const SITE = process.env.TWOTURN_WEB_DIR || join(ROOT, "build-web");
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
const mb = (n) => (n / 1e6).toFixed(2) + " MB";

let total = [0, 0, 0];
for (const name of ["index.html", "twoturn.js", "twoturn.wasm", "twoturn.data"]) {
  const bytes = readFileSync(join(SITE, name));
  const gz = gzipSync(bytes, { level: 6 }).length;
  const br = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  total = [total[0] + bytes.length, total[1] + gz, total[2] + br];
  console.log(`size ${name}: ${mb(bytes.length)} raw, ${mb(gz)} gzip, ${mb(br)} brotli`);
}
console.log(`size total: ${mb(total[0])} raw, ${mb(total[1])} gzip, ${mb(total[2])} brotli`);

// CPU seconds and resident memory of the browser's processes, by kind, from /proc.
async function processes(chrome) {
  const { processInfo } = await chrome.browser.SystemInfo.getProcessInfo();
  return processInfo.map((p) => {
    let rss = 0;
    try {
      rss = Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${p.id}/status`, "utf8"))[1]) * 1024;
    } catch {}
    return { id: p.id, type: p.type, cpu: p.cpuTime, rss };
  });
}

async function cpuOver(chrome, seconds) {
  const before = await processes(chrome);
  await sleep(seconds * 1000);
  const after = await processes(chrome);
  const used = {};
  for (const p of after) {
    const was = before.find((q) => q.id === p.id);
    used[p.type] = (used[p.type] || 0) + (p.cpu - (was ? was.cpu : 0));
  }
  return Object.entries(used).map(([type, s]) => `${type} ${((100 * s) / seconds).toFixed(1)} %`).join(", ");
}

const server = await serveFolder(SITE);
const chrome = await launchChromium();
try {
  const firsts = [];
  for (let i = 0; i < 5; i++) {
    const context = await newContext(chrome);
    const page = await Page.open(chrome, context, server.url + "?ads=never&seed=1");
    firsts.push(await page.until("window.twoturn && twoturn.firstFrameMs()", "first frame", 30000));
    await page.close();
    await closeContext(chrome, context);
  }
  firsts.sort((a, b) => a - b);
  console.log(`first frame: median ${firsts[2].toFixed(0)} ms after navigation (all: ${firsts.map((f) => f.toFixed(0)).join(", ")})`);

  const context = await newContext(chrome);
  const page = await Page.open(chrome, context, server.url + "?ads=never&seed=1");
  await page.until(`window.twoturn && twoturn.firstFrameMs() && twoturn.dump("scene").scene === "MenuScene" &&
                    twoturn.dump("scene").fadeAlpha === 0`, "the menu", 30000);
  await sleep(3000);
  console.log(`cpu still menu (music playing? no: no tap yet): ${await cpuOver(chrome, 10)}`);
  const point = await page.until(`twoturn.nodePoint("ButtonPlayClassic")`, "the Classic button");
  await page.click(point);
  await page.until(`twoturn.dump("scene").scene === "GameScene" && twoturn.dump("game").state === "PLAYING"`, "the board");
  await sleep(2000);
  console.log(`cpu in play (clock running, music on): ${await cpuOver(chrome, 10)}`);
  const heap = await page.eval("HEAP8.length");
  const { metrics } = await page.client.Performance.getMetrics().catch(async () => {
    await page.client.Performance.enable();
    return page.client.Performance.getMetrics();
  });
  const js = metrics.find((m) => m.name === "JSHeapUsedSize")?.value ?? 0;
  const rss = (await processes(chrome)).map((p) => `${p.type} ${mb(p.rss)}`).join(", ");
  console.log(`memory: wasm heap ${mb(heap)}, JS heap ${mb(js)}; resident: ${rss}`);
  await page.close();
  await closeContext(chrome, context);
} finally {
  await chrome.close();
  await server.close();
}
