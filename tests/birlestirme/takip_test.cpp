#include "app/birlestirme/takip.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/birlestirme/birlesim_yardim.hpp"

namespace drv {
namespace {

using test::metinler;
using Metinler = std::vector<std::vector<std::string>>;

TEST(Takip, StatusPerSender) {
  const std::vector<DurumCevabi> cevaplar{
      {"1", "BOZUK", "2025-10-01"}, {"1", "OK", "2025-10-03"},  {"1", "BOZUK", "2025-10-09"},
      {"2", "BOZUK", "2025-10-02"}, {"2", "BOZUK", "2025-10-04"}, {"3", "MÜKERRER", "2025-10-02"},
      {"4", "OKUNAMADI", "2025-10-02"},
  };
  const DurumHaritasi d = durumMap(cevaplar);
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d.at("1").durum, "VERDİ");  // never replaced once given
  EXPECT_EQ(d.at("1").tarih, "2025-10-03");
  EXPECT_EQ(d.at("2").durum, "ONAY BEKLİYOR");
  EXPECT_EQ(d.at("2").tarih, "2025-10-04");
  // A reply that came but could not be read still waits, with its reason.
  EXPECT_EQ(d.at("4").durum, "BEKLİYOR (DOSYA OKUNAMADI)");
}

TEST(Takip, TrackingTable) {
  const std::vector<Gonderen> gonderenler{
      {"711111", "A Okulu", "ilkokul"}, {"722222", "B Okulu", "lise"}, {"733333", "C Okulu", ""}};
  DurumHaritasi d;
  d["711111"] = {"VERDİ", "2025-10-04"};
  d["722222"] = {"ONAY BEKLİYOR", "2025-10-07"};
  EXPECT_EQ(metinler(takip(gonderenler, d, "2025-10-01", BirimTuru::okul)),
            (Metinler{{"Kurum kodu", "Gönderen (Okul / Kurum / Birim)", "Tür", "Durum", "Cevap tarihi", "Gün"},
                      {"711111", "A Okulu", "ilkokul", "VERDİ", "45934", "3"},
                      {"722222", "B Okulu", "lise", "ONAY BEKLİYOR", "45937", "6"},
                      {"733333", "C Okulu", "", "VERMEDİ", "", ""},
                      {},
                      {"Cevap oranı", "%33"},
                      {"Ortalama cevap süresi (gün)", "4.5"}}));
  // The reply date is a date cell (day serial), not a text.
  const Tablo tablo = takip(gonderenler, d, "2025-10-01", BirimTuru::okul);
  EXPECT_EQ(tablo.satirlar[1][4].sayiTuru(), lib::workbook::NumberKind::date);
  // Without a sending date there are no day counts; without senders no rate.
  const auto gunsuz = metinler(takip(gonderenler, d, "", BirimTuru::il));
  EXPECT_EQ(gunsuz[0][0], "İl kodu (plaka) / adı");
  EXPECT_EQ(gunsuz[1][5], "");
  EXPECT_EQ(gunsuz.back(), (std::vector<std::string>{"Ortalama cevap süresi (gün)", "-"}));
  const auto bos = metinler(takip({}, {}, "2025-10-01", BirimTuru::okul));
  EXPECT_EQ(bos, (Metinler{bos[0], {}, {"Cevap oranı", "-"}, {"Ortalama cevap süresi (gün)", "-"}}));
}

}  // namespace
}  // namespace drv
