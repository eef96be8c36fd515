#!/usr/bin/env node
// Publishes the order form with every element kind through formelion-cli with the designer's
// defaults, serves it with PHP's built-in server (mail captured by the server helper) and fills
// it in in headless Chromium without any Flash player, as a visitor would: with the mouse, with
// the keyboard alone and on a phone. Controls are found by their roles and accessible names.
// Checks what arrives through the real handler and its anti-abuse token (the mail with the
// attached file, the results file line, the thank-you message), forms saved as grüße.xml and
// q&a.xml on Apache, and against stand-ins of the handler the client side of the token.
//
// Environment: see web_support.js; besides
//   SCREENSHOTS  a folder to save the README's pictures in, published-form.png and thank-you.png
//                (unset: none are saved; docs/images refreshes the README's)
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const {
  APP_DIR, CHROMIUM, Failed, sleep, checks, runTest, formDescription, ORDER, ODD_NAMES, requireFiles,
  writeDescription, publish, publishOrder, publishVisits, startServer, resultRows, checkOrderArrived,
  checkCompletedOrder, checkVisitMail, checkTokensPosted, serveToDesktop, animationsFinished,
} = require('./web_support');

const SCREENSHOTS = process.env.SCREENSHOTS ? path.resolve(process.env.SCREENSHOTS) : null;
const run = checks(170000);
const { check, equal, waitFor } = run;

// The order of the tab key: the records' order, one stop for a radio group, the trap never.
const TAB_ORDER = ['Name *', 'PIN', 'E-mail', 'Reference', 'Message', 'Send me news', 'Small', 'Colour', 'Day',
  'Department', 'Attachment Browse...', 'Send order'];

// Forms posted to stand-ins of the handler, each answering as its name says: the token request
// with `token`, the post with `post` (status 200 unless `status` says otherwise).
const STUB_FORM = (name) => formDescription({ url: `${name}.php` }, [
  '<hidden name="thankyoumessage" value="Got it"></hidden>',
  '<hidden name="mailto" value="x;example=com"></hidden>',
  '<textinput name="Word" x="10" y="10" w="200" h="22" initvalue="" bkcolor="0xFFFFFF" fontname="Arial" fontcolor="0x000000"></textinput>',
  '<submitbutton name="Go" x="10" y="50" w="100" h="24" label="Go" fontname="Arial" fontcolor="0x000000" fontsize="12" isbrowse="f"></submitbutton>',
]);
const STUBS = {
  fresh: { token: 'result=ok&token=tok.en_~-{n}&delay=2&ttl=3600' }, // used as it is, after its delay
  stale: { token: 'result=ok&token=tok.en_~-{n}&delay=1&ttl=61' }, // a minute from its end at once
  tokenless: { token: 'result=ok' }, // an older handler: no token
  refusing: { token: 'result=ok', post: 'result=error&message=That%20word%20is%20taken.' },
  broken: { token: 'result=ok', post: 'Fatal error', status: 500 },
};
const STUB = `<?php
$name = basename(__FILE__, '.php');
$log = __DIR__ . "/$name.log";
$stub = json_decode('${JSON.stringify(STUBS)}', true)[$name];
header('Content-Type: text/plain; charset=utf-8');
header('Cache-Control: no-store');
if ($_SERVER['REQUEST_METHOD'] === 'GET' && ($_GET['_token'] ?? '') === '1') {
    $n = file_exists($log) ? substr_count(file_get_contents($log), "GET ") + 1 : 1;
    file_put_contents($log, sprintf("GET %.3f\n", microtime(true)), FILE_APPEND);
    echo str_replace('{n}', (string) $n, $stub['token']);
    exit;
}
file_put_contents($log, sprintf("POST %.3f %s\n", microtime(true), file_get_contents('php://input')), FILE_APPEND);
http_response_code($stub['status'] ?? 200);
echo $stub['post'] ?? 'result=ok';
`;

