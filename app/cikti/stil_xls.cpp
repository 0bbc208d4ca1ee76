#include "app/cikti/stil_xls.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lib/cfb/compound_file.hpp"
#include "lib/error.hpp"
#include "lib/workbook/biff_stream.hpp"
#include "lib/workbook/biff_strings.hpp"

namespace drv {

namespace {

namespace kayit = lib::workbook::biff::record;
using lib::Bytes;
using lib::load_u16le;
using lib::load_u32le;
using lib::workbook::BorderStyle;
using lib::workbook::FillPattern;
using lib::workbook::HorizontalAlignment;
using lib::workbook::VerticalAlignment;

constexpr std::uint16_t fontKaydi = 0x0031;
constexpr std::uint16_t paletKaydi = 0x0092;
constexpr std::uint16_t satirKaydi = 0x0208;
constexpr std::uint16_t biff5Surumu = 0x0500;
constexpr std::uint16_t biff8Surumu = 0x0600;

// FONT and XF indices are 16-bit; more records than that are garbage.
constexpr std::size_t enCokFont = 65'536;
constexpr std::size_t enCokXf = 65'536;
constexpr std::uint32_t enCokSutun = 16'384;
constexpr std::uint32_t stilYok = 0xFFFFFFFF;
constexpr std::uint32_t henuzBakilmadi = 0xFFFFFFFE;

// The fixed colours 0-7, then Excel 97's palette (entries 8-63), which a
// PALETTE record may replace.
constexpr std::array<std::uint32_t, 8> sabitRenkler = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00,
                                                       0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF};
constexpr std::array<std::uint32_t, 56> varsayilanPalet = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

// XF vertical alignment codes 0-4 in the writer's terms.
constexpr std::array<VerticalAlignment, 5> dikeyler = {
    VerticalAlignment::top, VerticalAlignment::center, VerticalAlignment::bottom,
    VerticalAlignment::justify, VerticalAlignment::distributed};

struct Kayit {
  std::uint16_t tur = 0;
  Bytes govde;
  std::size_t konum = 0;  // the record's offset in the stream
};

// The records one after another, with their offsets (which place a sheet's
// BOF). A record running past the stream's end ends the walk quietly: what
// came before it is still good, where the workbook reader refuses the file.
class Kayitlar {
 public:
  explicit Kayitlar(Bytes akis) : akis_(akis) {}

  bool sonraki(Kayit& k) {
    if (akis_.size() - konum_ < 4) return false;
    const std::uint8_t* p = akis_.data() + konum_;
    const std::size_t uzunluk = load_u16le(p + 2);
    if (akis_.size() - konum_ - 4 < uzunluk) return false;
    k.tur = load_u16le(p);
    k.govde = akis_.subspan(konum_ + 4, uzunluk);
    k.konum = konum_;
    konum_ += 4 + uzunluk;
    return true;
  }

 private:
  Bytes akis_;
  std::size_t konum_ = 0;
};

struct HamFont {
  StilFontu font;
  std::uint16_t renk = 0x7FFF;  // a palette index, resolved once PALETTE is known
};

struct HamXf {
  std::uint16_t font = 0;
  std::uint16_t bicim = 0;
  std::uint8_t hiza = 0;
  std::uint32_t cizgiler = 0;  // line styles, left and right colours
  std::uint32_t renkler = 0;   // top and bottom colours, fill pattern
  std::uint16_t desen = 0;     // pattern colours
};

class Okuyucu {
 public:
  std::optional<StilOkuma> oku(Bytes akis, bool bookAkisi) {
    Kayitlar kayitlar(akis);
    Kayit k;
    if (!kayitlar.sonraki(k) || k.tur != kayit::bof || k.govde.size() < 4) return std::nullopt;
    if (load_u16le(k.govde.data() + 2) != lib::workbook::biff::bof_globals) return std::nullopt;
    // Some writers leave the version out; the stream's name tells it then.
    const std::uint16_t surum = load_u16le(k.govde.data());
    const bool biff8 = surum == biff8Surumu || (surum != biff5Surumu && !bookAkisi);
    if (!biff8) return std::nullopt;  // BIFF5 lays its records out otherwise
    if (!genel(kayitlar)) return std::nullopt;
    okuma_.sayfalar.resize(sayfaKonumlari_.size());
    sayfalar(kayitlar);
    return std::move(okuma_);
  }

 private:
  // The globals up to their EOF; false for an encrypted workbook, whose
  // records after FILEPASS are unreadable.
  bool genel(Kayitlar& kayitlar) {
    for (Kayit k; kayitlar.sonraki(k);) {
      const Bytes g = k.govde;
      switch (k.tur) {
        case kayit::eof: return true;
        case kayit::file_pass: return false;
        case fontKaydi: font(g); break;
        case kayit::format: bicim(g); break;
        case paletKaydi: palet(g); break;
        case kayit::xf:
          if (g.size() >= 20 && xfler_.size() < enCokXf) {
            xfler_.push_back({load_u16le(g.data()), load_u16le(g.data() + 2), g[6],
                              load_u32le(g.data() + 10), load_u32le(g.data() + 14),
                              load_u16le(g.data() + 18)});
          }
          break;
        case kayit::bound_sheet:
          // Visual Basic modules (type 6) are no sheets to the workbook
          // reader either, so the two keep the same sheet order.
          if (g.size() >= 6 && g[5] != 6 && sayfaKonumlari_.size() < enCokStilSayfasi) {
            sayfaNumarasi_.try_emplace(load_u32le(g.data()), sayfaKonumlari_.size());
            sayfaKonumlari_.push_back(load_u32le(g.data()));
          }
          break;
        default: break;
      }
    }
    return true;
  }

