#!/usr/bin/env node
// Publishes a form with every element kind through formelion-cli for the movie with the Flash
// emulator, serves it with PHP's built-in server (mail captured by the server helper), plays it in
// headless Chromium, fills it in with the mouse and the keyboard as a visitor would and checks
// what arrives: the mail with the attached file, the results file line and the thank-you message,
// all through the handler's anti-abuse token. Forms saved as grüße.xml and q&a.xml are served by
// Apache, which names no charset for pages.
//
// Environment: see web_support.js.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const {
  APP_DIR, CHROMIUM, Failed, sleep, checks, runTest, ORDER, ODD_NAMES, requireFiles, publishOrder, publishVisits,
  startServer, resultRows, checkOrderArrived, checkCompletedOrder, checkVisitMail, checkTokensPosted, serveToDesktop,
  decodePng, near, countPixels,
} = require('./web_support');

const BUDGET_MS = 170000;
const run = checks(BUDGET_MS);
const { check, equal, waitFor } = run;

const { reqMessage: REQ_MESSAGE, bkColor: BKCOLOR, bkColor2: BKCOLOR2, fontColor2: FONTCOLOR2,
  themeColor: THEMECOLOR, uploadText: UPLOAD_TEXT } = ORDER;

const VISIT_AT = { visitor: [10, 10, 200, 22], go: [10, 80, 100, 24] };

// Element boxes of the description, for clicks by coordinates.
const AT = {
  fullName: [120, 40, 220, 22], email: [120, 70, 220, 22], refNo: [120, 100, 220, 22],
  pin: [120, 130, 220, 22], message: [120, 160, 220, 60], newsletter: [120, 228, 110, 20],
  small: [120, 254, 60, 17], large: [200, 254, 60, 17], colour: [120, 282, 120, 20],
  day: [120, 312, 120, 62], department: [120, 384, 150, 20], browse: [120, 414, 100, 22],
  send: [120, 470, 120, 26], star: [390, 6, 40, 40],
};
const ROW = 20; // height of a row in lists and opened drop-downs

// ---- The published site ----------------------------------------------------------------------

function publish(work) {
  requireFiles([['the movie', path.join(APP_DIR, 'vornform.swf')],
    ['the handler template', path.join(APP_DIR, 'php', 'vornform.php')],
    ['the Flash player for browsers', path.join(APP_DIR, 'ruffle', 'ruffle.js')], ['Chromium', CHROMIUM]]);
  const { source, site, written } = publishOrder(work, 'emulator');
  for (const name of ['order.xml', 'order.html', 'order.swf', 'order.php', 'results.txt', 'star.jpg', 'ruffle.js'])
    if (!check(`publishing writes ${name}`, written.includes(name) && fs.existsSync(path.join(site, name))))
      throw new Failed('publishing did not write the form');
  check('the published movie is the installation\'s',
    fs.readFileSync(path.join(site, 'order.swf')).equals(fs.readFileSync(path.join(APP_DIR, 'vornform.swf'))));
  const html = fs.readFileSync(path.join(site, 'order.html'), 'latin1');
  check('the page passes the FlashVars', html.includes('xmlfile=order.xml&w=460&h=520'));
  check('the page loads the emulator', html.includes('<script type="text/javascript" src="ruffle.js"></script></head>'));
  fs.writeFileSync(path.join(work, 'notes.txt'), UPLOAD_TEXT);
  publishVisits(source, site, 'emulator');
  return site;
}

// ---- The visitor -------------------------------------------------------------------------------

function mainFormShown(shot) {
  return near(shot.at(AT.fullName[0] + 100, AT.fullName[1] + 11), [255, 255, 255], 2)
    && near(shot.at(60, 140), BKCOLOR, 3) && near(shot.at(AT.send[0] - 10, AT.send[1]), BKCOLOR, 3);
}

class Visitor {
  constructor(page) {
    this.page = page;
    // Listening from the start: a listener added at the click can miss a dialog the player opens.
    this.chooser = null;
    page.on('filechooser', (chooser) => { this.chooser = chooser; });
  }

  async open(url, isReady = mainFormShown) {
    await this.page.goto(url, { timeout: 20000 });
    this.player = this.page.locator('ruffle-object, ruffle-embed').first();
    await this.player.waitFor({ state: 'visible', timeout: 20000 });
    // readyState 2: the movie is loaded and playing.
    await waitFor('the player to load the movie', () => this.player.evaluate((p) => p.readyState === 2)
      .catch(() => false), 20000);
    this.box = await this.player.boundingBox();
    // The player tells about missing hardware acceleration the first time the pointer comes over
    // it, in a box over the movie; a visitor closes it.
    await this.page.mouse.move(this.box.x + 2, this.box.y + 2);
    const notice = this.player.locator('#hardware-acceleration-modal:not(.hidden) .close-modal');
    await sleep(200);
    if (await notice.count()) await notice.click();
    // Built and slid in: the first text box stands still, white inside, on the form's colour.
    await this.settledShot('the form to appear', isReady);
  }

