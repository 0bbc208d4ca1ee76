/*
 * Turns the errors and outliers found in returned forms into letters asking for corrections.
 * duzeltmeListesi groups the records by unit; duzeltmeMetni takes one such group, has
 * hataSatirlari write its lines and passes them with the request's texts to doldurMetin.
 * tumDuzeltmeMetinleri repeats this for a list of units and converts line ends once, at the end.
 * Cell values of errors reach a letter through gonderilecekDeger, which masks those the caller's
 * predicate picks. The functions keep no state between calls; guvenliAd and uzunTarih are
 * independent helpers for file names and dates.
 */
#include "app/kural/duzeltme.hpp"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "app/cikti/dosya_adi.hpp"
#include "app/kural/birim_toplam.hpp"
#include "app/kural/kural.hpp"
#include "lib/text/utf8.hpp"

namespace drv {

namespace {

constexpr std::size_t GUVENLI_AD_SINIRI = 60;

// Indexed by month number minus one, so the order is part of the contract.
constexpr std::array<std::string_view, 12> AYLAR{"Ocak",    "Şubat",   "Mart",  "Nisan",  "Mayıs", "Haziran",
                                                 "Temmuz",  "Ağustos", "Eylül", "Ekim",   "Kasım", "Aralık"};

// Lone "\n" as `satirSonu`.
std::string satirSonlari(std::string_view metin, std::string_view satirSonu) {
  if (satirSonu == "\n") return std::string(metin);
  std::string out;
  out.reserve(metin.size() + metin.size() / 16);
  for (std::size_t i = 0; i < metin.size(); ++i) {
    // A "\n" after "\r" is copied as it is, so an existing pair does not gain a second "\r". With
    // "\r\n" as the line end, "a\nb\r\nc" becomes "a\r\nb\r\nc".
    if (metin[i] == '\n' && (i == 0 || metin[i - 1] != '\r')) {
      out += satirSonu;
    } else {
      out += metin[i];
    }
  }
  return out;
}

}  // namespace

std::string doldurMetin(std::string_view sablon, const DuzeltmeDegerleri& d) {
  // The keys include the closing brace, so none is a prefix of another and the order of the table
  // does not matter. The pointers refer to `d`, which outlives the table.
  const std::array<std::pair<std::string_view, const std::string*>, 6> yerler{{{"{okul}", &d.okul},
                                                                                {"{form}", &d.form},
                                                                                {"{sonTarih}", &d.sonTarih},
                                                                                {"{kurum}", &d.kurum},
                                                                                {"{hatalar}", &d.hatalar},
                                                                                {"{sayi}", &d.sayi}}};
  std::string out;
  out.reserve(sablon.size() + d.hatalar.size());
  std::size_t i = 0;
  while (i < sablon.size()) {
    const std::size_t ayrac = sablon.find('{', i);
    if (ayrac == std::string_view::npos) break;
    out.append(sablon.substr(i, ayrac - i));
    i = ayrac;
    const auto yer = std::find_if(yerler.begin(), yerler.end(),
                                  [&](const auto& y) { return sablon.substr(ayrac).starts_with(y.first); });
    // An unknown brace is written alone and the scan moves on by one character, so a placeholder
    // right behind it is still found: "{{okul}" gives "{" and then the name.
    if (yer == yerler.end()) {
      out += '{';
      ++i;
      continue;
    }
    out += *yer->second;
    i += yer->first.size();
  }
  // Copies what follows the last brace handled, or the whole template when it has no brace.
  out.append(sablon.substr(std::min(i, sablon.size())));
  return out;
}

std::string maskeMetni(std::string_view deger) {
  // Characters are collected as views of whole UTF-8 sequences, so the counts below are in code
  // points and a Turkish letter is not cut in half. The views point into `deger`.
  std::vector<std::string_view> karakterler;
  for (std::size_t i = 0; i < deger.size();) {
    const std::size_t bas = i;
    lib::text::decode_utf8(deger, i);
    const std::string_view k = deger.substr(bas, i - bas);
    if (k != " ") karakterler.push_back(k);
  }
  std::string out;
  const auto ekle = [&](std::size_t bas, std::size_t son) {
    for (std::size_t i = bas; i < son; ++i) out += karakterler[i];
  };
  const std::size_t n = karakterler.size();
  if (n <= 6) {
    ekle(0, n);
    return out;
  }
  ekle(0, 3);
  // The early return leaves at least 7 characters here, so n - 5 cannot wrap around. An 11-digit
  // number shows 3 digits, 6 stars and 2 digits.
  out.append(std::max<std::size_t>(1, n - 5), '*');
  ekle(n - 2, n);
  return out;
}

std::string gonderilecekDeger(const std::string& deger, const GizlemeSorusu& gizle) {
  // An empty std::function tests false, so without a predicate the value goes out unmasked.
  // Calling it without this test would throw.
  return gizle && !deger.empty() && gizle(deger) ? maskeMetni(deger) : deger;
}

std::string hataSatirlari(std::span<const HataKaydi> hatalar, std::span<const Aykiri> aykirilar, std::size_t sinir,
                          const GizlemeSorusu& gizle) {
  const std::size_t toplam = hatalar.size() + aykirilar.size();
  const std::size_t yazilan = std::min(toplam, sinir);
  std::string out;
  // One index runs over both lists, errors first, so outliers are the first to fall under the
  // limit. With 20 errors, 10 outliers and a limit of 25, the text has 20 error lines, 5 outlier
  // lines and a last line counting 5 more.
  for (std::size_t i = 0; i < yazilan; ++i) {
    if (i > 0) out += '\n';
    if (i < hatalar.size()) {
      const HataKaydi& h = hatalar[i];
      out += "• Satır " + std::to_string(h.satir) + ", " + h.sutun + ": " + h.sorun;
      // The written value is left out when it is empty and for messages that begin with this text,
      // so a change to that wording where the message is made must be repeated here.
      if (!h.deger.empty() && !h.sorun.starts_with("toplam tutmuyor")) {
        out += " (yazılan: " + gonderilecekDeger(h.deger, gizle) + ")";
      }
    } else {
      const Aykiri& a = aykirilar[i - hatalar.size()];
      out += std::string("• ").append(a.sutun) + " = " + fmt(a.deger) + ": " + a.sorun + " – lütfen kontrol edin";
    }
  }
  if (toplam > yazilan) {
    // With a limit of 0 the counting line stands alone and needs no line break before it.
    if (!out.empty()) out += '\n';
    out += "… ve " + std::to_string(toplam - yazilan) + " nokta daha (ayrıntı ekteki listede)";
  }
  return out;
}

std::vector<DuzeltmeAlicisi> duzeltmeListesi(std::span<const HataKaydi> hatalar, std::span<const Aykiri> aykirilar) {
  std::vector<DuzeltmeAlicisi> alicilar;
  std::unordered_map<std::string, std::size_t> sira;
  // Finds or creates the unit's entry. The map holds positions because the vector may move its
  // elements as it grows; for the same reason the returned reference is good only until the next
  // call. The name and code shown come from the first record with that key.
  const auto alici = [&](const std::string& kod, const std::string& birim) -> DuzeltmeAlicisi& {
    std::string anahtar = birimAnahtar(kod, birim);
    const auto [it, yeni] = sira.try_emplace(anahtar, alicilar.size());
    if (yeni) alicilar.push_back({std::move(anahtar), birim, kod, {}, {}, {}});
    return alicilar[it->second];
  };
  for (const HataKaydi& h : hatalar) {
    DuzeltmeAlicisi& a = alici(h.kod, h.birim);
    if (!h.dosya.empty() && std::find(a.dosyalar.begin(), a.dosyalar.end(), h.dosya) == a.dosyalar.end()) {
      a.dosyalar.push_back(h.dosya);
    }
    a.hatalar.push_back(h);
  }
  for (const Aykiri& k : aykirilar) alici(k.kod, k.birim).aykirilar.push_back(k);
  // Sorting makes the positions in `sira` stale, so no lookup may follow.
  std::stable_sort(alicilar.begin(), alicilar.end(),
                   [](const DuzeltmeAlicisi& a, const DuzeltmeAlicisi& b) { return a.sayi() > b.sayi(); });
  return alicilar;
}

std::string duzeltmeMetni(const DuzeltmeAlicisi& alici, const DuzeltmeIstegi& istek) {
  DuzeltmeDegerleri d;
  d.okul = alici.birim.empty() ? "ilgili birim" : alici.birim;
  d.form = istek.form.empty() ? "istenen form" : istek.form;
  d.sonTarih = istek.sonTarih;
  d.kurum = istek.kurum;
  // Counts all points of the unit, including those that the limit keeps out of the listed lines.
  d.sayi = std::to_string(alici.sayi());
  d.hatalar = hataSatirlari(alici.hatalar, alici.aykirilar, istek.sinir, istek.gizle);
  return doldurMetin(istek.sablon, d);
}

std::string tumDuzeltmeMetinleri(std::span<const DuzeltmeAlicisi> alicilar, const DuzeltmeIstegi& istek,
                                 std::string_view satirSonu) {
  std::string out;
  for (const DuzeltmeAlicisi& a : alicilar) {
    if (!out.empty()) out += "\n\n";
    out += "===== " + aliciAdi(a) + " =====\n" + duzeltmeMetni(a, istek);
  }
  // Converting after joining also covers line breaks that came from the template or from cell
  // values.
  return satirSonlari(out, satirSonu);
}

std::string aliciAdi(const DuzeltmeAlicisi& alici) { return alici.birim.empty() ? "(adsız)" : alici.birim; }

std::string guvenliAd(std::string_view metin) {
  std::string out;
  bool degisti = false;  // the last character written stands for a run of others
  for (std::size_t i = 0; i < metin.size();) {
    const char32_t c = lib::text::decode_utf8(metin, i);
    char yaz = 0;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-') {
      yaz = static_cast<char>(c);
    } else {
      yaz = asciiKarsilik(c);
    }
    if (yaz) {
      out += yaz;
      // The flag joins neighbouring replaced characters: "A / B" becomes "A_B", not "A___B".
      degisti = false;
    } else if (!degisti) {
      out += '_';
      degisti = true;
    }
  }
  const auto ilk = out.find_first_not_of('_');
  out = ilk == std::string::npos ? std::string() : out.substr(ilk, out.find_last_not_of('_') - ilk + 1);
  if (out.size() > GUVENLI_AD_SINIRI) out.resize(GUVENLI_AD_SINIRI);
  return out.empty() ? std::string("birim") : out;
}

std::string uzunTarih(int yil, int ay, int gun) {
  // A month outside 1 to 12 gives an empty name instead of reading past the table; the day and
  // year are still written.
  const std::string_view adi = ay >= 1 && ay <= 12 ? AYLAR[static_cast<std::size_t>(ay - 1)] : std::string_view();
  return std::to_string(gun) + " " + std::string(adi) + " " + std::to_string(yil);
}

}  // namespace drv
