/*
 * Checks the ZIP reader and writer against fixture archives, exact bytes and exact error messages.
 * The reader tests open an archive over bytes held by the test, look parts up, and then read
 * contents to compare hashes or to provoke a limit or damage error. The writer tests build
 * archives in memory, compare them with stored or independently computed bytes, and usually pass
 * the result back through the reader. Small helpers make repeatable input, so each expected byte
 * sequence stays the same from run to run. The byte offsets used for damage follow the fixed ZIP
 * record layouts.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fixtures.hpp"
#include "lib/error.hpp"
#include "lib/text/sha256.hpp"
#include "lib/zip/reader.hpp"
#include "lib/zip/writer.hpp"

namespace {

using fixtures::error_of;

using lib::zip::Archive;
using lib::zip::ReadLimits;

// Reads each entry in directory order on the same archive and drops the content. The limit and
// damage tests need this because some errors appear only when an entry is read, and the total
// limit needs several reads to add up.
void read_all(Archive& archive) {
  for (const auto& entry : archive.entries()) archive.read(entry);
}

// The same bytes make_fixtures.py's pattern() gives.
std::vector<std::uint8_t> pattern(std::size_t size, int seed) {
  std::vector<std::uint8_t> out(size);
  // The i / 251 term shifts the sequence by one every 251 bytes, so it does not simply repeat
  // every 256. With seed 2, byte 0 is 2 and byte 251 is (1757 + 2 + 1) % 256 = 224.
  for (std::size_t i = 0; i < size; ++i)
    out[i] = static_cast<std::uint8_t>((i * 7 + seed + i / 251) % 256);
  return out;
}

TEST(ZipReader, ReadsArchivesOfInfoZipAndPythonAsZipfileDoes) {
  // Each row: archive, name bytes (hex), flag bits, method, size, SHA-256 of
  // the content, as Python's zipfile reads them. Stream archives carry data
  // descriptors (flag bit 3), one of them with stored entries.
  std::map<std::string, std::vector<std::vector<std::string>>> expected;
  // Grouping by file name keeps the table's row order within each archive, and the loop below
  // relies on it: row i is compared with entry i.
  for (auto& row : fixtures::table("zip/entries.txt")) expected[row[0]].push_back(row);
  // Without this count an empty or shortened table would let the loop pass with little or nothing
  // checked.
  ASSERT_EQ(expected.size(), 5u);
  for (const auto& [file, rows] : expected) {
    SCOPED_TRACE(file);
    const auto bytes = fixtures::bytes("zip/" + file);
    Archive archive(bytes);
    // This must stop the test on a mismatch, since the loop indexes the entries by row number.
    ASSERT_EQ(archive.entries().size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const auto& entry = archive.entries()[i];
      const int flags = std::stoi(rows[i][2]);
      EXPECT_EQ(fixtures::hex(entry.name), rows[i][1]);
      // Bit 11 of the ZIP flags marks the name as UTF-8; the reader exposes it separately as well
      // as in the raw flags.
      EXPECT_EQ(entry.utf8, (flags & 0x800) != 0);
      EXPECT_EQ(entry.flags, flags);
      EXPECT_EQ(entry.method, std::stoi(rows[i][3]));
      EXPECT_EQ(entry.size, std::stoull(rows[i][4]));
      EXPECT_EQ(lib::text::sha256_hex(archive.read(entry)), rows[i][5]);
    }
  }
}

TEST(ZipReader, FindsPartsIgnoringCaseSlashesAndDirectorySeparators) {
  const auto bytes = fixtures::bytes("zip/python-zipfile.zip");
  const Archive archive(bytes);
  const auto* sheet = archive.find("xl/worksheets/sheet1.xml");
  ASSERT_NE(sheet, nullptr);
  // The comparison is of pointers: each spelling must lead to the same entry object, not to an
  // equal copy.
  EXPECT_EQ(archive.find("XL/Worksheets/SHEET1.XML"), sheet);
  EXPECT_EQ(archive.find("/xl\\worksheets\\sheet1.xml"), sheet);
  EXPECT_EQ(archive.find("[content_types].xml"), &archive.entries()[0]);
  EXPECT_EQ(archive.find("xl/worksheets/sheet2.xml"), nullptr);
  // A folder prefix is not a part. The lookup has to match the whole name.
  EXPECT_EQ(archive.find("xl/worksheets"), nullptr);
}

TEST(ZipReader, RefusesZip64AndNonArchives) {
  const auto zip64 = fixtures::bytes("zip/python-zip64.zip");
  EXPECT_EQ(error_of([&] { Archive{zip64}; }), "ZIP64 arşivleri desteklenmiyor.");
  // 100 bytes leave room for a 22-byte end record, so this covers a search that finds none; the
  // empty input below covers the case with no room at all.
  const std::vector<std::uint8_t> text(100, 'x');
  EXPECT_EQ(error_of([&] { Archive{text}; }), "ZIP arşivi bozuk: merkez dizin bulunamadı.");
  EXPECT_EQ(error_of([&] { Archive{lib::Bytes{}}; }), "ZIP arşivi bozuk: merkez dizin bulunamadı.");
}

TEST(ZipReader, EachLimitIsAClearError) {
  const auto bytes = fixtures::bytes("zip/python-zipfile.zip");
  const auto bomb = fixtures::bytes("zip/deflate-bomb.zip");
  // The archive is held by pointer, so the byte vectors above must outlive the table. The message
  // is compared as a prefix, which lets a row leave out the variable end of a text.
  struct Case {
    const char* what;
    ReadLimits limits;
    const std::vector<std::uint8_t>* archive;
    std::string message_start;
  };
  ReadLimits few_entries, small_entries, small_total, low_ratio;
  few_entries.max_entries = 4;
  // One byte below the sheet's size tests the limit at its edge. The expected message still says 1
  // MB, so a limit under a megabyte is shown as a whole one.
  small_entries.max_entry_size = 29874;          // the sheet is 29875 bytes
  // The sum is 29949, above the sheet's 29875, so the sheet alone fits and further entries are
  // needed to pass the limit.
  small_total.max_total_size = 29875 + 29 + 45;  // sheet, content types, not all of mimetype
  low_ratio.max_ratio = 100;
  const Case cases[] = {
      {"entries", few_entries, &bytes, "ZIP arşivinde çok fazla dosya var (en çok 4)."},
      {"entry size", small_entries, &bytes,
       "ZIP arşivindeki dosya çok büyük: xl/worksheets/sheet1.xml (en çok 1 MB)."},
      {"total", small_total, &bytes, "ZIP arşivinden açılan verinin toplamı sınırı aşıyor"},
      {"ratio", low_ratio, &bomb, "ZIP arşivindeki dosya olağan dışı ölçüde sıkıştırılmış"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // rfind with position 0 tests for a prefix: it gives 0 when the message starts with the text
    // and npos otherwise.
    EXPECT_EQ(error_of([&] {
                Archive archive(*c.archive, c.limits);
                read_all(archive);
              }).rfind(c.message_start, 0),
              0u);
  }
  // Under the floor a high ratio is fine; the bomb inflates when allowed to.
  ReadLimits generous;
  // The floor of 32 MiB lies above the 16 MiB that the bomb holds, so its ratio is not held
  // against it.
  generous.ratio_floor = std::uint64_t{32} << 20;
  Archive archive(bomb, generous);
  EXPECT_EQ(archive.read(archive.entries()[0]).size(), std::size_t{16} << 20);
}

TEST(ZipReader, DamageIsAnErrorNeverACrash) {
  const auto original = fixtures::bytes("zip/python-zipfile.zip");
  // The entry references taken below point into this archive, which in turn is opened over the
  // original bytes. Both must stay alive and unchanged while the cases run.
  const Archive pristine(original);
  const auto& sheet = *pristine.find("xl/worksheets/sheet1.xml");
  const auto& stored = *pristine.find("mimetype");
  // An end record without a comment is exactly 22 bytes, so it starts that far from the end.
  const std::size_t end_record = original.size() - 22;  // the archive has no comment
  // A local header has 30 fixed bytes followed by the name. Leaving out an extra field makes this
  // right only for fixtures whose local headers have none.
  const std::size_t sheet_data = sheet.local_header_offset + 30 + sheet.name.size();

  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    const char* message_part;
  };
  const auto set32 = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    // Lowest byte first, as ZIP stores numbers: 0x7FFFFFF0 becomes F0 FF FF 7F.
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  // The first central record (the content types part).
  const std::size_t central = lib::load_u32le(original.data() + end_record + 16);
  // In the end record, +8 and +10 hold the two entry counts, +12 the directory size and +16 its
  // offset. In a central record, +8 holds the flags, +10 the method, +24 the uncompressed size and
  // +42 the local header offset. Both counts are changed together so that they still agree with
  // each other.
  const Case cases[] = {
      {"truncated", [](auto& b) { b.resize(b.size() / 2); }, "merkez dizin"},
      {"directory offset past the end", [&](auto& b) { set32(b, end_record + 16, 0x7FFFFFF0); },
       "merkez dizin okunamadı"},
      {"directory size past the end", [&](auto& b) { set32(b, end_record + 12, 0x7FFFFFF0); },
       "merkez dizin okunamadı"},
      {"entry count beyond the directory",
       [&](auto& b) { b[end_record + 8] = b[end_record + 10] = 60; }, "merkez dizin okunamadı"},
      {"deflate data",
       [&](auto& b) {
         // XOR with a nonzero value changes all 40 bytes whatever they held. The case passes
         // whether the decoder or the checksum notices, since the expected message is the same.
         for (int i = 40; i < 80; ++i) b[sheet_data + i] ^= 0x5A;
       },
       "ZIP arşivindeki dosya bozuk: xl/worksheets/sheet1.xml."},
      {"stored data, caught by CRC",
       [&](auto& b) { b[stored.local_header_offset + 30 + stored.name.size()] ^= 1; },
       "ZIP arşivindeki dosya bozuk: mimetype."},
      {"local header offset", [&](auto& b) { set32(b, central + 42, 0x7FFFFFF0); }, "bozuk"},
      {"encrypted", [&](auto& b) { b[central + 8] |= 1; },
       "şifreli, açılamıyor: [Content_Types].xml"},
      {"method", [&](auto& b) { b[central + 10] = 12; }, "desteklenmeyen bir yöntemle"},
      {"promised size too small", [&](auto& b) { set32(b, central + 24, 3); }, "bozuk"},
      {"promised size too large", [&](auto& b) { set32(b, central + 24, 500); }, "bozuk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case damages its own copy, so one kind of damage cannot leak into the next.
    auto bytes = original;
    c.damage(bytes);
    // Opening and reading sit in one call because directory damage can fail at opening while
    // content damage needs a read.
    const std::string message = error_of([&] {
      Archive archive(bytes);
      read_all(archive);
    });
    EXPECT_NE(message.find(c.message_part), std::string::npos) << message;
  }
}

TEST(ZipWriter, WritesTheLayoutByteForByte) {
  // writer-expected.zip was assembled field by field in Python and accepted
  // by unzip -t and zipfile.
  lib::zip::Writer writer(lib::zip::dos_date_time(2024, 5, 17, 14, 33, 58));
  writer.add("rapor.pdf",
             std::string_view("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj<<>>endobj\n%%EOF\n"));
  const auto sheet = pattern(1000, 2);
  writer.add("Şube Listesi.xlsx", sheet);
  writer.add("klasör/not.txt", std::string_view("merhaba dünya\n"));
  writer.add("bos.txt", lib::Bytes{});
  const auto written = writer.finish();
  // Comparing whole archives also covers headers, time stamps and the directory, which reading the
  // entries back would not fully show.
  EXPECT_EQ(written, fixtures::bytes("zip/writer-expected.zip"));

  Archive archive(written);
  ASSERT_EQ(archive.entries().size(), 4u);
  // The second name has letters outside ASCII, so the writer must have set the UTF-8 flag.
  EXPECT_TRUE(archive.entries()[1].utf8);
  EXPECT_EQ(archive.read(*archive.find("Şube Listesi.xlsx")), sheet);
}

// Text the way office parts look: tags and numbers that deflate well but not
// trivially, so blocks fill and the stream crosses many output buffers.
std::string xml_rows(std::size_t size) {
  std::string out;
  std::uint32_t state = 12345;
  for (std::size_t r = 1; out.size() < size; ++r) {
    // Unsigned arithmetic wraps at 2^32, which makes the numbers repeatable. The first state is
    // 3554416254, and modulo 9973 that puts 9135 in row 1.
    state = state * 1103515245u + 12345u;
    out += "<row r=\"" + std::to_string(r) + "\"><c t=\"s\"><v>" + std::to_string(state % 9973) +
           "</v></c></row>";
  }
  // The last row may pass the requested size, so the text is cut to it exactly, possibly inside a
  // tag. For size 0 the loop adds nothing.
  out.resize(size);
  return out;
}

// The compressed bytes of an archive's first entry.
lib::Bytes first_entry_data(const std::vector<std::uint8_t>& zip) {
  // Data starts after the 30 fixed bytes, the name (length at 26) and the extra field (length at
  // 28); the compressed size is at 18. That size must be in the local header, not in a data
  // descriptor. The result is a view, so the vector must outlive it.
  const std::size_t start = 30 + lib::load_u16le(&zip[26]) + lib::load_u16le(&zip[28]);
  return lib::Bytes(zip).subspan(start, lib::load_u32le(&zip[18]));
}

TEST(ZipWriter, EntryWrittenInPiecesIsTheWholeEntryByteForByte) {
  struct Case {
    std::size_t size, piece;
  };
  // Pieces of one byte, of odd sizes, and pieces past the deflater's 64 KiB
  // buffers, over a small part and one of several megabytes.
  const Case cases[] = {{0, 1}, {1000, 1}, {1000, 7}, {5000123, 333}, {5000123, 65536 + 3}, {5000123, 3 << 20}};
  for (const auto method : {lib::zip::Method::stored, lib::zip::Method::deflated}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(method) << ", " << c.size << " bytes in "
                                      << c.piece);
      const std::string data = xml_rows(c.size);
      const auto stamp = lib::zip::dos_date_time(2026, 12, 17, 9, 30, 0);
      lib::zip::Writer whole(stamp, method);
      whole.add("xl/worksheets/sheet1.xml", data);
      whole.add("xl/styles.xml", std::string_view("<styleSheet/>"));
      const auto expected = whole.finish();

      lib::zip::Writer pieces(stamp, method);
      pieces.begin("xl/worksheets/sheet1.xml");
      // For size 0 nothing is written between begin and end, which must equal adding an empty
      // part. Otherwise substr shortens the last piece: 1000 bytes by 7 make 142 full pieces and
      // one of 6.
      for (std::size_t at = 0; at < data.size(); at += c.piece) {
        pieces.write(std::string_view(data).substr(at, c.piece));
      }
      pieces.end();
      // The second part goes through TextEntry to show that its buffered text gives the same bytes
      // as add. It is closed before finish.
      lib::zip::TextEntry styles(pieces, "xl/styles.xml");
      styles.text() = "<styleSheet/>";
      styles.spill();
      styles.close();
      ASSERT_EQ(pieces.finish(), expected);

      Archive archive(expected);
      // Equal archives could still share the same mistake, so the content is read back too.
      EXPECT_EQ(archive.read_text(archive.entries()[0]), data);
      if (method == lib::zip::Method::deflated) {
        // The data is what one call of zlib over the whole part gives.
        z_stream z{};
        // Negative window bits give raw deflate without the zlib header and trailer, as ZIP stores
        // it. Level, memory level and strategy all affect the output, so they must match the
        // writer's for the bytes to agree.
        ASSERT_EQ(deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
        // deflateBound needs the initialised stream. A buffer of that size lets a single Z_FINISH
        // call complete.
        std::vector<std::uint8_t> one(deflateBound(&z, data.size()));
        // zlib's input pointer is not const by default, but deflate does not write through it.
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        z.avail_in = static_cast<uInt>(data.size());
        z.next_out = one.data();
        z.avail_out = static_cast<uInt>(one.size());
        ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
        one.resize(z.total_out);
        deflateEnd(&z);
        EXPECT_TRUE(std::ranges::equal(first_entry_data(expected), one));
      }
    }
  }
}

TEST(ZipWriter, EmptyArchiveIsTheEndRecordAlone) {
  lib::zip::Writer writer(lib::zip::dos_date_time(2024, 1, 1, 0, 0, 0));
  // The signature is followed by 18 zero bytes: no entries, no directory and no comment, 22 bytes
  // in all.
  const std::vector<std::uint8_t> end = {0x50, 0x4B, 5, 6, 0, 0, 0, 0, 0, 0, 0,
                                         0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(writer.finish(), end);
  EXPECT_TRUE(Archive(end).entries().empty());
}

TEST(ZipWriter, DosTimeKeepsEvenSeconds) {
  const auto odd = lib::zip::dos_date_time(2024, 12, 31, 23, 59, 59);
  const auto even = lib::zip::dos_date_time(2024, 12, 31, 23, 59, 58);
  EXPECT_EQ(odd.time, even.time);
  EXPECT_EQ(odd.date, even.date);
  // DOS time keeps seconds halved in its low five bits, so 58 and 59 both give 29.
  EXPECT_EQ(odd.time & 31, 29);
}

TEST(ZipWriter, ArchiveNamesAreCleanedAndMadeUnique) {
  const std::vector<std::string> in = {"rapor.pdf",      "rapor.pdf",     "rapor.pdf",
                                       "liste",          "liste",         "/\\klasor\\a.txt",
                                       "sekme\tadı.txt", "eski.v1/rapor", "eski.v1/rapor",
                                       "rapor_2.pdf",    "\xC3(bozuk.txt"};
  // The number goes before the extension, but the dot in "eski.v1" belongs to a folder, so there
  // it goes at the end. The input's own "rapor_2.pdf" comes after that name was given to a
  // duplicate, so it becomes "rapor_2_2.pdf".
  const std::vector<std::string> out = {"rapor.pdf",     "rapor_2.pdf",     "rapor_3.pdf",
                                        "liste",         "liste_2",         "klasor/a.txt",
                                        "sekme_adı.txt", "eski.v1/rapor",   "eski.v1/rapor_2",
                                        "rapor_2_2.pdf", "\uFFFD(bozuk.txt"};
  EXPECT_EQ(lib::zip::archive_names(in), out);
}

}  // namespace
