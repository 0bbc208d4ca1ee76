#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/metin/ortam.hpp"
#include "lib/bytes.hpp"
#include "lib/zip/writer.hpp"

namespace drv {

// One file of an archive handed to the user; the content is not copied.
struct ZipOgesi {
  std::string ad;
  lib::Bytes bayt;
};

// The caller's local time in DOS form, kept to the years DOS dates can
// hold (1980-2107) so that a wrong clock never wraps into a wrong date.
lib::zip::DosDateTime yerelDosZamani(const Ortam& ortam);

// An archive that opens anywhere with its Turkish names intact: entries
// stored in the given order, names made fit and unique (lib::zip::
// archive_names), one local timestamp for all. lib::Error only past the
// ZIP format's limits (65535 entries, 4 GB).
std::vector<std::uint8_t> zipYaz(const std::vector<ZipOgesi>& ogeler, const Ortam& ortam);

}  // namespace drv