  void font(Bytes g) {
    if (g.size() < 15 || fontlar_.size() >= enCokFont) return;
    HamFont f;
    f.font.size = load_u16le(g.data()) / 20.0;
    f.font.italic = (load_u16le(g.data() + 2) & 0x02) != 0;
    f.renk = load_u16le(g.data() + 4);
    f.font.bold = load_u16le(g.data() + 6) >= 700;
    f.font.underline = g[10] != 0;
    std::string ad;
    try {
      lib::workbook::biff::Cursor in(g, 14);
      metinler_.read(in, 1, ad);
    } catch (const lib::Error&) {
      ad.clear();  // a cut name: the default face
    }
    if (!ad.empty()) f.font.name = std::move(ad);
    fontlar_.push_back(std::move(f));
  }

  void bicim(Bytes g) {
    if (g.size() < 2) return;
    std::string metin;
    try {
      lib::workbook::biff::Cursor in(g, 2);
      metinler_.read(in, 2, metin);
    } catch (const lib::Error&) {
      return;
    }
    bicimler_[load_u16le(g.data())] = std::move(metin);
  }

  void palet(Bytes g) {
    if (g.size() < 2) return;
    const std::size_t sayi = std::min<std::size_t>(
        {load_u16le(g.data()), (g.size() - 2) / 4, palet_.size()});
    for (std::size_t i = 0; i < sayi; ++i) {
      const std::uint8_t* p = g.data() + 2 + 4 * i;
      palet_[i] = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
  }

  // Worksheets after the globals. A worksheet's BOF sits where its
  // BOUNDSHEET record says, which places it in the sheet order even when
  // chart sheets come between; a BOF found nowhere takes the next place.
  void sayfalar(Kayitlar& kayitlar) {
    std::optional<std::size_t> sayfa;
    std::size_t siradaki = 0;
    for (Kayit k; kayitlar.sonraki(k);) {
      const Bytes g = k.govde;
      if (k.tur == kayit::bof) {
        sayfa.reset();
        if (g.size() >= 4 && load_u16le(g.data() + 2) == lib::workbook::biff::bof_worksheet) {
          const auto bilinen = sayfaNumarasi_.find(static_cast<std::uint32_t>(k.konum));
          const std::size_t no = bilinen != sayfaNumarasi_.end() ? bilinen->second : siradaki;
          if (no < enCokStilSayfasi) {
            sayfa = no;
            siradaki = no + 1;
            if (okuma_.sayfalar.size() <= no) okuma_.sayfalar.resize(no + 1);
          }
        }
        continue;
      }
      if (!sayfa) continue;
      if (k.tur == kayit::eof) {
        sayfa.reset();
        continue;
      }
      SayfaStili& s = okuma_.sayfalar[*sayfa];
      switch (k.tur) {
        case kayit::label_sst:
        case kayit::number:
        case kayit::rk:
        case kayit::blank:
        case kayit::label:
        case kayit::bool_err:
        case kayit::formula:
          if (g.size() >= 6) {
            hucre(s, load_u16le(g.data()), load_u16le(g.data() + 2), load_u16le(g.data() + 4));
          }
          break;
        case kayit::mul_rk:
        case kayit::mul_blank: {
          if (g.size() < 6) break;
          // MULRK holds an XF and an RK value per cell, MULBLANK the XF alone.
          const std::size_t adim = k.tur == kayit::mul_rk ? 6 : 2;
          const std::uint32_t satir = load_u16le(g.data());
          const std::uint32_t ilk = load_u16le(g.data() + 2);
          const std::size_t sayi = (g.size() - 6) / adim;
          for (std::size_t i = 0; i < sayi; ++i) {
            hucre(s, satir, ilk + static_cast<std::uint32_t>(i), load_u16le(g.data() + 4 + adim * i));
          }
          break;
        }
        case satirKaydi:
          // The height counts only when the row's own flag marks it as set
          // by hand; otherwise it just follows the font.
          if (g.size() >= 14 && (load_u16le(g.data() + 12) & 0x40) != 0 &&
              yukseklikSayisi_ < enCokStilliHucre) {
            s.h[load_u16le(g.data())] = (load_u16le(g.data() + 6) & 0x7FFF) / 20.0;
            ++yukseklikSayisi_;
          }
          break;
        default: break;
      }
    }
  }

  void hucre(SayfaStili& s, std::uint32_t satir, std::uint32_t sutun, std::uint16_t xf) {
    if (sutun >= enCokSutun || hucreSayisi_ >= enCokStilliHucre) return;
    const std::uint32_t stil = stilNo(xf);
    if (stil == stilYok) return;
    s.c.push_back({satir, sutun, stil});
    ++hucreSayisi_;
  }

  // One style per XF that cells use, made on first use.
  std::uint32_t stilNo(std::uint16_t xf) {
    if (xf >= xfler_.size()) return stilYok;
    if (xfStili_.empty()) xfStili_.assign(xfler_.size(), henuzBakilmadi);
    std::uint32_t& no = xfStili_[xf];
    if (no == henuzBakilmadi) {
      if (okuma_.stiller.size() >= enCokStil) {
        no = stilYok;
      } else {
        no = static_cast<std::uint32_t>(okuma_.stiller.size());
        okuma_.stiller.push_back(stilYap(xfler_[xf]));
      }
    }
    return no;
  }

  Stil stilYap(const HamXf& x) const {
    Stil s;
    // Font 4 does not exist in the format: indices above it count one lower.
    const std::size_t f = x.font >= 4 ? x.font - 1u : x.font;
    if (f < fontlar_.size()) {
      s.font = fontlar_[f].font;
      s.font.color = renk(fontlar_[f].renk);
    }
    s.nf = x.bicim;
    if (s.nf >= lib::workbook::k_first_custom_number_format) {
      if (const auto metin = bicimler_.find(x.bicim); metin != bicimler_.end()) s.fmt = metin->second;
    }
    s.al.horizontal = static_cast<HorizontalAlignment>(x.hiza & 0x07);
    s.al.wrap = (x.hiza & 0x08) != 0;
    const unsigned dikey = (x.hiza >> 4) & 0x07;
    s.al.vertical = dikey < dikeyler.size() ? dikeyler[dikey] : VerticalAlignment::bottom;
    s.border.l = cizgi(x.cizgiler & 0x0F, (x.cizgiler >> 16) & 0x7F);
    s.border.r = cizgi((x.cizgiler >> 4) & 0x0F, (x.cizgiler >> 23) & 0x7F);
    s.border.t = cizgi((x.cizgiler >> 8) & 0x0F, x.renkler & 0x7F);
    s.border.b = cizgi((x.cizgiler >> 12) & 0x0F, (x.renkler >> 7) & 0x7F);
    const unsigned desen = (x.renkler >> 26) & 0x3F;
    if (desen != 0 && desen <= static_cast<unsigned>(FillPattern::gray0625)) {
      s.fill.pattern = static_cast<FillPattern>(desen);
      s.fill.foreground = renk(x.desen & 0x7F).value_or(0xFFFFFF);
      s.fill.background = renk((x.desen >> 7) & 0x7F);
    }
    return s;
  }

  StilCizgisi cizgi(unsigned tur, unsigned renkNo) const {
    if (tur == 0 || tur > static_cast<unsigned>(BorderStyle::slant_dash_dot)) return {};
    return {static_cast<BorderStyle>(tur), renk(static_cast<std::uint16_t>(renkNo))};
  }

  // 64 and 0x7FFF (and anything unknown) are automatic, 65 the window's white.
  StilRengi renk(std::uint16_t no) const {
    if (no < sabitRenkler.size()) return sabitRenkler[no];
    if (no < 64) return palet_[no - 8u];
    if (no == 65) return 0xFFFFFF;
    return std::nullopt;
  }

  lib::workbook::biff::StringReader metinler_{true, lib::text::Encoding::windows1252};
  std::vector<HamFont> fontlar_;
  std::unordered_map<std::uint16_t, std::string> bicimler_;
  std::array<std::uint32_t, 56> palet_ = varsayilanPalet;
  std::vector<HamXf> xfler_;
  std::vector<std::uint32_t> xfStili_;
  std::vector<std::uint32_t> sayfaKonumlari_;
  std::unordered_map<std::uint32_t, std::size_t> sayfaNumarasi_;  // BOF offset → sheet
  StilOkuma okuma_;
  std::size_t hucreSayisi_ = 0;
  std::size_t yukseklikSayisi_ = 0;
};

std::optional<StilOkuma> akisiOku(Bytes akis, bool bookAkisi) {
  try {
    return Okuyucu().oku(akis, bookAkisi);
  } catch (const lib::Error&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<StilOkuma> biffStilOku(Bytes akis) { return akisiOku(akis, false); }

std::optional<StilOkuma> xlsStilOku(Bytes xls) {
  if (!lib::cfb::looks_like_compound_file(xls)) return std::nullopt;
  try {
    const lib::cfb::CompoundFile dosya(xls);
    for (const std::string_view ad : {"Workbook", "Book"}) {
      const lib::cfb::Entry* akis = dosya.find(ad);
      if (!akis || akis->is_storage) continue;
      // Large streams usually lie in one run of sectors: read them in place.
      if (const std::optional<Bytes> yerinde = dosya.view(*akis)) {
        return akisiOku(*yerinde, ad == "Book");
      }
      const std::vector<std::uint8_t> kopya = dosya.read(*akis);
      return akisiOku(kopya, ad == "Book");
    }
  } catch (const lib::Error&) {
  }
  return std::nullopt;
}

}  // namespace drv
