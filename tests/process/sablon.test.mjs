// Writing merged rows into the user's own template workbook, judged from the
// outside: tests/fixtures/sablon/sablon_kontrol.py checks that an output is
// still its template (parts, ranges, styles, LibreOffice's recalculated totals).
// First the checker itself, on outputs of a small test writer, sound and broken
// on purpose; then lorvek-cli's template path.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

const kok = fileURLToPath(new URL("../../", import.meta.url));
const fikstur = join(kok, "tests/fixtures/sablon");
// LORVEK_CLI points at another build's program.
const cli = process.env.LORVEK_CLI ?? join(kok, "build/native/tools/cli/lorvek-cli");
const python = "/usr/bin/python3";
const calistir = (program, args) => spawnSync(program, args, { encoding: "utf8", timeout: 300000 });
const kontrol = (sablon, cikti, beklenen) => calistir(python, [join(fikstur, "sablon_kontrol.py"),
  join(fikstur, sablon), cikti, ...(beklenen ? ["--beklenen", JSON.stringify(beklenen)] : [])]);

// The replies' rows: [OKUL ADI, ÖĞRENCİ SAYISI, ÖĞRETMEN SAYISI] per school.
const CEVAPLAR = {
  ataturk: [["Atatürk İlkokulu", 420, 21], ["Atatürk Ortaokulu", 380, 19], ["Atatürk Anaokulu", 60, 4],
    ["Atatürk Halk Eğitim Merkezi", 150, 6]],
  gazi: [["Gazi İlkokulu", 300, 15], ["Gazi Ortaokulu", 250, 14], ["Gazi Anadolu Lisesi", 510, 30],
    ["Gazi Mesleki ve Teknik Anadolu Lisesi", 275, 25]],
  cumhuriyet: [["Cumhuriyet İlkokulu", 330, 16], ["Cumhuriyet Ortaokulu", 290, 17], ["Cumhuriyet Anaokulu", 45, 3]],
  fatih: [["Fatih Anadolu Lisesi", 640, 38], ["Fatih Sosyal Bilimler Lisesi", 210, 18]],
  kocatepe: [["Kocatepe Ortaokulu", 365, 20], ["Kocatepe İlkokulu", 285, 14]],
};
const ON_UC = ["ataturk", "gazi", "cumhuriyet", "fatih"];  // 13 rows: three more than the template holds
const DORT = ["fatih", "kocatepe"];  // 4 rows: no row inserted
const satirlar = (okullar) => okullar.flatMap((o) => CEVAPLAR[o]);

// The first data row of each template.
const ILK_SATIR = {
  "liste_sablon.xlsx": 5, "liste_sablon_x14.xlsx": 5, "liste_sablon_calcchain.xlsx": 5, "liste_gizli_satir.xlsx": 4,
  "liste_sira_20.xlsx": 3, "liste_tablo.xlsx": 4, "liste_sadece_baslik.xlsx": 3,
};

// Rows as the test writer writes them (S.NO numbered, ORAN left to its formula).
const numarali = (okullar) => satirlar(okullar).map((s, i) => [i + 1, ...s, null]);

const denemeYaz = (sablon, okullar, ...ek) => {
  const cikti = join(mkdtempSync(join(tmpdir(), "lorvek-sablon-")), "cikti.xlsx");
  const sonuc = calistir(python, [join(fikstur, "deneme_yazici.py"), join(fikstur, sablon), cikti, String(ILK_SATIR[sablon]),
    JSON.stringify(numarali(okullar)), ...ek]);
  assert.equal(sonuc.status, 0, sonuc.stderr);
  return cikti;
};

