// In-file identification, the sender finder and the per-sheet split.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/analiz/analiz.hpp"
#include "app/analiz/karsilastir.hpp"
#include "app/analiz/kaynak_oku.hpp"
#include "app/analiz/sayfa_bol.hpp"
#include "app/gonderen/atama.hpp"
#include "app/gonderen/gonderen.hpp"
#include "app/metin/benzerlik.hpp"

namespace drv {
namespace {

std::vector<std::uint8_t> fikstur(const std::string& ad) {
  const std::string yol = std::string(LORVEK_FIXTURES_DIR) + "/engine/gonderen/" + ad;
  std::ifstream in(yol, std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture " + yol);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A read source with the analysis of one of its sheets; the analysis points
// into the source, so both stay where they were made.
struct Tablo {
  std::unique_ptr<Kaynak> kaynak;
  std::shared_ptr<const Analiz> analiz;

  const Analiz& operator*() const { return *analiz; }
  const Analiz* operator->() const { return analiz.get(); }
};

Tablo tablo(Kaynak k, std::size_t sayfa = 0) {
  Tablo t{std::make_unique<Kaynak>(std::move(k)), nullptr};
  t.analiz = analyzeSrc(*t.kaynak, t.kaynak->sayfalar.at(sayfa));
  return t;
}

// A sheet written as delimited text: rows by line feeds, cells by ';'.
Tablo csv(const std::string& metin) { return tablo(kaynakOku(lib::as_bytes(metin), "tablo.csv")); }

Tablo xlsx(const std::string& ad) {
  const auto bytes = fikstur(ad);
  return tablo(kaynakOku(bytes, ad));
}

std::optional<Tanima> tani(const Tablo& sablon, const Tablo& cevap, const GonderenListesi& liste) {
  return identify(*sablon, *cevap, compare(*sablon, *cevap, EslesmeHafizasi{}).map, liste);
}

std::optional<std::string> taninanAd(const Tablo& sablon, const Tablo& cevap, const GonderenListesi& liste) {
  const auto t = tani(sablon, cevap, liste);
  if (!t) return std::nullopt;
  return liste[t->gonderen].ad;
}

const std::string kBosForm = "Kurum Kodu;Okul Adı;Öğrenci Sayısı;Not\n";

GonderenListesi okullar() {
  return GonderenListesi({{"123456", "Atatürk İlkokulu 1", ""},
                          {"654321", "Atatürk İlkokulu 4", ""},
                          {"012345", "Gazi Ortaokulu", ""},
                          {"k7", "Fatih Anadolu Lisesi", ""},
                          {"777001", "Ahmet Yesevi Mesleki ve Teknik Anadolu Lisesi", ""},
                          {"777002", "Kaya İmam Hatip Lisesi", ""}});
}

TEST(Identify, CodeAndNameColumnsOfTheRows) {
  const Tablo sablon = csv(kBosForm);
  const auto liste = okullar();
  struct Durum {
    const char* satirlar;  // data rows under the blank form's header
    std::optional<std::string> beklenen;
  };
  const Durum durumlar[] = {
      // The code decides whatever the name says.
      {"654321;Atatürk İlkokulu 1;10;\n", "Atatürk İlkokulu 4"},
      // Leading zeros of a code do not matter.
      {"12345;;10;\n", "Gazi Ortaokulu"},
      {"0654321;;10;\n", "Atatürk İlkokulu 4"},
      // An unknown code falls to the name column of the same row.
      {"999999;Gazi Ortaokulu;10;\n", "Gazi Ortaokulu"},
      // A name typed into the code column needs 0.85.
      {"Gazi Ortaokul;;10;\n", "Gazi Ortaokulu"},
      {"Gazi Ortaok;;10;\n", std::nullopt},
      // The name column needs 0.75; a different number is never the sender.
      {";GAZİ ORTAOKULLARI;10;\n", "Gazi Ortaokulu"},
      {";Atatürk İlkokulu 3;10;\n", std::nullopt},
      {";ataturk ilkokulu 4;10;\n", "Atatürk İlkokulu 4"},
      // Rows are read from the top until one answers.
      {";Bilinmeyen Okul;10;\n;;5;\n;Gazi Ortaokulu;3;\n", "Gazi Ortaokulu"},
      // An all-digit text that is no code is not read as a name.
      {"111111;;10;\n", std::nullopt},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.satirlar);
    const Tablo cevap = csv(kBosForm + d.satirlar);
    EXPECT_EQ(taninanAd(sablon, cevap, liste), d.beklenen);
  }
  const Tablo cevap = csv(kBosForm + "654321;;1;\n");
  EXPECT_EQ(tani(sablon, cevap, liste)->yer, YER_SUTUN);
}

TEST(Identify, ColumnsFollowTheComparisonMap) {
  // The reply moved the name column to the end; only the map finds it.
  const Tablo sablon = csv(kBosForm);
  const Tablo cevap = csv("Not;Öğrenci Sayısı;Okul Adı\n;10;Gazi Ortaokulu\n");
  EXPECT_EQ(taninanAd(sablon, cevap, okullar()), "Gazi Ortaokulu");
  // Without a code or name column in the blank form only the title area counts.
  const Tablo sade = csv("Ad Soyad;Sınıf;Not\n");
  const Tablo sadeCevap = csv("Ad Soyad;Sınıf;Not\nGazi Ortaokulu;5;\n");
  EXPECT_FALSE(tani(sade, sadeCevap, okullar()));
}

TEST(Identify, TitleAreaCodesThenNames) {
  const Tablo sablon = csv(kBosForm);
  const auto liste = okullar();
  struct Durum {
    const char* baslik;  // rows above the header
    std::optional<std::string> beklenen;
  };
  const Durum durumlar[] = {
      // A listed code as a whole word of a title cell, leading zeros aside.
      {"654321\n", "Atatürk İlkokulu 4"},
      {"Kurum kodu: 654321\n", "Atatürk İlkokulu 4"},
      {"Okul Adı: Gazi Ortaokulu  Kurum Kodu: 654321\n", "Atatürk İlkokulu 4"},
      {"Kurum Kodu: 12345\n", "Gazi Ortaokulu"},
      {"1234\n", std::nullopt},
      {"Kod 6543210\n", std::nullopt},
      // Two listed codes decide nothing; the names then do.
      {"Kodlar: 123456 / 654321\nGazi Ortaokulu\n", "Gazi Ortaokulu"},
      // Automatic codes are never looked for.
      {"Sıra k7\n", std::nullopt},
      // Codes come before names, wherever they stand.
      {"Gazi Ortaokulu\n654321\n", "Atatürk İlkokulu 4"},
      // Names need 0.88.
      {"GAZİ ORTAOKULU\n", "Gazi Ortaokulu"},
      {"Gazi Ortaokulları\n", std::nullopt},
      // School abbreviations as whole tokens, any case, dots and a space optional.
      {"GAZİ O.O.\n", "Gazi Ortaokulu"},
      {"Gazi oo\n", "Gazi Ortaokulu"},
      {"Gazi O. O.\n", "Gazi Ortaokulu"},
      {"Fatih A.L.\n", "Fatih Anadolu Lisesi"},
      {"Fatih a.l\n", "Fatih Anadolu Lisesi"},
      {"Fatih AL\n", std::nullopt},  // the first dot is required
      {"AHMET YESEVİ MTAL\n", "Ahmet Yesevi Mesleki ve Teknik Anadolu Lisesi"},
      {"Ahmet Yesevi M.T.A.L.\n", "Ahmet Yesevi Mesleki ve Teknik Anadolu Lisesi"},
      {"Kaya İ.H.L.\n", "Kaya İmam Hatip Lisesi"},
      {"KAYA IHL\n", "Kaya İmam Hatip Lisesi"},
      {"Atatürk İ.O. 4\n", "Atatürk İlkokulu 4"},
      {"ATATÜRK IO 4\n", "Atatürk İlkokulu 4"},
      // Inside a word it is no abbreviation.
      {"Gazioo\n", std::nullopt},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.baslik);
    const Tablo cevap = csv(d.baslik + kBosForm + ";;10;\n");
    EXPECT_EQ(taninanAd(sablon, cevap, liste), d.beklenen);
  }
  const Tablo cevap = csv("Gazi Ortaokulu\n" + kBosForm);
  EXPECT_EQ(tani(sablon, cevap, liste)->yer, YER_BASLIK);
}

TEST(Identify, TitleNameMustLeadEveryOtherSender) {
  const Tablo sablon = csv(kBosForm);
  const Tablo cevap = csv("Yavuz Selim Ortaokulu\n" + kBosForm);
  // Two senders of the same name: neither leads by 0.05.
  const GonderenListesi ikiz({{"1", "Yavuz Selim Ortaokulu", ""}, {"2", "Yavuz Selim Ortaokulu", ""}});
  EXPECT_FALSE(tani(sablon, cevap, ikiz));
  // A close runner-up in another cell of the title counts against the leader.
  const GonderenListesi yakin({{"1", "Yavuz Selim Ortaokulu", ""}, {"2", "Yavuz Selim Ortaokulları", ""}});
  const Tablo ikiBaslik = csv("Yavuz Selim Ortaokulu\nYavuz Selim Ortaokulları\n" + kBosForm);
  EXPECT_FALSE(tani(sablon, ikiBaslik, yakin));
  EXPECT_EQ(taninanAd(sablon, cevap, yakin), "Yavuz Selim Ortaokulu");
}

// The shortcuts of the name search must give what adBenzer over every sender
// gives: the highest score at 0.75 or more, the first on ties.
TEST(Identify, NameSearchAgreesWithPlainAdBenzer) {
  const std::vector<std::string> adlar = {
      "Atatürk İlkokulu", "Atatürk Ortaokulu", "Atatürk Lisesi", "Gazi İlkokulu", "Gazi Ortaokulu",
      "Cumhuriyet İlkokulu", "Cumhuriyet Lisesi", "Ankara İl Milli Eğitim Müdürlüğü", "Ankara",
      "Çankaya İlçe Milli Eğitim Müdürlüğü", "Çankaya Kaymakamlığı", "75. Yıl İlkokulu", "76. Yıl İlkokulu",
      "Fatih Sultan Mehmet Anadolu Lisesi", "Mehmet Akif Ersoy Ortaokulu", "Ali Rıza Ortaokulu",
      "Ali Rıza İlkokulu", "Yunus Emre İlkokulu", "Yunus Emre Ortaokulu", "Spor Lisesi"};
  std::vector<Gonderen> gonderenler;
  for (std::size_t i = 0; i < adlar.size(); ++i) {
    gonderenler.push_back({std::to_string(100000 + i), adlar[i], ""});
  }
  const GonderenListesi liste(gonderenler);
  const std::vector<std::string> sorular = {
      "Ataturk Ilkokulu", "ATATÜRK ORTA OKULU", "Gazi Ilk Okulu", "Cumhuriyet", "Ankara Valiliği", "Çankaya",
      "Çankaya MEM", "75 Yıl İlkokulu", "77. Yıl İlkokulu", "Fatih Sultan Mehmet AL", "Mehmet Akif Ortaokulu",
      "Ali Riza Ortaokulu", "Yunus Emre", "Spor Lisesi Müdürlüğü", "Ankara İl Müdürlüğü", "Konya"};
  const Tablo sablon = csv("Okul Adı;Sayı;Not\n");
  for (const auto& soru : sorular) {
    SCOPED_TRACE(soru);
    std::optional<std::size_t> beklenen;
    double en = 0;
    for (std::size_t i = 0; i < adlar.size(); ++i) {
      const double p = adBenzer(soru, adlar[i]);
      if (p >= 0.75 && p > en) {
        beklenen = i;
        en = p;
      }
    }
    const Tablo cevap = csv("Okul Adı;Sayı;Not\n" + soru + ";1;\n");
    const auto t = tani(sablon, cevap, liste);
    EXPECT_EQ(t ? std::optional<std::size_t>(t->gonderen) : std::nullopt, beklenen);
  }
}

// --- Sender finder ------------------------------------------------------------

std::optional<Bulgu> bul(const Tablo& sablon, const Tablo& cevap, std::string_view dosyaAdi = "x.xlsx",
                         KurumBulSecenegi secenek = {}) {
  return kurumBul(&*sablon, &*cevap, dosyaAdi, secenek);
}

TEST(KurumBul, NamesInTheTitleRows) {
  // With a blank form whose title holds the label, and one without a title.
  const Tablo sablonlar[] = {xlsx("bos_form.xlsx"), csv("S.No;Adı Soyadı;Sınıfı;Not\n")};
  struct Durum {
    const char* dosya;
    const char* ad;
  };
  const Durum durumlar[] = {
      {"baslik_kaymakamlik.xlsx", "ÇANKAYA KAYMAKAMLIĞI Atatürk Ortaokulu"},
      {"etiketli_deger.xlsx", "Cumhuriyet İlkokulu"},
      {"etiket_yan_hucre.xlsx", "Cumhuriyet İlkokulu"},
      // A merged label copies itself into the next cell; the school is after it.
      {"etiket_birlesik_hucre.xlsx", "Cumhuriyet İlkokulu"},
  };
  for (const auto& sablon : sablonlar) {
    for (const auto& d : durumlar) {
      SCOPED_TRACE(d.dosya);
      const auto b = bul(sablon, xlsx(d.dosya), "Gazi_Ortaokulu.xlsx");
      ASSERT_TRUE(b);
      EXPECT_EQ(b->ad, d.ad);
      EXPECT_EQ(b->yer, YER_BASLIK);
      EXPECT_TRUE(b->emin);
    }
  }
}

TEST(KurumBul, UnfilledCopyOfTheBlankFormFindsNothing) {
  const Tablo sablon = xlsx("bos_form.xlsx");
  EXPECT_FALSE(bul(sablon, xlsx("bos_form.xlsx"), "form.xlsx"));
  // Its title line names an institution: the same line in a reply is no finding.
  const Tablo kurumlu = csv("Atatürk Ortaokulu Müdürlüğü Bilgi Formu\nS.No;Ad Soyad;Sınıf\n");
  const Tablo cevap = csv("Atatürk Ortaokulu Müdürlüğü Bilgi Formu\nS.No;Ad Soyad;Sınıf\n1;Ali;5\n");
  EXPECT_FALSE(bul(kurumlu, cevap, "", {false, true}));
  // Without the blank form the same line is a finding.
  const auto b = kurumBul(nullptr, &*cevap, "", {false, true});
  ASSERT_TRUE(b);
  EXPECT_EQ(b->ad, "Atatürk Ortaokulu");
}

TEST(KurumBul, LabelledValues) {
  const Tablo sablon = csv("S.No;Ad Soyad;Sınıf\n");
  struct Durum {
    const char* baslik;
    std::optional<std::string> ad;
  };
  const Durum durumlar[] = {
      {"Okul Adı: Gazi İlkokulu\n", "Gazi İlkokulu"},
      {"KURUMADI = Gazi İlkokulu\n", "Gazi İlkokulu"},
      {"Birim - Destek Hizmetleri\n", "Destek Hizmetleri"},
      {"Gönderen Adı：Gazi İlkokulu\n", "Gazi İlkokulu"},
      {"Okul Adı:;Gazi İlkokulu\n", "Gazi İlkokulu"},
      {"Gönderen;Gazi İlkokulu\n", "Gazi İlkokulu"},
      // Too short, or a placeholder for a name, is no value.
      {"Okul Adı: G\n", std::nullopt},
      {"Okul Adı: .........\n", std::nullopt},
      {"Okul Adı;\n", std::nullopt},
      // Other labels are not the sender's.
      {"Öğretmen Adı: Ayşe Kaya\n", std::nullopt},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.baslik);
    const auto b = bul(sablon, csv(d.baslik + std::string("S.No;Ad Soyad;Sınıf\n1;Ali;5\n")), "",
                       {false, true});
    EXPECT_EQ(b ? std::optional<std::string>(b->ad) : std::nullopt, d.ad);
  }
}

TEST(KurumBul, SenderColumn) {
  const Tablo sablon = csv("S.No;Okul Adı;Öğrenci Sayısı\n");
  struct Durum {
    const char* tablo;
    std::optional<std::string> ad;
    bool emin;
  };
  const Durum durumlar[] = {
      {"S.No;Okul Adı;Öğrenci Sayısı\n1;Gazi İlkokulu;5\n2;Gazi İlkokulu;6\n;TOPLAM;11\n", "Gazi İlkokulu", true},
      // The most frequent value, the first seen on ties.
      {"S.No;Okul Adı;Sayı\n1;Gazi;5\n2;Fatih;6\n3;Fatih;1\n", "Fatih", false},
      {"S.No;Okul Adı;Sayı\n1;Gazi;5\n2;Fatih;6\n", "Gazi", false},
      // Numbers do not count; the first column of the right words is used.
      {"S.No;Kurum;Okul Adı\n1;123;Gazi\n2;Fatih Lisesi;Gazi\n", "Fatih Lisesi", true},
      // A column about pupils or codes is not the sender's.
      {"S.No;Okul No;Öğrenci Okulu;Sayı\n1;Gazi;Fatih;5\n", std::nullopt, false},
      // The column of "okul adi" when no column has the plain words.
      {"S.No;Okul Adı ve No;Sayı\n1;Gazi İlkokulu;5\n", "Gazi İlkokulu", true},
      // A finding "label: name" keeps the name.
      {"S.No;Okul Adı;Sayı\n1;Okul: Gazi İlkokulu;5\n", "Gazi İlkokulu", true},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.tablo);
    const auto b = bul(sablon, csv(d.tablo), "", {false, true});
    EXPECT_EQ(b ? std::optional<std::string>(b->ad) : std::nullopt, d.ad);
    if (b) {
      EXPECT_EQ(b->yer, YER_SUTUN);
      EXPECT_EQ(b->emin, d.emin);
    }
  }
}

