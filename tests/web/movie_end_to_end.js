#!/usr/bin/env node
// Publishes a form with every element kind through formelion-cli, serves it with PHP's built-in
// server (mail captured by a script of this test), plays it in headless Chromium with the Flash
// player for browsers, fills it in with the mouse and the keyboard as a visitor would and checks
// what arrives: the mail with the attached file, the results file line and the thank-you message.
// Forms saved as grüße.xml and q&a.xml are served by Apache, which names no charset for pages.
//
// Environment:
//   FORMELION_APP_DIR  the application folder of a build (default: build/app of this tree)
//   FORMELION_CLI      the formelion-cli program (default: $FORMELION_APP_DIR/formelion-cli)
//   CHROMIUM           the browser (default: /usr/bin/chromium)
//   PHP                the PHP command line program (default: php)
//   SCREENSHOTS        a folder to save the README's pictures in, published-form.png and
//                      thank-you.png (unset: none are saved; docs/images refreshes the README's)
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const ROOT = path.resolve(__dirname, '..', '..');
const APP_DIR = process.env.FORMELION_APP_DIR || path.join(ROOT, 'build', 'app');
const CLI = process.env.FORMELION_CLI || path.join(APP_DIR, 'formelion-cli');
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const PHP = process.env.PHP || 'php';
const SCREENSHOTS = process.env.SCREENSHOTS ? path.resolve(process.env.SCREENSHOTS) : null;
const STARTED = Date.now();
const BUDGET_MS = 170000;

const REQ_MESSAGE = 'Please fill in the fields marked *';
const THANK_YOU = 'Thank you, we have your order!';
const BKCOLOR = [0xe8, 0xf0, 0xff];
const BKCOLOR2 = [0xff, 0xf3, 0xc4];
const FONTCOLOR2 = [0x8b, 0x1a, 0x1a];
const THEMECOLOR = [0xff, 0xd2, 0x4d];
const UPLOAD_TEXT = 'Two lines\nof notes.\n';