function publishSite(work) {
  requireFiles([['the handler template', path.join(APP_DIR, 'php', 'vornform.php')],
    ['the web runtime', path.join(APP_DIR, 'vornform.js')], ['Chromium', CHROMIUM]]);
  const { source, site, written } = publishOrder(work);
  for (const name of ['order.xml', 'order.html', 'order.php', 'results.txt', 'star.jpg', 'vornform.js'])
    if (!check(`publishing writes ${name}`, written.includes(name) && fs.existsSync(path.join(site, name))))
      throw new Failed('publishing did not write the form');
  check('the native form is the default: no emulator', !written.includes('ruffle.js'));
  check('the published runtime is the installation\'s',
    fs.readFileSync(path.join(site, 'vornform.js')).equals(fs.readFileSync(path.join(APP_DIR, 'vornform.js'))));
  const html = fs.readFileSync(path.join(site, 'order.html'), 'latin1');
  check('the page loads the runtime in its head',
    html.includes('<script type="text/javascript" src="vornform.js"></script></head>'));
  check('the page keeps the movie\'s lines', html.includes('FlashVars="xmlfile=order.xml&w=460&h=520"'));
  fs.writeFileSync(path.join(work, 'notes.txt'), ORDER.uploadText);

  publishVisits(source, site, undefined, 'submit-blue.jpg');

  // A page of the user's own with the code the "Files" window gives to paste: the runtime's line,
  // then the movie's snippet; and the same with a description that is not there.
  const snippet = html.slice(html.indexOf('<center>\r\n') + 10, html.indexOf('\r\n</center>'));
  const pasted = (xmlfile) => '<!DOCTYPE html>\n<html><head><title>Our shop</title></head><body>\n'
    + '<p>Order below.</p>\n<script type="text/javascript" src="vornform.js"></script>\r\n'
    + snippet.replace(/order\.xml/g, xmlfile) + '\n</body></html>\n';
  fs.writeFileSync(path.join(site, 'pasted.html'), pasted('order.xml'));
  fs.writeFileSync(path.join(site, 'missing.html'), pasted('gone.xml'));

  for (const name of Object.keys(STUBS)) {
    writeDescription(source, name, STUB_FORM(name));
    publish(source, site, name);
    fs.writeFileSync(path.join(site, `${name}.php`), STUB);
  }
  return site;
}

// The accessible name of the focused control, as its labelling attributes give it.
function focusedName(page) {
  return page.evaluate(() => {
    const element = document.activeElement;
    if (!element || element === document.body) return null;
    const labelledBy = element.getAttribute('aria-labelledby');
    if (labelledBy) return labelledBy.split(' ').map((id) => document.getElementById(id).textContent).join(' ');
    if (element.getAttribute('aria-label')) return element.getAttribute('aria-label');
    return element.labels && element.labels[0] ? element.labels[0].textContent : element.textContent;
  });
}

async function openForm(page, url) {
  const swf = [];
  page.on('request', (request) => { if (/\.swf$/.test(request.url())) swf.push(request.url()); });
  await page.goto(url, { timeout: 20000 });
  await page.getByRole('button', { name: 'Send order' }).waitFor({ timeout: 15000 });
  return swf;
}

async function fillIn(page, work) {
  const title = page.getByText('Order form', { exact: true });
  const look = await title.evaluate((e) => {
    const style = getComputedStyle(e);
    return [style.fontWeight, style.fontFamily.split(',')[0], style.color];
  });
  equal('labels keep the designer\'s face, style and colour', look, ['700', 'Arial', 'rgb(44, 78, 120)']);
  check('the picture beside the form is shown',
    await page.locator('img.vf-picture').first().evaluate((img) => img.complete && img.naturalWidth > 0));

  const fullName = page.getByRole('textbox', { name: 'Name *' });
  await fullName.click();
  equal('the focused field shows the theme colour',
    await fullName.evaluate((e) => getComputedStyle(e).backgroundColor), 'rgb(255, 210, 77)');
  await page.keyboard.type('Anna M\u00fcller');
  await page.keyboard.press('Tab'); // the tab order follows the records: PIN comes next
  equal('the tab key goes to the next record', await focusedName(page), 'PIN');
  await page.keyboard.type('s3cret');
  equal('a password field disguises its text', await page.getByLabel('PIN').getAttribute('type'), 'password');
  await page.getByRole('textbox', { name: 'E-mail' }).fill('anna@example.net');
  const reference = page.getByRole('textbox', { name: 'Reference' });
  await reference.click();
  await page.keyboard.type('ABCDEFGH'); // maxchars 5
  equal('the maximum length holds', await reference.inputValue(), 'ABCDE');
  await page.getByRole('textbox', { name: 'Message' }).click();
  await page.keyboard.type('first line');
  await page.keyboard.press('Enter');
  await page.keyboard.type('second line');

  const news = page.getByRole('checkbox', { name: 'Send me news' });
  for (let i = 0; i < 3; i++) await news.click(); // ticked, unticked, ticked
  equal('the radio group is named by its label', await page.getByRole('radiogroup', { name: 'Size' }).count(), 1);
  check('the starting choice of a group', await page.getByRole('radio', { name: 'Small' }).isChecked());
  await page.getByRole('radio', { name: 'Large' }).click();

  const colour = page.getByRole('combobox', { name: 'Colour' });
  await colour.focus();
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  equal('the drop-down follows the arrow keys', await colour.evaluate((e) => e.options[e.selectedIndex].text), 'Green');
  const day = page.getByRole('listbox', { name: 'Day' });
  equal('a list starts with nothing chosen', await day.evaluate((e) => e.selectedIndex), -1);
  await day.getByRole('option', { name: 'Monday' }).click();
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  const department = page.getByRole('combobox', { name: 'Department' });
  equal('the contact box shows labels only', await department.evaluate((e) => [...e.options].map((o) => o.text)),
    ['Select One...', 'Sales', 'Support']);
  check('no contact address is in the page', !(await page.content()).match(/example[.=](com|org)/));
  await department.selectOption({ label: 'Support' });

  const [chooser] = await Promise.all([page.waitForEvent('filechooser', { timeout: 8000 }),
    page.getByRole('button', { name: 'Attachment Browse...' }).click()]);
  await chooser.setFiles(path.join(work, 'notes.txt'));
  check('the chosen file name shows beside the button', await page.getByText('notes.txt').isVisible());
  await page.mouse.click(5, 5); // out of every field
  if (SCREENSHOTS) {
    fs.mkdirSync(SCREENSHOTS, { recursive: true });
    await page.locator('.vf-frame').screenshot({ path: path.join(SCREENSHOTS, 'published-form.png') });
  }
}

