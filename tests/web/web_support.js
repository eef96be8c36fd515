// What the browser tests of the published form share: the programs they drive, the order form
// they publish, PHP's built-in server with the mail captured, headless Chromium, their checks and
// the pixels of screenshots.
//
// Environment:
//   FORMELION_APP_DIR  the application folder of a build (default: build/app of this tree)
//   FORMELION_CLI      the formelion-cli program (default: $FORMELION_APP_DIR/formelion-cli)
//   CHROMIUM           the browser (default: /usr/bin/chromium)
//   PHP                the PHP command line program (default: php)
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const net = require('net');
const path = require('path');
const zlib = require('zlib');

const ROOT = path.resolve(__dirname, '..', '..');
const APP_DIR = process.env.FORMELION_APP_DIR || path.join(ROOT, 'build', 'app');
const CLI = process.env.FORMELION_CLI || path.join(APP_DIR, 'formelion-cli');
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const PHP = process.env.PHP || 'php';

class Failed extends Error {}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Counts checks and bounds every wait by what is left of the test's time.
function checks(budgetMs) {
  const started = Date.now();
  const run = {
    passed: 0,
    failed: 0,
    check(name, condition, detail = '') {
      if (condition) run.passed++;
      else {
        run.failed++;
        console.log(`FAIL ${name}${detail ? ': ' + detail : ''}`);
      }
      return condition;
    },
    equal(name, actual, expected) {
      const a = JSON.stringify(actual);
      const e = JSON.stringify(expected);
      return run.check(name, a === e, `expected ${e}, got ${a}`);
    },
    remaining() {
      return Math.max(1000, budgetMs - (Date.now() - started));
    },
    async waitFor(what, probe, timeoutMs, stepMs = 150) {
      const deadline = Date.now() + Math.min(timeoutMs, run.remaining());
      for (;;) {
        const value = await probe();
        if (value) return value;
        if (Date.now() > deadline) throw new Failed(`timed out waiting for ${what}`);
        await sleep(stepMs);
      }
    },
  };
  return run;
}

// Runs a test's body with a watchdog, then reports and sets the exit status; the work folder is
// kept when something failed.
async function runTest(run, work, watchdogMs, body) {
  const cleanups = [];
  const watchdog = setTimeout(() => {
    for (const cleanup of cleanups) cleanup();
    console.log(`FAIL the test took longer than ${Math.round(watchdogMs / 1000)} s`);
    console.log(`${run.passed} passed, ${run.failed + 1} failed`);
    process.exit(1);
  }, watchdogMs);
  try {
    await body((cleanup) => cleanups.unshift(cleanup));
  } catch (e) {
    run.check('the test runs to its end', false, e instanceof Failed ? e.message : e.stack);
  } finally {
    clearTimeout(watchdog);
    for (const cleanup of cleanups) await Promise.resolve(cleanup()).catch(() => {});
    if (run.failed === 0) fs.rmSync(work, { recursive: true, force: true });
    else console.log(`work folder kept: ${work}`);
  }
  console.log(`${run.passed} passed, ${run.failed} failed`);
  process.exit(run.failed === 0 ? 0 : 1);
}

// ---- Forms ---------------------------------------------------------------------------------------

// A description file as the designer writes it: the form's settings (defaults below) and records.
function formDescription(settings, records) {
  const s = { url: 'form.php', fontname: 'Arial', width: 300, height: 100, bkcolor: '0xFFFFFF',
    outlinecolor: '0xFFFFFF', fontcolor: '0x000000', themecolor: '0xFFFF99', fontcolor2: '#000000',
    bkcolor2: '#FFFFFF', includeresults: 'false', reqmessage: '', transition: 0, ...settings };
  return `<?xml version="1.0" encoding="UTF-8"?>
<form url="${s.url}" window="_self" method="POST" fontname="${s.fontname}" width="${s.width}" height="${s.height}"
 bkcolor="${s.bkcolor}" outlinecolor="${s.outlinecolor}" fontcolor="${s.fontcolor}" themecolor="${s.themecolor}"
 fontcolor2="${s.fontcolor2}" bkcolor2="${s.bkcolor2}" includeresults="${s.includeresults}" emailuser="false"
 reqmessage="${s.reqmessage}" autoresponse="" transition="${s.transition}">
${records.join('\n')}
</form>`;
}

