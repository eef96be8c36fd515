// What the browser tests of the published form share: the programs they drive, the order and
// visit forms they publish, the web servers with the mail captured (web_servers.py), headless
// Chromium, their checks of what arrives and the pixels of screenshots.
//
// Environment:
//   FORMELION_APP_DIR  the application folder of a build (default: build/app of this tree)
//   FORMELION_CLI      the formelion-cli program (default: $FORMELION_APP_DIR/formelion-cli)
//   CHROMIUM           the browser (default: /usr/bin/chromium)
//   PHP                the PHP command line program (default: php), for web_servers.py
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const ROOT = path.resolve(__dirname, '..', '..');
const APP_DIR = process.env.FORMELION_APP_DIR || path.join(ROOT, 'build', 'app');
const CLI = process.env.FORMELION_CLI || path.join(APP_DIR, 'formelion-cli');
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';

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

function orderLabel(number, y, text) {
  return `<label name="Label ${number}" x="10" y="${y}" w="80" h="15" text="${text}" fontname="Arial" fontcolor="0x1A1A1A" fontsize="13"></label>`;
}

// A form on a background picture whose thank-you page the handler names; its button may show a
// picture. The visitor goes on typing after the starting text of City.
function visitDescription(buttonPicture) {
  const picture = buttonPicture ? ` image="${buttonPicture}"` : '';
  return formDescription({ url: 'visit.php', height: 130, outlinecolor: '0x2C4E78' }, [
    '<hidden name="thankyoupage" value="thanks.html"></hidden>',
    '<hidden name="mailto" value="visits;example=com"></hidden>',
    '<hidden name="subject" value="A visit"></hidden>',
    '<bkimage image="linen.jpg"></bkimage>',
    '<textinput name="Visitor" x="10" y="10" w="200" h="22" initvalue="" bkcolor="0xFFFFFF" fontname="Arial" fontcolor="0x000000" required="true"></textinput>',
    '<textinput name="City" x="10" y="42" w="200" h="22" initvalue="Town" bkcolor="0xFFFFFF" fontname="Arial" fontcolor="0x000000"></textinput>',
    `<submitbutton name="Go" x="10" y="80" w="100" h="24" label="Go"${picture} fontname="Arial" fontcolor="0x000000" fontsize="12" isbrowse="f"></submitbutton>`,
  ]);
}

// The visit form is published also under names that web addresses must encode; a plus sign
// would turn into a space if the name were decoded twice.
const ODD_NAMES = ['gr\u00fc\u00dfe', 'q&a', '1+1'];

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

