#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lib/bytes.hpp"

namespace lib::zip {

// An MS-DOS timestamp as ZIP headers carry it (two-second resolution).
struct DosDateTime {
  std::uint16_t time = 0;
  std::uint16_t date = 0;
};

// Packs a local civil date and time; each half is kept to 16 bits as it is,
// so no range check happens here.
DosDateTime dos_date_time(int year, int month, int day, int hour, int minute, int second);

// How entries are packed: archives handed to the user store them (they must
// open anywhere); office packages deflate them, as office programs do.
enum class Method : std::uint16_t { stored = 0, deflated = 8 };

// Writes an archive in one pass: local headers and data in the order added,
// then the central directory and the end record. Every entry gets the same
// timestamp, flag bit 11 (UTF-8 names) and its CRC-32. Archives needing
// ZIP64 (65535 entries or 4 GiB) throw lib::Error; a writer that threw is
// left unusable.
class Writer {
 public:
  explicit Writer(DosDateTime stamp, Method method = Method::stored);
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // The name is stored as given; see archive_names for making names fit.
  void add(std::string_view name, Bytes data);
  void add(std::string_view name, std::string_view data) { add(name, as_bytes(data)); }

  // An entry whose data arrives in pieces, so a large part never has to
  // exist whole: begin, write as often as needed, end. Each piece is packed
  // as it comes, the CRC and sizes are counted on the way and the local
  // header is completed at the end, so the archive is byte for byte what
  // add() with the whole data gives. One entry is open at a time.
  void begin(std::string_view name);
  void write(Bytes piece);
  void write(std::string_view piece) { write(as_bytes(piece)); }
  void end();

  // The finished archive; the writer is empty afterwards.
  std::vector<std::uint8_t> finish();

 private:
  struct Deflater;  // zlib's stream, kept out of this header

  void pack(Bytes piece, bool last);

  DosDateTime stamp_;
  Method method_;
  std::unique_ptr<Deflater> deflater_;
  std::vector<std::uint8_t> out_;
  std::vector<std::uint8_t> directory_;
  std::size_t count_ = 0;
  // The open entry.
  bool open_ = false;
  std::string name_;
  std::uint64_t offset_ = 0;
  std::uint32_t crc_ = 0;
  std::uint64_t size_ = 0;
};

// The text of one entry, written in pieces: producers append to text() as if
// building the whole part and call spill() at convenient boundaries, which
// hands what has gathered to the entry once it passes a piece. Without a
// writer the text simply grows into the whole part.
class TextEntry {
 public:
  static constexpr std::size_t k_piece = std::size_t{1} << 16;

  TextEntry() = default;
  TextEntry(Writer& zip, std::string_view name);  // begins the entry

  std::string& text() noexcept { return text_; }
  void spill() {
    if (zip_ != nullptr && text_.size() >= k_piece) flush();
  }
  // Writes the rest and ends the entry; without a writer, does nothing.
  void close();

 private:
  void flush();

  Writer* zip_ = nullptr;
  std::string text_;
};

// Names as they go into an archive handed to the user: "\" becomes "/",
// leading slashes go, control characters become "_", malformed UTF-8 becomes
// U+FFFD, and a name already used gets "_2", "_3", … before its extension
// (or at its end) until it is unique.
std::vector<std::string> archive_names(const std::vector<std::string>& names);

}  // namespace lib::zip