// Written by hand in the designer's format; publishing writes it out again in its own order.
// The PIN record comes right after Full Name, out of the layout's order: the tab key must follow
// the records.
const DESCRIPTION = `<?xml version="1.0" encoding="UTF-8"?>
<form url="order.php" window="_self" method="POST" fontname="Verdana" width="460" height="520"
 bkcolor="0xE8F0FF" outlinecolor="0x2C4E78" fontcolor="0x1A1A1A" themecolor="0xFFD24D"
 fontcolor2="#8B1A1A" bkcolor2="#FFF3C4" includeresults="true" emailuser="false"
 reqmessage="${REQ_MESSAGE}" autoresponse="" transition="2">
<hidden name="thankyoumessage" value="${THANK_YOU}"></hidden>
<hidden name="mailto" value="owner;example=com"></hidden>
<hidden name="subject" value="Order from the web"></hidden>
<label name="Title" x="10" y="8" w="200" h="24" text="Order form" fontbold="bold" fontname="Arial" fontcolor="0x2C4E78" fontsize="23"></label>
<image image="star.jpg" x="390" y="6"></image>
<label name="Label 1" x="10" y="43" w="80" h="15" text="Name *" fontname="Arial" fontcolor="0x1A1A1A" fontsize="13"></label>
<label name="Label 2" x="10" y="73" w="80" h="15" text="E-mail" fontname="Arial" fontcolor="0x1A1A1A" fontsize="13"></label>
<label name="Label 3" x="10" y="103" w="80" h="15" text="Reference" fontname="Arial" fontcolor="0x1A1A1A" fontsize="13"></label>
<label name="Label 4" x="10" y="133" w="80" h="15" text="PIN" fontname="Arial" fontcolor="0x1A1A1A" fontsize="13"></label>
<label name="Label 5" x="10" y="163" w="80" h="15" text="Message" fontname="Arial" fontcolor="0x1A1A1A" fontsize="13"></label>
<label name="Label 6" x="10" y="255" w="80" h="15" text="Size" fontname="Arial" fontcolor="0x1A1A1A" fontsize="13"></label>
<label name="Label 7" x="10" y="284" w="80" h="15" text="Colour" fontname="Arial" fontcolor="0x1A1A1A" fontsize="13"></label>
<label name="Label 8" x="10" y="314" w="80" h="15" text="Day" fontname="Arial" fontcolor="0x1A1A1A" fontsize="13"></label>
<label name="Label 9" x="10" y="386" w="80" h="15" text="Department" fontname="Arial" fontcolor="0x1A1A1A" fontsize="13"></label>
<label name="Label 10" x="10" y="417" w="80" h="15" text="Attachment" fontname="Arial" fontcolor="0x1A1A1A" fontsize="13"></label>
<textinput name="Full Name" x="120" y="40" w="220" h="22" initvalue="" bkcolor="0xFFFFFF" fontname="Arial" fontcolor="0x000000" required="true"></textinput>
<textinput name="PIN" x="120" y="130" w="220" h="22" initvalue="" password="true" bkcolor="0xFFFFFF" fontname="Arial" fontcolor="0x000000"></textinput>
<textinput name="E-mail" x="120" y="70" w="220" h="22" initvalue="" bkcolor="0xFFFFFF" fontname="Arial" fontcolor="0x000000" emailbox="true"></textinput>
<textinput name="Ref.No" x="120" y="100" w="220" h="22" initvalue="" maxchars="5" bkcolor="0xFFFFFF" fontname="Arial" fontcolor="0x000000"></textinput>
<textarea name="Message" x="120" y="160" w="220" h="60" initvalue="" wordwrap="true" bkcolor="0xFFFFFF" fontsize="12" fontname="Arial" fontcolor="0x000000"></textarea>
<checkbox name="Newsletter" x="120" y="228" w="110" h="20" label="Send me news" labelPos="right" value="checked" fontsize="12" fontname="Arial" fontcolor="0x1A1A1A"></checkbox>
<radiobutton name="Small" x="120" y="254" w="60" h="17" label="Small" labelPos="right" groupname="Size" value="S" checked="true" fontsize="12" fontname="Arial" fontcolor="0x1A1A1A"></radiobutton>
<radiobutton name="Large" x="200" y="254" w="60" h="17" label="Large" labelPos="right" groupname="Size" value="L" fontsize="12" fontname="Arial" fontcolor="0x1A1A1A"></radiobutton>
<combobox name="Colour" x="120" y="282" bkcolor="0xFFFFFF" fontcolor="0x000000" isemail="false" w="120" h="20">
  <item name="Select One..."></item><item name="Red"></item><item name="Green"></item><item name="Blue"></item>
</combobox>
<list name="Day" x="120" y="312" bkcolor="0xFFFFFF" fontcolor="0x000000" w="120" h="62">
  <item name="Monday"></item><item name="Tuesday"></item><item name="Wednesday"></item><item name="Thursday"></item><item name="Friday"></item>
</list>
<combobox name="Department" x="120" y="384" bkcolor="0xFFFFFF" fontcolor="0x000000" isemail="true" w="150" h="20">
  <item name="Select One..."></item><item name="Sales:sales;example=com"></item><item name="Support:help;example=org"></item>
</combobox>
<browsebutton name="Attachment" x="120" y="414" w="100" h="22" label="Browse..." fontname="Arial" fontcolor="0x000000" fontsize="12" isbrowse="t"></browsebutton>
<submitbutton name="Send" x="120" y="470" w="120" h="26" label="Send order" fontname="Arial" fontcolor="0x2C4E78" fontbold="bold" fontsize="12" isbrowse="f"></submitbutton>
<hidden name="source" value="web"></hidden>
</form>`;