TEST(KurumBul, BlankFormTextsAreNoFindings) {
  // A pre-filled blank form lists schools; those texts are not the sender,
  // unless the blank form is the first sample file.
  const Tablo sablon = csv("S.No;Okul Adı;Sayı\n1;Gazi İlkokulu;\n");
  const Tablo cevap = csv("S.No;Okul Adı;Sayı\n1;Gazi İlkokulu;5\n");
  EXPECT_FALSE(bul(sablon, cevap, "", {false, true}));
  const auto b = bul(sablon, cevap, "", {true, true});
  ASSERT_TRUE(b);
  EXPECT_EQ(b->ad, "Gazi İlkokulu");
  // A labelled value is held only against the blank form's title texts.
  const Tablo etiketli = csv("Okul Adı: Gazi İlkokulu\nS.No;Okul Adı;Sayı\n1;Gazi İlkokulu;5\n");
  const auto e = bul(sablon, etiketli, "", {false, true});
  ASSERT_TRUE(e);
  EXPECT_EQ(e->yer, YER_BASLIK);
}

TEST(KurumBul, FileNameIsTheLastStep) {
  const Tablo sablon = csv("S.No;Ad Soyad;Sınıf\n");
  const Tablo cevap = csv("S.No;Ad Soyad;Sınıf\n1;Ali;5\n");
  struct Durum {
    const char* dosya;
    std::optional<std::string> ad;
    bool emin;
  };
  const Durum durumlar[] = {
      {"Spor_Salonu_cevabı.xlsx", "Spor Salonu", false},
      {"Yeni_Form_Cevap (2) 12.10.2025.xlsx", std::nullopt, false},
      {"Cumhuriyet_İlkokulu_Müdürlüğü_2025.xlsx", "Cumhuriyet İlkokulu", true},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.dosya);
    const auto b = bul(sablon, cevap, d.dosya);
    EXPECT_EQ(b ? std::optional<std::string>(b->ad) : std::nullopt, d.ad);
    if (b) {
      EXPECT_EQ(b->yer, YER_DOSYA_ADI);
      EXPECT_EQ(b->emin, d.emin);
    }
  }
  // Left out for the split, and without a reply analysis it is all there is.
  EXPECT_FALSE(bul(sablon, cevap, "Spor_Salonu.xlsx", {false, true}));
  const auto b = kurumBul(nullptr, nullptr, "Spor_Salonu.xlsx");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->ad, "Spor Salonu");
}