test("the checker passes sound outputs: rows inserted and moved, totals recalculated by LibreOffice", () => {
  for (const [sablon, okullar, ozet, ...ek] of [
    ["liste_sablon.xlsx", ON_UC, /3 row\(s\) inserted above template row 15[^]*two-style banding, closing row kept last[^]*totals C18=3860/],
    ["liste_sablon.xlsx", DORT, /0 row\(s\) inserted[^]*sheets appended: Gönderenler[^]*totals C15=1500/, "--sayfa-ekle", "Gönderenler"],
    ["liste_sablon.xlsx", DORT, /1 wrapping style\(s\) added/, "--sar"],
    ["liste_sablon_x14.xlsx", ON_UC, /totals C18=3860, D18=226/],
    ["liste_sablon_calcchain.xlsx", ON_UC, /3 row\(s\) inserted/],
    ["liste_tablo.xlsx", ON_UC, /3 row\(s\) inserted above template row 14[^]*xl\/tables\/table1\.xml adjusted[^]*totals C17=3860/],
  ]) {
    const sonuc = kontrol(sablon, denemeYaz(sablon, okullar, ...ek),
      { sayfa: "Sayfa1", ilkSatir: ILK_SATIR[sablon], satirlar: numarali(okullar) });
    assert.equal(sonuc.status, 0, `${sablon}: ${sonuc.stderr}`);
    assert.match(sonuc.stdout, ozet, sablon);
  }
});

