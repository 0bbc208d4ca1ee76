/*
 * Translates between a stored rule and the text fields of the rule dialog. kuralFormu splits each
 * condition into a lower and an upper bound, and kuralFormuOku parses the fields, gathers the
 * messages and joins the bounds into conditions again. Both directions rely on sinirlar to tell
 * whether two bounds can express a condition; one they cannot express is carried over from the old
 * rule, so opening and saving the dialog does not lose it.
 */
#include "app/workspace/kural/kural_formu.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "app/kural/deger_oku.hpp"
#include "app/metin/sayi.hpp"

namespace drv {

namespace {

constexpr const char* SAYI_HATASI = "Sayı sınırı sayı olmalı.";
constexpr const char* UZUNLUK_HATASI = "Karakter sayısı 0 ya da daha büyük bir sayı olmalı.";
constexpr const char* TARIH_HATASI = "Tarihi gg.aa.yyyy biçiminde yazın (ör. 01.09.2026).";
constexpr const char* ESIT_HATASI = "Toplam eşitliği için en az iki sütun seçin.";

// A field holding only blanks counts as empty, which means no bound rather than an error.
bool alanBos(const std::string& s) { return jsKirp(s).empty(); }

// The shown bounds: both of a between, the one of "en az" / "en çok".
struct Sinirlar {
  std::optional<double> enAz, enCok;
  bool baska = false;  // another operator: not shown in the fields
};
// No condition and an unshowable one both give empty bounds; baska tells them apart, and kosul
// depends on that.
Sinirlar sinirlar(const std::optional<Kosul>& k) {
  if (!k) return {};
  switch (k->op) {
    case Op::between: return {k->a, k->b, false};
    case Op::greaterThanOrEqual: return {k->a, {}, false};
    case Op::lessThanOrEqual: return {{}, k->a, false};
    default: return {{}, {}, true};
  }
}

// Both bounds → between the smaller and the larger; one → "en az" or
// "en çok"; none → the old condition when the fields could not show it.
std::optional<Kosul> kosul(std::optional<double> enAz, std::optional<double> enCok, const std::optional<Kosul>& eski) {
  // Bounds entered in the wrong order are swapped: 100 and 10 become between 10 and 100.
  if (enAz && enCok) return Kosul{Op::between, std::min(*enAz, *enCok), std::max(*enAz, *enCok)};
  if (enAz) return Kosul{Op::greaterThanOrEqual, enAz, {}};
  if (enCok) return Kosul{Op::lessThanOrEqual, enCok, {}};
  // Clearing both fields of a "between 5 and 10" removes it, because the user could see it there.
  if (sinirlar(eski).baska) return eski;
  return std::nullopt;
}

// An empty result means either an empty or an unreadable field; only hata separates them. The flag
// is set but never reset, so one flag can serve both fields of a pair.
std::optional<double> sayiAlani(const std::string& s, bool& hata) {
  if (alanBos(s)) return std::nullopt;
  const std::optional<double> v = sayiOku(Deger(s));
  if (!v) hata = true;
  return v;
}

std::optional<double> tarihAlani(const std::string& s, bool& hata) {
  if (alanBos(s)) return std::nullopt;
  const std::optional<double> v = tarihSeri(Deger(jsKirp(s)));
  if (!v) {
    hata = true;
    return std::nullopt;
  }
  // Drops the time of day, so the bound is a whole day: 45000.75 becomes 45000.
  return std::floor(*v);
}

// Trims the lines, skips empty ones and keeps the first of equal ones in their order: "A", "", " B
// ", "A" gives A and B.
std::vector<std::string> listeSatirlari(const std::string& metin) {
  std::vector<std::string> out;
  std::unordered_set<std::string> gorulen;
  std::size_t bas = 0;
  // At bas equal to the size the last piece is empty and is skipped; bas then passes the size and
  // the loop ends.
  while (bas <= metin.size()) {
    std::size_t son = metin.find('\n', bas);
    if (son == std::string::npos) son = metin.size();
    const std::string satir(jsKirp(std::string_view(metin).substr(bas, son - bas)));
    if (!satir.empty() && gorulen.insert(satir).second) out.push_back(satir);
    bas = son + 1;
  }
  return out;
}

}  // namespace

KuralFormu kuralFormu(const Kural* k) {
  KuralFormu f;
  // A removal marker is shown like a column without a rule.
  if (!k || k->yok) return f;
  f.zorunlu = k->zorunlu;
  f.tam = k->tam;
  const Sinirlar s = sinirlar(k->sayi);
  f.sayiEnAz = fmt(s.enAz);
  f.sayiEnCok = fmt(s.enCok);
  if (s.baska) f.sayiNotu = "Excel: " + opYazi(*k->sayi) + " (boş bırakırsanız korunur)";
  const Sinirlar t = sinirlar(k->tarih);
  if (t.enAz) f.tarihEnErken = seriTarih(*t.enAz);
  if (t.enCok) f.tarihEnGec = seriTarih(*t.enCok);
  if (t.baska) f.tarihNotu = "Excel: tarih " + opYazi(*k->tarih, [](double x) { return seriTarih(x); });
  const Sinirlar u = sinirlar(k->uzunluk);
  f.uzunlukEnAz = fmt(u.enAz);
  f.uzunlukEnCok = fmt(u.enCok);
  for (const std::string& v : k->liste) f.liste += (f.liste.empty() ? "" : "\n") + v;
  f.esit = k->esit;
  return f;
}

KuralFormuOkuma kuralFormuOku(const KuralFormu& f, const Kural* eski) {
  static const Kural BOS;
  // A removal marker counts as no old rule, so neither its conditions nor its text are carried
  // over. BOS is static, which keeps the reference valid.
  const Kural& e = eski && !eski->yok ? *eski : BOS;
  KuralFormuOkuma out;
  bool sayiHata = false, tarihHata = false, uzunlukHata = false;
  const auto sayiAz = sayiAlani(f.sayiEnAz, sayiHata);
  const auto sayiCok = sayiAlani(f.sayiEnCok, sayiHata);
  const auto tarihAz = tarihAlani(f.tarihEnErken, tarihHata);
  const auto tarihCok = tarihAlani(f.tarihEnGec, tarihHata);
  const auto uzunAz = sayiAlani(f.uzunlukEnAz, uzunlukHata);
  const auto uzunCok = sayiAlani(f.uzunlukEnCok, uzunlukHata);
  // A negative count reads well as a number, so it needs its own test; it shares the message of an
  // unreadable one.
  if ((uzunAz && *uzunAz < 0) || (uzunCok && *uzunCok < 0)) uzunlukHata = true;
  if (sayiHata) out.hatalar.emplace_back(SAYI_HATASI);
  if (uzunlukHata) out.hatalar.emplace_back(UZUNLUK_HATASI);
  if (tarihHata) out.hatalar.emplace_back(TARIH_HATASI);
  if (f.esit.size() == 1) out.hatalar.emplace_back(ESIT_HATASI);
  // Messages of all the fields are gathered first, and with any of them the rule stays at its
  // defaults.
  if (!out.hatalar.empty()) return out;

  Kural& k = out.kural;
  k.zorunlu = f.zorunlu;
  k.tam = f.tam;
  k.sayi = kosul(sayiAz, sayiCok, e.sayi);
  k.tarih = kosul(tarihAz, tarihCok, e.tarih);
  k.uzunluk = kosul(uzunAz, uzunCok, e.uzunluk);
  k.liste = listeSatirlari(f.liste);
  if (f.esit.size() >= 2) k.esit = f.esit;
  // The error text has no field in the dialog and would be lost without this. The ex mark of the
  // old rule is not copied.
  k.mesaj = e.mesaj;
  return out;
}

}  // namespace drv
