// The form screen as a user meets it: the step bar following the form, the
// form's own settings in the advanced section, the senders still missing
// and the bottom bar.
import { test } from "node:test";
import assert from "node:assert/strict";
import { formOlustur, gelismisAc, hazir, kapat, kaydedildi, tarayiciOrtami, yeniSayfa } from "./sayfa.mjs";

const ortam = tarayiciOrtami();

async function adimlar(page) {
  return page.$$eval("#adimCubugu a", (a) => a.map((x) => `${x.className} | ${x.querySelector("small").textContent}`));
}

async function acikBolumler(page) {
  return page.$$eval("#formEkran details.bolum", (d) => d.filter((x) => x.open && !x.hidden).map((x) => x.id));
}

test("the step bar follows the form; subject, date, formless and unit type are kept", async () => {
  const page = await yeniSayfa(ortam);
  await formOlustur(page, "Sayım");
  assert.deepEqual(await adimlar(page), [
    "adim simdiki | Henüz seçilmedi",
    "adim | Henüz dosya yok",
    "adim | —",
    "adim | Birleşik Excel, Word",
  ]);
  assert.deepEqual(await acikBolumler(page), ["bol1"]);
  assert.equal(await page.isVisible("#lvAlt"), false);

  await gelismisAc(page);
  await page.fill("#yaziKonu", "Ekim sayımı");
  await page.press("#yaziKonu", "Tab");
  assert.equal(await page.textContent("#formBaslik"), "Ekim sayımı");
  await page.fill("#yaziGon", "2026-10-05");
  await page.dispatchEvent("#yaziGon", "change");

  // A formless request needs no blank form: step 1 is done and hidden, and
  // the files' section opens.
  await page.check("#yaziFormsuz");
  assert.equal(await page.isVisible("#bol1"), false);
  assert.deepEqual((await adimlar(page)).slice(0, 2), ["adim tamam | Henüz seçilmedi", "adim simdiki | Henüz dosya yok"]);
  assert.deepEqual(await acikBolumler(page), ["bol2"]);

  await page.check('#birimCubugu input[value="il"]');
  assert.equal(await page.textContent("#msg"), "Birim türü: İl. Kod doğrulaması ve etiketler buna göre güncellendi.");


  await kaydedildi(page);
  await page.reload();
  await hazir(page);
  await page.click('.kart[data-indeks="0"] .kart-ac');
  assert.equal(await page.textContent("#formBaslik"), "Ekim sayımı");
  assert.equal(await page.isChecked('#birimCubugu input[value="il"]'), true);
  await gelismisAc(page);
  assert.equal(await page.inputValue("#yaziGon"), "2026-10-05");
  assert.equal(await page.isChecked("#yaziFormsuz"), true);
  await kapat(page);
});

// A formless request with a 65-sender list and two replies waiting for approval.
function bekleyenCalisma() {
  const okullar = Array.from({ length: 65 }, (_, i) => ({ ad: `Okul ${i + 1}`, kod: String(710001 + i), tur: "" }));
  const cevap = (i) => ({ dosya: `okul${i}.xlsx`, durum: "BOZUK", okul: okullar[i], tarih: "2026-10-02" });
  return {
    v: 4,
    okullar,
    yazilar: [{ id: "1", konu: "Bekleyen", formsuz: true, cevaplar: [cevap(0), cevap(1)], hashes: [], log: ["01.10.2026 10:00:00  okul1.xlsx eklendi"] }],
    aktif: 0,
  };
}

test("replies waiting for approval open the check step; the rail and the bottom bar count them", async () => {
  const page = await yeniSayfa(ortam);
  await gelismisAc(page);
  const yedek = Buffer.from(JSON.stringify(bekleyenCalisma()));
  await page.setInputFiles("#yedekDosya", { name: "yedek.json", mimeType: "application/json", buffer: yedek });
  await page.waitForFunction(() => document.getElementById("msg").textContent.startsWith("Yedek yüklendi"));
  await page.click('.kart[data-indeks="0"] .kart-ac');

  assert.deepEqual(await adimlar(page), [
    "adim tamam | Henüz seçilmedi",
    "adim simdiki | 2 dosya · 0 birleşti",
    "adim uyari | 2 onay bekliyor",
    "adim | Birleşik Excel, Word",
  ]);
  // Nothing merged yet, so step 2 stays current, but the section that opens
  // is the one where the waiting files are approved.
  assert.deepEqual(await acikBolumler(page), ["bol2b"]);

  // Waiting senders have not delivered: 65 missing, 60 named.
  assert.equal(await page.$$eval("#henuzGelmedi li", (l) => l.length), 60);
  assert.equal(await page.textContent("#henuzGelmedi .not"), "… 5 tane daha");
  assert.equal(await page.textContent("#henuzGelmedi .rozet"), "65");

  assert.equal(await page.isVisible("#lvAlt"), true);
  const sayilar = await page.$$eval("#lvAlt .alt-sayilar > *", (n) => n.map((x) => x.textContent));
  assert.deepEqual(sayilar, ["2 dosya", "0 birleşti", "2 onay bekliyor", "65 henüz gelmedi"]);
  assert.equal(await page.evaluate(() => getComputedStyle(document.body).paddingBottom), "84px");

  await page.click("#adimCubugu a[data-adim='4']");
  await page.click("#lvAlt >> text=2 onay bekliyor");
  assert.deepEqual(await acikBolumler(page), ["bol2b"]);

  await gelismisAc(page);
  assert.equal(await page.textContent("#yaziGunluk"), "01.10.2026 10:00:00  okul1.xlsx eklendi");
  await page.click("#kayitTemizle");
  assert.equal(await page.textContent("#msg"), "Kayıt temizlendi.");
  assert.equal(await page.textContent("#yaziGunluk"), "");

  await page.click("#formlaraDon");
  assert.equal(await page.evaluate(() => getComputedStyle(document.body).paddingBottom), "0px");
  await kapat(page);
});
