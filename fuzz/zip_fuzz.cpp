// Any bytes as a ZIP archive: reading never crashes, and whatever reads
// back packs with the writer and reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "lib/error.hpp"
#include "lib/zip/reader.hpp"
#include "lib/zip/writer.hpp"

// Two passes: every entry that can be read is collected, then the collected set is packed,
// reopened and compared entry by entry.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lib::zip::ReadLimits limits;
  limits.max_entries = 1000;
  limits.max_entry_size = 4u << 20;
  limits.max_total_size = 16u << 20;
  std::vector<std::string> names;
  std::vector<std::vector<std::uint8_t>> contents;
  try {
    lib::zip::Archive archive(lib::Bytes(data, size), limits);
    for (const auto& entry : archive.entries()) {
      if (archive.find(entry.name) == nullptr) std::abort();
      try {
        // The name is stored only after read() has returned, so an entry that throws adds to
        // neither vector and contents[i] stays the data of names[i].
        contents.push_back(archive.read(entry));
        names.push_back(entry.name);
      } catch (const lib::Error&) {
      }
    }
  } catch (const lib::Error&) {
    return 0;
  }
  lib::zip::Writer writer(lib::zip::dos_date_time(2024, 5, 17, 14, 33, 58));
  // The loop pairs clean[i] with contents[i], so the returned list has to keep the order of names
  // and be no longer than it.
  const auto clean = lib::zip::archive_names(names);
  for (std::size_t i = 0; i < clean.size(); ++i) writer.add(clean[i], contents[i]);
  const auto packed = writer.finish();
  lib::zip::Archive again(packed);
  if (again.entries().size() != clean.size()) std::abort();
  for (std::size_t i = 0; i < clean.size(); ++i) {
    const auto& entry = again.entries()[i];
    if (entry.name != clean[i] || again.read(entry) != contents[i]) std::abort();
  }
  return 0;
}