async function checkThanks(page, phone) {
  const where = phone ? ' (phone)' : '';
  const status = page.getByRole('status').filter({ hasText: ORDER.thankYou });
  await status.waitFor({ state: 'attached', timeout: 10000 })
    .catch((e) => check(`the thank-you message is announced${where}`, false, e.message));
  const announced = await status.textContent().catch(() => '');
  check(`the entered values follow the message${where}`, announced.includes('Full Name: Anna M\u00fcller')
    && announced.includes('Message: first line\n  second line'), announced);
  check(`password values are masked${where}`, announced.includes('PIN: ******') && !announced.includes('s3cret'));
  const panel = page.locator('.vf-thanks');
  equal(`the thank-you message has its colours${where}`,
    await panel.evaluate((e) => [getComputedStyle(e).backgroundColor, getComputedStyle(e.firstChild).color]),
    ['rgb(255, 243, 196)', 'rgb(139, 26, 26)']);
  check(`the form is gone${where}`, !(await page.getByRole('button', { name: 'Send order' }).isVisible()));
  if (SCREENSHOTS && !phone) {
    await animationsFinished(page);
    await page.locator('.vf-frame').screenshot({ path: path.join(SCREENSHOTS, 'thank-you.png') });
  }
}

// With the keyboard alone: the tab order, the required-field message, then the form goes through.
async function keyboardOnly(page, server, url) {
  await openForm(page, url);
  const visited = [];
  for (let i = 0; i < TAB_ORDER.length; i++) {
    await page.keyboard.press('Tab');
    visited.push(await focusedName(page));
    if (visited[i] === 'E-mail') await page.keyboard.type('anna@example.net');
  }
  equal('the tab key visits every control in the records\' order', visited, TAB_ORDER);
  const posts = server.requests('POST', '/order.php');
  await page.keyboard.press('Enter'); // on Send order
  const alert = page.getByRole('alert').filter({ hasText: ORDER.reqMessage });
  await alert.waitFor({ state: 'attached', timeout: 5000 })
    .then(() => check('the required-field message is announced', true),
      (e) => check('the required-field message is announced', false, e.message));
  check('the required-field message shows', await page.locator('.vf-notice').getByText(ORDER.reqMessage).isVisible());
  equal('the empty required field gets the focus', await focusedName(page), 'Name *');
  equal('it is marked invalid', await page.getByRole('textbox', { name: 'Name *' }).getAttribute('aria-invalid'), 'true');
  await page.keyboard.type('Bob');
  await page.keyboard.press('Enter');
  await checkCompletedOrder(run, server, posts);
}

