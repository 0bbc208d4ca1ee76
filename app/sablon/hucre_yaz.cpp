/*
 * Writes a batch of values into one sheet of a package by editing its XML. Each record looks up
 * its row and cell first and creates them only when there is something to store; wrapped texts
 * borrow a format from KaydirmaBicimleri, which edits the styles part in memory. The changed parts
 * go back to the package after the loop, before it is packed, and a replaced formula also triggers
 * a recalculation.
 */
#include "app/sablon/hucre_yaz.hpp"

#include <cmath>
#include <optional>
#include <unordered_map>

#include "app/sablon/kitap.hpp"
#include "app/sablon/paket.hpp"
#include "app/sablon/sayfa_xml.hpp"
#include "app/sablon/xml_ogeleri.hpp"
#include "lib/xml/xml.hpp"

namespace drv {

namespace {

// Wrapping variants of cell formats, made on first need: one copy of the
// source format per call, with wrapText on and its other alignment kept.
class KaydirmaBicimleri {
 public:
  KaydirmaBicimleri(KitapPaketi& paket) : paket_(paket) {}

  // Returns the index of the wrapping copy as text. With 12 formats, source "3" is copied to the
  // end as index 12 and the count becomes 13; a second request for "3" gets "12" from the cache.
  std::string varyant(std::string_view kaynak) {
    if (const auto v = yapilan_.find(std::string(kaynak)); v != yapilan_.end()) return v->second;
    if (!yuklendi_) yukle();
    // Without a format list the cell keeps its own format.
    if (!xfler_) return std::string(kaynak);
    std::vector<pugi::xml_node> liste;
    for (pugi::xml_node x = xo::cocuk(xfler_, "xf"); x; x = xo::sonraki(x, "xf")) liste.push_back(x);
    const std::size_t i = static_cast<std::size_t>(std::strtoul(std::string(kaynak).c_str(), nullptr, 10));
    if (i >= liste.size()) return std::string(kaynak);
    // Cells refer to formats by position, so the copy must go last.
    pugi::xml_node kopya = xfler_.append_copy(liste[i]);
    if (pugi::xml_attribute a = kopya.attribute("applyAlignment")) a.set_value("1");
    else kopya.append_attribute("applyAlignment").set_value("1");
    pugi::xml_node hiza = xo::cocuk(kopya, "alignment");
    // The schema puts alignment before protection, hence the prepend.
    if (!hiza) hiza = kopya.prepend_child(xo::tamAd(kopya, "alignment").c_str());
    if (pugi::xml_attribute a = hiza.attribute("wrapText")) a.set_value("1");
    else hiza.append_attribute("wrapText").set_value("1");
    const std::size_t yeni = liste.size();
    xfler_.attribute("count") ? xfler_.attribute("count").set_value(yeni + 1)
                              : xfler_.append_attribute("count").set_value(yeni + 1);
    degisti_ = true;
    return yapilan_[std::string(kaynak)] = std::to_string(yeni);
  }

  void kaydet() {
    if (degisti_) paket_.yaz(parca_, lib::xml::serialize(belge_));
  }

 private:
  void yukle() {
    // Set before the read, so a missing styles part is looked for only once.
    yuklendi_ = true;
    parca_ = parcaKlasoru(paket_.kitapParcasi()) + "styles.xml";
    const std::optional<std::string> metin = paket_.oku(parca_);
    if (!metin) return;
    belge_ = lib::xml::parse(*metin);
    xfler_ = xo::cocuk(belge_.document_element(), "cellXfs");
  }

  KitapPaketi& paket_;
  std::string parca_;
  pugi::xml_document belge_;
  pugi::xml_node xfler_;
  bool yuklendi_ = false;
  bool degisti_ = false;
  std::unordered_map<std::string, std::string> yapilan_;
};

}  // namespace

std::vector<std::uint8_t> hucreleriYaz(std::vector<std::uint8_t> bayt, std::size_t sayfaNo,
                                       std::span<const HucreKaydi> hucreler) {
  KitapPaketi paket(std::move(bayt));
  const std::optional<SayfaGirdisi> sayfa = sayfaGirdisi(paket, sayfaNo);
  if (!sayfa || sayfa->parca.empty() || !paket.var(sayfa->parca)) return paket.paketle();
  SayfaXml xml(paket.gerekli(sayfa->parca, "sayfa bölümü yok."));
  KaydirmaBicimleri bicimler(paket);
  bool formulGitti = false;
  for (const HucreKaydi& h : hucreler) {
    const std::uint32_t r = h.r + 1;
    const bool bos = h.v.bos() || (h.v.metin_mi() && h.v.metin().find_first_not_of(" \t\r\n") == std::string_view::npos);
    pugi::xml_node satir = xml.satir(r);
    pugi::xml_node c = satir ? hucreBul(satir, h.c) : pugi::xml_node();
    if (c && formulVar(c)) {
      if (!h.formulDegistir) continue;
      // Cleared before the blank check, so an allowed blank record removes the formula too.
      hucreyiBosalt(c, true);
      formulGitti = true;
    }
    if (bos) {
      if (c) hucreyiBosalt(c);
      continue;
    }
    if (!satir) satir = xml.satirAc(r);
    if (!c) c = hucreAc(xml, satir, r, h.c);
    // Infinity and NaN fall through to the text branch.
    if (h.v.sayi_mi() && std::isfinite(h.v.sayi())) {
      sayiYaz(c, h.v.sayi());
    } else {
      metinYaz(xml, c, metne(h.v));
      if (h.wrap) {
        pugi::xml_attribute s = c.attribute("s");
        // A cell without s uses format 0.
        const std::string yeni = bicimler.varyant(s ? s.value() : "0");
        if (!s) s = c.append_attribute("s");
        s.set_value(yeni.c_str());
      }
    }
    // spans is an optional hint of the columns in use, which a new cell may exceed.
    satir.remove_attribute("spans");
  }
  bicimler.kaydet();
  paket.yaz(sayfa->parca, xml.metin());
  if (formulGitti) yenidenHesaplat(paket);
  return paket.paketle();
}

}  // namespace drv
