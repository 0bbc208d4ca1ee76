#include <algorithm>
#include <optional>

#include "app/sablon/kaydirma.hpp"
#include "app/sablon/xml_ogeleri.hpp"
#include "app/sablon/yazim_baglami.hpp"

namespace drv {

namespace {

// A row's formatting as the banding and closing-row tests compare it: its
// cells' styles, then its height.
std::string imza(const pugi::xml_node& satir) {
  std::string out;
  for (pugi::xml_node c = xo::cocuk(satir, "c"); c; c = xo::sonraki(c, "c")) {
    const pugi::xml_attribute s = c.attribute("s");
    out += s ? s.value() : "0";
    out += ',';
  }
  if (satir) {
    out += '|';
    out += satir.attribute("ht").value();
  }
  return out;
}

// The smallest p in 1..3 with which the rows basSatir..son-1 repeat, 0 when
// none does.
std::uint32_t donem(const SayfaXml& xml, std::uint32_t basSatir, std::uint32_t son) {
  const std::uint32_t adet = son - basSatir;
  std::vector<std::string> imzalar;
  imzalar.reserve(adet);
  for (std::uint32_t r = basSatir; r < son; ++r) imzalar.push_back(imza(xml.satir(r)));
  for (std::uint32_t p = 1; p <= 3; ++p) {
    if (adet < p + 1) break;
    bool tutar = true;
    for (std::uint32_t i = p; i < adet && tutar; ++i) tutar = imzalar[i] == imzalar[i - p];
    if (tutar) return p;
  }
  return 0;
}

void satirNumarala(pugi::xml_node satir, std::uint32_t yeni) {
  pugi::xml_attribute r = satir.attribute("r");
  if (!r) r = satir.prepend_attribute("r");
  r.set_value(yeni);
  for (pugi::xml_node c = xo::cocuk(satir, "c"); c; c = xo::sonraki(c, "c")) {
    c.attribute("r").set_value(adres(yeni, hucreSutunu(c)).c_str());
  }
}

void ozellikKaydir(pugi::xml_node n, const char* ad, std::uint32_t at, std::uint32_t k) {
  if (pugi::xml_attribute a = n.attribute(ad)) a.set_value(refKay(a.value(), at, k).c_str());
}

// Formulas and ranges of the sheet itself. References to other sheets and
// text in quotes never move.
void sayfaIciKaydir(YazimBaglami& b, std::uint32_t at, std::uint32_t k) {
  const pugi::xml_node kok = b.xml.kok();
  xo::herBiri(b.xml.veri(), "f", [&](pugi::xml_node f) {
    if (f.text()) f.text().set(fkS(f.text().get(), at, k, b.sayfa.ad, true).c_str());
    ozellikKaydir(f, "ref", at, k);
  });
  for (pugi::xml_node n = kok.first_child(); n; n = n.next_sibling()) {
    if (xo::adli(n, "sheetData")) continue;
    if (xo::adli(n, "dimension")) ozellikKaydir(n, "ref", at, k);
    xo::kendisiVeAlti(n, "mergeCell", [&](pugi::xml_node m) { ozellikKaydir(m, "ref", at, k); });
    xo::kendisiVeAlti(n, "conditionalFormatting", [&](pugi::xml_node m) { ozellikKaydir(m, "sqref", at, k); });
    xo::kendisiVeAlti(n, "dataValidation", [&](pugi::xml_node m) { ozellikKaydir(m, "sqref", at, k); });
    xo::kendisiVeAlti(n, "selection", [&](pugi::xml_node m) { ozellikKaydir(m, "sqref", at, k); });
    // Drop-downs and colour rules newer programs keep in the extension list.
    if (!xo::adli(n, "extLst")) continue;
    xo::herBiri(n, "sqref", [&](pugi::xml_node m) {
      if (m.text()) m.text().set(refKay(m.text().get(), at, k).c_str());
    });
    xo::herBiri(n, "f", [&](pugi::xml_node f) {
      if (f.text()) f.text().set(fkS(f.text().get(), at, k, b.sayfa.ad, true).c_str());
    });
  }
}

// A new row cut from its source: same formatting, no content. The source's
// row formulas (a ratio, a row total) come along pointing at the new row, so
// the column goes on working; a copied row is never hidden.
pugi::xml_node yeniSatir(YazimBaglami& b, const pugi::xml_node& kaynak, std::uint32_t kaynakNo, std::uint32_t no,
                         pugi::xml_node once) {
  pugi::xml_node satir = once ? b.xml.veri().insert_copy_before(kaynak, once) : b.xml.veri().append_copy(kaynak);
  satir.remove_attribute("hidden");
  satirNumarala(satir, no);
  for (pugi::xml_node c = xo::cocuk(satir, "c"); c; c = xo::sonraki(c, "c")) {
    const pugi::xml_node f = xo::cocuk(c, "f");
    const bool duzFormul = f && !f.attribute("t") && !f.attribute("ref");
    const std::string formul = duzFormul ? f.text().get() : std::string();
    hucreyiBosalt(c, true);
    if (!duzFormul) continue;
    pugi::xml_node yeni = c.prepend_child(b.xml.ad("f").c_str());
    yeni.text().set(satirFormulu(formul, kaynakNo, no).c_str());
    ++b.rapor.satirFormul;
  }
  return satir;
}

}  // namespace

std::uint32_t satirlariEkle(YazimBaglami& b, std::uint32_t kapasite, std::uint32_t k) {
  const std::uint32_t bas = b.yazma.basSatir;
  std::uint32_t at = bas + kapasite;
  // A last empty row formatted unlike the ones above (a thick bottom border,
  // another height) closes the table: new rows go above it.
  if (kapasite >= 2 && donem(b.xml, bas, at) <= 1 && imza(b.xml.satir(at - 1)) != imza(b.xml.satir(at - 2))) --at;

  // Renumber from the bottom, so that no two rows ever share a number.
  std::vector<pugi::xml_node> asagi;
  for (auto s = b.xml.satirlar().lower_bound(at); s != b.xml.satirlar().end(); ++s) asagi.push_back(s->second);
  std::for_each(asagi.rbegin(), asagi.rend(), [&](pugi::xml_node s) {
    satirNumarala(s, static_cast<std::uint32_t>(s.attribute("r").as_uint()) + k);
  });
  b.xml.dizinle();
  sayfaIciKaydir(b, at, k);

  const std::uint32_t ornekNo = at - 1;
  pugi::xml_document bosBelge;
  pugi::xml_node ornek = b.xml.satir(ornekNo);
  if (!ornek) ornek = bosBelge.append_child(b.xml.ad("row").c_str());
  const std::uint32_t p = at > bas ? donem(b.xml, bas, at) : 0;
  const auto once = b.xml.satirlar().lower_bound(at + k);
  const pugi::xml_node oncesi = once == b.xml.satirlar().end() ? pugi::xml_node() : once->second;
  for (std::uint32_t i = 0; i < k; ++i) {
    std::uint32_t kaynakNo = ornekNo;
    pugi::xml_node kaynak = ornek;
    if (p >= 2) {
      kaynakNo = bas + (at - bas + i) % p;
      kaynak = b.xml.satir(kaynakNo);
      if (!kaynak) kaynak = ornek;
    }
    yeniSatir(b, kaynak, kaynakNo, at + i, oncesi);
  }
  b.xml.dizinle();

  tanimliAdlariKaydir(b.paket, [&](std::string_view metin, long) {
    return fkS(metin, at, k, b.sayfa.ad, false);
  });
  try {
    ekParcalariKaydir(b, at, k);
    b.rapor.ekKaydirildi = true;
  } catch (const std::exception& e) {
    b.rapor.ekHata = e.what();
  }
  b.rapor.eklenen = k;
  return at;
}

}  // namespace drv
