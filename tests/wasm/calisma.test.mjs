// The workspace session through the core's WebAssembly build, and through
// the typed facade the page uses.
import { test } from "node:test";
import assert from "node:assert/strict";
import { cekirdek, gorunumModulu } from "./cekirdek.mjs";

const core = await cekirdek();
const facade = await gorunumModulu("drv.ts");

// 2026-12-15 06:23:05 UTC; Istanbul is three hours ahead.
const ORTAM = { simdiMs: Date.UTC(2026, 11, 15, 6, 23, 5), saatFarkiDakika: 180, rastgele: 42 };
const oturum = () => facade.calismaOturumu(core, () => ORTAM);

const kayit = (alanlar) =>
  JSON.stringify({ okullar: [], yazilar: [{ konu: "A" }], ...alanlar });

test("start-up takes the newer valid stored copy and repairs it", () => {
  const cases = [
    // [database, local storage, winner, subject of the loaded form]
    [kayit({ kayitZamani: 100, yazilar: [{ konu: "vt" }] }), kayit({ kayitZamani: 200, yazilar: [{ konu: "ls" }] }), "yerel", "ls"],
    [kayit({ kayitZamani: 200, yazilar: [{ konu: "vt" }] }), kayit({ kayitZamani: 200, yazilar: [{ konu: "ls" }] }), "veritabani", "vt"],
    [kayit({ yazilar: [{ konu: "vt" }] }), "{bozuk", "veritabani", "vt"],
    // An invalid newer copy never beats a valid older one.
    [kayit({ kayitZamani: 1, yazilar: [{ konu: "vt" }] }), kayit({ kayitZamani: 9, yazilar: [] }), "veritabani", "vt"],
    [null, kayit({ yazilar: [{ konu: "ls" }] }), "yerel", "ls"],
    [null, null, null, ""],
    ["{}", kayit({ yazilar: [] }), null, ""],
  ];
  for (const [vt, ls, depo, konu] of cases) {
    const s = oturum();
    assert.equal(s.yukle(vt, ls), depo, `${vt} / ${ls}`);
    assert.deepEqual(s.kartlar().map((k) => k.baslik), [konu || "Form 1"]);
    const kayitli = JSON.parse(s.kaydet(ORTAM.simdiMs));
    assert.equal(kayitli.arsiv.ayar.saklaAy, 24);  // repaired or fresh, never bare
    assert.equal(kayitli.yazilar[0].tipVer, 2);
  }

  const s = oturum();
  s.yukle(kayit({ aktif: 7, yazilar: [{}, {}, {}] }), null);
  assert.equal(s.aktif(), 2);
});

test("saving stamps the time and the stored text reads it back", () => {
  const s = oturum();
  assert.equal(s.kayitZamani(), 0);
  const json = s.kaydet(1765780985123);
  assert.equal(s.kayitZamani(), 1765780985123);
  assert.equal(s.metinKayitZamani(json), 1765780985123);
  assert.equal(s.metinKayitZamani('{"okullar":[]}'), 0);
  assert.equal(s.metinKayitZamani("{bozuk"), -1);
  assert.equal(s.metinKayitZamani(null), -1);
  // What one session saved, another loads whole.
  const diger = oturum();
  assert.equal(diger.yukle(null, json), "yerel");
  assert.equal(diger.kaydet(1765780985123), json);
});

test("clock texts: backup name in UTC, save status in local time", () => {
  const s = oturum();
  assert.equal(s.yedekAdi(Date.UTC(2026, 11, 15, 23, 59)), "Lorvek_yedek_2026-12-15.json");
  assert.equal(s.yedekAdi(Date.UTC(1969, 11, 31, 12)), "Lorvek_yedek_1969-12-31.json");
  assert.equal(s.kayitDurumu(true), "Kaydedildi 09:23:05");
  assert.equal(s.kayitDurumu(false), "Kaydedilemedi (depolama dolu olabilir; yedek alın)");
});

test("restoring a backup replaces the workspace or leaves it untouched", () => {
  const s = oturum();
  s.adliYeniYazi("Mevcut");
  const yedek = kayit({ okullar: [{ ad: "Şehit Öğretmen İlkokulu", kod: "1", tur: "ilkokul" }], yazilar: [{ konu: "Yedek 1" }, { konu: "Yedek 2" }] });
  assert.deepEqual(s.yedekYukle("{bozuk"), { hata: "Yedek dosyası okunamadı." });
  assert.deepEqual(s.yedekYukle('{"yazilar":[{}]}'), { hata: "Bu dosya bir Lorvek yedeği değil." });
  assert.deepEqual(s.kartlar().map((k) => k.baslik), ["Mevcut"]);
  assert.equal(s.yedekYukle(yedek), "Yedek yüklendi: 2 form, 1 gönderen.");
  assert.deepEqual(s.kartlar(), [
    { baslik: "Yedek 1", konu: "Yedek 1", ozet: "0 / 1 gönderen birleşti" },
    { baslik: "Yedek 2", konu: "Yedek 2", ozet: "0 / 1 gönderen birleşti" },
  ]);
});

