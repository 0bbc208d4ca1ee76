/*
 * Chooses the stored workspace document to load and repairs it, working directly on its JSON tree.
 * Texts pass through gecerliBelge or yedekOku, which both rest on gecerli, so a document that
 * comes out has a sender list and at least one form. onar expects such a document: it fills gaps,
 * relinks replies to the listed senders and ends with aktifSinirla. onar and okullariDegistir
 * share kodlar and gonderenlerinUzerinden, but treat a reply whose sender is not listed
 * differently.
 */
#include "app/workspace/kayit.hpp"

#include <cmath>
#include <unordered_map>

#include "app/engine/norm.hpp"
#include "lib/error.hpp"

namespace drv {

using lib::json::Tree;

bool gecerli(const Tree& belge) {
  if (!belge.is_object()) return false;
  const auto okullar = belge.find("okullar");
  const auto yazilar = belge.find("yazilar");
  // An empty form list is refused because aktifSinirla needs a last form to clamp to.
  return okullar != belge.end() && okullar->is_array() && yazilar != belge.end() &&
         yazilar->is_array() && !yazilar->empty();
}

// The id is the time's digits followed by up to four more, without padding: 1700000000000 and
// 123456 give "17000000000003456". onar takes its list of required fields from here, so a field
// added here also reaches stored forms that lack it.
Tree bosYazi(const Ortam& ortam) {
  Tree y = Tree::object();
  y["id"] = std::to_string(ortam.simdiMs) + std::to_string(ortam.rastgele % 10000);
  y["birimTuru"] = "okul";
  y["birimTuruElle"] = false;
  y["tipVer"] = 2;
  y["konu"] = "";
  y["gon"] = "";
  y["formsuz"] = false;
  y["tpl"] = nullptr;
  y["tplAd"] = "";
  y["layout"] = nullptr;
  y["cevaplar"] = Tree::array();
  y["hashes"] = Tree::array();
  y["duzen"] = Tree::object();
  y["log"] = Tree::array();
  y["tplKaynak"] = nullptr;
  y["tplSecim"] = nullptr;
  return y;
}

namespace {

// Text that does not parse and a document of the wrong shape both end as nothing, so kopyaSec
// compares times only between two usable copies.
std::optional<Tree> gecerliBelge(const std::optional<std::string>& metin) {
  if (!metin) return std::nullopt;
  try {
    Tree belge = lib::json::parse(*metin);
    if (gecerli(belge)) return belge;
  } catch (const lib::Error&) {
  }
  return std::nullopt;
}

double kayitZamani(const Tree& belge) {
  const auto z = belge.find("kayitZamani");
  return z != belge.end() && z->is_number() ? z->get<double>() : 0;
}

}  // namespace

std::optional<SecilenKopya> kopyaSec(const std::optional<std::string>& veritabani,
                                     const std::optional<std::string>& yerel) {
  std::optional<Tree> vt = gecerliBelge(veritabani);
  std::optional<Tree> ls = gecerliBelge(yerel);
  if (vt && ls) {
    // Strictly greater: with 100 in both copies the database's is taken, with 101 in the local one
    // the local.
    if (kayitZamani(*ls) > kayitZamani(*vt)) return SecilenKopya{Depo::yerel, std::move(*ls)};
    return SecilenKopya{Depo::veritabani, std::move(*vt)};
  }
  if (vt) return SecilenKopya{Depo::veritabani, std::move(*vt)};
  if (ls) return SecilenKopya{Depo::yerel, std::move(*ls)};
  return std::nullopt;
}

bool kurumVarsayilanTemizle(Tree& calisma) {
  const auto isaret = calisma.find("kurumTemiz153");
  if (isaret != calisma.end() && *isaret == 1) return false;
  // Set before the name is looked at, so every later return leaves the mark and a name entered
  // afterwards is kept even if it equals a sample. A false result therefore does not mean the
  // document is unchanged.
  calisma["kurumTemiz153"] = 1;
  // Looked up only after the mark is added, since adding a key can invalidate iterators into the
  // object.
  const auto kurum = calisma.find("kurum");
  if (kurum == calisma.end() || !kurum->is_object()) return false;
  const auto ad = kurum->find("ad");
  if (ad == kurum->end() || !ad->is_string()) return false;
  const std::string anahtar = norm(ad->get_ref<const std::string&>());
  // The comparison is exact, so a sample added here must be spelled the way norm returns it.
  for (const std::string_view ornek :
       {"kurum / firma adi", "(kurum / firma adi)", "kurum adiniz", "ornek kurum", "ornek okul",
        "demo kurum", "ornek sirket", "ornek kurum adi"}) {
    if (anahtar == ornek) {
      calisma.erase("kurum");
      return true;
    }
  }
  return false;
}

std::string yedekAdi(int yil, int ay, int gun) {
  // Pads to two digits: 5 becomes "05", 12 stays "12".
  const auto iki = [](int n) { return std::string(n < 10 ? "0" : "").append(std::to_string(n)); };
  std::string ad = "Lorvek_yedek_";
  ad.append(std::to_string(yil)).append("-").append(iki(ay)).append("-").append(iki(gun));
  return ad.append(".json");
}

Tree yedekOku(std::string_view metin) {
  Tree belge;
  try {
    belge = lib::json::parse(metin);
  } catch (const lib::Error&) {
    throw lib::Error("Yedek dosyası okunamadı.");
  }
  // Outside the try block, otherwise the handler above would catch this error and replace its
  // message.
  if (!gecerli(belge)) throw lib::Error("Bu dosya bir Lorvek yedeği değil.");
  return belge;
}

std::string yedekYuklendiMesaji(const Tree& calisma) {
  std::string mesaj = "Yedek yüklendi: ";
  mesaj.append(std::to_string(calisma.at("yazilar").size())).append(" form, ");
  return mesaj.append(std::to_string(calisma.at("okullar").size())).append(" gönderen.");
}

void aktifSinirla(Tree& calisma) {
  // The list must not be empty: with no forms `son` would be -1 and so would the stored index.
  // With three forms `son` is 2, so 7.9 is cut to 7 and then clamped to 2, while -3 becomes 0.
  const auto son = static_cast<double>(calisma.at("yazilar").size()) - 1;
  double aktif = 0;
  if (const auto a = calisma.find("aktif"); a != calisma.end() && a->is_number()) {
    aktif = std::trunc(a->get<double>());
  }
  if (!(aktif >= 0)) aktif = 0;  // also NaN
  if (aktif > son) aktif = son;
  calisma["aktif"] = static_cast<std::int64_t>(aktif);
}

namespace {

// Sender records by code; the first of a repeated code wins.
std::unordered_map<std::string, const Tree*> kodlar(const Tree& okullar) {
  // The pointers lead into `okullar` itself, so the index holds only while that list stays in
  // place and unchanged.
  std::unordered_map<std::string, const Tree*> dizin;
  if (!okullar.is_array()) return dizin;
  for (const Tree& o : okullar) {
    const auto kod = o.find("kod");
    if (o.is_object() && kod != o.end() && kod->is_string()) dizin.emplace(kod->get<std::string>(), &o);
  }
  return dizin;
}

// Calls `bagla` with each reply's sender slot that holds a sender.
template <class F>
void gonderenlerinUzerinden(Tree& calisma, F&& bagla) {
  const auto yazilar = calisma.find("yazilar");
  if (yazilar == calisma.end() || !yazilar->is_array()) return;
  for (Tree& yazi : *yazilar) {
    if (!yazi.is_object()) continue;
    const auto cevaplar = yazi.find("cevaplar");
    if (cevaplar == yazi.end() || !cevaplar->is_array()) continue;
    for (Tree& cevap : *cevaplar) {
      if (!cevap.is_object()) continue;
      const auto okul = cevap.find("okul");
      // A null sender is passed over, so a reply once unlinked by okullariDegistir is not linked
      // again by a later call.
      if (okul != cevap.end() && okul->is_object()) bagla(*okul);
    }
  }
}

std::string kodu(const Tree& okul) {
  const auto kod = okul.find("kod");
  return kod != okul.end() && kod->is_string() ? kod->get<std::string>() : std::string();
}

// Sets a field that is missing or of the wrong kind (any number is a number).
void eksikse(Tree& nesne, const char* alan, Tree deger) {
  const auto mevcut = nesne.find(alan);
  // Number kinds are treated as one because a parsed 36 may be held as unsigned while the default
  // 24 is a signed int; comparing types alone would reset the stored 36 to 24.
  const bool uygun = mevcut != nesne.end() &&
                     (mevcut->type() == deger.type() || (mevcut->is_number() && deger.is_number()));
  if (!uygun) nesne[alan] = std::move(deger);
}

}  // namespace

void onar(Tree& calisma, const Ortam& ortam) {
  const Tree taze = bosYazi(ortam);
  for (Tree& yazi : calisma["yazilar"]) {
    if (!yazi.is_object()) yazi = Tree::object();
    for (const auto& [alan, deger] : taze.items()) {
      // Only absent fields are filled; one that is present stays as stored, even when it is null
      // or of another kind.
      if (!yazi.contains(alan)) yazi[alan] = deger;
    }
  }
  const auto dizin = kodlar(calisma["okullar"]);
  gonderenlerinUzerinden(calisma, [&](Tree& okul) {
    if (const auto it = dizin.find(kodu(okul)); it != dizin.end()) okul = *it->second;
  });
  eksikse(calisma, "sablonHafiza", Tree::object());
  eksikse(calisma, "eslesmeHafiza", Tree::object());
  // The line above has made `eslesmeHafiza` an object, which the keyed access here relies on;
  // `arsiv` and its `ayar` below follow the same outer-before-inner order.
  for (const char* harita : {"cift", "rol", "form", "ogrKod"}) {
    eksikse(calisma["eslesmeHafiza"], harita, Tree::object());
  }
  eksikse(calisma, "arsiv", Tree{{"v", 1}});
  Tree& arsiv = calisma["arsiv"];
  eksikse(arsiv, "ayar", Tree::object());
  eksikse(arsiv["ayar"], "saklaAy", 24);
  eksikse(arsiv, "islem", Tree::array());
  eksikse(arsiv, "kayit", Tree::array());
  aktifSinirla(calisma);
}

void okullariDegistir(Tree& calisma, Tree okullar) {
  calisma["okullar"] = std::move(okullar);
  // Built after the move, so that the pointers lead into the list now held by the document.
  const auto dizin = kodlar(calisma["okullar"]);
  gonderenlerinUzerinden(calisma, [&](Tree& okul) {
    const auto it = dizin.find(kodu(okul));
    // Each reply gets its own copy of the record, so a later change to a listed sender does not
    // show in replies until they are relinked.
    okul = it != dizin.end() ? *it->second : Tree(nullptr);
  });
}

}  // namespace drv
