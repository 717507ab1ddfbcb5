// Frame figures of the web build as a phone's player would see them: a scenario file played in the page
// at the screen's pace (one drawn frame an animation frame), in the same phone viewport as the browser
// test. Prints the frames a second overall and over the slowest 60 frames in a row, the world's draw
// scale (min and median), and the simulation's and drawing's time a frame. Pin it as the desktop
// player is pinned to compare the two (taskset -c 0,1 node measure.mjs ...).
//
//   node measure.mjs SITE_FOLDER SCENARIO.json
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import path from 'node:path';
import { serveSite } from './serve.mjs';

const [site, file] = process.argv.slice(2);
if (!site || !file) {
  console.error('usage: node measure.mjs SITE_FOLDER SCENARIO.json');
  process.exit(2);
}
const server = await serveSite(site);
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: [...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []), '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
try {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await context.addInitScript((s) => { window.shambleScenario = s; }, { name: path.basename(file), text: fs.readFileSync(file, 'utf8') });
  const page = await context.newPage();
  await page.goto(server.url + '?pace=screen');
  await page.waitForFunction(() => window.shambleRun, null, { timeout: 900000, polling: 1000 });
  const run = await page.evaluate(() => window.shambleRun);
  const f = await page.evaluate(() => window.shambleTest.figures());
  console.log(`${path.basename(file)}: ${run.passed} passed, ${run.failed} failed`);
  console.log(`web: ${f.frames} frames, ${f.fps.toFixed(1)} frames a second; slowest 60 frames (from frame ${f.slowestFrom}) ` +
    `${f.slowestFps.toFixed(1)} frames a second; scale min ${f.scaleMin.toFixed(2)} median ${f.scaleMedian.toFixed(2)}; ` +
    `per frame ${f.simulationMs.toFixed(2)} ms simulation, ${f.drawingMs.toFixed(2)} ms drawing`);
} finally {
  await browser.close();
  server.close();
}
