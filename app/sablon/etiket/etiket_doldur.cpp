/*
 * Assigns people to the labelled boxes found in a template grid and returns the result as a plan;
 * the grid itself is not changed. etikettenDoldur groups boxes and people by role, and a RolDolumu
 * per role pairs them, first by matching units to block headings and, if that places nobody,
 * simply in order. Writes, people left out, warnings and per-role summaries collect in the shared
 * plan. The groups hold pointers into `plan.slotlar`, so that vector must not change size once
 * grouping has begun. Boxes whose address was never recorded as filled end up in `bosKutu`.
 */
#include "app/sablon/etiket/etiket_doldur.hpp"

#include <algorithm>
#include <unordered_map>

#include "app/metin/benzerlik.hpp"
#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"

namespace drv {

namespace {

// Lowest fit at which a heading is considered for a unit; exactly 0.6 still counts.
constexpr double ESIK = 0.6;

// Splits at line feeds and drops one carriage return from each line's end. The result is never
// empty: an empty text gives one empty line, and a final line feed gives an empty last line.
std::vector<std::string> satirlar(const std::string& metin) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (true) {
    const std::size_t son = metin.find('\n', i);
    std::string s = metin.substr(i, son == std::string::npos ? std::string::npos : son - i);
    if (!s.empty() && s.back() == '\r') s.pop_back();
    out.push_back(std::move(s));
    if (son == std::string::npos) return out;
    i = son + 1;
  }
}

// One role's filling, with its counters and the plan it writes into.
class RolDolumu {
 public:
  // The role's title is looked up before the body moves `rol` away. The counts read the members
  // because the parameters have already been moved from.
  RolDolumu(EtiketPlani& plan, const EtiketUnvanlari& unvanlar, std::string rol, std::vector<EtiketSlotu*> slotlar,
            std::vector<const EtiketKisi*> kisiler)
      : plan_(plan), ad_(unvanlar.ad(rol)), slotlar_(std::move(slotlar)), kisiler_(std::move(kisiler)) {
    ozet_.rol = std::move(rol);
    ozet_.slot = slotlar_.size();
    ozet_.kisi = kisiler_.size();
  }

  // bloklara returns false only before it has written or counted anything, so sirayla then starts
  // from a clean state and no box is filled twice.
  void doldur() {
    if (!bloklara()) sirayla();
    plan_.ozet.push_back(ozet_);
  }

 private:
  // Slots and people of one heading, paired by index. `baglam` comes from the heading's first slot
  // and is what the messages show.
  struct Blok {
    std::string gk, baglam;
    EtiketMetni metin;
    std::vector<EtiketSlotu*> slotlar;
    std::vector<const EtiketKisi*> kisiler;
  };

  void yaz(EtiketSlotu& s, const EtiketKisi& k) {
    // The flag after the text uses the same test as etiketKutuMetni: no `ikiNokta`, and a line
    // feed in the box's own text.
    plan_.yazmalar.push_back({s.hr, s.hc, etiketKutuMetni(s, k.yazi), !s.ikiNokta && s.ham.find('\n') != std::string::npos,
                              ozet_.rol, s.baglam, k.ad, k.birim, {}});
    doldu_.push_back(&s);
    ++ozet_.yazilan;
  }
  // Records the person and the reason only; callers add to `fazla` themselves.
  void yazilmadi(const EtiketKisi& k, std::string neden) {
    plan_.yazilmayan.push_back({k.ad, k.birim, ozet_.rol, std::move(neden), {}});
  }

