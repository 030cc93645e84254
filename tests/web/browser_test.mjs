// Plays the web build (build-web/, made by scripts/web.sh) in headless Chromium on a phone-sized
// page with real touch events: the menu appears, the canvas follows the pixel ratio and a
// rotation, the navigation bar opens the shop and skins and browser back and Escape come back,
// play opens the game scene and starts the sound, a stroke (and a mouse drag) rolls the cube, the
// Hint control names the next action and the Undo control takes the last roll back, the
// frame is drawn and survives a lost GL context, the pause menu leads back to the menu, the safe
// area comes from the CSS insets, saved values survive a reload (a damaged save is kept aside,
// even one too large to copy, and a refused save is shown and made again), one tab owns the save
// while a second one says so and follows it, the clock commands are refused, a bad option is a
// clear error, the site plays offline, a shared link (#level=CODE) is played to its finish and
// edited as a copy kept in the page's storage, a damaged one is refused, and the editor opens by
// touch and shares a link to the page. Ends with the figures (size, time to the first frame,
// frame time of the largest level) and the line "N passed, N failed".
//
// Usage: node browser_test.mjs [SITE_FOLDER]       (default: ../../build-web)
import { chromium } from "playwright-core";
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] || path.join(here, "../../build-web"));
// The largest level (most pieces, one per line of its file); its frame time is one of the figures.
const LARGEST_LEVEL = (() => {
  const folder = path.join(here, "../../scenes/levels");
  let best = 0, most = -1;
  for (const f of fs.readdirSync(folder).filter((n) => /^\d\d\.level$/.test(n))) {
    const pieces = fs.readFileSync(path.join(folder, f), "utf8").split("\n")
      .filter((l) => l.trim() !== "" && !l.trim().startsWith("#")).length;
    if (pieces > most) [best, most] = [Number(f.slice(0, 2)), pieces];
  }
  return best;
})();
const PHONE = { width: 390, height: 844, deviceScaleFactor: 2 };
const SHARED_CODE = "AQAAchJUgNbg0LM";

// --- a static server on the loopback address ---------------------------------------------------
const TYPES = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
                ".png": "image/png", ".webmanifest": "application/manifest+json" };
function serve(root) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
    const file = path.join(root, name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end("not found");
      return;
    }
    res.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
                         "Cache-Control": "no-cache" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

function findOnPath(name) {
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    const candidate = path.join(dir, name);
    try { fs.accessSync(candidate, fs.constants.X_OK); return candidate; } catch { /* next */ }
  }
  return null;
}

// --- checks ------------------------------------------------------------------------------------
let passed = 0, failed = 0;
const figures = [];
async function check(name, body) {
  try {
    await body();
    passed++;
    console.log("ok   " + name);
  } catch (e) {
    failed++;
    console.log("FAIL " + name + "\n     " + String(e && e.stack || e).split("\n").slice(0, 4).join("\n     "));
  }
}
function expect(condition, message) { if (!condition) throw new Error(message); }
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The page's protocol: one line in, the parsed answer out.
async function ask(page, line) {
  const answer = await page.evaluate((l) => window.dimroll.command(l), line);
  return answer === null ? null : JSON.parse(answer);
}
// Polls the protocol until `test` holds (the browser runs frames at its own pace).
async function until(page, line, test, what, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  let last;
  while (Date.now() < end) {
    last = await ask(page, line);
    if (test(last)) return last;
    await sleep(100);
  }
  throw new Error("timed out waiting for " + what + "; last answer to '" + line + "': " + JSON.stringify(last));
}
async function waitForFirstFrame(page) {
  await page.waitForFunction(() => window.dimrollTimes && window.dimrollTimes.firstFrameMs > 0 && window.dimroll,
                             null, { timeout: 60000 });
}
// The game scene with the cube ready for a stroke and still: the camera has settled and the cube
// is in the same place in two looks a moment apart (a stroke held a little long may roll it on).
async function cubeAtRest(page) {
  const end = Date.now() + 20000;
  let last = null;
  while (Date.now() < end) {
    const s = await ask(page, "state");
    const ready = s.scene === "SampleScene" && s.ableToMove && !s.blending && !s.isMoving && s.player;
    if (ready && last && JSON.stringify(s.player.position) === JSON.stringify(last.player.position)) return s;
    last = ready ? s : null;
    await sleep(400);
  }
  throw new Error("the cube never came to rest; last state " + JSON.stringify(last));
}
// Waits until every change the page's store holds is saved (a tab saves once it owns the save, a
// moment after it opens).
async function saved(page) {
  return until(page, "store status", (s) => s && s.kept && !s.pending, "the save");
}
// Waits for `frames` more animation frames of the page.
async function frames(page, count) {
  await page.evaluate((n) => new Promise((resolve) => {
    const next = () => (n-- <= 0 ? resolve() : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }), count);
}

// Real touch events through the browser's input pipeline, in CSS pixels.
async function touchStroke(cdp, points, stepMs = 20) {
  const at = ([x, y]) => [{ x, y, id: 1, radiusX: 2, radiusY: 2, force: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at(points[0]) });
  for (const p of points.slice(1)) {
    await sleep(stepMs);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: at(p) });
  }
  await sleep(stepMs);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}
