#!/usr/bin/env node
// The native form looks as the designer shows it. A form with every element kind, several faces,
// sizes and styles is published with formelion-cli, painted by `formelion-cli render` (the
// designer's own surface painting) and shown by the web runtime in headless Chromium. In both
// pictures every element's box must lie at the same place with the same size within 1 pixel, and
// the ink of every text the designer draws within 3 pixels.
//
// Environment: see web_support.js; besides
//   KEEP_PICTURES  a folder to keep both pictures in, for a look by eye
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { APP_DIR, CLI, Failed, checks, runTest, formDescription, requireFiles, writeDescription, publish,
  serveAndBrowse, decodePng, near } = require('./web_support');

const run = checks(80000);
const { check } = run;

const BACKGROUND = [0xc8, 0xd8, 0xf0];
const BOX_TOLERANCE = 1;
const INK_TOLERANCE = 3;
const ITEM_ROW = 22;

// Elements stand well apart, so each one's surroundings hold nothing but the form's colour.
const LOOK = formDescription({ url: 'look.php', width: 560, height: 400, bkcolor: '0xC8D8F0',
  outlinecolor: '0x2C4E78', fontcolor: '0x1A1A1A' }, [
  '<hidden name="mailto" value="x;example=com"></hidden>',
  '<label name="Small print" x="10" y="8" w="50" h="15" text="Small print, 8 points" fontname="Arial" fontcolor="0x1A1A1A" fontsize="11"></label>',
  '<label name="Plain" x="10" y="30" w="50" h="15" text="Plain words (10)" fontname="Arial" fontcolor="0x1A1A1A" fontsize="13"></label>',
  '<label name="Heading" x="10" y="54" w="50" h="15" text="Bold serif heading" fontbold="bold" fontname="Times New Roman" fontcolor="0x2C4E78" fontsize="23"></label>',
  '<label name="Mono" x="10" y="92" w="50" h="15" text="Italic mono 12" fontitalic="italic" fontname="Courier New" fontcolor="0x6A1B1B" fontsize="16"></label>',
  '<label name="Large" x="10" y="118" w="50" h="15" text="Verdana 24" fontname="Verdana" fontcolor="0x1A1A1A" fontsize="32"></label>',
  '<textinput name="Name" x="290" y="10" w="180" h="22" initvalue="Starting text" bkcolor="0xFFFFFF" fontname="Arial" fontcolor="0x000000"></textinput>',
  '<textarea name="Notes" x="290" y="44" w="180" h="50" initvalue="" wordwrap="true" bkcolor="0xFFFFEE" fontsize="12" fontname="Arial" fontcolor="0x000000"></textarea>',
  '<combobox name="Colour" x="290" y="106" bkcolor="0xFFFFFF" fontcolor="0x000000" isemail="false" w="140" h="20">',
  '  <item name="Select One..."></item><item name="Red"></item>',
  '</combobox>',
  '<list name="Day" x="290" y="138" bkcolor="0xFFFFFF" fontcolor="0x1A1A1A" w="140" h="72">',
  '  <item name="Monday"></item><item name="Tuesday"></item><item name="Wednesday"></item><item name="Thursday"></item>',
  '</list>',
  '<checkbox name="News" x="10" y="170" w="50" h="20" label="Small check box" labelPos="right" value="checked" fontsize="12" fontname="Arial" fontcolor="0x1A1A1A"></checkbox>',
  '<checkbox name="Terms" x="10" y="198" w="50" h="20" label="Medium, bold" labelPos="right" value="checked" fontbold="bold" checked="true" fontsize="16" fontname="Arial" fontcolor="0x1A1A1A"></checkbox>',
  '<checkbox name="Serif" x="10" y="232" w="50" h="20" label="Large serif" labelPos="right" value="checked" fontsize="18" fontname="Times New Roman" fontcolor="0x1A1A1A"></checkbox>',
  '<radiobutton name="Small" x="10" y="272" w="50" h="17" label="Small radio" labelPos="right" groupname="Size" value="S" fontsize="12" fontname="Arial" fontcolor="0x1A1A1A"></radiobutton>',
  '<radiobutton name="Medium" x="10" y="300" w="50" h="17" label="Medium radio" labelPos="right" groupname="Size" value="M" fontsize="16" fontname="Verdana" fontcolor="0x1A1A1A"></radiobutton>',
  '<radiobutton name="Large" x="10" y="336" w="50" h="17" label="Large italic" labelPos="right" groupname="Size" value="L" fontitalic="italic" fontsize="18" fontname="Arial" fontcolor="0x1A1A1A"></radiobutton>',
  '<image image="your-logo.jpg" x="290" y="222"></image>',
  '<browsebutton name="File" x="290" y="296" w="110" h="24" label="Browse..." fontname="Arial" fontcolor="0x000000" fontsize="16" isbrowse="t"></browsebutton>',
  '<submitbutton name="Send" x="290" y="338" w="130" h="32" label="Send it" fontname="Arial" fontcolor="0x2C4E78" fontbold="bold" fontsize="18" isbrowse="f"></submitbutton>',
]);

// The bounding box of the pixels in the window [x, y, w, h] that `ink` accepts, or null.
function inkBox(image, [x, y, w, h], ink) {
  let left = Infinity;
  let top = Infinity;
  let right = -1;
  let bottom = -1;
  for (let j = Math.max(0, y); j < Math.min(image.height, y + h); j++)
    for (let i = Math.max(0, x); i < Math.min(image.width, x + w); i++)
      if (ink(image.at(i, j))) {
        left = Math.min(left, i);
        top = Math.min(top, j);
        right = Math.max(right, i);
        bottom = Math.max(bottom, j);
      }
  return right < 0 ? null : { left, top, right, bottom };
}