// --- Per-sheet split ----------------------------------------------------------

std::optional<std::size_t> birlesikBul(const Kaynak& k) {
  for (std::size_t i = 0; i < k.sayfalar.size(); ++i) {
    if (k.sayfalar[i].birlesik) return i;
  }
  return std::nullopt;
}

// The combined sheet of a read workbook; when reading made none, a stand-in
// that gathers every sheet (only its marks matter to the split).
std::size_t birlesikSayfa(Kaynak& k) {
  if (const auto i = birlesikBul(k)) return *i;
  sayfaBirlestir(k);
  if (const auto i = birlesikBul(k)) return *i;
  SayfaKaynak b = k.sayfalar.at(0);
  b.ad = "Tüm sayfalar";
  b.birlesik = true;
  for (std::size_t i = 0; i < k.sayfalar.size(); ++i) b.kaynaklar.push_back(i);
  k.sayfalar.push_back(std::move(b));
  return k.sayfalar.size() - 1;
}

struct Bolunen {
  Kaynak kaynak;
  std::size_t secilen = 0;
};

Bolunen okunmus(const std::string& ad) {
  const auto bytes = fikstur(ad);
  Bolunen b{kaynakOku(bytes, ad)};
  b.secilen = birlesikSayfa(b.kaynak);
  return b;
}

