// lorvek-cli as scripts run it: JSON on standard output and exit 0, or the
// Turkish message on standard error and exit 1.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { crc32 } from "node:zlib";

const kok = fileURLToPath(new URL("../../", import.meta.url));
// LORVEK_CLI points at another build's program.
const cli = process.env.LORVEK_CLI ?? join(kok, "build/native/tools/cli/lorvek-cli");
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

// LibreOffice, headless, as the outside check that a produced file opens
// without repair; every sheet of a workbook becomes a CSV file.
const soffice = (dosya, hedef, klasor) => {
  const sonuc = spawnSync("soffice", ["--headless", `-env:UserInstallation=file://${klasor}/lo`,
    "--convert-to", hedef, "--outdir", klasor, dosya], { encoding: "utf8", timeout: 120000 });
  assert.equal(sonuc.status, 0, sonuc.stderr);
};

test("birlestir merges a folder into a workbook and a Word file that LibreOffice opens", () => {
  const klasor = mkdtempSync(join(tmpdir(), "lorvek-birlestir-"));
  const gonderen = join(kok, "tests/fixtures/engine/gonderen");
  const cevaplar = join(klasor, "cevaplar");
  mkdirSync(join(cevaplar, "Gazi Lisesi"), { recursive: true });
  copyFileSync(join(gonderen, "baslik_kaymakamlik.xlsx"), join(cevaplar, "ataturk.xlsx"));
  const gazi = "S.No;Adı Soyadı;Sınıfı;Not\n1;Ali Veli;9-A;60\n2;Zeynep Ak;9-B;75,5\n";
  writeFileSync(join(cevaplar, "Gazi Lisesi", "cevap.csv"), gazi);
  writeFileSync(join(cevaplar, "kopya.csv"), gazi);  // the same bytes again
  copyFileSync(join(gonderen, "bos_form.xlsx"), join(cevaplar, "bos.xlsx"));
  writeFileSync(join(cevaplar, "bozuk.xlsx"), "bu bir çalışma kitabı değil");
  writeFileSync(join(cevaplar, "notlar.pdf"), "%PDF-1.4");

  const xlsx = join(klasor, "birlesik.xlsx");
  const docx = join(klasor, "birlesik.docx");
  const sonuc = calistir("birlestir", "--sablon", join(gonderen, "bos_form.xlsx"),
    "--gonderenler", join(gonderen, "gonderenler.csv"), "--cikti", xlsx, "--cikti-turu", "tablo", "--word", docx, cevaplar);
  assert.equal(sonuc.status, 0, sonuc.stderr);
  const satirlar = sonuc.stdout.trim().split("\n");
  const satir = (ad) => satirlar.find((s) => s.startsWith(ad))?.split("\t");
  assert.deepEqual(satir("ataturk.xlsx").slice(0, 4), ["ataturk.xlsx", "Birleşti", "Atatürk Ortaokulu (123456)", "başlık"]);
  assert.deepEqual(satir("Gazi Lisesi - cevap.csv").slice(0, 3), ["Gazi Lisesi - cevap.csv", "Birleşti", "Gazi Lisesi (345678)"]);
  assert.equal(satir("kopya.csv")[1], "Aynı dosya (atlandı)");
  assert.equal(satir("bos.xlsx")[1], "Boş form (atlandı)");
  assert.equal(satir("bozuk.xlsx")[1], "Okunamadı");
  assert.ok(satir("bozuk.xlsx")[4].length > 0, "the Turkish reason is on the line");
  assert.ok(satirlar.includes("notlar.pdf: desteklenmeyen tür"));
  assert.match(satirlar.at(-2), /^Toplu yükleme özeti: 5 dosya · 2 birleşti/);
  assert.equal(satirlar.at(-1), "Excel: birleşik tablo yazıldı.");

  // Every sheet opens; the all-senders sheet sums what the replies hold.
  soffice(xlsx, "csv:Text - txt - csv (StarCalc):44,34,UTF8,1,,0,false,true,false,false,false,-1", klasor);
  const sayfalar = readdirSync(klasor).filter((a) => a.startsWith("birlesik-") && a.endsWith(".csv"));
  assert.ok(sayfalar.includes("birlesik-Takip.csv"), sayfalar.join(", "));
  const toplam = readFileSync(join(klasor, "birlesik-İlçe Toplam.csv"), "utf8").split("\n")
    .find((s) => s.startsWith("TOPLAM"));
  assert.equal(toplam.split(",").at(-1), "382.5");  // 85 + 72 + 90 + 60 + 75.5
  soffice(docx, "txt:Text (encoded):UTF8", klasor);
  assert.match(readFileSync(join(klasor, "birlesik.txt"), "utf8"), /Ayşe Yılmaz/);
});

