// Filling the user's own template from the page as a user does it: a boxed
// staff form (made by openpyxl and LibreOffice) as the blank form, the staff
// list as the reply, "Etiketten doldur (Excel)", and the titles panel.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { bolumAc, formOlustur, kapat, mesajBekle, tarayiciOrtami, yeniSayfa } from "./sayfa.mjs";

const ortam = tarayiciOrtami();
const FIKSTUR = fileURLToPath(new URL("../fixtures/sablon/", import.meta.url));
const dosya = (yol) => ({ name: yol.split("/").pop(), mimeType: "application/octet-stream", buffer: readFileSync(join(FIKSTUR, yol)) });

test("a boxed staff form is filled from the staff list; the titles panel keeps the user's titles", async () => {
  const page = await yeniSayfa(ortam);
  await formOlustur(page, "Şef görevlendirme");
  await page.setInputFiles("#sablonSec", dosya("etiket/kadro_formu.xlsx"));
  await mesajBekle(page, "kadro_formu.xlsx");
  await page.setInputFiles("#dosyaSec", dosya("etiket/personel_listesi.xlsx"));
  await mesajBekle(page, "Toplu yükleme özeti");

  await bolumAc(page, "bol3");
  const [indirme] = await Promise.all([page.waitForEvent("download"), page.click("#etikettenDoldur")]);
  assert.equal(indirme.suggestedFilename(), "Etiketten_Sef_gorevlendirme.xlsx");
  assert.match(await mesajBekle(page, "Etiketten dolduruldu ("), /Şablon düzeni korundu\./);
  const bytes = [...readFileSync(await indirme.path())];
  const okunan = await page.evaluate((b) => window.DRV.kaynakOku(new Uint8Array(b), "e.xlsx"), bytes);
  const metinler = okunan.sayfalar[0].aoa.flat().filter((v) => typeof v === "string");
  assert.ok(metinler.includes("Elektrik-Elektronik Teknolojisi Ahmet Yılmaz"), metinler.join(" | "));

  // The titles panel: a title is added once, then removed.
  await page.click("#unvanlarAc");
  await page.fill("#unvanAlani", "  Sayman ");
  await page.press("#unvanAlani", "Enter");
  assert.equal(await page.textContent("#msg"), "“Sayman” eklendi.");
  await page.fill("#unvanAlani", "sayman");
  await page.click("#unvanEkle");
  assert.equal(await page.textContent("#msg"), "Bu unvan zaten var.");
  assert.match(await page.textContent("#unvanListesi"), /Alan Şefi \(değiştirilemez\).*Sayman/);
  await page.click('#unvanListesi button:text-is("− Kaldır")');
  assert.match(await page.textContent("#unvanListesi"), /Henüz unvan eklenmedi\./);
  await page.click("#unvanKapat");
  await kapat(page);
});

test("a five-sheet book is filled from an answer with the same sheets", async () => {
  const page = await yeniSayfa(ortam);
  await formOlustur(page, "Okul bilgi formu");
  await page.setInputFiles("#sablonSec", dosya("kitap/kitap_sablon.xlsx"));
  await page.waitForFunction(() => document.getElementById("msg").textContent.includes("kitap_sablon.xlsx"), null, { timeout: 60000 });
  await page.setInputFiles("#dosyaSec", dosya("kitap/cevap_tam.xlsx"));
  await page.waitForFunction(() => /Toplu yükleme özeti|form kitabı/.test(document.getElementById("msg").textContent), null, { timeout: 60000 });

  await bolumAc(page, "bol3");
  const [indirme] = await Promise.all([page.waitForEvent("download"), page.click("#kitapDoldur")]);
  assert.equal(indirme.suggestedFilename(), "Kitap_Okul_bilgi_formu.xlsx");
  assert.equal(await mesajBekle(page, "Kitap doldur: "),
    "Kitap doldur: şablonun 5 sayfasından 5 tanesi dolduruldu (25 hücre). Şablonun dolu hücreleri ve biçimi korundu. " +
    "Ayrıntı “Eksikler” sayfasında.");
  const bytes = [...readFileSync(await indirme.path())];
  const okunan = await page.evaluate((b) => window.DRV.kaynakOku(new Uint8Array(b), "k.xlsx"), bytes);
  assert.ok(okunan.sayfalar.some((s) => s.ad === "Eksikler"), okunan.sayfalar.map((s) => s.ad).join(", "));
  await kapat(page);
});

