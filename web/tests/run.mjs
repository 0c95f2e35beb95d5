// The browser build's tests: the built page served on 127.0.0.1 and played in Debian's
// Chromium (headless, software WebGL) through playwright-core, which downloads no browser.
//   node web/tests/run.mjs PAGE_DIR [--shots DIR] [--chromium PATH]
// A phone held sideways with touch, then a desktop window with mouse and keyboard. Each
// check prints ok or FAIL; a failed step skips the rest of its scenario, counted as failed.
// Screenshots land in DIR (default PAGE_DIR/../test-shots); the figures (sizes, load and
// frame times) are printed and written to DIR/figures.json. Ends with "N passed, M failed".
import { mkdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { serve } from '../serve.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => (args.includes(name) ? args[args.indexOf(name) + 1] : fallback);
const pageDir = args[0];
if (!pageDir || pageDir.startsWith('--')) {
  console.error('usage: node web/tests/run.mjs PAGE_DIR [--shots DIR] [--chromium PATH]');
  process.exit(2);
}
const shots = resolve(option('--shots', join(pageDir, '..', 'test-shots')));
mkdirSync(shots, { recursive: true });
const figures = {};

// --- Checks ---------------------------------------------------------------------------------------
let passed = 0;
let failed = 0;

// Runs the steps of one scenario in order; after a failure the rest are skipped (and failed).
async function scenario(name, steps) {
  console.log(`${name}:`);
  let broken = null;
  for (const [what, step] of steps) {
    if (broken) {
      ++failed;
      console.log(`  SKIP ${what} (after "${broken}" failed)`);
      continue;
    }
    const started = Date.now();
    try {
      await step();
      ++passed;
      console.log(`  ok   ${what} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (error) {
      ++failed;
      broken = what;
      console.log(`  FAIL ${what}: ${error.message.split('\n')[0]}`);
    }
  }
}

function expect(condition, message) {
  if (!condition) throw new Error(message);
}

async function until(what, probe, { timeout = 20000, every = 100 } = {}) {
  const deadline = Date.now() + timeout;
  let last;
  for (;;) {
    last = await probe();
    if (last) return last;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((done) => setTimeout(done, every));
  }
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// --- The game as a page shows it --------------------------------------------------------------------
class Game {
  // touch: presses are taps of a finger, else clicks of the mouse.
  constructor(page, { touch = true } = {}) {
    this.page = page;
    this.touch = touch;
    this.errors = [];
    page.on('pageerror', (error) => this.errors.push(error.message));
    page.on('console', (message) => {
      // The game's own errors reach the console as warnings (its stderr), "error: ..." (a
      // texture that cannot be read, a scene that does not load).
      if (message.type() === 'error' || message.text().startsWith('error: ')) this.errors.push(message.text());
    });
  }

  async call(name, ...values) {
    return this.page.evaluate(
      ([name, values]) => (window.Module && Module.calledRun ? JSON.parse(Module.ccall(name, 'string', values.map(() => 'string'), values)) : null),
      [name, values],
    );
  }
  state() { return this.call('sp_probe_state'); }
  // The state of SDL's audio context ('suspended' until the page may sound), or null before it is made.
  audio() { return this.page.evaluate(() => (window.Module && Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : null)); }
  widget(path) { return this.call('sp_probe_widget', path); }
  pref(key) { return this.call('sp_probe_pref', key); }

  async canvasBox() { return this.page.locator('#canvas').boundingBox(); }

  // A point given as fractions of the canvas, in the page's pixels.
  async at(x, y) {
    const box = await this.canvasBox();
    return { x: box.x + x * box.width, y: box.y + y * box.height };
  }

  async widgetCentre(path) {
    const widget = await until(`${path} to be shown`, async () => {
      const found = await this.widget(path);
      return found && found.active && found.rect ? found : null;
    });
    const [x, y, w, h] = widget.rect;
    return this.at(x + w / 2, y + h / 2);
  }

  // Opens the page (or reloads it) and waits for the first frame; its time since navigation in ms.
  async open(address) {
    if (address) await this.page.goto(address);
    else await this.page.reload();
    return until('the first frame', () => this.page.evaluate(() => window.strikepointFirstFrameAt));
  }

  // Presses the widgets at these paths one after another, as a player would.
  async press(...paths) {
    for (const path of paths) {
      const at = await this.widgetCentre(path);
      if (this.touch) await this.page.touchscreen.tap(at.x, at.y);
      else await this.page.mouse.click(at.x, at.y);
    }
  }

  // From the mission list to the first mission's level, through the gun panel.
  async playFirstMission() {
    await this.press('Canvas/Missions/PlayBtn', 'Canvas/Guns/PlayBtn');
    return until('a level', async () => {
      const now = await this.state();
      return now.buildIndex > 0 && now.player ? now : null;
    }, { timeout: 60000 });
  }

  async frames(count) {
    const start = (await this.state()).frame;
    await until(`${count} frames`, async () => (await this.state()).frame >= start + count, { timeout: 60000 });
  }

  // How many distinct colours a screenshot of the canvas holds (a blank canvas has one).
  async colours(file) {
    const png = await this.page.locator('#canvas').screenshot({ path: join(shots, file) });
    return this.page.evaluate(async (base64) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + base64;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const pixels = context.getImageData(0, 0, image.width, image.height).data;
      const seen = new Set();
      for (let i = 0; i < pixels.length; i += 4 * 7) seen.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
      return seen.size;
    }, png.toString('base64'));
  }

  async expectDrawn(file, what) {
    const colours = await this.colours(file);
    expect(colours > 20, `${what}: the canvas shows ${colours} colours (blank?)`);
  }
}

// Fingers through Chromium's own touch events: a drag and a hold, which the page sees as a
// phone's touches.
class Fingers {
  constructor(cdp) { this.cdp = cdp; }
  send(type, points) { return this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points }); }
  async down(id, at) { await this.send('touchStart', [{ ...at, id }]); }
  async move(id, at) { await this.send('touchMove', [{ ...at, id }]); }
  async up() { await this.send('touchEnd', []); }
}

// --- The page ---------------------------------------------------------------------------------------
function measureFiles() {
  for (const name of ['strikepoint.wasm', 'strikepoint.js', 'strikepoint.data']) {
    const bytes = readFileSync(join(pageDir, name));
    figures[name] = { bytes: statSync(join(pageDir, name)).size, gzipBytes: gzipSync(bytes, { level: 9 }).length };
  }
  const wasm = figures['strikepoint.wasm'];
  console.log(`strikepoint.wasm: ${(wasm.bytes / 1e6).toFixed(2)} MB, ${(wasm.gzipBytes / 1e6).toFixed(2)} MB gzip`);
  expect(wasm.bytes <= 5e6 && wasm.gzipBytes <= 2e6, 'the .wasm is over 5 MB (2 MB compressed)');
}

const server = await serve(pageDir, { port: 0 });
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({
  executablePath: option('--chromium', '/usr/bin/chromium'),
  headless: true,
  // Software WebGL 2: a headless machine has no GPU.
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--autoplay-policy=user-gesture-required'],
});

// A phone of 19.5:9 held sideways. ?scale=0.5 renders at its CSS size (SwiftShader would
// be slow at the full ratio); the ratio itself is checked by the canvas's size.
const phone = { viewport: { width: 780, height: 360 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

await scenario('files', [['the .wasm within 5 MB, 2 MB compressed', async () => measureFiles()]]);

{
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const game = new Game(page);
  const fingers = new Fingers(await context.newCDPSession(page));
  await scenario('phone', [
    ['the menu draws', async () => {
      figures.firstMenuFrameMs = Math.round(await game.open(`${origin}/?scale=0.5`));
      console.log(`  navigation to the first menu frame: ${figures.firstMenuFrameMs} ms`);
      await game.frames(10);
      expect((await game.state()).scene === 'MainMenu', 'the first scene is not the menu');
      await game.expectDrawn('phone-menu.png', 'the menu');
    }],
    // Headless Chromium draws with SwiftShader, which the browser names only behind its stand-in.
    ['on a software renderer the quality is low', async () => {
      const state = await game.state();
      expect(state.quality === 'low', `quality ${state.quality}`);
    }],
    ['the canvas is sized at the resolution scale and device ratio', async () => {
      const size = await page.evaluate(() => [canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight]);
      expect(Math.abs(size[0] - size[2]) <= 1 && Math.abs(size[1] - size[3]) <= 1, `canvas ${size[0]}x${size[1]} for ${size[2]}x${size[3]} CSS pixels at 2 x 0.5`);
      const state = await game.state();
      expect(state.screen[0] === size[0] && state.screen[1] === size[1], `the game's screen is ${state.screen}, the canvas ${size}`);
    }],
    ['a tap on PLAY opens the missions', async () => {
      await game.press('Canvas/Home/Play');
      await until('the mission list', async () => (await game.widget('Canvas/Missions'))?.active);
      await game.expectDrawn('phone-missions.png', 'the missions');
    }],
    // Headless Chromium lets a page sound before any tap, so only that the sound opens is seen here.
    ['the sound device opens and runs', async () => {
      await until('the sound to run', async () => (await game.audio()) === 'running', { timeout: 10000 });
    }],
    ['the first mission loads with the touch controls shown', async () => {
      await game.playFirstMission();
      await game.frames(20);
      expect((await game.state()).touchControls, 'no touch controls in the level');
      await game.expectDrawn('phone-mission.png', 'the mission');
    }],
    ['the stick moves the player', async () => {
      const start = (await game.state()).player.position;
      const base = await game.at(0.2, 0.7);
      await fingers.down(1, base);
      await fingers.move(1, { x: base.x, y: base.y - 60 });
      await game.frames(30);
      await page.locator('#canvas').screenshot({ path: join(shots, 'phone-stick-held.png') });
      await fingers.up();
      const end = (await game.state()).player.position;
      const moved = Math.hypot(end[0] - start[0], end[2] - start[2]);
      expect(moved > 0.3, `the player moved ${moved.toFixed(2)} m across the ground`);
    }],
    ['the fire control fires', async () => {
      const state = await game.state();
      expect(state.player.rounds !== undefined, 'the player holds no gun');
      const fire = state.touchControls.FIRE;
      expect(fire && fire.available, 'no fire control on screen');
      await fingers.down(2, await game.at(fire.x, fire.y));
      await game.frames(20);
      await fingers.up();
      const after = (await game.state()).player.rounds;
      expect(after < state.player.rounds, `rounds ${state.player.rounds} -> ${after}`);
    }],
    ['a frame costs what it costs', async () => {
      await game.frames(10);
      const t0 = await page.evaluate(() => performance.now());
      const f0 = (await game.state()).frame;
      await sleep(3000);
      const t1 = await page.evaluate(() => performance.now());
      const state = await game.state();
      figures.missionFramesPerSecond = +((state.frame - f0) / ((t1 - t0) / 1000)).toFixed(1);
      figures.missionFrameCostMs = +state.frameCost.meanMs.toFixed(2);
      figures.missionFrameWorstMs = +state.frameCost.worstMs.toFixed(2);
      console.log(`  in the mission at ${state.screen.join('x')}: ${figures.missionFramesPerSecond} frames/s, ` +
        `a frame costs ${figures.missionFrameCostMs} ms (worst ${figures.missionFrameWorstMs} ms)`);
      expect(state.frame > f0, 'no frames in 3 s');
    }],
    ['a lost GL context is restored without losing the level', async () => {
      const level = await game.state();
      await page.evaluate(() => {
        window.loseContext = canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
        loseContext.loseContext();
      });
      await until('the context to be lost', async () => (await game.state()).contextLost);
      await sleep(300);
      expect((await game.state()).paused, 'the game went on with no context');
      await page.evaluate(() => loseContext.restoreContext());
      await until('the context to come back', async () => !(await game.state()).contextLost);
      await game.frames(10);
      const now = await game.state();
      expect(now.scene === level.scene && now.time >= level.time, `the level changed: ${level.scene} -> ${now.scene}`);
      await game.expectDrawn('phone-context-restored.png', 'after the restore');
    }],
    ['a hidden tab holds the game still', async () => {
      const setHidden = (hidden) => page.evaluate((hidden) => {
        Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
        Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
      await setHidden(true);
      await sleep(300);
      const held = await game.state();
      await sleep(1000);
      const still = await game.state();
      expect(held.paused && still.time === held.time, `game time ran on while hidden: ${held.time} -> ${still.time}`);
      await setHidden(false);
      await until('the game to go on', async () => (await game.state()).time > still.time);
    }],
    ['no errors on the page', async () => expect(game.errors.length === 0, game.errors.join('; '))],
    ['held upright, the page asks to be turned', async () => {
      await page.setViewportSize({ width: 360, height: 780 });
      await until('the turn notice', () => page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none'));
      await page.screenshot({ path: join(shots, 'phone-upright.png') });
      await page.setViewportSize(phone.viewport);
    }],
  ]);
  await context.close();
}

{
  // A mission played to its end in the page: the bot plays it (as the attract mode does),
  // and the result panel comes up with its texts.
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const game = new Game(page);
  await scenario('a mission to its result', [
    ['the bot wins mission 2 and the result panel shows', async () => {
      await game.open(`${origin}/?mission=2&autoplay&scale=0.5`);
      await until('the level', async () => (await game.state())?.player);
      const panel = await until('the result panel', async () => {
        const complete = await game.widget('Canvas/Complete');
        const failed = await game.widget('Canvas/Failed');
        return complete?.active ? 'complete' : failed?.active ? 'failed' : null;
      }, { timeout: 240000, every: 250 });
      await page.locator('#canvas').screenshot({ path: join(shots, 'phone-result.png') });
      const state = await game.state();
      console.log(`  the mission ended after ${state.time.toFixed(1)} s of game time: ${panel}`);
      expect(panel === 'complete', 'the bot lost the mission');
      const title = (await game.widget('Canvas/Complete/Window/Title')).text;
      const cash = (await game.widget('Canvas/Complete/Window/Cash')).text;
      expect(title === 'MISSION COMPLETE', `the title reads "${title}"`);
      expect(Number(cash) > 0, `the coins won read "${cash}"`);
      expect((await game.widget('Canvas/Complete/Window/Next/Label')).text === 'NEXT', 'no NEXT button');
    }],
    ['no errors on the page', async () => expect(game.errors.length === 0, game.errors.join('; '))],
  ]);
  await context.close();
}

{
  // A setting changed on the settings screen is in IndexedDB at once: a reload straight
  // after the change, with no time for the page to go out of view, finds it kept.
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const game = new Game(page);
  const difficulty = 'Canvas/Settings/GeneralPage/Difficulty';
  const shown = async (unlike) => until('the difficulty shown', async () => {
    const text = (await game.widget(`${difficulty}/Value`))?.text;
    return text && text !== unlike ? text : null;
  });
  let chosen = '';
  await scenario('settings', [
    ['a difficulty chosen on the settings screen', async () => {
      await game.open(`${origin}/?scale=0.5`);
      await game.press('Canvas/Home/Settings');
      const before = await shown();
      await game.press(`${difficulty}/Next`);
      chosen = await shown(before);
    }],
    ['is kept after a reload', async () => {
      await game.open();
      await game.press('Canvas/Home/Settings');
      const now = await shown();
      expect(now === chosen, `the difficulty reads "${now}" after the reload, "${chosen}" before`);
    }],
    ['and in IndexedDB once the kept copy is gone', async () => {
      await until('the kept copy to go', () => page.evaluate(() => localStorage.getItem('strikepoint.settings') === null));
      await page.evaluate(() => localStorage.clear());
      await game.open();
      await game.press('Canvas/Home/Settings');
      expect((await shown()) === chosen, 'the difficulty is lost from IndexedDB');
    }],
  ]);
  await context.close();
}

{
  // The enemies find the player: a player standing still at the start of mission 18 is
  // shot. In the browser they walk the navigation grid (no Recast/Detour there).
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const game = new Game(page);
  await scenario('enemies', [
    ['they reach a player who stands still and hurt them', async () => {
      await game.open(`${origin}/?mission=18&scale=0.5`);
      const start = await until('the level', async () => (await game.state())?.player);
      const hurt = await until('the player to be hurt', async () => {
        const now = await game.state();
        return now.player && now.player.hitPoints < start.hitPoints ? now : null;
      }, { timeout: 120000, every: 500 });
      console.log(`  hurt after ${hurt.time.toFixed(1)} s of game time: ${Math.round(hurt.player.hitPoints)} of ${hurt.player.maximumHitPoints} hit points`);
      await page.locator('#canvas').screenshot({ path: join(shots, 'phone-enemies.png') });
    }],
  ]);
  await context.close();
}

{
  // Saved progress: a claim of the daily reward, then a reload and a new visit.
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const game = new Game(page);
  let cash = 0;
  await scenario('saved progress', [
    ['claiming the daily reward saves coins', async () => {
      await game.open(`${origin}/?scale=0.5`);
      await game.press('Canvas/Home/DailyReward', 'Canvas/DailyRewardPanel/Window/ClaimButton');
      cash = (await until('coins', async () => {
        const saved = await game.pref('TotalCash');
        return saved.int > 0 ? saved : null;
      })).int;
    }],
    ['the coins are there after a reload', async () => {
      await game.open();
      const saved = await game.pref('TotalCash');
      expect(saved.int === cash, `TotalCash ${saved.int} after the reload, ${cash} before`);
    }],
    ['and in a new tab, from IndexedDB alone', async () => {
      // The journal is cleared once IndexedDB has the writes: a new visit reads them there.
      await until('the journal to empty', () => page.evaluate(() => Object.keys(localStorage).every((k) => !k.startsWith('strikepoint.journal.'))));
      await page.close();
      const again = await context.newPage();
      const second = new Game(again);
      await second.open(`${origin}/?scale=0.5`);
      const saved = await second.pref('TotalCash');
      expect(saved.int === cash, `TotalCash ${saved.int} in a new tab, ${cash} before`);
    }],
  ]);
  await context.close();
}

{
  // A tab closed before IndexedDB had its last writes: the journal left in localStorage
  // (here put there before the page loads, with a record that is no write) is replayed.
  const context = await browser.newContext(phone);
  await context.addInitScript(() => {
    if (sessionStorage.getItem('journal seeded')) return;
    sessionStorage.setItem('journal seeded', '1');
    localStorage.setItem('strikepoint.journal.1', JSON.stringify({ op: 'int', key: 'JournalProbe', value: 777 }));
    localStorage.setItem('strikepoint.journal.2', 'no write');
    localStorage.setItem('strikepoint.journal.3', JSON.stringify({ op: 'float', key: 'JournalFloat', value: 1069547520 }));
  });
  const page = await context.newPage();
  const game = new Game(page);
  await scenario('journal', [
    ['writes a closed tab left in the journal are replayed', async () => {
      await game.open(`${origin}/?scale=0.5`);
      const int = await game.pref('JournalProbe');
      const float = await game.pref('JournalFloat');
      expect(int.has && int.int === 777, `JournalProbe ${JSON.stringify(int)}`);
      expect(float.has && float.float === 1.5, `JournalFloat ${JSON.stringify(float)} (the bits of 1.5)`);
      await until('the journal to empty', () => page.evaluate(() => Object.keys(localStorage).every((k) => !k.startsWith('strikepoint.journal.'))));
    }],
    ['and kept in IndexedDB', async () => {
      await game.open();
      expect((await game.pref('JournalProbe')).int === 777, 'JournalProbe lost after the reload');
    }],
  ]);
  await context.close();
}

{
  // A browser that keeps nothing (a private window with storage refused) says so once.
  const context = await browser.newContext(phone);
  await context.addInitScript(() => {
    const refuse = () => { throw new DOMException('storage refused', 'SecurityError'); };
    Object.defineProperty(window, 'indexedDB', { get: refuse });
    Object.defineProperty(window, 'localStorage', { get: refuse });
  });
  const page = await context.newPage();
  const game = new Game(page);
  await scenario('storage refused', [
    ['the game plays and says once that progress is not kept', async () => {
      await game.open(`${origin}/?scale=0.5`);
      await game.frames(10);
      const notice = await page.locator('#notice').textContent();
      expect(/not be kept/.test(notice) && (await page.locator('#notice').isVisible()), `notice: "${notice}"`);
    }],
  ]);
  await context.close();
}

{
  const context = await browser.newContext({ viewport: { width: 960, height: 540 } });
  const page = await context.newPage();
  const game = new Game(page, { touch: false });
  await scenario('desktop', [
    ['a mouse click on PLAY opens the missions', async () => {
      await game.open(origin + '/');
      await game.press('Canvas/Home/Play');
      await until('the mission list', async () => (await game.widget('Canvas/Missions'))?.active);
    }],
    ['the mission starts without touch controls and the keys move the player', async () => {
      await game.playFirstMission();
      await game.frames(10);
      expect(!(await game.state()).touchControls, 'touch controls shown on a desktop');
      const start = (await game.state()).player.position;
      await page.keyboard.down('w');
      await game.frames(30);
      await page.keyboard.up('w');
      const end = (await game.state()).player.position;
      const moved = Math.hypot(end[0] - start[0], end[2] - start[2]);
      expect(moved > 0.3, `W moved the player ${moved.toFixed(2)} m`);
      await game.expectDrawn('desktop-mission.png', 'the mission');
    }],
    ['no errors on the page', async () => expect(game.errors.length === 0, game.errors.join('; '))],
  ]);
  await context.close();
}

{
  // Offline after the first visit: the service worker's copy serves the page.
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const game = new Game(page);
  await scenario('offline', [
    ['the game starts with no network after a visit', async () => {
      await game.open(`${origin}/?scale=0.5`);
      await page.evaluate(() => navigator.serviceWorker.ready);
      await until('the offline copy', () => page.evaluate(async () => (await (await caches.open('strikepoint')).keys()).length >= 9));
      await context.setOffline(true);
      await game.open();
    }],
  ]);
  await context.close();
}

await browser.close();
server.close();
writeFileSync(join(shots, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
console.log(`screenshots and figures in ${shots}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