// Publishes the visit form from source into site as visit.xml and under the odd names, with its
// pictures and the thank-you page it names.
function publishVisits(source, site, runtime, buttonPicture) {
  fs.mkdirSync(source, { recursive: true });
  fs.copyFileSync(path.join(APP_DIR, 'Backgrounds', 'linen.jpg'), path.join(source, 'linen.jpg'));
  if (buttonPicture) fs.copyFileSync(path.join(APP_DIR, 'Buttons', buttonPicture), path.join(source, buttonPicture));
  for (const name of ['visit', ...ODD_NAMES]) {
    writeDescription(source, name, visitDescription(buttonPicture));
    publish(source, site, name, runtime);
  }
  fs.writeFileSync(path.join(site, 'thanks.html'), '<html><body><p>Thanks for visiting.</p></body></html>');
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

// A server of the tests' server helper on 127.0.0.1 at a free port with a configuration of its
// own, serving site: PHP's built-in server ('php') or Apache with mod_php ('apache'). The helper
// captures each mail whole into a file of its own and stops the server when its input closes.
async function startServer(run, work, site, kind = 'php') {
  const helper = childProcess.spawn('python3', [path.join(__dirname, 'web_servers.py'), kind, site, work],
    { stdio: ['pipe', 'pipe', 'inherit'] });
  let output = '';
  helper.stdout.on('data', (chunk) => { output += chunk; });
  const ended = new Promise((resolve) => helper.on('exit', resolve));
  const said = (key) => (new RegExp(`^${key} (.+)\n`, 'm').exec(output) || [])[1];
  const told = await run.waitFor(`the ${kind} server to start`, async () => {
    if (helper.exitCode !== null) throw new Failed(`the ${kind} server did not start`);
    return said('requests') && { port: Number(said('port')), mails: said('mails'), requests: said('requests') };
  }, 30000, 100);
  const mailFiles = () => fs.readdirSync(told.mails).filter((name) => name.startsWith('mail-')).sort();
  return {
    port: told.port,
    base: `http://127.0.0.1:${told.port}`,
    takeMails() {
      return mailFiles().map((name) => {
        const file = path.join(told.mails, name);
        const text = fs.readFileSync(file, 'latin1');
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
      return fs.readFileSync(told.requests, 'utf8').split('\n').filter((l) => pattern.test(l)).length;
    },
    async stop() {
      helper.stdin.end();
      await ended;
    },
  };
}

// ---- What arrives -------------------------------------------------------------------------

function resultRows(site) {
  return fs.readFileSync(path.join(site, 'results.txt'), 'utf8').split('\r\n').filter((r) => r !== '');
}

// The mail, with the chosen file attached or none, and the results file line of the visitor's
// filled-in order, sent when the results file held rowsBefore lines. `where` tells the runs apart.
async function checkOrderArrived(run, server, site, { withFile, rowsBefore, where = '' }) {
  await run.waitFor('the results mail', async () => server.mailCount() > 0, 15000)
    .catch((e) => run.check(`a mail is sent${where}`, false, e.message));
  const mails = server.takeMails();
  if (!run.equal(`one results mail${where}`, mails.length, 1)) return;
  const [mail] = mails;
  run.equal(`mail goes to the contact the visitor chose${where}`, mail.headers.to, 'help@example.org');
  run.equal(`mail replies to the visitor${where}`, mail.headers['reply-to'], 'anna@example.net');
  const attachment = withFile ? `notes.txt (${Buffer.byteLength(ORDER.uploadText)} bytes)` : '';
  run.equal(`mail lists every field in element order${where}`, mail.lines, ORDER.mailLines(attachment));
  run.equal(`the chosen file is attached${where}`,
    mail.attachments.map((a) => [a.name, a.type, a.content.toString('utf8')]),
    withFile ? [['notes.txt', 'text/plain', ORDER.uploadText]] : []);
  const rows = await run.waitFor('the results file line', async () => {
    const now = resultRows(site);
    return now.length > rowsBefore && now;
  }, 5000).catch((e) => run.check(`results file: a line${where}`, false, e.message));
  if (!rows) return;
  run.equal(`results file: one line, after the header in a new file${where}`, rows.length - rowsBefore,
    rowsBefore === 0 ? 2 : 1);
  const cells = rows[rows.length - 1].split('\t');
  run.check(`results file: date${where}`, /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/.test(cells[0]), cells[0]);
  run.equal(`results file: the values${where}`, cells.slice(1), ORDER.resultCells(attachment));
}

// The order that was sent with only the required name, Bob, and the e-mail address filled in:
// every other field arrives with its starting value, and the results address gets it. The press
// before it, refused for the empty name, sent nothing: this is the only post since postsBefore and
// the only mail.
async function checkCompletedOrder(run, server, postsBefore) {
  await run.waitFor('the mail of the completed form', async () => server.mailCount() > 0, 15000)
    .then(() => run.check('the completed form is mailed', true),
      (e) => run.check('the completed form is mailed', false, e.message));
  const mails = server.takeMails();
  const posts = () => server.requests('POST', '/order.php') - postsBefore;
  // A server writes its request log line when the answer has gone, after the mail.
  await run.waitFor('the post of the completed form in the log', async () => posts() > 0, 10000).catch(() => {});
  run.equal('nothing is posted with a required field empty', posts(), 1);
  if (!run.equal('nothing is mailed with a required field empty', mails.length, 1)) return;
  run.equal('without a chosen contact the mail goes to the results address', mails[0].headers.to,
    'owner@example.com');
  run.equal('untouched fields keep their starting values', mails[0].lines.slice(0, 11), ['Full Name: Bob', 'PIN:',
    'E-mail: anna@example.net', 'Ref.No:', 'Message:', 'Newsletter:', 'Size: S', 'Colour: Select One...', 'Day:',
    'Department: Select One...', 'Attachment:']);
}

// The visit form sent as `what` with Carla and " Bonn" typed after City's starting text.
function checkVisitMail(run, server, what) {
  const mails = server.takeMails();
  if (!run.equal(`${what} is mailed`, mails.length, 1)) return;
  run.equal(`${what} goes to its form's address`, mails[0].headers.to, 'visits@example.com');
  run.equal(`${what} carries its fields, the caret after the starting text`, mails[0].lines,
    ['Visitor: Carla', 'City: Town Bonn']);
}

// One protocol field of a post, urlencoded or multipart; null when it is not there.
function postedField(body, name) {
  const part = new RegExp(`name="${name}"\r\n\r\n([^\r]*)\r\n`).exec(body);
  if (part) return Buffer.from(part[1], 'latin1').toString('utf8');
  return body.includes('Content-Disposition: form-data') ? null : new URLSearchParams(body).get(name);
}

// The anti-abuse token as it passes between the page and the handler: the tokens the handler
// issued to the page and the protocol fields of the posts the page made, where Chromium shows
// their bodies (not when they hold a file read from disk, nor the emulator's).
function watchTokens(page) {
  const seen = { issued: [], posts: [] };
  page.on('response', async (response) => {
    if (!/[?&]_token=1$/.test(response.url())) return;
    const token = new URLSearchParams(await response.text().catch(() => '')).get('token');
    if (token) seen.issued.push(token);
  });
  page.on('request', (request) => {
    const body = request.method() === 'POST' && request.postDataBuffer();
    if (!body) return;
    const text = body.toString('latin1');
    seen.posts.push({ url: request.url(), token: postedField(text, '_token'), website: postedField(text, '_website') });
  });
  return seen;
}

// The handler issued tokens, so it took no post without one: what it recorded and mailed came
// with a token. Every post seen so far carried a token it had issued and the honeypot empty.
function checkTokensPosted(run, seen) {
  run.check('the handler issues tokens', seen.issued.length > 0);
  const strays = seen.posts.filter((post) => !seen.issued.includes(post.token) || post.website !== '');
  run.equal('posts carry a token the handler issued and an empty _website', strays, []);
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

// The site served, a browser and in it a desktop-sized page whose script errors and token traffic
// are collected; all ended when the test ends.
async function serveToDesktop(run, work, site, onExit, browserArgs) {
  const { server, browser } = await serveAndBrowse(run, work, site, onExit, browserArgs);
  const page = await browser.newPage({ viewport: { width: 640, height: 600 } });
  page.setDefaultTimeout(15000);
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  return { server, browser, page, errors, tokens: watchTokens(page) };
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

// Resolves once every animation in the page has finished (the form's slide-in, the thank-you
// message's), so that a screenshot or an audit sees the page at rest.
function animationsFinished(page) {
  return page.evaluate(() => Promise.all(document.getAnimations().map((a) => a.finished.catch(() => null)))
    .then(() => true));
}

function countPixels(image, [x, y, w, h], test) {
  let count = 0;
  for (let j = y; j < y + h && j < image.height; j++)
    for (let i = x; i < x + w && i < image.width; i++) if (test(image.at(i, j))) count++;
  return count;
}

module.exports = {
  ROOT, APP_DIR, CLI, CHROMIUM, Failed, sleep, checks, runTest, formDescription, ORDER, ODD_NAMES,
  requireFiles, writeDescription, publish, publishOrder, publishVisits, startServer, resultRows, checkOrderArrived,
  checkCompletedOrder, checkVisitMail, checkTokensPosted, launchBrowser, serveAndBrowse, serveToDesktop, decodePng,
  near, countPixels, animationsFinished,
};
