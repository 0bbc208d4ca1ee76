// Senders as a user meets them: a pasted list of six schools and four
// replies (one waiting for approval) give the tracking line, the chips, the
// incoming units and the sender sheets of the downloaded workbook; a simple
// merge takes its first file as the blank form and ignores the list.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { bolumAc, formOlustur, gelismisAc, kapat, mesajBekle, tarayiciOrtami, yeniSayfa } from "./sayfa.mjs";

const ortam = tarayiciOrtami();
const BASLIK = "Okul Adı;Öğrenci Sayısı;Öğretmen Sayısı";

// Workbooks as a spreadsheet program saves them: CSV turned into .xlsx by LibreOffice.
function xlsxYap(csv) {
  const klasor = mkdtempSync(join(tmpdir(), "lorvek-gonderen-"));
  for (const [ad, metin] of Object.entries(csv)) writeFileSync(join(klasor, `${ad}.csv`), metin);
  const sonuc = spawnSync("soffice", ["--headless", `-env:UserInstallation=file://${klasor}/lo`, "--infilter=CSV:59,34,UTF8",
    "--convert-to", "xlsx", "--outdir", klasor, ...Object.keys(csv).map((ad) => join(klasor, `${ad}.csv`))], { encoding: "utf8", timeout: 180000 });
  assert.equal(sonuc.status, 0, sonuc.stderr);
  return Object.fromEntries(Object.keys(csv).map((ad) => [ad, readFileSync(join(klasor, `${ad}.xlsx`))]));
}

async function csvYukle(page, dosyalar) {
  await page.setInputFiles("#dosyaSec", Object.entries(dosyalar).map(([name, metin]) =>
    ({ name, mimeType: "application/octet-stream", buffer: Buffer.isBuffer(metin) ? metin : Buffer.from(metin) })));
  await mesajBekle(page, "Toplu yükleme özeti");
}

// A row as text, its empty tail dropped.
function metinler(satir) {
  const m = satir.map((v) => (v === null ? "" : String(v)));
  while (m.length && m[m.length - 1] === "") m.pop();
  return m;
}

async function excelIndir(page) {
  await bolumAc(page, "bol3");
  const [indirme] = await Promise.all([page.waitForEvent("download"), page.click("#excelIndir")]);
  const bytes = [...readFileSync(await indirme.path())];
  const kaynak = await page.evaluate((b) => window.DRV.kaynakOku(new Uint8Array(b), "birlesik.xlsx"), bytes);
  return Object.fromEntries(kaynak.sayfalar.map((s) => [s.ad, s.aoa.filter((r) => r.some((v) => v !== null && v !== ""))]));
}

