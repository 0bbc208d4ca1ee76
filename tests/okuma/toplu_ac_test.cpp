/*
 * Checks how a batch of uploaded files and ZIP archives is flattened into one list of named files.
 * topluAc takes paths with their bytes and optional dates, unpacks the archives in place, and
 * returns the accepted files along with a reason for each one it reports as skipped. atlananMesaji
 * then turns those reasons into one line for the user.
 */
#include "app/okuma/toplu_ac.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zip_yardim.hpp"

namespace drv {
namespace {

using zip_yardim::arsiv;
using zip_yardim::metin;

// Puts each file on one line as name=content@date, with "-" for no date, so that names, bytes and
// order are compared at once.
std::vector<std::string> adlar(const TopluSonuc& s) {
  std::vector<std::string> sonuc;
  for (const TopluDosya& d : s.dosyalar) {
    sonuc.push_back(d.ad + "=" + std::string(lib::as_text(d.bayt)) + "@" + d.tarih.value_or("-"));
  }
  return sonuc;
}

TEST(TopluAc, FoldersAndArchivesBecomeNamedFiles) {
  const auto okullar = arsiv({{"Okul C/cevap.xlsx", "C"}, {"Okul D/cevap.xlsx", "D"}, {"__MACOSX/Okul C/._cevap.xlsx", "x"}});
  const std::string okullarMetin = metin(okullar);
  // The folder goes in front of the name unless the name already starts with it, as in "Okul B
  // cevap.ODS". Lock files, dot files, Thumbs.db and __MACOSX entries vanish without a word, while
  // the PDF and the broken ZIP are reported. Files from the archive take neither its folder
  // "Gelenler" nor its date.
  const std::vector<TopluGirdi> girdiler = {
      {"Okul A/cevap.xlsx", lib::as_bytes("A"), "2025-03-01"},
      {"cevap.csv", lib::as_bytes("kok"), "2025-03-02"},
      {"Okul B/Okul B cevap.ODS", lib::as_bytes("B"), std::nullopt},
      {"~$cevap.xlsx", lib::as_bytes("x"), std::nullopt},
      {".gizli.csv", lib::as_bytes("x"), std::nullopt},
      {"Okul A/Thumbs.db", lib::as_bytes("x"), std::nullopt},
      {"Okul A/.DS_Store", lib::as_bytes("x"), std::nullopt},
      {"__MACOSX/Okul A/._cevap.xlsx", lib::as_bytes("x"), std::nullopt},
      {"Okul A/notlar.pdf", lib::as_bytes("x"), std::nullopt},
      {"Gelenler/okullar.ZIP", lib::as_bytes(okullarMetin), "2025-03-03"},
      {"bozuk.zip", lib::as_bytes("zip değil"), std::nullopt},
      {"son.doc", lib::as_bytes("S"), std::nullopt},
  };
  const TopluSonuc s = topluAc(girdiler);
  EXPECT_EQ(adlar(s), (std::vector<std::string>{"Okul A - cevap.xlsx=A@2025-03-01", "cevap.csv=kok@2025-03-02",
                                                "Okul B cevap.ODS=B@-", "Okul C - cevap.xlsx=C@-",
                                                "Okul D - cevap.xlsx=D@-", "son.doc=S@-"}));
  EXPECT_EQ(s.atlananlar, (std::vector<std::string>{"Okul A/notlar.pdf: desteklenmeyen tür", "bozuk.zip: ZIP okunamadı"}));
  // A loose file's bytes are the caller's own, never copied.
  EXPECT_EQ(s.dosyalar[0].bayt.data(), girdiler[0].bayt.data());

  // A formless request takes the other types as they are; junk still goes.
  const TopluSonuc herTur = topluAc({girdiler[7], girdiler[8]}, true);
  EXPECT_EQ(adlar(herTur), (std::vector<std::string>{"Okul A - notlar.pdf=x@-"}));
  EXPECT_TRUE(herTur.atlananlar.empty());

  // The archive's content stays with the result, whatever becomes of it.
  const TopluSonuc kopya = topluAc({girdiler[9]});
  ASSERT_EQ(kopya.dosyalar.size(), 2u);
  EXPECT_EQ(std::string(lib::as_text(kopya.dosyalar[1].bayt)), "D");
}

TEST(TopluAc, OneBudgetForTheWholeBatch) {
  const auto a = arsiv({{"1.csv", "1"}, {"2.csv", "2"}});
  const auto b = arsiv({{"3.csv", "3"}, {"4.csv", "4"}});
  // The limit of 3 files is shared: a.zip uses two, so b.zip may add only 3.csv and is reported
  // for the rest.
  const TopluSonuc s = topluAc({{"a.zip", a, std::nullopt}, {"b.zip", b, std::nullopt}}, false, {1u << 20, 3});
  EXPECT_EQ(s.dosyalar.size(), 3u);
  EXPECT_EQ(s.atlananlar, std::vector<std::string>{"b.zip: arşivlerden en çok 3 dosya alınır, kalanlar atlandı"});
}

TEST(TopluAc, SkippedMessageShowsTheFirstThreeReasons) {
  EXPECT_EQ(atlananMesaji({}), "");
  EXPECT_EQ(atlananMesaji({"a.pdf: desteklenmeyen tür"}), "1 dosya atlandı: a.pdf: desteklenmeyen tür");
  EXPECT_EQ(atlananMesaji({"a", "b", "c"}), "3 dosya atlandı: a; b; c");
  // The count covers all four files, though only three reasons are shown before the ellipsis.
  EXPECT_EQ(atlananMesaji({"a", "b", "c", "d"}), "4 dosya atlandı: a; b; c …");
}

}  // namespace
}  // namespace drv
