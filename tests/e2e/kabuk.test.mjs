// The page shell as a user meets it: forms on the cards screen, saving and
// loading, reset, backup and restore, tabs, the tool menu and pop-up windows.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { formOlustur, gelismisAc, hazir, kapat, kartBasliklari, kaydedildi, tarayiciOrtami, yeniSayfa } from "./sayfa.mjs";

const ortam = tarayiciOrtami();

test("a form created by name survives a reload, with the load message", async () => {
  const page = await yeniSayfa(ortam);
  assert.equal(await page.textContent("#msg"), "Hazır.");
  assert.equal(await page.getAttribute("#kAd", "placeholder"), "Kurum adınız");
  assert.equal(await page.getAttribute("#kAd", "autocomplete"), "off");
  assert.equal(await page.inputValue("#kAd"), "");

  await page.click("#yfAcDugme");
  await page.click("#yfOlustur");
  assert.equal(await page.textContent("#msg"), "Form adını yazın.");
  assert.equal(await page.getAttribute("#msg", "class"), "hata");
  assert.equal(await page.textContent("#drvHataToast"), "Form adını yazın.");
  await formOlustur(page, "Eylül öğrenci sayıları");
  assert.equal(await page.textContent("#formBaslik"), "Eylül öğrenci sayıları");
  await kaydedildi(page);

  await page.reload();
  await hazir(page);
  assert.equal(await page.textContent("#msg"), "Önceki çalışmanız yüklendi.");
  // Every start shows the cards; the untouched first form was reused.
  assert.deepEqual(await kartBasliklari(page), ["Eylül öğrenci sayıları"]);
  await kapat(page);
});

test("deleting a form from its card asks first; Vazgeç keeps it", async () => {
  const page = await yeniSayfa(ortam);
  await formOlustur(page, "Birinci");
  await page.click("#formlaraDon");
  await formOlustur(page, "İkinci");
  await page.click("#formlaraDon");
  assert.deepEqual(await kartBasliklari(page), ["Birinci", "İkinci"]);

  const sil = '.kart[data-indeks="0"] .kart-sil';
  await page.click(`${sil} >> text=× Formu sil`);
  assert.match(await page.textContent(sil), /Emin misin\?/);
  await page.click(`${sil} >> text=Vazgeç`);
  assert.deepEqual(await kartBasliklari(page), ["Birinci", "İkinci"]);

  await page.click(`${sil} >> text=× Formu sil`);
  await page.click(`${sil} >> text=Evet`);
  assert.deepEqual(await kartBasliklari(page), ["İkinci"]);
  assert.equal(await page.textContent("#msg"), "Birinci silindi.");

  // The advanced section's delete takes two presses; the last form is replaced by a fresh one.
  await gelismisAc(page);
  await page.click("#yaziSil");
  assert.equal(await page.textContent("#yaziSil"), "Emin misiniz? Silmek için tekrar basın");
  assert.deepEqual(await kartBasliklari(page), ["İkinci"]);
  await page.click("#yaziSil");
  assert.equal(await page.textContent("#msg"), "Form silindi.");
  assert.deepEqual(await kartBasliklari(page), ["Form 1"]);
  await kapat(page);
});

test("reset keeps the institution unless asked, and always leaves one fresh form", async () => {
  const page = await yeniSayfa(ortam);
  await page.fill("#kAd", "  Deneme Ortaokulu ");
  await page.fill("#kKod", "123456");
  await page.click("#kKaydet");
  assert.match(await page.textContent("#msg"), /^Kurum bilgileri kaydedildi\./);
  // Stored: the box moves into the advanced section, whose summary names it.
  assert.equal(await page.textContent("#kurumYer"), "");
  assert.equal(await page.textContent("#kurumOzet"), "Deneme Ortaokulu (123456)");

  await formOlustur(page, "Ekim");
  await gelismisAc(page);
  await page.click("#sifirYer >> text=Her şeyi sıfırla");
  await page.click("#sifirYer >> text=Evet");
  assert.equal(await page.textContent("#msg"), "Her şey sıfırlandı. Kurum bilgileri korundu.");
  assert.equal(await page.isVisible("#kartlar"), true);
  assert.deepEqual(await kartBasliklari(page), ["Form 1"]);
  assert.equal(await page.textContent("#kurumOzet"), "Deneme Ortaokulu (123456)");

  await gelismisAc(page);
  await page.check("#sifirKurum");
  await page.click("#sifirYer >> text=Her şeyi sıfırla (kurum bilgileri dahil)");
  await page.click("#sifirYer >> text=Evet");
  assert.equal(await page.textContent("#msg"), "Her şey sıfırlandı (kurum bilgileri de silindi).");
  assert.equal(await page.isChecked("#sifirKurum"), false);
  assert.equal(await page.inputValue("#kAd"), "");
  await kaydedildi(page);
  await page.reload();
  await hazir(page);
  assert.equal(await page.$("#kurumOzet"), null);
  await kapat(page);
});

