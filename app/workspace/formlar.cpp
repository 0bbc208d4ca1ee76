/*
 * Edits the workspace as a JSON tree: its forms, the index of the open one, the institution's
 * details and the sheet choice remembered per file name. Form edits reach the list through
 * yazilar(), which makes it when missing; the two deletions refill an emptied list before they
 * store the new open index. Refused input throws lib::Error before any form or record is changed.
 */
#include "app/workspace/formlar.hpp"

#include "app/engine/sayi.hpp"
#include "app/workspace/kayit.hpp"
#include "lib/error.hpp"

namespace drv {

using lib::json::Tree;

namespace {

Tree& yazilar(Tree& calisma) {
  Tree& y = calisma["yazilar"];
  if (!y.is_array()) y = Tree::array();
  return y;
}

// The stored index, or 0 when it is missing, negative or not a whole number. It is not checked
// against the list, so yaziSil, formSil and tplKaldir cap it themselves.
std::size_t aktif(const Tree& calisma) {
  const auto a = calisma.find("aktif");
  return a != calisma.end() && a->is_number_unsigned() ? a->get<std::size_t>() : 0;
}

// Never leaves the list empty: a fresh form takes the last one's place.
void enAzBirYazi(Tree& calisma, const Ortam& ortam) {
  if (yazilar(calisma).empty()) yazilar(calisma).push_back(bosYazi(ortam));
}

// Missing, null, empty text, an empty list or object and false count as blank; a number counts as
// filled, even 0.
bool bos(const Tree& yazi, const char* alan) {
  const auto a = yazi.find(alan);
  if (a == yazi.end() || a->is_null()) return true;
  if (a->is_string()) return a->get_ref<const std::string&>().empty();
  if (a->is_array() || a->is_object()) return a->empty();
  return a->is_boolean() && !a->get<bool>();
}

bool dokunulmamis(const Tree& yazi) {
  return bos(yazi, "konu") && bos(yazi, "tpl") && bos(yazi, "cevaplar") && bos(yazi, "formsuz");
}

}  // namespace

void yeniYazi(Tree& calisma, const Ortam& ortam) {
  yazilar(calisma).push_back(bosYazi(ortam));
  calisma["aktif"] = yazilar(calisma).size() - 1;
}

void adliYeniYazi(Tree& calisma, std::string_view ad, const Ortam& ortam) {
  // For a name of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so kirpik is
  // empty and the check below refuses it.
  const std::string_view kirpik = ad.substr(0, ad.find_last_not_of(" \t\r\n") + 1);
  if (kirpik.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    throw lib::Error("Form adını yazın.");
  }
  Tree& liste = yazilar(calisma);
  if (!(liste.size() == 1 && dokunulmamis(liste[0]))) yeniYazi(calisma, ortam);
  liste[aktif(calisma)]["konu"] = std::string(kirpik.substr(kirpik.find_first_not_of(" \t\r\n")));
}

std::string yaziSil(Tree& calisma, const Ortam& ortam) {
  Tree& liste = yazilar(calisma);
  // An index past the end is pulled back to the last form. With three forms and index 2 open,
  // index 1 opens afterwards; with index 0 open, the form that moves up to 0 opens.
  const std::size_t a = std::min(aktif(calisma), liste.empty() ? 0 : liste.size() - 1);
  if (!liste.empty()) liste.erase(a);
  enAzBirYazi(calisma, ortam);
  calisma["aktif"] = a > 0 ? a - 1 : 0;
  return "Form silindi.";
}

std::string formSil(Tree& calisma, std::size_t indeks, const Ortam& ortam) {
  Tree& liste = yazilar(calisma);
  if (indeks >= liste.size()) throw lib::Error("Form bulunamadı.");
  std::string ad;
  if (const auto k = liste[indeks].find("konu"); k != liste[indeks].end() && k->is_string()) {
    ad = k->get<std::string>();
  }
  // An unnamed form goes by its place counted from 1, so index 2 reads "Form 3" in the message.
  if (ad.empty()) ad = std::string("Form ").append(std::to_string(indeks + 1));
  std::size_t a = aktif(calisma);
  liste.erase(indeks);
  enAzBirYazi(calisma, ortam);
  // The open form stays the same form; a deleted open form hands over to the
  // one after it, or to the new last one.
  if (indeks < a) --a;
  calisma["aktif"] = std::min(a, liste.size() - 1);
  return ad.append(" silindi.");
}

std::string tplKaldir(Tree& calisma) {
  Tree& liste = yazilar(calisma);
  if (liste.empty()) return "Şablon kaldırıldı. Yeni boş formu yükleyebilirsiniz.";
  Tree& y = liste[std::min(aktif(calisma), liste.size() - 1)];
  // Replies and the form's name stay; these fields keep their keys with blank values, while the
  // ones in the loop below lose theirs.
  y["tpl"] = nullptr;
  y["tplAd"] = "";
  y["layout"] = nullptr;
  y["tplKaynak"] = nullptr;
  y["tplSecim"] = nullptr;
  y["duzen"] = Tree::object();
  for (const char* alan :
       {"tplHam", "tplHamAd", "tipler", "kurallar", "kuralAnah", "kuralNot", "sonDenetim"}) {
    y.erase(alan);
  }
  return "Şablon kaldırıldı. Yeni boş formu yükleyebilirsiniz.";
}

std::string herSeyiSifirla(Tree& calisma, bool kurumDa, const Ortam& ortam) {
  calisma["yazilar"] = Tree::array({bosYazi(ortam)});
  calisma["aktif"] = 0;
  calisma["sablonHafiza"] = Tree::object();
  if (kurumDa) {
    calisma["okullar"] = Tree::array();
    calisma.erase("kurum");
  }
  // Only the two lists are emptied, and any other field of arsiv stays; likewise eslesmeHafiza
  // loses just its ogrKod.
  Tree& arsiv = calisma["arsiv"];
  if (!arsiv.is_object()) arsiv = Tree::object();
  arsiv["islem"] = Tree::array();
  arsiv["kayit"] = Tree::array();
  Tree& hafiza = calisma["eslesmeHafiza"];
  if (!hafiza.is_object()) hafiza = Tree::object();
  hafiza["ogrKod"] = Tree::object();
  return kurumDa ? "Her şey sıfırlandı (kurum bilgileri de silindi)."
                 : "Her şey sıfırlandı. Kurum bilgileri korundu.";
}

std::string kurumKaydet(Tree& calisma, std::string_view ad, std::string_view kod,
                        std::string_view il, std::string_view ilce) {
  // Checked before the write, so a refused name leaves the earlier details as they were. A save
  // replaces the whole object.
  if (jsKirp(ad).empty()) throw lib::Error("Kurum / birim adını yazın (kod isteğe bağlı).");
  calisma["kurum"] =
      Tree{{"ad", jsKirp(ad)}, {"kod", jsKirp(kod)}, {"il", jsKirp(il)}, {"ilce", jsKirp(ilce)}};
  return "Kurum bilgileri kaydedildi. Bundan sonra yalnızca formu seçip dosyaları yüklemeniz yeterli.";
}

// Gives the remembered choice only while it fits the file: sheet index 2 is refused for a workbook
// of two sheets. A missing or null h still gives the sheet, with h unset.
std::optional<SablonSecimi> sablonSecimi(const Tree& calisma, std::string_view dosyaAdi,
                                         std::size_t sayfaSayisi) {
  const auto hafiza = calisma.find("sablonHafiza");
  if (hafiza == calisma.end() || !hafiza->is_object()) return std::nullopt;
  const auto kayit = hafiza->find(std::string(dosyaAdi));
  if (kayit == hafiza->end() || !kayit->is_object()) return std::nullopt;
  const auto sayfa = kayit->find("sayfa");
  if (sayfa == kayit->end() || !sayfa->is_number_unsigned()) return std::nullopt;
  if (sayfa->get<std::size_t>() >= sayfaSayisi) return std::nullopt;
  SablonSecimi secim{sayfa->get<std::size_t>(), std::nullopt};
  if (const auto h = kayit->find("h"); h != kayit->end() && h->is_number_unsigned()) {
    secim.h = h->get<std::size_t>();
  }
  return secim;
}

void sablonSeciminiHatirla(Tree& calisma, std::string_view dosyaAdi, const SablonSecimi& secim) {
  Tree& hafiza = calisma["sablonHafiza"];
  if (!hafiza.is_object()) hafiza = Tree::object();
  hafiza[std::string(dosyaAdi)] =
      Tree{{"sayfa", secim.sayfa}, {"h", secim.h ? Tree(*secim.h) : Tree(nullptr)}};
}

}  // namespace drv
