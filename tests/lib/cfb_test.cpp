/*
 * Reads real compound files and compares every entry with a recorded listing, then looks up paths,
 * then damages a copy of one file in known places and expects a matching error for each, and last
 * sets limits that the file exceeds. Opening follows the file's tables and directory, and reading
 * follows a stream's sector chain, so the damage tests do both. The byte offsets used there hold
 * for version4.cfb only.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "fixtures.hpp"
#include "lib/cfb/compound_file.hpp"
#include "lib/error.hpp"
#include "lib/text/sha256.hpp"

namespace {

using fixtures::error_of;

using lib::cfb::CompoundFile;

TEST(CompoundFile, ListsAndReadsWhatOlefileSees) {
  // LibreOffice's .xls and .doc (512-byte sectors, streams in the mini
  // stream and in regular sectors) and a version 4 file (4096-byte sectors,
  // a nested storage), listed with Python's olefile.
  using Row = std::tuple<std::string, bool, std::uint64_t, std::string>;
  // Groups the table's rows by file name; the remaining columns are path, kind, size and content
  // hash. The count of three below shows that the table was really loaded.
  std::map<std::string, std::set<Row>> expected;
  for (const auto& row : fixtures::table("cfb/streams.txt")) {
    expected[row[0]].insert({row[1], row[2] == "storage", std::stoull(row[3]), row[4]});
  }
  ASSERT_EQ(expected.size(), 3u);
  for (const auto& [file, rows] : expected) {
    SCOPED_TRACE(file);
    // Kept in a variable that outlives cfb, because view() gives stream contents in place.
    const auto bytes = fixtures::bytes("cfb/" + file);
    const CompoundFile cfb(bytes);
    std::set<Row> seen;
    for (const auto& entry : cfb.entries()) {
      // Storages have no content, so the table has "-" where a stream has its hash.
      seen.insert({entry.path, entry.is_storage, entry.size,
                   entry.is_storage ? "-" : lib::text::sha256_hex(cfb.read(entry))});
      // A stream read in place is the same bytes as its copy.
      if (const auto in_place = cfb.view(entry)) {
        const auto copy = cfb.read(entry);
        EXPECT_TRUE(std::equal(in_place->begin(), in_place->end(), copy.begin(), copy.end()))
            << entry.path;
      }
    }
    EXPECT_EQ(seen, rows);
  }
}

TEST(CompoundFile, FindsStreamsByPathIgnoringCase) {
  const auto xls = fixtures::bytes("cfb/libreoffice.xls");
  const CompoundFile workbook(xls);
  const auto* stream = workbook.find("Workbook");
  ASSERT_NE(stream, nullptr);
  // Comparing pointers shows that each spelling finds the very same entry. Case, a leading slash
  // and the root's name make no difference, but part of a name such as "Book" is no match.
  EXPECT_EQ(workbook.find("WORKBOOK"), stream);
  EXPECT_EQ(workbook.find("Root Entry/Workbook"), stream);
  EXPECT_EQ(workbook.find("/workbook"), stream);
  EXPECT_EQ(workbook.find("\x05SummaryInformation")->size, 172u);
  EXPECT_EQ(workbook.find("Book"), nullptr);

  const auto v4 = fixtures::bytes("cfb/version4.cfb");
  const CompoundFile nested(v4);
  // The ö keeps its stored case; only the plain letters differ here.
  ASSERT_NE(nested.find("KLASöR/MINI2"), nullptr);
  EXPECT_EQ(nested.find("klasör/mini2")->name, "mini2");
  EXPECT_TRUE(nested.find("Klasör")->is_storage);
}

// Offsets in version4.cfb (see make_fixtures.py): sector n starts at
// (n + 1) * 4096; sector 0 is the FAT, 1 the directory, 2 the mini FAT.
// Directory entries: 1 Kucuk, 2 Klasör, 3 Büyük Akış, 4 İç, 5 mini2.
constexpr std::size_t k_fat = 4096, k_directory = 8192, k_mini_fat = 12288;
// A directory entry is 128 bytes, so entry 3 starts at 8192 + 384 = 8576. Within an entry the
// cases below change the type at 66, the siblings at 68 and 72, and the size at 120.
constexpr std::size_t entry_at(int index) { return k_directory + 128 * index; }

// Writes the lowest byte first, as the format stores numbers: 1000 becomes E8 03 00 00.
void set32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

TEST(CompoundFile, DamagedStructuresAreErrorsNeverLoops) {
  const auto original = fixtures::bytes("cfb/version4.cfb");
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    const char* message_part;
  };
  // Entry n of the FAT, at k_fat + 4 * n, names the sector after n. Writing 1 into entry 1 makes
  // the directory follow itself, and 4 into entry 5 sends a stream back to its start. One
  // 4096-byte FAT sector has 1024 entries, so 500 is inside the table but outside the file, while
  // 100000 is outside the table as well. 0xFFFFFFFE marks the end of a chain and cuts the stream
  // short.
  const Case cases[] = {
      {"no signature", [](auto& b) { b[0] = 0; }, "imza bulunamadı"},
      {"sector size", [](auto& b) { b[30] = 10; }, "başlık geçersiz"},
      {"FAT sector count", [](auto& b) { set32(b, 44, 1000); }, "ayırma tablosu dosyadan büyük"},
      {"FAT sector outside", [](auto& b) { set32(b, 76, 500); }, "sektör dosyanın dışında"},
      {"directory chain loops", [](auto& b) { set32(b, k_fat + 4 * 1, 1); }, "döngü"},
      {"stream chain loops", [](auto& b) { set32(b, k_fat + 4 * 5, 4); }, "döngü"},
      {"stream chain leaves the table", [](auto& b) { set32(b, k_fat + 4 * 4, 100000); },
       "akış zinciri eksik"},
      {"stream chain leaves the file", [](auto& b) { set32(b, k_fat + 4 * 4, 500); },
       "sektör dosyanın dışında"},
      {"stream chain ends early", [](auto& b) { set32(b, k_fat + 4 * 4, 0xFFFFFFFE); },
       "akış zinciri eksik"},
      {"mini chain loops", [](auto& b) { set32(b, k_mini_fat + 4 * 3, 2); }, "döngü"},
      {"mini stream shorter than its streams", [](auto& b) { set32(b, entry_at(0) + 120, 64); },
       "mini akış dışında"},
      {"tree loops back to a parent", [](auto& b) { set32(b, entry_at(3) + 68, 2); },
       "dizin ağacı döngü"},
      {"tree loops inside a storage", [](auto& b) { set32(b, entry_at(5) + 72, 4); },
       "dizin ağacı döngü"},
      {"sibling outside the directory", [](auto& b) { set32(b, entry_at(1) + 72, 999); },
       "dizin girdisi dosyanın dışında"},
      {"stream size beyond the file", [](auto& b) { set32(b, entry_at(3) + 120, 1000000); },
       "akış dosyadan büyük"},
      {"root entry missing", [](auto& b) { b[entry_at(0) + 66] = 1; }, "kök girdisi"},
      {"truncated", [](auto& b) { b.resize(b.size() / 2); }, "Bileşik belge bozuk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, so damage does not add up.
    auto bytes = original;
    c.damage(bytes);
    // Opens the file and reads every entry, so the error may come from either step.
    const std::string message = error_of([&] {
      const CompoundFile cfb(bytes);
      for (const auto& entry : cfb.entries()) cfb.read(entry);
    });
    EXPECT_NE(message.find(c.message_part), std::string::npos) << message;
  }
}

TEST(CompoundFile, LimitsAreClearErrors) {
  const auto bytes = fixtures::bytes("cfb/version4.cfb");
  lib::cfb::Limits shallow, few, small;
  // The file has a storage inside another and five entries besides the root, so a depth of 1 and a
  // count of 3 are both exceeded while opening.
  shallow.max_depth = 1;
  few.max_entries = 3;
  small.max_stream_size = 4096;
  EXPECT_EQ(error_of([&] { CompoundFile(bytes, shallow); }),
            "Bileşik belgede iç içe klasör sayısı sınırı aşıyor (en çok 1).");
  EXPECT_EQ(error_of([&] { CompoundFile(bytes, few); }),
            "Bileşik belgede çok fazla girdi var (en çok 3).");
  // The stream limit does not stop the file from opening; it applies when a stream is read. Büyük
  // Akış is over 4096 bytes and fails, while the 100 bytes of Kucuk still come through. The
  // message gives this limit as 1 MB.
  const CompoundFile cfb(bytes, small);
  EXPECT_EQ(error_of([&] { cfb.read(*cfb.find("Büyük Akış")); }),
            "Bileşik belgedeki akış çok büyük: Büyük Akış (en çok 1 MB).");
  EXPECT_EQ(cfb.read(*cfb.find("Kucuk")).size(), 100u);
}

}  // namespace
