// Control rules as a user meets them: a course attendance form and three
// schools' replies (made by openpyxl the way schools fill them), rules
// written in the rule dialog, "Hepsini denetle", the error list workbook
// and the correction request dialog with its downloads.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { bolumAc, formOlustur, gelismisAc, kapat, mesajBekle, tarayiciOrtami, yeniSayfa } from "./sayfa.mjs";

const ortam = tarayiciOrtami();
const FIKSTUR = fileURLToPath(new URL("../fixtures/kural/", import.meta.url));
const dosya = (yol) => ({ name: yol.split("/").pop(), mimeType: "application/octet-stream", buffer: readFileSync(join(FIKSTUR, yol)) });

async function oku(page, indirme) {
  const bytes = [...readFileSync(await indirme.path())];
  return page.evaluate((b) => window.DRV.kaynakOku(new Uint8Array(b), "x.xlsx"), bytes);
}

const satirDugmesi = (ad) => `#kuralTablosu tr:has(td:text-is("${ad}")) button`;

async function formVeCevaplar(page, konu) {
  await formOlustur(page, konu);
  await page.setInputFiles("#sablonSec", dosya("denetle/form.xlsx"));
  await mesajBekle(page, "form.xlsx");
  await page.setInputFiles("#dosyaSec", ["ataturk_io.xlsx", "cumhuriyet_oo.xlsx", "isimsiz.xlsx"].map((d) => dosya("denetle/" + d)));
  await mesajBekle(page, "Toplu yükleme özeti");
  await bolumAc(page, "bol3");
}

test("rules written in the dialog are checked with the column types; the error list comes as a workbook", async () => {
  const page = await yeniSayfa(ortam);
  await formVeCevaplar(page, "Kurs katılımı");
  assert.match(await page.textContent("#kontrolMetni"), /Kontrol kuralı olan sütun: 0\.$/);

  // Bounds typed the wrong way round are stored in order; the dialog goes back to the list.
  await page.click("#kkKuralListesi");
  await page.click(satirDugmesi("Devam (%)"));
  assert.equal(await page.textContent("#kuralPenceresi h3"), "Kontrol kuralı: Devam (%)");
  await page.fill("#kuralSayiAz", "100");
  await page.fill("#kuralSayiCok", "0");
  await page.click("#kuralKaydet");
  assert.equal(await page.textContent("#msg"), "\"Devam (%)\" kuralı kaydedildi: 0 – 100 arası.");
  assert.match(await page.textContent('#kuralTablosu tr:has(td:text-is("Devam (%)"))'), /0 – 100 arası/);

  // One ticked column for the equality is refused inside the dialog, nothing saved.
  await page.click(satirDugmesi("Toplam Saat"));
  await page.check('#kuralEsit label:has-text("Ekim") input');
  await page.click("#kuralKaydet");
  assert.equal(await page.textContent("#kuralDurum"), "Hata: Toplam eşitliği için en az iki sütun seçin.");
  await page.check('#kuralEsit label:has-text("Kasım") input');
  await page.check('#kuralEsit label:has-text("Aralık") input');
  await page.click("#kuralKaydet");
  assert.equal(await page.textContent("#msg"), "\"Toplam Saat\" kuralı kaydedildi: = Ekim + Kasım + Aralık.");

  // Escape leaves the dialog for the list; a press outside closes the list.
  await page.click(satirDugmesi("Belge Aldı"));
  await page.fill("#kuralListe", "Evet\nHayır\n evet ");
  await page.click("#kuralZorunlu");
  await page.keyboard.press("Escape");
  await page.waitForSelector("#kuralPenceresi", { state: "detached" });
  assert.match(await page.textContent('#kuralTablosu tr:has(td:text-is("Belge Aldı"))'), /—/);
  await page.click(satirDugmesi("Belge Aldı"));
  await page.fill("#kuralListe", "Evet\nHayır\n Evet \n");
  await page.click("#kuralKaydet");
  assert.equal(await page.textContent("#msg"), "\"Belge Aldı\" kuralı kaydedildi: liste (2).");
  await page.mouse.click(5, 5);
  await page.waitForSelector("#kuralListePenceresi", { state: "detached" });
  assert.match(await page.textContent("#kontrolMetni"), /Kontrol kuralı olan sütun: 3\.$/);

  // One type error ("abc" in a number column) and five rule errors; the TOTAL rows are not checked.
  await page.click("#kkHepsiniDenetle");
  assert.equal(await mesajBekle(page, "Denetim bitti: "),
    "Denetim bitti: 1 hatalı hücre (tür), 5 kural hatası, 0 aykırı değer uyarısı. " +
    "Hatalı birimlere metin için \"Düzeltme isteği\"; tam liste için \"Hata listesini indir\".");
  assert.match(await page.textContent("#sonDenetim"),
    /^Son denetim .+: 5 kural hatası, 1 tür hatası, 0 aykırı değer uyarısı; düzeltme istenecek okul sayısı: 3\.$/);

  const [indirme] = await Promise.all([page.waitForEvent("download"), page.click("#kkHataListesi")]);
  assert.equal(indirme.suggestedFilename(), "Hata_listesi_Kurs_katilimi.xlsx");
  assert.equal(await mesajBekle(page, "Hata listesi indirildi: "), "Hata listesi indirildi: 6 hata, 0 aykırı değer uyarısı.");
  const kitap = await oku(page, indirme);
  const sayfa = (ad) => kitap.sayfalar.find((s) => s.ad === ad)?.aoa;
  // The sender sheets come along through the common download step.
  assert.ok(sayfa("Gönderenler"), kitap.sayfalar.map((s) => s.ad).join(", "));
  assert.deepEqual(sayfa("Hatalar").slice(0, 3), [
    ["Okul", "Kod", "Dosya", "Satır", "Sütun", "Değer", "Sorun", "Denetim"],
    ["Atatürk İlkokulu", "", "ataturk_io.xlsx", 6, "Toplam Saat", "10", "toplam tutmuyor: Ekim + Kasım + Aralık = 7, yazılan 10", "Kural"],
    ["Atatürk İlkokulu", "", "ataturk_io.xlsx", 7, "Devam (%)", "150", "0 – 100 arası olmalı", "Kural"],
  ]);
  assert.deepEqual(sayfa("Hatalar").map((r) => r[7]).slice(1), ["Kural", "Kural", "Kural", "Tür", "Kural", "Kural"]);
  assert.deepEqual(sayfa("Birim özeti").map((r) => [r[0], r[3]]),
    [["Okul", "Hata sayısı"], ["Atatürk İlkokulu", 4], ["Cumhuriyet Ortaokulu", 1], ["İsimsiz", 1]]);

  await gelismisAc(page);
  assert.match(await page.textContent("#yaziGunluk"), /Hata listesi indirildi: /);
  await kapat(page);
});