// A second form, on a background picture, whose thank-you page the handler names: the movie goes
// there.
const VISIT = `<?xml version="1.0" encoding="UTF-8"?>
<form url="visit.php" window="_self" method="POST" fontname="Arial" width="300" height="130"
 bkcolor="0xFFFFFF" outlinecolor="0x2C4E78" fontcolor="0x000000" themecolor="0xFFFF99"
 fontcolor2="#000000" bkcolor2="#FFFFFF" includeresults="false" emailuser="false"
 reqmessage="" autoresponse="" transition="0">
<hidden name="thankyoupage" value="thanks.html"></hidden>
<hidden name="mailto" value="visits;example=com"></hidden>
<hidden name="subject" value="A visit"></hidden>
<bkimage image="linen.jpg"></bkimage>
<textinput name="Visitor" x="10" y="10" w="200" h="22" initvalue="" bkcolor="0xFFFFFF" fontname="Arial" fontcolor="0x000000" required="true"></textinput>
<textinput name="City" x="10" y="42" w="200" h="22" initvalue="Town" bkcolor="0xFFFFFF" fontname="Arial" fontcolor="0x000000"></textinput>
<submitbutton name="Go" x="10" y="80" w="100" h="24" label="Go" fontname="Arial" fontcolor="0x000000" fontsize="12" isbrowse="f"></submitbutton>
</form>`;
const VISIT_AT = { visitor: [10, 10, 200, 22], go: [10, 80, 100, 24] };
// The visit form again under names that web addresses must encode; Apache serves them.
const ODD_NAMES = ['gr\u00fc\u00dfe', 'q&a'];

// Element boxes of the description, for clicks by coordinates.
const AT = {
  fullName: [120, 40, 220, 22], email: [120, 70, 220, 22], refNo: [120, 100, 220, 22],
  pin: [120, 130, 220, 22], message: [120, 160, 220, 60], newsletter: [120, 228, 110, 20],
  small: [120, 254, 60, 17], large: [200, 254, 60, 17], colour: [120, 282, 120, 20],
  day: [120, 312, 120, 62], department: [120, 384, 150, 20], browse: [120, 414, 100, 22],
  send: [120, 470, 120, 26], star: [390, 6, 40, 40],
};
const ROW = 20; // height of a row in lists and opened drop-downs

class Failed extends Error {}

const run = { passed: 0, failed: 0 };
function check(name, condition, detail = '') {
  if (condition) run.passed++;
  else {
    run.failed++;
    console.log(`FAIL ${name}${detail ? ': ' + detail : ''}`);
  }
  return condition;
}
function equal(name, actual, expected) {
  const a = JSON.stringify(actual);
  const e = JSON.stringify(expected);
  return check(name, a === e, `expected ${e}, got ${a}`);
}

function remaining() {
  return Math.max(1000, BUDGET_MS - (Date.now() - STARTED));
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function waitFor(what, probe, timeoutMs, stepMs = 150) {
  const deadline = Date.now() + Math.min(timeoutMs, remaining());
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > deadline) throw new Failed(`timed out waiting for ${what}`);
    await sleep(stepMs);
  }
}

// ---- PNG pixels: Chromium's screenshots are 8-bit RGB or RGBA, not interlaced ----------------

function decodePng(buffer) {
  let offset = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('latin1', offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const colourType = body[9];
      if (body[8] !== 8 || body[12] !== 0 || (colourType !== 2 && colourType !== 6))
        throw new Failed('unexpected PNG format of a screenshot');
      channels = colourType === 6 ? 4 : 3;
    } else if (type === 'IDAT') data.push(body);
    else if (type === 'IEND') break;
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const left = i >= channels ? pixels[y * stride + i - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const upLeft = y > 0 && i >= channels ? pixels[(y - 1) * stride + i - channels] : 0;
      let value = line[i];
      if (filter === 1) value += left;
      else if (filter === 2) value += up;
      else if (filter === 3) value += (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left);
        const pb = Math.abs(p - up);
        const pc = Math.abs(p - upLeft);
        value += pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      pixels[y * stride + i] = value & 0xff;
    }
  }
  return {
    width, height,
    at(x, y) {
      const i = y * stride + x * channels;
      return [pixels[i], pixels[i + 1], pixels[i + 2]];
    },
  };
}

const near = (a, b, tolerance = 8) => a.every((v, i) => Math.abs(v - b[i]) <= tolerance);

function countPixels(image, [x, y, w, h], test) {
  let count = 0;
  for (let j = y; j < y + h && j < image.height; j++)
    for (let i = x; i < x + w && i < image.width; i++) if (test(image.at(i, j))) count++;
  return count;
}

// ---- The published site ----------------------------------------------------------------------

