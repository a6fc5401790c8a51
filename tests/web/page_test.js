// The browser edition in headless Chromium, driven through the DevTools protocol
// (playwright-core, pointed at the system's Chromium: no browser download). Checked on
// real screenshots of the page at the centres of logical pixels, as the window's
// end-to-end tests do. Each case runs on a fresh page of its own browser context, so
// that one failing case fails alone; the cases are listed in CASES below.
//
// usage: node page_test.js URL SITE-DIR MODULES-DIR [SCREENSHOT-OF-THE-THROWING-EXAMPLE.png]
// QUORVANTIX_WEB_CASES, a regular expression, runs only the cases whose names match.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { createRequire } = require('module');
const { execFileSync } = require('child_process');

const [url, siteDir, modulesDir, examplePicture] = process.argv.slice(2);
if (!url || !siteDir || !modulesDir) {
  console.error('usage: node page_test.js URL SITE-DIR MODULES-DIR [PICTURE.png]');
  process.exit(2);
}
const { chromium } = createRequire(path.join(modulesDir, 'package.json'))('playwright-core');

// Generous waits: the test must pass on a machine busy with other work.
const PATIENCE_MS = 20000;
const VIEWPORT = { width: 1200, height: 800 };  // wider than 4:3: bands left and right
const WHITE = 'FFFFFF', CYAN = '55FFFF', BLACK = '000000';
const EXAMPLES = path.join(__dirname, '..', '..', 'examples');
// What a phone or a tablet reports: CSS pixels, device pixel ratio, touch.
const PHONE = { isMobile: true, hasTouch: true, deviceScaleFactor: 3 };

function fail(message) {
  throw new Error(message);
}

// The browser: a setting, else chromium on PATH.
function findChromium() {
  const chosen = process.env.QUORVANTIX_CHROMIUM;
  if (chosen) return chosen;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch (e) {
      // not this one
    }
  }
  fail('chromium is missing (scripts/install-deps installs it), or set QUORVANTIX_CHROMIUM');
}

// ---- Screenshots: a PNG decoder for the browser's own 8-bit RGB(A) pictures ----------

function decodePng(buffer) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('latin1', offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) fail('unexpected PNG form');
      channels = { 2: 3, 6: 4 }[body[9]] || fail('unexpected PNG colour type ' + body[9]);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? pixels[y * stride + i - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const c = i >= channels && y > 0 ? pixels[(y - 1) * stride + i - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + i] = (line[i] + predicted) & 0xFF;
    }
  }
  return { width, height, channels, pixels };
}

// A screenshot of the page in device pixels, read at the centres of logical pixels
// through the canvas's place on the page (in CSS pixels, `ratio` device pixels each).
class Shot {
  constructor(png, picture, ratio) {
    this.png = png;
    this.image = decodePng(png);
    this.picture = picture;
    this.ratio = ratio;
  }
  // Where the centre of a logical pixel is on the page, in CSS pixels (for the mouse).
  point(x, y) {
    const p = this.picture;
    return [p.x + (x + 0.5) * p.width / 640, p.y + (y + 0.5) * p.height / 350];
  }
  // The device pixel under that centre.
  devicePoint(x, y) {
    const p = this.picture, r = this.ratio;
    return [Math.round(p.x * r) + Math.floor((x + 0.5) * p.width * r / 640),
            Math.round(p.y * r) + Math.floor((y + 0.5) * p.height * r / 350)];
  }
  colourAtPagePixel(px, py) {
    const { width, channels, pixels } = this.image;
    const i = (py * width + px) * channels;
    return [pixels[i], pixels[i + 1], pixels[i + 2]].map((v) => v.toString(16).padStart(2, '0')).join('')
        .toUpperCase();
  }
  colour(x, y) {
    return this.colourAtPagePixel(...this.devicePoint(x, y));
  }
  // How many logical pixels of the rectangle (corners included) show the colour.
  count(x1, y1, x2, y2, colour) {
    let n = 0;
    for (let y = y1; y <= y2; y++) {
      for (let x = x1; x <= x2; x++) if (this.colour(x, y) === colour) n++;
    }
    return n;
  }
  // Logical pixels of the rectangle that differ from another screenshot.
  differences(other, x1 = 0, y1 = 0, x2 = 639, y2 = 349) {
    let n = 0;
    for (let y = y1; y <= y2; y++) {
      for (let x = x1; x <= x2; x++) if (this.colour(x, y) !== other.colour(x, y)) n++;
    }
    return n;
  }
}

function textRow(row) {
  return [0, 8 * (row - 1), 639, 8 * row - 1];
}

// ---- What the screen shows ---------------------------------------------------------

// Graph O's white axes on the start-up desktop.
const AXIS_POINTS = [[100, 225], [150, 225], [200, 225], [250, 225], [300, 225], [350, 225], [400, 225],
                     [449, 225], [100, 26], [100, 75], [100, 125], [100, 175], [100, 224]];
// The set-up screen: the four cyan rows of the product lines, empty rows between.
const setUpShown = (s) => [16, 18, 20, 22].every((r) => s.count(...textRow(r), CYAN) > 40) &&
    [17, 19, 21].every((r) => s.count(...textRow(r), CYAN) === 0);
const desktopShown = (s) => AXIS_POINTS.every(([x, y]) => s.colour(x, y) === WHITE) && s.colour(275, 125) === BLACK &&
    s.count(...textRow(1), CYAN) > 100 && s.count(...textRow(18), CYAN) === 0;
const editorShown = (s) => s.count(0, 301, 639, 349, CYAN) > 200;
// "Plotting..." at the right of the top row.
const plotting = (s) => s.count(384, 0, 623, 7, WHITE) > 40;
// The throwing example: graph O at (50, 250), 550 pixels long, and the hill.
const throwingShown = (s) => [[50, 250], [599, 250], [50, 59]].every(([x, y]) => s.colour(x, y) === WHITE) &&
    s.count(150, 175, 500, 249, WHITE) > 2000;
// A report or prompt on the line above the bottom.
const reportShown = (s) => s.count(...textRow(41), WHITE) > 100;
// Points of Y=X's diagonal on graph O, by step.
const diagonalAt = (step) => [100 + Math.floor(step * 7 / 2), 225 - 2 * step];

// ---- One case's page ---------------------------------------------------------------

// Runs in the page before its scripts: records every tone scheduled with the audio
// clock at that moment, every audio context, every timer set and every picture put
// on the canvas.
function recordPage() {
  window.presents = 0;
  const putImageData = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(...args) {
    window.presents++;
    return putImageData.apply(this, args);
  };
  window.scheduledTones = [];
  window.audioContexts = [];
  window.timersSet = 0;
  const setTimeoutOriginal = window.setTimeout;
  window.setTimeout = function(...args) {
    window.timersSet++;
    return setTimeoutOriginal.apply(this, args);
  };
  const Original = window.AudioContext;
  window.AudioContext = class extends Original {
    constructor(...args) {
      super(...args);
      window.audioContexts.push(this);
    }
  };
  const createOscillator = Original.prototype.createOscillator;
  Original.prototype.createOscillator = function() {
    const oscillator = createOscillator.call(this);
    const tone = { type: '', frequency: 0, scheduledAt: this.currentTime, start: -1, stop: -1 };
    const start = oscillator.start.bind(oscillator), stop = oscillator.stop.bind(oscillator);
    oscillator.start = (when) => {
      Object.assign(tone, { type: oscillator.type, frequency: oscillator.frequency.value, start: when,
                            scheduledAt: this.currentTime });
      window.scheduledTones.push(tone);
      start(when);
    };
    oscillator.stop = (when) => {
      tone.stop = when;
      stop(when);
    };
    return oscillator;
  };
}

