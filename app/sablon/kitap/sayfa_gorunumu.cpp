#include "app/sablon/kitap/sayfa_gorunumu.hpp"

#include <algorithm>

#include "app/sablon/kitap.hpp"
#include "app/sablon/paket.hpp"
#include "app/sablon/sayfa_xml.hpp"
#include "app/sablon/xml_ogeleri.hpp"
#include "lib/error.hpp"
#include "lib/text/a1.hpp"
#include "lib/text/decimal.hpp"

namespace drv {

namespace {

// Hidden cells beyond this are found by scanning the ranges instead.
constexpr std::size_t GIZLI_DIZIN_SINIRI = std::size_t{1} << 20;
constexpr std::size_t HUCRE_SINIRI = 5'000'000;

std::uint64_t anahtar(std::uint32_t r, std::uint32_t c) { return (std::uint64_t{r} << 32) | c; }

std::optional<HucreAraligi> aralikOku(std::string_view ref) {
  const std::optional<lib::text::Range> a = lib::text::parse_range(ref);
  if (!a) return std::nullopt;
  return HucreAraligi{static_cast<std::uint32_t>(a->first.row), static_cast<std::uint32_t>(a->first.column),
                      static_cast<std::uint32_t>(a->last.row), static_cast<std::uint32_t>(a->last.column)};
}

GorunumHucresi hucreOku(const pugi::xml_node& h, const std::vector<std::string>& paylasilan) {
  GorunumHucresi g;
  g.formul = formulVar(h);
  const std::string_view t = h.attribute("t").value();
  if (t == "e") return g;
  if (t == "s" || t == "str" || t == "inlineStr") {
    // An empty text (a formula giving "") is an empty cell to a reader.
    g.metin = hucreMetni(h, paylasilan);
    if (!g.metin.empty()) g.tur = GorunumHucresi::Tur::metin;
    return g;
  }
  const pugi::xml_node v = xo::cocuk(h, "v");
  if (!v) return g;
  // The WebAssembly build's library reads no double with from_chars.
  const std::optional<double> d = lib::text::parse_decimal(v.text().get());
  if (!d) return g;
  g.tur = t == "b" ? GorunumHucresi::Tur::mantik : GorunumHucresi::Tur::sayi;
  g.sayi = *d;
  return g;
}

SayfaGorunumu sayfaOku(const std::string& ad, const std::string& xml, const std::vector<std::string>& paylasilan,
                       std::size_t& hucreSayisi) {
  SayfaGorunumu s;
  s.ad = ad;
  if (xml.empty()) return s;
  const SayfaXml sayfa(xml);
  for (const auto& [no, satir] : sayfa.satirlar()) {
    if (no == 0) continue;
    const std::uint32_t r = no - 1;
    for (pugi::xml_node h = xo::cocuk(satir, "c"); h; h = xo::sonraki(h, "c")) {
      const std::uint32_t c = hucreSutunu(h);
      if (++hucreSayisi > HUCRE_SINIRI) {
        throw lib::Error("Çalışma kitabı çok büyük: en çok " + std::to_string(HUCRE_SINIRI) + " hücre okunuyor.");
      }
      if (s.satirlar.size() <= r) s.satirlar.resize(r + 1);
      auto& hucreler = s.satirlar[r];
      if (hucreler.size() <= c) hucreler.resize(c + 1);
      hucreler[c] = hucreOku(h, paylasilan);
      if (!s.kullanilan) {
        s.kullanilan = HucreAraligi{r, c, r, c};
      } else {
        s.kullanilan->r1 = std::min(s.kullanilan->r1, r);
        s.kullanilan->c1 = std::min(s.kullanilan->c1, c);
        s.kullanilan->r2 = std::max(s.kullanilan->r2, r);
        s.kullanilan->c2 = std::max(s.kullanilan->c2, c);
      }
    }
  }
  xo::kendisiVeAlti(xo::cocuk(sayfa.kok(), "mergeCells"), "mergeCell", [&](pugi::xml_node m) {
    if (const std::optional<HucreAraligi> a = aralikOku(m.attribute("ref").value())) s.birlesik.push_back(*a);
  });
  s.gizlileriDizinle();
  return s;
}

}  // namespace

Deger GorunumHucresi::deger() const {
  switch (tur) {
    case Tur::sayi: return Deger(sayi);
    case Tur::metin: return Deger(std::string_view(metin));
    case Tur::mantik: return Deger::mantiksal(sayi != 0);
    case Tur::bos: break;
  }
  return Deger();
}

const GorunumHucresi* SayfaGorunumu::hucre(std::uint32_t r, std::uint32_t c) const noexcept {
  if (r >= satirlar.size() || c >= satirlar[r].size()) return nullptr;
  return &satirlar[r][c];
}

void SayfaGorunumu::gizlileriDizinle() {
  gizli_.clear();
  std::size_t alan = 0;
  for (const HucreAraligi& a : birlesik) alan += std::size_t{a.r2 - a.r1 + 1} * (a.c2 - a.c1 + 1);
  tara_ = alan > GIZLI_DIZIN_SINIRI;
  if (tara_) return;
  for (const HucreAraligi& a : birlesik) {
    for (std::uint32_t r = a.r1; r <= a.r2; ++r) {
      for (std::uint32_t c = a.c1; c <= a.c2; ++c) {
        if (r != a.r1 || c != a.c1) gizli_.insert(anahtar(r, c));
      }
    }
  }
}

bool SayfaGorunumu::gizli(std::uint32_t r, std::uint32_t c) const {
  if (!tara_) return gizli_.contains(anahtar(r, c));
  for (const HucreAraligi& a : birlesik) {
    if (a.icinde(r, c) && (r != a.r1 || c != a.c1)) return true;
  }
  return false;
}

std::vector<SayfaGorunumu> kitapGorunumu(lib::Bytes xlsx) {
  KitapPaketi paket{std::vector<std::uint8_t>(xlsx.begin(), xlsx.end())};
  std::vector<std::string> paylasilan;
  const std::string paylasilanAdi = parcaKlasoru(paket.kitapParcasi()) + "sharedStrings.xml";
  if (const std::optional<std::string> ss = paket.oku(paylasilanAdi)) paylasilan = paylasilanMetinler(*ss);
  std::vector<SayfaGorunumu> out;
  std::size_t hucreSayisi = 0;
  for (const SayfaGirdisi& g : sayfaGirdileri(paket)) {
    const std::string xml = g.parca.empty() ? std::string() : paket.oku(g.parca).value_or(std::string());
    out.push_back(sayfaOku(g.ad, xml, paylasilan, hucreSayisi));
  }
  return out;
}

std::vector<std::string> kitapSayfaAdlari(lib::Bytes xlsx) {
  KitapPaketi paket{std::vector<std::uint8_t>(xlsx.begin(), xlsx.end())};
  std::vector<std::string> out;
  for (SayfaGirdisi& g : sayfaGirdileri(paket)) out.push_back(std::move(g.ad));
  return out;
}

}  // namespace drv
