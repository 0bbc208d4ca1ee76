// Dropping 300 mixed replies (xlsx, xls, ods, csv; the merge bench's batch)
// into the page of the real launcher in headless Chromium: the wall time
// from choosing the files to the batch summary, the longest main-thread
// task, and the progress count as it was seen growing (sampled every
// 100 ms). The peer in the same run: LibreOffice headless only opening the
// same 300 files (to CSV).
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startBrowser, startLauncher } from '../../tests/e2e/launcher.mjs';
import { hazirla } from '../birlestir/hazirla.mjs';

const { dir, replies } = hazirla();
const names = readdirSync(replies).sort().slice(0, 300);
const files = names.map((name) => ({ name, mimeType: 'application/octet-stream', buffer: readFileSync(join(replies, name)) }));

const launcher = await startLauncher();
const browser = await startBrowser();
let ours;
try {
  const page = await browser.context.newPage();
  await page.addInitScript(() => {
    window.__uzunIsler = [];
    // When the page gets the files: the harness's own work of making 300
    // File objects in the page comes before and is not the application's.
    document.addEventListener('change', (e) => {
      if (e.target.id === 'dosyaSec') window.__secildi = performance.now();
    }, true);
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.__uzunIsler.push({ start: e.startTime, sure: e.duration });
    }).observe({ type: 'longtask', buffered: true });
  });
  await page.goto(launcher.address);
  await page.waitForFunction(() => window.DRV_HAZIR === true);
  await page.click('#yfAcDugme');
  await page.fill('#yfAd', 'Ölçüm');
  await page.click('#yfOlustur');
  await page.setInputFiles('#sablonSec', { name: 'form.xlsx', mimeType: 'application/octet-stream', buffer: readFileSync(join(dir, 'form.xlsx')) });
  await page.waitForFunction(() => document.getElementById('msg').textContent.startsWith('form.xlsx'));

  const mark = await page.evaluate(() => {
    // The progress line as the user sees it, sampled while the batch runs.
    window.__ilerleme = [];
    window.__ornekle = setInterval(() => {
      const t = document.getElementById('alimIlerleme')?.textContent ?? '';
      if (t && window.__ilerleme.at(-1) !== t) window.__ilerleme.push(t);
    }, 100);
    return performance.now();
  });
  const started = Date.now();
  await page.setInputFiles('#dosyaSec', files);
  await page.waitForFunction(() => document.getElementById('msg').textContent.startsWith('Toplu yükleme özeti'), null, { timeout: 600000 });
  const wallMs = Date.now() - started;
  const result = await page.evaluate((m) => {
    clearInterval(window.__ornekle);
    return {
      summary: document.getElementById('msg').textContent,
      tasks: window.__uzunIsler.filter((t) => t.start >= window.__secildi).map((t) => t.sure),
      harness: window.__uzunIsler.filter((t) => t.start >= m && t.start < window.__secildi).map((t) => t.sure),
      progress: window.__ilerleme,
    };
  }, mark);
  ours = { wallMs, ...result };
} finally {
  await browser.close();
  await launcher.stop();
}

const out = mkdtempSync(join(tmpdir(), 'lorvek-alim-'));
let peerSeconds;
try {
  const started = Date.now();
  const r = spawnSync('soffice', ['--headless', `-env:UserInstallation=file://${out}/lo`, '--convert-to', 'csv',
    '--outdir', join(out, 'csv'), ...names.map((n) => join(replies, n))], { encoding: 'utf8', timeout: 1800000 });
  if (r.status !== 0) throw new Error(r.stderr);
  peerSeconds = (Date.now() - started) / 1000;
} finally {
  rmSync(out, { recursive: true, force: true });
}

const longest = ours.tasks.length ? Math.max(...ours.tasks) : 0;
console.log(`300 replies dropped into the page: "${ours.summary}"`);
console.log(`progress seen: ${ours.progress.length} distinct counts, e.g. ${ours.progress.slice(0, 3).join(' | ')} … ${ours.progress.at(-1) ?? ''}`);
console.log('| | wall s | long tasks | longest task ms |');
console.log('|---|---|---|---|');
console.log(`| page intake (read, analyse, identify, map; one file per task) | ${(ours.wallMs / 1000).toFixed(2)} | ${ours.tasks.length} | ${longest.toFixed(0)} |`);
console.log(`| LibreOffice headless, only opening the same files (to CSV) | ${peerSeconds.toFixed(2)} | – | – |`);
console.log(`(before the page got the files, the test harness's own long tasks: ${ours.harness.map((t) => t.toFixed(0)).join(', ') || 'none'} ms)`);
console.log(`the page takes ${(ours.wallMs / 1000 / peerSeconds).toFixed(2)}× the peer's time`);
