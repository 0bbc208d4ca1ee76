// Start-up with a large stored workspace as a user meets it: the cards show
// from the record's light fields while its replies are still being built,
// and the save the start-up itself asks for (the placeholder institution's
// clean-up) writes the whole record, never a half-built one.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { formOlustur, hazir, kapat, kaydedildi, kartBasliklari, tarayiciOrtami, yeniSayfa } from "./sayfa.mjs";

const ortam = tarayiciOrtami();

// The blank form as a spreadsheet program saves it.
function bosForm(baslik) {
  const klasor = mkdtempSync(join(tmpdir(), "lorvek-acilis-"));
  writeFileSync(join(klasor, "form.csv"), `${baslik}\n`);
  const sonuc = spawnSync("soffice", ["--headless", `-env:UserInstallation=file://${klasor}/lo`, "--infilter=CSV:59,34,UTF8",
    "--convert-to", "xlsx", "--outdir", klasor, join(klasor, "form.csv")], { encoding: "utf8", timeout: 180000 });
  assert.equal(sonuc.status, 0, sonuc.stderr);
  return readFileSync(join(klasor, "form.xlsx"));
}

function depodan(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const acilis = indexedDB.open("drv", 1);
    acilis.onerror = () => reject(acilis.error);
    acilis.onsuccess = () => {
      const istek = acilis.result.transaction("st").objectStore("st").get("durum");
      istek.onerror = () => reject(istek.error);
      istek.onsuccess = () => {
        acilis.result.close();
        resolve(istek.result);
      };
    };
  }));
}

// Both copies, as a save leaves them, or two different ones.
function depoya(page, veritabani, yerel = veritabani) {
  return page.evaluate(([v, y]) => new Promise((resolve, reject) => {
    localStorage.setItem("drv_durum", y);
    const acilis = indexedDB.open("drv", 1);
    acilis.onerror = () => reject(acilis.error);
    acilis.onsuccess = () => {
      const islem = acilis.result.transaction("st", "readwrite");
      islem.objectStore("st").put(v, "durum");
      islem.onerror = () => reject(islem.error);
      islem.oncomplete = () => {
        acilis.result.close();
        resolve();
      };
    };
  }), [veritabani, yerel]);
}

test("a stored workspace of 600 replies: the cards first, then a save of the whole record", async () => {
  const page = await yeniSayfa(ortam);
  await formOlustur(page, "Kasım sayımı");
  const baslik = "Okul Adı;Öğrenci Sayısı;Öğretmen Sayısı";
  await page.setInputFiles("#sablonSec", { name: "form.xlsx", mimeType: "application/octet-stream", buffer: bosForm(baslik) });
  await page.waitForFunction(() => document.getElementById("msg").textContent.startsWith("form.xlsx"), null, { timeout: 60000 });
  const satirlar = Array.from({ length: 40 }, (_, i) => `Okul ${i};${100 + i};${i % 7}`).join("\n");
  await page.setInputFiles("#dosyaSec", { name: "cevap.csv", mimeType: "text/csv", buffer: Buffer.from(`${baslik}\n${satirlar}\n`) });
  let kayit;
  for (let i = 0; i < 300; i++) {
    kayit = JSON.parse((await depodan(page)) ?? "null");
    if (kayit?.yazilar[0].cevaplar.length) break;
    await page.waitForTimeout(100);
  }

  // The one reply many times over, and a sample institution name that the
  // start-up removes and saves.
  const [cevap] = kayit.yazilar[0].cevaplar;
  assert.equal(typeof cevap.kaynak, "object");
  kayit.yazilar[0].cevaplar = Array.from({ length: 600 }, (_, i) => ({ ...cevap, h: `h${i}`, dosya: `cevap_${i}.csv` }));
  kayit.kurum = { ad: "Örnek Kurum" };
  delete kayit.kurumTemiz153;
  await depoya(page, JSON.stringify(kayit));

  // Whether the cards were drawn while the record was still being built.
  await page.addInitScript(() => {
    new MutationObserver((_, gozcu) => {
      if (!document.querySelector("#kartlar .kart")) return;
      window.__kartlarHazirdanOnce = window.DRV_HAZIR !== true;
      gozcu.disconnect();
    }).observe(document, { childList: true, subtree: true });
  });
  await page.reload();
  await hazir(page);
  assert.equal(await page.evaluate(() => window.__kartlarHazirdanOnce), true);
  assert.equal(await page.textContent("#msg"), "Önceki çalışmanız yüklendi.");
  assert.deepEqual(await kartBasliklari(page), ["Kasım sayımı"]);
  assert.equal(await page.textContent("#kartlar .kart .ozet"), "600 dosya birleşti");

  await kaydedildi(page);
  const kaydedilen = JSON.parse(await depodan(page));
  assert.equal(kaydedilen.kurum, undefined);
  assert.equal(kaydedilen.kurumTemiz153, 1);
  const parcalar = (c) => c.yazilar[0].cevaplar.map((r) => [r.dosya, r.kaynak, r.an]);
  assert.deepEqual(parcalar(kaydedilen), parcalar(kayit));
  await kapat(page);
});

