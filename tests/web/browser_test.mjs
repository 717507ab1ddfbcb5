// Plays the web build in Debian's chromium as a player on a phone would: a landscape phone viewport
// with touch, real touch events at the widgets' places, the page reloaded, hidden, taken offline, its
// tab killed while it saves, its stored save damaged, its storage refused. Then scenario files replay
// in the page through the game's own scenario interpreter. One line a check, then "N passed, M failed".
//
//   node browser_test.mjs SITE_FOLDER SCENARIO_FOLDER SHOTS_FOLDER [--only NAME]
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import path from 'node:path';
import { serveSite } from './serve.mjs';
import { pngStats } from './png.mjs';

const [site, scenarios, shots] = process.argv.slice(2, 5);
const only = process.argv.includes('--only') ? process.argv[process.argv.indexOf('--only') + 1] : null;
if (!site || !scenarios || !shots) {
  console.error('usage: node browser_test.mjs SITE_FOLDER SCENARIO_FOLDER SHOTS_FOLDER [--only NAME]');
  process.exit(2);
}
fs.mkdirSync(shots, { recursive: true });

// A phone held sideways: 844 x 390 CSS pixels at 3 device pixels each, touch, no mouse.
const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// Scenario files replayed in the page (the hand-played session and the menu's whole flow).
const REPLAYED = ['level1_played_by_hand.json', 'menu_first_launch_to_level_and_back.json'];
const KILLS_DURING_SAVES = 10;

let passed = 0, failed = 0;
let stage = ''; // what the test was doing, for a failure's message
const figures = {};
function step(what) {
  stage = what;
  if (process.env.SHAMBLE_TEST_VERBOSE) console.log(`  ... ${what}`);
}
function check(name, ok, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok' : 'FAIL'} - ${name}${detail ? ': ' + detail : ''}`);
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- driving the page ----------------------------------------------------------------------------------
async function read(page, p) {
  const r = await page.evaluate((q) => window.shambleTest.read(q), p);
  if (r.error) throw new Error(`${p}: ${r.error}`);
  return r.value;
}
async function until(page, p, test, seconds, what) {
  const end = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < end) {
    try {
      last = await read(page, p);
      if (test(last)) return last;
    } catch (e) {
      last = e.message;
    }
    await sleep(100);
  }
  throw new Error(`${what || p}: still ${JSON.stringify(last)} after ${seconds} s`);
}
async function started(page, seconds = 90) {
  await page.waitForFunction(() => window.shambleFirstFrame || window.shambleRun, null, { timeout: seconds * 1000 });
  const run = await page.evaluate(() => window.shambleRun);
  if (run && run.error) throw new Error('the game could not start: ' + run.error);
}

// Real touch events through the browser's input pipeline, as a finger makes them.
class Fingers {
  constructor(page, cdp) {
    this.page = page, this.cdp = cdp, this.down = new Map();
  }
  async send(type) {
    const touchPoints = [...this.down].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 8, radiusY: 8, force: 1 }));
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  }
  async press(id, at) {
    this.down.set(id, at);
    await this.send('touchStart');
  }
  async lift(id) {
    const at = this.down.get(id);
    this.down.delete(id);
    // A touchEnd names the points that end; the others stay down.
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [{ x: at.x, y: at.y, id }] });
    return at;
  }
  // A tap held long enough for the game to see it down in one frame and up in a later one.
  async tap(at, holdMs = 120) {
    await this.press(0, at);
    await sleep(holdMs);
    await this.lift(0);
    await sleep(80);
  }
}
async function where(page, p) {
  const r = await page.evaluate((q) => window.shambleTest.where(q), p);
  if (r.error) throw new Error(`cannot find ${p} on the page: ${r.error}`);
  return r;
}
const at = (page, fx, fy) => page.evaluate(([x, y]) => window.shambleTest.pagePoint(x, y), [fx, fy]);

async function shot(page, name) {
  const file = path.join(shots, name + '.png');
  await page.screenshot({ path: file });
  return pngStats(fs.readFileSync(file));
}
// A picture with real content: many colours, not one flat fill.
function drawn(stats) {
  return stats.colours > 200 && stats.spread > 12;
}

