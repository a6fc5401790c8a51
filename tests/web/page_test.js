// The browser edition in headless Chromium, driven through the DevTools protocol
// (playwright-core, pointed at the system's Chromium: no browser download). Checked on
// real screenshots of the page at the centres of logical pixels, as the window's
// end-to-end tests do: the set-up screen, a key to the desktop, Esc and Tab plotting
// Y=X at its pace (then with a tone at each step), an error and the restart after it,
// F2's download of the desktop and F4's of the picture, F5's recording of Y=X offered as
// a GIF and a CSV and read back, the throwing example chosen
// with the mouse and in flight, a resize, a manual opened, paged and closed, F3's file
// picker cancelled (a report) and then opening the saved desktop, File -> Exit with the page's
// offer to start again, and the question asked on a machine without a pointing device.
//
// usage: node page_test.js URL MODULES-DIR [SCREENSHOT-OF-THE-THROWING-EXAMPLE.png]
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { createRequire } = require('module');
const { execFileSync } = require('child_process');

const [url, modulesDir, examplePicture] = process.argv.slice(2);
if (!url || !modulesDir) {
  console.error('usage: node page_test.js URL MODULES-DIR [PICTURE.png]');
  process.exit(2);
}
const { chromium } = createRequire(path.join(modulesDir, 'package.json'))('playwright-core');

// Generous waits: the test must pass on a machine busy with other work.
const PATIENCE_MS = 20000;
const VIEWPORT = { width: 1200, height: 800 };  // wider than 4:3: bands left and right
const WHITE = 'FFFFFF', CYAN = '55FFFF', BLACK = '000000';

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

// A screenshot of the page, read at the centres of logical pixels through the
// canvas's place on the page.
class Shot {
  constructor(png, picture) {
    this.png = png;
    this.image = decodePng(png);
    this.picture = picture;
  }
  point(x, y) {
    const p = this.picture;
    return [p.x + Math.floor((x + 0.5) * p.width / 640), p.y + Math.floor((y + 0.5) * p.height / 350)];
  }
  colourAtPagePixel(px, py) {
    const { width, channels, pixels } = this.image;
    const i = (py * width + px) * channels;
    return [pixels[i], pixels[i + 1], pixels[i + 2]].map((v) => v.toString(16).padStart(2, '0')).join('')
        .toUpperCase();
  }
  colour(x, y) {
    return this.colourAtPagePixel(...this.point(x, y));
  }
  // How many logical pixels of the rectangle (corners included) show the colour.
  count(x1, y1, x2, y2, colour) {
    let n = 0;
    for (let y = y1; y <= y2; y++) {
      for (let x = x1; x <= x2; x++) if (this.colour(x, y) === colour) n++;
    }
    return n;
  }
  // Logical pixels that differ from another screenshot.
  differences(other) {
    let n = 0;
    for (let y = 0; y < 350; y++) {
      for (let x = 0; x < 640; x++) if (this.colour(x, y) !== other.colour(x, y)) n++;
    }
    return n;
  }
}

