/*
 * Builds the form list's cards by counting merged replies, meaning those whose `durum` is "OK".
 * The size of the sender list is read once, and together with each form's `basit` flag it decides
 * whether senders or files are counted.
 */
#include "app/workspace/kayit/kartlar.hpp"

#include <unordered_set>

#include "app/workspace/kayit/form_ozeti.hpp"

namespace drv {

namespace {

bool birlesti(const Cevap& cevap) { return metinAlani(cevap.alanlar, "durum") == "OK"; }

std::string dosyaSayisi(const Yazi& yazi) {
  std::size_t n = 0;
  for (const Cevap& c : yazi.cevaplar) n += birlesti(c) ? 1 : 0;
  return std::to_string(n).append(" dosya birleşti");
}

// Distinct non-empty sender codes among the merged replies.
std::string gonderenSayisi(const Yazi& yazi, std::size_t listeBoyu) {
  // Three merged replies with codes A, A and B against a list of 15 give "2 / 15". Codes are not
  // checked against the list, so one no longer in it still counts.
  std::unordered_set<std::string> kodlar;
  for (const Cevap& c : yazi.cevaplar) {
    if (!birlesti(c) || !c.alanlar.is_object()) continue;
    const auto okul = c.alanlar.find("okul");
    if (okul == c.alanlar.end()) continue;
    const std::string& kod = metinAlani(*okul, "kod");
    if (!kod.empty()) kodlar.insert(kod);
  }
  return std::to_string(kodlar.size())
      .append(" / ")
      .append(std::to_string(listeBoyu))
      .append(" gönderen birleşti");
}

}  // namespace

std::vector<FormKarti> formKartlari(const Calisma& calisma) {
  const auto okullar = calisma.alanlar.find("okullar");
  // A missing or malformed sender list counts as length 0, which makes every card count files.
  const std::size_t listeBoyu =
      okullar != calisma.alanlar.end() && okullar->is_array() ? okullar->size() : 0;
  std::vector<FormKarti> kartlar;
  kartlar.reserve(calisma.yazilar.size());
  for (std::size_t i = 0; i < calisma.yazilar.size(); ++i) {
    const Yazi& yazi = calisma.yazilar[i];
    const bool listeli = listeBoyu > 0 && !bayrakAlani(yazi.alanlar, "basit");
    kartlar.push_back({yaziBasligi(yazi, i), listeli ? gonderenSayisi(yazi, listeBoyu) : dosyaSayisi(yazi)});
  }
  return kartlar;
}

}  // namespace drv
