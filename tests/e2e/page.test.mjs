// The real page served by the real launcher, driven in headless Chromium.
import { test } from "node:test";
import assert from "node:assert/strict";
import { tarayiciOrtami } from "./sayfa.mjs";

const ortam = tarayiciOrtami();

test("the page loads with its title, version and build label, without console errors", async () => {
  const page = await ortam.browser.context.newPage();
  const problems = [];
  page.on("console", (m) => m.type() === "error" && problems.push(m.text()));
  page.on("pageerror", (e) => problems.push(e.message));
  page.on("requestfailed", (r) => problems.push(`${r.url()}: ${r.failure()?.errorText}`));

  await page.goto(ortam.launcher.address);
  await page.waitForFunction(() => document.documentElement.dataset.drv === "hazir");

  assert.equal(await page.title(), "Lorvek – Saymira v1.7.7");
  const header = await page.textContent("#ust");
  assert.match(header, /v1\.7\.7/);
  assert.match(await page.textContent("#yapiEtiketi"), /^yapı \d{2}\.\d{2}\.\d{4}-[0-9a-z]+$/);
  assert.equal(await page.textContent("#msg"), "Hazır.");
  assert.deepEqual(problems, []);
  await page.close();
});

test("the DRV facade reaches the core", async () => {
  const page = await ortam.browser.context.newPage();
  await page.goto(ortam.launcher.address);
  await page.waitForFunction(() => document.documentElement.dataset.drv === "hazir");
  const keys = await page.evaluate(() => [
    window.DRV.norm("İLÇE ADI"),
    window.DRV.norm(null),
    window.DRV.norm("Kurum/Okul"),
    // A lone surrogate must not swallow the letter after it on the way in.
    window.DRV.norm("a\uD800b\uDC00c"),
  ]);
  assert.deepEqual(keys, ["ilce adi", "", "kurum/okul", "a b c"]);

  const results = await page.evaluate(() => {
    const bytes = new TextEncoder().encode("Ad;Sayı;Kod\nA;1.234,5;01\n");
    return {
      kaynak: window.DRV.kaynakOku(bytes, "liste.csv"),
      bos: window.DRV.kaynakOku(new Uint8Array(0), "liste.xlsx"),
      sim: window.DRV.sim("ad soyad", "adi soyadi"),
      sayi: window.DRV.sayiOku("(1.200)"),
      kanon: window.DRV.baslikKanon("Sıra No"),
      ilkGrup: window.DRV.BASLIK_ES[0][0],
    };
  });
  assert.deepEqual(results.kaynak.sayfalar[0].aoa, [["Ad", "Sayı", "Kod"], ["A", 1234.5, "01"]]);
  assert.deepEqual(results.bos, { hata: "Dosya boş (0 bayt)." });
  assert.equal(results.sim, 0.8);
  assert.equal(results.sayi, -1200);
  assert.equal(results.kanon, "s no");
  assert.equal(results.ilkGrup, "s no");
  await page.close();
});