function publish(work) {
  for (const [what, file] of [['formelion-cli', CLI], ['the movie', path.join(APP_DIR, 'vornform.swf')],
    ['the handler template', path.join(APP_DIR, 'php', 'vornform.php')],
    ['the Flash player for browsers', path.join(APP_DIR, 'ruffle', 'ruffle.js')],
    ['Chromium', CHROMIUM]])
    if (!fs.existsSync(file)) throw new Failed(`${what} not found at ${file} (build first, or set FORMELION_APP_DIR)`);
  const source = path.join(work, 'source');
  const site = path.join(work, 'site');
  fs.mkdirSync(source);
  fs.mkdirSync(site);
  fs.writeFileSync(path.join(source, 'order.xml'), DESCRIPTION.replace(/\n/g, '\r\n'));
  // The designer takes the results file name from the handler beside the form.
  fs.writeFileSync(path.join(source, 'order.php'), "<?php\n$saveFile = 'results.txt';\n");
  fs.copyFileSync(path.join(APP_DIR, 'Images', 'star.jpg'), path.join(source, 'star.jpg'));
  const done = childProcess.spawnSync(CLI, ['publish', path.join(source, 'order.xml'), site],
    { encoding: 'utf8', timeout: 30000 });
  if (done.status !== 0) throw new Failed(`formelion-cli publish failed: ${done.stderr || done.error}`);
  for (const name of ['order.xml', 'order.html', 'order.swf', 'order.php', 'results.txt', 'star.jpg'])
    if (!check(`publishing writes ${name}`, fs.existsSync(path.join(site, name))))
      throw new Failed('publishing did not write the form');
  check('the published movie is the installation\'s',
    fs.readFileSync(path.join(site, 'order.swf')).equals(fs.readFileSync(path.join(APP_DIR, 'vornform.swf'))));

  // The player is not part of what publishing writes yet: the test serves it beside the page.
  fs.cpSync(path.join(APP_DIR, 'ruffle'), path.join(site, 'ruffle'), { recursive: true });
  const page = path.join(site, 'order.html');
  const html = fs.readFileSync(page, 'latin1');
  check('the page passes the FlashVars', html.includes('xmlfile=order.xml&w=460&h=520'));
  fs.writeFileSync(page, html.replace('<head>', '<head><script src="ruffle/ruffle.js"></script>'), 'latin1');
  fs.writeFileSync(path.join(work, 'notes.txt'), UPLOAD_TEXT);

  fs.copyFileSync(path.join(APP_DIR, 'Backgrounds', 'linen.jpg'), path.join(source, 'linen.jpg'));
  for (const name of ['visit', ...ODD_NAMES]) {
    fs.writeFileSync(path.join(source, `${name}.xml`), VISIT.replace(/\n/g, '\r\n'));
    const visit = childProcess.spawnSync(CLI, ['publish', path.join(source, `${name}.xml`), site],
      { encoding: 'utf8', timeout: 30000 });
    if (visit.status !== 0) throw new Failed(`formelion-cli publish failed: ${visit.stderr || visit.error}`);
    const visitPage = path.join(site, `${name}.html`);
    fs.writeFileSync(visitPage, fs.readFileSync(visitPage, 'latin1')
      .replace('<head>', '<head><script src="ruffle/ruffle.js"></script>'), 'latin1');
  }
  fs.writeFileSync(path.join(site, 'thanks.html'), '<html><body><p>Thanks for visiting.</p></body></html>');
  fs.mkdirSync(path.join(work, 'php-tmp'));
  return site;
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

const MAIL_MARK = '@@captured-mail@@';

// The mail a capture script appends to a file, one mail after each mark.
function mailbox(mails) {
  return {
    takeMails() {
      if (!fs.existsSync(mails)) return [];
      const raw = fs.readFileSync(mails, 'latin1');
      fs.unlinkSync(mails);
      return raw.split(MAIL_MARK + '\n').slice(1).map(parseMail);
    },
    mailCount() {
      return fs.existsSync(mails) ? fs.readFileSync(mails, 'latin1').split(MAIL_MARK + '\n').length - 1 : 0;
    },
  };
}

async function startServer(work, site) {
  const mails = path.join(work, 'mails.txt');
  const sendmail = path.join(work, 'sendmail.sh');
  fs.writeFileSync(sendmail, `#!/bin/sh\n{ printf '%s\\n' '${MAIL_MARK}'; cat; } >> '${mails}'\n`, { mode: 0o755 });
  const port = await freePort();
  const logPath = path.join(work, 'server.log');
  const log = fs.openSync(logPath, 'w');
  const php = childProcess.spawn(PHP, ['-d', `sendmail_path=${sendmail}`, '-d', `sys_temp_dir=${path.join(work, 'php-tmp')}`,
    '-S', `127.0.0.1:${port}`, '-t', site], { cwd: site, stdio: ['ignore', log, log] });
  await waitFor('php -S to listen', () => new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1');
    socket.on('connect', () => { socket.destroy(); resolve(true); });
    socket.on('error', () => resolve(php.exitCode !== null ? Promise.reject(new Failed('php -S ended')) : false));
  }), 10000);
  return {
    port, php, logPath,
    ...mailbox(mails),
    posts() {
      return fs.readFileSync(logPath, 'utf8').split('\n').filter((l) => /POST \/order\.php/.test(l)).length;
    },
    stop() {
      if (php.exitCode === null) php.kill('SIGTERM');
      fs.closeSync(log);
    },
  };
}