TEST(SayfaBol, OneReplyPerSchoolSheet) {
  const Tablo sablon = xlsx("bos_form.xlsx");
  const Bolunen b = okunmus("okul_sayfalari.xlsx");
  const GonderenListesi liste({{"1", "Atatürk Ortaokulu", ""}, {"2", "Cumhuriyet İlkokulu", ""}});
  const auto parcalar = sayfaBol(b.kaynak, b.secilen, *sablon, {}, "Dosya Bulgusu", &liste, {});
  ASSERT_EQ(parcalar.size(), 3u);
  const char* const adlar[] = {"Cumhuriyet İlkokulu", "Atatürk Ortaokulu", "Fatih Lisesi"};
  const std::optional<std::size_t> gonderenler[] = {1, 0, std::nullopt};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto& p = parcalar[i];
    EXPECT_EQ(b.kaynak.sayfalar[p.sayfa].ad, "Sayfa" + std::to_string(i + 1));
    EXPECT_EQ(p.bulgu, adlar[i]);
    EXPECT_EQ(p.yer, YER_BASLIK);
    EXPECT_EQ(p.gonderen, gonderenler[i]);
    ASSERT_TRUE(p.analiz);
    EXPECT_EQ(p.analiz->h, 1u);
    EXPECT_EQ(p.harita.size(), 4u);  // every blank-form column found on the sheet
  }
  // Without a list the findings stand alone.
  const auto listesiz = sayfaBol(b.kaynak, b.secilen, *sablon, {}, "", nullptr, {});
  ASSERT_EQ(listesiz.size(), 3u);
  EXPECT_FALSE(listesiz[0].gonderen);
}

