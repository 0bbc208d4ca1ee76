/*
 * Runs the whole intake from the command line: it builds a fresh working state, puts the sender
 * list and the blank form into it, adds the replies and writes the combined outputs. The calisma
 * object is the shared state that these steps fill in turn, and the summary and the downloads are
 * then made from it. Per-file lines, skipped inputs and the summary go to standard output, while
 * notes and warnings go to standard error. A reply that cannot be read is skipped with a reason,
 * but an unreadable blank form or sender list ends the run.
 */
#include "tools/cli/birlestir_komutu.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

#include "app/gonderen/birim.hpp"
#include "app/gonderen/okul_listesi.hpp"
#include "app/okuma/gelen_ad.hpp"
#include "app/okuma/toplu_ac.hpp"
#include "app/workspace/alim/dosya_ekle.hpp"
#include "app/workspace/alim/dosya_listesi.hpp"
#include "app/workspace/alim/sablon_koy.hpp"
#include "app/workspace/indirme/excel_indir.hpp"
#include "app/workspace/indirme/indir.hpp"
#include "app/workspace/indirme/toplu_ozet.hpp"
#include "lib/error.hpp"
#include "tools/cli/dosya.hpp"
#include "tools/cli/secenek.hpp"

namespace cli {

namespace fs = std::filesystem;

namespace {

struct Secenekler {
  std::string sablon, gonderenler, cikti, word;
  std::string ciktiTuru;  // "sablon" or "tablo"; empty: the form's default
  drv::BirimTuru birim = drv::BirimTuru::okul;
  std::vector<std::string> girdiler;
};

Secenekler secenekleriOku(const std::vector<std::string>& a) {
  Secenekler s;
  // Anything without a leading "--" is an input, and several are allowed. An option at the very
  // end has no value and is refused in the last branch. The value is taken as it stands, so it may
  // itself begin with "--".
  for (std::size_t i = 0; i < a.size(); ++i) {
    const bool degerVar = i + 1 < a.size();
    if (a[i] == "--sablon" && degerVar) {
      s.sablon = a[++i];
    } else if (a[i] == "--gonderenler" && degerVar) {
      s.gonderenler = a[++i];
    } else if (a[i] == "--cikti" && degerVar) {
      s.cikti = a[++i];
    } else if (a[i] == "--cikti-turu" && degerVar) {
      s.ciktiTuru = a[++i];
      if (s.ciktiTuru != "sablon" && s.ciktiTuru != "tablo") {
        throw lib::Error("Çıktı türü (--cikti-turu) sablon ya da tablo olmalı: " + s.ciktiTuru);
      }
    } else if (a[i] == "--word" && degerVar) {
      s.word = a[++i];
    } else if (a[i] == "--birim" && degerVar) {
      s.birim = birimSecenegi(a[++i]);
    } else if (!a[i].starts_with("--")) {
      s.girdiler.push_back(a[i]);
    } else {
      throw lib::Error(std::string("Anlaşılmayan bağımsız değişken: ").append(a[i]));
    }
  }
  // Checked after the loop because the options may come in any order.
  if (s.sablon.empty()) throw lib::Error("Boş form (--sablon) belirtilmedi.");
  if (s.cikti.empty()) throw lib::Error("Çıktı dosyası (--cikti) belirtilmedi.");
  if (s.girdiler.empty()) throw lib::Error("Cevap dosyası ya da klasörü belirtilmedi.");
  return s;
}

// The environment the core may not take for itself.
drv::Ortam simdi() {
  const auto an = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(an);
  std::tm yerel{}, utc{};
  localtime_r(&t, &yerel);
  gmtime_r(&t, &utc);
  // The local offset from UTC in minutes. timegm reads both broken-down times as if they were UTC,
  // so their difference is the offset: 15:00 local against 12:00 UTC gives 10800 seconds, hence
  // 180.
  const auto fark = static_cast<std::int32_t>((timegm(&yerel) - timegm(&utc)) / 60);
  std::random_device rastgele;
  return {std::chrono::duration_cast<std::chrono::milliseconds>(an.time_since_epoch()).count(), fark, rastgele()};
}

// A file's modification date as a UTC calendar date.
std::optional<std::string> degisimTarihi(const fs::path& yol) {
  std::error_code hata;
  const auto zaman = fs::last_write_time(yol, hata);
  // The date is optional information, so a file without a readable one is still taken in.
  if (hata) return std::nullopt;
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(zaman));
  std::tm utc{};
  gmtime_r(&t, &utc);
  char metin[16];
  std::strftime(metin, sizeof metin, "%Y-%m-%d", &utc);
  return std::string(metin);
}

// The arguments as the page's bulk add sees a pick or a drop: a folder's
// files by their path below it (walked in name order), a file given
// directly by its name. Only files the expansion opens are read, so junk
// and unsupported files cost nothing; a file that cannot be read is
// skipped with its reason.
struct Toplanan {
  std::vector<drv::TopluGirdi> girdiler;
  // Appending to a deque leaves its existing elements in place, and moving the struct keeps them
  // too. A copied Toplanan would still have views into the original's buffers.
  std::deque<std::vector<std::uint8_t>> icerikler;  // what the inputs' views point into
};

void ekle(Toplanan& t, const fs::path& yol, std::string ad, std::vector<std::string>& atlananlar) {
  const drv::GelenTur tur = drv::gelenTur(ad);
  lib::Bytes bayt;
  // Other kinds are passed on by name with empty bytes, so the expansion still sees them and can
  // decide what to report.
  if (tur == drv::GelenTur::form || tur == drv::GelenTur::arsiv) {
    try {
      bayt = t.icerikler.emplace_back(dosyaOku(yol.string()));
    } catch (const lib::Error& e) {
      // The entry reads "name: reason". Returning here keeps the unreadable file out of girdiler,
      // so it is not counted a second time by the expansion.
      atlananlar.push_back(ad.append(": ").append(e.what()));
      return;
    }
  }
  t.girdiler.push_back({std::move(ad), bayt, degisimTarihi(yol)});
}

Toplanan topla(const Secenekler& s, std::vector<std::string>& atlananlar) {
  Toplanan t;
  for (const std::string& arguman : s.girdiler) {
    const fs::path kok(arguman);
    // A path that does not exist is not a directory either, so it goes to ekle, where a failed
    // read becomes a skipped entry instead of ending the run.
    if (!fs::is_directory(kok)) {
      ekle(t, kok, dosyaAdi(arguman), atlananlar);
      continue;
    }
    std::vector<fs::path> yollar;
    for (const auto& e : fs::recursive_directory_iterator(kok, fs::directory_options::skip_permission_denied)) {
      if (e.is_regular_file()) yollar.push_back(e.path());
    }
    // Directory iteration has no defined order; sorting makes the intake order, and with it the
    // output, repeatable.
    std::sort(yollar.begin(), yollar.end());
    // The name keeps the folders below the argument, with forward slashes: for cevaplar, the file
    // cevaplar/ilce/a.xlsx is named ilce/a.xlsx.
    for (const fs::path& yol : yollar) ekle(t, yol, yol.lexically_relative(kok).generic_string(), atlananlar);
  }
  return t;
}

void yaz(const std::string& yol, const std::vector<std::uint8_t>& bayt) {
  std::ofstream dosya(yol, std::ios::binary | std::ios::trunc);
  if (!dosya || !dosya.write(reinterpret_cast<const char*>(bayt.data()), static_cast<std::streamsize>(bayt.size()))) {
    throw lib::Error(std::string("Dosya yazılamadı: ").append(yol));
  }
}

// Builds one tab-separated line. Name, status, sender and place are present for each reply, even
// if empty, so scripts can rely on these four columns. The failure reason and the formula note
// follow only when there is one, so a fifth column may be either of them.
std::string dosyaSatiri(const drv::Yazi& yazi, const drv::Cevap& c, bool listeVar) {
  std::string satir = drv::metinAlani(c.alanlar, "dosya");
  satir.append("\t").append(drv::durumRozeti(c, listeVar)).append("\t");
  const auto okul = c.alanlar.find("okul");
  // A matched sender is shown as its name with the code in brackets. Otherwise the name found in
  // the file, gk, is used, and with neither the column stays empty.
  if (okul != c.alanlar.end() && okul->is_object()) {
    satir.append(drv::metinAlani(*okul, "ad"));
    const std::string& kod = drv::metinAlani(*okul, "kod");
    if (!kod.empty()) satir.append(" (").append(kod).append(")");
  } else if (!drv::metinAlani(c.alanlar, "gk").empty()) {
    satir.append(drv::metinAlani(c.alanlar, "gk"));
  }
  // Where the sender was recognised, or where the name was found.
  const std::string& yer = drv::metinAlani(c.alanlar, "tYer");
  satir.append("\t").append(yer.empty() ? drv::metinAlani(c.alanlar, "gkYer") : yer);
  const std::string& durum = drv::metinAlani(c.alanlar, "durum");
  const auto sorunlar = c.alanlar.find("issues");
  // Only these two states print a reason, and only the first issue, after checking that the list
  // exists, is not empty and starts with a string.
  if ((durum == "OKUNAMADI" || durum == "BOZUK") && sorunlar != c.alanlar.end() && sorunlar->is_array() &&
      !sorunlar->empty() && sorunlar->front().is_string()) {
    satir.append("\t").append(sorunlar->front().get<std::string>());
  }
  if (const std::string formul = drv::cevapFormulNotu(yazi, c); !formul.empty()) satir.append("\t").append(formul);
  return satir;
}

}  // namespace