async function submitToPage(page, server, name = 'visit') {
  const what = name === 'visit' ? 'the visit' : `the form ${name}`;
  await page.goto(`${server.base}/${encodeURIComponent(name)}.html`);
  const go = page.getByRole('button', { name: 'Go' });
  await go.waitFor();
  if (name === 'visit') {
    check('the background picture lies under the form',
      await page.locator('img.vf-picture').first().evaluate((img) => img.complete && img.naturalWidth > 0
        && img.getAttribute('src') === 'linen.jpg'));
    check('the button shows its picture', await go.locator('img').evaluate((img) => img.complete
      && img.naturalWidth > 0 && img.getAttribute('src') === 'submit-blue.jpg'));
  }
  await page.getByRole('textbox', { name: 'Visitor' }).fill('Carla');
  await page.keyboard.press('Tab'); // into City, whose starting text the typing goes on from
  await page.keyboard.type(' Bonn');
  await go.click();
  const opened = `${what}: the form opens the thank-you page the handler names`;
  await waitFor('the thank-you page', async () => page.url() === `${server.base}/thanks.html`, 15000)
    .then(() => check(opened, true), (e) => check(opened, false, `${e.message}: ${page.url()}`));
  checkVisitMail(run, server, what);
}

// The code pasted into a page of the user's own shows the form there too; a description that is
// not there is said so.
async function pastedCode(page, server) {
  await page.goto(`${server.base}/pasted.html`);
  await page.getByRole('button', { name: 'Send order' }).waitFor({ timeout: 10000 })
    .then(() => check('the pasted code shows the form', true),
      (e) => check('the pasted code shows the form', false, e.message));
  equal('the page keeps its own title', await page.title(), 'Our shop');
  await page.goto(`${server.base}/missing.html`);
  await page.getByRole('alert').filter({ hasText: 'The form description gone.xml could not be loaded.' })
    .waitFor({ timeout: 10000 }).then(() => check('a missing description is said so', true),
      (e) => check('a missing description is said so', false, e.message));
}

// The form slides in from the side its transition names; slowed down here to be seen.
async function entryTransition(page, url) {
  const browserSide = await page.context().newCDPSession(page);
  await browserSide.send('Animation.enable');
  await browserSide.send('Animation.setPlaybackRate', { playbackRate: 0.05 });
  await page.goto(url);
  await page.getByRole('button', { name: 'Send order' }).waitFor();
  const offset = await page.locator('.vf-sheet').evaluate((sheet) => new DOMMatrix(getComputedStyle(sheet).transform).m41);
  check('the form slides in from the right', offset > 0 && offset <= 460, `offset ${offset}`);
  await browserSide.send('Animation.setPlaybackRate', { playbackRate: 1 });
  await browserSide.detach();
}

function tokenLog(site, name) {
  const file = path.join(site, `${name}.log`);
  return fs.existsSync(file) ? fs.readFileSync(file, 'utf8').split('\n').filter((l) => l)
    .map((line) => { const [method, time, body] = line.split(' '); return { method, time: +time, body }; }) : [];
}

// The client side of the token: asked for when the form shows, fetched again when it is within a
// minute of its end, posted no sooner than its delay allows, and left out when the handler has
// none; a second click while posting sends nothing more.
async function tokenProtocol(page, server, site) {
  for (const name of ['fresh', 'stale', 'tokenless']) {
    await page.goto(`${server.base}/${name}.html`);
    await page.getByRole('button', { name: 'Go' }).waitFor();
    if (name === 'stale') await sleep(1500);
    await page.getByRole('textbox', { name: 'Word' }).fill('hello');
    await page.getByRole('button', { name: 'Go' }).dblclick();
    await page.getByRole('status').filter({ hasText: 'Got it' }).waitFor({ state: 'attached', timeout: 10000 })
      .catch((e) => check(`${name}: the answer is shown`, false, e.message));
    const log = tokenLog(site, name);
    const gets = log.filter((entry) => entry.method === 'GET');
    const posts = log.filter((entry) => entry.method === 'POST');
    if (!equal(`${name}: one post for two clicks`, posts.length, 1)) continue;
    const fields = posts[0].body.split('&');
    if (name === 'tokenless') {
      equal('without a token: the protocol fields', fields.slice(0, 3), ['_form=tokenless.xml', '_website=', 'Word=hello']);
      continue;
    }
    equal(`${name}: token requests`, gets.length, name === 'fresh' ? 1 : 2);
    equal(`${name}: the protocol fields follow _form`, fields.slice(0, 4),
      [`_form=${name}.xml`, `_token=tok.en_~-${gets.length}`, '_website=', 'Word=hello']);
    const delay = name === 'fresh' ? 2 : 1;
    check(`${name}: posted no sooner than the token's delay`,
      posts[0].time - gets[gets.length - 1].time >= delay - 0.05, `${(posts[0].time - gets[gets.length - 1].time).toFixed(3)} s`);
  }
}

