// The ZIP writer and the bulk add's expansion through the core's WebAssembly
// build and the typed facade the page uses.
import { test } from "node:test";
import assert from "node:assert/strict";
import { cekirdek, gorunumModulu } from "./cekirdek.mjs";

const core = await cekirdek();
const { zipIslemleri } = await gorunumModulu("alim/drv_zip.ts");

// 2026-05-04 09:15:31 UTC; Istanbul is three hours ahead.
const ORTAM = { simdiMs: Date.UTC(2026, 4, 4, 9, 15, 31), saatFarkiDakika: 180, rastgele: 1 };
const zip = zipIslemleri(core, () => ORTAM);
const u8 = (text) => new TextEncoder().encode(text);

test("an archive written by the core opens again with its Turkish names and the local time", () => {
  const arsiv = zip.zipYaz([
    { ad: "Okul A/Şube Listesi.xlsx", bytes: u8("bir") },
    { ad: "Okul A/Şube Listesi.xlsx", bytes: u8("iki") },
    { ad: "oku beni.txt", bytes: "metin" },
    { ad: "Okul B/kırık\uD800.csv", bytes: "üç" },
  ]);
  assert.ok(arsiv instanceof Uint8Array);
  const v = new DataView(arsiv.buffer);
  assert.equal(v.getUint32(0, true), 0x04034b50);
  assert.equal(v.getUint16(6, true), 0x0800);
  assert.equal(v.getUint16(10, true), (12 << 11) | (15 << 5) | 15);  // 12:15:30 local
  assert.equal(v.getUint16(12, true), ((2026 - 1980) << 9) | (5 << 5) | 4);

  const sonuc = zip.topluAc([{ yol: "Gelen/okullar.zip", bytes: arsiv, tarih: "2026-05-01" }]);
  assert.deepEqual(sonuc.dosyalar.map((d) => [d.ad, new TextDecoder().decode(d.bytes), d.tarih]), [
    ["Okul A - Şube Listesi.xlsx", "bir", null],
    ["Okul A - Şube Listesi_2.xlsx", "iki", null],
    ["Okul B - kırık\uFFFD.csv", "üç", null],
  ]);
  assert.deepEqual(sonuc.atlananlar, ["oku beni.txt: desteklenmeyen tür"]);
  assert.equal(sonuc.mesaj, "1 dosya atlandı: oku beni.txt: desteklenmeyen tür");
});

test("loose files keep their bytes and dates; bad input is a message", () => {
  const sonuc = zip.topluAc([
    { yol: "Okul C/cevap.csv", bytes: u8("a;b"), tarih: "2026-04-30" },
    { yol: "~$cevap.xlsx", bytes: u8("") },
    { yol: "bozuk.zip", bytes: u8("zip değil") },
  ]);
  assert.deepEqual(sonuc.dosyalar.map((d) => [d.ad, [...d.bytes], d.tarih]), [["Okul C - cevap.csv", [97, 59, 98], "2026-04-30"]]);
  assert.equal(sonuc.mesaj, "1 dosya atlandı: bozuk.zip: ZIP okunamadı");
  assert.deepEqual(zip.topluAc([]), { dosyalar: [], atlananlar: [], mesaj: "" });

  assert.equal(zip.zipYaz([]).length, 22);
  assert.ok("hata" in core.topluAc([{ yol: "a.xlsx" }], false));
  assert.ok("hata" in core.DRV_ZIP_YAZ("liste değil", ORTAM));
  assert.ok("hata" in core.DRV_ZIP_YAZ([{ ad: "a.txt", bytes: 5 }], ORTAM));
});