// A stored ZIP of [path, content] pairs with UTF-8 names, laid out by hand
// so that the test needs no archiver.
const zipla = (uyeler) => {
  const parcalar = [], dizin = [];
  let konum = 0;
  for (const [yol, icerik] of uyeler) {
    const ad = Buffer.from(yol), veri = Buffer.from(icerik), crc = crc32(veri);
    const yerel = Buffer.alloc(30);
    yerel.writeUInt32LE(0x04034b50, 0);
    yerel.writeUInt16LE(20, 4);
    yerel.writeUInt16LE(0x0800, 6);
    yerel.writeUInt32LE(crc, 14);
    yerel.writeUInt32LE(veri.length, 18);
    yerel.writeUInt32LE(veri.length, 22);
    yerel.writeUInt16LE(ad.length, 26);
    const kayit = Buffer.alloc(46);
    kayit.writeUInt32LE(0x02014b50, 0);
    kayit.writeUInt16LE(20, 4);
    kayit.writeUInt16LE(20, 6);
    kayit.writeUInt16LE(0x0800, 8);
    kayit.writeUInt32LE(crc, 16);
    kayit.writeUInt32LE(veri.length, 20);
    kayit.writeUInt32LE(veri.length, 24);
    kayit.writeUInt16LE(ad.length, 28);
    kayit.writeUInt32LE(konum, 42);
    parcalar.push(yerel, ad, veri);
    dizin.push(kayit, ad);
    konum += 30 + ad.length + veri.length;
  }
  const merkez = Buffer.concat(dizin), son = Buffer.alloc(22);
  son.writeUInt32LE(0x06054b50, 0);
  son.writeUInt16LE(uyeler.length, 8);
  son.writeUInt16LE(uyeler.length, 10);
  son.writeUInt32LE(merkez.length, 12);
  son.writeUInt32LE(konum, 16);
  return Buffer.concat([...parcalar, merkez, son]);
};

test("birlestir takes the replies out of a ZIP holding a folder per school", () => {
  const klasor = mkdtempSync(join(tmpdir(), "lorvek-birlestir-zip-"));
  const gonderen = join(kok, "tests/fixtures/engine/gonderen");
  const gazi = "S.No;Adı Soyadı;Sınıfı;Not\n1;Ali Veli;9-A;60\n";
  const zip = join(klasor, "okullar.zip");
  writeFileSync(zip, zipla([
    ["Atatürk Ortaokulu/cevap.xlsx", readFileSync(join(gonderen, "baslik_kaymakamlik.xlsx"))],
    ["Gazi Lisesi/cevap.csv", gazi],
    ["__MACOSX/Gazi Lisesi/._cevap.csv", "macOS resource fork"],
    ["Gazi Lisesi/notlar.pdf", "%PDF-1.4"],
  ]));

  const sonuc = calistir("birlestir", "--sablon", join(gonderen, "bos_form.xlsx"),
    "--gonderenler", join(gonderen, "gonderenler.csv"), "--cikti", join(klasor, "birlesik.xlsx"), zip);
  assert.equal(sonuc.status, 0, sonuc.stderr);
  const satirlar = sonuc.stdout.trim().split("\n");
  const satir = (ad) => satirlar.find((s) => s.startsWith(ad))?.split("\t");
  assert.deepEqual(satir("Atatürk Ortaokulu - cevap.xlsx").slice(0, 3),
    ["Atatürk Ortaokulu - cevap.xlsx", "Birleşti", "Atatürk Ortaokulu (123456)"]);
  assert.deepEqual(satir("Gazi Lisesi - cevap.csv").slice(0, 3), ["Gazi Lisesi - cevap.csv", "Birleşti", "Gazi Lisesi (345678)"]);
  assert.ok(satirlar.includes("Gazi Lisesi/notlar.pdf: desteklenmeyen tür"), sonuc.stdout);
  assert.ok(!sonuc.stdout.includes("._cevap") && !sonuc.stdout.includes("__MACOSX"), sonuc.stdout);
  assert.match(satirlar.at(-2), /^Toplu yükleme özeti: 2 dosya · 2 birleşti/);
  assert.match(satirlar.at(-1), /^Excel: boş formun kendisine yazıldı\. 4 satır şablonun kendisine yazıldı/);
});