// The middle of an interface object, from its laid-out rectangle (screen pixels, y up) to CSS.
async function cssCentre(page, name) {
  const info = await ask(page, "get " + name);
  expect(info && info.rect, "no rectangle for " + name + ": " + JSON.stringify(info));
  const screenHeight = await page.evaluate(() => document.getElementById("canvas").height);
  const dpr = await page.evaluate(() => window.devicePixelRatio);
  const [x, y, w, h] = info.rect;
  return [(x + w / 2) / dpr, (screenHeight - (y + h / 2)) / dpr];
}

// Taps an interface object with a real touch until the scene it leads to is open. A scene that
// has just opened fades in and lets no tap through until it has (as the game does on a phone),
// so a tap that came too early is made again, a few times at most.
async function tapUntil(page, cdp, name, scene) {
  return tapUntilAnswer(page, cdp, name, "state", (s) => s && s.scene === scene, "the scene " + scene);
}
async function tapUntilAnswer(page, cdp, name, line, test, what) {
  for (let attempt = 0; ; attempt++) {
    if (attempt > 0) {
      // The tap did its work if what was tapped has gone (a scene on its way out): wait for it.
      const target = await ask(page, "get " + name);
      if (target.error || !target.activeInHierarchy) return until(page, line, test, what + " after tapping " + name);
    }
    const [x, y] = await cssCentre(page, name);
    await touchStroke(cdp, [[x, y]]);
    try {
      return await until(page, line, test, what + " after tapping " + name, 2000);
    } catch (e) {
      if (attempt >= 5) throw e;
    }
  }
}

// Decodes a PNG inside the page and counts its distinct colours (coarsely), so a blank or
// one-colour frame is told from a drawn one.
async function distinctColours(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = "data:image/png;base64," + b64;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width; c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4 * 7) seen.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3));
    return seen.size;
  }, png.toString("base64"));
}