  // People with a unit go to the block whose heading their unit names.
  bool bloklara() {
    std::vector<Blok> bloklar;
    // Holds indexes, not pointers, because `bloklar` is still growing and may move its elements.
    std::unordered_map<std::string, std::size_t> sira;
    std::vector<EtiketSlotu*> basliksiz;
    for (EtiketSlotu* s : slotlar_) {
      if (s->gk.empty()) {
        basliksiz.push_back(s);
        continue;
      }
      // If the key is new, the size before push_back is the index the new block is about to get;
      // otherwise the existing index is returned. Blocks thus stand in the order of their first
      // slots.
      const auto [it, yeni] = sira.emplace(s->gk, bloklar.size());
      if (yeni) bloklar.push_back({s->gk, s->baglam, etiketMetni(s->baglam), {}, {}});
      bloklar[it->second].slotlar.push_back(s);
    }
    const bool birimli = std::any_of(kisiler_.begin(), kisiler_.end(), [](const EtiketKisi* k) { return !k->birim.empty(); });
    if (bloklar.empty() || !birimli) return false;
    std::vector<const EtiketKisi*> artan;
    bool bulan = false;
    // Many people share a unit: each unit is matched against the headings once.
    std::unordered_map<std::string, Blok*> birimBlogu;
    const auto blokBul = [&](const std::string& birimMetni) -> Blok* {
      // The null entry is stored before the search, so a unit that fits no heading is remembered
      // too and not scored again.
      const auto [it, yeni] = birimBlogu.emplace(birimMetni, nullptr);
      if (!yeni) return it->second;
      const EtiketMetni birim = etiketMetni(birimMetni);
      double enDeger = -1;
      for (Blok& b : bloklar) {
        const double uyum = etiketBirimUyum(birim, b.metin);
        if (uyum < ESIK) continue;
        // The threshold applies to the fit alone; similarity only ranks the headings that passed.
        // A fit of 0.70 with similarity 0.9 scores 0.79 and beats 0.75 with 0.2, which scores
        // 0.77. On equal scores the earlier block stays.
        const double deger = uyum + 0.1 * sim(birim.n, b.gk);
        if (deger > enDeger) {
          enDeger = deger;
          it->second = &b;
        }
      }
      return it->second;
    };
    for (const EtiketKisi* k : kisiler_) {
      Blok* en = k->birim.empty() ? nullptr : blokBul(k->birim);
      if (en) {
        en->kisiler.push_back(k);
        bulan = true;
      } else {
        artan.push_back(k);
      }
    }
    // Nobody matched a heading: leave before the first write so that sirayla can use all boxes,
    // headed or not.
    if (!bulan) return false;
    for (Blok& b : bloklar) {
      // Pairs run up to the shorter list. A block that attracted nobody has n = 0 and reports all
      // its slots as empty.
      const std::size_t n = std::min(b.slotlar.size(), b.kisiler.size());
      for (std::size_t i = 0; i < n; ++i) yaz(*b.slotlar[i], *b.kisiler[i]);
      const std::string sayilar = std::to_string(b.slotlar.size()) + ", kişi " + std::to_string(b.kisiler.size());
      if (b.kisiler.size() > n) {
        const std::size_t fazla = b.kisiler.size() - n;
        for (std::size_t i = n; i < b.kisiler.size(); ++i) {
          yazilmadi(*b.kisiler[i], "\u201C" + b.baglam + "\u201D bloğunda kutu yetmedi");
        }
        ozet_.fazla += fazla;
        plan_.uyarilar.push_back(ad_ + " (" + b.baglam + "): " + std::to_string(fazla) + " kişi için yer yok (slot " +
                                 sayilar + ").");
      } else if (b.slotlar.size() > n) {
        const std::size_t bos = b.slotlar.size() - n;
        ozet_.bosKalan += bos;
        plan_.uyarilar.push_back(ad_ + " (" + b.baglam + "): " + std::to_string(bos) + " slot boş kaldı (kişi " +
                                 std::to_string(b.kisiler.size()) + ", slot " + std::to_string(b.slotlar.size()) + ").");
      }
    }
    // Boxes without a heading take the people left over, in order. Whoever remains gets a warning
    // of their own, since each may have a different unit.
    const std::size_t n = std::min(basliksiz.size(), artan.size());
    for (std::size_t i = 0; i < n; ++i) yaz(*basliksiz[i], *artan[i]);
    for (std::size_t i = n; i < artan.size(); ++i) {
      const EtiketKisi& k = *artan[i];
      yazilmadi(k, "birimi şablondaki hiçbir alan başlığıyla eşleşmedi");
      ++ozet_.fazla;
      plan_.uyarilar.push_back(ad_ + ": \"" + (k.birim.empty() ? std::string("?") : k.birim) + " \u2013 " + k.ad +
                               "\" için şablonda eşleşen alan/bölüm bloğu yok (yazılmadı).");
    }
    // n is at most the number of these boxes, so the subtraction cannot wrap. They are counted
    // without a warning.
    ozet_.bosKalan += basliksiz.size() - n;
    return true;
  }

  // No heading matched anyone: the boxes take the people in order.
  void sirayla() {
    // With 3 boxes and 5 people the first 3 are written and 2 are added to `fazla`; with 5 boxes
    // and 3 people 2 are added to `bosKalan`.
    const std::size_t n = std::min(slotlar_.size(), kisiler_.size());
    for (std::size_t i = 0; i < n; ++i) yaz(*slotlar_[i], *kisiler_[i]);
    const std::string slot = std::to_string(slotlar_.size()), kisi = std::to_string(kisiler_.size());
    if (kisiler_.size() > n) {
      for (std::size_t i = n; i < kisiler_.size(); ++i) {
        yazilmadi(*kisiler_[i], "şablondaki kutular yetmedi (" + slot + " kutu, " + kisi + " kişi)");
      }
      ozet_.fazla += kisiler_.size() - n;
      plan_.uyarilar.push_back(ad_ + ": " + std::to_string(kisiler_.size() - n) + " kişi için yer yok (slot " + slot +
                               ", kişi " + kisi + ").");
    } else if (slotlar_.size() > n) {
      ozet_.bosKalan += slotlar_.size() - n;
      plan_.uyarilar.push_back(ad_ + ": " + std::to_string(slotlar_.size() - n) + " slot boş kaldı (kişi " + kisi +
                               ", slot " + slot + ").");
    }
  }