const onBackground = (c) => !near(c, BACKGROUND, 12);
const darkOn = (colour) => (c) => !near(c, colour, 60);
const around = ({ x, y, w, h }, margin = 4) => [x - margin, y - margin, w + 2 * margin, h + 2 * margin];

// What to compare for each element: [what, window, ink test, tolerance], from the designer's boxes.
function measurements(element) {
  const { kind, x, y, w, h } = element;
  const box = [`${kind} ${element.name}: box`, around(element), onBackground, BOX_TOLERANCE];
  switch (kind) {
    case 'label':
      return [[`label ${element.name}: text`, around(element), onBackground, INK_TOLERANCE]];
    case 'checkbox':
    case 'radiobutton': {
      const glyph = kind === 'checkbox' ? 14 : 13; // the caption starts right of it
      return [[`${kind} ${element.name}: box`, [x - 4, y - 4, glyph + 4, h + 8], onBackground, BOX_TOLERANCE],
        [`${kind} ${element.name}: caption`, [x + glyph, y - 4, w - glyph + 6, h + 8], onBackground, INK_TOLERANCE]];
    }
    case 'submitbutton':
    case 'browsebutton':
      return [box, [`${kind} ${element.name}: caption`, [x + 3, y + 3, w - 6, h - 6], darkOn([0xf8, 0xf8, 0xf8]),
        INK_TOLERANCE]];
    case 'list': {
      const rows = [box];
      // Item texts that the designer shows whole, inside the frame.
      for (let i = 0; 5 + ITEM_ROW * i + 13 <= h - 2; i++)
        rows.push([`list ${element.name}: item ${i + 1}`, [x + 2, y + 2 + ITEM_ROW * i, w - 4, ITEM_ROW],
          darkOn([255, 255, 255]), INK_TOLERANCE]);
      return rows;
    }
    default:
      return [box];
  }
}

// The elements as the designer holds them: kind, name, x, y, width, height.
function designerElements(form) {
  const info = childProcess.spawnSync(CLI, ['info', form], { encoding: 'utf8', timeout: 30000 });
  if (info.status !== 0) throw new Failed(`formelion-cli info failed: ${info.stderr}`);
  const lines = info.stdout.split('\n');
  const first = lines.findIndex((line) => line.startsWith('elements: ')) + 1;
  return lines.slice(first).filter((line) => line).map((line) => {
    const [kind, name, x, y, w, h] = line.split('\t');
    return { kind, name, x: +x, y: +y, w: +w, h: +h };
  });
}

function compare(designer, browser, elements) {
  for (const element of elements)
    for (const [what, window, ink, tolerance] of measurements(element)) {
      const expected = inkBox(designer, window, ink);
      const actual = inkBox(browser, window, ink);
      if (!check(`${what} is drawn`, expected && actual, `designer ${JSON.stringify(expected)}, browser ${JSON.stringify(actual)}`))
        continue;
      const off = ['left', 'top', 'right', 'bottom'].filter((side) => Math.abs(expected[side] - actual[side]) > tolerance);
      check(`${what} within ${tolerance} px`, off.length === 0,
        `designer ${JSON.stringify(expected)}, browser ${JSON.stringify(actual)}`);
    }
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'formelion-fidelity-'));
  await runTest(run, work, 88000, async (onExit) => {
    requireFiles([['the web runtime', path.join(APP_DIR, 'vornform.js')]]);
    const source = path.join(work, 'source');
    const site = path.join(work, 'site');
    fs.mkdirSync(site);
    writeDescription(source, 'look', LOOK);
    fs.copyFileSync(path.join(APP_DIR, 'Images', 'your-logo.jpg'), path.join(source, 'your-logo.jpg'));
    publish(source, site, 'look');
    const rendered = path.join(work, 'designer.png');
    const render = childProcess.spawnSync(CLI, ['render', path.join(site, 'look.xml'), rendered],
      { encoding: 'utf8', timeout: 30000 });
    if (render.status !== 0) throw new Failed(`formelion-cli render failed: ${render.stderr}`);
    const designer = decodePng(fs.readFileSync(rendered));

    const { server, browser } = await serveAndBrowse(run, work, site, onExit);
    const page = await browser.newPage({ viewport: { width: 800, height: 600 } });
    await page.goto(`${server.base}/look.html`);
    await page.getByRole('button', { name: 'Send it' }).waitFor({ timeout: 15000 });
    await page.evaluate(() => Promise.all([document.fonts.ready,
      ...[...document.images].map((img) => img.decode().catch(() => {}))]));
    const png = await page.locator('.vf-form').screenshot();
    const shown = decodePng(png);
    if (process.env.KEEP_PICTURES) {
      fs.copyFileSync(rendered, path.join(process.env.KEEP_PICTURES, 'designer.png'));
      fs.writeFileSync(path.join(process.env.KEEP_PICTURES, 'browser.png'), png);
    }
    if (!check('both pictures are the form\'s size', designer.width === shown.width && designer.height === shown.height,
      `${designer.width}x${designer.height} and ${shown.width}x${shown.height}`))
      return;
    const elements = designerElements(path.join(site, 'look.xml'));
    check('every element kind is compared', new Set(elements.map((e) => e.kind)).size === 10);
    compare(designer, shown, elements);
  });
}

main();