function textRow(row) {
  return [0, 8 * (row - 1), 639, 8 * row - 1];
}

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
  const pageErrors = [];
  let lastShot = null;
  try {
    const page = await browser.newPage({ viewport: VIEWPORT });
    // Every tone the page schedules, with the audio clock when it was scheduled.
    await page.addInitScript(() => {
      // Every picture the page puts on its canvas.
      window.presents = 0;
      const putImageData = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function(...args) {
        window.presents++;
        return putImageData.apply(this, args);
      };
      window.scheduledTones = [];
      const createOscillator = AudioContext.prototype.createOscillator;
      AudioContext.prototype.createOscillator = function() {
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
    });
    page.on('pageerror', (error) => pageErrors.push(error.message));
    page.on('console', (message) => {
      if (message.type() === 'error' && !/favicon/.test(message.text())) pageErrors.push(message.text());
    });

    const canvasPicture = async () => page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height };
    });
    let picture = null;
    const shoot = async () => {
      lastShot = new Shot(await page.screenshot(), picture);
      return lastShot;
    };
    const waitUntil = async (what, check, patience = PATIENCE_MS) => {
      const deadline = Date.now() + patience;
      for (;;) {
        const shot = await shoot();
        if (check(shot)) return shot;
        if (Date.now() > deadline) fail(what);
        await page.waitForTimeout(100);
      }
    };
    const click = async (x, y) => {
      await page.mouse.move(...lastShot.point(x, y));
      await page.mouse.down();
      await page.waitForTimeout(50);
      await page.mouse.up();
    };
    // Presses on a menu title, moves down its column and releases on the item.
    const chooseMenu = async (titleX, itemY) => {
      await page.mouse.move(...lastShot.point(titleX, 3));
      await page.mouse.down();
      for (const y of [4, itemY]) {
        await page.waitForTimeout(50);
        await page.mouse.move(...lastShot.point(titleX, y), { steps: 4 });
      }
      await page.waitForTimeout(50);
      await page.mouse.up();
    };

    // The set-up screen: the four cyan rows of the product lines, empty rows between.
    // Its time is read in the page, from navigation start to the first frame showing it.
    await page.goto(url);
    const setUpMs = await page.evaluate(() => new Promise((resolve) => {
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
    picture = await canvasPicture();
    const keysLine = await page.evaluate(() => document.getElementById('keys').offsetHeight);
    const expectedWidth = Math.floor((VIEWPORT.height - keysLine) * 4 / 3);
    if (picture.height !== VIEWPORT.height - keysLine || picture.width !== expectedWidth ||
        picture.x !== Math.floor((VIEWPORT.width - expectedWidth) / 2)) {
      fail(`the canvas is not the centred 4:3 picture: ${JSON.stringify(picture)}`);
    }
    const setUp = await waitUntil('the set-up screen did not appear', (s) =>
      [16, 18, 20, 22].every((r) => s.count(...textRow(r), CYAN) > 40) &&
      [17, 19, 21].every((r) => s.count(...textRow(r), CYAN) === 0));
    // Crisp pixels: the band left of the picture is black page, and a glyph's cyan
    // meets black with no blended colour between them on the real screenshot.
    const row16 = setUp.point(0, 8 * 15);
    let blended = 0;
    for (let px = Math.ceil(picture.x); px < picture.x + picture.width; px++) {
      const c = setUp.colourAtPagePixel(px, row16[1] + 2);
      if (c !== CYAN && c !== BLACK) blended++;
    }
    if (blended > 0) fail(`${blended} page pixels of a text row are neither cyan nor black: the picture is smoothed`);
    console.log(`set-up screen shown ${Math.round(setUpMs)} ms after navigation start`);

    // A key: the desktop with the menu bar's cyan titles and graph O's white axes.
    await page.keyboard.press('Space');
    const axisPoints = [];
    for (const x of [100, 150, 200, 250, 300, 350, 400, 449]) axisPoints.push([x, 225]);
    for (const y of [26, 75, 125, 175, 224]) axisPoints.push([100, y]);
    await waitUntil('the desktop with graph O did not appear', (s) =>
      axisPoints.every(([x, y]) => s.colour(x, y) === WHITE) && s.colour(275, 125) === BLACK &&
      s.count(...textRow(1), CYAN) > 100 && s.count(...textRow(18), CYAN) === 0);

    // Graph O held still by its origin for three seconds: the page puts no picture
    // on the canvas that equals the one there and its main thread is nearly idle,
    // while the graph is shown at the pointer. Then it is put back where it was.
    {
      const cdp = await page.context().newCDPSession(page);
      await cdp.send('Performance.enable');
      const busySeconds = async () =>
        (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
      await page.mouse.move(...lastShot.point(100, 225));
      await page.mouse.down();
      await page.mouse.move(...lastShot.point(150, 245), { steps: 4 });
      await waitUntil('graph O is not shown at the pointer while its origin is held', (s) =>
        s.colour(400, 245) === WHITE && s.colour(150, 150) === WHITE && s.colour(300, 225) === BLACK);
      const presentsBefore = await page.evaluate(() => window.presents);
      const busyBefore = await busySeconds();
      const heldAt = Date.now();
      await page.waitForTimeout(3000);
      const heldSeconds = (Date.now() - heldAt) / 1000;
      const busy = (await busySeconds()) - busyBefore;
      const presents = (await page.evaluate(() => window.presents)) - presentsBefore;
      const shot = await shoot();
      if (!(shot.colour(400, 245) === WHITE && shot.colour(150, 150) === WHITE)) {
        fail('graph O was no longer shown after it was held still');
      }
      const percent = (100 * busy / heldSeconds).toFixed(1);
      console.log(`graph O held still for ${heldSeconds.toFixed(1)} s: ${presents} pictures put, ` +
                  `the page's main thread busy ${percent} % of the time`);
      // A busy poll puts about 50 pictures a second and keeps the thread busy; the
      // limits are far from that, so a busy machine cannot fail them.
      if (presents > 5) fail(`${presents} pictures were put while graph O was held still`);
      if (busy > 0.25 * heldSeconds) fail(`the page was busy ${percent} % of the time while graph O was held still`);
      await page.mouse.move(...lastShot.point(100, 225), { steps: 4 });
      await page.waitForTimeout(100);
      await page.mouse.up();
      await waitUntil('graph O did not go back to its place', (s) =>
        axisPoints.every(([x, y]) => s.colour(x, y) === WHITE) && s.colour(400, 245) === BLACK);
      await cdp.detach();
    }

    // Esc opens the editor with "Y=X", Tab plots it from (100, 225) to (450, 25).
    await page.keyboard.press('Escape');
    await waitUntil('Esc on the desktop opened no editor', (s) => s.count(0, 301, 639, 349, CYAN) > 200);
    // The run steps 40 times a second: its 101 steps take 2.5 s. One second after Tab
    // it is still plotting ("Plotting..." at the right of the top row), read from the
    // canvas at that moment; it is over within 15 s, the whole diagonal drawn.
    const plotting = (s) => s.count(384, 0, 623, 7, WHITE) > 40;
    await page.keyboard.press('Tab');
    const tabAt = Date.now();
    const statusAfterOneSecond = await page.evaluate(() => new Promise((resolve) => setTimeout(() => {
      const data = document.getElementById('screen').getContext('2d').getImageData(384, 0, 240, 8).data;
      let n = 0;
      for (let i = 0; i < data.length; i += 4) if (data[i] === 0xFF && data[i + 1] === 0xFF && data[i + 2] === 0xFF) n++;
      resolve(n);
    }, 1000)));
    if (statusAfterOneSecond <= 40) fail('the plot of Y=X was no longer running 1 s after Tab');
    const diagonal = [10, 30, 50, 70, 90].map((x) => [100 + Math.floor(x * 7 / 2), 225 - 2 * x]);
    await waitUntil('the plot of Y=X was not over 15 s after Tab', (s) =>
      !plotting(s) && diagonal.every(([x, y]) => s.colour(x, y) === WHITE), 15000);
    console.log(`the plot of Y=X ended ${Date.now() - tabAt} ms after Tab (101 steps at 40 a second)`);
    // With a tone at every step ("Y=X:sound=440"): square waves of 440 Hz and half a clock tick, each
    // let in only when less than the lookahead (four 512-sample buffers at 44100 Hz)
    // is still to play, never overlapping the one before.
    // The ":" typed as Alt + keypad 5, 8.
    await page.keyboard.press('End');
    await page.keyboard.down('Alt');
    await page.keyboard.press('Numpad5');
    await page.keyboard.press('Numpad8');
    await page.keyboard.up('Alt');
    await page.keyboard.type('sound=440');
    await page.keyboard.press('Tab');
    const tones = await page.evaluate((patience) => new Promise((resolve) => {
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
    console.log(`${tones.length} tones, ${gaps} gaps between them`);
    await waitUntil('the run with sound did not end', (s) => !plotting(s) && s.count(0, 301, 639, 349, CYAN) > 200);

    // A literal beyond single precision: the error report, and after a key the main
    // loop's restart (an exception thrown after the program has given the browser
    // its turn) back to the desktop.
    await page.keyboard.press('End');
    await page.keyboard.type('+' + '9'.repeat(40));
    await page.keyboard.press('Tab');
    await waitUntil('the overflow was not reported', (s) => s.count(0, 12, 60, 47, WHITE) > 150);
    await page.keyboard.press('Space');
    await waitUntil('the main loop did not restart to the desktop', (s) =>
      s.colour(275, 125) === BLACK && axisPoints.every(([x, y]) => s.colour(x, y) === WHITE) &&
      s.count(0, 12, 60, 47, WHITE) === 0 && s.count(0, 301, 639, 349, CYAN) < 200);

    // In the editor, F4: a download of the screen as a 1280 x 960 PNG under the time's
    // name, each of its pixels the screen pixel under its centre.
    await page.keyboard.press('Escape');
    const desktop = await waitUntil('Esc on the desktop opened no editor', (s) =>
      s.count(0, 301, 639, 349, CYAN) > 200 && axisPoints.every(([x, y]) => s.colour(x, y) === WHITE));
    const [pictureDownload] = await Promise.all([page.waitForEvent('download', { timeout: PATIENCE_MS }),
                                                 page.keyboard.press('F4')]);
    if (!/^quorvantix-\d{8}-\d{6}\.png$/.test(pictureDownload.suggestedFilename())) {
      fail(`the picture was offered as ${pictureDownload.suggestedFilename()}`);
    }
    const savedPicture = decodePng(fs.readFileSync(await pictureDownload.path()));
    if (savedPicture.width !== 1280 || savedPicture.height !== 960) {
      fail(`the picture is ${savedPicture.width} x ${savedPicture.height}`);
    }
    let pictureDifferences = 0;
    for (let y = 0; y < 960; y += 7) {
      for (let x = 0; x < 1280; x += 5) {
        const i = (y * 1280 + x) * savedPicture.channels;
        const colour = [0, 1, 2].map((k) => savedPicture.pixels[i + k].toString(16).padStart(2, '0')).join('')
            .toUpperCase();
        if (colour !== desktop.colour(Math.floor(x / 2), Math.floor((2 * y + 1) * 350 / 1920))) pictureDifferences++;
      }
    }
    if (pictureDifferences > 0) fail(`${pictureDifferences} sampled pixels of the picture differ from the screen`);
    // F2 and Enter on the offered name: a download of the desktop file.
    await page.keyboard.press('F2');
    await page.waitForTimeout(300);
    const [desktopDownload] = await Promise.all([page.waitForEvent('download', { timeout: PATIENCE_MS }),
                                                 page.keyboard.press('Enter')]);
    const savedDesktop = fs.readFileSync(await desktopDownload.path(), 'latin1');
    if (!savedDesktop.startsWith('Quorvantix desktop 1')) {
      fail(`the saved desktop begins ${JSON.stringify(savedDesktop.slice(0, 40))}`);
    }
    const savedDesktopFile = path.join(os.tmpdir(), `quorvantix-web-${process.pid}-${desktopDownload.suggestedFilename()}`);
    fs.writeFileSync(savedDesktopFile, savedDesktop, 'latin1');
    // F5 on Y=X (with its tone): the run recorded, offered as a GIF and a CSV download under one name.
    // Chromium's own decoder reads the GIF: a frame for each of the 102 steps and one
    // for the end, delays that add up to the run's time, the last frame equal to F4's
    // picture taken right after; the table has a row for each step, X from 0 to 101.
    // The line under the picture names the keys.
    const keysText = await page.textContent('#keys');
    if (keysText !== 'Quorvantix \u2014 F2 save \u00b7 F3 open \u00b7 F4 picture \u00b7 F5 record') {
      fail(`the line under the picture says "${keysText}"`);
    }
    await page.keyboard.press('End');
    for (let i = 0; i < 41; i++) await page.keyboard.press('Backspace');
    const recorded = [];
    const takeDownload = (download) => recorded.push(download);
    page.on('download', takeDownload);
    await page.keyboard.press('F5');
    for (const deadline = Date.now() + PATIENCE_MS; recorded.length < 2; await page.waitForTimeout(100)) {
      if (Date.now() > deadline) fail(`F5 offered ${recorded.length} downloads`);
    }
    page.off('download', takeDownload);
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
    await waitUntil('the recording was not reported', (s) => s.count(...textRow(41), WHITE) > 200);
    await page.keyboard.press('F10');
    const [afterRecording] = await Promise.all([page.waitForEvent('download', { timeout: PATIENCE_MS }),
                                                page.keyboard.press('F4')]);
    const pictureAfter = decodePng(fs.readFileSync(await afterRecording.path()));
    const gifBytes = fs.readFileSync(await gifDownload.path()).toString('base64');
    const animation = await page.evaluate(async (base64) => {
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
    if (animation.frames !== 103 || animation.durations.some((d) => d < 2) ||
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
    console.log(`recorded ${gifDownload.suggestedFilename()}: ${animation.frames} frames, ${totalHundredths} hundredths`);

    await page.keyboard.press('Escape');
    await waitUntil('Esc did not close the editor after the save', (s) =>
      s.count(0, 301, 639, 349, CYAN) < 200 && axisPoints.every(([x, y]) => s.colour(x, y) === WHITE));

    // File -> Throwing Ex. with the mouse: graph O at (50, 250), 550 pixels long, the hill.
    await chooseMenu(40, 19);
    const example = await waitUntil('Throwing Ex. did not load', (s) =>
      [[50, 250], [599, 250], [50, 59]].every(([x, y]) => s.colour(x, y) === WHITE) &&
      s.count(150, 175, 500, 249, WHITE) > 2000);
    // Plotted, the ball flies above the hill's left part for about 3 s of its run.
    await page.keyboard.press('a');
    await page.waitForTimeout(300);
    await page.keyboard.press('Tab');
    const skyBefore = example.count(52, 60, 148, 240, WHITE);
    await waitUntil('no ball face appeared in flight', (s) =>
      s.count(52, 60, 148, 240, WHITE) > skyBefore && s.count(384, 0, 623, 7, WHITE) > 40, 8000);
    if (examplePicture) {
      // For the picture, the ball well up in the air.
      await page.waitForTimeout(1200);
      fs.writeFileSync(examplePicture, (await shoot()).png);
    }
    await page.keyboard.press('Escape');
    await waitUntil('a key did not halt the plot', (s) => s.count(0, 301, 639, 349, CYAN) > 200);
    await page.keyboard.press('Escape');
    await waitUntil('Esc did not return to the desktop', (s) =>
      s.colour(50, 250) === WHITE && s.count(0, 301, 639, 349, CYAN) < 200);

    // A taller page: the picture moves between bands above and below, and the
    // pointer still lands on the pixels aimed at.
    await page.setViewportSize({ width: 900, height: 900 });
    const taller = { x: 0, y: Math.floor((900 - keysLine - 675) / 2), width: 900, height: 675 };
    for (let tries = 0; JSON.stringify(await canvasPicture()) !== JSON.stringify(taller); tries++) {
      if (tries > 100) fail(`after resizing, the canvas is at ${JSON.stringify(await canvasPicture())}`);
      await page.waitForTimeout(100);
    }
    picture = taller;
    const resizedDesktop = await waitUntil('the desktop was not shown again after resizing', (s) =>
      s.colour(50, 250) === WHITE && s.colour(599, 250) === WHITE && s.count(150, 175, 500, 249, WHITE) > 2000);

    // Manuals -> Software: the viewer's title row with [HERE], the manual's text in
    // place of the desktop; dragging pages it; a click on [HERE] closes it.
    await chooseMenu(420, 11);
    const manual = await waitUntil('the Software manual did not open', (s) =>
      s.count(...textRow(1), CYAN) > 200 && s.count(0, 16, 639, 327, WHITE) > 3000 &&
      s.differences(resizedDesktop) > 3000);
    await page.mouse.move(...lastShot.point(200, 60));
    await page.mouse.down();
    await page.waitForTimeout(50);
    await page.mouse.move(...lastShot.point(200, 300), { steps: 5 });
    await page.waitForTimeout(50);
    await page.mouse.up();
    await waitUntil('dragging in the manual did not page it', (s) =>
      s.differences(manual) > 1000 && s.count(...textRow(1), CYAN) > 200);
    await click(424, 3);
    await waitUntil('a click on [HERE] did not close the manual', (s) => s.differences(resizedDesktop) === 0);

    // F3 and Enter: the browser's file picker. Cancelled, it leaves the program
    // answering; a second time it opens the desktop saved with F2, graph O back at
    // (100, 225) in place of the example's.
    // Headless Chromium now and then shows no picker for a click on a file input
    // (seen about once in ten runs on a busy machine). Esc then gives up the wait, as
    // a key would for a user, or cancels the prompt; End brings the editor back in
    // every case (a key on the desktop opens it), and F3 is tried again.
    const openWithPicker = async (files) => {
      for (let attempt = 1; ; ++attempt) {
        try {
          await page.keyboard.press('F3');
          const prompt =
            await waitUntil('F3 showed no prompt', (s) => s.count(...textRow(41), WHITE) > 100, PATIENCE_MS / 2);
          const [chooser] = await Promise.all([page.waitForEvent('filechooser', { timeout: PATIENCE_MS / 2 }),
                                               page.keyboard.press('Enter')]);
          await chooser.setFiles(files);
          return prompt;
        } catch (error) {
          if (attempt === 3) throw error;
          console.log(`F3 attempt ${attempt}: ${error.message.split('\n')[0]}; trying again`);
          await page.keyboard.press('Escape');
          await page.waitForTimeout(1000);
          await page.keyboard.press('End');
          await waitUntil('the editor did not come back', (s) => s.count(0, 301, 639, 349, CYAN) > 200);
          await page.waitForTimeout(500);
        }
      }
    };
    await page.keyboard.press('Escape');
    await waitUntil('Esc on the example opened no editor', (s) => s.count(0, 301, 639, 349, CYAN) > 200);
    const prompt = await openWithPicker([]);
    // "Cannot open quorvantix.qvx: no file was chosen" in place of the prompt.
    await waitUntil('the cancelled picker gave no report', (s) =>
      s.count(...textRow(41), WHITE) > 300 && s.differences(prompt) > 100);
    // The browser reads the chosen file after the picker closes: it is removed only
    // once the desktop is open.
    try {
      await openWithPicker([savedDesktopFile]);
      await waitUntil('F3 did not open the saved desktop', (s) =>
        axisPoints.every(([x, y]) => s.colour(x, y) === WHITE) && s.colour(50, 250) === BLACK);
    } finally {
      fs.rmSync(savedDesktopFile, { force: true });
    }
    await page.keyboard.press('Escape');
    await waitUntil('Esc did not close the editor after the open', (s) => s.count(0, 301, 639, 349, CYAN) < 200);

    // File -> Exit: the page says the program has ended and offers to start it again.
    await chooseMenu(40, 75);
    await page.waitForSelector('#ended:not([hidden])', { timeout: PATIENCE_MS });
    if (!(await page.isHidden('#screen'))) fail('the screen is still shown after Exit');
    const endText = await page.textContent('#ended');
    if (!/has ended/.test(endText)) fail(`the end page says "${endText.trim()}"`);
    await page.click('#restart');
    await page.waitForSelector('#screen:not([hidden])', { timeout: PATIENCE_MS });
    picture = await canvasPicture();
    await waitUntil('Start again did not show the set-up screen', (s) =>
      [16, 18, 20, 22].every((r) => s.count(...textRow(r), CYAN) > 40));

    // The desktop kept in local storage: after a change (Add graph), leaving asks
    // first and a reload brings the same picture back; then, with nothing changed,
    // leaving does not ask. A damaged stored desktop gives the usual desktop, with a
    // line in the console. In a browser context of its own: its storage starts empty.
    const keptContext = await browser.newContext({ viewport: VIEWPORT });
    const keptPage = await keptContext.newPage();
    const keptConsole = [], leaveQuestions = [];
    keptPage.on('pageerror', (error) => pageErrors.push(error.message));
    keptPage.on('console', (message) => {
      if (message.type() === 'error' && !/favicon/.test(message.text())) keptConsole.push(message.text());
    });
    keptPage.on('dialog', (dialog) => {
      leaveQuestions.push(dialog.type());
      dialog.accept();
    });
    const keptShot = async () => {
      const r = await keptPage.evaluate(() => {
        const b = document.getElementById('screen').getBoundingClientRect();
        return { x: b.left, y: b.top, width: b.width, height: b.height };
      });
      lastShot = new Shot(await keptPage.screenshot(), r);
      return lastShot;
    };
    const keptWait = async (what, check) => {
      const deadline = Date.now() + PATIENCE_MS;
      for (;;) {
        const shot = await keptShot();
        if (check(shot)) return shot;
        if (Date.now() > deadline) fail(what);
        await keptPage.waitForTimeout(100);
      }
    };
    const keptToDesktop = async (what) => {
      await keptWait(`${what}: the set-up screen did not appear`, (s) =>
        [16, 18, 20, 22].every((r) => s.count(...textRow(r), CYAN) > 40));
      await keptPage.keyboard.press('Space');
      return keptWait(`${what}: the desktop did not appear`, (s) => s.colour(450, 225) === WHITE);
    };
    const leaveAsks = () => keptPage.evaluate(() => {
      const event = new Event('beforeunload', { cancelable: true });
      window.dispatchEvent(event);
      return event.defaultPrevented;
    });
    const storedDesktop = () => keptPage.evaluate(() => localStorage.getItem('quorvantix.desktop'));
    await keptPage.goto(url);
    await keptToDesktop('a first visit');
    if (await leaveAsks()) fail('leaving an untouched desktop asks first');
    await keptPage.mouse.move(...lastShot.point(136, 3));
    await keptPage.mouse.down();
    for (const y of [4, 19]) {
      await keptPage.waitForTimeout(50);
      await keptPage.mouse.move(...lastShot.point(136, y), { steps: 4 });
    }
    await keptPage.waitForTimeout(50);
    await keptPage.mouse.up();
    const changed = await keptWait('Add graph drew no graph 1', (s) => s.colour(30, 30) === WHITE);
    if (!/^graph 1 /m.test((await storedDesktop()) || '')) fail('the added graph was not kept in local storage');
    await keptPage.reload();
    if (leaveQuestions.join() !== 'beforeunload') fail(`leaving the changed desktop asked ${JSON.stringify(leaveQuestions)}`);
    const restored = await keptToDesktop('the reload');
    if (restored.differences(changed) !== 0) {
      fail(`the restored desktop differs from the one left in ${restored.differences(changed)} pixels`);
    }
    if (await leaveAsks()) fail('leaving the restored desktop unchanged asks first');
    await keptPage.evaluate(() => localStorage.setItem('quorvantix.desktop', 'Quorvantix desktop 9\n'));
    await keptPage.reload();
    await keptToDesktop('a damaged stored desktop');
    await keptWait('a damaged stored desktop did not give the usual desktop and its hints', (s) =>
      s.colour(30, 30) === BLACK && s.count(...textRow(40), WHITE) > 100);
    if (keptConsole.length !== 1 || !/cannot open the kept desktop: line 1/.test(keptConsole[0])) {
      fail(`the console said ${JSON.stringify(keptConsole)} about the damaged desktop`);
    }
    console.log('the kept desktop: kept, asked for on leaving, restored; a damaged one ignored');
    await keptContext.close();

    // A machine without a pointing device: the question box (window.confirm) asks
    // whether to end; Yes ends the program and the page says so.
    const noPointer = await browser.newPage({ viewport: VIEWPORT });
    await noPointer.addInitScript(() => {
      const matchMedia = window.matchMedia.bind(window);
      window.matchMedia = (query) => query === '(any-pointer: none)' ? { matches: true, media: query } : matchMedia(query);
    });
    const questions = [];
    noPointer.on('dialog', (dialog) => {
      questions.push(dialog.message());
      dialog.accept();
    });
    await noPointer.goto(url);
    await noPointer.waitForSelector('#ended:not([hidden])', { timeout: PATIENCE_MS });
    if (questions.length !== 1 || !/Mouse not present.*End program\?/s.test(questions[0])) {
      fail(`the questions asked without a pointer: ${JSON.stringify(questions)}`);
    }

    if (pageErrors.length > 0) fail(`the page reported errors: ${pageErrors.join('; ')}`);
  } catch (error) {
    if (lastShot) {
      const kept = path.join(os.tmpdir(), 'quorvantix-web-failure.png');
      fs.writeFileSync(kept, lastShot.png);
      console.error(`last screenshot: ${kept}`);
    }
    if (pageErrors.length > 0) console.error(`page errors: ${pageErrors.join('; ')}`);
    throw error;
  } finally {
    await browser.close();
  }
}

main().then(
    () => console.log('PASS (web page)'),
    (error) => {
      console.error(`FAIL (web page): ${error.message}`);
      process.exit(1);
    });
