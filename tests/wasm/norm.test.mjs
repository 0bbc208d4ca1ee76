// The core's WebAssembly build, loaded in Node exactly as the page inlines it.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { cekirdek } from "./cekirdek.mjs";

const fixture = (path) => readFileSync(fileURLToPath(new URL(`../fixtures/${path}`, import.meta.url)));
const core = await cekirdek();

test("norm folds Turkish text the same way as natively", () => {
  const cases = [
    ["İLÇE ADI", "ilce adi"],
    ["ilçe adı", "ilce adi"],
    ["T.C. Kimlik No", "t c kimlik no"],
    ["Yüzde (%)", "yuzde %"],
    ["", ""],
    [null, ""],
    [12.5, "12 5"],
  ];
  for (const [input, key] of cases) assert.equal(core.norm(input), key, String(input));
});

test("norm takes a long text in one call", () => {
  assert.equal(core.norm("X".repeat(1 << 20)), "x".repeat(1 << 20));
});

test("the value readers give JavaScript numbers and nulls", () => {
  assert.equal(core.sim("ad soyad", "adi soyadi"), 0.8);
  assert.equal(core.lev("kitten", "sitting"), 3);
  assert.equal(core.num("1.234"), 1234);
  assert.equal(core.num("12 %"), null);
  assert.equal(core.sayiOku("1,234"), 1.234);
  assert.equal(core.sayiOku(true), null);
  assert.equal(core.bosJeton("#N/A"), true);
  assert.equal(core.kodEsit("012", 12), true);
  assert.equal(core.adBenzer("Atatürk İlkokulu 1", "Atatürk İlkokulu 4"), 0.6);
});

test("kaynakOku reads real files and reports failures as messages", () => {
  const doc = JSON.parse(core.kaynakOku(fixture("word/doc_two_tables.doc"), "form.doc"));
  assert.equal(doc.tur, "docx");
  assert.deepEqual(doc.sayfalar.map((s) => s.ad), ["Tablo 1", "Tablo 2"]);
  const csv = JSON.parse(core.kaynakOku(fixture("workbook/text/libreoffice-windows1254.csv"), "a.csv"));
  assert.equal(csv.sayfalar[0].aoa[1][0], "Şehit Öğretmen İlkokulu");
  assert.equal(csv.sayfalar[0].aoa[1][2], 1234.5);
  assert.deepEqual(JSON.parse(core.kaynakOku(new Uint8Array(0), "a.doc")), { hata: "Dosya boş (0 bayt)." });
});
