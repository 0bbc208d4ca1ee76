// Ready-made blank forms as a user meets them in step 1: choosing one,
// downloading it to send on (plain, without tracking sheets), editing it,
// keeping it as an own form across a reload, using it and deleting it.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { formOlustur, hazir, kapat, kaydedildi, tarayiciOrtami, yeniSayfa } from "./sayfa.mjs";

const ortam = tarayiciOrtami();

async function gruplar(page) {
  return page.$$eval("#hazirSec optgroup", (g) => g.map((x) => [x.label, [...x.children].map((o) => o.textContent)]));
}

async function sutunlar(page) {
  return page.$$eval("#hazirSutunlar input", (i) => i.map((x) => x.value));
}

// The downloaded workbook read back through the page's own reader.
async function indirVeOku(page) {
  const [indirme] = await Promise.all([page.waitForEvent("download"), page.click("#hazirIndir")]);
  const bytes = [...readFileSync(await indirme.path())];
  const kaynak = await page.evaluate((b) => window.DRV.kaynakOku(new Uint8Array(b), "form.xlsx"), bytes);
  assert.equal(kaynak.hata, undefined);
  return { ad: indirme.suggestedFilename(), sayfalar: kaynak.sayfalar.map((s) => s.ad), aoa: kaynak.sayfalar[0].aoa };
}

const numaralar = (aoa) => aoa.slice(3).map((r) => r[0]);
const sirayla = (n) => Array.from({ length: n }, (_, i) => i + 1);

test("a ready-made form is downloaded plain, edited, kept as an own form and used", async () => {
  const page = await yeniSayfa(ortam);
  await formOlustur(page, "Üyeler");
  assert.equal(await page.textContent("#hazirFormlar p"), "Boş formunuz yoksa hazır bir form seçin:");
  assert.deepEqual((await gruplar(page)).map(([g, f]) => [g, f.length]), [["Kurum formları", 7], ["İş yeri / firma", 3], ["Topluluk", 5]]);
  assert.equal(await page.isDisabled("#hazirDuzenle"), true);
  await page.click("#hazirKullan");
  assert.equal(await page.textContent("#msg"), "Listeden bir form seçin.");

  // Downloaded to send on: an ASCII name, the one sheet "Form", numbered rows
  // and nothing the common download step would add.
  await page.selectOption("#hazirSec", { label: "Dernek üye listesi" });
  const ilk = await indirVeOku(page);
  assert.equal(ilk.ad, "Dernek_uye_listesi.xlsx");
  assert.deepEqual(ilk.sayfalar, ["Form"]);
  assert.equal(ilk.aoa[0][0], "DERNEK ÜYE LİSTESİ");
  assert.equal(ilk.aoa[1][0], "Gönderen:");
  assert.deepEqual(ilk.aoa[2], ["S.NO", "Adı Soyadı", "Telefon", "E-posta", "Üyelik Tarihi", "Aidat Durumu"]);
  assert.deepEqual(numaralar(ilk.aoa), sirayla(10));

  // The editor: an empty name is ignored, a rename, one column added and one
  // removed, a row more, a new title.
  await page.click("#hazirDuzenle");
  await page.fill('#hazirSutunlar input[data-sutun="0"]', "");
  await page.press('#hazirSutunlar input[data-sutun="0"]', "Tab");
  await page.fill('#hazirSutunlar input[data-sutun="1"]', "Ad Soyad");
  await page.press('#hazirSutunlar input[data-sutun="1"]', "Tab");
  await page.click("#hazirSutunEkle");
  await page.click('button[aria-label="3. sütunu çıkar"]');
  await page.click('button[aria-label="5. sütunu aşağı taşı"]');
  await page.click("#hazirSatirCok");
  await page.fill("#hazirBaslik", "ÜYE LİSTEMİZ");
  const duzenlenmis = ["S.NO", "Ad Soyad", "E-posta", "Üyelik Tarihi", "Yeni sütun 7", "Aidat Durumu"];
  assert.deepEqual(await sutunlar(page), duzenlenmis);
  assert.equal(await page.textContent("#hazirSatir"), "11");

  assert.equal(await page.inputValue("#hazirSablonAdi"), "Dernek üye listesi");
  await page.fill("#hazirSablonAdi", "Derneğimiz");
  await page.click("#hazirKaydet");
  assert.equal(await page.textContent("#msg"), "\"Derneğimiz\" kendi şablonlarınıza kaydedildi.");
  assert.deepEqual((await gruplar(page))[0], ["Kendi şablonlarım", ["Derneğimiz"]]);
  // The edited copy survives the redraws.
  assert.deepEqual(await sutunlar(page), duzenlenmis);

  // Used as the blank form: step 1 shows it and the chooser goes.
  await page.click("#hazirKullan");
  assert.equal(await page.textContent("#msg"), "\"Dernek üye listesi\" boş form olarak seçildi. İsterseniz indirip gönderebilirsiniz.");
  assert.equal(await page.textContent("#sablonSatiri strong"), "Dernek üye listesi.xlsx");
  assert.equal(await page.isVisible("#hazirFormlar"), false);
  // The blank form installed is the edited copy.
  await kaydedildi(page);
  const yazi = await page.evaluate(() => {
    const kayit = JSON.parse(window.DRV.calisma.kaydet(Date.now()));
    return kayit.yazilar[kayit.aktif];
  });
  assert.deepEqual(yazi.tpl.cols.map((c) => c.name), duzenlenmis);
  assert.equal(yazi.tplKaynak.sayfalar[0].aoa[0][0], "ÜYE LİSTEMİZ");
  assert.deepEqual(numaralar(yazi.tplKaynak.sayfalar[0].aoa), sirayla(11));

  // After a reload the own form comes first, downloads as saved and can be
  // deleted after the inline confirmation.
  await page.reload();
  await hazir(page);
  await formOlustur(page, "İkinci");
  assert.deepEqual((await gruplar(page))[0], ["Kendi şablonlarım", ["Derneğimiz"]]);
  await page.selectOption("#hazirSec", { label: "Derneğimiz" });
  const kendi = await indirVeOku(page);
  assert.equal(kendi.ad, "Dernegimiz.xlsx");
  assert.equal(kendi.aoa[0][0], "ÜYE LİSTEMİZ");
  assert.deepEqual(kendi.aoa[2], duzenlenmis);
  assert.deepEqual(numaralar(kendi.aoa), sirayla(11));

  await page.click("#hazirDuzenle");
  await page.click("#hazirSilYer button");
  await page.click("#hazirSilYer >> text=Evet");
  assert.equal(await page.textContent("#msg"), "Şablon silindi.");
  assert.equal((await gruplar(page))[0][0], "Kurum formları");
  assert.equal(await page.inputValue("#hazirSec"), "");
  await kapat(page);
});