// Apache with mod_php, started and stopped by the tests' server helper, which stops it when its
// standard input closes.
async function startApache(work, site) {
  const helper = childProcess.spawn('python3', [path.join(__dirname, 'web_servers.py'), 'apache', site, work],
    { stdio: ['pipe', 'pipe', 'inherit'] });
  let said = '';
  helper.stdout.on('data', (chunk) => { said += chunk; });
  const ended = new Promise((resolve) => helper.on('exit', resolve));
  const told = await waitFor('Apache to start', async () => {
    if (helper.exitCode !== null) throw new Failed('Apache did not start');
    const port = /^port (\d+)$/m.exec(said);
    const mails = /^mails (.+)$/m.exec(said);
    return port && mails && { port: Number(port[1]), mails: mails[1] };
  }, 30000, 100);
  return {
    port: told.port,
    ...mailbox(told.mails),
    async stop() {
      helper.stdin.end();
      await ended;
    },
  };
}

function quotedPrintable(text) {
  const bytes = Buffer.from(text.replace(/=\r?\n/g, '').replace(/=([0-9A-F]{2})/g,
    (_, hex) => String.fromCharCode(parseInt(hex, 16))), 'latin1');
  return bytes.toString('utf8');
}

// A mail as the handler writes it: a quoted-printable text, alone or followed by attachments.
function parseMail(text) {
  const cut = text.search(/\r?\n\r?\n/);
  const head = text.slice(0, cut);
  const body = text.slice(cut).replace(/^\r?\n\r?\n/, '');
  const headers = {};
  for (const line of head.split(/\r?\n/)) {
    const at = line.indexOf(': ');
    if (at > 0) headers[line.slice(0, at).toLowerCase()] = line.slice(at + 2);
  }
  const boundary = /boundary="([^"]+)"/.exec(headers['content-type'] || '');
  const parts = boundary ? body.split(`--${boundary[1]}`).slice(1, -1).map(parseMail) : [];
  const textPart = boundary ? parts[0] : { headers, body };
  const attachments = parts.slice(1).map((part) => ({
    name: (/filename="([^"]*)"/.exec(part.headers['content-disposition'] || '') || [])[1],
    type: (part.headers['content-type'] || '').split(';')[0],
    content: Buffer.from(part.body.replace(/\s+/g, ''), 'base64'),
  }));
  const decoded = textPart.headers['content-transfer-encoding'] === 'quoted-printable'
    ? quotedPrintable(textPart.body) : textPart.body;
  return { headers, body, attachments, lines: decoded.replace(/\r\n/g, '\n').replace(/\n+$/, '').split('\n') };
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
    let last = null;
    await waitFor('the form to appear', async () => {
      const shot = await this.shot();
      const ready = isReady(shot);
      const steady = ready && last && last.equals(shot.png);
      last = shot.png;
      return steady;
    }, 20000, 200);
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
  if (SCREENSHOTS) {
    fs.mkdirSync(SCREENSHOTS, { recursive: true });
    fs.writeFileSync(path.join(SCREENSHOTS, 'published-form.png'), (await visitor.shot()).png);
  }
  return fileChooser !== null;
}

