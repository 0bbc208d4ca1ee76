// Twelve replies as a directorate receives them, eleven listed schools: a
// mail copy "(1)" of a reply beside its original, a download cut short, two
// schools not on the list, one reply with renamed columns. Every count of
// the screen (step bar, cards, bottom bar, batch summary, waiting section)
// agrees, senders show their names with their codes, the damaged reply
// waits with a reason, and the layout keeps names, toast and badges
// readable. Screenshots go to LORVEK_EKRAN (when set) for a human look.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { bolumAc, formOlustur, gelismisAc, kapat, mesajBekle, tarayiciOrtami, yeniSayfa } from "./sayfa.mjs";

const ortam = tarayiciOrtami();
const BASLIK = "Okul Adı;Öğrenci Sayısı;Öğretmen Sayısı";
const LISTE = [
  "Atatürk İlkokulu;712345", "Gazi Ortaokulu;712346", "Cumhuriyet İlkokulu;700003", "Fatih Ortaokulu;700004",
  "Kaya Lisesi;700005", "Yıldız Ortaokulu;700006", "Kale Lisesi;700007", "Deniz İlkokulu;700008",
  "Mimar Sinan Ortaokulu;700009", "Barış İlkokulu;700010", "Özel Çınar Koleji;700011",
];

// Replies as a spreadsheet program saves them: CSV turned into .xlsx by LibreOffice.
function dosyalarHazirla() {
  const klasor = mkdtempSync(join(tmpdir(), "lorvek-sayim-"));
  const csv = {
    form: `${BASLIK}\n`,
    adsiz: `${BASLIK}\n;240;12\n`,
    gazi: `${BASLIK}\nGazi Ortaokulu;310;14\n`,
    cumhuriyet: `${BASLIK}\nCumhuriyet İlkokulu;70;4\n`,
    fatih: `${BASLIK}\nFatih Ortaokulu;95;6\n`,
    kaya: `${BASLIK}\nKaya Lisesi;80;5\n`,
    yildiz: `${BASLIK}\nYıldız Ortaokulu;60;3\n`,
    kale: `${BASLIK}\nKale Lisesi;120;9\n`,
    deniz: `${BASLIK}\nDeniz İlkokulu;45;3\n`,
    uzay: `${BASLIK}\nUzay Bilim Merkezi;30;2\n`,
    orman: `${BASLIK}\nOrman Kampı;20;1\n`,
    baris: "Okul Adı;Öğrenci;Personel;Not\nBarış İlkokulu;50;2;x\n",
  };
  for (const [ad, metin] of Object.entries(csv)) writeFileSync(join(klasor, `${ad}.csv`), metin);
  const sonuc = spawnSync("soffice", ["--headless", `-env:UserInstallation=file://${klasor}/lo`, "--infilter=CSV:59,34,UTF8",
    "--convert-to", "xlsx", "--outdir", klasor, ...Object.keys(csv).map((ad) => join(klasor, `${ad}.csv`))],
  { encoding: "utf8", timeout: 180000 });
  assert.equal(sonuc.status, 0, sonuc.stderr);
  const oku = (ad) => readFileSync(join(klasor, `${ad}.xlsx`));
  const gazi = oku("gazi");
  const dosya = (name, buffer) => ({ name, buffer, mimeType: "application/octet-stream" });
  return {
    form: oku("form"),
    dosyalar: [
      // The mail program's copy is picked first, then the original.
      dosya("712345 Atatürk İlkokulu (1).xlsx", oku("adsiz")),
      dosya("712345 Atatürk İlkokulu.xlsx", oku("adsiz")),
      // An interrupted download: three fifths of the file.
      dosya("712346 Gazi Ortaokulu.xlsx", gazi.subarray(0, Math.floor((gazi.length * 3) / 5))),
      ...["cumhuriyet", "fatih", "kaya", "yildiz", "kale", "deniz", "uzay", "orman"].map((ad) => dosya(`${ad}.xlsx`, oku(ad))),
      dosya("baris.xlsx", oku("baris")),
    ],
  };
}

const dosyaSatiri = (page, ad) => page.locator(`#dosyaTablosu tr[data-durum]:has(td.dosya-adi:text-is("${ad}"))`);