const ORDER = {
  reqMessage: 'Please fill in the fields marked *',
  thankYou: 'Thank you, we have your order!',
  bkColor: [0xe8, 0xf0, 0xff],
  bkColor2: [0xff, 0xf3, 0xc4],
  fontColor2: [0x8b, 0x1a, 0x1a],
  themeColor: [0xff, 0xd2, 0x4d],
  uploadText: 'Two lines\nof notes.\n',
};

// Written by hand in the designer's format; publishing writes it out again in its own order.
// The PIN record comes right after Full Name, out of the layout's order: the tab key must follow
// the records.
ORDER.description = formDescription({ url: 'order.php', fontname: 'Verdana', width: 460, height: 520,
  bkcolor: '0xE8F0FF', outlinecolor: '0x2C4E78', fontcolor: '0x1A1A1A', themecolor: '0xFFD24D',
  fontcolor2: '#8B1A1A', bkcolor2: '#FFF3C4', includeresults: 'true', reqmessage: ORDER.reqMessage,
  transition: 2 }, [
  `<hidden name="thankyoumessage" value="${ORDER.thankYou}"></hidden>`,
  '<hidden name="mailto" value="owner;example=com"></hidden>',
  '<hidden name="subject" value="Order from the web"></hidden>',
  '<label name="Title" x="10" y="8" w="200" h="24" text="Order form" fontbold="bold" fontname="Arial" fontcolor="0x2C4E78" fontsize="23"></label>',
  '<image image="star.jpg" x="390" y="6"></image>',
  ...['Name *', 'E-mail', 'Reference', 'PIN', 'Message'].map((text, i) => orderLabel(i + 1, 43 + 30 * i, text)),
  ...[[255, 'Size'], [284, 'Colour'], [314, 'Day'], [386, 'Department'], [417, 'Attachment']]
    .map(([y, text], i) => orderLabel(i + 6, y, text)),
  '<textinput name="Full Name" x="120" y="40" w="220" h="22" initvalue="" bkcolor="0xFFFFFF" fontname="Arial" fontcolor="0x000000" required="true"></textinput>',
  '<textinput name="PIN" x="120" y="130" w="220" h="22" initvalue="" password="true" bkcolor="0xFFFFFF" fontname="Arial" fontcolor="0x000000"></textinput>',
  '<textinput name="E-mail" x="120" y="70" w="220" h="22" initvalue="" bkcolor="0xFFFFFF" fontname="Arial" fontcolor="0x000000" emailbox="true"></textinput>',
  '<textinput name="Ref.No" x="120" y="100" w="220" h="22" initvalue="" maxchars="5" bkcolor="0xFFFFFF" fontname="Arial" fontcolor="0x000000"></textinput>',
  '<textarea name="Message" x="120" y="160" w="220" h="60" initvalue="" wordwrap="true" bkcolor="0xFFFFFF" fontsize="12" fontname="Arial" fontcolor="0x000000"></textarea>',
  '<checkbox name="Newsletter" x="120" y="228" w="110" h="20" label="Send me news" labelPos="right" value="checked" fontsize="12" fontname="Arial" fontcolor="0x1A1A1A"></checkbox>',
  '<radiobutton name="Small" x="120" y="254" w="60" h="17" label="Small" labelPos="right" groupname="Size" value="S" checked="true" fontsize="12" fontname="Arial" fontcolor="0x1A1A1A"></radiobutton>',
  '<radiobutton name="Large" x="200" y="254" w="60" h="17" label="Large" labelPos="right" groupname="Size" value="L" fontsize="12" fontname="Arial" fontcolor="0x1A1A1A"></radiobutton>',
  '<combobox name="Colour" x="120" y="282" bkcolor="0xFFFFFF" fontcolor="0x000000" isemail="false" w="120" h="20">',
  '  <item name="Select One..."></item><item name="Red"></item><item name="Green"></item><item name="Blue"></item>',
  '</combobox>',
  '<list name="Day" x="120" y="312" bkcolor="0xFFFFFF" fontcolor="0x000000" w="120" h="62">',
  '  <item name="Monday"></item><item name="Tuesday"></item><item name="Wednesday"></item><item name="Thursday"></item><item name="Friday"></item>',
  '</list>',
  '<combobox name="Department" x="120" y="384" bkcolor="0xFFFFFF" fontcolor="0x000000" isemail="true" w="150" h="20">',
  '  <item name="Select One..."></item><item name="Sales:sales;example=com"></item><item name="Support:help;example=org"></item>',
  '</combobox>',
  '<browsebutton name="Attachment" x="120" y="414" w="100" h="22" label="Browse..." fontname="Arial" fontcolor="0x000000" fontsize="12" isbrowse="t"></browsebutton>',
  '<submitbutton name="Send" x="120" y="470" w="120" h="26" label="Send order" fontname="Arial" fontcolor="0x2C4E78" fontbold="bold" fontsize="12" isbrowse="f"></submitbutton>',
  '<hidden name="source" value="web"></hidden>',
]);