test("birlestir reads a sender list under a merged title as the page does", () => {
  const klasor = mkdtempSync(join(tmpdir(), "lorvek-birlestir-liste-"));
  const gonderen = join(kok, "tests/fixtures/engine/gonderen");
  const cevaplar = join(klasor, "cevaplar");
  mkdirSync(cevaplar);
  const okullar = ["Atatürk İlkokulu", "Gazi Ortaokulu", "Cumhuriyet İlkokulu", "Fatih Sultan Mehmet Anadolu Lisesi",
    "Yunus Emre Ortaokulu", "Mehmet Akif Ersoy İlkokulu", "Kocatepe Ortaokulu", "Ayrancı Anadolu Lisesi",
    "Dikmen İlkokulu", "Balgat Ortaokulu"];
  okullar.forEach((okul, i) => {
    // Half of them write the code beside the name in the one title cell.
    const baslik = i % 2 ? `Okul Adı: ${okul.toLocaleUpperCase("tr")}   Kurum Kodu: ${701001 + i}` : `Okul Adı: ${okul}`;
    writeFileSync(join(cevaplar, `cevap${i + 1}.csv`), `${baslik}\nS.No;Adı Soyadı;Sınıfı;Not\n1;Öğrenci ${i};5-A;${50 + i}\n`);
  });
  const sonuc = calistir("birlestir", "--sablon", join(gonderen, "bos_form.xlsx"),
    "--gonderenler", join(kok, "tests/fixtures/gonderen/baslikli_liste.xlsx"), "--cikti", join(klasor, "birlesik.xlsx"), cevaplar);
  assert.equal(sonuc.status, 0, sonuc.stderr);
  assert.match(sonuc.stderr, /^14 kayıt yüklendi \(okul \/ kurum \/ birim\)$/m);
  const satirlar = sonuc.stdout.trim().split("\n");
  assert.deepEqual(satirlar.find((s) => s.startsWith("cevap2.csv")).split("\t").slice(0, 3),
    ["cevap2.csv", "Birleşti", "Gazi Ortaokulu (701002)"]);
  assert.match(satirlar.at(-2), /^Toplu yükleme özeti: 10 dosya · 10 birleşti/);
});

test("--help and -h print the usage; an unknown command names itself; --version is surum", () => {
  for (const yardim of ["--help", "-h"]) {
    const sonuc = calistir(yardim);
    assert.equal(sonuc.status, 0, yardim);
    assert.match(sonuc.stdout, /^Kullanım: lorvek-cli KOMUT/);
    assert.equal(sonuc.stderr, "");
  }
  const bilinmeyen = calistir("karistir", "a.xlsx");
  assert.equal(bilinmeyen.status, 2);
  assert.equal(bilinmeyen.stdout, "");
  assert.equal(bilinmeyen.stderr, `Bilinmeyen komut: karistir\n${calistir("--help").stdout}`);
  // A known command with the wrong arguments shows the usage alone.
  assert.equal(calistir("oku").stderr, calistir("--help").stdout);
  assert.equal(calistir("--version").stdout, calistir("surum").stdout);
  assert.equal(calistir("--version").status, 0);

  // Every command's output ends with a line break.
  const form = join(kok, "tests/fixtures/engine/gonderen/bos_form.xlsx");
  for (const args of [["surum"], ["--version"], ["--help"], ["norm", "Atatürk İLKOKULU"], ["oku", form],
    ["analiz", form], ["karistir"], ["oku", join(kok, "yok.xlsx")]]) {
    const sonuc = calistir(...args);
    for (const cikti of [sonuc.stdout, sonuc.stderr].filter(Boolean)) assert.ok(cikti.endsWith("\n"), args.join(" "));
  }
});