// --- the run -----------------------------------------------------------------------------------
async function main() {
  expect(fs.existsSync(path.join(site, "index.html")), site + "/index.html is missing: run scripts/web.sh first");
  const executablePath = findOnPath("chromium");
  expect(executablePath, "chromium is not on PATH (apt-get install chromium)");
  const server = await serve(site);
  const origin = "http://127.0.0.1:" + server.address().port + "/";
  const browser = await chromium.launch({
    executablePath,
    headless: true,
    args: ["--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
           "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run"],
  });
  const context = await browser.newContext({ viewport: { width: PHONE.width, height: PHONE.height },
                                             deviceScaleFactor: PHONE.deviceScaleFactor, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const pageErrors = [];
  page.on("pageerror", (e) => pageErrors.push(String(e)));
  const cdp = await context.newCDPSession(page);

  try {
    let opened = 0;
    await check("the page loads and draws its first frame", async () => {
      opened = Date.now();
      await page.goto(origin, { waitUntil: "load" });
      await waitForFirstFrame(page);
      const t = await page.evaluate(() => window.dimrollTimes);
      figures.push(`time from opening the page to the first frame: ${Math.round(t.firstFrameMs)} ms ` +
                   `(download done at ${Math.round(t.downloadedMs)} ms; ${Date.now() - opened} ms as the test saw it)`);
      const overlay = await page.evaluate(() => {
        const e = document.getElementById("loading");
        return { className: e.className, progress: e.getAttribute("aria-valuenow") };
      });
      expect(overlay.className === "done", "the loading screen is still up");
      expect(overlay.progress === "100", "the loading bar ended at " + overlay.progress + "%");
    });

    await check("the canvas fills the page at the device pixel ratio and the game's screen is the canvas", async () => {
      const c = await page.evaluate(() => {
        const e = document.getElementById("canvas");
        return { w: e.width, h: e.height, cssW: e.clientWidth, cssH: e.clientHeight,
                 scrollW: document.documentElement.scrollWidth, scrollH: document.documentElement.scrollHeight };
      });
      expect(c.w === PHONE.width * PHONE.deviceScaleFactor && c.h === PHONE.height * PHONE.deviceScaleFactor,
             "canvas buffer " + c.w + "x" + c.h);
      expect(c.cssW === PHONE.width && c.cssH === PHONE.height, "canvas CSS size " + c.cssW + "x" + c.cssH);
      expect(c.scrollW <= PHONE.width && c.scrollH <= PHONE.height, "the page scrolls: " + c.scrollW + "x" + c.scrollH);
      await frames(page, 2);
      const pb = await ask(page, "get playBtn");
      const [x, y, w, h] = pb.rect;
      expect(x >= 0 && y >= 0 && x + w <= c.w + 0.5 && y + h <= c.h + 0.5, "playBtn lies off the canvas: " + pb.rect);
    });

    await check("the page neither zooms nor selects text, and can be added to the home screen", async () => {
      const page_ = await page.evaluate(() => ({
        viewport: document.querySelector('meta[name="viewport"]').content,
        userSelect: getComputedStyle(document.body).userSelect || getComputedStyle(document.body).webkitUserSelect,
        touchAction: getComputedStyle(document.getElementById("canvas")).touchAction,
        manifest: document.querySelector('link[rel="manifest"]').href,
      }));
      expect(page_.manifest.endsWith("/manifest.webmanifest"), "no manifest link: " + page_.manifest);
      expect(/user-scalable=no/.test(page_.viewport) && /viewport-fit=cover/.test(page_.viewport), page_.viewport);
      expect(page_.userSelect === "none", "text can be selected: " + page_.userSelect);
      expect(page_.touchAction === "none", "the browser takes touches for itself: " + page_.touchAction);
      const manifest = JSON.parse(fs.readFileSync(path.join(site, "manifest.webmanifest"), "utf8"));
      expect(manifest.name === "Dimroll" && manifest.display && manifest.start_url, JSON.stringify(manifest));
      for (const icon of manifest.icons) {
        const png = fs.readFileSync(path.join(site, icon.src));
        const [w, h] = [png.readUInt32BE(16), png.readUInt32BE(20)];
        expect(icon.sizes === `${w}x${h}`, `${icon.src} is ${w}x${h}, the manifest says ${icon.sizes}`);
      }
      await page.waitForFunction(() => navigator.serviceWorker.getRegistration().then((r) => !!(r && r.active)),
                                 null, { timeout: 20000 });
    });

    await check("the menu appears", async () => {
      const state = await until(page, "state", (s) => s && s.scene === "MMenu", "the menu scene");
      expect(state.scene === "MMenu", "scene " + state.scene);
      const play = await ask(page, "get playBtn");
      expect(play.activeInHierarchy === true, "playBtn is not shown: " + JSON.stringify(play));
    });

    await check("the clock commands answer that the browser runs the clock, the others work", async () => {
      for (const line of ["step", "wait 1", "screenshot x.png", "quit"]) {
        const a = await ask(page, line);
        expect(a.error && a.error.includes("the browser runs the clock"), line + " -> " + JSON.stringify(a));
      }
      const twoLines = await ask(page, "state\nstate");
      expect(twoLines.error, "two lines at once were taken: " + JSON.stringify(twoLines));
      expect((await ask(page, "# a comment")) === null, "a comment got an answer");
      expect((await ask(page, "tree")).objects.length > 0, "tree lists nothing");
    });

    await check("the canvas follows a rotation to landscape and back", async () => {
      const canvasSize = () => page.evaluate(() => [document.getElementById("canvas").width,
                                                    document.getElementById("canvas").height]);
      await page.setViewportSize({ width: PHONE.height, height: PHONE.width });
      await frames(page, 3);
      const [w, h] = await canvasSize();
      expect(w === PHONE.height * PHONE.deviceScaleFactor && h === PHONE.width * PHONE.deviceScaleFactor,
             "landscape canvas " + w + "x" + h);
      // The game's screen is the landscape canvas (the layout in it is the scenes' business).
      const rect = (await ask(page, "get playBtn")).rect;
      expect(rect[0] + rect[2] / 2 > h / 2, "playBtn still laid out for portrait: " + rect);
      await page.setViewportSize({ width: PHONE.width, height: PHONE.height });
      await frames(page, 3);
      const [w2, h2] = await canvasSize();
      expect(w2 === PHONE.width * PHONE.deviceScaleFactor && h2 === PHONE.height * PHONE.deviceScaleFactor,
             "portrait again " + w2 + "x" + h2);
    });

    await check("the navigation bar opens the shop and the skins; browser back and Escape return to the menu", async () => {
      await tapUntil(page, cdp, "OpenShop", "Shop");
      await page.goBack();
      await until(page, "state", (s) => s.scene === "MMenu", "the menu after the browser's back");
      expect(page.url().startsWith(origin), "back left the game: " + page.url());
      await tapUntil(page, cdp, "OpenSkins", "Skins");
      await page.keyboard.press("Escape");
      await until(page, "state", (s) => s.scene === "MMenu", "the menu after Escape");
      // The back button keeps working: a second time from the shop.
      await tapUntil(page, cdp, "OpenShop", "Shop");
      await page.goBack();
      await until(page, "state", (s) => s.scene === "MMenu", "the menu after a second back");
    });

    await check("play, tapped with a real touch, opens the game scene, and the touch starts the sound", async () => {
      // (Headless Chromium lets a page's audio run before any touch, unlike a phone's browser,
      // so only the state after the touch is checked.)
      const audioState = () => page.evaluate(() => window.Module.dimrollAudio && window.Module.dimrollAudio.context.state);
      await tapUntil(page, cdp, "playBtn", "SampleScene");
      expect((await audioState()) === "running", "the audio context is " + (await audioState()) + " after the first touch");
    });

    await check("a stroke made with real touch events rolls the cube", async () => {
      // Level 0 starts with the path ahead (+z); a stroke up the glass rolls forward.
      const before = await cubeAtRest(page);
      const [x0, y0, z0] = before.player.position;
      const cx = PHONE.width / 2, cy = PHONE.height / 2;
      // A flick: the finger moves in steps and lifts. (A finger that keeps moving keeps the
      // direction set, and the cube may roll on along the path: at least one roll is asked for.)
      await touchStroke(cdp, [[cx, cy], [cx, cy - 20], [cx, cy - 40], [cx, cy - 60]], 8);
      const after = await until(page, "state", (s) => !s.isMoving && s.player.position[2] > z0 + 0.999,
                                "the cube to roll forward", 10000);
      const played = await page.evaluate(() => window.Module.dimrollAudio.played);
      expect(Object.values(played).some((n) => n > 0), "the roll made no sound: " + JSON.stringify(played));
      const dz = after.player.position[2] - z0;
      expect(Math.abs(dz - Math.round(dz)) < 1e-3, "stopped between cells: " + JSON.stringify(after.player.position));
      expect(Math.abs(after.player.position[0] - x0) < 1e-3 && Math.abs(after.player.position[1] - y0) < 1e-3,
             "rolled somewhere else: " + JSON.stringify(after.player.position));
    });

    await check("the mouse is one finger: a drag rolls the cube on along the path", async () => {
      const before = await cubeAtRest(page);
      const [x0, , z0] = before.player.position;
      // Level 0's path: forward to z = 2, then to the right. A drag up rolls forward, a drag
      // to the right rolls right.
      const forward = z0 < 1.5;
      const cx = PHONE.width / 2, cy = PHONE.height / 2;
      await page.mouse.move(cx, cy);
      await page.mouse.down();
      for (let i = 1; i <= 3; i++) {
        await page.mouse.move(forward ? cx : cx + 20 * i, forward ? cy - 20 * i : cy);
        await sleep(8);
      }
      await page.mouse.up();
      const moved = (s) => (forward ? s.player.position[2] > z0 + 0.999 : s.player.position[0] > x0 + 0.999);
      await until(page, "state", (s) => !s.isMoving && moved(s), "the cube to roll " + (forward ? "forward" : "right"), 10000);
    });

    await check("Hint and Undo, tapped with real touches: the hint names the next action, the undo takes the last roll back", async () => {
      const before = await cubeAtRest(page);
      expect(before.moves >= 1, "no moves counted after two rolls: " + JSON.stringify(before));
      const words = ["right", "left", "forward", "back", "view", "axis", "rotator", "forklift"];
      const hinted = await tapUntilAnswer(page, cdp, "Hint", "state", (s) => typeof s.hint === "string", "a hint");
      expect(words.includes(hinted.hint), "the hint is not an action: " + hinted.hint);
      const after = await tapUntilAnswer(page, cdp, "Undo", "state", (s) => s.moves === before.moves - 1 && !s.isMoving,
                                         "the last roll taken back");
      expect(after.hint === undefined, "the hint outlived its position: " + after.hint);
      for (const c of after.player.position)
        expect(Math.abs(c - Math.round(c)) < 1e-3, "taken back between cells: " + JSON.stringify(after.player.position));
    });

    await check("the frame is drawn (a screenshot that is not blank)", async () => {
      await frames(page, 3);
      const png = await page.screenshot();
      const colours = await distinctColours(page, png);
      expect(colours >= 20, "only " + colours + " colours on the screen");
      // The font embedded in the page was found and read (the labels are drawn).
      const log = await ask(page, "log");
      expect(!log.lines.some((l) => l.includes("labels are not drawn")), "no font: " + JSON.stringify(log.lines));
    });

    await check("a lost GL context comes back and the game draws again", async () => {
      const lost = await page.evaluate(() => {
        const gl = document.getElementById("canvas").getContext("webgl2");  // the game's own context
        window.loseContextForTest = gl.getExtension("WEBGL_lose_context");
        window.loseContextForTest.loseContext();
        return gl.isContextLost();
      });
      expect(lost, "the context could not be taken away");
      await frames(page, 3);
      await page.evaluate(() => window.loseContextForTest.restoreContext());
      const log = await until(page, "log", (l) => l.lines.some((x) => x.includes("the GL context is back")),
                              "the renderer to be made anew", 10000);
      expect(!log.lines.some((x) => x.includes("but")), "the renderer failed: " + JSON.stringify(log.lines));
      await frames(page, 3);
      const colours = await distinctColours(page, await page.screenshot());
      expect(colours >= 20, "only " + colours + " colours after the context came back");
    });

    await check("the safe area comes from the page's CSS insets (a notch and a home indicator)", async () => {
      const insets = { top: 47, bottom: 34, left: 0, right: 0 };  // CSS pixels, as an iPhone in portrait
      await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets });
      try {
        await page.reload({ waitUntil: "load" });
        await waitForFirstFrame(page);
        await frames(page, 2);
        // The menu's main panel fits itself into the safe area when the scene starts.
        const [x, y, w, h] = (await ask(page, "get mainCanv")).rect;
        const k = PHONE.deviceScaleFactor;
        const near = (a, b) => Math.abs(a - b) < 0.5;
        expect(near(x, 0) && near(y, insets.bottom * k) && near(w, PHONE.width * k) &&
               near(h, (PHONE.height - insets.top - insets.bottom) * k), "mainCanv is laid out at " + [x, y, w, h]);
      } finally {
        await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { top: 0, bottom: 0, left: 0, right: 0 } });
      }
    });

    await check("a saved value survives a reload", async () => {
      const set = await ask(page, "store set webCheck string played in a browser ✓");
      expect(set.ok, JSON.stringify(set));
      await saved(page);  // the store writes itself at the end of a frame
      await page.reload({ waitUntil: "load" });
      await waitForFirstFrame(page);
      const got = await ask(page, "store get webCheck");
      expect(got.kind === "string" && got.value === "played in a browser ✓", JSON.stringify(got));
    });

    await check("a save the browser refuses (full storage) leaves the last save whole, is shown, and is made again later", async () => {
      const item = () => page.evaluate(() => localStorage.getItem("dimroll/settings.txt"));
      expect((await ask(page, "store set webFull string before")).ok, "store set failed");
      await saved(page);
      const before = await item();
      expect(before.includes('"webFull" = "before"'), "not saved: " + before);
      await page.evaluate(() => {
        window.realSetItem = Storage.prototype.setItem;
        Storage.prototype.setItem = function () { throw new DOMException("the quota is used up", "QuotaExceededError"); };
      });
      try {
        expect((await ask(page, "store set webFull string after")).ok, "store set failed");
        const status = await until(page, "store status", (s) => s && s.kept === false, "the failed save to be said");
        expect(/storage for this site is full/.test(status.notice), "the notice: " + JSON.stringify(status));
        await until(page, "get SaveNotice", (o) => o && o.activeInHierarchy === true, "the player to be told");
        expect((await item()) === before, "the refused save changed what was stored");
        expect((await ask(page, "store get webFull")).value === "after", "the game lost the value it holds");
      } finally {
        await page.evaluate(() => { Storage.prototype.setItem = window.realSetItem; });
      }
      await saved(page);  // tried again after a pause
      await until(page, "get SaveNotice", (o) => o && o.activeInHierarchy === false, "the notice to go once saving works");
      const after = await item();
      expect(after.includes('"webFull" = "after"') && /\nend entries=\d+ crc32=[0-9a-f]{8}\n$/.test(after),
             "the save was not made again, whole: " + after);
    });

    await check("a damaged save is kept aside and the game starts fresh", async () => {
      const damaged = "dimroll-settings 1\nint \"balance\" = 99\n";  // cut short: no end line
      await page.evaluate((text) => {
        for (const k of Object.keys(localStorage)) if (k.startsWith("dimroll/settings.txt.corrupt")) localStorage.removeItem(k);
        localStorage.setItem("dimroll/settings.txt", text);
      }, damaged);
      await page.reload({ waitUntil: "load" });
      await waitForFirstFrame(page);
      const balance = await ask(page, "store get balance");
      expect(balance.kind !== "int" || balance.value !== 99, "the damaged value was trusted: " + JSON.stringify(balance));
      const aside = await page.evaluate(() => localStorage.getItem("dimroll/settings.txt.corrupt-1"));
      expect(aside === damaged, "the damaged save was not kept aside: " + JSON.stringify(aside));
      const log = await ask(page, "log");
      expect(log.lines.some((l) => l.includes("corrupt-1")), "nothing logged about it: " + JSON.stringify(log.lines));
    });

    await check("a damaged save too large to be copied beside itself is kept aside and saving goes on", async () => {
      // 3 million characters: a copy made beside it would not fit in the quota with it. The page
      // that runs now must have no save of its own under way, or it would write over the damage.
      await saved(page);
      await page.evaluate(() => {
        for (const k of Object.keys(localStorage)) if (k.startsWith("dimroll/settings.txt.corrupt")) localStorage.removeItem(k);
        localStorage.setItem("dimroll/settings.txt", "dimroll-settings 1\n" + "x".repeat(3000000));
      });
      await page.reload({ waitUntil: "load" });
      await waitForFirstFrame(page);
      expect((await ask(page, "store set webLarge int 5")).ok, "store set failed");
      await saved(page);
      const kept = await page.evaluate(() => ({
        save: localStorage.getItem("dimroll/settings.txt"),
        aside: (localStorage.getItem("dimroll/settings.txt.corrupt-1") || "").length,
      }));
      expect(kept.save.includes('"webLarge" = 5'), "saving did not resume: " + String(kept.save).slice(0, 200));
      expect(kept.aside > 3000000 || (kept.aside > 65536 && kept.aside < 70000), "what was kept aside: " + kept.aside + " characters");
      await page.evaluate(() => localStorage.removeItem("dimroll/settings.txt.corrupt-1"));
    });

    await check("the site plays offline once loaded", async () => {
      // Once the worker is active (its cache filled), every page loaded after that is its own.
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.reload({ waitUntil: "load" });
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
      await context.setOffline(true);
      try {
        await page.reload({ waitUntil: "load" });
        await waitForFirstFrame(page);
        const s = await ask(page, "state");
        expect(s.scene === "MMenu", "offline page shows " + JSON.stringify(s));
      } finally {
        await context.setOffline(false);
      }
    });

    await check("the pause menu, opened and left by touch, leads back to the menu", async () => {
      // The pause button shows from the second level on.
      await page.goto(origin + "?scene=SampleScene&level=1", { waitUntil: "load" });
      await waitForFirstFrame(page);
      await tapUntilAnswer(page, cdp, "pauseButton", "get ClosePauseMenu", (o) => o.activeInHierarchy, "the pause menu");
      await tapUntil(page, cdp, "LeaveToMainMenu", "MMenu");
    });

    await check("a shared link opens its level ready to play, real strokes play it to the finish, and Edit takes a copy to the editor, kept in the page's storage", async () => {
      // The code of "SpawnPoint 0 0 0 / Block 1 0 0 / Finish 2 0 0" with no stocks
      // (build/tools/share/dimroll-share of that file).
      await page.goto(origin + "#level=" + SHARED_CODE, { waitUntil: "load" });
      await waitForFirstFrame(page);
      const opened = await cubeAtRest(page);
      expect(opened.openedLevel === true && opened.blocks === 3, "not the shared level: " + JSON.stringify(opened));
      const c = await page.evaluate(() => [window.innerWidth / 2, window.innerHeight / 2]);
      for (let roll = 0; roll < 2; roll++) {
        await cubeAtRest(page);
        await touchStroke(cdp, [c, [c[0] + 30, c[1]], [c[0] + 60, c[1]]]);
      }
      await until(page, "get gameEndAnim", (o) => o.activeInHierarchy, "the finished card");
      const title = await ask(page, "get /Canvas/gameEndAnim/Title");
      expect(title.text === "Well rolled!", "the card says " + JSON.stringify(title));
      await sleep(1200);  // the card fades in
      // One tap: the game's closing sequence takes a while on a loaded machine, and a second tap
      // made meanwhile could land on the editor once it is up and put a block down.
      const [ex, ey] = await cssCentre(page, "/Canvas/gameEndAnim/EditLevel");
      await touchStroke(cdp, [[ex, ey]]);
      const editor = await until(page, "state", (s) => s.scene === "Editor" && s.verdict === "solvable", "the editor's verdict");
      expect(editor.pieces === 3 && editor.moves === 2, "the editor holds " + JSON.stringify(editor));
      // Changed, the copy is one of the player's levels, kept in the browser's storage: the next
      // visit's editor opens on it.
      await tapUntilAnswer(page, cdp, "MoreRotators", "state", (s) => s.rotators >= 1, "a rotator more");
      const kept = await until(page, "state", (s) => s.kept === true, "the copy kept");
      await page.goto(origin, { waitUntil: "load" });
      await waitForFirstFrame(page);
      await until(page, "state", (s) => s.scene === "MMenu", "the menu");
      await tapUntil(page, cdp, "OpenEditor", "Editor");
      const again = await until(page, "state", (s) => s.verdict === "solvable", "the editor's verdict after a reload");
      expect(again.pieces === kept.pieces && again.rotators === kept.rotators && again.levelName === kept.levelName &&
             kept.levelName !== "" && !again.canUndo, "the next visit's editor holds " + JSON.stringify(again));
    });

    await check("a damaged shared link opens nothing, says why, and leaves the game to play", async () => {
      await page.goto(origin + "#level=" + SHARED_CODE.slice(0, -2), { waitUntil: "load" });
      await page.waitForFunction(() => document.getElementById("status").className === "error", null, { timeout: 30000 });
      const text = await page.evaluate(() => document.getElementById("status").textContent);
      expect(text.includes("share code"), "the error does not say what is wrong: " + text);
      await page.click("#without-level");
      await waitForFirstFrame(page);
      await until(page, "state", (s) => s.scene === "MMenu", "the menu without the level");
    });

    await check("the editor opens from the menu's corner, its palette and share arrow answer real taps, and back returns", async () => {
      await page.goto(origin, { waitUntil: "load" });
      await waitForFirstFrame(page);
      await until(page, "state", (s) => s.scene === "MMenu", "the menu");
      await tapUntil(page, cdp, "OpenEditor", "Editor");
      await tapUntilAnswer(page, cdp, "ChooseTool2", "state", (s) => s.tool === "Hollow", "the hollow tool");
      // Its share arrow makes a link to this very page that opens the level.
      await tapUntilAnswer(page, cdp, "ShareLevel", "get /Canvas/sharePanel", (o) => o.activeInHierarchy, "the share panel");
      const link = (await ask(page, "get /Canvas/sharePanel/sharePanelFrame/shareCard/linkBox/link")).text;
      expect(link.startsWith(origin + "#level="), "the link is " + link);
      await page.keyboard.press("Escape");
      await until(page, "get /Canvas/sharePanel", (o) => !o.activeInHierarchy, "the share panel closed");
      // A frame with the key up between the two presses: in the very next frame the second press
      // would read as the first one still held.
      await frames(page, 2);
      await page.keyboard.press("Escape");
      await until(page, "state", (s) => s.scene === "MMenu", "the menu again");
    });

    await check("a bad option in the page's address is a clear error on the page", async () => {
      await page.goto(origin + "?level=99", { waitUntil: "load" });
      await page.waitForFunction(() => document.getElementById("status").className === "error", null, { timeout: 30000 });
      const text = await page.evaluate(() => document.getElementById("status").textContent);
      expect(text.includes("--level"), "the error does not name the option: " + text);
    });

    // Two tabs of the game: the first owns the save, the second says so, keeps nothing, shows the
    // first one's saves as they come, and takes the save over once the first tab is gone. Once with
    // the browser's Web Locks, once as a page served over plain http has it, without them.
    for (const locks of [true, false]) {
      await check(`a second tab says the game is running elsewhere, follows the first one's saves and takes over when it goes (${locks ? "Web Locks" : "no Web Locks: a channel"})`, async () => {
        const tabs = await browser.newContext({ viewport: { width: PHONE.width, height: PHONE.height },
                                                deviceScaleFactor: PHONE.deviceScaleFactor, isMobile: true, hasTouch: true });
        try {
          if (!locks) await tabs.addInitScript(() => Object.defineProperty(Navigator.prototype, "locks", { get: () => undefined }));
          const first = await tabs.newPage();
          await first.goto(origin, { waitUntil: "load" });
          await waitForFirstFrame(first);
          expect((await ask(first, "store set owner string first")).ok, "store set failed");
          await saved(first);
          const second = await tabs.newPage();
          await second.goto(origin, { waitUntil: "load" });
          await waitForFirstFrame(second);
          const status = await until(second, "store status", (s) => s && s.kept === false, "the second tab to say so");
          expect(/already running in another window or tab/.test(status.notice), JSON.stringify(status));
          await until(second, "get SaveNotice", (o) => o && o.activeInHierarchy === true, "the second tab's notice");
          const item = () => first.evaluate(() => localStorage.getItem("dimroll/settings.txt"));
          expect((await ask(second, "store set owner string second")).ok, "store set failed");
          await frames(second, 5);
          expect(!(await item()).includes('"second"'), "the second tab wrote over the first one's save");
          expect((await ask(first, "store set followed int 7")).ok, "store set failed");
          await saved(first);
          await until(second, "store get followed", (g) => g && g.value === 7, "the second tab to follow the first one's save");
          expect((await ask(first, "store get owner")).value === "first", "the first tab's value changed");
          await first.close();
          await until(second, "store status", (s) => s && s.kept === true, "the second tab to take the save over", 30000);
          expect((await ask(second, "store set owner string second")).ok, "store set failed");
          await saved(second);
          const now = await second.evaluate(() => localStorage.getItem("dimroll/settings.txt"));
          expect(now.includes('"owner" = "second"') && now.includes('"followed" = 7'), "after the takeover: " + now);
        } finally {
          await tabs.close();
        }
      });
    }

    await check("no script errors on the page", async () => {
      expect(pageErrors.length === 0, pageErrors.join("\n"));
    });

    // --- figures (measured, never asserted) ---
    const sizes = fs.readdirSync(site).map((f) => [f, fs.statSync(path.join(site, f)).size]);
    const total = sizes.reduce((a, [, s]) => a + s, 0);
    figures.push(`site size: ${total} bytes (${(total / 1048576).toFixed(2)} MiB) before compression: ` +
                 sizes.map(([f, s]) => `${f} ${s}`).join(", "));
    for (const [extra, smoothing] of [["", "multisampled"], ["&multisampling=off", "not multisampled"]]) {
      try {
        await page.goto(origin + `?scene=SampleScene&level=${LARGEST_LEVEL}${extra}`, { waitUntil: "load" });
        await waitForFirstFrame(page);
        await sleep(3000);  // past the opening camera move
        const measured = await page.evaluate(() => new Promise((resolve) => {
          const start = window.dimroll.frameStats();
          const t0 = performance.now();
          let n = 0;
          const tick = () => {
            if (++n < 180) return requestAnimationFrame(tick);
            const end = window.dimroll.frameStats();
            resolve({ intervalMs: (performance.now() - t0) / n,
                      workMs: (end.workMs - start.workMs) / Math.max(1, end.frames - start.frames) });
          };
          requestAnimationFrame(tick);
        }));
        const state = await ask(page, "state");
        figures.push(`frame time of the largest level (${LARGEST_LEVEL}, ${state.blocks} blocks) in headless ` +
                     `Chromium (SwiftShader, ${PHONE.width * PHONE.deviceScaleFactor}x` +
                     `${PHONE.height * PHONE.deviceScaleFactor}, ${smoothing}): ${measured.intervalMs.toFixed(2)} ms ` +
                     `per animation frame, of which ${measured.workMs.toFixed(2)} ms the game's own work`);
      } catch (e) {
        figures.push("frame time: not measured (" + e.message + ")");
      }
    }
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  failed++;
  console.log("FAIL the browser test could not run: " + (e && e.stack || e));
}).finally(() => {
  for (const f of figures) console.log("figure: " + f);
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed > 0 ? 1 : 0;
});