  EtiketPlani& plan_;
  std::string ad_;
  std::vector<EtiketSlotu*> slotlar_;
  std::vector<const EtiketKisi*> kisiler_;
  EtiketRolOzeti ozet_;

 public:
  // Addresses of the filled slots, read by etikettenDoldur after doldur().
  std::vector<const EtiketSlotu*> doldu_;
};

}  // namespace

// In a box of several lines the last non-blank line is taken as the label and kept, and the text
// goes directly above it. With "/" as line break, "//Label" and "/Label" both become
// "/text/Label", and "Label/" becomes "text/Label": blank lines after the label are dropped.
std::string etiketKutuMetni(const EtiketSlotu& slot, const std::string& yazi) {
  if (slot.ikiNokta || slot.ham.find('\n') == std::string::npos) return yazi;
  std::vector<std::string> s = satirlar(slot.ham);
  std::size_t baslik = s.size();
  while (baslik > 0 && jsKirp(s[baslik - 1]).empty()) --baslik;
  if (baslik == 0) return yazi;
  --baslik;
  std::vector<std::string> ust(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(baslik));
  // A blank line just above the label is used up only if another line stands above it; a single
  // blank line is kept as spacing and the text is added below it.
  if (ust.size() >= 2 && jsKirp(ust.back()).empty()) {
    ust.back() = yazi;
  } else {
    ust.push_back(yazi);
  }
  std::string out;
  for (const std::string& u : ust) out += u + "\n";
  return out + s[baslik];
}

EtiketPlani etikettenDoldur(const EtiketIzgarasi& izgara, std::span<const EtiketKisi> kisiler,
                            const EtiketUnvanlari& unvanlar) {
  EtiketPlani plan;
  for (EtiketSlotu& s : etiketSlotlariBul(izgara, unvanlar)) {
    // Boxes of skipped roles leave here, so they are not reported as empty either; people of such
    // roles are passed over in the same way below.
    if (!unvanlar.atlanir(s.rol)) plan.slotlar.push_back(std::move(s));
  }
  etiketBaglamlari(izgara, plan.slotlar, unvanlar);

  std::vector<std::string> roller;
  std::unordered_map<std::string, std::vector<EtiketSlotu*>> rolSlotlari;
  for (EtiketSlotu& s : plan.slotlar) {
    auto& liste = rolSlotlari[s.rol];
    // The list is empty only the first time a role is met, so `roller` names each role once, in
    // the order of its first box.
    if (liste.empty()) roller.push_back(s.rol);
    liste.push_back(&s);
  }
  std::vector<std::string> kisiRolleri;
  std::unordered_map<std::string, std::vector<const EtiketKisi*>> kuyruk;
  for (const EtiketKisi& k : kisiler) {
    if (unvanlar.atlanir(k.rol)) continue;
    auto& liste = kuyruk[k.rol];
    if (liste.empty()) kisiRolleri.push_back(k.rol);
    liste.push_back(&k);
  }

  std::vector<const EtiketSlotu*> dolan;
  for (const std::string& rol : roller) {
    // For a role without people, `kuyruk[rol]` creates an empty list, and the run then reports its
    // boxes as empty.
    RolDolumu d(plan, unvanlar, rol, rolSlotlari[rol], kuyruk[rol]);
    d.doldur();
    dolan.insert(dolan.end(), d.doldu_.begin(), d.doldu_.end());
  }
  for (const std::string& rol : kisiRolleri) {
    // Roles with boxes were handled above; what remains are people whose role has no box at all.
    if (rolSlotlari.contains(rol)) continue;
    const auto& liste = kuyruk[rol];
    for (const EtiketKisi* k : liste) plan.yazilmayan.push_back({k->ad, k->birim, rol, "şablonda bu etiket için kutu yok", {}});
    plan.ozet.push_back({rol, 0, liste.size(), 0, 0, 0});
    plan.uyarilar.push_back(unvanlar.ad(rol) + ": kaynakta " + std::to_string(liste.size()) +
                            " kişi var; hedefte bu etiketli boş slot yok (atlandı).");
  }
  // binary_search below needs sorted input. The addresses can be compared because they all point
  // into `plan.slotlar`.
  std::sort(dolan.begin(), dolan.end());
  for (const EtiketSlotu& s : plan.slotlar) {
    if (!std::binary_search(dolan.begin(), dolan.end(), &s)) plan.bosKutu.push_back(s);
  }
  return plan;
}

}  // namespace drv
