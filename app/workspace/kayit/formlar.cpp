/*
 * Adds, names, deletes and resets forms, and stores the institution and the sheet choices per
 * template file name, all directly in the workspace record. Two rules tie the operations together:
 * a removal that empties the form list puts a blank form in, and whatever changes the list also
 * rewrites `aktif`, the index of the open form. Input is checked before the first change, so a
 * call refused with lib::Error leaves the record as it was.
 */
#include "app/workspace/kayit/formlar.hpp"

#include "app/metin/sayi.hpp"
#include "lib/error.hpp"

namespace drv {

using lib::json::Tree;

namespace {

// Never leaves the list empty: a fresh form takes the last one's place.
void enAzBirYazi(Calisma& calisma, const Ortam& ortam) {
  if (calisma.yazilar.empty()) calisma.yazilar.push_back(bosYazi(ortam));
}

// Missing, null, "", an empty array or object and false all count as empty. A number counts as
// content, even 0.
bool bos(const Tree& yazi, const char* alan) {
  const auto a = yazi.find(alan);
  if (a == yazi.end() || a->is_null()) return true;
  if (a->is_string()) return a->get_ref<const std::string&>().empty();
  if (a->is_array() || a->is_object()) return a->empty();
  return a->is_boolean() && !a->get<bool>();
}

// The template is looked for both as the built object and as the `tpl` field, so one held only as
// JSON also keeps the form from being reused.
bool dokunulmamis(const Yazi& yazi) {
  return bos(yazi.alanlar, "konu") && !yazi.tpl && bos(yazi.alanlar, "tpl") && yazi.cevaplar.empty() &&
         bos(yazi.alanlar, "formsuz");
}

}  // namespace

void yeniYazi(Calisma& calisma, const Ortam& ortam) {
  calisma.yazilar.push_back(bosYazi(ortam));
  calisma.alanlar["aktif"] = calisma.yazilar.size() - 1;
}

void adliYeniYazi(Calisma& calisma, std::string_view ad, const Ortam& ortam) {
  const std::string kirpik(jsKirp(ad));
  if (kirpik.empty()) throw lib::Error("Form adını yazın.");
  // Either way the form to name is the open one afterwards: yeniYazi moves `aktif` to the form it
  // appends, and otherwise there is just the one form.
  if (!(calisma.yazilar.size() == 1 && dokunulmamis(calisma.yazilar[0]))) yeniYazi(calisma, ortam);
  acikYazi(calisma).alanlar["konu"] = kirpik;
}

std::string yaziSil(Calisma& calisma, const Ortam& ortam) {
  auto& liste = calisma.yazilar;
  const std::size_t a = aktifIndeks(calisma);
  if (!liste.empty()) liste.erase(liste.begin() + static_cast<std::ptrdiff_t>(a));
  enAzBirYazi(calisma, ortam);
  // Deleting index 2 opens index 1; deleting index 0 opens whatever is first now, which exists
  // because the list was refilled if it ran empty.
  calisma.alanlar["aktif"] = a > 0 ? a - 1 : 0;
  return "Form silindi.";
}

std::string formSil(Calisma& calisma, std::size_t indeks, const Ortam& ortam) {
  auto& liste = calisma.yazilar;
  if (indeks >= liste.size()) throw lib::Error("Form bulunamadı.");
  // Copied before the erase, since the text belongs to the form about to go.
  std::string ad = metinAlani(liste[indeks].alanlar, "konu");
  if (ad.empty()) ad = std::string("Form ").append(std::to_string(indeks + 1));
  std::size_t a = aktifIndeks(calisma);
  liste.erase(liste.begin() + static_cast<std::ptrdiff_t>(indeks));
  enAzBirYazi(calisma, ortam);
  // The open form stays the same form; a deleted open form hands over to the
  // one after it, or to the new last one.
  if (indeks < a) --a;
  // With form 2 open, deleting form 0 gives 1, the same form. Deleting form 2 itself out of three
  // leaves two, and min(2, 1) opens the new last one. The list must have been refilled by now, or
  // size() - 1 would wrap around.
  calisma.alanlar["aktif"] = std::min(a, liste.size() - 1);
  return ad.append(" silindi.");
}

std::string tplKaldir(Calisma& calisma) {
  Yazi& yazi = acikYazi(calisma);
  // The template lives in the built objects and in the JSON fields, so both are cleared together;
  // otherwise the form would still look as if it had one.
  yazi.tpl.reset();
  yazi.tplKaynak.reset();
  Tree& y = yazi.alanlar;
  y["tpl"] = nullptr;
  y["tplAd"] = "";
  y["layout"] = nullptr;
  y["tplKaynak"] = nullptr;
  y["tplSecim"] = nullptr;
  y["duzen"] = Tree::object();
  // These fields are removed altogether, unlike those above, which stay present with a blank
  // value.
  for (const char* alan :
       {"tplHam", "tplHamAd", "tipler", "kurallar", "kuralAnah", "kuralNot", "sonDenetim"}) {
    y.erase(alan);
  }
  return "Şablon kaldırıldı. Yeni boş formu yükleyebilirsiniz.";
}

std::string herSeyiSifirla(Calisma& calisma, bool kurumDa, const Ortam& ortam) {
  calisma.yazilar.clear();
  calisma.yazilar.push_back(bosYazi(ortam));
  Tree& s = calisma.alanlar;
  s["aktif"] = 0;
  s["sablonHafiza"] = Tree::object();
  if (kurumDa) {
    s["okullar"] = Tree::array();
    s.erase("kurum");
  }
  // Indexing creates the field as null when it is missing, hence the object check. Only the two
  // lists are overwritten, so other archive fields, such as its settings, survive.
  Tree& arsiv = s["arsiv"];
  if (!arsiv.is_object()) arsiv = Tree::object();
  arsiv["islem"] = Tree::array();
  arsiv["kayit"] = Tree::array();
  Tree& hafiza = s["eslesmeHafiza"];
  if (!hafiza.is_object()) hafiza = Tree::object();
  // Of the matching memory only this map is emptied; its other maps are kept.
  hafiza["ogrKod"] = Tree::object();
  return kurumDa ? "Her şey sıfırlandı (kurum bilgileri de silindi)."
                 : "Her şey sıfırlandı. Kurum bilgileri korundu.";
}

std::string kurumKaydet(Calisma& calisma, std::string_view ad, std::string_view kod,
                        std::string_view il, std::string_view ilce) {
  if (jsKirp(ad).empty()) throw lib::Error("Kurum / birim adını yazın (kod isteğe bağlı).");
  // The whole object is replaced, so an optional value left blank is stored as an empty string and
  // does not keep its earlier text.
  calisma.alanlar["kurum"] =
      Tree{{"ad", jsKirp(ad)}, {"kod", jsKirp(kod)}, {"il", jsKirp(il)}, {"ilce", jsKirp(ilce)}};
  return "Kurum bilgileri kaydedildi. Bundan sonra yalnızca formu seçip dosyaları yüklemeniz yeterli.";
}

std::optional<SablonSecimi> sablonSecimi(const Calisma& calisma, std::string_view dosyaAdi,
                                         std::size_t sayfaSayisi) {
  const auto hafiza = calisma.alanlar.find("sablonHafiza");
  if (hafiza == calisma.alanlar.end() || !hafiza->is_object()) return std::nullopt;
  const auto kayit = hafiza->find(std::string(dosyaAdi));
  if (kayit == hafiza->end() || !kayit->is_object()) return std::nullopt;
  const auto sayfa = kayit->find("sayfa");
  if (sayfa == kayit->end() || !sayfa->is_number_unsigned()) return std::nullopt;
  // The sheet is a zero-based index: a remembered 2 is refused for a workbook that now has two
  // sheets.
  if (sayfa->get<std::size_t>() >= sayfaSayisi) return std::nullopt;
  SablonSecimi secim{sayfa->get<std::size_t>(), std::nullopt};
  // A null or missing header row does not spoil the choice; the sheet is still returned, with `h`
  // unset.
  if (const auto h = kayit->find("h"); h != kayit->end() && h->is_number_unsigned()) {
    secim.h = h->get<std::size_t>();
  }
  return secim;
}

void sablonSeciminiHatirla(Calisma& calisma, std::string_view dosyaAdi, const SablonSecimi& secim) {
  Tree& hafiza = calisma.alanlar["sablonHafiza"];
  if (!hafiza.is_object()) hafiza = Tree::object();
  hafiza[std::string(dosyaAdi)] =
      Tree{{"sayfa", secim.sayfa}, {"h", secim.h ? Tree(*secim.h) : Tree(nullptr)}};
}

}  // namespace drv
