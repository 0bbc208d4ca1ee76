/*
 * Takes reply files through the intake, from raw bytes to a status, a sender and a column map.
 * DosyaAlimi needs a blank form placed by sablonKoy; ekle then judges one file at a time, and
 * bitir closes the batch with a second try at the files still waiting. Other tests replace the
 * blank form under existing replies, tell unfilled copies from answers and recognise copy markers
 * in file names. The damaged file is also followed into the tracking tables, which must all tell
 * the same story about it.
 */
#include "app/analiz/kaynak_oku.hpp"
#include "app/workspace/alim/dosya_ekle.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/workspace/alim/dosya_listesi.hpp"
#include "app/workspace/alim/sablon_koy.hpp"
#include "app/workspace/gonderenler/gonderen_tablolari.hpp"
#include "app/workspace/gonderenler/takip_ozeti.hpp"
#include "app/workspace/indirme/hesapla.hpp"
#include "app/workspace/kayit/form_ozeti.hpp"
#include "lib/error.hpp"
#include "lib/workbook/xlsx_writer.hpp"

namespace drv {
namespace {

using lib::json::Tree;
using lib::workbook::OutputCell;

// One fixed environment for the tests, so that the date given to a file without its own can be
// compared with a constant.
const Ortam ortam{1765800000000, 180, 1};

// A blank form as a spreadsheet program saves it: a title, the header, two
// empty rows with their row numbers.
std::vector<std::uint8_t> bosForm() {
  lib::workbook::OutputWorkbook kitap;
  auto& sayfa = kitap.sheets.emplace_back();
  sayfa.name = "Form";
  sayfa.rows = {{OutputCell::of_text("Öğrenci Bilgi Formu")},
                {OutputCell::of_text("S.No"), OutputCell::of_text("Okul Adı"), OutputCell::of_text("Öğrenci Sayısı"),
                 OutputCell::of_text("Öğretmen Sayısı")},
                {OutputCell::of_number(1)},
                {OutputCell::of_number(2)}};
  return lib::workbook::write_xlsx(kitap);
}

// A workspace ready for intake: two listed senders and the blank form in place, without which
// DosyaAlimi throws.
struct Ortamli {
  Calisma calisma = yeniCalisma(ortam);
  Ortamli() {
    calisma.alanlar["okullar"] = Tree::array({Tree{{"ad", "Gazi İlkokulu"}, {"kod", "700001"}, {"tur", "ilkokul"}},
                                              Tree{{"ad", "Fatih Ortaokulu"}, {"kod", "700002"}, {"tur", "ortaokul"}}});
    const auto sablon = bosForm();
    sablonKoy(calisma, calisma.yazilar[0], sablon, "form.xlsx", ortam);
  }
  const Cevap& cevap(std::size_t i) const { return calisma.yazilar[0].cevaplar.at(i); }
};

GelenDosya csv(const std::string& ad, const std::string& metin) {
  static std::vector<std::string> saklanan;  // keeps the bytes alive for the test's life
  saklanan.push_back(metin);
  return {ad, lib::as_bytes(saklanan.back()), std::string("2026-12-01")};
}

TEST(DosyaEkle, EveryFileEndsWithItsStatus) {
  Ortamli o;
  const auto sablon = bosForm();
  DosyaAlimi alim(o.calisma, 0);
  // Both data rows name Gazi İlkokulu, which the sender list turns into code 700001.
  const std::string dolu = "S.No;Okul Adı;Öğrenci Sayısı;Öğretmen Sayısı\n1;Gazi İlkokulu;120;8\n2;Gazi İlkokulu;80;5\n";
  EXPECT_EQ(alim.ekle(csv("gazi.csv", dolu), ortam), "gazi.csv: Excel okundu, birleştirmeye alındı");
  EXPECT_EQ(alim.ekle(csv("gazi2.csv", dolu), ortam), "gazi2.csv: aynı dosya, atlandı");
  alim.ekle({"bos.xlsx", sablon, std::nullopt}, ortam);
  alim.ekle(csv("bozuk.xlsx", "bu bir çalışma kitabı değil"), ortam);

  EXPECT_EQ(o.cevap(0).alanlar["durum"], "OK");
  EXPECT_EQ(o.cevap(0).alanlar["okul"]["kod"], "700001");
  EXPECT_EQ(o.cevap(0).alanlar["tarih"], "2026-12-01");
  EXPECT_TRUE(o.cevap(0).kaynak && o.cevap(0).an);
  // A duplicate is listed with its name, date and status only; it gets no sender and no list of
  // issues.
  EXPECT_EQ(lib::json::stringify(o.cevap(1).alanlar), R"({"dosya":"gazi2.csv","tarih":"2026-12-01","durum":"MÜKERRER"})");
  EXPECT_EQ(o.cevap(2).alanlar["durum"], "BOS");  // the blank form sent back
  EXPECT_TRUE(o.cevap(2).alanlar["okul"].is_null());
  EXPECT_EQ(o.cevap(2).alanlar["tarih"], "2025-12-15");  // no date given: today, local
  EXPECT_EQ(o.cevap(3).alanlar["durum"], "OKUNAMADI");
  EXPECT_FALSE(o.cevap(3).alanlar["issues"].empty());
  // Four files but three fingerprints: the duplicate adds none, while the blank and the unreadable
  // file each leave one.
  EXPECT_EQ(o.calisma.yazilar[0].alanlar["hashes"].size(), 3u);
}

TEST(DosyaEkle, AWaitingFileIsMappedByHeaderNamesAfterTheBatch) {
  Ortamli o;
  DosyaAlimi alim(o.calisma, 0);
  // Columns renamed and reordered: the comparison holds it back, the
  // name-based mapping takes it.
  alim.ekle(csv("fatih.csv", "Sıra No;Öğretmen sayısı;Okulun Adı;Öğrenci sayısı\n1;4;Fatih Ortaokulu;95\n"), ortam);
  ASSERT_EQ(o.cevap(0).alanlar["durum"], "BOZUK");
  // The mapping by names runs here and not in ekle, so a batch that is never closed would leave
  // this file waiting.
  alim.bitir(ortam);
  const Cevap& c = o.cevap(0);
  EXPECT_EQ(c.alanlar["durum"], "OK") << lib::json::stringify(c.alanlar["issues"]);
  // Keys are template columns and values are file columns, both from zero. The template has
  // Öğrenci Sayısı at 2, the reply has it last, at 3.
  EXPECT_EQ(cevapHaritasi(c).at(2), 3u);  // Öğrenci Sayısı ← its column in the file
  EXPECT_EQ(c.alanlar["okul"]["kod"], "700002");
}

TEST(DosyaEkle, NeedsABlankForm) {
  Calisma c = yeniCalisma(ortam);
  try {
    DosyaAlimi alim(c, 0);
    FAIL();
  } catch (const lib::Error& e) {
    EXPECT_STREQ(e.what(), "Önce boş formu (şablonu) yükleyin.");
  }
  // CSV is accepted for replies but refused as a blank form.
  EXPECT_THROW(sablonKoy(c, c.yazilar[0], lib::as_bytes("a;b"), "form.csv", ortam), lib::Error);
}

}  // namespace
}  // namespace drv

