// File intake as a user meets it: a blank form, a dozen replies of every
// kind dropped in at once (a ZIP with a folder per school, a duplicate, the
// blank form sent back, a header row shifted down, a broken file, renamed
// columns), one approval that teaches the matching memory, removal and
// Ctrl+Z, and the combined workbook read back value by value.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { bolumAc, formOlustur, kapat, mesajBekle, tarayiciOrtami, yeniSayfa } from "./sayfa.mjs";

const ortam = tarayiciOrtami();

// Replies as spreadsheet programs save them: CSV text turned into .xlsx,
// .ods and .xls by LibreOffice.
function dosyalarHazirla() {
  const klasor = mkdtempSync(join(tmpdir(), "lorvek-alim-"));
  const baslik = "Okul Adı;Öğrenci Sayısı;Öğretmen Sayısı";
  const csv = {
    "form.csv": `${baslik}\n`,
    "gazi.csv": `${baslik}\nGazi İlkokulu;120;8\n`,
    "fatih.csv": `${baslik}\nFatih Ortaokulu;95;6\n`,
    "kaya.csv": `${baslik}\nKaya Lisesi;80;5\n`,
    "yildiz.csv": `Yıldız Ortaokulu bilgi formu;;\n;;\n${baslik}\nYıldız Ortaokulu;60;3\n`,
    "okula.csv": `${baslik}\nOkul A;30;2\n`,
    "okulb.csv": `${baslik}\nOkul B;20;1\n`,
  };
  for (const [ad, metin] of Object.entries(csv)) writeFileSync(join(klasor, ad), metin);
  const donustur = (hedef, adlar) => {
    const sonuc = spawnSync("soffice", ["--headless", `-env:UserInstallation=file://${klasor}/lo`, "--infilter=CSV:59,34,UTF8",
      "--convert-to", hedef, "--outdir", klasor, ...adlar.map((a) => join(klasor, a))], { encoding: "utf8", timeout: 180000 });
    assert.equal(sonuc.status, 0, sonuc.stderr);
  };
  donustur("xlsx", ["form.csv", "gazi.csv", "yildiz.csv", "okula.csv", "okulb.csv"]);
  donustur("ods", ["fatih.csv"]);
  donustur("xls:MS Excel 97", ["kaya.csv"]);
  const oku = (ad) => readFileSync(join(klasor, ad));
  return {
    form: oku("form.xlsx"),
    dosyalar: [
      { name: "gazi.xlsx", buffer: oku("gazi.xlsx") },
      { name: "gazi_kopya.xlsx", buffer: oku("gazi.xlsx") },
      { name: "fatih.ods", buffer: oku("fatih.ods") },
      { name: "kaya.xls", buffer: oku("kaya.xls") },
      { name: "cumhuriyet.csv", buffer: Buffer.from(`${baslik}\nCumhuriyet İlkokulu;70;4\n`) },
      { name: "yildiz.xlsx", buffer: oku("yildiz.xlsx") },
      { name: "bos_form.xlsx", buffer: oku("form.xlsx") },
      { name: "bozuk.xlsx", buffer: Buffer.from("PK\u0003\u0004 bu bir çalışma kitabı değil") },
      { name: "renkli.csv", buffer: Buffer.from("Okul Adı;Öğrenci Sayısı;Personel\nRenkli Okul;50;2\n") },
      { name: "notlar.txt", buffer: Buffer.from("not") },
    ],
    zipIcin: [
      { ad: "Okul A/cevap.xlsx", yol: "okula.xlsx" },
      { ad: "Okul B/cevap.xlsx", yol: "okulb.xlsx" },
    ].map((g) => ({ ad: g.ad, bytes: [...oku(g.yol)] })),
  };
}

async function durumlar(page) {
  return page.$$eval("#dosyaTablosu tbody tr[data-durum]", (r) =>
    Object.fromEntries(r.map((x) => [x.querySelector(".dosya-adi").textContent, x.dataset.durum])));
}

