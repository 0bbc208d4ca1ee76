/*
 * Lists, reads and recursively unpacks ZIP archives. Entry names are first repaired and put into
 * one path form, because sorting by kind and naming after folders both work on that path. The
 * recursive function then weighs each entry by kind, depth and remaining budget before reading it,
 * and either keeps it, descends into it or records why it was left out. The budget is passed by
 * reference through all levels, so nested archives draw on the same limits.
 */
#include "app/okuma/zip_ac.hpp"

#include <algorithm>
#include <optional>

#include "app/okuma/gelen_ad.hpp"
#include "lib/error.hpp"
#include "lib/text/encoding.hpp"
#include "lib/text/utf8.hpp"

namespace drv {

namespace {

// The cast matters where char is signed: bytes from 0x80 up would be negative there and pass as
// ASCII.
bool asciiMi(std::string_view s) {
  for (const char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// The entry's content, or its reason in `atlanan`: one bad entry never
// costs the rest of the archive.
std::optional<std::vector<std::uint8_t>> uyeOku(lib::zip::Archive& arsiv, const ZipUyesi& uye,
                                                std::vector<std::string>& atlanan) {
  if (uye.kayit->is_encrypted()) {
    atlanan.push_back(std::string(uye.yol).append(": şifreli, açılamadı"));
    return std::nullopt;
  }
  try {
    return arsiv.read(*uye.kayit);
  } catch (const lib::Error& e) {
    atlanan.push_back(std::string(uye.yol).append(": ").append(e.what()));
    return std::nullopt;
  }
}

std::string turDisi(std::string_view yol) { return std::string(yol).append(": desteklenmeyen tür"); }

}  // namespace

std::string adDuzelt(std::string_view ham) {
  if (asciiMi(ham) || lib::text::is_valid_utf8(ham)) return std::string(ham);
  return lib::text::decode(ham, lib::text::Encoding::cp857);
}

// Each result points to an entry held by the archive, so the archive must outlive the list. A
// stored name "\Okul A\cevap.xlsx" yields the path "Okul A/cevap.xlsx" and the name "cevap.xlsx".
std::vector<ZipUyesi> zipUyeleri(const lib::zip::Archive& arsiv) {
  std::vector<ZipUyesi> uyeler;
  uyeler.reserve(arsiv.entries().size());
  for (const lib::zip::Entry& kayit : arsiv.entries()) {
    std::string yol = adDuzelt(kayit.name);
    for (char& c : yol) {
      if (c == '\\') c = '/';  // some Windows tools write DOS separators
    }
    // For a name of slashes alone the search finds nothing, and min turns that into erasing the
    // whole name, which is then skipped below. Leading slashes must go first for the prefix test
    // to match.
    yol.erase(0, std::min(yol.find_first_not_of('/'), yol.size()));
    if (yol.starts_with("Root Entry/")) yol.erase(0, 11);
    if (yol.empty() || yol.back() == '/') continue;  // a folder
    const std::size_t bolu = yol.rfind('/');
    std::string ad = bolu == std::string::npos ? yol : yol.substr(bolu + 1);
    uyeler.push_back({std::move(yol), std::move(ad), &kayit});
  }
  return uyeler;
}

std::vector<ArsivDosyasi> zipCoz(lib::Bytes bayt, std::vector<std::string>& atlanan,
                                 const lib::zip::ReadLimits& sinir) {
  lib::zip::Archive arsiv(bayt, sinir);
  std::vector<ArsivDosyasi> dosyalar;
  for (ZipUyesi& uye : zipUyeleri(arsiv)) {
    if (auto icerik = uyeOku(arsiv, uye, atlanan)) {
      dosyalar.push_back({std::move(uye.ad), std::move(uye.yol), std::move(*icerik)});
    }
  }
  return dosyalar;
}

void zipAc(std::string_view ad, lib::Bytes bayt, int derinlik, std::vector<ArsivDosyasi>& cikti,
           std::vector<std::string>& atlanan, AcmaButcesi& butce) {
  // The optional lets the try block cover the opening alone while the archive lives on for the
  // loop, whose entries point into it.
  std::optional<lib::zip::Archive> arsiv;
  try {
    arsiv.emplace(bayt);
  } catch (const lib::Error&) {
    atlanan.push_back(std::string(ad).append(": ZIP okunamadı"));
    return;
  }
  for (const ZipUyesi& uye : zipUyeleri(*arsiv)) {
    const GelenTur tur = gelenTur(uye.yol);
    if (tur == GelenTur::gereksiz) continue;
    if (tur == GelenTur::desteklenmeyen || (tur == GelenTur::arsiv && derinlik >= enDerinArsiv)) {
      atlanan.push_back(turDisi(uye.yol));
      continue;
    }
    // Only form files stop at the count. Nested archives are still opened after it, so their
    // unsupported files are still reported; doldu keeps the limit message to one per budget.
    if (tur == GelenTur::form && butce.alinan >= butce.sinir.dosyaSayisi) {
      if (!butce.doldu) {
        atlanan.push_back(std::string(ad).append(": arşivlerden en çok ")
                              .append(std::to_string(butce.sinir.dosyaSayisi))
                              .append(" dosya alınır, kalanlar atlandı"));
        butce.doldu = true;
      }
      continue;
    }
    // Checked before inflating: the directory's size is what the reader
    // will produce, or it fails.
    if (uye.kayit->size > butce.sinir.toplamBayt - butce.acilan) {
      atlanan.push_back(std::string(uye.yol).append(": arşivlerden açılan verinin toplamı ")
                            .append(lib::mebibytes(butce.sinir.toplamBayt))
                            .append(" MB sınırını aşıyor, alınmadı"));
      // A smaller entry may still fit, so the loop goes on: with 900 of 1024 MB used, 200 MB is
      // refused but a later 100 MB is taken.
      continue;
    }
    auto icerik = uyeOku(*arsiv, uye, atlanan);
    if (!icerik) continue;
    // A nested archive is charged for its own bytes and again for what comes out of it: 10 MB
    // holding 30 MB of files costs 40.
    butce.acilan += icerik->size();
    if (tur == GelenTur::arsiv) {
      // The nested bytes stay in icerik until the call returns, and the files it takes out are
      // copies of their own, so nothing in cikti depends on them.
      zipAc(uye.yol, *icerik, derinlik + 1, cikti, atlanan, butce);
    } else {
      ++butce.alinan;
      cikti.push_back({klasorluAd(uye.yol), uye.yol, std::move(*icerik)});
    }
  }
}

void zipAc(std::string_view ad, lib::Bytes bayt, int derinlik, std::vector<ArsivDosyasi>& cikti,
           std::vector<std::string>& atlanan) {
  AcmaButcesi butce;
  zipAc(ad, bayt, derinlik, cikti, atlanan, butce);
}

}  // namespace drv