namespace drv {
namespace {

TEST(SablonKoy, ANewBlankFormKeepsTheMapsAndTypes) {
  Ortamli o;
  DosyaAlimi alim(o.calisma, 0);
  alim.ekle(csv("gazi.csv", "S.No;Okul Adı;Öğrenci Sayısı;Öğretmen Sayısı\n1;Gazi İlkokulu;120;8\n"), ortam);
  Yazi& y = o.calisma.yazilar[0];
  // Types are keyed by the template column written as text, so the key has to move with its
  // column: "3" must be found under "4" after the change.
  y.alanlar["tipler"]["3"] = "sayi";  // Öğretmen Sayısı, chosen by hand
  // The new blank form puts a column in front: every old column moves right.
  lib::workbook::OutputWorkbook kitap;
  auto& sayfa = kitap.sheets.emplace_back();
  sayfa.name = "Form";
  sayfa.rows = {{OutputCell::of_text("İlçe"), OutputCell::of_text("S.No"), OutputCell::of_text("Okul Adı"),
                 OutputCell::of_text("Öğrenci Sayısı"), OutputCell::of_text("Öğretmen Sayısı")}};
  const auto yeni = lib::workbook::write_xlsx(kitap);
  sablonKoy(o.calisma, y, yeni, "form2.xlsx", ortam);
  const SutunHaritasi harita = cevapHaritasi(y.cevaplar[0]);
  EXPECT_EQ(harita.at(3), 2u);  // Öğrenci Sayısı, now template column 3, still the file's column 2
  // Only the template side of the map moves. Öğretmen Sayısı goes from 3→3 to 4→3, because the
  // reply file itself has not changed.
  EXPECT_EQ(harita.at(4), 3u);
  EXPECT_EQ(y.alanlar["tipler"]["4"], "sayi");
  EXPECT_NE(lib::json::stringify(y.alanlar["log"]).find("Şablon güncellendi: 4 → 5 sütun"), std::string::npos);
}

}  // namespace
}  // namespace drv

