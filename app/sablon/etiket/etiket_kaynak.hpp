#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/analiz/analiz.hpp"
#include "app/okuma/kaynak.hpp"
#include "app/sablon/etiket/etiket_rol.hpp"

namespace drv {

// The list columns the user chose once, by normalised heading: "ad",
// "birim" or "gorev" (the matching memory's `rol`).
using EtiketSutunHafizasi = std::unordered_map<std::string, std::string>;

// The columns of a staff list (grid columns). A list that keeps the
// surname in a column of its own names it in `soyad`; the name is then
// both joined.
struct EtiketSutunlari {
  std::uint32_t ad = 0;
  std::optional<std::uint32_t> soyad;
  std::optional<std::uint32_t> birim;
  std::uint32_t gorev = 0;
  bool hafizadan = false;  // taken from the columns the user chose
};

// The name, unit and task columns of an analysed list: the remembered
// columns when they give a name and a task, else the best-scoring heading
// for each role. Nothing without a name or a task column.
std::optional<EtiketSutunlari> etiketKaynakSutun(const Analiz& analiz, const EtiketSutunHafizasi& hafiza = {});

// A person of the list and the text their box receives.
struct EtiketKisi {
  std::string rol;
  std::string ad;
  std::string birim;
  std::string gorev;
  std::string yazi;  // unit + " " + name, or the name alone
  std::size_t satir = 0;
};

struct EtiketKaynakSecenegi {
  const EtiketUnvanlari* unvanlar = nullptr;  // none: the built-in titles only
  EtiketSutunHafizasi hafiza;
};

// What a list sheet gives. Without people, `uyari` may say why; the
// counts tell a reader what the rows held.
struct EtiketKaynakSonucu {
  std::vector<EtiketKisi> kisiler;
  std::shared_ptr<const Analiz> an;
  std::optional<EtiketSutunlari> sut;
  std::string uyari;
  std::size_t doluSatir = 0;    // data rows with a name or a task
  std::size_t unvansiz = 0;     // of these, rows whose task names no title
  std::string ilkUnvansiz;      // the first such task
};

inline constexpr std::string_view ETIKET_ANALIZ_YOK = "Kaynak analiz edilemedi";
inline constexpr std::string_view ETIKET_SUTUN_YOK = "Kaynakta Ad / Görev sütunları bulunamadı";

// The default sheet of a source (sayfaSec) unless it holds labelled boxes
// (in two columns or more: a list's titles fill one task column): then the
// first sheet without such boxes that has a row of at least two texts, as a
// workbook holding a boxed form beside its staff list is read for the list.
// The first choice stands when there is none or the test fails.
std::size_t etiketKaynakSayfasi(const Kaynak& kaynak, const EtiketUnvanlari& unvanlar);

// The people of one sheet: every data row with a name and a task that
// names a title (a row without a name has nobody to write).
EtiketKaynakSonucu etiketKaynakKisiler(const Kaynak& kaynak, const SayfaKaynak& sayfa,
                                       const EtiketKaynakSecenegi& secenek);

}  // namespace drv