// ---- the checks ----------------------------------------------------------------------------------------
async function playAsAPlayer(browser, url) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  const fingers = new Fingers(page, cdp);
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  if (process.env.SHAMBLE_TEST_VERBOSE) page.on('console', (m) => console.log('  console: ' + m.text().slice(0, 200)));
  page.on('console', (m) => { if (/GL_INVALID|WebGL: /.test(m.text())) problems.push(m.text()); });

  step('opening the page');
  await page.goto(url);
  await started(page);
  figures.firstFrameMs = await page.evaluate(() => Math.round(window.shambleFirstFrame));
  check('the page opens on the splash', (await read(page, '#splash.active')) === true);
  check('the splash is drawn', drawn(await shot(page, 'splash')));
  check('a touch screen answers as a phone', (await read(page, 'App.platform')) === 'Android');
  await until(page, '#menu.active', (v) => v === true, 20, 'the menu after the splash');
  await sleep(1500); // the camera's flight and the fades settle
  const menu = await shot(page, 'menu');
  check('the menu is drawn', drawn(menu), `${menu.colours} colours`);

  // Through the menu by touch at the widgets' places.
  step('going through the menu');
  // A phone's browser holds sound back until a gesture; headless chromium does not, so the test holds it.
  const soundBefore = await page.evaluate(async () => {
    await AL.currentCtx.audioCtx.suspend();
    return AL.currentCtx.audioCtx.state;
  });
  await fingers.tap(await where(page, '#playButton'));
  await until(page, 'UIMenuController.menuIndex', (v) => v === 1, 5, 'chapter 1 after PLAY');
  const soundAfter = await page.evaluate(() => AL.currentCtx.audioCtx.state);
  check('the first touch turns the sound on', soundBefore === 'suspended' && soundAfter === 'running', `${soundBefore} -> ${soundAfter}`);
  await sleep(700);
  await shot(page, 'menu-chapters');
  await fingers.tap(await where(page, '#chapter1'));
  await until(page, '#missionPanel:Image.alpha', (v) => v > 0.9, 5, 'the missions of chapter 1');
  check('PLAY and chapter 1 open its missions', (await read(page, 'UIMenuController.scene')) === 'Level1');
  await shot(page, 'menu-missions');
  await fingers.tap(await where(page, '#missionPlay'));
  await until(page, 'Scene.name', (v) => v === 'Level1', 30, 'Level1 after its play button');
  check('the missions\' play button loads Level1', true);
  await sleep(500);
  check('Level1 is drawn', drawn(await shot(page, 'level1-guidance')));

  // The guidance pictures, then the shooting tutorial: touch its monster until it dies.
  step('going through the guidance and the tutorial');
  for (let i = 0; i < 3; ++i) {
    await fingers.tap(await at(page, 0.5, 0.14));
    await sleep(300);
  }
  await until(page, 'Count(FirstGuidanceUI)', (v) => v === 0, 10, 'the guidance pictures going');
  check('three touches go through the guidance pictures', true);
  await sleep(2200); // the tutorial monster is woken again 2 s in
  let kills = 0;
  for (let shotCount = 0; shotCount < 40 && kills < 1; ++shotCount) {
    try {
      await fingers.tap(await where(page, '#tutorialMonster/Head'), 100);
    } catch (e) { /* fallen already: its head is gone */ }
    await sleep(250);
    kills = await read(page, 'PlayerHealth.playerKill');
    if (process.env.SHAMBLE_TEST_VERBOSE) console.log('  shot', shotCount, JSON.stringify(await where(page, '#tutorialMonster/Head').catch(e => e.message)), await read(page, 'PlayerControll.canMove'), await read(page, 'PlayerControll.objectTouchedPosition.name').catch(e => e.message), await read(page, 'Time.timeScale'));
  }
  check('touching the tutorial\'s monster frees the player', (await read(page, 'PlayerControll.canMove')) === true);
  check('touching a zombie kills it', kills >= 1, `kill count ${kills}`);
  await shot(page, 'level1-kill');
  check('the tutorial is remembered', (await read(page, 'Settings.shoot_tutorial')) === 1);

  step('touching with two fingers');
  // Two fingers: one holds the walk button while another touches the street.
  const walkRight = await where(page, 'name:WalkRight');
  await fingers.press(0, walkRight);
  await sleep(250);
  const walking = await read(page, 'ButtonHandler.move');
  await fingers.press(1, await at(page, 0.5, 0.3));
  await sleep(200);
  await fingers.lift(1);
  await sleep(200);
  const stillWalking = await read(page, 'ButtonHandler.move');
  await fingers.lift(0);
  await sleep(250);
  check('a second finger leaves the first one\'s walk button held',
    walking === 1 && stillWalking === 1 && (await read(page, 'ButtonHandler.move')) === 0,
    `move ${walking}, ${stillWalking}`);

  step('hiding the page');
  // Hidden (another tab in front): the level pauses as its pause button does, and stays paused.
  const other = await context.newPage();
  await other.goto('about:blank');
  await other.bringToFront();
  await page.waitForFunction(() => document.hidden, null, { timeout: 5000 }).catch(() => {});
  const hiddenNow = await page.evaluate(() => document.hidden);
  if (!hiddenNow) await page.evaluate(() => { // a browser that keeps background tabs visible
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await sleep(300);
  const before = await read(page, 'Time.time');
  const soundHidden = await page.evaluate(() => AL.currentCtx.audioCtx.state);
  await sleep(1500);
  await page.bringToFront();
  await other.close();
  if (!hiddenNow) await page.evaluate(() => {
    delete document.hidden;
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await sleep(600);
  const scale = await read(page, 'Time.timeScale');
  const after = await read(page, 'Time.time');
  check('a hidden page pauses the level and its sound',
    scale === 0 && (await read(page, 'ButtonHandler.pauseMenu.active')) === true && soundHidden === 'suspended',
    `time scale ${scale}, sound ${soundHidden}${hiddenNow ? '' : ' (visibility emulated)'}`);
  check('and it waits on return, never ahead', after === before, `game time ${before.toFixed(2)} -> ${after.toFixed(2)}`);
  await shot(page, 'level1-paused');
  await fingers.tap(await where(page, 'name:Resume'));
  await until(page, 'Time.timeScale', (v) => v === 1, 3, 'the pause menu\'s resume button');

  // Walk on until the street's monsters end the run: the game saves it.
  step('walking until the run ends');
  await fingers.press(0, walkRight);
  try {
    await until(page, 'PlayerHealth.isDead', (v) => v === true, 90, 'the run ending');
  } finally {
    await fingers.lift(0);
  }
  await until(page, 'Save.exists', (v) => v === true, 15, 'the save after the run');
  await page.evaluate(() => window.shambleTest.stored());
  const savedKills = await read(page, 'Save.slots[1].kill');
  await shot(page, 'level1-report');

  step('reloading');
  // Reloaded: the save and the settings come back from the browser's storage.
  await page.reload();
  await started(page);
  check('a reload finds the save', (await read(page, 'Save.exists')) === true && (await read(page, 'Save.slots[1].kill')) === savedKills,
    `kills ${savedKills}`);
  check('and the settings', (await read(page, 'Settings.shoot_tutorial')) === 1);

  step('going offline');
  // Offline after one visit: the service worker's copy starts the game.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(async () => {
    const names = (await caches.keys()).filter((n) => n.startsWith('shamble-'));
    return names.length === 1 && (await (await caches.open(names[0])).keys()).length >= 10;
  }, null, { timeout: 60000, polling: 500 });
  await context.setOffline(true);
  await page.reload();
  await started(page);
  check('offline, the game still starts', (await read(page, 'Scene.name')) === 'MainMenu');
  await until(page, '#menu.active', (v) => v === true, 20, 'the menu offline');
  check('offline, the menu is drawn', drawn(await shot(page, 'menu-offline')));
  await context.setOffline(false);
  check('no WebGL errors and no page errors', problems.length === 0, problems.slice(0, 3).join(' | '));
  await context.close();
}

// A tab closed while it saves keeps the old save or the new one, never neither (and never a part).
async function killDuringSaves(browser, url) {
  const context = await browser.newContext(PHONE);
  let page = await context.newPage();
  step('killing tabs while they save');
  await page.goto(url);
  await started(page);
  const slots = (kill) => [null, { distance: kill, kill, headshot: 0, weaponList: [0], missionStatus: Array(10).fill(false) },
    null, null, null, null];
  await page.evaluate((s) => window.shambleTest.writeSave(s), slots(1));
  await page.evaluate(() => window.shambleTest.stored());
  let known = 1, bad = [];
  for (let run = 0; run < KILLS_DURING_SAVES; ++run) {
    const first = known + 1;
    // Saves one after another, each stored in turn, until the tab dies.
    page.evaluate(async ([from, base]) => {
      for (let k = from; ; ++k) {
        const s = base.map((x) => x && { ...x, kill: k, distance: k });
        window.shambleTest.writeSave(s);
        await new Promise((r) => setTimeout(r, 3));
      }
    }, [first, slots(0)]).catch(() => {});
    await sleep(80 + Math.floor(Math.random() * 400));
    // Half the tabs are closed, half have their renderer process killed outright.
    if (run % 2) {
      await page.close({ runBeforeUnload: false });
    } else {
      const browserCdp = await browser.newBrowserCDPSession();
      const { processInfo } = await browserCdp.send('SystemInfo.getProcessInfo');
      for (const p of processInfo) if (p.type === 'renderer') process.kill(p.id, 'SIGKILL');
      await browserCdp.detach();
      await sleep(300);
      await page.close().catch(() => {});
    }
    page = await context.newPage();
    await page.goto(url);
    await started(page);
    const exists = await read(page, 'Save.exists');
    const kill = exists ? await read(page, 'Save.slots[1].kill') : null;
    if (!exists || typeof kill !== 'number' || kill < known) bad.push(`run ${run}: ${exists ? 'kill ' + kill : 'no save'}`);
    else known = kill;
    const aside = await page.evaluate(() => window.shambleTest.log().filter((l) => /not a valid save/.test(l)));
    if (aside.length) bad.push(`run ${run}: ${aside[0]}`);
  }
  check(`${KILLS_DURING_SAVES} tabs killed while saving keep a whole save`, bad.length === 0, bad.join('; ') || `last kill ${known}`);
  await context.close();
}

// A damaged save in the browser's storage is set aside, as on the desktop, and the game starts afresh.
async function damagedSaves(browser, url) {
  const cases = [
    ['a save with a flipped header', (b) => { b[0] ^= 0xff; return b; }],
    ['a truncated save', (b) => b.slice(0, Math.floor(b.length / 3))],
    ['an empty save', () => new Uint8Array(0)],
  ];
  for (const [name, damage] of cases) {
    step('damaging ' + name);
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    await page.goto(url);
    await started(page);
    await page.evaluate(() => window.shambleTest.writeSave([null, { distance: 5, kill: 3, headshot: 1, weaponList: [0, 1],
      missionStatus: Array(10).fill(false) }, null, null, null, null]));
    await page.evaluate(() => window.shambleTest.stored());
    await page.evaluate(async (source) => {
      const damage = eval(source);
      const db = await new Promise((res, rej) => { const r = indexedDB.open('shamble'); r.onsuccess = () => res(r.result); r.onerror = () => rej(r.error); });
      const bytes = await new Promise((res) => { const r = db.transaction('files').objectStore('files').get('/data/savedData.gd'); r.onsuccess = () => res(r.result); });
      await new Promise((res) => { const tx = db.transaction('files', 'readwrite'); tx.objectStore('files').put(damage(new Uint8Array(bytes)), '/data/savedData.gd'); tx.oncomplete = res; });
      db.close();
    }, damage.toString());
    await page.reload();
    await started(page);
    await until(page, '#menu.active', (v) => v === true, 20, 'the menu (which reads the save)');
    await page.waitForFunction(() => window.shambleTest.log().some((l) => /not a valid save/.test(l)), null,
      { timeout: 15000 }).catch(() => {});
    await page.evaluate(() => window.shambleTest.stored());
    const keys = await page.evaluate(async () => {
      const db = await new Promise((res) => { const r = indexedDB.open('shamble'); r.onsuccess = () => res(r.result); });
      return new Promise((res) => { const r = db.transaction('files').objectStore('files').getAllKeys(); r.onsuccess = () => res(r.result); });
    });
    const told = await page.evaluate(() => document.getElementById('message').textContent);
    if (process.env.SHAMBLE_TEST_VERBOSE) console.log('  ', told, await page.evaluate(() => window.shambleTest.log()));
    check(`${name} is set aside and the game starts afresh`,
      (await read(page, 'Save.exists')) === false && keys.some((k) => /savedData\.gd\.damaged-/.test(k)) && /damaged/.test(told),
      `stored: ${keys.join(', ')}`);
    await context.close();
  }
}

// Storage refused (a full quota): the player is told, play goes on, and nothing is lost once there is room.
async function refusedStorage(browser, url) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  step('refusing the storage');
  await page.goto(url);
  await started(page);
  const cdp = await context.newCDPSession(page);
  const origin = new URL(url).origin;
  // A full quota from the start (the browser remembers a recent success for a while).
  await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 });
  const save = [null, { distance: 1, kill: 2, headshot: 0, weaponList: Array(100000).fill(12),
    missionStatus: Array(10).fill(false) }, null, null, null, null];
  const wrote = await page.evaluate((s) => window.shambleTest.writeSave(s), save);
  const ok = await page.evaluate(() => window.shambleTest.stored());
  const told = await page.evaluate(() => document.getElementById('message').textContent);
  const state = await page.evaluate(() => window.shambleTest.storage());
  check('a refused quota tells the player and play goes on', wrote.ok && !ok && /no room/.test(told) &&
    (await read(page, 'Save.slots[1].kill')) === 2, `${state.failed}: ${told.slice(0, 60)}`);
  await shot(page, 'storage-refused');
  // Room again: what was kept in the page is stored, and nothing is lost.
  await cdp.send('Storage.overrideQuotaForOrigin', { origin });
  const stored = await page.evaluate(() => window.shambleTest.stored());
  await page.reload();
  await started(page);
  check('once there is room the kept save is stored', stored && (await read(page, 'Save.slots[1].kill')) === 2);
  await context.close();
}