test("a backup downloaded and restored gives back the same workspace", async () => {
  const page = await yeniSayfa(ortam);
  await page.fill("#kAd", "Yedek Lisesi");
  await page.click("#kKaydet");
  await formOlustur(page, "Kasım");
  await page.click("#formlaraDon");
  await formOlustur(page, "Aralık");
  await page.click("#formlaraDon");
  const once = await kartBasliklari(page);

  await page.setViewportSize({ width: 1280, height: 400 });
  await gelismisAc(page);
  const [indirme] = await Promise.all([page.waitForEvent("download"), page.click("#yedekAl")]);
  assert.match(indirme.suggestedFilename(), /^Lorvek_yedek_\d{4}-\d{2}-\d{2}\.json$/);
  assert.equal(await page.textContent("#msg"), "Yedek indirildi.");
  // The message line was scrolled away: the information toast repeats it.
  assert.equal(await page.isVisible("#drvBilgiToast"), true);
  assert.equal(await page.textContent("#drvBilgiToast"), "Yedek indirildi.");
  const yedek = await readFile(await indirme.path());

  await gelismisAc(page);
  await page.check("#sifirKurum");
  await page.click("#sifirYer >> text=Her şeyi sıfırla (kurum bilgileri dahil)");
  await page.click("#sifirYer >> text=Evet");
  assert.deepEqual(await kartBasliklari(page), ["Form 1"]);

  await gelismisAc(page);
  await page.setInputFiles("#yedekDosya", { name: "baska.json", mimeType: "application/json", buffer: Buffer.from('{"ad":"başka"}') });
  await page.waitForFunction(() => document.getElementById("msg").textContent === "Bu dosya bir Lorvek yedeği değil.");
  assert.equal(await page.getAttribute("#msg", "class"), "hata");
  await page.setInputFiles("#yedekDosya", { name: "bozuk.json", mimeType: "application/json", buffer: Buffer.from("{bozuk") });
  await page.waitForFunction(() => document.getElementById("msg").textContent === "Yedek dosyası okunamadı.");
  assert.deepEqual(await kartBasliklari(page), ["Form 1"]);

  await page.setInputFiles("#yedekDosya", { name: "yedek.json", mimeType: "application/json", buffer: yedek });
  await page.waitForFunction(() => document.getElementById("msg").textContent.startsWith("Yedek yüklendi"));
  assert.equal(await page.textContent("#msg"), "Yedek yüklendi: 2 form, 0 gönderen.");
  assert.deepEqual(await kartBasliklari(page), once);
  assert.equal(await page.textContent("#kurumOzet"), "Yedek Lisesi");
  await kapat(page);
});

test("tabs show one panel; choosing Formlar on the form screen returns to the cards", async () => {
  const page = await yeniSayfa(ortam);
  await formOlustur(page, "Sekmeli");
  await page.click("#sekme-takvim");
  assert.equal(await page.getAttribute("html", "data-sekme"), "takvim");
  assert.equal(await page.getAttribute("#sekme-takvim", "aria-selected"), "true");
  assert.equal(await page.getAttribute("#sekme-formlar", "aria-selected"), "false");
  assert.equal(await page.isVisible("#panel-formlar"), false);
  // Leaving a tab clears the message line.
  assert.equal(await page.textContent("#msg"), "");

  await page.click("#sekme-formlar");
  assert.equal(await page.isVisible("#kartlar"), true);
  await page.click('.kart[data-indeks="0"] .kart-ac');
  await page.click("#sekme-formlar");
  assert.equal(await page.isVisible("#kartlar"), true);
  assert.equal(await page.isVisible("#formEkran"), false);

  // Step bar links open their section and close the others.
  await page.click('.kart[data-indeks="0"] .kart-ac');
  await page.click('#adimCubugu a[href="#bol3"]');
  const acik = await page.$$eval("#formEkran details.bolum", (d) => d.filter((x) => x.open).map((x) => x.id));
  assert.deepEqual(acik, ["bol3"]);
  await kapat(page);
});

test("the tool menu toggles by Ctrl+B outside text fields and remembers its state", async () => {
  const page = await yeniSayfa(ortam);
  const acik = () => page.evaluate(() => document.body.classList.contains("arc-acik"));
  assert.equal(await acik(), false);
  await page.click("#sekme-formlar");
  await page.keyboard.press("Control+b");
  assert.equal(await acik(), true);
  assert.equal(await page.textContent("#arcTutamac"), "‹");

  await page.fill("#arcAra", "zzz");
  await page.keyboard.press("Control+b");
  assert.equal(await acik(), true);
  assert.equal(await page.textContent("#arcListe"), "“zzz” için araç bulunamadı.");
  await page.fill("#arcAra", "pdf");
  const bulunan = await page.$$eval("#arcListe .arac", (n) => n.map((x) => x.dataset.arac));
  assert.deepEqual(bulunan, ["tasarim", "pdfform", "pdfarac"]);

  await page.click('#arcListe .arac[data-arac="pdfarac"]');
  assert.equal(await page.textContent("#msg"), "Bu araç henüz hazır değil.");
  assert.equal(await page.inputValue("#arcAra"), "");
  await page.click("#arcSekme-nasil");
  assert.match(await page.textContent("#arcListe"), /▶ PDF birleştir \/ ayır aracını aç/);

  await page.reload();
  await hazir(page);
  assert.equal(await acik(), true);
  await page.click("#arcPen >> text=✕");
  await page.reload();
  await hazir(page);
  assert.equal(await acik(), false);
  await kapat(page);
});

