/*
 * Opens a ZIP archive held in memory and hands out its entries. The constructor finds the end
 * record, works out where the central directory starts and turns its records into `entries_`, with
 * `index_` mapping normalised names to positions. Reads then go through entry_data(), which
 * applies the limits and locates the stored bytes, before the content is copied or inflated and
 * compared with the size and CRC from the directory. A read that succeeds adds its size to
 * `inflated_total_`, which later reads are measured against, so what one read may return depends
 * on those before it.
 */
#include "lib/zip/reader.hpp"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "lib/error.hpp"
#include "lib/text/utf8.hpp"

namespace lib::zip {

namespace {

// Signatures as little-endian numbers: 0x04034b50 stands in the archive as the bytes 50 4B 03 04.
constexpr std::uint32_t k_local_signature = 0x04034b50;
constexpr std::uint32_t k_central_signature = 0x02014b50;
constexpr std::uint32_t k_end_signature = 0x06054b50;
constexpr std::uint32_t k_zip64_locator_signature = 0x07064b50;
// Sizes of the fixed part of each record; names, extra fields and comments of varying length come
// after it.
constexpr std::size_t k_end_size = 22;
constexpr std::size_t k_central_size = 46;
constexpr std::size_t k_local_size = 30;

const char* const k_no_directory = "ZIP arşivi bozuk: merkez dizin bulunamadı.";
const char* const k_bad_directory = "ZIP arşivi bozuk: merkez dizin okunamadı.";
const char* const k_zip64 = "ZIP64 arşivleri desteklenmiyor.";
const char* const k_multi_disk = "Birden çok parçaya bölünmüş ZIP arşivleri desteklenmiyor.";

[[noreturn]] void fail_entry(const char* what, const Entry& entry) {
  throw Error(std::string(what) + ": " + display_name(entry) + ".");
}

// The constructor and find() must both build their keys here, or lookups would miss.
// "\Xl\Book.XML" becomes "xl/book.xml"; bytes outside ASCII pass through unchanged.
std::string lookup_key(std::string_view name) {
  std::string key;
  key.reserve(name.size());
  for (char c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '\\') c = '/';
    key += c;
  }
  // Runs after "\" has become "/", so a leading backslash goes too. A name made of slashes alone
  // gives an empty key.
  const std::size_t start = key.find_first_not_of('/');
  key.erase(0, start == std::string::npos ? key.size() : start);
  return key;
}

// The end record sits in the last 64 KiB + 22 bytes. One whose comment ends
// exactly at the end of the bytes is preferred, so that a signature inside a
// comment does not fool us; trailing junk is accepted otherwise.
std::size_t find_end_record(Bytes bytes) {
  const std::size_t size = bytes.size();
  // The comment length is a 16-bit field, so the record cannot start further back than 22 + 65535
  // bytes from the end. The caller has already made sure that `size` is at least 22.
  const std::size_t lowest = size > k_end_size + 0xFFFF ? size - k_end_size - 0xFFFF : 0;
  std::size_t loose = SIZE_MAX;
  // Walks backwards. The test decrements `pos` before the body runs, so with 100 bytes the first
  // position tried is 78 and the last is 0, without the unsigned counter being used after it
  // wraps.
  for (std::size_t pos = size - k_end_size + 1; pos-- > lowest;) {
    const std::uint8_t* p = bytes.data() + pos;
    if (load_u32le(p) != k_end_signature) continue;
    const std::size_t end = pos + k_end_size + load_u16le(p + 20);
    if (end == size) return pos;
    // Keeps the candidate nearest the end. One whose comment would run past the last byte is
    // passed over.
    if (end < size && loose == SIZE_MAX) loose = pos;
  }
  if (loose == SIZE_MAX) throw Error(k_no_directory);
  return loose;
}

// Inflates raw deflate data into exactly `out_size` bytes; more or less
// output than the directory promised is damage.
bool inflate_exactly(const std::uint8_t* in, std::uint64_t in_size, std::uint8_t* out,
                     std::uint64_t out_size) {
  // Negative window bits tell zlib to expect raw deflate data without a zlib header or checksum,
  // which is how ZIP stores it.
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
  struct End {
    z_stream* s;
    ~End() { inflateEnd(s); }
  } end{&stream};
  std::uint64_t in_left = in_size, out_left = out_size;
  std::uint8_t spare = 0;  // catches output beyond the promised size
  bool spare_used = false;
  for (;;) {
    if (stream.avail_in == 0 && in_left > 0) {
      // zlib counts in uInt, so input and output larger than that are handed over in several
      // chunks.
      const auto chunk = static_cast<uInt>(std::min<std::uint64_t>(in_left, UINT_MAX));
      stream.next_in = const_cast<Bytef*>(in + (in_size - in_left));
      stream.avail_in = chunk;
      in_left -= chunk;
    }
    if (stream.avail_out == 0) {
      if (out_left > 0) {
        const auto chunk = static_cast<uInt>(std::min<std::uint64_t>(out_left, UINT_MAX));
        stream.next_out = out + (out_size - out_left);
        stream.avail_out = chunk;
        // `out_left` counts bytes not yet offered to zlib, not bytes not yet written; the final
        // check therefore looks at `avail_out` as well.
        out_left -= chunk;
      } else if (!spare_used) {
        // The output is full but the stream has not reported its end, perhaps because its end
        // marker is still unread. One spare byte lets inflate go on: if it stays empty the size
        // was right, if it is filled the entry is longer than promised. An entry of size 0 starts
        // here.
        stream.next_out = &spare;
        stream.avail_out = 1;
        spare_used = true;
      } else {
        return false;
      }
    }
    const int status = inflate(&stream, Z_NO_FLUSH);
    if (status == Z_STREAM_END) {
      // Exact means every promised byte was offered and filled, and the spare byte, if it was
      // offered, is still free.
      return out_left == 0 && stream.avail_out == (spare_used ? 1u : 0u);
    }
    if (status != Z_OK) return false;  // data error, or truncated input (no progress)
  }
}

std::uint32_t crc_of(const std::uint8_t* data, std::uint64_t size) {
  uLong crc = crc32(0, nullptr, 0);
  while (size > 0) {
    const auto chunk = static_cast<uInt>(std::min<std::uint64_t>(size, UINT_MAX));
    crc = crc32(crc, data, chunk);
    data += chunk;
    size -= chunk;
  }
  return static_cast<std::uint32_t>(crc);
}

}  // namespace