test("form operations keep the open form and report their messages", () => {
  const s = oturum();
  assert.deepEqual(s.adliYeniYazi("  "), { hata: "Form adını yazın." });
  assert.equal(s.adliYeniYazi("Öğrenci sayıları"), undefined);
  assert.equal(s.kartlar().length, 1);  // the untouched first form is reused
  s.yeniYazi();
  s.adliYeniYazi("Üçüncü");
  assert.equal(s.aktif(), 2);
  for (const [indeks, acik] of [[1, 1], [-4, 0], [99, 2], [1.7, 1], [NaN, 0]]) {
    s.formAc(indeks);
    assert.equal(s.aktif(), acik, String(indeks));
  }
  s.formAc(2);
  assert.equal(s.formSil(1), "Form 2 silindi.");
  assert.equal(s.aktif(), 1);
  for (const bad of [-1, 0.5, 5, NaN]) assert.deepEqual(s.formSil(bad), { hata: "Form bulunamadı." });
  assert.equal(s.yaziSil(), "Form silindi.");
  assert.deepEqual(s.kartlar().map((k) => k.baslik), ["Öğrenci sayıları"]);
  assert.equal(s.tplKaldir(), "Şablon kaldırıldı. Yeni boş formu yükleyebilirsiniz.");
});

test("the open form's summary and settings; downloads without a blank form say why", () => {
  const s = oturum();
  const oz = s.formOzeti();
  assert.equal(oz.simdikiAdim, 1);
  assert.deepEqual(oz.adimlar.map((a) => a.alt), ["Henüz seçilmedi", "Henüz dosya yok", "—", "Birleşik Excel, Word"]);
  assert.equal(oz.birimTuru, "okul");
  assert.equal(s.konuKoy("Ekim"), undefined);
  assert.equal(s.formOzeti().baslik, "Ekim");
  assert.equal(s.kartlar()[0].konu, "Ekim");
  assert.deepEqual(s.gonderimTarihiKoy("2026-02-30"), { hata: "Gönderim tarihi geçersiz." });
  assert.deepEqual(s.birimTuruSec("mahalle"), { hata: "Bilinmeyen birim türü." });
  s.formsuzKoy(true);
  assert.equal(s.formOzeti().sablonHazir, true);
  for (const indir of [s.birlesikExcel(), s.word()]) assert.equal(typeof indir.hata, "string");
  assert.deepEqual(s.gunluk(), []);
});

test("institution details, placeholder clean-up and reset", () => {
  const s = oturum();
  assert.equal(s.kurum(), null);
  assert.deepEqual(s.kurumKaydet(" ", "1", "", ""), { hata: "Kurum / birim adını yazın (kod isteğe bağlı)." });
  assert.match(s.kurumKaydet(" Örnek Kurum ", " 123 ", "Ankara", "Çankaya"), /^Kurum bilgileri kaydedildi\./);
  assert.deepEqual(s.kurum(), { ad: "Örnek Kurum", kod: "123", il: "Ankara", ilce: "Çankaya" });
  assert.equal(s.kurumVarsayilanTemizle(), true);
  assert.equal(s.kurum(), null);
  s.kurumKaydet("Örnek Kurum", "", "", "");
  assert.equal(s.kurumVarsayilanTemizle(), false);  // once only: what the user typed stays
  assert.equal(s.kurum().ad, "Örnek Kurum");

  assert.equal(s.herSeyiSifirla(false), "Her şey sıfırlandı. Kurum bilgileri korundu.");
  assert.equal(s.kurum().ad, "Örnek Kurum");
  assert.equal(s.herSeyiSifirla(true), "Her şey sıfırlandı (kurum bilgileri de silindi).");
  assert.equal(s.kurum(), null);
});

test("texts with lone surrogates reach the core well-formed", () => {
  const s = oturum();
  s.adliYeniYazi("a\uD800b");
  assert.equal(s.kartlar()[0].baslik, "a\uFFFDb");
  assert.equal(JSON.parse(s.kaydet(1)).yazilar[0].konu, "a\uFFFDb");
});
