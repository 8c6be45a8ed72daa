// What the page's tests drive: a static server for build-web/ on 127.0.0.1 (a free port),
// Debian's Chromium headless behind the DevTools protocol, and pages in private browser
// contexts whose console is watched for every error and warning.
import { spawn, execFileSync } from "node:child_process";
import { createServer } from "node:http";
import { mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { extname, join, normalize, resolve, sep } from "node:path";
import CDP from "chrome-remote-interface";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
};

// Serves the files of one folder, nothing outside it, on 127.0.0.1 at a free port.
export async function serveFolder(folder) {
  const root = resolve(folder);
  const server = createServer((request, response) => {
    const path = normalize(join(root, decodeURIComponent(new URL(request.url, "http://x").pathname)));
    let file = path.endsWith(sep) ? join(path, "index.html") : path;
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      if (statSync(file).isDirectory()) file = join(file, "index.html");
      const body = readFileSync(file);
      response.writeHead(200, { "Content-Type": TYPES[extname(file)] || "application/octet-stream",
                                "Cache-Control": "no-store" });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((ok) => server.close(ok)) };
}

export function chromiumPath() {
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error("no chromium found (apt-get install chromium)");
}

// Starts headless Chromium with a fresh profile; resolves once its DevTools port is known.
export async function launchChromium() {
  const profile = mkdtempSync(join(tmpdir(), "twoturn-chromium-"));
  const child = spawn(chromiumPath(), [
    "--headless=new", "--no-sandbox", "--use-gl=swiftshader", "--enable-unsafe-swiftshader",
    "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0", `--user-data-dir=${profile}`,
    "--no-first-run", "--no-default-browser-check", "--disable-extensions", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--mute-audio", "about:blank",
  ], { stdio: ["ignore", "ignore", "pipe"] });
  const [socket, port] = await new Promise((ok, fail) => {
    let text = "";
    const timer = setTimeout(() => fail(new Error("chromium did not start:\n" + text)), 30000);
    child.stderr.on("data", (chunk) => {
      text += chunk;
      const found = /DevTools listening on (ws:\/\/127\.0\.0\.1:(\d+)\/\S+)/.exec(text);
      if (found) {
        clearTimeout(timer);
        ok([found[1], Number(found[2])]);
      }
    });
    child.on("exit", (code) => fail(new Error(`chromium ended (${code}):\n${text}`)));
  });
  child.stderr.resume();
  // The browser goes with the tests, even when they are stopped.
  const stop = () => { if (child.exitCode === null) child.kill("SIGKILL"); };
  process.once("exit", stop);
  for (const signal of ["SIGINT", "SIGTERM"]) process.once(signal, () => { stop(); process.exit(1); });
  const browser = await CDP({ target: socket });
  return {
    port,
    browser,
    async close() {
      try { await browser.Browser.close(); } catch {}
      await new Promise((ok) => { if (child.exitCode !== null) ok(); else child.on("exit", ok); });
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// One tab in a browser context (a private window: its own IndexedDB), with what its
// console said.
export class Page {
  static async open(chrome, contextId, url, view = { width: 1280, height: 720 }) {
    const { targetId } = await chrome.browser.Target.createTarget({ url: "about:blank", browserContextId: contextId });
    const client = await CDP({ host: "127.0.0.1", port: chrome.port, target: targetId });
    const page = new Page(chrome, contextId, targetId, client, view);
    await page.start(url);
    return page;
  }

  constructor(chrome, contextId, targetId, client, view) {
    Object.assign(this, { chrome, contextId, targetId, client, view });
    this.messages = [];  // console errors and warnings, exceptions, failed loads
  }

  async start(url) {
    const { Runtime, Page: P, Log, Emulation } = this.client;
    Runtime.consoleAPICalled(({ type, args }) => {
      if (type === "error" || type === "warning" || type === "assert")
        this.messages.push(`console.${type}: ${args.map((a) => a.value ?? a.description).join(" ")}`);
    });
    Runtime.exceptionThrown(({ exceptionDetails: d }) =>
      this.messages.push(`exception: ${d.exception?.description ?? d.text}`));
    // The browser's own notes count too, but for its deprecation notices about what SDL
    // uses (ScriptProcessorNode for the sound).
    Log.entryAdded(({ entry }) => {
      if (entry.level === "error" || (entry.level === "warning" && entry.source !== "deprecation"))
        this.messages.push(`log.${entry.level} (${entry.source}): ${entry.text} ${entry.url ?? ""}`);
    });
    await Promise.all([Runtime.enable(), P.enable(), Log.enable(), this.client.Inspector.enable()]);
    const { width, height, touch = false, scale = 1 } = this.view;
    await Emulation.setDeviceMetricsOverride({ width, height, deviceScaleFactor: scale, mobile: touch });
    if (touch) await Emulation.setTouchEmulationEnabled({ enabled: true, maxTouchPoints: 5 });
    await this.goto(url);
  }

  async goto(url) {
    const loaded = this.client.Page.loadEventFired();
    await this.client.Page.navigate({ url });
    await loaded;
  }

  async reload() {
    const loaded = this.client.Page.loadEventFired();
    await this.client.Page.reload({ ignoreCache: true });
    await loaded;
  }

  async eval(expression) {
    const { result, exceptionDetails } = await this.client.Runtime.evaluate({ expression, returnByValue: true, awaitPromise: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    return result.value;
  }

  // Polls fn (an expression) until it gives something truthy; its last value otherwise.
  async until(expression, what, timeoutMs = 20000) {
    const end = Date.now() + timeoutMs;
    let value;
    while (Date.now() < end) {
      value = await this.eval(expression).catch(() => undefined);
      if (value) return value;
      await sleep(50);
    }
    throw new Error(`${what}: not within ${timeoutMs} ms (last: ${JSON.stringify(value)})`);
  }

  dump(what) { return this.eval(`twoturn.dump(${JSON.stringify(what)})`); }

  async click([x, y]) {
    const { Input } = this.client;
    const base = { x, y, button: "left", clickCount: 1 };
    await Input.dispatchMouseEvent({ type: "mouseMoved", x, y });
    await Input.dispatchMouseEvent({ type: "mousePressed", ...base });
    await Input.dispatchMouseEvent({ type: "mouseReleased", ...base });
  }

  async tap([x, y]) {
    const { Input } = this.client;
    const point = [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
    await Input.dispatchTouchEvent({ type: "touchStart", touchPoints: point });
    await Input.dispatchTouchEvent({ type: "touchEnd", touchPoints: [] });
  }

  async key(key, code, keyCode, text) {
    const { Input } = this.client;
    await Input.dispatchKeyEvent({ type: text ? "keyDown" : "rawKeyDown", key, code, windowsVirtualKeyCode: keyCode, text });
    await Input.dispatchKeyEvent({ type: "keyUp", key, code, windowsVirtualKeyCode: keyCode });
  }

  async type(text) {
    for (const ch of text) await this.client.Input.insertText({ text: ch });
  }

  // The page as shown, PNG in base64.
  async screenshot() {
    const { data } = await this.client.Page.captureScreenshot({ format: "png" });
    return data;
  }

  // Kills the tab's renderer as a crash would: nothing of the page runs after it.
  async crash() {
    // Page.crash never answers: the renderer is gone. Its crash event says so.
    const crashed = new Promise((ok) => this.client.Inspector.targetCrashed(ok));
    this.client.Page.crash().catch(() => {});
    await Promise.race([crashed, sleep(10000)]);
    await this.client.close().catch(() => {});
    await this.chrome.browser.Target.closeTarget({ targetId: this.targetId }).catch(() => {});
  }

  async close() {
    await this.client.close().catch(() => {});
    await this.chrome.browser.Target.closeTarget({ targetId: this.targetId }).catch(() => {});
  }
}

export async function newContext(chrome) {
  const { browserContextId } = await chrome.browser.Target.createBrowserContext({ disposeOnDetach: true });
  return browserContextId;
}

export async function closeContext(chrome, contextId) {
  await chrome.browser.Target.disposeBrowserContext({ browserContextId: contextId });
}

// Compares two PNGs (base64) of the same size in a page of their own: the share of pixels
// whose colour differs by more than `near` in any channel, the mean difference, and a
// picture of where (the first one dimmed, differing pixels in red; PNG in base64).
export async function comparePictures(chrome, a, b, near = 40) {
  const context = await newContext(chrome);
  const page = await Page.open(chrome, context, "about:blank");
  try {
    return await page.eval(`(async () => {
      const load = (data) => new Promise((ok, fail) => { const i = new Image(); i.onload = () => ok(i);
        i.onerror = fail; i.src = "data:image/png;base64," + data; });
      const [a, b] = await Promise.all([load(${JSON.stringify(a)}), load(${JSON.stringify(b)})]);
      if (a.width !== b.width || a.height !== b.height)
        return { sizes: [a.width, a.height, b.width, b.height], differing: 1, mean: 255 };
      const pixels = (img) => { const c = new OffscreenCanvas(img.width, img.height); const g = c.getContext("2d");
        g.drawImage(img, 0, 0); return g.getImageData(0, 0, img.width, img.height).data; };
      const pa = pixels(a), pb = pixels(b);
      const where = new ImageData(a.width, a.height);
      let differing = 0, total = 0;
      for (let i = 0; i < pa.length; i += 4) {
        const d = Math.max(Math.abs(pa[i] - pb[i]), Math.abs(pa[i + 1] - pb[i + 1]), Math.abs(pa[i + 2] - pb[i + 2]));
        total += d;
        const far = d > ${near};
        if (far) differing++;
        where.data[i] = far ? 255 : pa[i] / 3;
        where.data[i + 1] = far ? 0 : pa[i + 1] / 3;
        where.data[i + 2] = far ? 0 : pa[i + 2] / 3;
        where.data[i + 3] = 255;
      }
      const c = new OffscreenCanvas(a.width, a.height);
      c.getContext("2d").putImageData(where, 0, 0);
      const blob = await c.convertToBlob({ type: "image/png" });
      const bytes = new Uint8Array(await blob.arrayBuffer());
      let text = "";
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      const n = pa.length / 4;
      return { differing: differing / n, mean: total / n, where: btoa(text) };
    })()`);
  } finally {
    await page.close();
    await closeContext(chrome, context);
  }
}