int birlestirKomutu(const std::vector<std::string>& argumanlar) {
  const Secenekler s = secenekleriOku(argumanlar);
  const drv::Ortam ortam = simdi();
  drv::Calisma calisma = drv::yeniCalisma(ortam);
  // A reference into calisma, so the settings made through it are what the later steps read from
  // the shared state.
  drv::Yazi& yazi = calisma.yazilar[0];
  yazi.alanlar["birimTuru"] = std::string(drv::birimTuruAnahtari(s.birim));
  // Set on every run, also when --birim was left out and okul is the default.
  yazi.alanlar["birimTuruElle"] = true;
  // The subject comes from the output name without folder and extension: out/rapor.xlsx gives
  // rapor.
  yazi.alanlar["konu"] = fs::path(s.cikti).stem().string();
  if (!s.ciktiTuru.empty()) yazi.alanlar["cikti"]["excel"] = s.ciktiTuru;
  if (!s.gonderenler.empty()) {
    // Its failure already reads "Kurum listesi okunamadı: " and the reason.
    const drv::OkulListesi liste = drv::okulListesiOku(dosyaOku(s.gonderenler), dosyaAdi(s.gonderenler));
    lib::json::Tree okullar = lib::json::Tree::array();
    for (const drv::Gonderen& g : liste.gonderenler) okullar.push_back({{"ad", g.ad}, {"kod", g.kod}, {"tur", g.tur}});
    // Stored before the blank form and the replies are handled, so the list is already in the
    // state when they are taken in.
    calisma.alanlar["okullar"] = std::move(okullar);
    std::cerr << drv::okulListesiSayaci(liste.gonderenler.size()) << '\n';
    if (!liste.tekrarKodlar.empty()) std::cerr << drv::tekrarKodUyarisi(liste.tekrarKodlar) << '\n';
  }
  const auto sablonBayt = dosyaOku(s.sablon);
  std::cerr << drv::sablonKoy(calisma, yazi, sablonBayt, dosyaAdi(s.sablon), ortam) << '\n';

  std::vector<std::string> atlananlar;
  // The inputs hold views into its buffers, so it is kept in a local that outlives both the
  // expansion and the intake.
  const Toplanan toplanan = topla(s, atlananlar);
  const drv::TopluSonuc acilan = drv::topluAc(toplanan.girdiler);
  // Files that could not be read and files the expansion refused share one list, whose size goes
  // into the summary and whose entries are printed below the replies.
  atlananlar.insert(atlananlar.end(), acilan.atlananlar.begin(), acilan.atlananlar.end());
  // The index 0 names the same entry that was set up above and is read back as sonuc. bitir closes
  // the intake after the last file, before any result is read.
  drv::DosyaAlimi alim(calisma, 0);
  for (const drv::TopluDosya& d : acilan.dosyalar) alim.ekle({d.ad, d.bayt, d.tarih}, ortam);
  alim.bitir(ortam);

  const drv::Yazi& sonuc = calisma.yazilar[0];
  const drv::TopluOzet ozet = drv::topluOzet(calisma, sonuc, atlananlar.size());
  for (const drv::Cevap& c : sonuc.cevaplar) std::cout << dosyaSatiri(sonuc, c, ozet.listeVar) << '\n';
  for (const std::string& a : atlananlar) std::cout << a << '\n';
  std::cout << drv::topluOzetSatiri(ozet, drv::etiket(drv::Etiket::sayim, s.birim)) << '\n';

  // The workbook the page's download gives: the blank form itself filled, or
  // the combined table; with a list, its sender sheets too.
  drv::ExcelIndirmesi excel = drv::excelIndir(calisma, sonuc);
  for (const std::string& satir : excel.gunluk) std::cerr << satir << '\n';
  // Works on the finished workbook and replaces its bytes, so it has to come before the file is
  // written.
  if (ozet.listeVar) excel.dosya.bytes = drv::gonderenSayfalariEkle(calisma, sonuc, excel.dosya.bytes);
  yaz(s.cikti, excel.dosya.bytes);
  // Which writer served the file; the page's message names a download, so
  // only the template's row count is repeated here.
  if (excel.yazan == drv::ExcelYazan::sablon) {
    std::cout << "Excel: boş formun kendisine yazıldı. " << excel.mesaj << '\n';
  } else {
    std::cout << "Excel: birleşik tablo yazıldı.\n";
    if (const std::string not_ = drv::kurumsuzNotu(calisma, sonuc); !not_.empty()) std::cerr << not_ << '\n';
  }
  // Only a warning: the workbook has already been written under the name the user gave.
  if (excel.dosya.ad.ends_with(".xlsm") && !s.cikti.ends_with(".xlsm")) {
    std::cerr << "Uyarı: boş form makro içeriyor; çıktıyı .xlsm uzantısıyla kaydedin.\n";
  }
  if (!s.word.empty()) {
    // A Word blank form is filled in itself; why it could not be goes to stderr.
    std::vector<std::string> gunluk;
    // Made after the Excel file is on disk, so a failure here leaves that output in place.
    const std::vector<drv::IndirilecekDosya> word = drv::wordIndir(calisma, sonuc, &gunluk);
    for (const std::string& satir : gunluk) std::cerr << satir << '\n';
    yaz(s.word, word.front().bytes);
  }
  return 0;
}

}  // namespace cli
