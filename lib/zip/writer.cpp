/*
 * Builds a ZIP archive in memory. Each entry goes into `out_` as a local header with zeros for its
 * CRC and sizes, followed by its data; end() fills in those zeros and queues the matching central
 * record in `directory_`. finish() joins the two, adds the end record and leaves the writer empty.
 * The calls must run begin(), write() as often as needed, end(), one entry at a time; add() does
 * this for data at hand and TextEntry for text collected in a buffer. Calls out of order throw
 * std::logic_error, while outgrowing the format's 16- and 32-bit fields throws lib::Error.
 */
#include "lib/zip/writer.hpp"

#include <zlib.h>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "lib/error.hpp"
#include "lib/text/utf8.hpp"

namespace lib::zip {

namespace {

constexpr std::uint16_t k_version_needed = 20;
constexpr std::uint16_t k_version_made_by = 0x031E;  // Unix host, ZIP 3.0
// Set on every entry, so names passed to the writer need to be UTF-8.
constexpr std::uint16_t k_utf8_flag = 0x0800;
constexpr std::uint32_t k_regular_file_mode = 0x81A40000;  // 0100644 in the high half

const char* const k_too_large = "ZIP arşivi çok büyük: 4 GB ve 65535 dosya sınırı aşılıyor.";

// Writes the low byte first, as ZIP requires, and drops anything above 16 bits; callers check
// ranges beforehand.
void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint64_t value) {
  put16(out, static_cast<std::uint32_t>(value & 0xFFFF));
  put16(out, static_cast<std::uint32_t>((value >> 16) & 0xFFFF));
}

void put_bytes(std::vector<std::uint8_t>& out, Bytes bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// Overwrites four bytes that must already exist at `at`, low byte first.
void patch32(std::vector<std::uint8_t>& out, std::size_t at, std::uint64_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Continues from an earlier CRC, so pieces give the same result as the whole. The data is split
// because zlib takes its length as a uInt.
std::uint32_t crc_update(std::uint32_t crc, Bytes data) {
  uLong value = crc;
  for (std::size_t done = 0; done < data.size();) {
    const auto chunk = static_cast<uInt>(std::min<std::size_t>(data.size() - done, 1u << 30));
    value = crc32(value, data.data() + done, chunk);
    done += chunk;
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace

// One raw deflate stream (no zlib header), as ZIP entries carry it, reset for
// each entry. zlib's output does not depend on how the input is split while
// nothing is flushed, which is what keeps pieces and whole data alike.
struct Writer::Deflater {
  z_stream stream{};
  std::uint8_t scratch[1 << 16];

  Deflater() {
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
      throw std::bad_alloc();
    }
  }
  ~Deflater() { deflateEnd(&stream); }
  // zlib's internal state points back to its z_stream, so a copy would not work.
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;
};

// Packs the fields into two 16-bit numbers, with years counted from 1980 and seconds halved.
// 2024-03-15 14:30:45 gives the date 22639 and the time 29654, which reads back as 14:30:44.
DosDateTime dos_date_time(int year, int month, int day, int hour, int minute, int second) {
  const int date = ((year - 1980) << 9) | (month << 5) | day;
  const int time = (hour << 11) | (minute << 5) | (second / 2);
  return {static_cast<std::uint16_t>(time & 0xFFFF), static_cast<std::uint16_t>(date & 0xFFFF)};
}

Writer::Writer(DosDateTime stamp, Method method) : stamp_(stamp), method_(method) {}

Writer::~Writer() = default;

void Writer::add(std::string_view name, Bytes data) {
  if (data.size() >= 0xFFFFFFFFu) throw Error(k_too_large);
  if (method_ == Method::stored) {
    // Grow with room to spare, so a large entry is not copied again by the
    // next one or by the directory that finish() appends.
    const std::size_t needed = out_.size() + 30 + name.size() + data.size();
    // Growing to at least double the capacity keeps the number of copies low over many entries;
    // the extra eighth leaves room when a single entry is larger than that.
    if (needed > out_.capacity()) out_.reserve(std::max(out_.capacity() * 2, needed + needed / 8));
  }
  begin(name);
  write(data);
  end();
}

void Writer::begin(std::string_view name) {
  if (open_) throw std::logic_error("zip entry begun while another is open");
  // The limits are checked before `out_` grows, so a refused entry leaves no partial header
  // behind.
  if (count_ >= 0xFFFF || name.size() > 0xFFFF) throw Error(k_too_large);
  // end() needs this position to patch the header and to record it in the directory.
  offset_ = out_.size();
  if (offset_ + 30 + name.size() >= 0xFFFFFFFFu) throw Error(k_too_large);
  name_.assign(name);
  crc_ = static_cast<std::uint32_t>(crc32(0, nullptr, 0));
  size_ = 0;
  if (method_ == Method::deflated) {
    if (deflater_) {
      // Resetting keeps zlib's allocated memory, which saves setting it up again for each entry.
      deflateReset(&deflater_->stream);
    } else {
      deflater_ = std::make_unique<Deflater>();
    }
  }
  // CRC and sizes are filled in by end().
  put32(out_, 0x04034b50);
  put16(out_, k_version_needed);
  put16(out_, k_utf8_flag);
  put16(out_, static_cast<std::uint32_t>(method_));
  put16(out_, stamp_.time);
  put16(out_, stamp_.date);
  put32(out_, 0);  // CRC-32
  put32(out_, 0);  // compressed size
  put32(out_, 0);  // size
  put16(out_, static_cast<std::uint32_t>(name.size()));
  // No extra field: end() relies on the data starting right after the 30 bytes and the name.
  put16(out_, 0);
  put_bytes(out_, as_bytes(name));
  open_ = true;
}

void Writer::write(Bytes piece) {
  if (!open_) throw std::logic_error("zip entry written before it was begun");
  if (size_ + piece.size() >= 0xFFFFFFFFu) throw Error(k_too_large);
  crc_ = crc_update(crc_, piece);
  size_ += piece.size();
  if (method_ == Method::deflated) {
    pack(piece, false);
  } else {
    put_bytes(out_, piece);
  }
  if (out_.size() >= 0xFFFFFFFFu) throw Error(k_too_large);
}

// Compresses `piece` into `out_` by way of the scratch buffer. zlib may hold back output between
// calls, so an entry is complete once a call with `last` has drained it.
void Writer::pack(Bytes piece, bool last) {
  if (piece.empty() && !last) return;
  z_stream& stream = deflater_->stream;
  std::uint8_t* const scratch = deflater_->scratch;
  const std::size_t room = sizeof deflater_->scratch;
  std::size_t done = 0;
  // Runs once even for an empty piece, which is how end() finishes the stream without new input.
  do {
    const auto chunk = static_cast<uInt>(std::min<std::size_t>(piece.size() - done, 1u << 30));
    stream.next_in = const_cast<Bytef*>(piece.data() + done);
    stream.avail_in = chunk;
    done += chunk;
    // Z_FINISH may go only with the final chunk, since no input can follow it.
    const int flush = last && done == piece.size() ? Z_FINISH : Z_NO_FLUSH;
    int result;
    do {
      stream.next_out = scratch;
      stream.avail_out = static_cast<uInt>(room);
      result = deflate(&stream, flush);
      if (result == Z_STREAM_ERROR) throw std::logic_error("zip deflate stream broken");
      // A full scratch buffer means that more output may be waiting, so deflate is called again.
      // When finishing, the loop goes on until zlib reports the end of the stream.
      out_.insert(out_.end(), scratch, scratch + (room - stream.avail_out));
    } while (flush == Z_FINISH ? result != Z_STREAM_END : stream.avail_out == 0);
  } while (done < piece.size());
}

void Writer::end() {
  if (!open_) throw std::logic_error("zip entry ended before it was begun");
  if (method_ == Method::deflated) pack({}, true);
  if (out_.size() >= 0xFFFFFFFFu) throw Error(k_too_large);
  // What lies after the header and the name is the packed data. With the entry at 100, a name of 5
  // bytes and `out_` at 185 bytes, that is 50. The stream has to be finished first, or its tail
  // would be missing.
  const std::uint64_t packed = out_.size() - offset_ - 30 - name_.size();
  // The CRC, compressed size and size stand at bytes 14, 18 and 22 of the local header.
  patch32(out_, offset_ + 14, crc_);
  patch32(out_, offset_ + 18, packed);
  patch32(out_, offset_ + 22, size_);

  // The central record repeats the local header's values, and readers that go by the directory
  // rely on them; the fields must stay in this order.
  put32(directory_, 0x02014b50);
  put16(directory_, k_version_made_by);
  put16(directory_, k_version_needed);
  put16(directory_, k_utf8_flag);
  put16(directory_, static_cast<std::uint32_t>(method_));
  put16(directory_, stamp_.time);
  put16(directory_, stamp_.date);
  put32(directory_, crc_);
  put32(directory_, packed);
  put32(directory_, size_);
  put16(directory_, static_cast<std::uint32_t>(name_.size()));
  put16(directory_, 0);  // extra field
  put16(directory_, 0);  // comment
  put16(directory_, 0);  // disk number start
  put16(directory_, 0);  // internal attributes
  put32(directory_, k_regular_file_mode);
  put32(directory_, offset_);
  put_bytes(directory_, as_bytes(name_));
  ++count_;
  open_ = false;
}

std::vector<std::uint8_t> Writer::finish() {
  if (open_) throw std::logic_error("zip archive finished with an entry open");
  const std::uint64_t directory_offset = out_.size();
  if (directory_offset + directory_.size() >= 0xFFFFFFFFu) throw Error(k_too_large);
  std::vector<std::uint8_t> out = std::move(out_);
  put_bytes(out, directory_);
  put32(out, 0x06054b50);
  put16(out, 0);  // this disk
  put16(out, 0);  // disk holding the directory
  // Written twice: entries on this disk and entries in total, which are equal in an archive of one
  // part.
  put16(out, static_cast<std::uint32_t>(count_));
  put16(out, static_cast<std::uint32_t>(count_));
  put32(out, directory_.size());
  put32(out, directory_offset);
  put16(out, 0);  // comment
  // A moved-from vector has no guaranteed content, so it is cleared before the writer can take
  // entries again.
  out_.clear();
  directory_.clear();
  count_ = 0;
  return out;
}

// Opens the entry at once, so no other may be open in `zip`, and `zip` must outlive this object
// until close().
TextEntry::TextEntry(Writer& zip, std::string_view name) : zip_(&zip) {
  zip.begin(name);
  text_.reserve(2 * k_piece);
}

void TextEntry::flush() {
  zip_->write(std::string_view(text_));
  text_.clear();
}

void TextEntry::close() {
  if (zip_ == nullptr) return;
  flush();
  zip_->end();
  // A null pointer marks the entry as closed and makes a second close() do nothing.
  zip_ = nullptr;
}

// Gives one name for each input, in the same order. Three times "a.txt" becomes "a.txt", "a_2.txt"
// and "a_3.txt".
std::vector<std::string> archive_names(const std::vector<std::string>& names) {
  std::vector<std::string> result;
  result.reserve(names.size());
  std::unordered_set<std::string> used;
  // Where the numbering of each repeated name goes on, so that hundreds of
  // copies of one name stay linear.
  std::unordered_map<std::string, int> next_number;
  for (const std::string& original : names) {
    std::string name = text::to_valid_utf8(original);
    for (char& c : name) {
      if (c == '\\') c = '/';
      if (static_cast<unsigned char>(c) < 0x20) c = '_';
    }
    name.erase(0, std::min(name.find_first_not_of('/'), name.size()));
    if (used.count(name) != 0) {
      // The extension is the last "." and what follows, unless a "/" does.
      const std::size_t dot = name.rfind('.');
      // In "v1.2/readme" the last dot belongs to a folder, so a repeat becomes "v1.2/readme_2" and
      // not "v1_2.2/readme".
      const bool has_extension =
          dot != std::string::npos && name.find('/', dot) == std::string::npos;
      const std::string stem = has_extension ? name.substr(0, dot) : name;
      const std::string extension = has_extension ? name.substr(dot) : std::string();
      // A reference into the map, so the number reached is kept for the next copy of this name.
      int& n = next_number.try_emplace(name, 2).first->second;
      for (;; ++n) {
        std::string candidate = stem + "_" + std::to_string(n) + extension;
        // A numbered name may itself be taken: "a", "a_2", "a" gives "a_3" for the last.
        if (used.count(candidate) == 0) {
          name = std::move(candidate);
          break;
        }
      }
    }
    used.insert(name);
    result.push_back(std::move(name));
  }
  return result;
}

}  // namespace lib::zip