namespace drv {
namespace {

// Reads CSV text as a source and analyses its first sheet. The result is dereferenced unchecked,
// so the text must hold a table that the analysis accepts; the bare header row used below is
// enough. Each source sits behind its own shared pointer, so it stays where it is when the vector
// grows.
Analiz csvAnalizi(const std::string& metin) {
  static std::vector<std::shared_ptr<const Kaynak>> saklanan;  // the analyses view their grids
  saklanan.push_back(std::make_shared<const Kaynak>(kaynakOku(lib::as_bytes(metin), "x.csv")));
  return *analyzeSrc(*saklanan.back(), saklanan.back()->sayfalar[0]);
}

TEST(BosKopya, OnlyTheBlankFormsOwnValuesMakeAnUnfilledCopy) {
  // A blank form with ten pre-filled cells (class names and their counts).
  const std::string baslik = "Sınıf;Şube Sayısı;Öğrenci Sayısı;Açıklama\n";
  const std::string sablon = baslik + "1. sınıf;2;;\n2. sınıf;2;;\n3. sınıf;3;;\n4. sınıf;1;;\n5. sınıf;2;;\n";
  const Analiz t = csvAnalizi(sablon);
  SutunHaritasi harita;
  // The replies below have the blank form's columns in the same order, so each column maps to
  // itself.
  for (const SutunTanimi& s : t.cols) harita[s.c] = s.c;
  struct Durum {
    const char* ad;
    std::string cevap;
    bool bos;
  };
  // With ten pre-filled cells, one edit leaves nine equal and still counts as unfilled, while two
  // edits leave eight and make it an answer. A cell that is empty in the blank form is judged more
  // strictly: the single 45 is enough.
  const Durum durumlar[] = {
      {"returned unchanged", sablon, true},
      {"nothing in the data rows", baslik, true},
      {"one pre-filled value edited", baslik + "1. sınıf;3;;\n2. sınıf;2;;\n3. sınıf;3;;\n4. sınıf;1;;\n5. sınıf;2;;\n", true},
      // A single value typed where the blank form is empty is an answer.
      {"one value typed", baslik + "1. sınıf;2;45;\n2. sınıf;2;;\n3. sınıf;3;;\n4. sınıf;1;;\n5. sınıf;2;;\n", false},
      {"two pre-filled values edited", baslik + "1. sınıf;3;;\n2. sınıf;4;;\n3. sınıf;3;;\n4. sınıf;1;;\n5. sınıf;2;;\n", false},
  };
  for (const Durum& d : durumlar) EXPECT_EQ(bosKopya(t, csvAnalizi(d.cevap), harita), d.bos) << d.ad;
}

}  // namespace
}  // namespace drv

