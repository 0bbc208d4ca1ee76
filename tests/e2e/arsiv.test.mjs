// The operation archive and the matching memory as a user meets them: the
// archive window from the tool menu, its search and deleting a row, and the
// memory line of the advanced section.
import { test } from "node:test";
import assert from "node:assert/strict";
import { gelismisAc, hazir, kapat, kaydedildi, tarayiciOrtami, yeniSayfa } from "./sayfa.mjs";

const ortam = tarayiciOrtami();

const gunOnce = (n) => new Date(Date.now() - n * 86_400_000).toISOString();

// Three outputs: a label fill for two persons, a PDF form for one of them,
// and a PDF tool run without persons; a memory of two pairs and one list column.
function arsivliCalisma() {
  const t1 = gunOnce(40), t2 = gunOnce(3), t3 = gunOnce(1);
  const kisi = (i, t, tur, sablon, ad, rol) => ({ i, t, tur, sablon, ad, rol, birim: "", yer: "" });
  return {
    v: 4,
    okullar: [],
    yazilar: [{ id: "1", konu: "Görevlendirme" }],
    aktif: 0,
    eslesmeHafiza: { cift: { "t c kimlik no→kimlik": 1, "puan→not": 2 }, rol: { "ad soyad": "ad" }, form: {}, ogrKod: {} },
    arsiv: {
      v: 1,
      ayar: { saklaAy: 24 },
      islem: [
        { id: "op1", t: t1, tur: "Etiketten doldur", sablon: "Sefler.xlsx", ozet: "2 kişi", n: 2 },
        { id: "op2", t: t2, tur: "Kişi başına form (PDF)", sablon: "Staj.pdf", ozet: "1 kişi", n: 1 },
        { id: "op3", t: t3, tur: "PDF araçları", sablon: "birlesik.pdf", ozet: "3 dosya", n: 0 },
      ],
      kayit: [
        kisi("op1", t1, "Etiketten doldur", "Sefler.xlsx", "Ayşe Kaya", "Alan Şefi"),
        kisi("op1", t1, "Etiketten doldur", "Sefler.xlsx", "Mehmet Öz", "Atölye Şefi"),
        kisi("op2", t2, "Kişi başına form (PDF)", "Staj.pdf", "Ayşe Kaya", ""),
      ],
    },
  };
}

const kisiler = (page) => page.$$eval("#arsivListe tbody tr td:nth-child(2)", (n) => n.map((x) => x.textContent));
const ozet = (page) => page.textContent("#arsivOzet");

test("the archive opens from the tool menu, searches, deletes a row; the memory line clears", async () => {
  const page = await yeniSayfa(ortam);
  await gelismisAc(page);
  const yedek = Buffer.from(JSON.stringify(arsivliCalisma()));
  await page.setInputFiles("#yedekDosya", { name: "yedek.json", mimeType: "application/json", buffer: yedek });
  await page.waitForFunction(() => document.getElementById("msg").textContent.startsWith("Yedek yüklendi"));
  assert.equal(await page.textContent("#hafizaOzeti"), "Eşleştirme hafızası: 2 sütun eşlemesi, 1 liste sütunu");

  await page.click("#arcAc");
  await page.click('#arcListe .arac[data-arac="arsiv"]');
  await page.waitForSelector("#arsivPenceresi");
  assert.deepEqual(await kisiler(page), ["Ayşe Kaya", "Ayşe Kaya", "Mehmet Öz"]);
  assert.equal(await ozet(page), "3 kayıt, 2 kişi (toplam arşiv: 3 kayıt, 3 işlem).");
  assert.equal(await page.$$eval("#arsivGunluk li", (n) => n.length), 3);
  assert.equal(await page.$$eval("#arsivPenceresi .pencere-carpi", (n) => n.length), 1);

  // Clicking a name searches for it; one person shows the count per role.
  await page.click("#arsivListe tbody tr:nth-child(3) td:nth-child(2) button");
  assert.equal(await page.inputValue("#arsivAra"), "Mehmet Öz");
  assert.deepEqual(await kisiler(page), ["Mehmet Öz"]);
  await page.fill("#arsivAra", "ayse");
  assert.deepEqual(await kisiler(page), ["Ayşe Kaya", "Ayşe Kaya"]);
  assert.match(await ozet(page), /^2 kayıt, 1 kişi .* Ayşe Kaya — Kişi başına form \(PDF\): 1 kez; ilk \d\d\.\d\d\.\d{4}, son .* · Alan Şefi: 1 kez/);

  // Deleting the newest row after the system confirmation: its operation had
  // only that person and leaves the log; the PDF tool run stays.
  let soru = "";
  page.once("dialog", (d) => {
    soru = d.message();
    return d.accept();
  });
  await page.click("#arsivListe tbody tr:first-child button.kare");
  assert.equal(soru, "1 kayıt silinsin mi? Geri alınamaz.");
  assert.deepEqual(await kisiler(page), ["Ayşe Kaya"]);
  assert.match(await ozet(page), /^1 kayıt, 1 kişi \(toplam arşiv: 2 kayıt, 2 işlem\)\./);
  const gunluk = await page.$$eval("#arsivGunluk li", (n) => n.map((x) => x.textContent));
  assert.equal(gunluk.length, 2);
  assert.match(gunluk[0], /^\d\d\.\d\d\.\d{4} \d\d:\d\d – PDF araçları – birlesik\.pdf \(3 dosya\)$/);

  // Esc with an empty search closes the window.
  await page.fill("#arsivAra", "");
  await page.keyboard.press("Escape");
  assert.equal(await page.$("#arsivPenceresi"), null);

  await page.click("#hafizaTemizle button");
  await page.click("#hafizaTemizle >> text=Evet");
  assert.equal(await page.textContent("#msg"), "Eşleştirme hafızası temizlendi.");
  assert.equal(await page.textContent("#hafizaOzeti"), "Eşleştirme hafızası: 0 sütun eşlemesi, 0 liste sütunu (henüz boş)");
  assert.equal(await page.$("#hafizaTemizle button"), null);

  // Both changes were saved.
  await kaydedildi(page);
  await page.reload();
  await hazir(page);
  await gelismisAc(page);
  assert.equal(await page.textContent("#hafizaOzeti"), "Eşleştirme hafızası: 0 sütun eşlemesi, 0 liste sütunu (henüz boş)");
  // The tool menu comes back as it was left.
  if (!(await page.evaluate(() => document.body.classList.contains("arc-acik")))) await page.click("#arcAc");
  await page.click('#arcListe .arac[data-arac="arsiv"]');
  assert.equal(await ozet(page), "2 kayıt, 2 kişi (toplam arşiv: 2 kayıt, 2 işlem).");
  await kapat(page);
});
