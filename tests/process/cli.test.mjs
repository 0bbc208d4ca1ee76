// lorvek-cli as scripts run it: JSON on standard output and exit 0, or the
// Turkish message on standard error and exit 1.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

const kok = fileURLToPath(new URL("../../", import.meta.url));
const cli = join(kok, "build/native/tools/cli/lorvek-cli");
const calistir = (...args) => spawnSync(cli, args, { encoding: "utf8" });

test("oku prints the source record of a real file", () => {
  const sonuc = calistir("oku", join(kok, "tests/fixtures/engine/ods/birlesik.ods"));
  assert.equal(sonuc.status, 0, sonuc.stderr);
  const kaynak = JSON.parse(sonuc.stdout);
  assert.equal(kaynak.tur, "xlsx");
  // The merged title covers three columns; the cell after it stays in column D.
  assert.deepEqual(kaynak.sayfalar[0].aoa[0], ["Başlık", null, null, "Sağ", 7]);
  assert.deepEqual(kaynak.sayfalar[0].merges[0], { s: { r: 0, c: 0 }, e: { r: 0, c: 2 } });
});

test("oku reports a reading error on standard error with exit code 1", () => {
  const klasor = mkdtempSync(join(tmpdir(), "lorvek-cli-"));
  const bos = join(klasor, "bos.xlsx");
  writeFileSync(bos, "");
  const sonuc = calistir("oku", bos);
  assert.equal(sonuc.status, 1);
  assert.equal(sonuc.stdout, "");
  assert.equal(sonuc.stderr, "Dosya boş (0 bayt).\n");
  assert.equal(calistir("oku", join(klasor, "yok.csv")).status, 1);
  assert.equal(calistir("bilinmeyen").status, 2);
});

test("analiz prints the analysed sheet, its column map and the sender found", () => {
  const klasor = join(kok, "tests/fixtures/engine/gonderen");
  const sonuc = calistir("analiz", join(klasor, "baslik_kaymakamlik.xlsx"),
    "--sablon", join(klasor, "bos_form.xlsx"), "--gonderenler", join(klasor, "gonderenler.csv"));
  assert.equal(sonuc.status, 0, sonuc.stderr);
  const cikti = JSON.parse(sonuc.stdout);
  assert.equal(cikti.analiz.h, 2);
  assert.deepEqual(cikti.analiz.cols.map((c) => c.name), ["S.No", "Adı Soyadı", "Sınıfı", "Not"]);
  assert.equal(cikti.karsilastirma.ok, true);
  assert.deepEqual(cikti.gonderen, { kod: "123456", ad: "Atatürk Ortaokulu", tYer: "başlık" });

  const hatali = calistir("analiz", join(klasor, "bos_form.xlsx"), "--birim", "mahalle");
  assert.equal(hatali.status, 1);
  assert.equal(hatali.stderr, "Birim türü okul, ilce, il ya da birim olmalı.\n");
});