async function submitValid(visitor, server, work, site, withFile) {
  await visitor.click(AT.send);
  await waitFor('the results mail', async () => server.mailCount() > 0, 15000)
    .catch((e) => check('a mail is sent', false, e.message));
  await sleep(300);
  const mails = server.takeMails();
  if (!equal('one results mail', mails.length, 1)) return;
  const mail = mails[0];
  equal('mail goes to the contact the visitor chose', mail.headers.to, 'help@example.org');
  equal('mail replies to the visitor', mail.headers['reply-to'], 'anna@example.net');
  const attachment = withFile ? `notes.txt (${Buffer.byteLength(UPLOAD_TEXT)} bytes)` : '';
  const expected = ['Full Name: Anna M\u00fcller', 'PIN: s3cret', 'E-mail: anna@example.net', 'Ref.No: ABCDE',
    'Message: first line', '  second line', 'Newsletter: checked', 'Size: L', 'Colour: Green',
    'Day: Wednesday', 'Department: Support', attachment ? `Attachment: ${attachment}` : 'Attachment:',
    'source: web'];
  equal('mail lists every field in element order', mail.lines, expected);
  if (withFile)
    equal('the chosen file is attached', mail.attachments.map((a) => [a.name, a.type, a.content.toString('utf8')]),
      [['notes.txt', 'text/plain', UPLOAD_TEXT]]);

  const rows = fs.readFileSync(path.join(site, 'results.txt'), 'utf8').split('\r\n').filter((r) => r !== '');
  if (equal('results file: a header and one line', rows.length, 2)) {
    const cells = rows[1].split('\t');
    check('results file: date', /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/.test(cells[0]), cells[0]);
    equal('results file: the values', cells.slice(1), ['Anna M\u00fcller', 's3cret', 'anna@example.net', 'ABCDE',
      'first line second line', 'checked', 'L', 'Green', 'Wednesday', 'Support', attachment, 'web']);
  }

  // The thank-you message replaces the form: its colours, and more lines for the results.
  let shot = null;
  await waitFor('the thank-you message', async () => {
    shot = await visitor.shot();
    return near(shot.at(230, 400), BKCOLOR2, 3) && near(shot.at(5, 505), BKCOLOR2, 3);
  }, 10000).catch((e) => check('the thank-you message shows', false, e.message));
  if (shot) {
    await sleep(800); // the slide-in
    shot = await visitor.shot();
    const textRows = [];
    for (let y = 0; y < shot.height; y++)
      if (countPixels(shot, [0, y, shot.width, 1], (c) => near(c, FONTCOLOR2, 60)) > 0) textRows.push(y);
    check('the thank-you text is drawn in its colour', textRows.length > 8, `rows: ${textRows.length}`);
    const lines = textRows.filter((y, i) => i === 0 || textRows[i - 1] !== y - 1).length;
    check('the submitted values follow the message', lines >= 1 + expected.length - 1, `text lines: ${lines}`);
    check('the form is gone', countPixels(shot, AT.fullName, (c) => near(c, [255, 255, 255], 0)) === 0);
    if (SCREENSHOTS) fs.writeFileSync(path.join(SCREENSHOTS, 'thank-you.png'), shot.png);
  }
}