// The order that was sent with only the required name, Bob, and the e-mail address filled in:
// every other field arrives with its starting value, and the results address gets it.
async function checkCompletedOrder(run, server) {
  await run.waitFor('the mail of the completed form', async () => server.mailCount() > 0, 15000)
    .then(() => run.check('the completed form is mailed', true),
      (e) => run.check('the completed form is mailed', false, e.message));
  const mails = server.takeMails();
  if (mails.length !== 1) return;
  run.equal('without a chosen contact the mail goes to the results address', mails[0].headers.to,
    'owner@example.com');
  run.equal('untouched fields keep their starting values', mails[0].lines.slice(0, 11), ['Full Name: Bob', 'PIN:',
    'E-mail: anna@example.net', 'Ref.No:', 'Message:', 'Newsletter:', 'Size: S', 'Colour: Select One...', 'Day:',
    'Department: Select One...', 'Attachment:']);
}

function orderLabel(number, y, text) {
  return `<label name="Label ${number}" x="10" y="${y}" w="80" h="15" text="${text}" fontname="Arial" fontcolor="0x1A1A1A" fontsize="13"></label>`;
}

// A form on a background picture whose thank-you page the handler names; its button may show a
// picture.
function visitDescription(buttonPicture) {
  const picture = buttonPicture ? ` image="${buttonPicture}"` : '';
  return formDescription({ url: 'visit.php', outlinecolor: '0x2C4E78' }, [
    '<hidden name="thankyoupage" value="thanks.html"></hidden>',
    '<hidden name="mailto" value="visits;example=com"></hidden>',
    '<hidden name="subject" value="A visit"></hidden>',
    '<bkimage image="linen.jpg"></bkimage>',
    '<textinput name="Visitor" x="10" y="10" w="200" h="22" initvalue="" bkcolor="0xFFFFFF" fontname="Arial" fontcolor="0x000000" required="true"></textinput>',
    `<submitbutton name="Go" x="10" y="50" w="100" h="24" label="Go"${picture} fontname="Arial" fontcolor="0x000000" fontsize="12" isbrowse="f"></submitbutton>`,
  ]);
}

// What the results mail lists for the visitor's filled-in order, in element order.
ORDER.mailLines = (attachment) => ['Full Name: Anna M\u00fcller', 'PIN: s3cret', 'E-mail: anna@example.net',
  'Ref.No: ABCDE', 'Message: first line', '  second line', 'Newsletter: checked', 'Size: L', 'Colour: Green',
  'Day: Wednesday', 'Department: Support', attachment ? `Attachment: ${attachment}` : 'Attachment:',
  'source: web'];

// The same values as one line of the results file, after its date.
ORDER.resultCells = (attachment) => ['Anna M\u00fcller', 's3cret', 'anna@example.net', 'ABCDE',
  'first line second line', 'checked', 'L', 'Green', 'Wednesday', 'Support', attachment, 'web'];

// ---- Publishing and serving ------------------------------------------------------------------

function requireFiles(files) {
  for (const [what, file] of files)
    if (!fs.existsSync(file)) throw new Failed(`${what} not found at ${file} (build first, or set FORMELION_APP_DIR)`);
}

// Publishes source/<name>.xml into site with formelion-cli, as the designer's Save does.
function publish(source, site, name, runtime) {
  requireFiles([['formelion-cli', CLI]]);
  const args = ['publish', path.join(source, `${name}.xml`), site];
  if (runtime) args.push('--runtime', runtime);
  const done = childProcess.spawnSync(CLI, args, { encoding: 'utf8', timeout: 30000 });
  if (done.status !== 0) throw new Failed(`formelion-cli publish failed: ${done.stderr || done.error}`);
  return done.stdout.split('\n').filter((line) => line !== '').map((file) => path.basename(file));
}

// Writes a description file as the designer reads it, with CR LF line ends.
function writeDescription(folder, name, text) {
  fs.mkdirSync(folder, { recursive: true });
  fs.writeFileSync(path.join(folder, `${name}.xml`), text.replace(/\n/g, '\r\n'));
}