test("birlestir writes the page's workbook: sender sheets, no sheet for a school type without replies, dates as dates", () => {
  const klasor = mkdtempSync(join(tmpdir(), "lorvek-birlestir-sayfalar-"));
  const gonderen = join(kok, "tests/fixtures/engine/gonderen");
  const cevaplar = join(klasor, "cevaplar");
  mkdirSync(cevaplar);
  // Atatürk Ortaokulu (ortaokul) and Gazi Lisesi (lise) reply; Cumhuriyet İlkokulu does not.
  copyFileSync(join(gonderen, "baslik_kaymakamlik.xlsx"), join(cevaplar, "ataturk.xlsx"));
  writeFileSync(join(cevaplar, "Gazi Lisesi.csv"), "S.No;Adı Soyadı;Sınıfı;Not\n1;Ali Veli;9-A;60\n");
  writeFileSync(join(cevaplar, "345678 Gazi Lisesi (1).csv"), "S.No;Adı Soyadı;Sınıfı;Not\n1;Ali Veli;9-A;60\n");
  const xlsx = join(klasor, "birlesik.xlsx");
  const sonuc = calistir("birlestir", "--sablon", join(gonderen, "bos_form.xlsx"),
    "--gonderenler", join(gonderen, "gonderenler.csv"), "--cikti", xlsx, "--cikti-turu", "tablo", cevaplar);
  assert.equal(sonuc.status, 0, sonuc.stderr);
  assert.ok(sonuc.stdout.endsWith("\n") && sonuc.stderr.endsWith("\n"));
  // Of identical files, the one without a copy marker is merged.
  const satirlar = sonuc.stdout.trim().split("\n").map((s) => s.split("\t"));
  assert.deepEqual(satirlar.find((s) => s[0] === "Gazi Lisesi.csv").slice(0, 3), ["Gazi Lisesi.csv", "Birleşti", "Gazi Lisesi (345678)"]);
  assert.equal(satirlar.find((s) => s[0] === "345678 Gazi Lisesi (1).csv")[1], "Aynı dosya (atlandı)");

  const kitap = JSON.parse(calistir("oku", xlsx).stdout);
  // The reader's own all-sheets combination left aside.
  assert.deepEqual(kitap.sayfalar.map((s) => s.ad).filter((ad) => !ad.startsWith("Tüm sayfalar")), ["ortaokul", "lise", "İlçe Toplam", "Takip", "Gönderenler", "Gelmeyenler"]);
  const takip = kitap.sayfalar.find((s) => s.ad === "Takip").aoa;
  const ataturk = takip.find((r) => r[1] === "Atatürk Ortaokulu");
  assert.equal(ataturk[3], "VERDİ");
  assert.equal(typeof ataturk[4], "number", "the reply date is a date cell");
  const gelmeyen = kitap.sayfalar.find((s) => s.ad === "Gelmeyenler").aoa;
  assert.deepEqual(gelmeyen[1].slice(0, 4), [1, "Cumhuriyet İlkokulu", "234567", "Göndermedi"]);
  // LibreOffice opens it and reads the date as a date.
  soffice(xlsx, "csv:Text - txt - csv (StarCalc):44,34,UTF8,1,,0,false,true,false,false,false,-1", klasor);
  const takipCsv = readFileSync(join(klasor, "birlesik-Takip.csv"), "utf8");
  assert.match(takipCsv, /Atatürk Ortaokulu,ortaokul,VERDİ,\d{1,2}[./]\d{1,2}[./]\d{4},/);
});