async function submitIncomplete(visitor, server, url) {
  await visitor.open(url);
  const postsBefore = server.posts();
  await visitor.click(AT.email);
  await visitor.type('anna@example.net');
  await visitor.click(AT.send);
  let shot = null;
  await waitFor('the required-field message', async () => {
    shot = await visitor.shot();
    return countPixels(shot, [30, 200, 400, 120], (c) => near(c, THEMECOLOR, 4)) > 2000;
  }, 5000).then(() => check('the required-field message shows', true),
    (e) => check('the required-field message shows', false, e.message));
  await sleep(1500);
  equal('nothing is posted with a required field empty', server.posts(), postsBefore);
  equal('nothing is mailed with a required field empty', server.takeMails().length, 0);
  // Filled in after all, the same form goes through.
  await visitor.click([0, 0, 1, 1], 5, 505);
  await visitor.click(AT.fullName);
  await visitor.type('Bob');
  await visitor.click(AT.send);
  await waitFor('the mail of the completed form', async () => server.mailCount() > 0, 15000)
    .then(() => check('the completed form is mailed', true),
      (e) => check('the completed form is mailed', false, e.message));
  const mails = server.takeMails();
  if (mails.length === 1) {
    equal('without a chosen contact the mail goes to the results address', mails[0].headers.to, 'owner@example.com');
    equal('untouched fields keep their starting values', mails[0].lines.slice(0, 11), ['Full Name: Bob', 'PIN:',
      'E-mail: anna@example.net', 'Ref.No:', 'Message:', 'Newsletter:', 'Size: S',
      'Colour: Select One...', 'Day:', 'Department: Select One...', 'Attachment:']);
  }
}

async function submitToPage(visitor, server, base, name = 'visit') {
  const what = name === 'visit' ? 'the visit' : `the form ${name}`;
  await visitor.open(`${base}/${encodeURIComponent(name)}.html`, (shot) => near(shot.at(150, 21), [255, 255, 255], 2)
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
  await waitFor('the thank-you page', async () => visitor.page.url().replace(/\?$/, '') === `${base}/thanks.html`, 15000)
    .then(() => check(`${what}: the movie opens the thank-you page the handler names`, true),
      (e) => check(`${what}: the movie opens the thank-you page the handler names`, false, `${e.message}: ${visitor.page.url()}`));
  const mails = server.takeMails();
  if (equal(`${what} is mailed`, mails.length, 1)) {
    equal(`${what} goes to its form's address`, mails[0].headers.to, 'visits@example.com');
    equal(`${what} carries its fields, the caret after the starting text`, mails[0].lines,
      ['Visitor: Carla', 'City: Town Bonn']);
  }
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'formelion-movie-'));
  let server = null;
  let apache = null;
  let browser = null;
  const watchdog = setTimeout(() => {
    if (server) server.stop();
    console.log('FAIL the test took longer than three minutes');
    console.log(`${run.passed} passed, ${run.failed + 1} failed`);
    process.exit(1);
  }, 178000);
  try {
    const site = publish(work);
    server = await startServer(work, site);
    const { chromium } = require(require.resolve('playwright-core', { paths: [ROOT, __dirname] }));
    browser = await chromium.launchPersistentContext(path.join(work, 'profile'), {
      executablePath: CHROMIUM,
      headless: true,
      // Without the autoplay flag the player waits for a click on its play button.
      args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'],
      viewport: { width: 640, height: 600 },
      timeout: 30000,
    });
    const page = browser.pages()[0] || (await browser.newPage());
    page.setDefaultTimeout(15000);
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    const url = `http://127.0.0.1:${server.port}/order.html`;
    const visitor = new Visitor(page);
    await visitor.open(url);
    const withFile = await fillIn(visitor, work);
    await submitValid(visitor, server, work, site, withFile);
    await submitIncomplete(visitor, server, url);
    await submitToPage(visitor, server, `http://127.0.0.1:${server.port}`);
    apache = await startApache(work, site);
    for (const name of ODD_NAMES) await submitToPage(visitor, apache, `http://127.0.0.1:${apache.port}`, name);
    equal('no script errors in the page', errors, []);
  } catch (e) {
    check('the test runs to its end', false, e instanceof Failed ? e.message : e.stack);
  } finally {
    clearTimeout(watchdog);
    if (browser) await browser.close().catch(() => {});
    if (server) server.stop();
    if (apache) await apache.stop();
    if (run.failed === 0) fs.rmSync(work, { recursive: true, force: true });
    else console.log(`work folder kept: ${work}`);
  }
  console.log(`${run.passed} passed, ${run.failed} failed`);
  process.exit(run.failed === 0 ? 0 : 1);
}

main();