test("the checker names the first fault of an output broken on purpose", () => {
  for (const [sablon, bozuk, hata, ...ek] of [
    ["liste_sablon.xlsx", "birlesik-yok", /the template has 5 merged ranges, the output 4/],
    ["liste_sablon.xlsx", "resim", /part xl\/media\/image1\.png differs from the template's/],
    ["liste_sablon.xlsx", "gizli", /hidden rows: the template hides \[\], the output \[14, 15, 16\]/],
    ["liste_sablon.xlsx", "bant", /row 14 is not formatted like template row 6 \(fill of column A differs/],
    ["liste_sablon.xlsx", "metin-sayi", /A5 holds the text '1' where the number 1 belongs/],
    ["liste_sablon.xlsx", "sayfa-adi", /A20 .*Notlar!B20.* became .*Notlar!B23/],
    ["liste_sablon.xlsx", "literal", /sheet2\.xml cell B5: formula 'INDIRECT\("Sayfa1!C16"\)' became/],
    ["liste_sablon.xlsx", "yazdirma-alani", /defined name _xlnm\.Print_Area: .*\$E\$20 became \$E\$20, expected row 23/],
    ["liste_sablon_calcchain.xlsx", "zincir", /xl\/calcChain\.xml names C15 of sheet 1, which holds no formula/],
    ["liste_sablon_x14.xlsx", "toplam-uzamaz", /C18 =SUM\(C5:C14\) does not reach the last data row 17/],
    ["liste_sablon_x14.xlsx", "onbellek", /C18 caches 0 but computes to 3860/],
    ["liste_sablon.xlsx", "yorum", /comment1\.xml: the comment on A15 is on A15, expected row 18/],
    ["liste_sablon.xlsx", "cizim", /drawing1\.xml: an anchor on row 22 is on row 22, expected row 25/],
    ["liste_sablon_x14.xlsx", "x14", /x14 validations and conditional formats in extLst: D18 became D18, expected row 21/],
    ["liste_sablon.xlsx", "stil", /xl\/styles\.xml: the template's cell styles were changed/],
    ["liste_tablo.xlsx", "tablo", /table range A3:E13 became A3:E13, leaving inserted rows outside the table/],
    ["liste_sablon.xlsx", "turu-yok", /gk1\.xml is a worksheet part but its content type is application\/xml/, "--sayfa-ekle", "Gönderenler"],
  ]) {
    const sonuc = kontrol(sablon, denemeYaz(sablon, ON_UC, "--bozuk", bozuk, ...ek),
      { sayfa: "Sayfa1", ilkSatir: ILK_SATIR[sablon], satirlar: numarali(ON_UC) });
    assert.equal(sonuc.status, 1, `${bozuk}: ${sonuc.stdout}`);
    assert.match(sonuc.stderr, /^FAULT: /, bozuk);
    assert.match(sonuc.stderr, hata, bozuk);
  }
  // Rows in any order pass; values one row too low and a file that is no package fail.
  const sagir = denemeYaz("liste_sablon.xlsx", DORT);
  assert.equal(kontrol("liste_sablon.xlsx", sagir, sirasiz([...DORT].reverse(), 5)).status, 0, "rows in any order");
  const kayik = kontrol("liste_sablon.xlsx", sagir, { sayfa: "Sayfa1", ilkSatir: 6, satirlar: numarali(DORT) });
  assert.match(kayik.stderr, /^FAULT: A6 holds 2\.0, expected 1/);
  const bos = join(mkdtempSync(join(tmpdir(), "lorvek-sablon-")), "bos.xlsx");
  writeFileSync(bos, "bu bir çalışma kitabı değil");
  assert.match(kontrol("liste_sablon.xlsx", bos).stderr, /^FAULT: .*not a readable ZIP package/);
});

// lorvek-cli's template path. The command prints which writer produced the
// file; its wording is the command's, so only the gist is matched.
const YAZAN_SABLON = /^Excel: .*(kendisine|şablon)/im;
const birlestir = (sablon, okullar, ...secenekler) => {
  const klasor = mkdtempSync(join(tmpdir(), "lorvek-sablon-cli-"));
  const cevaplar = join(klasor, "cevaplar");
  mkdirSync(cevaplar);
  for (const o of okullar) copyFileSync(join(fikstur, `cevap_${o}.xlsx`), join(cevaplar, `cevap_${o}.xlsx`));
  const cikti = join(klasor, "cikti.xlsx");
  const sonuc = calistir(cli, ["birlestir", "--sablon", join(fikstur, sablon), ...secenekler, "--cikti", cikti, cevaplar]);
  assert.equal(sonuc.status, 0, sonuc.stderr);
  return { cikti, sonuc, klasor };
};
// The merge decides the order of the rows and their serial numbers.
const sirasiz = (okullar, ilkSatir) => ({
  sayfa: "Sayfa1", ilkSatir, sirasiz: true, satirlar: satirlar(okullar).map((s) => [null, ...s, null]),
});

test("birlestir writes the replies into the template itself by default, inserting rows when needed", () => {
  for (const sablon of Object.keys(ILK_SATIR)) {
    for (const okullar of [ON_UC, DORT]) {
      const { cikti, sonuc } = birlestir(sablon, okullar);
      assert.match(sonuc.stdout, YAZAN_SABLON, `${sablon}: the line naming the writer`);
      const denetim = kontrol(sablon, cikti, sirasiz(okullar, ILK_SATIR[sablon]));
      assert.equal(denetim.status, 0, `${sablon}, ${okullar.length} replies: ${denetim.stderr}`);
    }
  }
});

test("birlestir writes .xls and .ods templates as .xlsx that LibreOffice opens with every row", () => {
  for (const sablon of ["liste_sablon_eski.xls", "liste_sablon_eski.ods"]) {
    const { cikti, sonuc, klasor } = birlestir(sablon, ON_UC);
    assert.match(sonuc.stdout, YAZAN_SABLON);
    const lo = calistir("soffice", ["--headless", `-env:UserInstallation=file://${klasor}/lo`, "--convert-to",
      "csv:Text - txt - csv (StarCalc):44,34,UTF8,1,,0,false,true,false,false,false,-1", "--outdir", klasor, cikti]);
    assert.equal(lo.status, 0, lo.stderr);
    const csv = readdirSync(klasor).filter((a) => a.endsWith(".csv")).map((a) => readFileSync(join(klasor, a), "utf8")).join("\n");
    for (const [okul] of satirlar(ON_UC)) assert.ok(csv.includes(okul), `${sablon}: ${okul}`);
    assert.match(csv, /TOPLAM,+3860/, sablon);
  }
});

test("birlestir --cikti-turu tablo gives the combined workbook instead of the template", () => {
  const { cikti, sonuc } = birlestir("liste_sablon.xlsx", ON_UC, "--cikti-turu", "tablo");
  assert.match(sonuc.stdout, /^Excel: .*birleşik tablo/im);
  const kitap = JSON.parse(calistir(cli, ["oku", cikti]).stdout);
  assert.ok(!kitap.sayfalar.some((s) => s.ad === "Notlar"), "the template's other sheet is not in the table");
  const tablo = kitap.sayfalar.find((s) => s.aoa.some((r) => r[0] === "TOPLAM"));
  assert.ok(tablo, "a sheet ends with the TOTAL row");
  assert.equal(tablo.aoa.filter((r) => typeof r[3] === "number" && r[0] !== "TOPLAM").length, 13);
});

test("birlestir writes a three-sheet blank form sheet by sheet, each class from its namesake", () => {
  const klasor = mkdtempSync(join(tmpdir(), "lorvek-sablon-sinif-"));
  const cevaplar = join(klasor, "cevaplar");
  mkdirSync(cevaplar);
  for (const o of ["ataturk", "gazi"]) copyFileSync(join(fikstur, `sinif_cevap_${o}.xlsx`), join(cevaplar, `${o}.xlsx`));
  const cikti = join(klasor, "cikti.xlsx");
  const sonuc = calistir(cli, ["birlestir", "--sablon", join(fikstur, "sinif_sablon.xlsx"), "--cikti", cikti, cevaplar]);
  assert.equal(sonuc.status, 0, sonuc.stderr);
  assert.match(sonuc.stdout, /Her sayfa şablonun kendi sayfasına yazıldı – 5-A: 5, 5-B: 7, 5-C: 9 satır/);
  const lo = calistir("soffice", ["--headless", `-env:UserInstallation=file://${klasor}/lo`, "--convert-to",
    "csv:Text - txt - csv (StarCalc):44,34,UTF8,1,,0,false,true,false,false,false,-1", "--outdir", klasor, cikti]);
  assert.equal(lo.status, 0, lo.stderr);
  for (const [sinif, adet] of [["5-A", 5], ["5-B", 7], ["5-C", 9]]) {
    const csv = readFileSync(join(klasor, `cikti-${sinif}.csv`), "utf8");
    const adlar = csv.split("\n").map((s) => s.split(",")[1]).filter((a) => a?.includes("Öğrenci"));
    assert.equal(adlar.length, adet, `${sinif}: ${csv}`);
    assert.ok(adlar.every((a) => a.includes(` ${sinif} `)), `${sinif} holds only its own class: ${adlar}`);
    const toplam = csv.split("\n").find((s) => s.startsWith("TOPLAM"));
    assert.ok(Number(toplam.split(",")[2]) > 0, `${sinif}: ${toplam}`);
  }
});

test("birlestir repeats a pre-filled survey block per school, each with its answers and name, and totals the blocks", () => {
  const klasor = mkdtempSync(join(tmpdir(), "lorvek-sablon-soru-"));
  const cevaplar = join(klasor, "cevaplar");
  mkdirSync(cevaplar);
  for (const o of ["ataturk", "gazi", "fatih"]) copyFileSync(join(fikstur, `soru_cevap_${o}.xlsx`), join(cevaplar, `${o}.xlsx`));
  const cikti = join(klasor, "cikti.xlsx");
  const sonuc = calistir(cli, ["birlestir", "--sablon", join(fikstur, "soru_sablon.xlsx"), "--cikti", cikti, cevaplar]);
  assert.equal(sonuc.status, 0, sonuc.stderr);
  assert.match(sonuc.stdout, /^Excel: boş formun kendisine yazıldı\. 36 satır/m);
  const lo = calistir("soffice", ["--headless", `-env:UserInstallation=file://${klasor}/lo`, "--convert-to",
    "csv:Text - txt - csv (StarCalc):44,34,UTF8,1,,0,false,true,false,false,false,-1", "--outdir", klasor, cikti]);
  assert.equal(lo.status, 0, lo.stderr);
  const csv = readdirSync(klasor).find((a) => a.startsWith("cikti") && a.endsWith(".csv"));
  const satirlar = readFileSync(join(klasor, csv), "utf8").split("\n").map((s) => s.split(","));
  // Three blocks of title, name, header and the twelve questions.
  const adlar = satirlar.filter((r) => r[0].startsWith("Okul Adı: ")).map((r) => r[0]);
  assert.deepEqual(adlar.sort(), ["Okul Adı: Atatürk İlkokulu", "Okul Adı: Fatih Lisesi", "Okul Adı: Gazi Ortaokulu"]);
  assert.equal(satirlar.filter((r) => r[1] === "Okulda kütüphane var mı?").length, 3);
  assert.equal(satirlar.filter((r) => r[0] === "S.NO").length, 3);
  // GENEL TOPLAM sums every block's FARK of the last question.
  const genel = satirlar.find((r) => r[0] === "GENEL TOPLAM");
  assert.ok(genel, satirlar.map((r) => r[0]).join("|"));
  const sonSoru = satirlar.filter((r) => r[1] === "Okul bahçesi yeterli mi?").map((r) => Number(r[5]));
  assert.equal(Number(genel[5]), sonSoru.reduce((a, b) => a + b, 0));
});
