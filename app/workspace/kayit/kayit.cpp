/*
 * Loads, repairs and updates the workspace record. KopyaSecici chooses between the database's copy
 * and the local one, reading in slices and starting with the one that appears newer. Backups go
 * through yedekOku instead. onar then brings a record into the shape the rest relies on: form
 * fields present, senders refreshed from the list, memory and archive in place and `aktif` within
 * range. Replies hold copies of sender records, so a new list must go through okullariDegistir,
 * which renews those copies.
 */
#include "app/workspace/kayit/kayit.hpp"

#include <cmath>
#include <unordered_map>

#include "app/metin/norm.hpp"
#include "app/workspace/alim/sablon_koy.hpp"
#include "app/workspace/kayit/calisma_json.hpp"
#include "app/workspace/kayit/kayit_zamani.hpp"
#include "lib/error.hpp"

namespace drv {

using lib::json::Tree;

// The candidates are queued in reading order. If a save time cannot be found in either text,
// `ikisiDe_` is set and both copies are read in full before choosing.
KopyaSecici::KopyaSecici(std::optional<std::string> veritabani, std::optional<std::string> yerel,
                         ParcaMetinleri* metinler)
    : metinler_(metinler) {
  const auto aday = [](Depo d, std::optional<std::string>& m) {
    // The text moves into shared ownership because the reader, and later the unread parts, point
    // into it.
    return Aday{d, std::make_shared<const std::string>(std::move(*m)), std::nullopt, std::nullopt};
  };
  if (veritabani && yerel) {
    // Both times must be taken before the candidates are built, since building one moves its text
    // away.
    const auto vtZaman = sondakiKayitZamani(*veritabani);
    const auto lsZaman = sondakiKayitZamani(*yerel);
    ikisiDe_ = !vtZaman || !lsZaman;
    // With times 100 in the database and 200 locally, the local copy is read first; equal times
    // keep the database first.
    const bool yerelOnce = !ikisiDe_ && *lsZaman > *vtZaman;
    adaylar_.push_back(yerelOnce ? aday(Depo::yerel, yerel) : aday(Depo::veritabani, veritabani));
    adaylar_.push_back(yerelOnce ? aday(Depo::veritabani, veritabani) : aday(Depo::yerel, yerel));
  } else if (veritabani) {
    adaylar_.push_back(aday(Depo::veritabani, veritabani));
  } else if (yerel) {
    adaylar_.push_back(aday(Depo::yerel, yerel));
  }
}

bool KopyaSecici::ilerle(std::size_t bayt) {
  if (sira_ == adaylar_.size()) return true;
  Aday& a = adaylar_[sira_];
  // The reader is made on the candidate's first slice, so a second copy that proves unnecessary is
  // never parsed.
  if (!a.okuyucu) a.okuyucu.emplace(*a.metin, metinler_);
  try {
    if (!a.okuyucu->ilerle(bayt)) return false;
    a.okuma = a.okuyucu->sonuc();
  } catch (const lib::Error&) {
    a.okuma.reset();  // not JSON: never chosen
  }
  a.okuyucu.reset();
  ++sira_;
  // The newer copy read as a workspace, or every copy read.
  if ((!ikisiDe_ && a.okuma) || sira_ == adaylar_.size()) {
    sec();
    return true;
  }
  return false;
}

// Of the copies read as workspaces, the newer; the one read first on a tie
// (the database's, when both were read).
void KopyaSecici::sec() {
  Aday* secilen = nullptr;
  for (Aday& a : adaylar_) {
    if (!a.okuma) continue;
    if (secilen == nullptr || kayitZamani(a.okuma->calisma) > kayitZamani(secilen->okuma->calisma)) secilen = &a;
  }
  if (secilen != nullptr) {
    // The chosen text is handed to the parts before the candidates are cleared; without this their
    // views would point into freed memory.
    secilen->okuma->parcalar.metniSakla(secilen->metin);
    sonuc_ = SecilenKopya{secilen->depo, std::move(secilen->okuma->calisma), std::move(secilen->okuma->parcalar)};
  }
  // An empty queue with `sira_` at 0 makes further `ilerle` calls return true at once.
  adaylar_.clear();
  sira_ = 0;
}

std::optional<SecilenKopya> kopyaSec(std::optional<std::string> veritabani, std::optional<std::string> yerel,
                                     ParcaMetinleri* metinler) {
  KopyaSecici secici(std::move(veritabani), std::move(yerel), metinler);
  while (!secici.ilerle(SIZE_MAX)) {
  }
  return secici.sonuc();
}

// Runs its check once per workspace and tells whether it removed a placeholder institution. The
// marker is set before the check, so the same name entered later is left alone.
bool kurumVarsayilanTemizle(Calisma& calisma) {
  Tree& s = calisma.alanlar;
  const auto isaret = s.find("kurumTemiz153");
  if (isaret != s.end() && *isaret == 1) return false;
  s["kurumTemiz153"] = 1;
  const auto kurum = s.find("kurum");
  if (kurum == s.end()) return false;
  const std::string anahtar = norm(metinAlani(*kurum, "ad"));
  for (const std::string_view ornek :
       {"kurum / firma adi", "(kurum / firma adi)", "kurum adiniz", "ornek kurum", "ornek okul",
        "demo kurum", "ornek sirket", "ornek kurum adi"}) {
    // The stored name is normalised before comparing, so the samples above must be written in the
    // form that norm produces.
    if (anahtar == ornek) {
      s.erase("kurum");
      return true;
    }
  }
  return false;
}

std::string yedekAdi(int yil, int ay, int gun) {
  const auto iki = [](int n) { return std::string(n < 10 ? "0" : "").append(std::to_string(n)); };
  std::string ad = "Lorvek_yedek_";
  ad.append(std::to_string(yil)).append("-").append(iki(ay)).append("-").append(iki(gun));
  return ad.append(".json");
}

Calisma yedekOku(std::string_view metin, ParcaMetinleri* metinler) {
  std::optional<Calisma> c;
  // Text that is not JSON and JSON that is not a workspace fail differently, the first by an
  // exception and the second by an empty result, and each gets its own message.
  try {
    c = calismaOku(metin, metinler);
  } catch (const lib::Error&) {
    throw lib::Error("Yedek dosyası okunamadı.");
  }
  if (!c) throw lib::Error("Bu dosya bir Lorvek yedeği değil.");
  return std::move(*c);
}

std::string yedekYuklendiMesaji(const Calisma& calisma) {
  std::string mesaj = "Yedek yüklendi: ";
  mesaj.append(std::to_string(calisma.yazilar.size())).append(" form, ");
  const auto okullar = calisma.alanlar.find("okullar");
  const std::size_t n = okullar != calisma.alanlar.end() && okullar->is_array() ? okullar->size() : 0;
  return mesaj.append(std::to_string(n)).append(" gönderen.");
}

// Works in double so that fractional, negative or huge stored values are brought into range before
// the cast to an integer. With three forms, 7.9 becomes 7 and then 2, and -1 becomes 0. Needs at
// least one form for the result to be an index.
void aktifSinirla(Calisma& calisma) {
  const auto son = static_cast<double>(calisma.yazilar.size()) - 1;
  double aktif = 0;
  if (const auto a = calisma.alanlar.find("aktif"); a != calisma.alanlar.end() && a->is_number()) {
    aktif = std::trunc(a->get<double>());
  }
  if (!(aktif >= 0)) aktif = 0;  // also NaN
  if (aktif > son) aktif = son;
  calisma.alanlar["aktif"] = static_cast<std::int64_t>(aktif);
}

namespace {

// Sender records by code; the first of a repeated code wins.
std::unordered_map<std::string, const Tree*> kodlar(const Tree& okullar) {
  // The index points into the given array, so that array must stay unchanged while the index is in
  // use.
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
void gonderenlerinUzerinden(Calisma& calisma, F&& bagla) {
  for (Yazi& yazi : calisma.yazilar) {
    for (Cevap& cevap : yazi.cevaplar) {
      if (!cevap.alanlar.is_object()) continue;
      const auto okul = cevap.alanlar.find("okul");
      // The slot is passed by reference so that the callback can replace it. A null slot is
      // skipped, so a reply once detached is not attached again by a later list.
      if (okul != cevap.alanlar.end() && okul->is_object()) bagla(*okul);
    }
  }
}

// Sets a field that is missing or of the wrong kind (any number is a number).
void eksikse(Tree& nesne, const char* alan, Tree deger) {
  const auto mevcut = nesne.find(alan);
  // The second test is needed because integers and fractions are different JSON types. With a
  // default of 24, a stored 12.5 stays, while the text "12" is replaced.
  const bool uygun = mevcut != nesne.end() &&
                     (mevcut->type() == deger.type() || (mevcut->is_number() && deger.is_number()));
  if (!uygun) nesne[alan] = std::move(deger);
}

// Forms stored before types were guessed: every template column without a
// type gets the guess of its header and sample data.
void tipleriTahminEt(Yazi& yazi) {
  if (!yazi.alanlar.contains("tipVer") && yazi.tpl && !yazi.tpl->cols.empty()) eksikTipleriTahminEt(yazi);
}

}  // namespace

void onar(Calisma& calisma, const Ortam& ortam) {
  const Tree taze = bosYazi(ortam).alanlar;
  for (Yazi& yazi : calisma.yazilar) {
    if (!yazi.alanlar.is_object()) yazi.alanlar = Tree::object();
    // Guessing comes before the missing fields are filled, as a `tipVer` taken from the blank form
    // would make an old form look already typed.
    tipleriTahminEt(yazi);
    for (auto it = taze.begin(); it != taze.end(); ++it) {
      if (!yazi.alanlar.contains(it.key())) yazi.alanlar[it.key()] = it.value();
    }
  }
  Tree& s = calisma.alanlar;
  const auto dizin = kodlar(s["okullar"]);
  gonderenlerinUzerinden(calisma, [&](Tree& okul) {
    // A reply whose code is not in the list keeps the sender details it has.
    if (const auto it = dizin.find(metinAlani(okul, "kod")); it != dizin.end()) okul = *it->second;
  });
  eksikse(s, "sablonHafiza", Tree::object());
  eksikse(s, "eslesmeHafiza", Tree::object());
  for (const char* harita : {"cift", "rol", "form", "ogrKod"}) {
    eksikse(s["eslesmeHafiza"], harita, Tree::object());
  }
  // Parents are repaired before their children: `arsiv` must be an object before `ayar` is set in
  // it, and `ayar` before `saklaAy`.
  eksikse(s, "arsiv", Tree{{"v", 1}});
  Tree& arsiv = s["arsiv"];
  eksikse(arsiv, "ayar", Tree::object());
  eksikse(arsiv["ayar"], "saklaAy", 24);
  eksikse(arsiv, "islem", Tree::array());
  eksikse(arsiv, "kayit", Tree::array());
  aktifSinirla(calisma);
}

void okullariDegistir(Calisma& calisma, Tree okullar) {
  calisma.alanlar["okullar"] = std::move(okullar);
  // Built from the stored list, because the argument has been moved from.
  const auto dizin = kodlar(calisma.alanlar["okullar"]);
  gonderenlerinUzerinden(calisma, [&](Tree& okul) {
    const auto it = dizin.find(metinAlani(okul, "kod"));
    // Unlike in onar, a sender missing from the new list is cleared from the reply, which then has
    // none.
    okul = it != dizin.end() ? *it->second : Tree(nullptr);
  });
}

}  // namespace drv