// Publishes the order form from work/source into work/site; returns the site and the files written.
function publishOrder(work, runtime) {
  const source = path.join(work, 'source');
  const site = path.join(work, 'site');
  fs.mkdirSync(site, { recursive: true });
  writeDescription(source, 'order', ORDER.description);
  // The designer takes the results file name from the handler beside the form.
  fs.writeFileSync(path.join(source, 'order.php'), "<?php\n$saveFile = 'results.txt';\n");
  fs.copyFileSync(path.join(APP_DIR, 'Images', 'star.jpg'), path.join(source, 'star.jpg'));
  return { source, site, written: publish(source, site, 'order', runtime) };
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

function parseMail(text) {
  const [head, ...rest] = text.replace(/\r\n/g, '\n').split('\n\n');
  const headers = {};
  for (const line of head.split('\n')) {
    const cut = line.indexOf(': ');
    if (cut > 0) headers[line.slice(0, cut).toLowerCase()] = line.slice(cut + 2);
  }
  return { headers, lines: rest.join('\n\n').replace(/\n+$/, '').split('\n') };
}

// PHP's built-in server on 127.0.0.1 at a free port, serving site. Each mail lands whole in a
// file of its own in work/mails, so a mail is never seen half written.
async function startServer(run, work, site) {
  const mails = path.join(work, 'mails');
  fs.mkdirSync(mails);
  const sendmail = path.join(work, 'sendmail.sh');
  fs.writeFileSync(sendmail, `#!/bin/sh\npart=$(mktemp '${mails}/.part.XXXXXX')\ncat > "$part"\n`
    + `mv "$part" "${mails}/mail-$(date +%s%N)"\n`, { mode: 0o755 });
  const mailFiles = () => fs.readdirSync(mails).filter((name) => name.startsWith('mail-')).sort();
  const port = await freePort();
  const logPath = path.join(work, 'server.log');
  const log = fs.openSync(logPath, 'w');
  const php = childProcess.spawn(PHP, ['-d', `sendmail_path=${sendmail}`, '-S', `127.0.0.1:${port}`, '-t', site],
    { cwd: site, stdio: ['ignore', log, log] });
  await run.waitFor('php -S to listen', () => new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1');
    socket.on('connect', () => { socket.destroy(); resolve(true); });
    socket.on('error', () => resolve(php.exitCode !== null ? Promise.reject(new Failed('php -S ended')) : false));
  }), 10000);
  return {
    port, php, logPath,
    base: `http://127.0.0.1:${port}`,
    takeMails() {
      return mailFiles().map((name) => {
        const file = path.join(mails, name);
        const text = fs.readFileSync(file, 'utf8');
        fs.unlinkSync(file);
        return parseMail(text);
      });
    },
    mailCount() {
      return mailFiles().length;
    },
    // How many requests of the method reached the path, by the server's log.
    requests(method, urlPath) {
      const pattern = new RegExp(`${method} ${urlPath.replace(/[.?]/g, '\\$&')}`);
      return fs.readFileSync(logPath, 'utf8').split('\n').filter((l) => pattern.test(l)).length;
    },
    stop() {
      if (php.exitCode === null) php.kill('SIGTERM');
      fs.closeSync(log);
    },
  };
}

// ---- The browser -----------------------------------------------------------------------------

const BROWSER_ARGS = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

// Headless Chromium; as root it runs only without the sandbox.
function launchBrowser(extraArgs = []) {
  const { chromium } = require(require.resolve('playwright-core', { paths: [ROOT, __dirname] }));
  return chromium.launch({ executablePath: CHROMIUM, headless: true, args: BROWSER_ARGS.concat(extraArgs),
    timeout: 30000 });
}

// The site served and a browser to visit it, both ended when the test ends.
async function serveAndBrowse(run, work, site, onExit, browserArgs) {
  const server = await startServer(run, work, site);
  onExit(() => server.stop());
  const browser = await launchBrowser(browserArgs);
  onExit(() => browser.close());
  return { server, browser };
}

// ---- PNG pixels: Chromium's and Qt's pictures are 8-bit RGB or RGBA, not interlaced ----------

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
        throw new Failed('unexpected PNG format of a picture');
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

module.exports = {
  ROOT, APP_DIR, CLI, CHROMIUM, PHP, Failed, sleep, checks, checkCompletedOrder, runTest, formDescription,
  ORDER, visitDescription, requireFiles, writeDescription, publish, publishOrder, startServer, launchBrowser,
  serveAndBrowse, decodePng, near, countPixels,
};
