/*
 * Tests three steps of archive reading: repairing stored names, listing one archive, and
 * collecting form files through nested archives under shared limits. Archives are built in memory
 * and, where a case needs it, their flag bits or content bytes are altered before reading. Results
 * come back through two channels, the files taken and the messages about skipped entries, and the
 * tests compare both, including their order. A bad entry costs only itself, so the entries after
 * it must still come out.
 */
#include "app/okuma/zip_ac.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/error.hpp"
#include "zip_yardim.hpp"

namespace drv {
namespace {

using zip_yardim::arsiv;
using zip_yardim::bayrak;
using zip_yardim::metin;

// Code page 857 bytes: 0x99 is Ö and 0xA7 is ğ. The escape ends at the r because r is no hex
// digit.
const std::string ogrenciCp857 = "\x99\xA7renci Listesi.xlsx";

TEST(ZipAc, NamesAreRepairedFromUtf8AndTurkishDos) {
  struct Durum {
    std::string ham, ad;
  };
  // Raw name first, expected name second. Valid UTF-8 stays as it is; anything else is decoded as
  // code page 857. The last literal is split because b is a hex digit and would otherwise join the
  // escape.
  const Durum durumlar[] = {
      {"Öğrenci Listesi.xlsx", "Öğrenci Listesi.xlsx"},
      {ogrenciCp857, "Öğrenci Listesi.xlsx"},
      {"\x9E" "ube \x98\x87in \x8Dl\x8Dk.xlsx", "Şube İçin ılık.xlsx"},
      {"Okul A/liste.csv", "Okul A/liste.csv"},
      {"a\xD5" "b", "a\uFFFDb"},  // one of code page 857's holes
  };
  for (const Durum& d : durumlar) EXPECT_EQ(adDuzelt(d.ham), d.ad) << d.ad;

  // The same name stored by a tool that writes UTF-8 (flagged) and by
  // Windows' own ZIP tool on a Turkish system (code page 857, no flag).
  auto zip = arsiv({{"Öğrenci Listesi.xlsx", "utf8"}, {"Okul\\" + ogrenciCp857, "dos"}});
  // Index 1 is the second entry. Clearing 0x0800 removes its UTF-8 flag, so its bytes must be
  // recognised without that hint.
  bayrak(zip, 1, 0, 0x0800);
  std::vector<std::string> atlanan;
  const auto dosyalar = zipCoz(zip, atlanan);
  ASSERT_EQ(dosyalar.size(), 2u);
  EXPECT_EQ(dosyalar[0].ad, "Öğrenci Listesi.xlsx");
  EXPECT_EQ(dosyalar[1].ad, "Öğrenci Listesi.xlsx");
  // The stored backslash becomes a slash in yol, while ad keeps only the last path component.
  EXPECT_EQ(dosyalar[1].yol, "Okul/Öğrenci Listesi.xlsx");
  EXPECT_EQ(metin(dosyalar[1].bayt), "dos");
  EXPECT_TRUE(atlanan.empty());
}

TEST(ZipAc, ListingSkipsFoldersAndBadEntriesOnly) {
  auto zip = arsiv({{"Root Entry/", ""},
                    {"Root Entry/Okul A/", ""},
                    {"Root Entry/Okul A/cevap.xlsx", "a"},
                    {"/kok.csv", "b"},
                    {"gizli.xlsx", "c"},
                    {"bozuk.csv", "d"},
                    {"son.docx", "e"}});
  // Index 4 is gizli.xlsx, since the two folder entries count too.
  bayrak(zip, 4, 1, 0);  // encrypted
  // Damage the content of bozuk.csv so its CRC fails.
  const std::string icerik = metin(zip);
  // The first match is the name in the local header, which lies before the directory. The name is
  // 9 bytes long, so this flips the byte right after it.
  zip[icerik.find("bozuk.csv") + 9] ^= 0xFF;
  std::vector<std::string> atlanan;
  const auto dosyalar = zipCoz(zip, atlanan);
  std::vector<std::string> yollar;
  for (const auto& d : dosyalar) yollar.push_back(d.yol + "=" + metin(d.bayt));
  EXPECT_EQ(yollar, (std::vector<std::string>{"Okul A/cevap.xlsx=a", "kok.csv=b", "son.docx=e"}));
  EXPECT_EQ(dosyalar[0].ad, "cevap.xlsx");
  ASSERT_EQ(atlanan.size(), 2u);
  EXPECT_EQ(atlanan[0], "gizli.xlsx: şifreli, açılamadı");
  EXPECT_TRUE(atlanan[1].starts_with("bozuk.csv: ZIP arşivindeki dosya bozuk")) << atlanan[1];

  std::vector<std::string> hic;
  // Bytes that are no archive at all throw, unlike a bad entry, which only adds a message.
  EXPECT_THROW(zipCoz(lib::as_bytes("PK değil"), hic), lib::Error);
}

TEST(ZipAc, TakesFormFilesOutOfNestedArchivesAndNamesThemAfterTheirFolder) {
  // Four levels in all: dis holds paket.zip (ic1), which holds ic2.zip, which holds ic3.zip. Two
  // nested levels are opened; ic3.zip is reported as an unsupported type, so cok_derin.xlsx never
  // appears.
  const auto ic3 = arsiv({{"cok_derin.xlsx", "4"}});
  const auto ic2 = arsiv({{"ic2.CSV", "3"}, {"ic3.zip", metin(ic3)}});
  const auto ic1 = arsiv({{"Okul C/ic1.xlsx", "2"}, {"ic2.zip", metin(ic2)}});
  // System leftovers (__MACOSX, ~$ files, Thumbs.db, .DS_Store) vanish without a message, whereas
  // notlar.pdf is reported.
  const auto dis = arsiv({{"Okul A/cevap.xlsx", "A"},
                          {"Okul A/Okul A liste.xlsx", "A2"},
                          {"__MACOSX/Okul A/._cevap.xlsx", "x"},
                          {"Okul B/~$cevap.xlsx", "x"},
                          {"Okul B/Thumbs.db", "x"},
                          {".DS_Store", "x"},
                          {"Okul B/.DS_Store", "x"},
                          {"Okul B/cevap.XLSM", "B"},
                          {"notlar.pdf", "x"},
                          {"paket.zip", metin(ic1)},
                          {"bozuk.zip", "zip değil"}});
  std::vector<ArsivDosyasi> cikti;
  std::vector<std::string> atlanan;
  zipAc("okullar.zip", dis, 0, cikti, atlanan);
  std::vector<std::string> adlar;
  for (const auto& d : cikti) adlar.push_back(d.ad + "=" + metin(d.bayt));
  // The folder is put before the name unless the name already carries it, as "Okul A liste.xlsx"
  // does. Extensions match in either case, and a nested archive's files stand where that archive
  // stood.
  EXPECT_EQ(adlar, (std::vector<std::string>{"Okul A - cevap.xlsx=A", "Okul A liste.xlsx=A2",
                                             "Okul B - cevap.XLSM=B", "Okul C - ic1.xlsx=2", "ic2.CSV=3"}));
  EXPECT_EQ(atlanan, (std::vector<std::string>{"notlar.pdf: desteklenmeyen tür", "ic3.zip: desteklenmeyen tür",
                                               "bozuk.zip: ZIP okunamadı"}));

  std::vector<std::string> okunamadi;
  zipAc("cevaplar.zip", lib::as_bytes("düz metin"), 0, cikti, okunamadi);
  EXPECT_EQ(okunamadi, std::vector<std::string>{"cevaplar.zip: ZIP okunamadı"});
}

TEST(ZipAc, TotalsAcrossNestedArchivesAreBounded) {
  const std::string k60(60, 'k');
  // Bytes: the nested archive's own bytes count as well as what it holds.
  const auto ic = arsiv({{"ic.csv", k60}});
  const auto dis = arsiv({{"a.csv", k60}, {"b.csv", k60}, {"c.csv", "kisa"}, {"ic.zip", metin(ic)}});
  // Limits are 100 bytes and 50 files. a.csv brings the total to 60; b.csv would make it 120 and
  // is refused; c.csv adds 4. The archive ic.zip is larger than the 36 bytes left, so it is
  // refused whole.
  AcmaButcesi butce{{100, 50}};
  std::vector<ArsivDosyasi> cikti;
  std::vector<std::string> atlanan;
  zipAc("d.zip", dis, 0, cikti, atlanan, butce);
  ASSERT_EQ(cikti.size(), 2u);
  EXPECT_EQ(cikti[1].ad, "c.csv");
  EXPECT_EQ(atlanan, (std::vector<std::string>{
                         "b.csv: arşivlerden açılan verinin toplamı 1 MB sınırını aşıyor, alınmadı",
                         "ic.zip: arşivlerden açılan verinin toplamı 1 MB sınırını aşıyor, alınmadı"}));
  // Refused entries are not charged: 60 + 4 = 64.
  EXPECT_EQ(butce.acilan, 64u);

  // Files: counted over the nested archive too, and reported once.
  const auto ic2 = arsiv({{"x.csv", "1"}, {"y.csv", "2"}});
  const auto dis2 = arsiv({{"a.csv", "1"}, {"ic.zip", metin(ic2)}, {"b.csv", "2"}});
  // Room for two files: a.csv and x.csv use it up, so y.csv and the later b.csv are dropped under
  // one message, which names the archive being read at that moment.
  AcmaButcesi butce2{{1u << 20, 2}};
  cikti.clear();
  atlanan.clear();
  zipAc("e.zip", dis2, 0, cikti, atlanan, butce2);
  ASSERT_EQ(cikti.size(), 2u);
  EXPECT_EQ(cikti[1].ad, "x.csv");
  EXPECT_EQ(atlanan, std::vector<std::string>{"ic.zip: arşivlerden en çok 2 dosya alınır, kalanlar atlandı"});
}

}  // namespace
}  // namespace drv
