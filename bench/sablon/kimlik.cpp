// An identity book of 3 sheets × 1,000 school numbers (a header in row 4,
// a TOTAL row of SUM formulas below) filled from 40 answers, each the whole
// book sent back with its own 25 schools per sheet filled and, from the
// second on, one cell that the previous answer filled (39 conflicts). One run reads the template
// and the 40 answers, plans every sheet and writes the book with its
// "Çakışmalar" and "Eksikler" sheets. Prints one JSON line with the best of
// three runs; with a path given, writes the first output there. Built
// natively and for WebAssembly.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/sablon/kitap/kimlik_uret.hpp"
#include "lib/zip/writer.hpp"

namespace {

constexpr int kimlikSayisi = 1000;
constexpr int sayfaSayisi = 3;
constexpr int cevapSayisi = 40;
constexpr int cevapBasina = kimlikSayisi / cevapSayisi;

const std::string ANA = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string ILISKI = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

std::string metin(const std::string& r, const std::string& t) {
  return "<c r=\"" + r + "\" t=\"inlineStr\"><is><t>" + t + "</t></is></c>";
}
std::string sayi(const std::string& r, int v) { return "<c r=\"" + r + "\"><v>" + std::to_string(v) + "</v></c>"; }

// The sheet as the template has it; `cevap` ≥ 0 fills that answer's schools.
std::string sayfa(int s, int cevap) {
  std::string x = "<worksheet xmlns=\"" + ANA + "\"><sheetData><row r=\"1\">" + metin("A1", "ÖRNEK İLÇE BİLGİ FORMU") +
                  "</row><row r=\"4\">" + metin("A4", "S.No") + metin("B4", "Okul No") + metin("C4", "Okul Adı") +
                  metin("D4", "Öğrenci Sayısı") + metin("E4", "Öğretmen Sayısı") + metin("F4", "Derslik Sayısı") +
                  "</row>";
  const int ilk = cevap * cevapBasina, son = ilk + cevapBasina;
  const int cakisan = ilk - 1;  // the previous answer's last school
  for (int i = 0; i < kimlikSayisi; ++i) {
    const std::string r = std::to_string(5 + i);
    x += "<row r=\"" + r + "\">" + sayi("A" + r, i + 1) + sayi("B" + r, (s + 1) * 10000 + i) +
         metin("C" + r, "Okul " + std::to_string(i + 1));
    if (cevap >= 0 && i >= ilk && i < son) {
      x += sayi("D" + r, 100 + i % 400) + sayi("E" + r, 10 + i % 40) + sayi("F" + r, 5 + i % 20);
    } else if (cevap > 0 && s == 0 && i == cakisan) {
      x += sayi("D" + r, 1);
    }
    x += "</row>";
  }
  const std::string t = std::to_string(5 + kimlikSayisi);
  x += "<row r=\"" + t + "\">" + metin("A" + t, "TOPLAM");
  for (const char* c : {"D", "E", "F"}) {
    x += "<c r=\"" + std::string(c) + t + "\"><f>SUM(" + c + "5:" + c + std::to_string(4 + kimlikSayisi) +
         ")</f><v>0</v></c>";
  }
  return x + "</row></sheetData></worksheet>";
}

std::vector<std::uint8_t> kitap(int cevap) {
  lib::zip::Writer z(lib::zip::dos_date_time(2026, 12, 1, 9, 0, 0), lib::zip::Method::deflated);
  std::string turler =
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
      "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
      "ContentType=\"application/xml\"/><Override PartName=\"/xl/workbook.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
  std::string sayfalar, iliskiler;
  for (int s = 1; s <= sayfaSayisi; ++s) {
    const std::string n = std::to_string(s);
    turler += "<Override PartName=\"/xl/worksheets/sheet" + n +
              ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    sayfalar += "<sheet name=\"Sayfa " + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    iliskiler += "<Relationship Id=\"rId" + n + "\" Type=\"" + ILISKI + "/worksheet\" Target=\"worksheets/sheet" + n +
                 ".xml\"/>";
  }
  z.add("[Content_Types].xml", turler + "</Types>");
  z.add("_rels/.rels",
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
        "Id=\"rId1\" Type=\"" +
            ILISKI + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
  z.add("xl/workbook.xml",
        "<workbook xmlns=\"" + ANA + "\" xmlns:r=\"" + ILISKI + "\"><sheets>" + sayfalar + "</sheets></workbook>");
  z.add("xl/_rels/workbook.xml.rels",
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + iliskiler +
            "</Relationships>");
  for (int s = 0; s < sayfaSayisi; ++s) {
    z.add("xl/worksheets/sheet" + std::to_string(s + 1) + ".xml", sayfa(s, cevap));
  }
  return z.finish();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::uint8_t> sablon = kitap(-1);
  std::vector<std::vector<std::uint8_t>> bayt;
  std::vector<drv::KimlikCevabi> cevaplar;
  for (int k = 0; k < cevapSayisi; ++k) bayt.push_back(kitap(k));
  for (int k = 0; k < cevapSayisi; ++k) cevaplar.push_back({"okul_" + std::to_string(k + 1) + ".xlsx", bayt[k]});
  double enIyi = 1e18;
  drv::KimlikKitabiSonucu sonuc;
  for (int i = 0; i < 3; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    sonuc = drv::sabitKimlikUret(sablon, cevaplar);
    const auto t1 = std::chrono::steady_clock::now();
    enIyi = std::min(enIyi, std::chrono::duration<double, std::milli>(t1 - t0).count());
    if (i == 0 && argc > 1) {
      std::ofstream(argv[1], std::ios::binary)
          .write(reinterpret_cast<const char*>(sonuc.out.data()), static_cast<std::streamsize>(sonuc.out.size()));
    }
  }
  std::printf(
      "{\"identities\":%d,\"sheets\":%d,\"answers\":%d,\"cells\":%zu,\"conflicts\":%zu,\"ms\":%.1f,\"bytes\":%zu}\n",
      kimlikSayisi, sayfaSayisi, cevapSayisi, sonuc.topYaz, sonuc.cakis.size(), enIyi, sonuc.out.size());
  return 0;
}
