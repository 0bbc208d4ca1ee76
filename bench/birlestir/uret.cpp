// Writes the batch the merge benchmark runs on: a blank form, a list of 200
// senders and 500 replies of 50 rows × 15 columns (title line with the
// school's name, a header with a few spellings changed, numbers and texts).
// Replies are .xlsx, or .csv for every fourth; run.mjs turns two other
// quarters into .xls and .ods with LibreOffice, so all four kinds are read.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lib/workbook/xlsx_writer.hpp"

namespace {

namespace fs = std::filesystem;
using lib::workbook::OutputCell;

constexpr int gonderenSayisi = 200;
constexpr int cevapSayisi = 500;
constexpr int veriSatiri = 50;

const char* const yerler[] = {"Çankaya", "Keçiören", "Yenimahalle", "Etimesgut", "Sincan",
                              "Mamak", "Altındağ", "Pursaklar", "Gölbaşı", "Polatlı"};
const char* const kisiler[] = {"Atatürk", "Cumhuriyet", "Gazi", "İnönü", "Fatih", "Yunus Emre", "Mehmet Akif",
                               "Namık Kemal", "Ziya Gökalp", "Barbaros", "Mimar Sinan", "Piri Reis",
                               "Kanuni", "Hacı Bayram", "Ahmet Vefik", "Aşık Veysel", "Necip Fazıl",
                               "Nene Hatun", "Kazım Karabekir", "Fevzi Çakmak"};
const char* const turler[] = {"İlkokulu", "Ortaokulu", "Anadolu Lisesi", "İmam Hatip Ortaokulu"};

// The place changes with every i and the person with every tenth, which gives 200 distinct pairs:
// just enough for gonderenSayisi. From i = 200 the names would repeat. For example, 37 gives
// "Pursaklar İnönü Ortaokulu".
std::string okulAdi(int i) {
  return std::string(yerler[i % 10]).append(" ").append(kisiler[(i / 10) % 20]).append(" ").append(turler[i % 4]);
}
// Steps of 7 keep the codes distinct and six digits long, from 700000 to 701393.
std::string okulKodu(int i) { return std::to_string(700000 + i * 7); }

// Three fixed headers, then twelve made from four subjects numbered 1 to 3. The blank form passes
// -1 to get them unchanged.
std::vector<std::string> basliklar(int n) {
  std::vector<std::string> b{"S.No", "Öğrencinin Adı Soyadı", "Sınıfı"};
  const char* const konular[] = {"Devamsızlık Günü", "Ders Sayısı", "Kitap Sayısı", "Etkinlik Sayısı"};
  for (int k = 0; b.size() < 15; ++k) b.push_back(std::string(konular[k % 4]).append(" ").append(std::to_string(k / 4 + 1)));
  // Pads "Ders Sayısı 1" with spaces, so the reader meets a header that differs from the form only
  // in whitespace.
  if (n >= 0 && n % 7 == 3) b[4] = std::string("  ").append(b[4]).append("  ");  // typed over
  return b;
}

// Reply n belongs to sender n % 200, so the first 100 senders reply three times and the others
// twice.
std::vector<std::vector<std::string>> cevap(int n) {
  std::vector<std::vector<std::string>> satirlar;
  satirlar.push_back({std::string("T.C. Çankaya Kaymakamlığı ").append(okulAdi(n % gonderenSayisi)).append(" Müdürlüğü")});
  satirlar.push_back(basliklar(n));
  for (int r = 0; r < veriSatiri; ++r) {
    // With 50 rows to a reply, n * 100 + r never repeats a pupil across replies. The padding that
    // follows depends on row, column and reply and stays between 0 and 39: row 1, column 3 of
    // reply 0 gets (31 + 21) % 40 = 12.
    std::vector<std::string> s{std::to_string(r + 1), std::string("Öğrenci ").append(std::to_string(n * 100 + r)), "5-A"};
    while (s.size() < 15) s.push_back(std::to_string((r * 31 + static_cast<int>(s.size()) * 7 + n) % 40));
    satirlar.push_back(std::move(s));
  }
  return satirlar;
}

// Digits only, so "5-A" stays text. Refusing the empty string also keeps std::stod from throwing
// on it.
bool sayiMi(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

void xlsxYaz(const fs::path& yol, const std::vector<std::vector<std::string>>& satirlar) {
  lib::workbook::OutputWorkbook kitap;
  auto& sayfa = kitap.sheets.emplace_back();
  sayfa.name = "Form";
  for (const auto& satir : satirlar) {
    auto& hedef = sayfa.rows.emplace_back();
    for (const auto& h : satir) {
      hedef.push_back(sayiMi(h) ? OutputCell::of_number(std::stod(h)) : OutputCell::of_text(h));
    }
  }
  const auto bayt = lib::workbook::write_xlsx(kitap);
  // The stream is a temporary, so the file is closed when this statement ends.
  std::ofstream(yol, std::ios::binary).write(reinterpret_cast<const char*>(bayt.data()),
                                             static_cast<std::streamsize>(bayt.size()));
}

// Fields are written without quoting, which holds only while no generated text contains a
// semicolon, a quote or a line break.
void csvYaz(const fs::path& yol, const std::vector<std::vector<std::string>>& satirlar) {
  std::ofstream out(yol, std::ios::binary);
  for (const auto& satir : satirlar) {
    for (std::size_t i = 0; i < satir.size(); ++i) out << (i ? ";" : "") << satir[i];
    out << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: birlestir_uret DIR\n");
    return 2;
  }
  const fs::path kok(argv[1]);
  // Creates DIR as well, which the form and the sender list below need.
  fs::create_directories(kok / "cevaplar");
  xlsxYaz(kok / "form.xlsx", {{"İlçe Öğrenci Bilgi Formu"}, basliklar(-1), {"1"}, {"2"}});
  std::ofstream liste(kok / "gonderenler.csv", std::ios::binary);
  liste << "Kurum Kodu;Okul Adı\n";
  for (int i = 0; i < gonderenSayisi; ++i) liste << okulKodu(i) << ";" << okulAdi(i) << "\n";
  for (int n = 0; n < cevapSayisi; ++n) {
    char ad[32];
    std::snprintf(ad, sizeof ad, "cevap_%03d", n);
    // Gives 125 .csv and 375 .xlsx files.
    if (n % 4 == 3) {
      csvYaz(kok / "cevaplar" / std::string(ad).append(".csv"), cevap(n));
    } else {
      xlsxYaz(kok / "cevaplar" / std::string(ad).append(".xlsx"), cevap(n));
    }
  }
  return 0;
}