test("six listed senders and four replies: the tracking, the incoming units and the workbook's sender sheets", async () => {
  const { form } = xlsxYap({ form: `${BASLIK}\n` });
  const page = await yeniSayfa(ortam);
  await formOlustur(page, "Kasım sayımı");
  await page.setInputFiles("#sablonSec", { name: "form.xlsx", mimeType: "application/octet-stream", buffer: form });
  await mesajBekle(page, "form.xlsx");

  await bolumAc(page, "bol2");
  await page.click("#gonderenEkleAc");
  assert.equal(await page.evaluate(() => document.activeElement?.id), "gonderenYapistir");
  await page.click("#seciliCikar");
  assert.equal(await page.textContent("#msg"), "Önce listeden çıkarılacakları kutucuklardan seçin.");
  await page.fill("#gonderenYapistir", "Okul Adı\nGazi İlkokulu;700001\nFatih Ortaokulu;700002\nKaya Lisesi\n" +
    "Yıldız Ortaokulu\nCumhuriyet İlkokulu\nKale Lisesi\ngazi ilkokulu\n");
  await page.click("#listeyeEkle");
  assert.equal(await page.textContent("#msg"), "6 kayıt gönderen listesine eklendi (1 tanesi zaten vardı).");
  assert.equal(await page.textContent("#listeSayisi"), "6 kayıt yüklü (okul / kurum / birim)");

  await csvYukle(page, {
    "gazi.csv": `${BASLIK}\nGazi İlkokulu;120;8\n`,
    "fatih.csv": `${BASLIK}\nFatih Ortaokulu;95;6\n`,
    "kaya.csv": `${BASLIK}\nKaya Lisesi;80;5\n`,
    "yildiz.csv": "Okul Adı;Öğrenci;Personel;Not\nYıldız Ortaokulu;60;3;x\n",
  });
  assert.equal(await page.textContent("#takipSatiri"),
    "Gönderen listesine göre: 3 / 6 gönderdi, 1 onay bekliyor. Henüz göndermeyenler (3): Yıldız Ortaokulu, Cumhuriyet İlkokulu, Kale Lisesi");
  assert.deepEqual(await page.$$eval("#gonderenCipleri .cipler .cip", (c) => c.map((x) => `${x.textContent}:${x.classList[1]}`)), [
    "Gazi İlkokulu:birlesti", "Fatih Ortaokulu:birlesti", "Kaya Lisesi:birlesti",
    "Yıldız Ortaokulu:onay", "Cumhuriyet İlkokulu:gelmedi", "Kale Lisesi:gelmedi",
  ]);

  // Every sender found in the replies, with its files and status.
  await bolumAc(page, "bol2");
  await page.click("#gelenBirimler > summary");
  // The rows are drawn on the details' toggle event, a task after the click.
  await page.waitForSelector("#gelenBirimTablosu tbody tr");
  const birimler = await page.$$eval("#gelenBirimTablosu tbody tr", (r) => r.map((x) => [...x.cells].slice(0, 6).map((c) => c.textContent)));
  assert.deepEqual(birimler.map((r) => [r[1], r[2], r[3], r[5]]), [
    ["Gazi İlkokulu", "gazi.csv", "1", "Birleşti"],
    ["Fatih Ortaokulu", "fatih.csv", "1", "Birleşti"],
    ["Kaya Lisesi", "kaya.csv", "1", "Birleşti"],
    ["Yıldız Ortaokulu", "yildiz.csv", "1", "Onay bekliyor"],
  ]);

  // The advanced section's tracking table with the rate line.
  await gelismisAc(page);
  await page.click("#takipVeOran > summary");
  // Drawn on the details' toggle event, a task after the click.
  await page.waitForSelector("#takipTablosu tbody tr");
  assert.deepEqual(await page.$$eval("#takipTablosu tbody tr", (r) => r.map((x) => x.cells[2].textContent)),
    ["VERDİ", "VERDİ", "VERDİ", "ONAY BEKLİYOR", "VERMEDİ", "VERMEDİ"]);
  assert.match(await page.textContent("#cevapOrani"), /^Cevap oranı: .+ {3}• {3}Ortalama cevap süresi \(gün\): /);

  const sayfalar = await excelIndir(page);
  assert.deepEqual(sayfalar["Gönderenler"].map((r) => metinler(r.slice(0, 3))), [
    ["Gönderen", "Durum", "Dosya"],
    ["Gazi İlkokulu", "Gönderdi", "gazi.csv"],
    ["Fatih Ortaokulu", "Gönderdi", "fatih.csv"],
    ["Kaya Lisesi", "Gönderdi", "kaya.csv"],
    ["Yıldız Ortaokulu", "Onay bekliyor", "yildiz.csv"],
    ["Cumhuriyet İlkokulu", "Göndermedi"],
    ["Kale Lisesi", "Göndermedi"],
  ]);
  assert.deepEqual(sayfalar["Gelmeyenler"].map(metinler), [
    ["Sıra", "Gönderen (Okul / Kurum / Birim)", "Kod", "Durum"],
    ["1", "Yıldız Ortaokulu", "", "Onay bekliyor"],
    ["2", "Cumhuriyet İlkokulu", "", "Göndermedi"],
    ["3", "Kale Lisesi", "", "Göndermedi"],
    ["3 / 6 gönderdi"],
  ]);

  // A reply from a school not on the list: its row's "+" adds the found name and attributes the file.
  await bolumAc(page, "bol2");
  await csvYukle(page, { "halk.csv": `${BASLIK}\nHalk Eğitim Merkezi;40;2\n` });
  await bolumAc(page, "bol2");
  const satir = page.locator('#dosyaTablosu tr:has(td.dosya-adi:text-is("halk.csv"))');
  assert.equal(await satir.locator("input.bulgu").inputValue(), "Halk Eğitim Merkezi");
  assert.match(await satir.locator(".uyari-metni").textContent(), /emin değil, kontrol edin/);
  await satir.locator('button[title="Listeye ekle"]').click();
  assert.equal(await page.textContent("#msg"), "Halk Eğitim Merkezi listeye eklendi.");
  assert.match(await page.textContent("#takipSatiri"), /^Gönderen listesine göre: 4 \/ 7 gönderdi, 1 onay bekliyor\./);
  await kapat(page);
});