// As a save writes it (the time last), as a restored backup may keep it
// (the time first), and a broken copy whose end claims a later time.
const sonda = (konu, zaman) => JSON.stringify({ okullar: [], yazilar: [{ konu }], kayitZamani: zaman });
const basta = (konu, zaman) => JSON.stringify({ kayitZamani: zaman, okullar: [], yazilar: [{ konu }] });
const kopyaDurumlari = [
  [sonda("Veritabanı", 100), sonda("Yerel", 200), "Yerel"],
  [sonda("Veritabanı", 200), sonda("Yerel", 200), "Veritabanı"],
  [basta("Veritabanı", 300), sonda("Yerel", 200), "Veritabanı"],
  [sonda("Veritabanı", 100), basta("Yerel", 200), "Yerel"],
  [sonda("Veritabanı", 100), `{"okullar":[],"yazilar":[{"konu":"Bozuk"},],"kayitZamani":900}`, "Veritabanı"],
  [sonda("Aynı kayıt 📋", 100), sonda("Aynı kayıt 📋", 100), "Aynı kayıt 📋"],
];

async function kopyalardanYukle(page) {
  for (const [vt, yerel, beklenen] of kopyaDurumlari) {
    await depoya(page, vt, yerel);
    await page.reload();
    await hazir(page);
    assert.deepEqual(await kartBasliklari(page), [beklenen], `${vt} | ${yerel}`);
    assert.equal(await page.textContent("#msg"), "Önceki çalışmanız yüklendi.");
  }
}

test("the two stores hold different copies: the newer workspace is loaded, wherever its time stands", async () => {
  const page = await yeniSayfa(ortam);
  await kopyalardanYukle(page);
  await kapat(page);
});

test("where no worker can start, the page reads the stores itself, with the same choice", async () => {
  const page = await yeniSayfa(ortam);
  await page.addInitScript(() => {
    window.Worker = class {
      constructor() {
        throw new Error("no workers here");
      }
    };
  });
  await kopyalardanYukle(page);
  await kapat(page);
});

test("another window's save made while the stores are being read in is not overwritten", async () => {
  const page = await yeniSayfa(ortam);
  await depoya(page, sonda("Bu pencere", 100));
  // The moment the stored copies are taken out, another window saves.
  await page.addInitScript(() => {
    const Isci = window.Worker;
    window.Worker = class extends Isci {
      constructor(...a) {
        super(...a);
        localStorage.setItem("lv_kayit_zamani", String(Date.now() + 60000));
      }
    };
  });
  await page.reload();
  await hazir(page);
  assert.deepEqual(await kartBasliklari(page), ["Bu pencere"]);
  await formOlustur(page, "Yeni form");
  await page.waitForFunction(() => document.getElementById("kayit").textContent.startsWith("Kaydedilmedi."));
  assert.match(await page.textContent("#msg"), /başka bir pencerede daha yeni kaydedildi/);
  assert.equal(JSON.parse(await depodan(page)).yazilar[0].konu, "Bu pencere");
  await kapat(page);
});