Archive::Archive(Bytes bytes, const ReadLimits& limits) : bytes_(bytes), limits_(limits) {
  // find_end_record() subtracts the record size from the length, which would wrap on shorter
  // input.
  if (bytes.size() < k_end_size) throw Error(k_no_directory);
  const std::size_t end_pos = find_end_record(bytes);
  const std::uint8_t* end = bytes.data() + end_pos;
  // A ZIP64 locator is 20 bytes long and stands directly before the end record.
  if (end_pos >= 20 && load_u32le(end - 20) == k_zip64_locator_signature) throw Error(k_zip64);
  const std::uint16_t disk = load_u16le(end + 4), directory_disk = load_u16le(end + 6);
  const std::uint16_t count_here = load_u16le(end + 8), count = load_u16le(end + 10);
  const std::uint32_t directory_size = load_u32le(end + 12);
  const std::uint32_t directory_offset = load_u32le(end + 16);
  // A field of all ones says that the real value is in a ZIP64 record.
  if (disk == 0xFFFF || directory_disk == 0xFFFF || count_here == 0xFFFF || count == 0xFFFF ||
      directory_size == 0xFFFFFFFF || directory_offset == 0xFFFFFFFF) {
    throw Error(k_zip64);
  }
  if (disk != 0 || directory_disk != 0 || count_here != count) throw Error(k_multi_disk);
  if (count > limits_.max_entries) {
    throw Error("ZIP arşivinde çok fazla dosya var (en çok " + std::to_string(limits_.max_entries) +
                ").");
  }
  // Added in 64 bits so that two large 32-bit values cannot wrap. The directory has to fit before
  // the end record.
  if (std::uint64_t{directory_offset} + directory_size > end_pos) throw Error(k_bad_directory);
  // Takes the directory to end where the end record begins; any surplus is data put in front of
  // the archive. With the end record at 1500, a size of 200 and an offset of 1000, `base_` is 300
  // and the directory starts at 1300. Local header offsets are shifted by the same amount.
  base_ = end_pos - directory_size - directory_offset;

  std::size_t pos = static_cast<std::size_t>(base_ + directory_offset);
  const std::size_t directory_end = pos + directory_size;
  entries_.reserve(count);
  index_.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    // `pos` never passes `directory_end`, because the whole record is checked below before `pos`
    // moves on, so the subtraction cannot wrap.
    if (directory_end - pos < k_central_size) throw Error(k_bad_directory);
    const std::uint8_t* p = bytes.data() + pos;
    if (load_u32le(p) != k_central_signature) throw Error(k_bad_directory);
    const std::size_t name_length = load_u16le(p + 28);
    const std::size_t record_size =
        k_central_size + name_length + load_u16le(p + 30) + load_u16le(p + 32);
    if (directory_end - pos < record_size) throw Error(k_bad_directory);
    Entry entry;
    entry.flags = load_u16le(p + 8);
    entry.utf8 = (entry.flags & 0x0800) != 0;
    entry.method = load_u16le(p + 10);
    entry.dos_time = load_u16le(p + 12);
    entry.dos_date = load_u16le(p + 14);
    entry.crc32 = load_u32le(p + 16);
    entry.compressed_size = load_u32le(p + 20);
    entry.size = load_u32le(p + 24);
    entry.local_header_offset = load_u32le(p + 42);
    if (entry.compressed_size == 0xFFFFFFFF || entry.size == 0xFFFFFFFF ||
        entry.local_header_offset == 0xFFFFFFFF) {
      throw Error(k_zip64);
    }
    entry.name.assign(reinterpret_cast<const char*>(p + k_central_size), name_length);
    // emplace() leaves an existing key alone, which is what makes the first of two equal names
    // win. It must come before push_back(), while entries_.size() is still this entry's position.
    index_.emplace(lookup_key(entry.name), entries_.size());
    entries_.push_back(std::move(entry));
    pos += record_size;
  }
}

