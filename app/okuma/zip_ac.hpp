#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/bytes.hpp"
#include "lib/zip/reader.hpp"

namespace drv {

// An entry name as the archive stored it, made readable: pure ASCII and
// well-formed UTF-8 stay as they are (whether or not the archive set its
// UTF-8 flag, which many tools omit); anything else was written in the
// Turkish DOS code page, as Windows' built-in ZIP tool does on Turkish
// systems, and is decoded from code page 857.
std::string adDuzelt(std::string_view ham);

// A file listed in an opened archive, not yet read.
struct ZipUyesi {
  std::string yol;  // repaired, "/" between parts, no leading "/"
  std::string ad;   // its last part
  const lib::zip::Entry* kayit = nullptr;
};

// The archive's files in directory order: folder entries left out, names
// repaired, a leading "Root Entry/" removed.
std::vector<ZipUyesi> zipUyeleri(const lib::zip::Archive& arsiv);

// A file taken out of an archive.
struct ArsivDosyasi {
  std::string ad;
  std::string yol;
  std::vector<std::uint8_t> bayt;
};

// Every file of an archive with its content. An entry that cannot be read
// (encrypted, damaged, over a reading limit) is left out with its reason in
// `atlanan`; an archive that cannot be opened throws lib::Error.
std::vector<ArsivDosyasi> zipCoz(lib::Bytes bayt, std::vector<std::string>& atlanan,
                                 const lib::zip::ReadLimits& sinir = {});

// How much the bulk add takes out of archives at most, nested ones included:
// a few small archives can inflate to more than the page's memory.
struct AcmaSiniri {
  std::uint64_t toplamBayt = std::uint64_t{1} << 30;
  std::size_t dosyaSayisi = 5000;
};

// What has been taken so far against the limits, shared by every archive
// of one batch.
struct AcmaButcesi {
  AcmaSiniri sinir;
  std::uint64_t acilan = 0;
  std::size_t alinan = 0;
  bool doldu = false;  // the file limit was reached and reported
};

// Nested archives are opened down to this depth (the outer one is 0).
inline constexpr int enDerinArsiv = 2;

// Takes the form files out of an incoming archive, nested archives included,
// into `cikti` (named after their folder where it helps identification) and
// appends to `atlanan` a reason for every file left out that the user would
// want to know about; junk files go silently. An archive that cannot be
// opened is one reason, ‹ad› ": ZIP okunamadı".
void zipAc(std::string_view ad, lib::Bytes bayt, int derinlik, std::vector<ArsivDosyasi>& cikti,
           std::vector<std::string>& atlanan, AcmaButcesi& butce);

// The same with a budget of the default limits for this archive alone.
void zipAc(std::string_view ad, lib::Bytes bayt, int derinlik, std::vector<ArsivDosyasi>& cikti,
           std::vector<std::string>& atlanan);

}  // namespace drv
