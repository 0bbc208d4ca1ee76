// How the page holds up with a large workspace: 500 replies of 52 × 20
// cells with their analyses (the record bench/calisma writes, 3.7 MB of
// JSON) stored in the page's database, then the page started and one form
// created (which saves the whole record). Long tasks (over 50 ms, from the
// browser's long-task observer) are reported for the start-up and for the
// save; the aim is none over 200 ms. The start-up also gives the moment the
// form cards were first drawn and the moment the page was ready, from the
// reload. Headless Chromium against the real launcher.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startBrowser, startLauncher } from '../../tests/e2e/launcher.mjs';

const root = new URL('../../', import.meta.url).pathname;
const dir = mkdtempSync(join(tmpdir(), 'lorvek-sayfa-'));
const path = join(dir, 'calisma.json');
execFileSync(join(root, 'build/native/bench/calisma_bench'), [path]);
const record = readFileSync(path, 'utf8');

const launcher = await startLauncher();
const browser = await startBrowser();
try {
  const page = await browser.context.newPage();
  await page.addInitScript(() => {
    window.__uzunIsler = [];
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.__uzunIsler.push({ start: e.startTime, sure: e.duration });
    }).observe({ type: 'longtask', buffered: true });
    new MutationObserver((_, gozcu) => {
      if (!document.querySelector('#kartlar .kart')) return;
      window.__kartlar = performance.now();
      gozcu.disconnect();
    }).observe(document, { childList: true, subtree: true });
  });
  const ready = () => page.waitForFunction(() => document.documentElement.dataset.drv === 'hazir', null, { timeout: 120000 });
  await page.goto(launcher.address);
  await ready();
  // The stored copies the next start finds, as a save would have written them.
  await page.evaluate((text) => new Promise((resolve, reject) => {
    const open = indexedDB.open('drv', 1);
    open.onupgradeneeded = () => open.result.createObjectStore('st');
    open.onsuccess = () => {
      const tx = open.result.transaction('st', 'readwrite');
      tx.objectStore('st').put(text, 'durum');
      tx.oncomplete = () => { open.result.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
    open.onerror = () => reject(open.error);
  }), record);
  // The local copy a save writes beside it.
  await page.evaluate((text) => {
    localStorage.clear();
    localStorage.setItem('drv_durum', text);
  }, record);

  const started = Date.now();
  await page.reload();
  await ready();
  const startupMs = Date.now() - started;
  const loaded = await page.textContent('#msg');
  const startup = await page.evaluate(() => window.__uzunIsler.map((t) => t.sure));
  const cardsMs = await page.evaluate(() => window.__kartlar);

  const mark = await page.evaluate(() => performance.now());
  if (!(await page.isVisible('#yfAd'))) await page.click('#yfAcDugme');
  await page.fill('#yfAd', 'Ölçüm');
  await page.click('#yfOlustur');
  await page.waitForFunction(() => /^Kaydedildi /.test(document.getElementById('kayit').textContent), null, { timeout: 120000 });
  const save = await page.evaluate((m) => window.__uzunIsler.filter((t) => t.start >= m).map((t) => t.sure), mark);

  const longest = (list) => (list.length ? Math.max(...list) : 0).toFixed(0);
  console.log(`page with a ${(record.length / 1e6).toFixed(2)} MB workspace (500 replies): "${loaded}"`);
  console.log('| phase | wall ms | cards drawn ms | long tasks | longest task ms |');
  console.log('|---|---|---|---|---|');
  console.log(`| start-up (reload to ready) | ${startupMs} | ${cardsMs.toFixed(0)} | ${startup.length} | ${longest(startup)} |`);
  console.log(`| create a form and save | – | – | ${save.length} | ${longest(save)} |`);
} finally {
  await browser.close();
  await launcher.stop();
  rmSync(dir, { recursive: true, force: true });
}