test("pop-up windows get a ✕, and Esc closes the top one unless a filled field has the focus", async () => {
  const page = await yeniSayfa(ortam);
  await page.evaluate(() => {
    for (const ad of ["pencereA", "pencereB"]) {
      const p = document.createElement("div");
      p.id = ad;
      p.style.position = "fixed";
      p.style.top = "40px";
      const kapat = document.createElement("button");
      kapat.textContent = "Kapat";
      kapat.onclick = () => p.remove();
      const alan = document.createElement("input");
      p.append(alan, kapat);
      document.body.append(p);
    }
  });
  await page.waitForSelector('#pencereB button[title="Kapat (Esc)"]');
  assert.equal(await page.textContent('#pencereA button[aria-label="Kapat"]'), "✕");

  await page.fill("#pencereB input", "yazı");
  await page.keyboard.press("Escape");
  assert.equal(await page.isVisible("#pencereB"), true);
  await page.fill("#pencereB input", "");
  await page.keyboard.press("Escape");
  assert.equal(await page.$("#pencereB"), null);
  assert.equal(await page.isVisible("#pencereA"), true);
  await page.click('#pencereA button[title="Kapat (Esc)"]');
  assert.equal(await page.$("#pencereA"), null);
  await kapat(page);
});

test("a window does not silently overwrite a newer save of another window", async () => {
  const a = await yeniSayfa(ortam);
  const b = await yeniSayfa(ortam, { temizle: false });
  await formOlustur(a, "A penceresi");
  await kaydedildi(a);

  await formOlustur(b, "B penceresi");
  await b.waitForFunction(() => document.getElementById("msg").textContent.includes("başka bir pencerede"));
  assert.equal(await b.getAttribute("#msg", "class"), "hata");

  await b.click("#kayit >> text=Diğer kaydı yükle");
  await b.waitForFunction(() => document.getElementById("msg").textContent === "Önceki çalışmanız yüklendi.");
  assert.deepEqual(await kartBasliklari(b), ["A penceresi"]);
  // Having taken the newer copy, B saves again.
  await formOlustur(b, "B penceresi");
  await kaydedildi(b);

  // A hears of B's save at once and may keep its own copy on purpose.
  await a.waitForFunction(() => document.getElementById("msg").textContent.includes("başka bir pencerede"));
  await a.click("#kayit >> text=Bu penceredekini kaydet");
  await kaydedildi(a);
  const c = await yeniSayfa(ortam, { temizle: false });
  assert.deepEqual(await kartBasliklari(c), ["A penceresi"]);
  await kapat(c);
  await kapat(b);
  await kapat(a);
});

test("when the database cannot be opened, local storage alone keeps the work", async () => {
  const page = await yeniSayfa(ortam);
  // A database of a newer version makes the open of version 1 fail.
  await page.evaluate(() => new Promise((resolve) => {
    const r = indexedDB.open("drv", 5);
    r.onsuccess = () => {
      r.result.close();
      resolve();
    };
    r.onerror = r.onblocked = () => resolve();
  }));
  await page.reload();
  await hazir(page);
  await formOlustur(page, "Yalnız yerel");
  await kaydedildi(page);
  assert.equal(await page.evaluate(() => JSON.parse(localStorage.getItem("drv_durum")).yazilar[0].konu), "Yalnız yerel");

  await page.reload();
  await hazir(page);
  assert.equal(await page.textContent("#msg"), "Önceki çalışmanız yüklendi.");
  assert.deepEqual(await kartBasliklari(page), ["Yalnız yerel"]);
  await kapat(page);
});

test("a database that opens after the 2 s limit brings in its newer copy instead of being overwritten", async () => {
  const page = await yeniSayfa(ortam);
  await formOlustur(page, "Veritabanında");
  await kaydedildi(page);
  await page.evaluate(() => localStorage.clear());

  // Another tab holds the database and asks for an upgrade it will abort:
  // until it lets go, every open of version 1 waits.
  const engel = await ortam.browser.context.newPage();
  await engel.goto(ortam.launcher.address + "gizlilik.html");
  await engel.evaluate(() => new Promise((resolve) => {
    const ilk = indexedDB.open("drv", 1);
    ilk.onsuccess = () => {
      window.tutulan = ilk.result;
      const yukselt = indexedDB.open("drv", 2);
      yukselt.onupgradeneeded = () => yukselt.transaction.abort();
      yukselt.onerror = (e) => e.preventDefault();
      yukselt.onblocked = () => resolve();
    };
  }));

  await page.reload();
  await hazir(page);
  assert.deepEqual(await kartBasliklari(page), ["Form 1"]);
  await engel.evaluate(() => window.tutulan.close());
  await page.waitForFunction(() => document.getElementById("msg").textContent === "Önceki çalışmanız yüklendi.");
  assert.deepEqual(await kartBasliklari(page), ["Veritabanında"]);
  await engel.close();
  await kapat(page);
});