// A phone's screen: the picture fills the whole window at the device's pixels (capped), and the
// notch's and home bar's safe-area insets the browser reports push the on-screen buttons clear of them.
async function safeArea(browser, url) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  step('filling a phone with a notch');
  await page.goto(url + '?scene=Level1');
  await started(page);
  await until(page, 'Scene.name', (v) => v === 'Level1', 30, 'Level1');
  await sleep(500);
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
    return { w: c.width, h: c.height, css: [r.left, r.top, r.width, r.height] };
  });
  const ratio = Math.min(PHONE.deviceScaleFactor, 2);
  check('the picture fills the window at the device\'s pixels, capped',
    canvas.css.join() === `0,0,${PHONE.viewport.width},${PHONE.viewport.height}` &&
    canvas.w === PHONE.viewport.width * ratio && canvas.h === PHONE.viewport.height * ratio,
    `${canvas.w} x ${canvas.h} pixels over ${canvas.css.join(', ')}`);
  const before = { walk: await where(page, 'name:WalkLeft'), pause: await where(page, 'name:Pause') };
  const notch = { left: 47, right: 47, top: 0, bottom: 21 };
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: notch });
  await sleep(500);
  const after = { walk: await where(page, 'name:WalkLeft'), pause: await where(page, 'name:Pause') };
  const moved = (a, b) => [Math.round(b.x - a.x), Math.round(b.y - a.y)];
  const walk = moved(before.walk, after.walk), pause = moved(before.pause, after.pause);
  await shot(page, 'level1-notch');
  check('a notch\'s safe area pushes the buttons clear of it',
    Math.abs(walk[0] - notch.left) <= 1 && Math.abs(walk[1] + notch.bottom) <= 1 && Math.abs(pause[0] + notch.right) <= 1,
    `walk button moved ${walk.join(', ')}, pause button ${pause.join(', ')}`);
  await context.close();
}

