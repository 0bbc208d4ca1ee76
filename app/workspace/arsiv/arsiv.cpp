/*
 * Keeps an archive of operations and the persons they concerned under the workspace's "arsiv"
 * field: "islem" has one entry per operation and "kayit" one per person, tied by the operation's
 * id. Writable access creates missing or misshapen parts on the way, while read-only access falls
 * back to an empty list. Writing an operation and changing the retention time both end in
 * arsivTemizle, so old entries go without a separate call.
 */
#include "app/workspace/arsiv/arsiv.hpp"

#include <algorithm>
#include <unordered_set>

#include "app/workspace/arsiv/arsiv_zaman.hpp"
#include "lib/error.hpp"
#include "lib/text/base36.hpp"

namespace drv {

using lib::json::Tree;

namespace {

constexpr int kVarsayilanAy = 24;
constexpr int kEnFazlaAy = 1200;

Tree& arsivKaydi(Calisma& calisma) {
  Tree& arsiv = calisma.alanlar["arsiv"];
  if (!arsiv.is_object()) arsiv = Tree{{"v", 1}};
  return arsiv;
}

// Entries whose time is a text sorting before `sinir` go; an entry without
// a time text has no age and stays.
std::size_t eskileriSil(Tree& liste, const std::string& sinir) {
  if (!liste.is_array()) return 0;
  const std::size_t once = liste.size();
  Tree kalan = Tree::array();
  for (Tree& g : liste) {
    const auto t = g.is_object() ? g.find("t") : g.end();
    // Text order stands for time order, which needs both texts in the same layout: "2024-03" sorts
    // before "2024-11". An entry exactly at the limit stays.
    const bool eski = g.is_object() && t != g.end() && t->is_string() && t->get_ref<const std::string&>() < sinir;
    if (!eski) kalan.push_back(std::move(g));
  }
  liste = std::move(kalan);
  return once - liste.size();
}

// A missing or non-numeric count gives 0, which kayitlariSil takes as an operation that never had
// persons, so it is kept.
double kisiSayisi(const Tree& islem) {
  const auto n = islem.is_object() ? islem.find("n") : islem.end();
  return n != islem.end() && n->is_number() ? n->get<double>() : 0;
}

}  // namespace

Tree& arsivListesi(Calisma& calisma, const char* ad) {
  Tree& liste = arsivKaydi(calisma)[ad];
  if (!liste.is_array()) liste = Tree::array();
  return liste;
}

const Tree& arsivListesi(const Calisma& calisma, const char* ad) {
  // Static because a reference to it is returned and must outlive the call.
  static const Tree bos = Tree::array();
  const auto arsiv = calisma.alanlar.find("arsiv");
  if (arsiv == calisma.alanlar.end() || !arsiv->is_object()) return bos;
  const auto liste = arsiv->find(ad);
  return liste != arsiv->end() && liste->is_array() ? *liste : bos;
}

std::string arsivYaz(Calisma& calisma, std::string_view tur, std::string_view sablon, std::string_view ozet,
                     const std::vector<ArsivKisisi>& kisiler, const Ortam& ortam) {
  // A negative clock is raised to 0, since the unsigned cast would make it huge. The random part
  // stays below 36^4 = 1679616 and so fits four base-36 digits; it is what tells apart two
  // operations of the same millisecond.
  const std::string id =
      lib::text::base36(static_cast<std::uint64_t>(std::max<std::int64_t>(ortam.simdiMs, 0)), 1) +
      lib::text::base36(ortam.rastgele % (36u * 36u * 36u * 36u), 4);
  const std::string t = isoZaman(ortam.simdiMs);
  arsivListesi(calisma, "islem")
      .push_back(Tree{{"id", id}, {"t", t}, {"tur", tur}, {"sablon", sablon}, {"ozet", ozet}, {"n", kisiler.size()}});
  Tree& kayit = arsivListesi(calisma, "kayit");
  for (const ArsivKisisi& k : kisiler) {
    // Carries the operation's own id and time text, so persons and operation reach the age limit
    // together.
    kayit.push_back(Tree{{"i", id}, {"t", t}, {"tur", tur}, {"sablon", sablon}, {"ad", k.ad}, {"rol", k.rol},
                         {"birim", k.birim}, {"yer", k.yer}});
  }
  arsivTemizle(calisma, ortam);
  return id;
}

int saklamaAyi(const Calisma& calisma) {
  const auto arsiv = calisma.alanlar.find("arsiv");
  if (arsiv == calisma.alanlar.end() || !arsiv->is_object()) return kVarsayilanAy;
  const auto ayar = arsiv->find("ayar");
  if (ayar == arsiv->end() || !ayar->is_object()) return kVarsayilanAy;
  const auto ay = ayar->find("saklaAy");
  if (ay == ayar->end() || !ay->is_number()) return kVarsayilanAy;
  const double d = ay->get<double>();
  // Written as a negation so that NaN takes the default along with negative numbers. Zero passes
  // and switches the cleanup off.
  if (!(d >= 0)) return kVarsayilanAy;
  // Capped before the cast, so a huge value cannot overflow the int: 5000 gives 1200. Fractions
  // are cut, so 0.5 becomes 0 and nothing is deleted by age.
  return static_cast<int>(std::min<double>(d, kEnFazlaAy));
}

std::size_t arsivTemizle(Calisma& calisma, const Ortam& ortam) {
  const int ay = saklamaAyi(calisma);
  if (ay == 0) return 0;
  const std::string sinir = saklamaSiniri(ortam, ay);
  return eskileriSil(arsivListesi(calisma, "islem"), sinir) + eskileriSil(arsivListesi(calisma, "kayit"), sinir);
}

std::size_t saklamaAyiKoy(Calisma& calisma, int ay, const Ortam& ortam) {
  // Checked before anything is written, so a refused value leaves the old setting and the entries
  // as they were.
  if (ay < 0 || ay > kEnFazlaAy) throw lib::Error("Geçersiz saklama süresi.");
  Tree& ayar = arsivKaydi(calisma)["ayar"];
  if (!ayar.is_object()) ayar = Tree::object();
  ayar["saklaAy"] = ay;
  return arsivTemizle(calisma, ortam);
}

std::string eskiKayitMesaji(std::size_t n) {
  return std::to_string(n).append(" eski kayıt saklama süresi nedeniyle silindi.");
}

void kayitlariSil(Calisma& calisma, std::vector<std::size_t> indeksler) {
  // Sorting lets one cursor walk along with the list. For {4, 1, 1} it becomes {1, 1, 4}: entry 1
  // goes, the repeated 1 is passed over at i = 2, and entry 4 goes. Indices refer to the list
  // before removal, and those past its end match nothing.
  std::sort(indeksler.begin(), indeksler.end());
  Tree& kayit = arsivListesi(calisma, "kayit");
  Tree kalan = Tree::array();
  std::size_t k = 0;
  for (std::size_t i = 0; i < kayit.size(); ++i) {
    while (k < indeksler.size() && indeksler[k] < i) ++k;
    if (k < indeksler.size() && indeksler[k] == i) continue;
    kalan.push_back(std::move(kayit[i]));
  }
  kayit = std::move(kalan);

  // Orphans: an operation that had persons and has none left goes; one
  // that never had persons (a PDF tool) stays.
  std::unordered_set<std::string> kullanilan;
  for (const Tree& g : kayit) kullanilan.insert(metinYaDaSayiAlani(g, "i"));
  Tree& islem = arsivListesi(calisma, "islem");
  Tree kalanIslem = Tree::array();
  for (Tree& g : islem) {
    // The stored count is not lowered when persons are deleted, so a count above 0 with no person
    // left under the id marks an orphan.
    if (kisiSayisi(g) > 0 && !kullanilan.count(metinYaDaSayiAlani(g, "id"))) continue;
    kalanIslem.push_back(std::move(g));
  }
  islem = std::move(kalanIslem);
}

void kayitSil(Calisma& calisma, std::size_t indeks, std::string_view islemId) {
  const Tree& kayit = arsivListesi(calisma, "kayit");
  // The id is compared as well, because the list may have shifted since the index was taken; a
  // mismatch deletes nothing.
  if (indeks >= kayit.size() || metinYaDaSayiAlani(kayit[indeks], "i") != islemId) {
    throw lib::Error("Silinecek kayıt bulunamadı; arşivi yeniden açın.");
  }
  kayitlariSil(calisma, {indeks});
}

// Empties the two lists only; the retention setting under "ayar" stays.
void arsivBosalt(Calisma& calisma) {
  arsivListesi(calisma, "islem") = Tree::array();
  arsivListesi(calisma, "kayit") = Tree::array();
}

}  // namespace drv