// An error answer shows its message and keeps what was entered; a failed request says so in the
// form's own words.
async function failedAnswers(page, server) {
  for (const [name, message] of [['refusing', 'That word is taken.'],
    ['broken', 'Sorry, the form could not be sent. Please try again later.']]) {
    await page.goto(`${server.base}/${name}.html`);
    const word = page.getByRole('textbox', { name: 'Word' });
    await word.fill('hello');
    await page.getByRole('button', { name: 'Go' }).click();
    await page.getByRole('alert').filter({ hasText: message }).waitFor({ state: 'attached', timeout: 10000 })
      .then(() => check(`${name}: the message is announced`, true),
        (e) => check(`${name}: the message is announced`, false, e.message));
    check(`${name}: the message shows`, await page.locator('.vf-notice').getByText(message).isVisible());
    equal(`${name}: the entered value stays`, await word.inputValue(), 'hello');
    check(`${name}: the form stays`, await word.isVisible());
  }
}

async function onPhone(browser, server, site, work) {
  const page = await browser.newPage({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true,
    deviceScaleFactor: 2 });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await openForm(page, `${server.base}/order.html`);
  const fits = await page.evaluate(() => {
    const frame = document.querySelector('.vf-frame').getBoundingClientRect();
    return { width: frame.width, right: frame.right, scroll: document.documentElement.scrollWidth };
  });
  check('on a phone the form is scaled down to the width', fits.width < 390 && fits.width > 300 && fits.right <= 390,
    JSON.stringify(fits));
  check('on a phone the page does not scroll sideways', fits.scroll <= 390, JSON.stringify(fits));
  const tapAndType = async (field, text) => { await field.tap(); await page.keyboard.type(text); };
  await tapAndType(page.getByRole('textbox', { name: 'Name *' }), 'Anna M\u00fcller');
  await tapAndType(page.getByLabel('PIN'), 's3cret');
  await tapAndType(page.getByRole('textbox', { name: 'E-mail' }), 'anna@example.net');
  await tapAndType(page.getByRole('textbox', { name: 'Reference' }), 'ABCDE');
  await page.getByRole('textbox', { name: 'Message' }).tap();
  await page.keyboard.type('first line\nsecond line');
  await page.getByRole('checkbox', { name: 'Send me news' }).tap();
  await page.getByRole('radio', { name: 'Large' }).tap();
  await page.getByRole('combobox', { name: 'Colour' }).selectOption({ label: 'Green' });
  await page.getByRole('listbox', { name: 'Day' }).getByRole('option', { name: 'Wednesday' }).tap();
  await page.getByRole('combobox', { name: 'Department' }).selectOption({ label: 'Support' });
  const rowsBefore = resultRows(site).length;
  await page.getByRole('button', { name: 'Send order' }).tap();
  await checkOrderArrived(run, server, site, { withFile: false, rowsBefore, where: ' (phone)' });
  await checkThanks(page, true);
  equal('no script errors on the phone', errors, []);
  await page.close();
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'formelion-native-'));
  await runTest(run, work, 178000, async (onExit) => {
    const site = publishSite(work);
    const { server, browser, page, errors, tokens } = await serveToDesktop(run, work, site, onExit);
    const url = `${server.base}/order.html`;

    const swf = await openForm(page, url);
    await fillIn(page, work);
    const rowsBefore = resultRows(site).length;
    await page.getByRole('button', { name: 'Send order' }).click();
    await checkOrderArrived(run, server, site, { withFile: true, rowsBefore });
    await checkThanks(page, false);
    equal('the movie is never fetched', swf, []);
    await keyboardOnly(page, server, url);
    await entryTransition(page, url);
    await pastedCode(page, server);
    await submitToPage(page, server);
    const apache = await startServer(run, work, site, 'apache');
    onExit(() => apache.stop());
    for (const name of ODD_NAMES) await submitToPage(page, apache, name);
    checkTokensPosted(run, tokens);
    await tokenProtocol(page, server, site);
    await failedAnswers(page, server);
    equal('no script errors in the page', errors, []);
    await onPhone(browser, server, site, work);
  });
}

main();