// A lost WebGL context (a GPU reset) is told, and the picture comes back when the browser gives the
// context back, without starting the page again.
async function lostPicture(browser, url) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  step('losing the WebGL context');
  await page.goto(url);
  await started(page);
  await until(page, '#menu.active', (v) => v === true, 20, 'the menu');
  const firstStart = await page.evaluate(() => window.shambleStarted);
  await page.evaluate(() => {
    window.loseContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
    window.loseContext.loseContext();
  });
  await sleep(800);
  const told = await page.evaluate(() => document.getElementById('message').textContent);
  await page.evaluate(() => window.loseContext.restoreContext());
  await sleep(1500);
  const back = await shot(page, 'picture-restored');
  check('a lost picture is told and comes back in the same run', /picture was lost/.test(told) && drawn(back) &&
    (await page.evaluate(() => window.shambleStarted)) === firstStart &&
    (await page.evaluate(() => document.getElementById('message').classList.contains('hidden'))),
    `${back.colours} colours`);
  await context.close();
}

// Two tabs of the game: the first keeps the folder, the second plays without storing and says so.
async function twoTabs(browser, url) {
  const context = await browser.newContext(PHONE);
  step('opening a second tab');
  const first = await context.newPage();
  await first.goto(url);
  await started(first);
  const second = await context.newPage();
  await second.goto(url);
  await started(second);
  const slots = (kill) => [null, { distance: 1, kill, headshot: 0, weaponList: [0], missionStatus: Array(10).fill(false) },
    null, null, null, null];
  await first.evaluate((s) => window.shambleTest.writeSave(s), slots(5));
  await first.evaluate(() => window.shambleTest.stored());
  await second.evaluate((s) => window.shambleTest.writeSave(s), slots(1));
  const told = await second.evaluate(() => document.getElementById('message').textContent);
  await second.close();
  await first.reload();
  await started(first);
  check('a second tab plays without storing over the first one\'s save', /another tab/.test(told) &&
    (await read(first, 'Save.slots[1].kill')) === 5, told.slice(0, 50));
  await context.close();
}