test("a simple merge takes its first file as the blank form and merges all three without the sender list", async () => {
  const { uyeler } = xlsxYap({ uyeler: "Adı Soyadı;Telefon;Aidat\nAyşe Kaya;555 100;120\nMehmet Can;555 101;130\n" });
  const page = await yeniSayfa(ortam);
  // A sender list in the workspace, from institution mode.
  await formOlustur(page, "Kurum formu");
  await bolumAc(page, "bol2");
  await page.click("#gonderenEkleAc");
  await page.fill("#gonderenYapistir", "Ayşe Kaya\nGazi İlkokulu\n");
  await page.click("#listeyeEkle");
  await page.click("#formlaraDon");

  await page.check('input[name=calismaModu][value=basit]');
  assert.equal(await page.isVisible("#kurumKutusu"), false);
  await page.click("#basitBasla");
  await page.waitForSelector("#formEkran:not([hidden])");
  assert.match(await page.textContent("#formBaslik"), /^Birleştirme \d\d\.\d\d\.\d{4} \d\d:\d\d$/);
  assert.equal(await page.textContent("#bol1 > summary"), "1. Boş formu seçin (isteğe bağlı)");
  assert.equal(await page.isChecked("#ilkOrnek"), true);
  assert.equal(await page.$("#gonderenPaneli"), null);

  await bolumAc(page, "bol2");
  await csvYukle(page, {
    "uyeler.xlsx": uyeler,
    "b.csv": "Adı Soyadı;Telefon;Aidat\nZeynep Ak;555 102;140\n",
    "c.csv": "Adı Soyadı;Telefon;Aidat\nAli Er;555 103;150\n",
  });
  await bolumAc(page, "bol1");
  assert.equal(await page.textContent("#ornekDosya"), "Örnek alınan dosya: uyeler.xlsx");
  assert.equal(await page.$("#gonderenCipleri"), null);
  assert.equal(await page.$("#gelenBirimler"), null);

  const sayfalar = await excelIndir(page);
  const tablo = sayfalar["Birleşik Tablo"];
  assert.ok(tablo, Object.keys(sayfalar).join(", "));
  const baslik = tablo.findIndex((r) => r.includes("Adı Soyadı"));
  const sutun = tablo[baslik].indexOf("Adı Soyadı");
  const adlar = tablo.slice(baslik + 1).map((r) => r[sutun]).filter((v) => v && v !== "TOPLAM");
  assert.deepEqual(adlar.sort(), ["Ali Er", "Ayşe Kaya", "Mehmet Can", "Zeynep Ak"]);
  const toplam = tablo.find((r) => r.includes("TOPLAM"));
  assert.ok(toplam?.includes(540), JSON.stringify(toplam));
  await kapat(page);
});

test("a sender list workbook picked in the institution box replaces the pasted list, keeping senders by code", async () => {
  const { form } = xlsxYap({ form: `${BASLIK}\n` });
  const liste = readFileSync(new URL("../fixtures/gonderen/baslikli_liste.xlsx", import.meta.url));
  const page = await yeniSayfa(ortam);
  await formOlustur(page, "Ekim sayımı");
  await page.setInputFiles("#sablonSec", { name: "form.xlsx", mimeType: "application/octet-stream", buffer: form });
  await mesajBekle(page, "form.xlsx");

  // Lines copied from a sheet whose code column comes first.
  await bolumAc(page, "bol2");
  await page.click("#gonderenEkleAc");
  await page.fill("#gonderenYapistir", "701001\tAtatürk İlkokulu\n999001\tEski Okul\n");
  await page.click("#listeyeEkle");
  assert.equal(await page.textContent("#msg"), "2 kayıt gönderen listesine eklendi.");
  assert.deepEqual(await page.$$eval("#gonderenSatirlari li", (l) => l.map((x) => x.children[1].textContent + x.children[2].textContent)),
    ["Atatürk İlkokulu (701001)", "Eski Okul (999001)"]);
  await csvYukle(page, {
    "ataturk.csv": `${BASLIK}\nAtatürk İlkokulu;120;8\n`,
    "gazi.csv": `${BASLIK}\nGazi Ortaokulu;95;6\n`,
  });
  assert.match(await page.textContent("#takipSatiri"), /^Gönderen listesine göre: 1 \/ 2 gönderdi\./);

  // A file that is no list changes nothing.
  await page.setInputFiles("#fOkul", { name: "bos.csv", mimeType: "text/csv", buffer: Buffer.from("") });
  assert.equal(await mesajBekle(page, "Kurum listesi okunamadı"), "Kurum listesi okunamadı: dosya boş");

  // The district's list under its merged title: Atatürk keeps its sender by
  // its code, Gazi's file finds its school, the pasted Eski Okul is gone.
  await page.setInputFiles("#fOkul", { name: "baslikli_liste.xlsx", mimeType: "application/octet-stream", buffer: liste });
  assert.equal(await mesajBekle(page, "14 kayıt"), "14 kayıt yüklendi (okul / kurum / birim)");
  assert.equal(await page.textContent("#okulSayac"), "14 kayıt yüklendi (okul / kurum / birim)");
  await bolumAc(page, "bol2");
  assert.equal(await page.textContent("#listeSayisi"), "14 kayıt yüklü (okul / kurum / birim)");
  assert.match(await page.textContent("#takipSatiri"), /^Gönderen listesine göre: 2 \/ 14 gönderdi\. Henüz göndermeyenler \(12\): Cumhuriyet İlkokulu \(701003\), /);
  const adlar = await page.$$eval("#gonderenSatirlari li", (l) => l.map((x) => x.children[1].textContent));
  assert.equal(adlar.length, 14);
  assert.ok(!adlar.includes("Eski Okul") && !adlar.includes("Kurum Kodu"), adlar.join(", "));
  await kapat(page);
});