async function ekranGoruntusu(page, ad) {
  if (process.env.LORVEK_EKRAN) await page.screenshot({ path: join(process.env.LORVEK_EKRAN, `${ad}.png`), fullPage: false });
}

test("twelve replies: every count agrees, senders show name and code, a damaged reply waits with its reason", async () => {
  const hazir = dosyalarHazirla();
  const page = await yeniSayfa(ortam);
  await page.setViewportSize({ width: 1100, height: 800 });
  await formOlustur(page, "Aralık sayımı");
  await page.setInputFiles("#sablonSec", { name: "form.xlsx", mimeType: "application/octet-stream", buffer: hazir.form });
  await mesajBekle(page, "form.xlsx");
  await bolumAc(page, "bol2");
  await page.click("#gonderenEkleAc");
  await page.fill("#gonderenYapistir", `${LISTE.join("\n")}\n`);
  await page.click("#listeyeEkle");
  assert.equal(await page.textContent("#msg"), "11 kayıt gönderen listesine eklendi.");

  await page.setInputFiles("#dosyaSec", hazir.dosyalar);
  const ozet = await mesajBekle(page, "Toplu yükleme özeti");
  assert.match(ozet, /^Toplu yükleme özeti: 12 dosya · 7 birleşti/);
  await bolumAc(page, "bol2");

  // The original is merged; the mail copy is the skipped duplicate.
  const durumlar = await page.$$eval("#dosyaTablosu tbody tr[data-durum]", (r) =>
    Object.fromEntries(r.map((x) => [x.querySelector(".dosya-adi").textContent, x.dataset.durum])));
  assert.equal(durumlar["712345 Atatürk İlkokulu.xlsx"], "OK");
  assert.equal(durumlar["712345 Atatürk İlkokulu (1).xlsx"], "MÜKERRER");
  assert.equal(durumlar["712346 Gazi Ortaokulu.xlsx"], "OKUNAMADI");
  assert.equal(durumlar["baris.xlsx"], "BOZUK");

  // One set of numbers everywhere.
  const adimlar = await page.$$eval("#adimCubugu a", (a) => a.map((x) => x.querySelector("small").textContent));
  assert.deepEqual(adimlar.slice(1, 3), ["12 dosya · 7 birleşti", "1 onay bekliyor · 1 okunamadı"]);
  assert.deepEqual(await page.$$eval("#ozetKartlari .ozet-kart", (k) => k.map((x) => x.textContent)),
    ["Toplam dosya: 12", "Birleşti: 7", "Onay bekliyor: 1", "Gönderen seçin: 2", "Henüz gelmedi: 4"]);
  assert.match(await page.textContent("#topluOzet"), /^Toplu yükleme özeti: 12 dosya · 7 birleşti .* · 2 eşleşmedi/);
  assert.deepEqual(await page.$$eval("#lvAlt .alt-sayilar > *", (n) => n.map((x) => x.textContent)),
    ["12 dosya", "7 birleşti", "2 gönderen seçin", "1 onay bekliyor", "4 henüz gelmedi"]);
  assert.deepEqual(await page.$$eval("#dosyaAraclari .suzgec", (b) => b.map((x) => x.textContent)),
    ["Tümü 12", "Birleşti 7", "Dikkat 5"]);
  assert.equal(await page.textContent("#bol2b > summary"), "Bekleyenler / Onay bekliyor (2)");
  assert.equal(await page.$$eval("#bol2b .bekleyen", (k) => k.length), 2);

  // Names with their codes; the damaged reply's school waits with a reason.
  assert.deepEqual(await page.$$eval("#henuzGelmedi li", (l) => l.map((x) => x.textContent)), [
    "Gazi Ortaokulu (712346) – dosyası okunamadı, yeniden isteyin",
    "Mimar Sinan Ortaokulu (700009)",
    "Barış İlkokulu (700010)",
    "Özel Çınar Koleji (700011)",
  ]);
  const ataturk = dosyaSatiri(page, "712345 Atatürk İlkokulu.xlsx");
  assert.equal(await ataturk.locator("select option:checked").textContent(), "Atatürk İlkokulu (712345)");
  assert.equal(await ataturk.locator(".uyari-metni").count(), 0, "a file matched by its name has nothing to warn about");
  assert.equal(await ataturk.locator(".rozet-durum").textContent(), "Birleşti");
  const gazi = dosyaSatiri(page, "712346 Gazi Ortaokulu.xlsx");
  assert.equal(await gazi.locator("select option:checked").textContent(), "Gazi Ortaokulu (712346)");
  assert.equal(await gazi.locator(".rozet-durum").textContent(), "Okunamadı");
  assert.equal(await gazi.locator(".durum > .not").textContent(), "Dosya bozuk ya da yarım inmiş; gönderenden yeniden isteyin.");
  assert.equal(await gazi.locator(".ayrinti p").textContent(), "Okunamadı: ZIP arşivi bozuk: merkez dizin bulunamadı.");

  await gelismisAc(page);
  await page.click("#takipVeOran > summary");
  // Drawn on the details' toggle event, a task after the click.
  await page.waitForSelector("#takipTablosu tbody tr");
  const takip = await page.$$eval("#takipTablosu tbody tr", (r) => Object.fromEntries(r.map((x) => [x.cells[0].textContent, x.cells[2].textContent])));
  assert.equal(takip["Gazi Ortaokulu"], "BEKLİYOR (DOSYA OKUNAMADI)");
  assert.equal(takip["Atatürk İlkokulu"], "VERDİ");
  assert.equal(takip["Mimar Sinan Ortaokulu"], "VERMEDİ");

  // Layout: a long file name wraps by words, the toast stays above the bottom bar's buttons, the tick sits beside the number.
  await bolumAc(page, "bol2");
  const ad = await gazi.locator("td.dosya-adi").boundingBox();
  assert.ok(ad.width >= 120, `file name column ${ad.width}px wide`);
  const tik = await page.$eval("#adimCubugu a.tamam .no", (n) => getComputedStyle(n, "::after").position);
  assert.equal(tik, "absolute");
  await page.evaluate(() => document.getElementById("adimCubugu").scrollIntoView());
  await ekranGoruntusu(page, "sayim-adimlar");
  await page.evaluate(() => document.getElementById("ozetKartlari").scrollIntoView());
  await ekranGoruntusu(page, "sayim-dosyalar");
  await bolumAc(page, "bol2b");
  await page.locator("#bol2b").scrollIntoViewIfNeeded();
  await ekranGoruntusu(page, "sayim-bekleyenler");
  await page.evaluate(() => window.DRV_BILGI_TOAST("Bilgi: bu kısa bir denemedir."));
  const toast = await page.locator("#drvBilgiToast").boundingBox();
  const alt = await page.locator("#lvAlt").boundingBox();
  assert.ok(toast.y + toast.height <= alt.y, `toast ${JSON.stringify(toast)} over bar ${JSON.stringify(alt)}`);
  await ekranGoruntusu(page, "sayim-bildirim");

  // The combined workbook ("Sadece tablo"): no sheet for a school type
  // without replies; the reply date is a date cell.
  await bolumAc(page, "bol3");
  await page.selectOption("#ciktiExcel", "tablo");
  const [indirme] = await Promise.all([page.waitForEvent("download"), page.click("#excelIndir")]);
  const bytes = [...readFileSync(await indirme.path())];
  const kaynak = await page.evaluate((b) => window.DRV.kaynakOku(new Uint8Array(b), "birlesik.xlsx"), bytes);
  const sayfalar = kaynak.sayfalar.map((s) => s.ad).filter((ad) => !ad.startsWith("Tüm sayfalar"));
  assert.deepEqual(sayfalar, ["ilkokul", "ortaokul", "lise", "İlçe Toplam", "Takip", "Gönderenler", "Gelmeyenler"]);
  const takipSayfasi = kaynak.sayfalar.find((s) => s.ad === "Takip").aoa;
  const ataturkSatiri = takipSayfasi.find((r) => r[1] === "Atatürk İlkokulu");
  assert.equal(typeof ataturkSatiri[4], "number", JSON.stringify(ataturkSatiri));
  assert.equal(takipSayfasi.find((r) => r[1] === "Gazi Ortaokulu")[3], "BEKLİYOR (DOSYA OKUNAMADI)");
  await kapat(page);
});