// A save made by the desktop game imports through the menu's save panel, plays in the browser and
// exports back byte for byte; a file that is no save changes nothing.
async function importAndExport(browser, url) {
  const context = await browser.newContext({ ...PHONE, acceptDownloads: true });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  const fingers = new Fingers(page, cdp);
  step('importing a desktop save');
  await page.goto(url);
  await started(page);
  const desktop = fs.readFileSync(new URL('./desktop-save.gd', import.meta.url));
  const openPanel = async () => {
    await page.waitForSelector('#save-button:not(.hidden)', { timeout: 10000 });
    const box = await page.locator('#save-button').boundingBox();
    await fingers.tap({ x: box.x + box.width / 2, y: box.y + box.height / 2 });
    await page.waitForSelector('#save-panel:not(.hidden)', { timeout: 5000 });
  };
  await openPanel();
  await shot(page, 'save-panel');
  await page.setInputFiles('#save-file', { name: 'junk.gd', mimeType: 'application/octet-stream', buffer: Buffer.from('not a save') });
  await page.waitForFunction(() => /nothing was changed/.test(document.getElementById('save-status').textContent), null, { timeout: 5000 });
  check('a file that is no save is refused and changes nothing', (await read(page, 'Save.exists')) === false);
  await page.setInputFiles('#save-file', { name: 'savedData.gd', mimeType: 'application/octet-stream', buffer: desktop });
  await page.waitForEvent('load', { timeout: 20000 });
  await started(page);
  await until(page, '#menu.active', (v) => v === true, 20, 'the menu after the import');
  const menuKills = await until(page, 'SaveLoadGame.savedDataGames[1].kill', (v) => v === 17, 10, 'the menu reading the save')
    .catch((e) => e.message);
  check('a desktop save imports and the menu reads it', (await read(page, 'Save.slots[1].kill')) === 17 && menuKills === 17,
    String(menuKills));
  await openPanel();
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save-export')]);
  const exported = fs.readFileSync(await download.path());
  check('and exports back byte for byte', Buffer.compare(exported, desktop) === 0, `${exported.length} of ${desktop.length} bytes`);
  await context.close();
}