namespace drv {
namespace {

// Real replies written by openpyxl (tests/fixtures/workspace/alim).
lib::Bytes fikstur(const char* ad) {
  // A deque does not move its elements when it grows at the end, so views handed out for earlier
  // files stay valid while later ones are loaded.
  static std::deque<std::vector<std::uint8_t>> saklanan;
  std::ifstream dosya(std::string(LORVEK_FIXTURES_DIR) + "/workspace/alim/" + ad, std::ios::binary);
  saklanan.emplace_back(std::istreambuf_iterator<char>(dosya), std::istreambuf_iterator<char>());
  // A file that cannot be opened reads as empty without an error, so this check is what names a
  // missing fixture.
  EXPECT_FALSE(saklanan.back().empty()) << ad;
  return saklanan.back();
}

struct ListeliForm {
  Calisma calisma = yeniCalisma(ortam);
  ListeliForm() {
    calisma.alanlar["okullar"] =
        Tree::array({Tree{{"ad", "Atatürk İlkokulu"}, {"kod", "712345"}, {"tur", "ilkokul"}},
                     Tree{{"ad", "Gazi Ortaokulu"}, {"kod", "712346"}, {"tur", "ortaokul"}}});
    sablonKoy(calisma, calisma.yazilar[0], fikstur("bos_form.xlsx"), "form.xlsx", ortam);
  }
  // One call is one batch: a new DosyaAlimi, the files in order, then bitir. Tests that need two
  // batches call it twice. Each pair gives the name the file arrives under and the fixture with
  // its bytes, so the same bytes can arrive under different names.
  void ekle(std::initializer_list<std::pair<const char*, const char*>> dosyalar) {
    DosyaAlimi alim(calisma, 0);
    for (const auto& [ad, fiksturAdi] : dosyalar) alim.ekle({ad, fikstur(fiksturAdi), std::string("2026-12-02")}, ortam);
    alim.bitir(ortam);
  }
  const Tree& alan(std::size_t i) const { return calisma.yazilar[0].cevaplar.at(i).alanlar; }
};

// A download cut short names its school: the file cannot be read, yet the
// school has sent something, and the tracking waits for a readable copy.
TEST(DosyaEkle, ADamagedReplyIsAttributedByItsNameAndAskedForAgain) {
  ListeliForm f;
  // The bytes are cut short, so the code and the school name in the file name are all there is to
  // find the sender by.
  f.ekle({{"712345 Atatürk İlkokulu.xlsx", "yarim_inmis.xlsx"}});
  const Tree& a = f.alan(0);
  EXPECT_EQ(a["durum"], "OKUNAMADI");
  EXPECT_EQ(a["issues"][0], "ZIP arşivi bozuk: merkez dizin bulunamadı.");
  EXPECT_EQ(a["okul"]["kod"], "712345");

  const Yazi& y = f.calisma.yazilar[0];
  const DosyaSatiri satir = dosyaSatirlari(f.calisma, y).at(0);
  EXPECT_EQ(satir.rozet, "Okunamadı");
  EXPECT_EQ(bekleyenNedeni(satir), "Dosya bozuk ya da yarım inmiş; gönderenden yeniden isteyin.");
  EXPECT_EQ(satir.durumMetni, "Okunamadı: ZIP arşivi bozuk: merkez dizin bulunamadı.");

  // Row 1 is Atatürk İlkokulu and row 2 Gazi Ortaokulu. One sent a damaged file and the other sent
  // nothing, and the two must read differently here and in the summaries below.
  const Tablo takipTablosu = yaziTakip(f.calisma, y);
  EXPECT_EQ(metne(takipTablosu.satirlar.at(1).at(3)), "BEKLİYOR (DOSYA OKUNAMADI)");
  EXPECT_EQ(metne(takipTablosu.satirlar.at(2).at(3)), "VERMEDİ");
  const FormOzeti oz = formOzeti(f.calisma, 0);
  EXPECT_EQ(oz.gelmeyenler, (std::vector<std::string>{"Atatürk İlkokulu (712345) – dosyası okunamadı, yeniden isteyin",
                                                      "Gazi Ortaokulu (712346)"}));
  EXPECT_EQ(metne(gelmeyenTablosu(f.calisma, y).satirlar.at(1).at(3)), "Dosya okunamadı, yeniden isteyin");
  const TakipOzeti takipOz = takipOzeti(f.calisma, y);
  // An unreadable file does not count as sent: two senders, one damaged file and one missing reply
  // give 0 / 2.
  EXPECT_EQ(takipOz.satir, "Gönderen listesine göre: 0 / 2 gönderdi, 1 dosyası okunamadı (yeniden isteyin).");

  // Any other reason is the reader's own message.
  EXPECT_EQ(okunamadiMetni("Dosya parola korumalı; parolasız kaydedip yeniden gönderin."),
            "Dosya parola korumalı; parolasız kaydedip yeniden gönderin.");
}

TEST(DosyaEkle, OfIdenticalFilesTheOneWithoutACopyMarkerIsKept) {
  // Both arrival orders must end in the same list, so the whole check runs twice.
  for (const bool kopyaOnce : {true, false}) {
    SCOPED_TRACE(kopyaOnce ? "copy first" : "original first");
    ListeliForm f;
    if (kopyaOnce) {
      f.ekle({{"712345 Atatürk İlkokulu (1).xlsx", "adsiz_cevap.xlsx"}, {"712345 Atatürk İlkokulu.xlsx", "adsiz_cevap.xlsx"}});
    } else {
      f.ekle({{"712345 Atatürk İlkokulu.xlsx", "adsiz_cevap.xlsx"}, {"712345 Atatürk İlkokulu (1).xlsx", "adsiz_cevap.xlsx"}});
    }
    const Yazi& y = f.calisma.yazilar[0];
    ASSERT_EQ(y.cevaplar.size(), 2u);
    // When the copy comes first, the original takes over its place and its OK status, and the copy
    // moves to index 1 as the duplicate.
    EXPECT_EQ(f.alan(0)["dosya"], "712345 Atatürk İlkokulu.xlsx");
    EXPECT_EQ(f.alan(0)["durum"], "OK");
    EXPECT_EQ(f.alan(0)["okul"]["kod"], "712345");
    EXPECT_EQ(f.alan(1)["dosya"], "712345 Atatürk İlkokulu (1).xlsx");
    EXPECT_EQ(f.alan(1)["durum"], "MÜKERRER");
    EXPECT_EQ(y.alanlar.at("hashes").size(), 1u);
  }
  // A later batch never replaces what was merged before.
  ListeliForm f;
  f.ekle({{"Copy of 712345 Atatürk İlkokulu.xlsx", "adsiz_cevap.xlsx"}});
  // Within one batch the plain name would win. The first batch is already closed, so the marked
  // copy keeps its OK and the plain file becomes the duplicate.
  f.ekle({{"712345 Atatürk İlkokulu.xlsx", "adsiz_cevap.xlsx"}});
  EXPECT_EQ(f.alan(0)["durum"], "OK");
  EXPECT_EQ(f.alan(1)["durum"], "MÜKERRER");
}

TEST(DosyaEkle, CopyMarkersOfMailProgramsAndFileManagers) {
  // The marker may be a number in brackets, with or without a space before it, a closing word such
  // as Kopya or copy, both together, or a leading "Copy of".
  for (const char* ad : {"okul (1).xlsx", "okul(12).xls", "okul - Kopya.xlsx", "Copy of okul.xlsx", "okul kopyası.ods",
                         "okul - Kopya (2).xlsx", "okul copy.csv"}) {
    EXPECT_TRUE(kopyaAdi(ad)) << ad;
  }
  // Near misses: a bare number, empty brackets, a number in front, and words that merely begin
  // with "kopya".
  for (const char* ad : {"okul.xlsx", "okul 1.xlsx", "okul ().xlsx", "(1) okul.xlsx", "kopyalama formu.xlsx", "Kopyalar.xlsx"}) {
    EXPECT_FALSE(kopyaAdi(ad)) << ad;
  }
}

}  // namespace
}  // namespace drv