const Entry* Archive::find(std::string_view name) const {
  const auto found = index_.find(lookup_key(name));
  return found == index_.end() ? nullptr : &entries_[found->second];
}

// Refuses on the directory's figures first, then checks that the local header and the data lie
// within the bytes. Callers may read `compressed_size` bytes from the result.
const std::uint8_t* Archive::entry_data(const Entry& entry) const {
  if (entry.is_encrypted()) fail_entry("ZIP arşivindeki dosya şifreli, açılamıyor", entry);
  if (entry.method != 0 && entry.method != 8) {
    fail_entry("ZIP arşivindeki dosya desteklenmeyen bir yöntemle sıkıştırılmış", entry);
  }
  // The second bound only matters where size_t is 32 bits (WebAssembly).
  if (entry.size > limits_.max_entry_size || entry.size > SIZE_MAX / 2) {
    throw Error("ZIP arşivindeki dosya çok büyük: " + display_name(entry) + " (en çok " +
                mebibytes(limits_.max_entry_size) + " MB).");
  }
  // The division drops the remainder, and max() avoids dividing by zero. With the default limits,
  // 2 MiB packed into 2 KiB has a ratio of 1024 and is refused.
  if (entry.size > limits_.ratio_floor &&
      entry.size / std::max<std::uint64_t>(entry.compressed_size, 1) > limits_.max_ratio) {
    fail_entry("ZIP arşivindeki dosya olağan dışı ölçüde sıkıştırılmış, güvenlik için açılmadı",
               entry);
  }
  // Compares with what is left of the total instead of adding, so nothing can overflow. With 900
  // MiB of a 1 GiB limit used, an entry may have up to 124 MiB.
  if (entry.size > limits_.max_total_size - std::min(inflated_total_, limits_.max_total_size)) {
    throw Error("ZIP arşivinden açılan verinin toplamı sınırı aşıyor (en çok " +
                mebibytes(limits_.max_total_size) + " MB).");
  }
  const char* const damaged = "ZIP arşivindeki dosya bozuk";
  const std::uint64_t local = base_ + entry.local_header_offset;
  if (local > bytes_.size() || bytes_.size() - local < k_local_size) fail_entry(damaged, entry);
  const std::uint8_t* header = bytes_.data() + local;
  if (load_u32le(header) != k_local_signature) fail_entry(damaged, entry);
  // The local header has its own name and extra field lengths, which may differ from the
  // directory's, so the start of the data has to be computed from them.
  const std::uint64_t data =
      local + k_local_size + load_u16le(header + 26) + load_u16le(header + 28);
  if (data > bytes_.size() || bytes_.size() - data < entry.compressed_size) {
    fail_entry(damaged, entry);
  }
  return bytes_.data() + data;
}

