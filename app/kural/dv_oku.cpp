/*
 * Reads a worksheet's data validations into plain text records, without interpreting types,
 * operators or formulas. dvListesi visits the elements and uses the two helpers to take each field
 * from an attribute or a child element.
 */
#include "app/kural/dv_oku.hpp"

#include <string_view>

#include "app/sablon/xml_ogeleri.hpp"

namespace drv {

namespace {

// A formula element holds its text itself, or in an `f` child (extension lists).
std::string formulMetni(const pugi::xml_node& dv, std::string_view ad) {
  const pugi::xml_node f = xo::cocuk(dv, ad);
  if (!f) return {};
  if (const pugi::xml_node ic = xo::cocuk(f, "f")) return ic.text().get();
  return f.text().get();
}

// The fallback applies only when the attribute is absent; one that is present but empty gives an
// empty string.
std::string ozellik(const pugi::xml_node& n, const char* ad, const char* yoksa = "") {
  const pugi::xml_attribute a = n.attribute(ad);
  return a ? a.value() : yoksa;
}

}  // namespace

std::vector<VeriDogrulama> dvListesi(const pugi::xml_node& kok) {
  std::vector<VeriDogrulama> out;
  xo::herBiri(kok, "dataValidation", [&](const pugi::xml_node& dv) {
    VeriDogrulama v;
    v.tur = ozellik(dv, "type", "none");
    v.op = ozellik(dv, "operator", "between");
    v.sqref = ozellik(dv, "sqref");
    // The attribute wins; the child element is read only when the attribute is missing or empty.
    if (v.sqref.empty()) {
      if (const pugi::xml_node s = xo::cocuk(dv, "sqref")) v.sqref = s.text().get();
    }
    v.formul1 = formulMetni(dv, "formula1");
    v.formul2 = formulMetni(dv, "formula2");
    v.hata = ozellik(dv, "error");
    v.hataBasligi = ozellik(dv, "errorTitle");
    out.push_back(std::move(v));
  });
  return out;
}

}  // namespace drv