TEST(SayfaBol, StaysWhole) {
  const Tablo sablon = xlsx("bos_form.xlsx");
  // The same school on both sheets (keyed as the list match keys names).
  const Bolunen ayni = okunmus("ayni_okul_sayfalari.xlsx");
  EXPECT_TRUE(sayfaBol(ayni.kaynak, ayni.secilen, *sablon, {}, "", nullptr, {}).empty());
  // A sheet that is not the combined one.
  Bolunen b = okunmus("okul_sayfalari.xlsx");
  EXPECT_TRUE(sayfaBol(b.kaynak, 0, *sablon, {}, "", nullptr, {}).empty());
  EXPECT_TRUE(sayfaBol(b.kaynak, 99, *sablon, {}, "", nullptr, {}).empty());
  // One included sheet that cannot be analysed keeps the whole reply.
  lib::workbook::GridBuilder izgara(16);
  izgara.set(0, 0, lib::workbook::Cell::of_number(1));
  SayfaKaynak tek;
  tek.ad = "Tek";
  tek.aoa = izgara.build().grid;
  b.kaynak.sayfalar.push_back(std::move(tek));
  auto& birlesik = b.kaynak.sayfalar[b.secilen];
  birlesik.kaynaklar.push_back(b.kaynak.sayfalar.size() - 1);
  EXPECT_TRUE(sayfaBol(b.kaynak, b.secilen, *sablon, {}, "", nullptr, {}).empty());
}

TEST(SayfaBol, SheetWithoutFindingTakesTheReplyFinding) {
  const Tablo sablon = xlsx("bos_form.xlsx");
  const Bolunen b = okunmus("adsiz_sayfali.xlsx");
  const GonderenListesi liste({{"1", "Atatürk Ortaokulu", ""}, {"2", "Gazi İlkokulu", ""}});
  const auto parcalar = sayfaBol(b.kaynak, b.secilen, *sablon, {}, "Gazi İlkokulu", &liste, {});
  ASSERT_EQ(parcalar.size(), 3u);
  EXPECT_EQ(parcalar[1].gonderen, 0u);
  // The reply's finding names the part, but only a sheet's own finding picks its sender.
  EXPECT_EQ(parcalar[2].bulgu, "Gazi İlkokulu");
  EXPECT_FALSE(parcalar[2].gonderen);
  EXPECT_EQ(parcalar[2].analiz->h, 0u);
}

}  // namespace
}  // namespace drv