// A scenario file plays in the page through the same interpreter as `shamble run`.
async function replayScenarios(browser, url) {
  for (const name of REPLAYED) {
    const text = fs.readFileSync(path.join(scenarios, name), 'utf8');
    const expected = JSON.parse(text).steps.filter((s) => 'expect' in s || 'until' in s).length;
    step('replaying ' + name);
    const context = await browser.newContext(PHONE);
    await context.addInitScript((s) => { window.shambleScenario = s; }, { name, text });
    const page = await context.newPage();
    const begun = Date.now();
    await page.goto(url);
    await page.waitForFunction(() => window.shambleRun, null, { timeout: 600000, polling: 500 });
    const run = await page.evaluate(() => window.shambleRun);
    const figs = await page.evaluate(() => window.shambleTest.figures());
    figures[name] = { seconds: (Date.now() - begun) / 1000, simulationMs: figs.simulationMs, frames: figs.frames };
    const failures = run.log.filter((l) => /^.*: step \d+/.test(l) || /expected/.test(l)).slice(0, 3);
    check(`${name} replays in the page`, run.status === 0 && run.failed === 0 && run.passed === expected,
      `${run.passed} passed, ${run.failed} failed of ${expected}${failures.length ? ': ' + failures.join(' | ') : ''}`);
    await context.close();
  }
}

const tests = { playAsAPlayer, safeArea, killDuringSaves, damagedSaves, refusedStorage, importAndExport, lostPicture, twoTabs,
  replayScenarios };
const server = await serveSite(site);
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: [...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []), '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
try {
  for (const [name, test] of Object.entries(tests)) {
    if (only && only !== name) continue;
    try {
      await test(browser, server.url);
    } catch (e) {
      check(name, false, `while ${stage}: ${e.message.split('\n')[0]}`);
    }
  }
} finally {
  await browser.close();
  server.close();
}
fs.writeFileSync(path.join(shots, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
console.log(`browser: screenshots and figures in ${shots}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