test("an identity book is written in the core's worker and handed out by the book button", async () => {
  const page = await yeniSayfa(ortam);
  const cekirdekIscileri = [];
  page.on("worker", async (w) => {
    if ((await w.evaluate(() => typeof createLorvekCore).catch(() => "")) === "function") cekirdekIscileri.push(w);
  });
  await formOlustur(page, "Okul bilgileri");
  await page.setInputFiles("#sablonSec", dosya("kimlik/kimlik_sablon.xlsx"));
  await page.waitForFunction(() => document.getElementById("msg").textContent.includes("kimlik_sablon.xlsx"), null, { timeout: 60000 });
  await page.setInputFiles("#dosyaSec", [dosya("kimlik/cevap_ataturk.xlsx"), dosya("kimlik/cevap_gazi.xlsx")]);
  await page.waitForFunction(() => /Toplu yükleme özeti|form kitabı/.test(document.getElementById("msg").textContent), null, { timeout: 60000 });

  await bolumAc(page, "bol3");
  const [indirme] = await Promise.all([page.waitForEvent("download"), page.click("#kitapDoldur")]);
  assert.equal(indirme.suggestedFilename(), "Kitap_Okul_bilgileri.xlsx");
  assert.match(await mesajBekle(page, "Kitap doldur: "), /^Kitap doldur: şablonun 3 sayfasından 2 tanesi dolduruldu .* 1 çakışma var/);
  assert.equal(cekirdekIscileri.length, 1);
  const bytes = [...readFileSync(await indirme.path())];
  const okunan = await page.evaluate((b) => window.DRV.kaynakOku(new Uint8Array(b), "k.xlsx"), bytes);
  const adlar = okunan.sayfalar.map((s) => s.ad);
  assert.ok(adlar.includes("Çakışmalar") && adlar.includes("Eksikler"), adlar.join(", "));

  // The same inputs again: the book written ahead is handed out without another job.
  const [ikinci] = await Promise.all([page.waitForEvent("download"), page.click("#kitapDoldur")]);
  assert.deepEqual([...readFileSync(await ikinci.path())], bytes);
  await kapat(page);
});

test("a list whose columns are not recognised is asked about once, then filled", async () => {
  const page = await yeniSayfa(ortam);
  await formOlustur(page, "Şef listesi");
  await page.setInputFiles("#sablonSec", dosya("etiket/kadro_formu.xlsx"));
  await mesajBekle(page, "kadro_formu.xlsx");
  await page.setInputFiles("#dosyaSec", { name: "liste.csv", mimeType: "text/csv",
    buffer: Buffer.from("Kişi;Bölüm;Vazife\nAli Veli;Bilişim Teknolojileri;Alan Şefi\n") });
  await mesajBekle(page, "Toplu yükleme özeti");

  await bolumAc(page, "bol3");
  await page.click("#etikettenDoldur");
  assert.equal(await page.textContent("#msg"), "Liste sütunları otomatik bulunamadı; lütfen seçin.");
  await page.selectOption("#etiketSutunAd", "Kişi");
  await page.selectOption("#etiketSutunBirim", "Bölüm");
  await page.selectOption("#etiketSutunGorev", "Vazife");
  const [indirme] = await Promise.all([page.waitForEvent("download"), page.click("#etiketSutunKaydet")]);
  assert.equal(indirme.suggestedFilename(), "Etiketten_Sef_listesi.xlsx");
  assert.match(await mesajBekle(page, "Etiketten dolduruldu ("), /Alan Şefi: 1\//);
  await kapat(page);
});