class Session {
  // A fresh browser context and page. options: viewport, context (more options of
  // the context), init (a function run in the page first), expectedErrors (a
  // pattern of console errors the case causes on purpose).
  static async open(browser, options = {}) {
    const context = await browser.newContext({ viewport: options.viewport || VIEWPORT, acceptDownloads: true,
                                               ...(options.context || {}) });
    const page = await context.newPage();
    const session = new Session(context, page, options.expectedErrors);
    await page.addInitScript(recordPage);
    if (options.init) await page.addInitScript(options.init);
    return session;
  }

  constructor(context, page, expectedErrors) {
    this.context = context;
    this.page = page;
    this.picture = null;
    this.lastShot = null;
    this.errors = [];
    this.expectedErrors = expectedErrors || /^$/;
    page.on('pageerror', (error) => this.errors.push(error.message));
    page.on('console', (message) => {
      const text = message.text();
      // The icons are drawn by another build step; a build without them still works.
      if (message.type() !== 'error' || /favicon|icon-\d+\.png|Failed to load resource/.test(text)) return;
      if (!this.expectedErrors.test(text)) this.errors.push(text);
    });
  }

  async close() {
    await this.context.close();
  }

  async canvasPicture() {
    return this.page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height };
    });
  }

  async shoot() {
    const png = await this.page.screenshot();
    const shot = new Shot(png, this.picture, 1);
    shot.ratio = shot.image.width / this.page.viewportSize().width;
    this.lastShot = shot;
    return shot;
  }

  async waitUntil(what, check, patience = PATIENCE_MS) {
    const deadline = Date.now() + patience;
    for (;;) {
      const shot = await this.shoot();
      if (check(shot)) return shot;
      if (Date.now() > deadline) fail(what);
      await this.page.waitForTimeout(100);
    }
  }

  // Loads the page (at the address given, else the test's) and waits for the set-up screen.
  async start(address = url) {
    await this.page.goto(address);
    await this.page.waitForSelector('#screen:not([hidden])', { timeout: PATIENCE_MS });
    this.picture = await this.canvasPicture();
    return this.waitUntil('the set-up screen did not appear', setUpShown);
  }

  async toDesktop() {
    await this.page.keyboard.press('Space');
    return this.waitUntil('the desktop with graph O did not appear', desktopShown);
  }

  async openEditor() {
    await this.page.keyboard.press('Escape');
    return this.waitUntil('Esc on the desktop opened no editor', editorShown);
  }

  async click(x, y) {
    await this.page.mouse.move(...this.lastShot.point(x, y));
    await this.page.mouse.down();
    await this.page.waitForTimeout(50);
    await this.page.mouse.up();
  }

  async tap(x, y) {
    await this.page.touchscreen.tap(...this.lastShot.point(x, y));
  }

  // Presses on a menu title, moves down its column and releases on the item.
  async chooseMenu(titleX, itemY) {
    const mouse = this.page.mouse;
    await mouse.move(...this.lastShot.point(titleX, 3));
    await mouse.down();
    for (const y of [4, itemY]) {
      await this.page.waitForTimeout(50);
      await mouse.move(...this.lastShot.point(titleX, y), { steps: 4 });
    }
    await this.page.waitForTimeout(50);
    await mouse.up();
  }

  // F3 and Enter at its prompt; the browser's file picker is given `files`.
  async openWithPicker(files) {
    // Listening for the picker before any key makes sure the browser hands it over.
    const chooser = this.page.waitForEvent('filechooser', { timeout: PATIENCE_MS });
    await this.page.keyboard.press('F3');
    const prompt = await this.waitUntil('F3 showed no prompt', reportShown);
    await this.page.keyboard.press('Enter');
    await (await chooser).setFiles(files);
    return prompt;
  }

  async waitForEvaluation(what, check, argument) {
    try {
      await this.page.waitForFunction(check, argument, { timeout: PATIENCE_MS, polling: 100 });
    } catch (error) {
      fail(what);
    }
  }
}

// A file in the temporary folder, removed when the case ends.
function temporaryFile(name, contents, made) {
  const file = path.join(os.tmpdir(), `quorvantix-web-${process.pid}-${name}`);
  fs.writeFileSync(file, contents);
  made.push(file);
  return file;
}

// ---- The cases ----------------------------------------------------------------------

// The picture for a page of this room: the largest 4:3 rectangle in device pixels,
// centred, as the program places it. The room is the page less the line under the
// picture and, on a touch screen, the touch keys.
function expectedPicture(width, height, ratio) {
  const w = Math.round(width * ratio), h = Math.round(height * ratio);
  const [pw, ph] = w * 3 > h * 4 ? [Math.floor(h * 4 / 3), h] : [w, Math.floor(w * 3 / 4)];
  return { x: Math.floor((w - pw) / 2) / ratio, y: Math.floor((h - ph) / 2) / ratio, width: pw / ratio, height: ph / ratio };
}

// A page of each shape: bands left and right or above and below, a phone in both
// orientations and turned back and forth, a tablet. The picture lies wholly inside
// the visible page at zoom 1, in 4:3, the line naming the keys right under it, and
// below them the touch keys on a touch screen.
const VIEWPORTS = [
  { name: 'wide desktop', sizes: [{ width: 1200, height: 800 }] },
  { name: 'tall desktop', sizes: [{ width: 900, height: 900 }] },
  { name: 'smallest window', sizes: [{ width: 640, height: 480 }] },
  { name: 'phone in portrait', device: PHONE, sizes: [{ width: 390, height: 844 }] },
  { name: 'phone in landscape', device: PHONE, sizes: [{ width: 844, height: 390 }] },
  { name: 'phone turned three times', device: PHONE,
    sizes: [{ width: 390, height: 844 }, { width: 844, height: 390 }, { width: 390, height: 844 },
            { width: 844, height: 390 }] },
  { name: 'tablet', device: { isMobile: true, hasTouch: true, deviceScaleFactor: 2 },
    sizes: [{ width: 820, height: 1180 }] },
];

async function checkViewport(t, row, size) {
  const touch = !!(row.device && row.device.hasTouch);
  const layout = await t.page.evaluate(() => {
    const bar = document.getElementById('touch-keys');
    return { width: document.documentElement.clientWidth, height: document.documentElement.clientHeight,
             scale: window.visualViewport ? window.visualViewport.scale : 1,
             barTop: bar.hidden ? null : bar.getBoundingClientRect().top,
             lineHeight: document.getElementById('keys').offsetHeight };
  });
  if (layout.width !== size.width || layout.height !== size.height || Math.abs(layout.scale - 1) > 1e-6) {
    fail(`${JSON.stringify(size)}: the page is laid out ${JSON.stringify(layout)}`);
  }
  if (touch !== (layout.barTop !== null)) fail(`${JSON.stringify(size)}: touch keys shown: ${layout.barTop !== null}`);
  if (layout.lineHeight <= 0) fail(`${JSON.stringify(size)}: the line under the picture takes no room`);
  const room = { width: size.width, height: (touch ? layout.barTop : size.height) - layout.lineHeight };
  const expected = expectedPicture(room.width, room.height, (row.device && row.device.deviceScaleFactor) || 1);
  const near = (a, b) => Math.abs(a - b) < 0.05;  // layout rounds to 1/64 px
  for (let tries = 0; ; tries++) {
    const picture = await t.canvasPicture();
    if (['x', 'y', 'width', 'height'].every((k) => near(picture[k], expected[k]))) {
      t.picture = picture;
      break;
    }
    if (tries > 100) fail(`${JSON.stringify(size)}: the canvas is at ${JSON.stringify(picture)}, not ${JSON.stringify(expected)}`);
    await t.page.waitForTimeout(100);
  }
  if (t.picture.x < 0 || t.picture.y < 0 || t.picture.x + t.picture.width > room.width + 0.01 ||
      t.picture.y + t.picture.height > room.height + 0.01) {
    fail(`${JSON.stringify(size)}: the picture leaves the page: ${JSON.stringify(t.picture)}`);
  }
  await checkKeysLine(t, size, touch ? layout.barTop : size.height);
}

