#include "app/okuma/ods_duzelt.hpp"

#include <algorithm>
#include <string>

#include "lib/error.hpp"
#include "lib/workbook/workbook.hpp"
#include "lib/zip/reader.hpp"
#include "lib/zip/writer.hpp"

namespace drv {

namespace {

// Covered cells under a merge spanning the sheet's width come to 1024
// copies; larger repeats are padding and stay folded.
constexpr std::size_t enCokKopya = 1024;
// The repaired text may grow this much over the original (plus a fixed
// slack for small files with wide merges), never beyond the absolute cap.
constexpr std::size_t buyumeKati = 8;
constexpr std::size_t buyumePayi = std::size_t{16} << 20;
constexpr std::size_t enCokIcerik = std::size_t{256} << 20;

bool boslukMu(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// One attribute of a start tag: its name, raw value and the span it takes,
// the white space before it included, so that cutting the span drops it.
struct Nitelik {
  std::string_view ad, deger;
  std::size_t bas = 0, son = 0;
};

// The attributes of the start tag x[adSonu, etiketSonu); false when they do
// not read as attributes, so the tag is left alone.
bool nitelikler(std::string_view x, std::size_t adSonu, std::size_t etiketSonu,
                std::vector<Nitelik>& out) {
  out.clear();
  std::size_t i = adSonu;
  while (true) {
    const std::size_t bas = i;
    while (i < etiketSonu && boslukMu(x[i])) ++i;
    if (i >= etiketSonu || x[i] == '/' || x[i] == '>') return true;
    if (i == bas) return false;  // attributes are separated by white space
    const std::size_t adBas = i;
    while (i < etiketSonu && x[i] != '=' && !boslukMu(x[i]) && x[i] != '/' && x[i] != '>') ++i;
    const std::string_view ad = x.substr(adBas, i - adBas);
    while (i < etiketSonu && boslukMu(x[i])) ++i;
    if (ad.empty() || i >= etiketSonu || x[i] != '=') return false;
    ++i;
    while (i < etiketSonu && boslukMu(x[i])) ++i;
    if (i >= etiketSonu || (x[i] != '"' && x[i] != '\'')) return false;
    const std::size_t kapanis = x.find(x[i], i + 1);
    if (kapanis == std::string_view::npos || kapanis >= etiketSonu) return false;
    out.push_back({ad, x.substr(i + 1, kapanis - i - 1), bas, kapanis + 1});
    i = kapanis + 1;
  }
}

const Nitelik* bul(const std::vector<Nitelik>& liste, std::string_view ad) {
  for (const Nitelik& n : liste) {
    if (n.ad == ad) return &n;
  }
  return nullptr;
}

// A repeat count of 1..enCokKopya written as plain digits; 0 otherwise.
std::size_t kopyaSayisi(std::string_view deger) {
  if (deger.empty() || deger.size() > 9) return 0;
  std::size_t n = 0;
  for (char c : deger) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + static_cast<std::size_t>(c - '0');
  }
  return n <= enCokKopya ? n : 0;
}

class Onarici {
 public:
  explicit Onarici(std::string_view x)
      : x_(x), sinir_(std::min(enCokIcerik, x.size() * buyumeKati + buyumePayi)) {}

  std::optional<std::string> calistir() {
    std::size_t i = 0;  // the end of the last markup: text runs from here
    while (i < x_.size()) {
      const std::size_t lt = x_.find('<', i);
      if (lt == std::string_view::npos) break;
      const std::string_view kalan = x_.substr(lt);
      std::size_t son;
      if (kalan.starts_with("<!--")) {
        son = atla(lt + 4, "-->");
      } else if (kalan.starts_with("<![CDATA[")) {
        son = atla(lt + 9, "]]>");
      } else if (kalan.starts_with("<?")) {
        son = atla(lt + 2, "?>");
      } else if (kalan.starts_with("<!")) {
        son = atla(lt + 2, ">");
      } else if (kalan.starts_with("</")) {
        son = atla(lt + 2, ">");
        if (son != std::string_view::npos) bitisEtiketi(i, lt);
      } else {
        son = baslangicEtiketi(lt);
      }
      if (son == std::string_view::npos) break;  // unfinished markup: the reader reports it
      i = son;
    }
    if (!degisti_) return std::nullopt;
    kopyala(x_.size());
    return std::move(out_);
  }

 private:
  // Just past the first `bitis` at or after `from`.
  std::size_t atla(std::size_t from, std::string_view bitis) const {
    const std::size_t at = x_.find(bitis, from);
    return at == std::string_view::npos ? at : at + bitis.size();
  }

  std::size_t adSonu(std::size_t from) const {
    while (from < x_.size() && !boslukMu(x_[from]) && x_[from] != '/' && x_[from] != '>') ++from;
    return from;
  }