  // A screenshot once it shows what isReady looks for and the one before was the same: nothing
  // moves any more.
  async settledShot(what, isReady) {
    let last = null;
    let settled = null;
    await waitFor(what, async () => {
      const shot = await this.shot();
      if (isReady(shot) && last && last.png.equals(shot.png)) settled = shot;
      last = shot;
      return settled !== null;
    }, 20000, 200);
    return settled;
  }

  async shot() {
    const png = await this.player.screenshot({ timeout: 10000 });
    const image = decodePng(png);
    image.png = png;
    return image;
  }

  async click([x, y, w, h], dx = null, dy = null) {
    await this.page.mouse.click(this.box.x + x + (dx === null ? w / 2 : dx), this.box.y + y + (dy === null ? h / 2 : dy));
    await sleep(120);
  }

  async type(text) {
    await this.page.keyboard.type(text, { delay: 15 });
    await sleep(100);
  }

  async press(key) {
    await this.page.keyboard.press(key);
    await sleep(120);
  }
}

async function fillIn(visitor, work) {
  await waitFor('the picture', async () => countPixels(await visitor.shot(), AT.star,
    (c) => !near(c, BKCOLOR, 12)) > 100, 5000)
    .then(() => check('the picture beside the form is shown', true),
      (e) => check('the picture beside the form is shown', false, e.message));
  const before = await visitor.shot();
  check('the title label is drawn', countPixels(before, [10, 8, 150, 24], (c) => !near(c, BKCOLOR, 40)) > 30);

  await visitor.click(AT.fullName);
  const focused = await visitor.shot();
  check('the focused field shows the theme colour',
    near(focused.at(AT.fullName[0] + 200, AT.fullName[1] + 11), THEMECOLOR, 6),
    String(focused.at(AT.fullName[0] + 200, AT.fullName[1] + 11)));
  await visitor.type('Anna M\u00fcller');
  await visitor.press('Tab'); // the tab order follows the records: PIN comes next
  await visitor.type('s3cret');
  const masked = await visitor.shot();
  check('a password field shows no letters of its text',
    countPixels(masked, [AT.pin[0] + 4, AT.pin[1] + 4, 100, 14], (c) => c[0] < 100 && c[1] < 100) > 5);
  await visitor.click(AT.email);
  await visitor.type('anna@example.net');
  await visitor.click(AT.refNo);
  await visitor.type('ABCDEFGH'); // maxchars 5
  await visitor.click(AT.message);
  await visitor.type('first line');
  await visitor.press('Enter');
  await visitor.type('second line');

  await visitor.click(AT.newsletter, 6);
  await visitor.click(AT.newsletter, 6);
  await visitor.click(AT.newsletter, 6); // ticked, unticked, ticked
  await visitor.click(AT.large, 6);

  // The drop-down opens a list under itself; its third item is Green.
  await visitor.click(AT.colour);
  await visitor.click(AT.colour, 40, AT.colour[3] + 1 + ROW * 2 + ROW / 2);
  // The list: Monday, then the down arrow twice, to Wednesday.
  await visitor.click(AT.day, 40, 1 + ROW / 2);
  await visitor.press('ArrowDown');
  await visitor.press('ArrowDown');
  // The contact box shows labels only; Support is the third item.
  await visitor.click(AT.department);
  await visitor.click(AT.department, 40, AT.department[3] + 1 + ROW * 2 + ROW / 2);

  visitor.chooser = null;
  await visitor.click(AT.browse);
  const fileChooser = await waitFor('the file chooser', async () => visitor.chooser, 8000).catch(() => null);
  if (check('the browse button opens the file chooser', fileChooser !== null)) {
    await fileChooser.setFiles(path.join(work, 'notes.txt'));
    await waitFor('the chosen file name beside the button', async () => {
      const shot = await visitor.shot();
      return countPixels(shot, [AT.browse[0] + AT.browse[2] + 6, AT.browse[1], 120, AT.browse[3]],
        (c) => !near(c, BKCOLOR, 40)) > 20;
    }, 8000).then(() => check('the chosen file name shows', true),
      (e) => check('the chosen file name shows', false, e.message));
  }
  await sleep(300);
  await visitor.click([0, 0, 1, 1], 5, 505); // on the form's background, out of every field
  return fileChooser !== null;
}

