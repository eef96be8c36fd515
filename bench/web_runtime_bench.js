#!/usr/bin/env node
// The published form of 200 elements, shown to visitors by the native web runtime and by the movie
// in the Flash emulator, side by side in one run of headless Chromium: the bytes a visitor
// downloads (pictures excluded) and the time from navigation to the first field accepting input,
// the median of a few visits to each with an empty cache. Prints both ratios, native over emulator.
//
// Environment: see tests/web/web_support.js; besides
//   VISITS  visits to each page (default 5)
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { APP_DIR, Failed, sleep, checks, formDescription, requireFiles, writeDescription, publish, startServer,
  launchBrowser, decodePng } = require('../tests/web/web_support');

const VISITS = Number(process.env.VISITS || 5);
const ROWS = 50; // four elements a row
// The text input that is typed into: the eleventh, below where the emulator shows its notices.
const FIELD = { x: 110, y: 250, w: 160, h: 22 };
const TARGETS = { bytes: 1 / 100, time: 1 / 10 };

function bigForm() {
  const records = [];
  for (let row = 0; row < ROWS; row++) {
    const y = 10 + 24 * row;
    records.push(`<label name="L${row}" x="10" y="${y + 3}" w="90" h="15" text="Question ${row + 1}" fontname="Arial" fontcolor="0x000000" fontsize="13"></label>`,
      `<textinput name="Answer ${row + 1}" x="${FIELD.x}" y="${y}" w="${FIELD.w}" h="${FIELD.h}" initvalue="" bkcolor="0xFFFFFF" fontname="Arial" fontcolor="0x000000"></textinput>`,
      `<checkbox name="Sure ${row + 1}" x="290" y="${y + 4}" w="60" h="18" label="Sure" labelPos="right" value="checked" fontsize="12" fontname="Arial" fontcolor="0x000000"></checkbox>`,
      `<combobox name="How ${row + 1}" x="380" y="${y}" bkcolor="0xFFFFFF" fontcolor="0x000000" isemail="false" w="150" h="20"><item name="Select One..."></item><item name="Often"></item><item name="Seldom"></item><item name="Never"></item></combobox>`);
  }
  records.push(`<submitbutton name="Send" x="10" y="${20 + 24 * ROWS}" w="100" h="24" label="Send" fontname="Arial" fontcolor="0x000000" fontsize="12" isbrowse="f"></submitbutton>`);
  return formDescription({ url: 'big.php', width: 560, height: 60 + 24 * ROWS, outlinecolor: '0x000000' },
    ['<hidden name="mailto" value="x;example=com"></hidden>', ...records]);
}

// One visit with an empty cache: the bytes that arrive, and the time of the first click and key
// whose letter then shows in the first field. Both players are asked the same way, again and
// again, from the moment their form has a place on the page.
async function visit(browser, url) {
  const context = await browser.newContext({ viewport: { width: 640, height: 900 } });
  const page = await context.newPage();
  let bytes = 0;
  page.on('requestfinished', async (request) => {
    if (request.resourceType() === 'image') return;
    const sizes = await request.sizes().catch(() => null);
    if (sizes) bytes += sizes.responseBodySize + sizes.responseHeadersSize;
  });
  const started = Date.now();
  await page.goto(url, { waitUntil: 'commit' });
  let place = null;
  let accepted = null;
  while (accepted === null && Date.now() - started < 60000) {
    if (!place) {
      place = await page.evaluate(() => {
        const form = document.querySelector('.vf-frame, ruffle-object, ruffle-embed');
        const box = form ? form.getBoundingClientRect() : null;
        return box && box.width > 0 ? { x: box.x, y: box.y } : null;
      }).catch(() => null);
      if (!place) await sleep(10);
      continue;
    }
    const attempt = Date.now();
    await page.mouse.click(place.x + FIELD.x + FIELD.w / 2, place.y + FIELD.y + FIELD.h / 2);
    await page.keyboard.press('W');
    const shot = decodePng(await page.screenshot({
      clip: { x: place.x + FIELD.x + 2, y: place.y + FIELD.y + 3, width: FIELD.w - 4, height: FIELD.h - 6 } }));
    // The field's light colour, white or the highlight, with a dark letter in it; a player's own
    // splash is neither.
    let ink = 0;
    let light = 0;
    for (let y = 0; y < shot.height; y++)
      for (let x = 0; x < shot.width; x++) {
        const colour = shot.at(x, y);
        if (colour.every((v) => v < 110)) ink++;
        else if (colour.every((v) => v > 140)) light++;
      }
    if (ink > 6 && light > 0.7 * shot.width * shot.height) accepted = attempt - started;
  }
  await sleep(500); // what is still on its way counts too
  await context.close();
  if (accepted === null) throw new Failed(`the first field of ${url} never took input`);
  return { bytes, ms: accepted };
}

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'formelion-web-bench-'));
  const run = checks(600000);
  let server = null;
  let browser = null;
  try {
    requireFiles([['the web runtime', path.join(APP_DIR, 'vornform.js')],
      ['the Flash player for browsers', path.join(APP_DIR, 'ruffle', 'ruffle.js')]]);
    const source = path.join(work, 'source');
    const site = path.join(work, 'site');
    writeDescription(source, 'big', bigForm());
    for (const runtime of ['native', 'emulator']) {
      fs.mkdirSync(path.join(site, runtime), { recursive: true });
      publish(source, path.join(site, runtime), 'big', runtime);
    }
    server = await startServer(run, work, site);
    browser = await launchBrowser(['--autoplay-policy=no-user-gesture-required']);
    const results = { native: [], emulator: [] };
    for (let i = 0; i < VISITS; i++)
      for (const runtime of ['native', 'emulator'])
        results[runtime].push(await visit(browser, `${server.base}/${runtime}/big.html`));
    const figure = (runtime, key) => median(results[runtime].map((r) => r[key]));
    const lines = [
      ['bytes downloaded', figure('native', 'bytes'), figure('emulator', 'bytes'), 'bytes', TARGETS.bytes],
      ['first input (ms)', figure('native', 'ms'), figure('emulator', 'ms'), 'ms', TARGETS.time],
    ];
    console.log(`Published form of ${ROWS * 4 + 1} elements, median of ${VISITS} visits each, pictures excluded`);
    for (const [name, native, emulator, unit] of lines)
      console.log(`${name.padEnd(22)} native ${String(native).padStart(9)} ${unit}   emulator ${String(emulator).padStart(9)} ${unit}`);
    let over = 0;
    for (const [name, native, emulator, , target] of lines) {
      const ratio = native / emulator;
      if (ratio > target) over++;
      console.log(`${('native/emulator ' + name.split(' ')[0]).padEnd(22)} ${ratio.toFixed(4)}  (target at most ${target})  ${ratio <= target ? 'ok' : 'over target'}`);
    }
    process.exitCode = over ? 1 : 0;
  } catch (e) {
    console.error(e instanceof Failed ? e.message : e.stack);
    process.exitCode = 1;
  } finally {
    if (browser) await browser.close().catch(() => {});
    if (server) await server.stop();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main();
