#include "app/birlestirme/sablon_guncelle.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/metin/norm.hpp"

namespace drv {
namespace {

Analiz sutunlar(std::initializer_list<const char*> adlar, std::uint32_t ilk = 0) {
  Analiz a;
  std::uint32_t c = ilk;
  for (const char* ad : adlar) a.cols.push_back({c++, ad, norm(ad)});
  return a;
}

const EslesmeHafizasi bosHafiza;

std::string yaz(const std::optional<Yerlesim>& y) { return y ? lib::json::stringify(yerlesimJson(*y)) : "null"; }

TEST(SablonGuncelle, GainedColumnKeepsOrderAndNamesAndIsAppended) {
  const Analiz eski = sutunlar({"Okul Adı", "Öğrenci", "Öğretmen"});
  // The new form starts one column further right and gains "Derslik".
  const Analiz yeni = sutunlar({"Okul Adı", "Öğrenci", "Derslik", "Öğretmen"}, 1);
  const Yerlesim y{{2, "Öğretmen sayısı"}, {std::nullopt, "Açıklama"}, {0, std::nullopt}, {1, std::nullopt}};

  const auto g = sablonGuncelle(eski, yeni, y, {}, bosHafiza);
  EXPECT_EQ(yaz(g.yerlesim), R"([{"t":4,"ad":"Öğretmen sayısı"},{"ad":"Açıklama"},{"t":1},{"t":2},{"t":3}])");
  EXPECT_EQ(g.eskiYeni, (SutunHaritasi{{0, 1}, {1, 2}, {2, 4}}));
  EXPECT_EQ(g.gunluk,
            (std::vector<std::string>{"Şablon güncellendi: 3 → 4 sütun; düzen, sıra ve elle eşlemeler korundu.",
                                      "Yeni sütun sona eklendi: \"Derslik\""}));
}

TEST(SablonGuncelle, LostColumnStaysAsAnEmptyAddedColumn) {
  const Analiz eski = sutunlar({"Okul Adı", "Kız", "Erkek"});
  const Analiz yeni = sutunlar({"Okul Adı", "Erkek"});
  const Yerlesim y{{0, std::nullopt}, {1, std::nullopt}, {2, "Erkek öğrenci"}};
  const auto g = sablonGuncelle(eski, yeni, y, {}, bosHafiza);
  EXPECT_EQ(yaz(g.yerlesim), R"([{"t":0},{"ad":"Kız"},{"t":1,"ad":"Erkek öğrenci"}])");
  ASSERT_EQ(g.gunluk.size(), 2u);
  EXPECT_EQ(g.gunluk[1], "Yeni şablonda \"Kız\" sütunu yok; boş eklenmiş sütun olarak korundu.");
}

TEST(SablonGuncelle, Correspondence) {
  struct {
    const char* ad;
    Analiz eski, yeni;
    SutunHaritasi beklenen;
  } const durumlar[] = {
      // Repeated names pair by occurrence, wherever they moved.
      {"tekrar", sutunlar({"Ad", "Sayı", "Ad"}), sutunlar({"Ad", "Ad", "Sayı"}), {{0, 0}, {1, 2}, {2, 1}}},
      // A near name (sim 0.8 or more) pairs; a far one does not.
      {"benzer", sutunlar({"Öğrenci Sayısı", "Adres"}), sutunlar({"Öğrenci Sayıları", "Telefon"}), {{0, 0}}},
      // An exact name wins over an earlier near one.
      {"tam", sutunlar({"Ad Soyadı", "Ad Soyad"}), sutunlar({"Ad Soyad"}), {{1, 0}}},
      // The best near name, not the first.
      {"en iyi", sutunlar({"Ogrenci sayilari"}), sutunlar({"Ogrenci sayimi", "Ogrenci sayilar"}), {{0, 1}}},
  };
  for (const auto& d : durumlar) {
    EXPECT_EQ(sablonGuncelle(d.eski, d.yeni, std::nullopt, {}, bosHafiza).eskiYeni, d.beklenen) << d.ad;
  }
}

TEST(SablonGuncelle, WithoutAStoredLayoutNoneIsMade) {
  const auto g = sablonGuncelle(sutunlar({"A", "B"}), sutunlar({"B", "C"}), std::nullopt, {}, bosHafiza);
  EXPECT_FALSE(g.yerlesim);
  EXPECT_EQ(g.gunluk.size(), 1u);
}

TEST(SablonGuncelle, ReplyMapsAreCarriedOverAndCompleted) {
  const Analiz eski = sutunlar({"Okul Adı", "Öğrenci", "Not"});
  const Analiz yeni = sutunlar({"Okul Adı", "Öğrenci", "Derslik", "Şube"}, 1);
  const Analiz cevapAn = sutunlar({"Okul Adı", "Öğrenci", "Derslik", "Şube", "Not"});

  GuncellenecekCevap cevaplar[] = {
      // A hand-made map: "Öğrenci" taken from the file's "Derslik" column,
      // "Okul Adı" left unmapped, "Not" mapped (it leaves the form).
      {{{1, 2}, {2, 4}}, &cevapAn},
      // Without an analysis only the carry-over happens.
      {{{0, 0}, {1, 1}}, nullptr},
  };
  sablonGuncelle(eski, yeni, std::nullopt, cevaplar, bosHafiza);
  // "Derslik" would be file column 2, but that one is taken: only "Şube" is
  // added; the hand-unmapped "Okul Adı" stays unmapped.
  EXPECT_EQ(cevaplar[0].map, (SutunHaritasi{{2, 2}, {4, 3}}));
  EXPECT_EQ(cevaplar[1].map, (SutunHaritasi{{1, 0}, {2, 1}}));
}

}  // namespace
}  // namespace drv
