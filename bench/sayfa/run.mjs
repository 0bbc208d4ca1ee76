// How the page holds up with a large workspace: 500 replies of 52 × 20
// cells with their analyses (the record bench/calisma writes, 3.7 MB of
// JSON) stored in the page's database, then the page started and one form
// created (which saves the whole record). Long tasks (over 50 ms, from the
// browser's long-task observer) are reported for the start-up and for the
// save; the aim is none over 200 ms. The start-up's tasks are also given
// from the moment the core is up (the page's parse and the core's creation
// before it are not the workspace's). The start-up also gives the moment the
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
  // A launcher finding another instance on the ports hands over to it: the
  // figures would be of that build's page.
  const served = await (await fetch(launcher.address)).text();
  if (served !== readFileSync(join(root, 'build/page/www/index.html'), 'utf8')) {
    throw new Error(`${launcher.address} serves another build's page (another Lorvek instance is running); ` +
      "stop it, or run the bench in a network namespace of its own: unshare -n sh -c 'ip link set lo up && node bench/sayfa/run.mjs'");
  }
  const page = await browser.context.newPage();
  await page.addInitScript(() => {
    window.__uzunIsler = [];
    // The moment the core is up (the page sets DRV then, just before it
    // reads the workspace), to tell the workspace load's tasks apart.
    Object.defineProperty(window, 'DRV', {
      configurable: true,
      set(deger) {
        window.__cekirdek = performance.now();
        Object.defineProperty(window, 'DRV', { value: deger, writable: true, configurable: true });
      },
    });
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
  const load = await page.evaluate(() => window.__uzunIsler.filter((t) => t.start + t.sure > window.__cekirdek).map((t) => t.sure));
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
  console.log(`| of which the workspace load (core up to ready) | – | – | ${load.length} | ${longest(load)} |`);
  console.log(`| create a form and save | – | – | ${save.length} | ${longest(save)} |`);
} finally {
  await browser.close();
  await launcher.stop();
  rmSync(dir, { recursive: true, force: true });
}