test("the correction request previews one school's letter and hands out its workbook and the ZIP", async () => {
  const page = await yeniSayfa(ortam);
  await formVeCevaplar(page, "Kurs katılımı");
  await page.click("#kkKuralListesi");
  await page.click(satirDugmesi("Devam (%)"));
  await page.fill("#kuralSayiCok", "100");
  await page.click("#kuralKaydet");
  await page.click("#kuralListeKapat");

  // Last period's file is matched by the sender list, which this form lacks.
  await page.setInputFiles("#oncekiDosya", dosya("onceki/gecen_donem.xlsx"));
  assert.equal(await mesajBekle(page, "Önceki dönem"),
    "Önceki dönemle karşılaştırma için gönderen listesi (okul / birim listesi) gerekli: satırlar kod ya da ada göre eşlenir.");

  await page.click("#kkDuzeltmeIstegi");
  await page.waitForSelector("#duzeltmePenceresi");
  assert.equal(await page.textContent("#duzSayim"), "(2 okul)");
  assert.match(await page.textContent("#duzWhatsappNotu"), /WhatsApp'ın web sayfasını \(wa\.me\) bu metinle yeni bir pencerede açar/);
  assert.equal(await page.inputValue("#duzForm"), "Kurs katılımı");
  const ilk = "#duzAlicilar li:first-child";
  assert.match(await page.textContent(ilk), /^Atatürk İlkokulu – 2 hata/);
  assert.equal(await page.isVisible(`${ilk} pre`), false);
  await page.click(`${ilk} button[data-eylem="onizle"]`);
  const metin = await page.textContent(`${ilk} pre`);
  assert.match(metin, /^Sayın Atatürk İlkokulu yetkilisi,\n\n“Kurs katılımı” için gönderdiğiniz formda .* 2 nokta bulunmuştur:\n\n/);
  assert.match(metin, /• Satır 7, Devam \(%\): en çok 100 olmalı \(yazılan: 150\)\n/);

  // The messaging buttons open addresses only; the page's own window.open and links are watched.
  await page.evaluate(() => {
    window.acilanlar = [];
    window.open = (adres, hedef, ozellik) => {
      window.acilanlar.push([adres, hedef, ozellik]);
      return null;
    };
    document.addEventListener("click", (e) => {
      const a = e.target.closest?.("a[href^='mailto:']");
      if (a) {
        window.acilanlar.push([a.href]);
        e.preventDefault();
      }
    }, true);
  });
  await page.click(`${ilk} button[data-eylem="whatsapp"]`);
  assert.equal(await page.textContent("#duzDurum"), "“Atatürk İlkokulu” – WhatsApp taslağı açıldı");
  await page.click(`${ilk} button[data-eylem="eposta"]`);
  assert.deepEqual(await page.evaluate(() => window.acilanlar), [
    ["https://wa.me/?text=" + encodeURIComponent(metin), "_blank", "noopener"],
    ["mailto:?subject=" + encodeURIComponent("Kurs katılımı – düzeltme isteği") + "&body=" + encodeURIComponent(metin)],
  ]);

  const [excel] = await Promise.all([page.waitForEvent("download"), page.click(`${ilk} button[data-eylem="excel"]`)]);
  assert.equal(excel.suggestedFilename(), "Duzeltme_Ataturk_Ilkokulu.xlsx");
  assert.equal(await page.textContent("#duzDurum"), "“Atatürk İlkokulu” hata listesi indirildi.");
  // Sent on to the school: its own points only, no sender sheets of the others.
  const kitap = await oku(page, excel);
  assert.deepEqual(kitap.sayfalar.filter((s) => !s.ad.startsWith("Tüm sayfalar")).map((s) => s.ad), ["Düzeltilecekler"]);

  const [zip] = await Promise.all([page.waitForEvent("download"), page.click("#duzZip")]);
  assert.equal(zip.suggestedFilename(), "Duzeltme_istekleri_Kurs_katilimi.zip");
  assert.equal(await page.textContent("#duzDurum"), "2 okul için Excel ve metin dosyası (ZIP) indirildi.");
  await page.context().grantPermissions(["clipboard-read", "clipboard-write"]);
  await page.click("#duzTumu");
  await page.waitForFunction(() => document.getElementById("duzDurum").textContent === "2 okul için metin kopyalandı.");
  const pano = await page.evaluate(() => navigator.clipboard.readText());
  assert.ok(pano.startsWith("===== Atatürk İlkokulu =====\n" + metin + "\n\n===== Cumhuriyet Ortaokulu =====\n"), pano);
  await page.click("#duzeltmeKapat");
  await gelismisAc(page);
  const gunluk = await page.textContent("#yaziGunluk");
  for (const satir of ["“Atatürk İlkokulu” – WhatsApp taslağı açıldı", "“Atatürk İlkokulu” – e-posta taslağı açıldı",
    "“Atatürk İlkokulu” – Excel indirildi", "2 okul – ZIP indirildi", "2 okul – metin kopyalandı"]) assert.ok(gunluk.includes("Düzeltme isteği: " + satir), gunluk);
  await kapat(page);
});

test("workbook validations become rules; a hand-written rule and a removal outlive reading the workbook again", async () => {
  const page = await yeniSayfa(ortam);
  await formOlustur(page, "Sınıf listesi");
  await page.setInputFiles("#sablonSec", dosya("excel/lo_dogrulama.xlsx"));
  await mesajBekle(page, "lo_dogrulama.xlsx");
  await bolumAc(page, "bol3");
  assert.match(await page.textContent("#kontrolMetni"), /Kontrol kuralı olan sütun: 3 \(3 tanesi şablondaki Excel doğrulamalarından\)\.$/);

  await page.click("#kkKuralListesi");
  const satir = (ad) => page.textContent(`#kuralTablosu tr:has(td:text-is("${ad}"))`);
  assert.equal(await satir("Şube Sayısı"), "Şube Sayısıtam sayı · 1 – 10 arasıExcelDüzenle");
  await page.click(satirDugmesi("Şube Sayısı"));
  const pencere = await page.textContent("#kuralPenceresi");
  assert.match(pencere, /Bu kural şablondaki Excel veri doğrulamasından ya da toplam formülünden alındı\./);
  assert.match(pencere, /Excel uyarı metni: “1 ile 10 arası”/);
  assert.deepEqual([await page.inputValue("#kuralSayiAz"), await page.inputValue("#kuralSayiCok"), await page.isChecked("#kuralTam")],
    ["1", "10", true]);
  await page.click("#kuralKapat");

  // The user's list for "Servis" and the removal of "Kulüp" stay after the workbook is read again.
  await page.click(satirDugmesi("Servis"));
  assert.equal(await page.inputValue("#kuralListe"), "Evet\nHayır");
  await page.fill("#kuralListe", "Evet\nHayır\nBelki");
  await page.click("#kuralKaydet");
  assert.equal(await page.textContent("#msg"), "\"Servis\" kuralı kaydedildi: liste (3).");
  await page.click(satirDugmesi("Kulüp"));
  await page.click("#kuralKaldir");
  assert.equal(await page.textContent("#msg"), "\"Kulüp\" sütununun kuralı kaldırıldı.");
  await page.click("#kuralExcelYenile");
  assert.match(await page.textContent("#msg"), /^Şablondaki Excel veri doğrulamalarından ve toplam formüllerinden 3 sütun için kural alındı\.$/);
  assert.equal(await satir("Servis"), "Servisliste (3)Düzenle");
  assert.equal(await satir("Kulüp"), "Kulüp—+ Kural");
  await page.click("#kuralListeKapat");
  assert.match(await page.textContent("#kontrolMetni"), /Kontrol kuralı olan sütun: 2 \(1 tanesi şablondaki Excel doğrulamalarından\)\.$/);

  // A formless request has no box.
  await gelismisAc(page);
  await page.check("#yaziFormsuz");
  await page.waitForSelector("#kontrolKutusu", { state: "detached" });
  await page.click("#dkHepsiniDenetle");
  assert.equal(await page.textContent("#msg"), "Denetim için şablonlu bir yazı gerekli.");
  await page.click("#dkKuralListesi");
  assert.equal(await page.textContent("#msg"), "Kontrol kuralları için önce boş formu (şablonu) yükleyin.");
  await kapat(page);
});
