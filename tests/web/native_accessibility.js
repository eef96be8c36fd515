#!/usr/bin/env node
// Runs axe-core on the order form with every element kind, published with the designer's
// defaults and shown in headless Chromium: as it opens, with the required-field message up, and
// with the thank-you message. No violation of impact "serious" or "critical" may be found.
//
// Environment: see web_support.js.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const {
  ROOT, APP_DIR, Failed, checks, runTest, ORDER, requireFiles, publishOrder, serveAndBrowse, animationsFinished,
} = require('./web_support');

const run = checks(80000);
const { check, equal } = run;
const AXE = require.resolve('axe-core/axe.min.js', { paths: [ROOT, __dirname] });

async function audit(page, state) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.addScriptTag({ path: AXE });
  const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
  const grave = result.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical');
  const detail = grave.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  equal(`no serious or critical violations ${state}`, detail, []);
  check(`axe checked the form ${state}`, result.violations !== undefined);
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'formelion-axe-'));
  await runTest(run, work, 88000, async (onExit) => {
    requireFiles([['the web runtime', path.join(APP_DIR, 'vornform.js')], ['axe-core', AXE]]);
    const { site, written } = publishOrder(work);
    if (!written.includes('vornform.js')) throw new Failed('the runtime was not published');
    const { server, browser } = await serveAndBrowse(run, work, site, onExit);
    const page = await browser.newPage({ viewport: { width: 640, height: 600 } });
    page.setDefaultTimeout(15000);
    await page.goto(`${server.base}/order.html`);
    const send = page.getByRole('button', { name: 'Send order' });
    await send.waitFor();
    await animationsFinished(page);
    await audit(page, 'as the form opens');

    await send.click();
    await page.getByRole('alert').filter({ hasText: ORDER.reqMessage }).waitFor({ state: 'attached' });
    await audit(page, 'with the required-field message');

    await page.getByRole('textbox', { name: 'Name *' }).fill('Anna');
    await send.click();
    await page.getByRole('status').filter({ hasText: ORDER.thankYou }).waitFor({ state: 'attached' });
    await animationsFinished(page);
    await audit(page, 'with the thank-you message');
  });
}

main();