test("a batch of real replies goes in with its statuses; the approved mapping is learned; the workbook adds up", async () => {
  const hazir = dosyalarHazirla();
  const page = await yeniSayfa(ortam);
  await formOlustur(page, "Ekim sayımı");

  await page.setInputFiles("#sablonSec", { name: "form.xlsx", mimeType: "application/octet-stream", buffer: hazir.form });
  assert.match(await mesajBekle(page, "form.xlsx"), /3 sütun/);
  // The blank form's own sheet and header row, applied again and remembered.
  await bolumAc(page, "bol1");
  await page.click("#sablonPaneliAc");
  assert.equal(await page.textContent("#bol1 .baslik-satiri"), "oto");
  await page.click('#bol1 .esleme-paneli button:text-is("Uygula")');
  assert.equal(await page.textContent("#msg"), "Şablon için seçim uygulandı ve hatırlanacak.");

  // The ZIP is made by the application's own writer, with a junk entry.
  const zip = await page.evaluate((girdiler) => {
    const sonuc = window.DRV.zip.zipYaz([
      ...girdiler.map((g) => ({ ad: g.ad, bytes: new Uint8Array(g.bytes) })),
      { ad: "__MACOSX/Okul A/._cevap.xlsx", bytes: new Uint8Array([0]) },
    ]);
    return [...sonuc];
  }, hazir.zipIcin);
  const dosyalar = [...hazir.dosyalar, { name: "ilce.zip", buffer: Buffer.from(zip) }];
  await page.setInputFiles("#dosyaSec", dosyalar.map((d) => ({ ...d, mimeType: "application/octet-stream" })));
  const ozet = await mesajBekle(page, "Toplu yükleme özeti");
  assert.match(ozet, /1 dosya atlandı: notlar\.txt: desteklenmeyen tür/);

  assert.deepEqual(await durumlar(page), {
    "gazi.xlsx": "OK",
    "gazi_kopya.xlsx": "MÜKERRER",
    "fatih.ods": "OK",
    "kaya.xls": "OK",
    "cumhuriyet.csv": "OK",
    "yildiz.xlsx": "OK",
    "bos_form.xlsx": "BOS",
    "bozuk.xlsx": "OKUNAMADI",
    "renkli.csv": "BOZUK",
    "Okul A - cevap.xlsx": "OK",
    "Okul B - cevap.xlsx": "OK",
  });

  // The filter and the search narrow the table.
  await bolumAc(page, "bol2");
  await page.click("[data-suzgec=dikkat]");
  assert.deepEqual(Object.keys(await durumlar(page)).sort(), ["bos_form.xlsx", "bozuk.xlsx", "gazi_kopya.xlsx", "renkli.csv"]);
  await page.click("[data-suzgec=tum]");
  await page.fill("#dosyaAra", "GAZİ");
  await page.waitForFunction(() => document.querySelectorAll("#dosyaTablosu tbody tr[data-durum]").length === 2);
  assert.match(await page.textContent("#dosyaAraclari"), /2 \/ 11 dosya gösteriliyor/);
  await page.fill("#dosyaAra", "");
  await page.waitForFunction(() => document.querySelectorAll("#dosyaTablosu tbody tr[data-durum]").length === 11);

  // The renamed column is mapped by hand and approved: the pair is learned.
  await bolumAc(page, "bol2b");
  const kart = page.locator('.bekleyen:has(h4:text-is("renkli.csv"))');
  await kart.locator('select[aria-label="Öğretmen Sayısı"]').selectOption({ label: "3. Personel" });
  await page.locator('.bekleyen:has(h4:text-is("renkli.csv")) button.onayla').click();
  assert.equal(await mesajBekle(page, "1 sütun"), "1 sütun eşlemesi hatırlandı; aynı başlıklarla gelen dosyalar bir dahaki sefere otomatik eşlenir.");
  await page.setInputFiles("#dosyaSec", { name: "renkli2.csv", mimeType: "text/csv", buffer: Buffer.from("Okul Adı;Öğrenci Sayısı;Personel\nRenkli İki;40;1\n") });
  await mesajBekle(page, "Toplu yükleme özeti");
  assert.equal((await durumlar(page))["renkli2.csv"], "OK");

  // Removing a file and taking it back with Ctrl+Z.
  await bolumAc(page, "bol2");
  await page.click('#dosyaTablosu tr:has(td.dosya-adi:text-is("kaya.xls")) button.sil');
  assert.equal(await page.textContent("#msg"), "kaya.xls listeden çıkarıldı. Geri almak için Ctrl+Z.");
  assert.equal((await durumlar(page))["kaya.xls"], undefined);
  await page.locator("body").press("Control+z");
  // The approval before it is the next step back.
  assert.equal(await page.textContent("#msg"), "Geri alındı: kaya.xls silme. (Ctrl+Z ile bir öncekini de geri alabilirsiniz)");
  assert.equal((await durumlar(page))["kaya.xls"], "OK");

  const beklenen = { "Gazi İlkokulu": [120, 8], "Fatih Ortaokulu": [95, 6], "Kaya Lisesi": [80, 5], "Cumhuriyet İlkokulu": [70, 4],
    "Yıldız Ortaokulu": [60, 3], "Okul A": [30, 2], "Okul B": [20, 1], "Renkli Okul": [50, 2], "Renkli İki": [40, 1] };
  // A sheet's school rows under its header: name → [students, teachers].
  const okulSatirlari = (sayfa) => {
    const satirlar = sayfa.aoa.filter((r) => r.some((v) => v !== null && v !== ""));
    const baslikSatiri = satirlar.findIndex((r) => r.includes("Öğrenci Sayısı"));
    const ogrenci = satirlar[baslikSatiri].indexOf("Öğrenci Sayısı");
    const ogretmen = satirlar[baslikSatiri].indexOf("Öğretmen Sayısı");
    const veri = satirlar.slice(baslikSatiri + 1);
    const toplam = veri.find((r) => r.includes("TOPLAM"));
    const okullar = Object.fromEntries(veri.filter((r) => r !== toplam)
      .map((r) => [r.find((v) => typeof v === "string" && v in beklenen), [r[ogrenci], r[ogretmen]]]));
    return { okullar, toplam: toplam && [toplam[ogrenci], toplam[ogretmen]] };
  };
  const excelIndir = async () => {
    const [indirme] = await Promise.all([page.waitForEvent("download"), page.click("#excelIndir")]);
    assert.equal(indirme.suggestedFilename(), "Birlesik_Ekim_sayimi.xlsx");
    const bytes = [...readFileSync(await indirme.path())];
    return page.evaluate((b) => window.DRV.kaynakOku(new Uint8Array(b), "birlesik.xlsx"), bytes);
  };

  // By default the rows go into the blank form's own sheet.
  await bolumAc(page, "bol3");
  assert.equal(await page.inputValue("#ciktiExcel"), "sablon");
  const kendisi = await excelIndir();
  assert.equal(await page.textContent("#msg"), "9 satır şablonun kendisine yazıldı (biçim, formül ve diğer sayfalar korundu).");
  assert.deepEqual(kendisi.sayfalar.map((s) => s.ad).filter((ad) => !ad.startsWith("Tüm sayfalar")), ["form", "Gönderenler", "Gelmeyenler"]);
  assert.deepEqual(okulSatirlari(kendisi.sayfalar[0]).okullar, beklenen);

  // "Sadece tablo": the combined workbook, read back with the core's reader.
  await page.selectOption("#ciktiExcel", "tablo");
  const kaynak = await excelIndir();
  const sayfa = kaynak.sayfalar.find((s) => s.ad === "Birleşik Tablo");
  assert.ok(sayfa, kaynak.sayfalar.map((s) => s.ad).join(", "));
  const { okullar, toplam } = okulSatirlari(sayfa);
  assert.deepEqual(okullar, beklenen);
  assert.deepEqual(toplam, [565, 32]);

  // "Şablonu bozmadan yaz" writes into the blank form whatever the choice;
  // without a sender list nothing is added to it.
  await page.check("#bozmadan");
  assert.equal(await page.textContent("#msg"),
    "Şablonu bozmadan yaz: AÇIK – birleşik Excel, şablonun (ya da ilk örnek dosyanın) kopyasına yazılacak.");
  const bozmadan = await excelIndir();
  assert.equal(await page.textContent("#msg"), "Şablonu bozmadan yazıldı: şablonun kopyasına yalnız veri hücreleri yazıldı.");
  assert.deepEqual(bozmadan.sayfalar.map((s) => s.ad).filter((ad) => !ad.startsWith("Tüm sayfalar")), ["form"]);
  assert.deepEqual(okulSatirlari(bozmadan.sayfalar[0]).okullar, beklenen);
  await page.uncheck("#bozmadan");
  assert.equal(await page.textContent("#msg"), "Şablonu bozmadan yaz: kapalı.");
  await kapat(page);
});