  // Trailing spaces of a paragraph: the text since the last markup ends
  // with them, so they are not copied yet.
  void bitisEtiketi(std::size_t metinBas, std::size_t lt) {
    if (x_.substr(lt + 2, adSonu(lt + 2) - lt - 2) != "text:p") return;
    std::size_t j = lt;
    while (j > metinBas && x_[j - 1] == ' ') --j;
    if (j == lt || j == metinBas || x_[j - 1] == '>') return;
    kopyala(j);
    ekle("<text:s text:c=\"" + std::to_string(lt - j) + "\"/>");
    kopyalanan_ = lt;
  }

  // Returns just past the tag, npos when it never ends.
  std::size_t baslangicEtiketi(std::size_t lt) {
    std::size_t k = lt + 1;
    for (char tirnak = 0; k < x_.size(); ++k) {
      const char c = x_[k];
      if (tirnak) {
        if (c == tirnak) tirnak = 0;
      } else if (c == '"' || c == '\'') {
        tirnak = c;
      } else if (c == '>') {
        break;
      }
    }
    if (k >= x_.size()) return std::string_view::npos;
    const std::size_t gt = k;
    const std::size_t ad = adSonu(lt + 1);
    if (x_[gt - 1] != '/' || gt - 1 < ad) return gt + 1;
    const std::string_view adi = x_.substr(lt + 1, ad - lt - 1);
    const bool ortulu = adi == "table:covered-table-cell";
    if (!ortulu && adi != "table:table-cell") return gt + 1;
    if (!nitelikler(x_, ad, gt - 1, nitelikler_)) return gt + 1;
    if (ortulu) {
      const Nitelik* tekrar = bul(nitelikler_, "table:number-columns-repeated");
      const std::size_t n = tekrar ? kopyaSayisi(tekrar->deger) : 0;
      if (n == 0) return gt + 1;
      const std::string_view once = x_.substr(lt, tekrar->bas - lt);
      const std::string_view sonra = x_.substr(tekrar->son, gt + 1 - tekrar->son);
      kopyala(lt);
      sigdir(n * (once.size() + sonra.size()));
      for (std::size_t c = 0; c < n; ++c) {
        out_.append(once);
        out_.append(sonra);
      }
    } else {
      if (!bul(nitelikler_, "table:number-columns-spanned") &&
          !bul(nitelikler_, "table:number-rows-spanned")) {
        return gt + 1;
      }
      kopyala(lt);
      ekle(x_.substr(lt, gt - 1 - lt));
      ekle("></table:table-cell>");
    }
    kopyalanan_ = gt + 1;
    return gt + 1;
  }

  void sigdir(std::size_t eklenecek) {
    if (!degisti_) {
      degisti_ = true;
      out_.reserve(std::min(sinir_, x_.size() + x_.size() / 8 + 1024));
    }
    if (eklenecek > sinir_ - std::min(sinir_, out_.size())) {
      throw lib::Error("ODS dosyası okunamıyor: birleştirilmiş hücreler açılınca içerik " +
                       lib::mebibytes(sinir_) + " MB sınırını aşıyor.");
    }
  }

  void kopyala(std::size_t kadar) {
    sigdir(kadar - kopyalanan_);
    out_.append(x_.substr(kopyalanan_, kadar - kopyalanan_));
    kopyalanan_ = kadar;
  }

  void ekle(std::string_view s) {
    sigdir(s.size());
    out_.append(s);
  }

  std::string_view x_;
  std::size_t sinir_;
  std::string out_;
  std::size_t kopyalanan_ = 0;
  bool degisti_ = false;
  std::vector<Nitelik> nitelikler_;
};

}  // namespace

bool odsMu(lib::Bytes bytes) {
  if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != 'K') return false;
  try {
    lib::zip::Archive zip(bytes);
    return lib::workbook::is_opendocument_spreadsheet(zip);
  } catch (const lib::Error&) {
    return false;  // not a readable ZIP: the general reader says why
  }
}

std::optional<std::string> odsIcerikDuzelt(std::string_view icerik) {
  return Onarici(icerik).calistir();
}

std::optional<std::vector<std::uint8_t>> odsDuzelt(lib::Bytes ods) {
  lib::zip::Archive zip(ods);
  // An encrypted content.xml is no text to repair; the reader reports the password.
  if (const lib::zip::Entry* manifest = zip.find("META-INF/manifest.xml")) {
    if (zip.read_text(*manifest).find("encryption-data") != std::string::npos) return std::nullopt;
  }
  const lib::zip::Entry* icerik = zip.find("content.xml");
  if (!icerik) return std::nullopt;
  std::optional<std::string> yeni = odsIcerikDuzelt(zip.read_text(*icerik));
  if (!yeni) return std::nullopt;

  // The core has no clock: the package keeps the time its first entry carries.
  const lib::zip::Entry& ilk = zip.entries().front();
  lib::zip::Writer yazar(lib::zip::DosDateTime{ilk.dos_time, ilk.dos_date});
  for (const lib::zip::Entry& e : zip.entries()) {
    if (&e == icerik) {
      yazar.add(e.name, std::string_view(*yeni));
    } else {
      const std::vector<std::uint8_t> veri = zip.read(e);
      yazar.add(e.name, lib::Bytes(veri));
    }
  }
  return yazar.finish();
}

}  // namespace drv
