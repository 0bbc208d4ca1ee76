#include "app/sablon/form_doldur.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/denetim/test_sayfa.hpp"

namespace drv {
namespace {

using test::Sayfa;

// Cell (row, column) → its value as text, numbers as JavaScript prints them.
std::map<std::pair<std::uint32_t, std::uint32_t>, std::string> hucreler(const std::vector<FormHucresi>& v) {
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::string> out;
  for (const FormHucresi& h : v) out[{h.r, h.c}] = metne(h.v.deger());
  return out;
}

SutunHaritasi ayni(std::uint32_t n) {
  SutunHaritasi m;
  for (std::uint32_t c = 0; c < n; ++c) m[c] = c;
  return m;
}

// A printed form: grades in the first column, empty value cells, a printed
// dash and a printed remark.
struct Form {
  Sayfa sablon{{{"Sınıf", "Öğrenci Sayısı", "Servis", "Kantin", "Not"},
                {"5. Sınıf", "\u2014", nullptr, nullptr, nullptr},
                {"6. Sınıf", nullptr, nullptr, nullptr, nullptr},
                {"7. Sınıf", nullptr, nullptr, nullptr, "Açıklama"}}};
  Sayfa a{{{"Sınıf", "Öğrenci Sayısı", "Servis", "Kantin", "Not"},
           {"5. Sınıf", 12.0, "\u2713", "Var", nullptr},
           {"6. Sınıf", 10.0, nullptr, nullptr, nullptr},
           {"7. sınıf ", 1.0, nullptr, nullptr, "iyi"}}};
  // The rows in another order.
  Sayfa b{{{"Sınıf", "Öğrenci Sayısı", "Servis", "Kantin", "Not"},
           {"7. Sınıf", 7.0, nullptr, nullptr, "kötü"},
           {"5. Sınıf", "3 öğrenci", nullptr, "Yok", nullptr},
           {"6. Sınıf", 4.0, nullptr, nullptr, nullptr}}};
  Sayfa c{{{"Sınıf", "Öğrenci Sayısı", "Servis", "Kantin", "Not"},
           {"5. Sınıf", "yok", nullptr, nullptr, nullptr}}};
  std::vector<FormCevabi> cevaplar{{&a.analiz, ayni(5), {"111", "Ata", ""}, "a.xlsx"},
                                   {&b.analiz, ayni(5), {"222", "Gazi", ""}, "b.xlsx"},
                                   {&c.analiz, ayni(5), {"", "Cumhuriyet", ""}, "c.xlsx"}};
};

TEST(FormDoldur, SumsByLabelTicksAndTextsAndKeepsPrintedText) {
  Form f;
  ASSERT_EQ(f.sablon.analiz.start, 1u);
  const auto h = hucreler(formDoldurHucreleri(f.sablon.analiz, f.cevaplar));
  // 12 + "3 öğrenci" + "yok", over the printed dash.
  EXPECT_EQ(h.at({1, 1}), "15");
  EXPECT_EQ(h.at({1, 2}), "+");
  EXPECT_EQ(h.at({1, 3}), "Var | Yok");
  // By label although the second reply has 7th grade first.
  EXPECT_EQ(h.at({2, 1}), "14");
  EXPECT_EQ(h.at({3, 1}), "8");
  // The printed remark stays; the label column is never written.
  EXPECT_FALSE(h.contains({3, 4}));
  EXPECT_FALSE(h.contains({1, 0}));
  EXPECT_FALSE(h.contains({2, 2}));
}

TEST(FormDoldur, RepeatedLabelsMatchByOccurrence) {
  Sayfa sablon{{{"Grup", "Sayı"},
                {"5. Sınıf", nullptr},
                {"Erkek", nullptr},
                {"Kız", nullptr},
                {"6. Sınıf", nullptr},
                {"Erkek", nullptr},
                {"Kız", nullptr}}};
  // A row more at the top: positions are off by one.
  Sayfa cevap{{{"Grup", "Sayı"},
               {"Okul toplamı", 10.0},
               {"5. Sınıf", nullptr},
               {"Erkek", 1.0},
               {"Kız", 2.0},
               {"6. Sınıf", nullptr},
               {"Erkek", 3.0},
               {"Kız", 4.0}}};
  const std::vector<FormCevabi> cevaplar{{&cevap.analiz, ayni(2), {"1", "Ata", ""}, "a.xlsx"}};
  const auto h = hucreler(formDoldurHucreleri(sablon.analiz, cevaplar));
  EXPECT_EQ(h.at({2, 1}), "1");
  EXPECT_EQ(h.at({3, 1}), "2");
  EXPECT_EQ(h.at({5, 1}), "3");
  EXPECT_EQ(h.at({6, 1}), "4");
}

TEST(FormDoldur, RowLabelledFormTest) {
  Form f;
  EXPECT_TRUE(formDoldurmaUygun(f.sablon.analiz));
  // A filled list is no form: as many values as labels.
  Sayfa liste{{{"Ad", "Sınıf", "Puan"}, {"Ali", "5-A", 90.0}, {"Ayşe", "5-B", 85.0}}};
  EXPECT_FALSE(formDoldurmaUygun(liste.analiz));
  // Serial numbers do not count as a content column.
  Sayfa tekSutun{{{"S.No", "Sınıf"}, {1.0, "5. Sınıf"}, {2.0, "6. Sınıf"}}};
  EXPECT_FALSE(formDoldurmaUygun(tekSutun.analiz));
  // Labels in too few rows.
  Sayfa azEtiket{{{"Sınıf", "Sayı"}, {"5. Sınıf", nullptr}, {nullptr, nullptr}, {nullptr, "x"}, {nullptr, nullptr}}};
  EXPECT_FALSE(formDoldurmaUygun(azEtiket.analiz));
}

TEST(FormDoldur, SenderDetailGrid) {
  Form f;
  const FormTablosu tablo{&f.sablon.analiz, f.cevaplar};
  const auto aoa = okulEkAoa({&tablo, 1}, {"222", "başka ad", ""});
  ASSERT_EQ(aoa.size(), 5u);
  EXPECT_EQ(aoa[0].size(), 5u);
  EXPECT_EQ(aoa[0][1].metin, "Öğrenci Sayısı");
  EXPECT_EQ(aoa[1][0].metin, "5. Sınıf");
  EXPECT_EQ(aoa[1][1].metin, "3 öğrenci");
  EXPECT_EQ(aoa[1][3].metin, "Yok");
  EXPECT_EQ(aoa[3][1].sayi, 7.0);
  EXPECT_TRUE(aoa[4].empty());
  // Found by name when the code is unknown; nobody gives nothing.
  EXPECT_EQ(okulEkAoa({&tablo, 1}, {"", "Cumhuriyet", ""})[1][1].metin, "yok");
  EXPECT_TRUE(okulEkAoa({&tablo, 1}, {"999", "Yok Okul", ""}).empty());
}

}  // namespace
}  // namespace drv