async function submitValid(visitor, server, site, withFile) {
  const rowsBefore = resultRows(site).length;
  await visitor.click(AT.send);
  await checkOrderArrived(run, server, site, { withFile, rowsBefore });

  // The thank-you message replaces the form: its colours, and more lines for the results.
  // Slid in: the message's colour across the form, standing still.
  const shot = await visitor.settledShot('the thank-you message',
    (image) => near(image.at(230, 400), BKCOLOR2, 3) && near(image.at(5, 505), BKCOLOR2, 3))
    .catch((e) => check('the thank-you message shows', false, e.message));
  if (shot) {
    const textRows = [];
    for (let y = 0; y < shot.height; y++)
      if (countPixels(shot, [0, y, shot.width, 1], (c) => near(c, FONTCOLOR2, 60)) > 0) textRows.push(y);
    check('the thank-you text is drawn in its colour', textRows.length > 8, `rows: ${textRows.length}`);
    const lines = textRows.filter((y, i) => i === 0 || textRows[i - 1] !== y - 1).length;
    check('the submitted values follow the message', lines >= ORDER.mailLines('').length, `text lines: ${lines}`);
    check('the form is gone', countPixels(shot, AT.fullName, (c) => near(c, [255, 255, 255], 0)) === 0);
  }
}

async function submitIncomplete(visitor, server, url) {
  await visitor.open(url);
  const postsBefore = server.requests('POST', '/order.php');
  await visitor.click(AT.email);
  await visitor.type('anna@example.net');
  await visitor.click(AT.send);
  let shot = null;
  await waitFor('the required-field message', async () => {
    shot = await visitor.shot();
    return countPixels(shot, [30, 200, 400, 120], (c) => near(c, THEMECOLOR, 4)) > 2000;
  }, 5000).then(() => check('the required-field message shows', true),
    (e) => check('the required-field message shows', false, e.message));
  // Filled in after all, the same form goes through.
  await visitor.click([0, 0, 1, 1], 5, 505);
  await visitor.click(AT.fullName);
  await visitor.type('Bob');
  await visitor.click(AT.send);
  await checkCompletedOrder(run, server, postsBefore);
}

async function submitToPage(visitor, server, name = 'visit') {
  const what = name === 'visit' ? 'the visit' : `the form ${name}`;
  await visitor.open(`${server.base}/${encodeURIComponent(name)}.html`,
    (shot) => near(shot.at(150, 21), [255, 255, 255], 2)
      && countPixels(shot, VISIT_AT.go, (c) => !near(c, [255, 255, 255], 10)) > 50);
  if (name === 'visit') {
    const blank = [220, 40, 70, 50]; // no element here: the form's white or its picture
    await waitFor('the background picture', async () => countPixels(await visitor.shot(), blank,
      (c) => !near(c, [255, 255, 255], 8)) > blank[2] * blank[3] * 0.8, 5000)
      .then(() => check('the background picture lies under the form', true),
        (e) => check('the background picture lies under the form', false, e.message));
  }
  await visitor.click(VISIT_AT.visitor);
  await visitor.type('Carla');
  await visitor.press('Tab'); // into City, whose starting text the typing goes on from
  await visitor.type(' Bonn');
  await visitor.click(VISIT_AT.go);
  // The player adds an empty query to the address it opens.
  const opened = `${what}: the movie opens the thank-you page the handler names`;
  await waitFor('the thank-you page', async () => visitor.page.url().replace(/\?$/, '') === `${server.base}/thanks.html`,
    15000).then(() => check(opened, true), (e) => check(opened, false, `${e.message}: ${visitor.page.url()}`));
  checkVisitMail(run, server, what);
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'formelion-movie-'));
  await runTest(run, work, 178000, async (onExit) => {
    const site = publish(work);
    // Without the autoplay flag the player waits for a click on its play button.
    const { server, page, errors, tokens } = await serveToDesktop(run, work, site, onExit,
      ['--autoplay-policy=no-user-gesture-required']);
    const url = `${server.base}/order.html`;
    const visitor = new Visitor(page);
    await visitor.open(url);
    const withFile = await fillIn(visitor, work);
    await submitValid(visitor, server, site, withFile);
    await submitIncomplete(visitor, server, url);
    await submitToPage(visitor, server);
    const apache = await startServer(run, work, site, 'apache');
    onExit(() => apache.stop());
    for (const name of ODD_NAMES) await submitToPage(visitor, apache, name);
    checkTokensPosted(run, tokens);
    equal('no script errors in the page', errors, []);
  });
}

main();