template <typename Out>
void Archive::read_into(const Entry& entry, Out& out) {
  const std::uint8_t* source = entry_data(entry);
  const char* const damaged = "ZIP arşivindeki dosya bozuk";
  // Allocates the full size at once; entry_data() must have run before this to bound it.
  out.resize(static_cast<std::size_t>(entry.size));
  auto* target = reinterpret_cast<std::uint8_t*>(out.data());
  if (entry.method == 0) {
    if (entry.compressed_size != entry.size) fail_entry(damaged, entry);
    if (entry.size > 0) std::memcpy(target, source, static_cast<std::size_t>(entry.size));
  } else if (!inflate_exactly(source, entry.compressed_size, target, entry.size)) {
    fail_entry(damaged, entry);
  }
  if (limits_.check_crc && crc_of(target, entry.size) != entry.crc32) fail_entry(damaged, entry);
  // Counted after all checks, so a read that fails uses up nothing of the total.
  inflated_total_ += entry.size;
}

std::vector<std::uint8_t> Archive::read(const Entry& entry) {
  std::vector<std::uint8_t> out;
  read_into(entry, out);
  return out;
}

std::string Archive::read_text(const Entry& entry) {
  std::string out;
  read_into(entry, out);
  return out;
}

// The sink receives pieces before the CRC is known, so a caller must treat them as provisional
// until this returns. A stored entry of 2.5 MiB arrives as 1, 1 and 0.5 MiB.
void Archive::read_chunks(const Entry& entry,
                          const std::function<void(std::string_view)>& sink) {
  const std::uint8_t* source = entry_data(entry);
  const char* const damaged = "ZIP arşivindeki dosya bozuk";
  constexpr std::size_t chunk = 1u << 20;
  uLong crc = crc32(0, nullptr, 0);
  std::uint64_t total = 0;
  const auto deliver = [&](const std::uint8_t* data, std::size_t size) {
    total += size;
    // Checked before the sink is called, so it never receives more bytes than the directory
    // promised.
    if (total > entry.size) fail_entry(damaged, entry);
    crc = crc32(crc, data, static_cast<uInt>(size));
    sink(std::string_view(reinterpret_cast<const char*>(data), size));
  };
  if (entry.method == 0) {
    if (entry.compressed_size != entry.size) fail_entry(damaged, entry);
    for (std::uint64_t done = 0; done < entry.size; done += chunk) {
      deliver(source + done, static_cast<std::size_t>(std::min<std::uint64_t>(chunk, entry.size - done)));
    }
  } else {
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
    // Releases zlib's state on every way out, including an exception thrown by the sink.
    struct End {
      z_stream* s;
      ~End() { inflateEnd(s); }
    } end{&stream};
    std::vector<std::uint8_t> out(chunk);
    std::uint64_t in_left = entry.compressed_size;
    for (int status = Z_OK; status != Z_STREAM_END;) {
      if (stream.avail_in == 0 && in_left > 0) {
        const auto part = static_cast<uInt>(std::min<std::uint64_t>(in_left, UINT_MAX));
        stream.next_in = const_cast<Bytef*>(source + (entry.compressed_size - in_left));
        stream.avail_in = part;
        in_left -= part;
      }
      // The same buffer is reused for each piece, so the view given to the sink is overwritten by
      // the next round.
      stream.next_out = out.data();
      stream.avail_out = static_cast<uInt>(out.size());
      status = inflate(&stream, Z_NO_FLUSH);
      if (status != Z_OK && status != Z_STREAM_END) fail_entry(damaged, entry);
      const std::size_t produced = out.size() - stream.avail_out;
      // No progress with no input left: the stream is cut short.
      if (produced == 0 && status == Z_OK && stream.avail_in == 0 && in_left == 0) {
        fail_entry(damaged, entry);
      }
      if (produced > 0) deliver(out.data(), produced);
    }
  }
  // Catches a stream that ended early; one that ran too long has already failed in `deliver`.
  if (total != entry.size || (limits_.check_crc && crc != entry.crc32)) {
    fail_entry(damaged, entry);
  }
  inflated_total_ += entry.size;
}

bool looks_like_zip(Bytes bytes) noexcept {
  return bytes.size() >= 4 && (load_u32le(bytes.data()) == k_local_signature ||
                               load_u32le(bytes.data()) == k_end_signature);
}

std::string display_name(const Entry& entry) { return text::to_valid_utf8(entry.name); }

}  // namespace lib::zip
