// A reply's one title cell holding the school's name and code with labels,
// as schools type it into the merged cell above the table.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/analiz/analiz.hpp"
#include "app/analiz/karsilastir.hpp"
#include "app/analiz/kaynak_oku.hpp"
#include "app/gonderen/atama.hpp"
#include "app/gonderen/etiketli_hucre.hpp"
#include "app/gonderen/gonderen.hpp"
#include "tests/lib/fixtures.hpp"

namespace drv {
namespace {

// Keeps a read workbook together with one of its sheets. sayfa points into the workbook that
// kaynak owns, and because that workbook lives on the heap the pointer stays valid when an Okunan
// is moved or returned. It must not outlive the struct.
struct Okunan {
  std::unique_ptr<Kaynak> kaynak;
  std::shared_ptr<const Analiz> analiz;
  const SayfaKaynak* sayfa = nullptr;
};

// Reads a fixture and analyses one sheet, the first one if no name is given. A name that is not
// found throws, so a renamed sheet fails the test instead of passing on the wrong data.
Okunan oku(const std::string& yol, std::string_view sayfaAdi = {}) {
  Okunan o{std::make_unique<Kaynak>(kaynakOku(fixtures::bytes("../" + yol), yol)), nullptr, nullptr};
  for (const SayfaKaynak& s : o.kaynak->sayfalar) {
    if (sayfaAdi.empty() || s.ad == sayfaAdi) {
      o.sayfa = &s;
      break;
    }
  }
  if (!o.sayfa) throw std::runtime_error("no sheet " + std::string(sayfaAdi));
  o.analiz = analyzeSrc(*o.kaynak, *o.sayfa);
  return o;
}

// The same title typed in five ways: name or code first, one or two spaces between them, and the
// code in a cell of its own. That last sheet gets a different expectation for the finder.
constexpr std::string_view SAYFALAR[] = {"ad_once", "ad_once_iki_bosluk", "kod_once", "kod_once_iki_bosluk",
                                         "kod_ayri_hucre"};

// The empty form is read on first use and then shared by the tests, which only read it.
const Okunan& sablon() {
  static const Okunan s = oku("engine/gonderen/bos_form.xlsx");
  return s;
}

// Takes the same path as a real reply: columns are matched against the form first, then the sender
// is assigned with that map. The matching memory is empty, so nothing learned earlier can help,
// and the file name holds no school name, so the answer has to come from the sheet.
Atama ata(const Okunan& cevap, const GonderenListesi& liste) {
  const auto harita = compare(*sablon().analiz, *cevap.analiz, EslesmeHafizasi{}).map;
  return gonderenAta(*sablon().analiz, *cevap.sayfa, *cevap.analiz, harita, "cevap.xlsx", liste);
}

TEST(EtiketliBaslik, TheFinderCutsEachValueAtTheNextLabel) {
  for (const std::string_view sayfa : SAYFALAR) {
    SCOPED_TRACE(sayfa);
    const Okunan cevap = oku("gonderen/iki_etiketli_basliklar.xlsx", sayfa);
    const auto b = kurumBul(*sablon().analiz, *cevap.analiz, "cevap.xlsx");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->ad, "ATATÜRK İLKOKULU");
    EXPECT_EQ(b->yer, YER_BASLIK);
    // A code in its own cell is not part of the title text, so the finder leaves it empty there.
    EXPECT_EQ(b->kod, sayfa == "kod_ayri_hucre" ? "" : "701001");
  }
}

TEST(EtiketliBaslik, TheListedCodeInTheTitleNamesTheSender) {
  // The listed name differs from the title's: only the code can tell.
  const GonderenListesi liste({{"701002", "Atatürk Ortaokulu", "ortaokul"},
                               {"701001", "Atatürk İlkokulu Müdürlüğü (Merkez)", "ilkokul"},
                               {"701003", "Gazi İlkokulu", "ilkokul"}});
  // Index 1 carries code 701001. The entry before it has a similar name and would be a tempting
  // wrong answer. The sheet with the separate code cell must reach the same sender.
  for (const std::string_view sayfa : SAYFALAR) {
    SCOPED_TRACE(sayfa);
    const Atama a = ata(oku("gonderen/iki_etiketli_basliklar.xlsx", sayfa), liste);
    ASSERT_TRUE(a.gonderen);
    EXPECT_EQ(*a.gonderen, 1u);
    EXPECT_EQ(a.yer, YER_BASLIK);
  }
}

TEST(EtiketliBaslik, WithoutTheCodeInTheListTheNameStillMatches) {
  // An older list with other codes: the name, no longer "701001", matches.
  const GonderenListesi liste({{"k1", "Atatürk Ortaokulu", ""}, {"k2", "Atatürk İlkokulu", ""}});
  // Neither listed code occurs in the title, so the name has to separate İlkokulu from Ortaokulu.
  // Had the code been left in the name, it would disturb that comparison.
  for (const std::string_view sayfa : SAYFALAR) {
    SCOPED_TRACE(sayfa);
    const Atama a = ata(oku("gonderen/iki_etiketli_basliklar.xlsx", sayfa), liste);
    ASSERT_TRUE(a.gonderen);
    EXPECT_EQ(*a.gonderen, 1u);
  }
}

TEST(EtiketliBaslik, LabelledCells) {
  struct Durum {
    const char* metin;
    bool adEtiketi;
    const char* ad;
    const char* kod;
  };
  // A label needs a separator after it: a colon, an equals sign or a hyphen, the wide colon
  // included. A value runs until the next label that has one, even a label whose own value is not
  // wanted, such as Tarih. adEtiketi tells whether a name label was found, so a cell with only a
  // code has a kod but no ad.
  const Durum durumlar[] = {
      {"Okul Adı: Gazi İlkokulu", true, "Gazi İlkokulu", ""},
      {"Okul Adı:Gazi İlkokulu, Kurum Kodu:701001", true, "Gazi İlkokulu", "701001"},
      {"İlçe: Çankaya  Okul Adı: Gazi İlkokulu  Tarih: 12.10.2025", true, "Gazi İlkokulu", ""},
      {"Kurum Kodu = 701001 | Kurum Adı = Gazi İlkokulu", true, "Gazi İlkokulu", "701001"},
      {"Okul Adı：Gazi İlkokulu　Okul Kodu：701001", true, "Gazi İlkokulu", "701001"},
      {"Birim - Destek Hizmetleri", true, "Destek Hizmetleri", ""},
      // A hyphen inside a name ends nothing; one after a space ends the value.
      {"Okul Adı: Tarih-Kültür Ortaokulu", true, "Tarih-Kültür Ortaokulu", ""},
      {"Okul Adı: Gazi İlkokulu Tel - 0312 000 00 00", true, "Gazi İlkokulu", ""},
      // Label words inside a name without a separator are the name.
      {"Okul Adı: Kurum Ortaokulu İl Merkezi", true, "Kurum Ortaokulu İl Merkezi", ""},
      // The cell must begin with a label.
      {"T.C. Çankaya Kaymakamlığı Okul Adı: Gazi İlkokulu", false, "", ""},
      {"Öğretmen Adı: Ayşe Kaya", false, "", ""},
      {"Kurum Kodu: 701001", false, "", "701001"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.metin);
    const EtiketliHucre h = etiketliHucre(d.metin);
    EXPECT_EQ(h.adEtiketi, d.adEtiketi);
    EXPECT_EQ(h.ad, d.ad);
    EXPECT_EQ(h.kod, d.kod);
  }
}

}  // namespace
}  // namespace drv