// The line naming the keys lies under the picture, as wide, inside the page and above
// the touch keys, and its whole text is seen.
async function checkKeysLine(t, size, bottom) {
  const line = await t.page.evaluate(() => {
    const element = document.getElementById('keys');
    const r = element.getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height, text: element.textContent,
             cut: element.scrollWidth > element.clientWidth };
  });
  const p = t.picture;
  const near = (a, b) => Math.abs(a - b) < 0.05;
  if (!near(line.x, p.x) || !near(line.width, p.width) || !near(line.y, p.y + p.height) ||
      line.y + line.height > bottom + 0.01 || line.cut) {
    fail(`${JSON.stringify(size)}: the line under the picture is at ${JSON.stringify(line)}, the picture at ` +
         JSON.stringify(p));
  }
}

const CASES = [
  {
    name: 'the set-up screen is a centred, crisp 4:3 picture on a page that says what it is',
    async run(t) {
      await t.page.goto(url);
      // Its time is read in the page, from navigation start to the first frame showing it.
      const setUpMs = await t.page.evaluate(() => new Promise((resolve) => {
        const canvas = document.getElementById('screen');
        const context = canvas.getContext('2d');
        const cyanIn = (row) => {
          const data = context.getImageData(0, 8 * (row - 1), 640, 8).data;
          let n = 0;
          for (let i = 0; i < data.length; i += 4) if (data[i] === 0x55 && data[i + 1] === 0xFF && data[i + 2] === 0xFF) n++;
          return n;
        };
        const look = () => {
          if (!canvas.hidden && [16, 18, 20, 22].every((r) => cyanIn(r) > 40)) resolve(performance.now());
          else requestAnimationFrame(look);
        };
        look();
      }));
      t.picture = await t.canvasPicture();
      const line = await t.page.evaluate(() => document.getElementById('keys').offsetHeight);
      const expected = expectedPicture(VIEWPORT.width, VIEWPORT.height - line, 1);
      if (JSON.stringify(t.picture) !== JSON.stringify(expected)) {
        fail(`the canvas is not the centred 4:3 picture: ${JSON.stringify(t.picture)}`);
      }
      const setUp = await t.waitUntil('the set-up screen did not appear', setUpShown);
      // Crisp pixels: a glyph's cyan meets black with no blended colour between them.
      const row16 = setUp.devicePoint(0, 8 * 15);
      let blended = 0;
      for (let px = Math.ceil(t.picture.x); px < t.picture.x + t.picture.width; px++) {
        const c = setUp.colourAtPagePixel(px, row16[1] + 2);
        if (c !== CYAN && c !== BLACK) blended++;
      }
      if (blended > 0) fail(`${blended} page pixels of a text row are neither cyan nor black: the picture is smoothed`);
      console.log(`    set-up screen shown ${Math.round(setUpMs)} ms after navigation start`);
      const facts = await t.page.evaluate(() => {
        const attribute = (selector, name) => (document.querySelector(selector) || { getAttribute: () => null })
            .getAttribute(name);
        return {
          description: attribute('meta[name=description]', 'content'), theme: attribute('meta[name=theme-color]', 'content'),
          icon: attribute('link[rel=icon]', 'href'), manifest: attribute('link[rel=manifest]', 'href'),
          role: attribute('#screen', 'role'), label: attribute('#screen', 'aria-label'),
        };
      });
      if (!/equations/.test(facts.description || '') || !facts.theme || facts.icon !== 'favicon.png' ||
          facts.manifest !== 'manifest.webmanifest' || facts.role !== 'application' || !/Quorvantix/.test(facts.label || '')) {
        fail(`the page says ${JSON.stringify(facts)}`);
      }
      const manifest = await (await t.page.request.get(new URL('manifest.webmanifest', url).href)).json();
      const icons = (manifest.icons || []).map((icon) => `${icon.src} ${icon.sizes}`).sort();
      if (manifest.display !== 'standalone' || !manifest.name || !manifest.short_name || !manifest.start_url ||
          JSON.stringify(icons) !== JSON.stringify(['icon-192.png 192x192', 'icon-512.png 512x512'])) {
        fail(`the manifest is ${JSON.stringify(manifest)}`);
      }
    },
  },

  ...VIEWPORTS.map((row) => ({
    name: `the picture fits the page: ${row.name}`,
    viewport: row.sizes[0],
    context: row.device,
    async run(t) {
      await t.start();
      await checkViewport(t, row, row.sizes[0]);
      // The pointer, or a finger, lands on the pixels aimed at: a press at the
      // set-up screen's centre begins.
      await t.shoot();
      if (row.device && row.device.hasTouch) await t.tap(320, 175);
      else await t.click(320, 175);
      await t.waitUntil('a press did not lead from the set-up screen to the desktop', desktopShown);
      // The editor's title on the line under the picture.
      await t.openEditor();
      const touch = !!(row.device && row.device.hasTouch);
      const bottom = await t.page.evaluate((touchBar) => touchBar ?
        document.getElementById('touch-keys').getBoundingClientRect().top :
        document.documentElement.clientHeight, touch);
      await checkKeysLine(t, row.sizes[0], bottom);
      for (const size of row.sizes.slice(1)) {
        await t.page.setViewportSize(size);
        await checkViewport(t, row, size);
        await t.waitUntil(`the desktop was not shown again at ${JSON.stringify(size)}`, desktopShown);
      }
    },
  })),

  {
    name: 'Y=X plots at its pace after Esc and Tab',
    async run(t) {
      await t.start();
      await t.toDesktop();
      await t.openEditor();
      // The run steps 40 times a second: its 101 steps take 2.5 s. One second after Tab
      // it is still plotting, read from the canvas at that moment; it is over within
      // 15 s, the whole diagonal drawn.
      await t.page.keyboard.press('Tab');
      const tabAt = Date.now();
      const statusAfterOneSecond = await t.page.evaluate(() => new Promise((resolve) => setTimeout(() => {
        const data = document.getElementById('screen').getContext('2d').getImageData(384, 0, 240, 8).data;
        let n = 0;
        for (let i = 0; i < data.length; i += 4) if (data[i] === 0xFF && data[i + 1] === 0xFF && data[i + 2] === 0xFF) n++;
        resolve(n);
      }, 1000)));
      if (statusAfterOneSecond <= 40) fail('the plot of Y=X was no longer running 1 s after Tab');
      const diagonal = [10, 30, 50, 70, 90].map(diagonalAt);
      await t.waitUntil('the plot of Y=X was not over 15 s after Tab', (s) =>
        !plotting(s) && diagonal.every(([x, y]) => s.colour(x, y) === WHITE), 15000);
      console.log(`    the plot of Y=X ended ${Date.now() - tabAt} ms after Tab (101 steps at 40 a second)`);
    },
  },

  {
    name: '?steps-per-second=N sets the pace',
    async run(t) {
      await t.start(url + '?steps-per-second=2');
      await t.toDesktop();
      await t.openEditor();
      // At 2 steps a second the 101 steps take 50 s: 5 s after Tab the run is still
      // before step 30 (at 40 a second it is over by then).
      await t.page.keyboard.press('Tab');
      await t.waitUntil('the plot did not start', plotting);
      await t.page.waitForTimeout(5000);
      const shot = await t.shoot();
      if (!plotting(shot) || shot.colour(...diagonalAt(30)) !== BLACK) fail('the plot did not keep to 2 steps a second');
    },
  },

  {
    name: 'a tone at each step of a run with sound, and the audio rests in silence',
    async run(t) {
      await t.start();
      await t.toDesktop();
      // The context made by the first key is suspended after a few seconds of silence.
      await t.waitForEvaluation('the audio context did not rest in the silence', () =>
        window.audioContexts.length === 1 && window.audioContexts[0].state === 'suspended');
      await t.openEditor();
      // "Y=X:sound=440", the ":" typed as Alt + keypad 5, 8: square waves of 440 Hz and
      // half a clock tick, each let in only when less than the lookahead (four
      // 512-sample buffers at 44100 Hz) is still to play, never overlapping the one before.
      await t.page.keyboard.press('End');
      await t.page.keyboard.down('Alt');
      await t.page.keyboard.press('Numpad5');
      await t.page.keyboard.press('Numpad8');
      await t.page.keyboard.up('Alt');
      await t.page.keyboard.type('sound=440');
      await t.page.keyboard.press('Tab');
      const tones = await t.page.evaluate((patience) => new Promise((resolve) => {
        const deadline = performance.now() + patience;
        const look = () => {
          if (window.scheduledTones.length >= 101 || performance.now() > deadline) resolve(window.scheduledTones);
          else setTimeout(look, 100);
        };
        look();
      }), PATIENCE_MS);
      if (tones.length < 101) fail(`${tones.length} tones were scheduled for the 101 steps of the run`);
      const toneSeconds = 0.5 / 18.2, lookaheadSeconds = 4 * 512 / 44100;
      let gaps = 0;
      tones.forEach((tone, i) => {
        if (tone.type !== 'square' || tone.frequency !== 440 || Math.abs(tone.stop - tone.start - toneSeconds) > 0.001) {
          fail(`tone ${i} is ${JSON.stringify(tone)}`);
        }
        if (tone.start - tone.scheduledAt > lookaheadSeconds + 0.005) {
          fail(`tone ${i} was queued ${Math.round((tone.start - tone.scheduledAt) * 1000)} ms ahead`);
        }
        if (i > 0 && tone.start < tones[i - 1].stop - 1e-6) fail(`tone ${i} overlaps the one before`);
        if (i > 0 && tone.start > tones[i - 1].stop + 1e-6) gaps++;
      });
      console.log(`    ${tones.length} tones, ${gaps} gaps between them`);
      if (await t.page.evaluate(() => window.audioContexts.length !== 1)) fail('a second audio context was made');
      await t.waitUntil('the run with sound did not end', (s) => !plotting(s) && editorShown(s));
    },
  },

  {
    name: 'an idle page wakes only when something is due',
    async run(t) {
      await t.start();
      await t.toDesktop();
      // Once the audio rests, nothing is due: over two seconds the page sets next to no
      // timers (it set 33 a second when it woke on a clock).
      await t.waitForEvaluation('the audio context did not rest in the silence', () =>
        window.audioContexts.length === 1 && window.audioContexts[0].state === 'suspended');
      const timers = await t.page.evaluate(() => new Promise((resolve) => {
        const before = window.timersSet;
        setTimeout(() => resolve(window.timersSet - before - 1), 2000);
      }));
      if (timers > 4) fail(`the idle page set ${timers} timers in 2 s`);
      // And it still answers at once.
      await t.openEditor();
    },
  },

  {
    name: 'an overflow is reported and the main loop restarts to the desktop',
    async run(t) {
      await t.start();
      await t.toDesktop();
      await t.openEditor();
      // A literal beyond single precision: the error report, and after a key the main
      // loop's restart (an exception thrown after the program has given the browser
      // its turn) back to the desktop.
      await t.page.keyboard.press('End');
      await t.page.keyboard.type('+' + '9'.repeat(40));
      await t.page.keyboard.press('Tab');
      await t.waitUntil('the overflow was not reported', (s) => s.count(0, 12, 60, 47, WHITE) > 150);
      await t.page.keyboard.press('Space');
      await t.waitUntil('the main loop did not restart to the desktop', (s) =>
        s.colour(275, 125) === BLACK && AXIS_POINTS.every(([x, y]) => s.colour(x, y) === WHITE) &&
        s.count(0, 12, 60, 47, WHITE) === 0 && !editorShown(s));
    },
  },

  {
    name: 'F4 offers the picture of the screen as a download',
    async run(t) {
      await t.start();
      await t.toDesktop();
      const desktop = await t.openEditor();
      // A 1280 x 960 PNG under the time's name, each of its pixels the screen pixel
      // under its centre.
      const [download] = await Promise.all([t.page.waitForEvent('download', { timeout: PATIENCE_MS }),
                                            t.page.keyboard.press('F4')]);
      if (!/^quorvantix-\d{8}-\d{6}\.png$/.test(download.suggestedFilename())) {
        fail(`the picture was offered as ${download.suggestedFilename()}`);
      }
      const saved = decodePng(fs.readFileSync(await download.path()));
      if (saved.width !== 1280 || saved.height !== 960) fail(`the picture is ${saved.width} x ${saved.height}`);
      let differences = 0;
      for (let y = 0; y < 960; y += 7) {
        for (let x = 0; x < 1280; x += 5) {
          const i = (y * 1280 + x) * saved.channels;
          const colour = [0, 1, 2].map((k) => saved.pixels[i + k].toString(16).padStart(2, '0')).join('').toUpperCase();
          if (colour !== desktop.colour(Math.floor(x / 2), Math.floor((2 * y + 1) * 350 / 1920))) differences++;
        }
      }
      if (differences > 0) fail(`${differences} sampled pixels of the picture differ from the screen`);
    },
  },

  {
    name: 'F2 offers the desktop file as a download',
    async run(t) {
      await t.start();
      await t.toDesktop();
      await t.openEditor();
      await t.page.keyboard.press('F2');
      await t.waitUntil('F2 showed no prompt', reportShown);
      const [download] = await Promise.all([t.page.waitForEvent('download', { timeout: PATIENCE_MS }),
                                            t.page.keyboard.press('Enter')]);
      const saved = fs.readFileSync(await download.path(), 'latin1');
      if (download.suggestedFilename() !== 'quorvantix.qvx' || !saved.startsWith('Quorvantix desktop 1') ||
          !/\nY=X$/.test(saved.trimEnd())) {
        fail(`the desktop was offered as ${download.suggestedFilename()}: ${JSON.stringify(saved.slice(0, 40))}`);
      }
    },
  },

  {
    name: 'F5 records the run, offered as a GIF and a CSV download; the line under the picture names the keys',
    async run(t) {
      await t.start();
      await t.toDesktop();
      await t.openEditor();
      const keysText = await t.page.textContent('#keys');
      const title = await t.page.title();
      if (title !== keysText || keysText !== 'Quorvantix \u2014 F2 save \u00b7 F3 open \u00b7 F4 picture \u00b7 F5 record') {
        fail(`the line under the picture says "${keysText}" in the editor (the page's title: "${title}")`);
      }
      // F5 on Y=X: the run recorded, offered as a GIF and a CSV download under one name.
      // Chromium's own decoder reads the GIF: a frame for each of the 102 steps and one
      // for the end (a late step's frame may be folded into the next), delays that add
      // up to the run's time, the last frame equal to F4's
      // picture taken right after; the table has a row for each step, X from 0 to 101.
      const recorded = [];
      const takeDownload = (download) => recorded.push(download);
      t.page.on('download', takeDownload);
      await t.page.keyboard.press('F5');
      for (const deadline = Date.now() + PATIENCE_MS; recorded.length < 2; await t.page.waitForTimeout(100)) {
        if (Date.now() > deadline) fail(`F5 offered ${recorded.length} downloads`);
      }
      t.page.off('download', takeDownload);
      const recordedName = (ending) => recorded.find((d) => d.suggestedFilename().endsWith(ending));
      const gifDownload = recordedName('.gif'), csvDownload = recordedName('.csv');
      if (!gifDownload || !csvDownload ||
          gifDownload.suggestedFilename().replace(/\.gif$/, '') !== csvDownload.suggestedFilename().replace(/\.csv$/, '') ||
          !/^quorvantix-\d{8}-\d{6}\.gif$/.test(gifDownload.suggestedFilename())) {
        fail(`F5 offered ${recorded.map((d) => d.suggestedFilename()).join(', ')}`);
      }
      const table = fs.readFileSync(await csvDownload.path(), 'utf8').split('\r\n');
      if (!table[0].startsWith('step,T,Y,X') || table.length !== 104 || table[103] !== '' ||
          table.slice(1, 103).some((row, i) => row.split(',')[0] !== String(i) || row.split(',')[3] !== String(i))) {
        fail(`the table has ${table.length - 2} rows and begins ${JSON.stringify(table.slice(0, 3))}`);
      }
      await t.waitUntil('the recording was not reported', (s) => s.count(...textRow(41), WHITE) > 200);
      await t.page.keyboard.press('F10');
      const [afterRecording] = await Promise.all([t.page.waitForEvent('download', { timeout: PATIENCE_MS }),
                                                  t.page.keyboard.press('F4')]);
      const pictureAfter = decodePng(fs.readFileSync(await afterRecording.path()));
      const gifBytes = fs.readFileSync(await gifDownload.path()).toString('base64');
      const animation = await t.page.evaluate(async (base64) => {
        const data = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const decoder = new ImageDecoder({ data, type: 'image/gif' });
        await decoder.tracks.ready;
        const frames = decoder.tracks.selectedTrack.frameCount;
        const durations = [];
        let last = null;
        for (let i = 0; i < frames; i++) {
          const { image } = await decoder.decode({ frameIndex: i });
          durations.push(image.duration / 10000);
          if (i === frames - 1) {
            const canvas = new OffscreenCanvas(image.displayWidth, image.displayHeight);
            const context = canvas.getContext('2d');
            context.drawImage(image, 0, 0);
            last = { width: canvas.width, height: canvas.height,
                     pixels: Array.from(context.getImageData(0, 0, canvas.width, canvas.height).data) };
          }
          image.close();
        }
        return { frames, durations, repetitions: decoder.tracks.selectedTrack.repetitionCount, last };
      }, gifBytes);
      const totalHundredths = animation.durations.reduce((a, b) => a + b, 0);
      const lastT = Number(table[102].split(',')[1]);
      // A step that comes more than a shortest hold (2 hundredths) ahead of the clock,
      // after a late one, is folded into the next frame; a busy browser makes a step
      // late now and then, so up to two of the 102 steps may be folded.
      if (animation.frames < 101 || animation.frames > 103 || animation.durations.some((d) => d < 2) ||
          Math.abs(totalHundredths - 100 * lastT) > 14 || animation.repetitions !== Infinity) {
        fail(`the GIF has ${animation.frames} frames of ${JSON.stringify(animation.durations)} hundredths, ` +
             `${animation.repetitions} repetitions, for a run whose T ended at ${lastT}`);
      }
      let frameDifferences = 0;
      for (let y = 0; y < 960; y += 3) {
        for (let x = 0; x < 1280; x += 3) {
          const i = (y * 1280 + x) * pictureAfter.channels, j = (y * 1280 + x) * 4;
          if ([0, 1, 2].some((k) => pictureAfter.pixels[i + k] !== animation.last.pixels[j + k])) frameDifferences++;
        }
      }
      if (animation.last.width !== 1280 || animation.last.height !== 960 || frameDifferences > 0) {
        fail(`the GIF's last frame (${animation.last.width} x ${animation.last.height}) differs from F4's picture ` +
             `in ${frameDifferences} sampled pixels`);
      }
      console.log(`    recorded ${gifDownload.suggestedFilename()}: ${animation.frames} frames, ${totalHundredths} hundredths`);
    },
  },

  {
    name: 'F3: a cancelled picker is reported, a picked desktop opens',
    async run(t, made) {
      const throwing = temporaryFile('throwing.qvx', fs.readFileSync(path.join(EXAMPLES, 'throwing.qvx')), made);
      await t.start();
      await t.toDesktop();
      await t.openEditor();
      const prompt = await t.openWithPicker([]);
      // "Cannot open quorvantix.qvx: no file was chosen" in place of the prompt.
      await t.waitUntil('the cancelled picker gave no report', (s) =>
        s.count(...textRow(41), WHITE) > 300 && s.differences(prompt, ...textRow(41)) > 100);
      await t.openWithPicker([throwing]);
      await t.waitUntil('F3 did not open the picked desktop', (s) => throwingShown(s) && s.colour(100, 225) === BLACK);
    },
  },

  {
    name: "F3's report names the file the picker chose",
    async run(t, made) {
      // Larger than a desktop file may be: "Cannot open big.qvx: the file is larger
      // than 1 MB", the same report whether the prompt offered the default name or
      // the picked file's own.
      const big = temporaryFile('big.qvx', Buffer.alloc((1 << 20) + 1, 'x'), made);
      await t.start();
      await t.toDesktop();
      await t.openEditor();
      const reports = [];
      for (let i = 0; i < 2; i++) {
        const prompt = await t.openWithPicker([big]);
        reports.push(await t.waitUntil('the picked file was not reported', (s) =>
          s.count(...textRow(41), WHITE) > 300 && s.differences(prompt, ...textRow(41)) > 100));
        await t.page.keyboard.press('ArrowRight');
        await t.waitUntil('the report stayed after a key', (s) => !reportShown(s));
      }
      const differences = reports[1].differences(reports[0], ...textRow(41));
      if (differences > 0) fail(`the first report differs from one naming the picked file in ${differences} pixels`);
    },
  },

  {
    name: 'a desktop file dropped on the page opens as F3 opens it',
    async run(t) {
      await t.start();
      await t.toDesktop();
      const text = fs.readFileSync(path.join(EXAMPLES, 'throwing.qvx'), 'latin1');
      const transfer = await t.page.evaluateHandle((contents) => {
        const data = new DataTransfer();
        data.items.add(new File([contents], 'throwing.qvx', { type: 'application/octet-stream' }));
        return data;
      }, text);
      const point = t.lastShot.point(300, 150);
      for (const type of ['dragenter', 'dragover', 'drop']) {
        await t.page.dispatchEvent('#screen', type, { dataTransfer: transfer, clientX: point[0], clientY: point[1] });
      }
      await t.waitUntil('the dropped desktop did not open', (s) => throwingShown(s) && s.colour(100, 225) === BLACK);
      await t.waitUntil('the editor did not open over the dropped desktop', (s) =>
        s.count(150, 300, 500, 325, CYAN) > 100 && reportShown(s));
    },
  },

  {
    name: 'the throwing example chosen from the menu flies',
    async run(t) {
      await t.start();
      await t.toDesktop();
      await t.chooseMenu(40, 19);
      const example = await t.waitUntil('Throwing Ex. did not load', throwingShown);
      // Plotted, the ball flies above the hill's left part for about 3 s of its run.
      await t.page.keyboard.press('a');
      await t.waitUntil('a key on the example opened no editor', (s) => s.count(150, 300, 500, 325, CYAN) > 100);
      await t.page.keyboard.press('Tab');
      const skyBefore = example.count(52, 60, 148, 240, WHITE);
      await t.waitUntil('no ball face appeared in flight', (s) =>
        s.count(52, 60, 148, 240, WHITE) > skyBefore && plotting(s), 8000);
      if (examplePicture) {
        // For the picture, the ball well up in the air.
        await t.page.waitForTimeout(1200);
        fs.writeFileSync(examplePicture, (await t.shoot()).png);
      }
      await t.page.keyboard.press('Escape');
      await t.waitUntil('a key did not halt the plot', (s) => !plotting(s) && s.count(150, 300, 500, 325, CYAN) > 100);
    },
  },

  {
    name: 'graph O held still: the page puts no pictures and idles',
    async run(t) {
      await t.start();
      await t.toDesktop();
      // Graph O held still by its origin for three seconds: the page puts no picture
      // on the canvas that equals the one there and its main thread is nearly idle,
      // while the graph is shown at the pointer. Then it is put back where it was.
      const cdp = await t.context.newCDPSession(t.page);
      await cdp.send('Performance.enable');
      const busySeconds = async () =>
        (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
      const mouse = t.page.mouse;
      await mouse.move(...t.lastShot.point(100, 225));
      await mouse.down();
      await mouse.move(...t.lastShot.point(150, 245), { steps: 4 });
      await t.waitUntil('graph O is not shown at the pointer while its origin is held', (s) =>
        s.colour(400, 245) === WHITE && s.colour(150, 150) === WHITE && s.colour(300, 225) === BLACK);
      const presentsBefore = await t.page.evaluate(() => window.presents);
      const busyBefore = await busySeconds();
      const heldAt = Date.now();
      await t.page.waitForTimeout(3000);
      const heldSeconds = (Date.now() - heldAt) / 1000;
      const busy = (await busySeconds()) - busyBefore;
      const presents = (await t.page.evaluate(() => window.presents)) - presentsBefore;
      const shot = await t.shoot();
      if (!(shot.colour(400, 245) === WHITE && shot.colour(150, 150) === WHITE)) {
        fail('graph O was no longer shown after it was held still');
      }
      const percent = (100 * busy / heldSeconds).toFixed(1);
      console.log(`    graph O held still for ${heldSeconds.toFixed(1)} s: ${presents} pictures put, ` +
                  `the page's main thread busy ${percent} % of the time`);
      // A busy poll puts about 50 pictures a second and keeps the thread busy; the
      // limits are far from that, so a busy machine cannot fail them.
      if (presents > 5) fail(`${presents} pictures were put while graph O was held still`);
      if (busy > 0.25 * heldSeconds) fail(`the page was busy ${percent} % of the time while graph O was held still`);
      await mouse.move(...t.lastShot.point(100, 225), { steps: 4 });
      await t.page.waitForTimeout(100);
      await mouse.up();
      await t.waitUntil('graph O did not go back to its place', (s) => desktopShown(s) && s.colour(400, 245) === BLACK);
      await cdp.detach();
    },
  },

  {
    name: 'a manual opens, pages with a drag and with the wheel, and closes',
    async run(t) {
      await t.start();
      const desktop = await t.toDesktop();
      // Manuals -> Software: the viewer's title row with [HERE], the manual's text in
      // place of the desktop.
      await t.chooseMenu(420, 11);
      const manual = await t.waitUntil('the Software manual did not open', (s) =>
        s.count(...textRow(1), CYAN) > 200 && s.count(0, 16, 639, 327, WHITE) > 3000 && s.differences(desktop) > 3000);
      const mouse = t.page.mouse;
      await mouse.move(...t.lastShot.point(200, 60));
      await mouse.down();
      await t.page.waitForTimeout(50);
      await mouse.move(...t.lastShot.point(200, 300), { steps: 5 });
      await t.page.waitForTimeout(50);
      await mouse.up();
      const paged = await t.waitUntil('dragging in the manual did not page it', (s) =>
        s.differences(manual) > 1000 && s.count(...textRow(1), CYAN) > 200);
      // The wheel: one notch of 100 pixels down, then ten deltas of 10 pixels up,
      // which add up to one notch back.
      await mouse.move(...t.lastShot.point(320, 200));
      await mouse.wheel(0, 100);
      const wheeled = await t.waitUntil('a notch of the wheel did not scroll the manual', (s) => s.differences(paged) > 500);
      for (let i = 0; i < 10; i++) await mouse.wheel(0, -10);
      await t.waitUntil('ten deltas of 10 pixels did not make one notch', (s) =>
        s.differences(paged) === 0 && s.differences(wheeled) > 500);
      // A click on [HERE] closes it; the desktop comes back without the first hints.
      await t.click(424, 3);
      await t.waitUntil('a click on [HERE] did not close the manual', (s) => s.differences(desktop, 0, 0, 639, 300) === 0);
    },
  },

  {
    name: "the browser's own keys and chords reach the browser; the program's do not",
    async run(t) {
      await t.start();
      await t.toDesktop();
      // In a manual, where keys other than paging and Esc are dropped. Each chord is
      // dispatched to the page; the browser acts on it unless the page prevented that.
      await t.chooseMenu(420, 11);
      await t.waitUntil('the Software manual did not open', (s) => s.count(...textRow(1), CYAN) > 200);
      const CHORDS = [
        // the program's keys, which a browser would act on
        ['Tab', false], ['Shift+Tab', false], ['Backspace', false], ['ArrowUp', false], ['ArrowLeft', false],
        ['Home', false], ['End', false], ['PageUp', false], ['PageDown', false], ['Insert', false],
        ['Delete', false], ['Space', false], ['Enter', false], ['F2', false], ['F3', false], ['F4', false],
        ['F5', false], ['F8', false], ['Alt+Enter', false], ['Alt+Numpad1', false], ['Control+V', false],
        ['Control+C', false], ['Control+Z', false], ['Control+Y', false], ['Control+Shift+Z', false],
        ['a', false], ['Shift+/', false],
        // the browser's
        ['F1', true], ['F6', true], ['F7', true], ['F10', true], ['F11', true], ['F12', true],
        ['Control+R', true], ['Control+L', true], ['Control+F', true], ['Control+P', true], ['Control+S', true],
        ['Control+D', true], ['Control+T', true], ['Control+Shift+V', true], ['Control+=', true],
        ['Control+-', true], ['Alt+D', true], ['Alt+ArrowLeft', true], ['Alt+ArrowRight', true], ['Meta+A', true],
        // last: Esc leaves the manual
        ['Escape', false],
      ];
      const wrong = await t.page.evaluate((chords) => {
        const KEYS = { Space: [' ', 'Space'], Enter: ['Enter', 'Enter'], Tab: ['Tab', 'Tab'], '/': ['?', 'Slash'],
                       '=': ['=', 'Equal'], '-': ['-', 'Minus'], Numpad1: ['1', 'Numpad1'] };
        const result = [];
        for (const [chord, through] of chords) {
          const parts = chord.split('+');
          const name = parts.pop();
          const [key, code] = KEYS[name] || (name.length === 1 ? [name, 'Key' + name.toUpperCase()] : [name, name]);
          const shift = parts.includes('Shift'), ctrl = parts.includes('Control'), alt = parts.includes('Alt');
          const event = new KeyboardEvent('keydown', {
            key: ctrl || alt ? key.toLowerCase() : shift && key.length === 1 ? key.toUpperCase() : key, code,
            shiftKey: shift, ctrlKey: ctrl, altKey: alt, metaKey: parts.includes('Meta'), bubbles: true, cancelable: true,
          });
          const reached = document.getElementById('screen').dispatchEvent(event);
          window.dispatchEvent(new KeyboardEvent('keyup', { key: event.key, code, bubbles: true }));
          if (alt) window.dispatchEvent(new KeyboardEvent('keyup', { key: 'Alt', code: 'AltLeft', bubbles: true }));
          if (reached !== through) result.push(`${chord} ${reached ? 'reached' : 'did not reach'} the browser`);
        }
        // Ctrl+wheel (and a touchpad's pinch) zooms the page; a plain wheel is the program's.
        for (const [ctrlKey, through] of [[true, true], [false, false]]) {
          const wheel = new WheelEvent('wheel', { deltaY: 1, ctrlKey, bubbles: true, cancelable: true });
          const reached = document.getElementById('screen').dispatchEvent(wheel);
          if (reached !== through) result.push(`${ctrlKey ? 'Ctrl+' : ''}wheel ${reached ? 'reached' : 'did not reach'} the browser`);
        }
        return result;
      }, CHORDS);
      if (wrong.length > 0) fail(wrong.join('; '));
      // The program read the keys all the while: Esc has closed the manual.
      await t.waitUntil('Esc did not close the manual after the chords', desktopShown);
    },
  },

  {
    name: 'in full screen the first Esc reaches the program',
    init: () => {
      window.keysLocked = [];
      if (navigator.keyboard && navigator.keyboard.lock) {
        const lock = navigator.keyboard.lock.bind(navigator.keyboard);
        navigator.keyboard.lock = (keys) => {
          window.keysLocked.push(keys);
          return lock(keys);
        };
      }
    },
    async run(t) {
      await t.start();
      await t.toDesktop();
      await t.page.keyboard.press('Alt+Enter');
      await t.waitForEvaluation('Alt+Enter did not hold Esc in full screen', () => document.fullscreenElement !== null &&
        window.keysLocked.some((keys) => JSON.stringify(keys) === '["Escape"]'));
      await t.openEditor();
      if (!(await t.page.evaluate(() => document.fullscreenElement !== null))) fail('Esc left full screen');
    },
  },

  {
    name: 'Ctrl+V pastes into the equations and Ctrl+C copies them',
    context: { permissions: ['clipboard-read', 'clipboard-write'] },
    async run(t) {
      await t.start();
      await t.toDesktop();
      const editor = await t.openEditor();
      // Line breaks of every kind become Enter; a character code page 437 lacks (the
      // euro sign) and control codes (a tab) are dropped.
      await t.page.evaluate(() => navigator.clipboard.writeText('Y=2*X\u20ac\r\nZ\t=1\n'));
      await t.page.keyboard.press('Control+V');
      await t.waitUntil('Ctrl+V pasted nothing', (s) => s.differences(editor, 0, 301, 639, 349) > 20);
      await t.page.evaluate(() => navigator.clipboard.writeText(''));
      await t.page.keyboard.press('Control+C');
      await t.waitUntil('Ctrl+C gave no report', reportShown);
      const copied = await t.page.evaluate(() => navigator.clipboard.readText());
      if (copied !== 'Y=2*X\nZ=1\nY=X') fail(`Ctrl+C copied ${JSON.stringify(copied)}`);
    },
  },

  {
    name: 'F8 copies a link that opens the same desktop in a fresh page',
    context: { permissions: ['clipboard-read', 'clipboard-write'] },
    async run(t, made, browser) {
      await t.start();
      await t.toDesktop();
      await t.chooseMenu(40, 19);
      await t.waitUntil('Throwing Ex. did not load', throwingShown);
      await t.page.keyboard.press('a');
      await t.waitUntil('a key on the example opened no editor', (s) => s.count(150, 300, 500, 325, CYAN) > 100);
      await t.page.keyboard.press('F8');
      await t.waitUntil('F8 gave no report', reportShown);
      const link = await t.page.evaluate(() => navigator.clipboard.readText());
      if (!link.startsWith(url + '#desktop=') || !/^[A-Za-z0-9_-]+$/.test(link.slice(url.length + 9))) {
        fail(`F8 copied ${JSON.stringify(link.slice(0, 80))}`);
      }
      await t.page.keyboard.press('Escape');
      const original = await t.waitUntil('Esc did not close the editor', (s) => throwingShown(s) &&
        s.count(150, 300, 500, 325, CYAN) === 0 && !reportShown(s));
      const fresh = await Session.open(browser);
      try {
        await fresh.start(link);
        await fresh.page.keyboard.press('Space');
        const opened = await fresh.waitUntil('the link did not open the desktop', throwingShown);
        const differences = opened.differences(original);
        if (differences > 0) fail(`the linked desktop differs from the original in ${differences} pixels`);
        if (fresh.errors.length > 0) fail(`the linked page reported errors: ${fresh.errors.join('; ')}`);
      } finally {
        await fresh.close();
      }
    },
  },

  {
    name: 'a damaged link is reported and the usual desktop shown',
    expectedErrors: /cannot open desktop-link\.qvx: the link is damaged/,
    async run(t) {
      const reported = t.page.waitForEvent('console', { predicate: (m) => /the link is damaged/.test(m.text()),
                                                        timeout: PATIENCE_MS });
      await t.start(url + '#desktop=AAAA_not-deflate');
      await t.toDesktop();
      await reported;
    },
  },

  {
    name: 'a changed desktop is kept: leaving asks first and a reload brings it back; a link comes first',
    async run(t) {
      const questions = [];
      t.page.on('dialog', (dialog) => {
        questions.push(dialog.type());
        dialog.accept();
      });
      const leaveAsks = () => t.page.evaluate(() => {
        const event = new Event('beforeunload', { cancelable: true });
        window.dispatchEvent(event);
        return event.defaultPrevented;
      });
      const stored = () => t.page.evaluate(() => localStorage.getItem('quorvantix.desktop'));
      // A fresh context: its storage starts empty, and an untouched desktop does not ask.
      await t.start();
      await t.toDesktop();
      if (await leaveAsks()) fail('leaving an untouched desktop asks first');
      // Add graph: the stored desktop holds graph 1, and leaving asks.
      await t.chooseMenu(136, 19);
      const changed = await t.waitUntil('Add graph drew no graph 1', (s) => s.colour(30, 30) === WHITE);
      if (!/^graph 1 /m.test((await stored()) || '')) fail('the added graph was not kept in local storage');
      await t.page.reload();
      if (questions.join() !== 'beforeunload') fail(`leaving the changed desktop asked ${JSON.stringify(questions)}`);
      await t.page.waitForSelector('#screen:not([hidden])', { timeout: PATIENCE_MS });
      await t.waitUntil('the set-up screen did not appear after the reload', setUpShown);
      await t.page.keyboard.press('Space');
      const restored = await t.waitUntil('the reload did not bring the desktop back', (s) => s.colour(30, 30) === WHITE);
      if (restored.differences(changed) !== 0) {
        fail(`the restored desktop differs from the one left in ${restored.differences(changed)} pixels`);
      }
      if (await leaveAsks()) fail('leaving the restored desktop unchanged asks first');
      // A #desktop= link opens its own desktop, not the one kept.
      const text = fs.readFileSync(path.join(EXAMPLES, 'throwing.qvx'));
      const link = url + '#desktop=' + zlib.deflateRawSync(text).toString('base64url');
      await t.page.goto('about:blank');
      await t.start(link);
      await t.page.keyboard.press('Space');
      await t.waitUntil('the link did not open its desktop over the kept one', throwingShown);
    },
  },

  {
    name: 'a damaged stored desktop gives the usual desktop and one line on the console',
    expectedErrors: /cannot open the kept desktop: line 1/,
    async run(t) {
      const lines = [];
      t.page.on('console', (message) => {
        if (message.type() === 'error' && /quorvantix:/.test(message.text())) lines.push(message.text());
      });
      await t.start();
      await t.page.evaluate(() => localStorage.setItem('quorvantix.desktop', 'Quorvantix desktop 9\n'));
      await t.page.reload();
      await t.page.waitForSelector('#screen:not([hidden])', { timeout: PATIENCE_MS });
      await t.waitUntil('the set-up screen did not appear after the reload', setUpShown);
      await t.page.keyboard.press('Space');
      await t.waitUntil('a damaged stored desktop did not give the usual desktop and its hints', (s) =>
        desktopShown(s) && s.colour(30, 30) === BLACK && s.count(...textRow(40), WHITE) > 100);
      if (lines.length !== 1 || !/cannot open the kept desktop: line 1/.test(lines[0])) {
        fail(`the console said ${JSON.stringify(lines)} about the damaged desktop`);
      }
    },
  },

  {
    name: 'on a touch screen the touch keys and the on-screen keyboard type, and a tap is a click',
    viewport: { width: 390, height: 844 },
    context: PHONE,
    async run(t) {
      // At 5 steps a second a run takes 20 s, long enough to tap during it.
      await t.start(url + '?steps-per-second=5');
      await t.shoot();
      await t.tap(320, 175);
      const desktop = await t.waitUntil('a tap did not lead to the desktop', desktopShown);
      await t.page.tap('#touch-keys [data-code=Escape]');
      const editor = await t.waitUntil('the Esc touch key opened no editor', (s) => editorShown(s) && plotting(s) === false);
      await t.page.tap('#touch-keyboard');
      await t.waitForEvaluation('the Keyboard key did not focus the typing box', () =>
        document.activeElement && document.activeElement.id === 'touch-input');
      // What the on-screen keyboard types, then its Backspace and Enter: "Y=2*X" on a
      // line before "Y=X".
      await t.page.keyboard.insertText('Y=2*X3');
      await t.waitUntil('the on-screen keyboard typed nothing', (s) => s.differences(editor, 0, 301, 639, 349) > 20);
      const typed = await t.shoot();
      await t.page.keyboard.press('Backspace');
      const erased = await t.waitUntil('Backspace on the on-screen keyboard removed nothing', (s) =>
        s.differences(typed, 0, 301, 639, 349) > 0);
      await t.page.keyboard.press('Enter');
      await t.waitUntil('Enter on the on-screen keyboard started no line', (s) =>
        s.count(0, 312, 100, 319, WHITE) > 10 && s.differences(erased, 0, 301, 639, 349) > 20);
      if (await t.page.evaluate(() => document.getElementById('touch-input').value !== '')) {
        fail('the typing box kept what was typed');
      }
      // Tab from the touch keys plots; a tap during the run halts it long before its
      // end (Y=X's point of step 95 is not drawn), and the editor that opens does not
      // take that tap to plot again; a tap in the editor plots.
      await t.page.tap('#touch-keys [data-code=Tab]');
      await t.waitUntil('the Tab touch key did not plot', plotting);
      await t.tap(300, 150);
      await t.waitUntil('a tap during the plot did not halt it', (s) =>
        !plotting(s) && editorShown(s) && s.colour(...diagonalAt(95)) === BLACK);
      await t.page.waitForTimeout(500);
      if (plotting(await t.shoot())) fail('the tap that halted the plot started it again');
      await t.tap(300, 150);
      await t.waitUntil('a tap in the editor did not plot', plotting);
      if (desktop.picture.y + desktop.picture.height > (await t.page.evaluate(() =>
        document.getElementById('touch-keys').getBoundingClientRect().top)) + 0.01) {
        fail('the touch keys cover the picture');
      }
    },
  },

  {
    name: 'after one visit the page opens with no network',
    async run(t) {
      await t.start();
      await t.waitForEvaluation('the service worker did not take the page', () =>
        navigator.serviceWorker.controller !== null);
      const caches = await t.page.evaluate(async () => {
        const names = await window.caches.keys();
        const kept = names.length === 1 ? (await (await window.caches.open(names[0])).keys()).map((r) => r.url) : [];
        return { names, kept };
      });
      if (caches.names.length !== 1 || !/^quorvantix-[0-9a-f]{16}$/.test(caches.names[0]) ||
          !['quorvantix.js', 'quorvantix.wasm', 'index.html'].every((f) => caches.kept.some((u) => u.endsWith('/' + f)))) {
        fail(`the page's cache is ${JSON.stringify(caches)}`);
      }
      const devtools = await t.context.newCDPSession(t.page);
      await devtools.send('Network.enable');
      await devtools.send('Network.emulateNetworkConditions',
                          { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
      await t.page.reload();
      await t.page.waitForSelector('#screen:not([hidden])', { timeout: PATIENCE_MS });
      t.picture = await t.canvasPicture();
      await t.waitUntil('the set-up screen did not appear offline', setUpShown);
      await t.toDesktop();
    },
  },

  {
    name: 'a page that cannot run says why: opened from the disk, or without WebAssembly',
    async run(t, made, browser) {
      // The site folder holds the page's files and nothing else.
      const allowed = ['index.html', 'quorvantix.js', 'quorvantix.wasm', 'manifest.webmanifest', 'sw.js',
                       'favicon.png', 'icon-192.png', 'icon-512.png'];
      const others = fs.readdirSync(siteDir).filter((name) => !allowed.includes(name));
      if (others.length > 0) fail(`the site folder also holds ${others.join(', ')}`);
      const notices = [];
      await t.page.goto('file://' + path.join(fs.realpathSync(siteDir), 'index.html'));
      notices.push([await t.page.textContent('#unavailable'), /must be served.*python3 -m http\.server/s]);
      const noWasm = await Session.open(browser, { init: () => { delete window.WebAssembly; } });
      try {
        await noWasm.page.goto(url);
        notices.push([await noWasm.page.textContent('#unavailable'), /cannot run WebAssembly/]);
        for (const page of [t.page, noWasm.page]) {
          if (!(await page.isVisible('#unavailable')) || (await page.isVisible('#loading')) ||
              (await page.isVisible('#restart'))) {
            fail(`${page.url()}: the notice is not shown alone`);
          }
        }
      } finally {
        await noWasm.close();
      }
      for (const [text, expected] of notices) if (!expected.test(text)) fail(`the page says "${text.trim()}"`);
    },
  },

  {
    name: 'File -> Exit ends the program and the page offers to start again',
    async run(t) {
      await t.start();
      await t.toDesktop();
      await t.chooseMenu(40, 75);
      await t.page.waitForSelector('#ended:not([hidden])', { timeout: PATIENCE_MS });
      if (!(await t.page.isHidden('#screen'))) fail('the screen is still shown after Exit');
      const endText = await t.page.textContent('#ended');
      if (!/has ended/.test(endText)) fail(`the end page says "${endText.trim()}"`);
      await t.page.click('#restart');
      await t.page.waitForSelector('#screen:not([hidden])', { timeout: PATIENCE_MS });
      t.picture = await t.canvasPicture();
      await t.waitUntil('Start again did not show the set-up screen', setUpShown);
    },
  },

  {
    name: 'without a pointing device the question is asked, and Yes ends the program',
    init: () => {
      const matchMedia = window.matchMedia.bind(window);
      window.matchMedia = (query) => query === '(any-pointer: none)' ? { matches: true, media: query } : matchMedia(query);
    },
    async run(t) {
      const questions = [];
      t.page.on('dialog', (dialog) => {
        questions.push(dialog.message());
        dialog.accept();
      });
      await t.page.goto(url);
      await t.page.waitForSelector('#ended:not([hidden])', { timeout: PATIENCE_MS });
      if (questions.length !== 1 || !/Mouse not present.*End program\?/s.test(questions[0])) {
        fail(`the questions asked without a pointer: ${JSON.stringify(questions)}`);
      }
    },
  },
];

// ---- The run -----------------------------------------------------------------------

async function main() {
  const isRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  const browser = await chromium.launch({
    executablePath: findChromium(),
    // Chromium refuses to start as root inside its sandbox; users are not root.
    chromiumSandbox: !isRoot,
    // A closed network: no background connections, updates or sync.
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  const chosen = new RegExp(process.env.QUORVANTIX_WEB_CASES || '');
  const failed = [];
  try {
    for (const testCase of CASES.filter((c) => chosen.test(c.name))) {
      const t = await Session.open(browser, testCase);
      const made = [];
      const started = Date.now();
      try {
        await testCase.run(t, made, browser);
        if (t.errors.length > 0) fail(`the page reported errors: ${t.errors.join('; ')}`);
        console.log(`ok   ${testCase.name} (${Date.now() - started} ms)`);
      } catch (error) {
        failed.push(testCase.name);
        console.error(`FAIL ${testCase.name}: ${error.message.split('\n')[0]}`);
        if (t.lastShot) {
          const kept = path.join(os.tmpdir(), `quorvantix-web-failure-${failed.length}.png`);
          fs.writeFileSync(kept, t.lastShot.png);
          console.error(`     last screenshot: ${kept}`);
        }
        if (t.errors.length > 0) console.error(`     page errors: ${t.errors.join('; ')}`);
      } finally {
        for (const file of made) fs.rmSync(file, { force: true });
        await t.close();
      }
    }
  } finally {
    await browser.close();
  }
  return failed;
}

main().then(
    (failed) => {
      if (failed.length === 0) {
        console.log('PASS (web page)');
      } else {
        console.error(`FAIL (web page): ${failed.join('; ')}`);
        process.exit(1);
      }
    },
    (error) => {
      console.error(`FAIL (web page): ${error.message}`);
      process.exit(1);
    });
