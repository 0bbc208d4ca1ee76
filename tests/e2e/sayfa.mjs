// What the browser tests do on the page as a user would: open it on a fresh
// workspace, create forms, wait for saves.
import assert from "node:assert/strict";
import { after, before } from "node:test";
import { startBrowser, startLauncher } from "./launcher.mjs";

/** The launcher and the browser of one test file, started before its tests and stopped after. */
export function tarayiciOrtami() {
  const ortam = { launcher: undefined, browser: undefined };
  before(async () => {
    ortam.launcher = await startLauncher();
    ortam.browser = await startBrowser();
  });
  after(async () => {
    await ortam.browser?.close();
    await ortam.launcher?.stop();
  });
  return ortam;
}

/** A page on the app with a fresh workspace; collects console problems. */
export async function yeniSayfa({ browser, launcher }, { temizle = true } = {}) {
  const page = await browser.context.newPage();
  page.problems = [];
  page.on("console", (m) => m.type() === "error" && page.problems.push(m.text()));
  page.on("pageerror", (e) => page.problems.push(e.message));
  await page.goto(launcher.address);
  await hazir(page);
  if (temizle) {
    await page.evaluate(async () => {
      localStorage.clear();
      await new Promise((resolve) => {
        const r = indexedDB.deleteDatabase("drv");
        r.onsuccess = r.onerror = r.onblocked = resolve;
      });
    });
    await page.reload();
    await hazir(page);
  }
  return page;
}

export async function hazir(page) {
  await page.waitForFunction(() => window.DRV_HAZIR === true);
}

export async function kapat(page) {
  assert.deepEqual(page.problems, []);
  await page.close();
}

export async function formOlustur(page, ad) {
  if (!(await page.isVisible("#yfAd"))) await page.click("#yfAcDugme");
  await page.fill("#yfAd", ad);
  await page.click("#yfOlustur");
  await page.waitForSelector("#formEkran:not([hidden])");
}

export async function kartBasliklari(page) {
  return page.$$eval("#kartlar .kart strong", (n) => n.map((x) => x.textContent));
}

export async function kaydedildi(page) {
  await page.waitForFunction(() => /^Kaydedildi \d\d:\d\d:\d\d$/.test(document.getElementById("kayit").textContent));
}

export async function gelismisAc(page) {
  await page.evaluate(() => (document.getElementById("gelismis").open = true));
}

/** Waits for the message line to begin with `baslangic`; its whole text. */
export async function mesajBekle(page, baslangic) {
  await page.waitForFunction((b) => document.getElementById("msg").textContent.startsWith(b), baslangic, { timeout: 60000 });
  return page.textContent("#msg");
}

/** Opens a step section the way a user does, by its heading. */
export async function bolumAc(page, id) {
  if (!(await page.$eval(`#${id}`, (d) => d.open))) await page.click(`#${id} > summary`);
}
