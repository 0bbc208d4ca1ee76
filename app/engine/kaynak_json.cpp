/*
 * Turns a loaded source into one JSON text: its kind, then its sheets in order. A single writer is
 * passed down from the document to sheets, cells and paragraphs, so each helper must close what it
 * opens and leave the writer ready for the next key or value.
 */
#include "app/engine/kaynak_json.hpp"

#include "lib/json/writer.hpp"

namespace drv {

namespace {

void hucreYaz(lib::json::Writer& w, const Deger& d) {
  switch (d.tur()) {
    case Deger::Tur::sayi: w.value(d.sayi()); break;
    case Deger::Tur::metin: w.value(d.metin()); break;
    case Deger::Tur::mantiksal: w.value(d.mantik()); break;
    // A blank is written as null rather than skipped, so later cells keep their column index.
    case Deger::Tur::bos: w.null(); break;
  }
}

void paragraflarYaz(lib::json::Writer& w, const std::vector<ParagrafOgesi>& paragraflar) {
  w.begin_array();
  for (const auto& p : paragraflar) {
    w.begin_object().key("xml").value(p.xml).key("text").value(p.text).end_object();
  }
  w.end_array();
}

void sayfaYaz(lib::json::Writer& w, const Kaynak& kaynak, const SayfaKaynak& sayfa) {
  w.begin_object().key("ad").value(sayfa.ad);
  w.key("aoa").begin_array();
  for (std::size_t r = 0; r < sayfa.aoa.row_count(); ++r) {
    w.begin_array();
    // Stored cells are resolved through the source first, because hucreYaz picks the JSON type
    // from the resulting Deger.
    for (const auto& hucre : sayfa.aoa.row(r)) hucreYaz(w, kaynak.deger(hucre));
    w.end_array();
  }
  w.end_array();
  w.key("merges").begin_array();
  // Corners are written as start and end: a merge of rows 2 to 3 in column 0 gives s with r 2, c 0
  // and e with r 3, c 0.
  for (const auto& m : sayfa.merges) {
    w.begin_object();
    w.key("s").begin_object().key("r").value(m.first_row).key("c").value(m.first_column).end_object();
    w.key("e").begin_object().key("r").value(m.last_row).key("c").value(m.last_column).end_object();
    w.end_object();
  }
  w.end_array();
  // Readers must check "tur" first, since the paragraph keys exist only for docx and the gen, kok
  // and gizli keys only otherwise.
  if (kaynak.tur == KaynakTuru::docx) {
    w.key("ustP");
    paragraflarYaz(w, sayfa.ustP);
    w.key("altP");
    paragraflarYaz(w, sayfa.altP);
  } else {
    w.key("gen").begin_array();
    for (const auto& g : sayfa.gen) {
      if (g) {
        w.value(*g);
      } else {
        // Null holds the place of an unset entry so the array index stays aligned.
        w.null();
      }
    }
    w.end_array();
    w.key("kok").begin_object().key("r").value(sayfa.kokSatir).key("c").value(sayfa.kokSutun).end_object();
    // Flags are written only when true; a missing key means false.
    if (sayfa.gorunurluk != lib::workbook::Visibility::visible) w.key("gizli").value(true);
  }
  if (sayfa.birlesik) {
    w.key("birlesik").value(true).key("kaynaklar").begin_array();
    // These are positions in the "sayfalar" array, which holds because kaynakJson writes every
    // sheet in its original order.
    for (const std::size_t i : sayfa.kaynaklar) w.value(static_cast<double>(i));
    w.end_array().key("W").value(sayfa.W).key("ekstraSayisi").value(sayfa.ekstraSayisi);
  }
  if (sayfa.yanYana) w.key("_yanYana").value(true).key("_kaynakAd").value(sayfa.kaynakAd);
  w.end_object();
}

}  // namespace

std::string kaynakJson(const Kaynak& kaynak) {
  lib::json::Writer w;
  w.begin_object().key("tur").value(kaynak.tur == KaynakTuru::docx ? "docx" : "xlsx");
  w.key("sayfalar").begin_array();
  for (const auto& sayfa : kaynak.sayfalar) sayfaYaz(w, kaynak, sayfa);
  w.end_array().end_object();
  return w.take();
}

}  // namespace drv
