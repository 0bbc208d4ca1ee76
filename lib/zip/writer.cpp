#include "lib/zip/writer.hpp"

#include <zlib.h>

#include <algorithm>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "lib/error.hpp"
#include "lib/text/utf8.hpp"

namespace lib::zip {

namespace {

constexpr std::uint16_t k_version_needed = 20;
constexpr std::uint16_t k_version_made_by = 0x031E;  // Unix host, ZIP 3.0
constexpr std::uint16_t k_utf8_flag = 0x0800;
constexpr std::uint32_t k_regular_file_mode = 0x81A40000;  // 0100644 in the high half

const char* const k_too_large = "ZIP arşivi çok büyük: 4 GB ve 65535 dosya sınırı aşılıyor.";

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

std::uint32_t crc_of(Bytes data) {
  uLong crc = crc32(0, nullptr, 0);
  for (std::size_t done = 0; done < data.size();) {
    const auto chunk = static_cast<uInt>(std::min<std::size_t>(data.size() - done, 1u << 30));
    crc = crc32(crc, data.data() + done, chunk);
    done += chunk;
  }
  return static_cast<std::uint32_t>(crc);
}

// Raw deflate (no zlib header), as ZIP entries carry it.
std::vector<std::uint8_t> deflate_raw(Bytes data) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::bad_alloc();
  }
  struct End {
    z_stream* s;
    ~End() { deflateEnd(s); }
  } end{&stream};
  std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(data.size())));
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) throw Error(k_too_large);
  out.resize(stream.total_out);
  return out;
}

}  // namespace

DosDateTime dos_date_time(int year, int month, int day, int hour, int minute, int second) {
  const int date = ((year - 1980) << 9) | (month << 5) | day;
  const int time = (hour << 11) | (minute << 5) | (second / 2);
  return {static_cast<std::uint16_t>(time & 0xFFFF), static_cast<std::uint16_t>(date & 0xFFFF)};
}

void Writer::add(std::string_view name, Bytes data) {
  const std::uint64_t offset = out_.size();
  if (count_ >= 0xFFFF || name.size() > 0xFFFF || data.size() >= 0xFFFFFFFFu) throw Error(k_too_large);
  const std::uint32_t crc = crc_of(data);
  const std::uint64_t size = data.size();
  std::vector<std::uint8_t> packed;
  if (method_ == Method::deflated) {
    packed = deflate_raw(data);
    data = packed;
  }
  if (offset + 30 + name.size() + data.size() >= 0xFFFFFFFFu) throw Error(k_too_large);
  // Grow with room to spare, so a large entry is not copied again by the
  // next one or by the directory that finish() appends.
  const std::size_t needed = out_.size() + 30 + name.size() + data.size();
  if (needed > out_.capacity()) out_.reserve(std::max(out_.capacity() * 2, needed + needed / 8));
  const Bytes name_bytes = as_bytes(name);

  put32(out_, 0x04034b50);
  put16(out_, k_version_needed);
  put16(out_, k_utf8_flag);
  put16(out_, static_cast<std::uint32_t>(method_));
  put16(out_, stamp_.time);
  put16(out_, stamp_.date);
  put32(out_, crc);
  put32(out_, data.size());
  put32(out_, size);
  put16(out_, static_cast<std::uint32_t>(name.size()));
  put16(out_, 0);
  put_bytes(out_, name_bytes);
  put_bytes(out_, data);

  put32(directory_, 0x02014b50);
  put16(directory_, k_version_made_by);
  put16(directory_, k_version_needed);
  put16(directory_, k_utf8_flag);
  put16(directory_, static_cast<std::uint32_t>(method_));
  put16(directory_, stamp_.time);
  put16(directory_, stamp_.date);
  put32(directory_, crc);
  put32(directory_, data.size());
  put32(directory_, size);
  put16(directory_, static_cast<std::uint32_t>(name.size()));
  put16(directory_, 0);  // extra field
  put16(directory_, 0);  // comment
  put16(directory_, 0);  // disk number start
  put16(directory_, 0);  // internal attributes
  put32(directory_, k_regular_file_mode);
  put32(directory_, offset);
  put_bytes(directory_, name_bytes);
  ++count_;
}

std::vector<std::uint8_t> Writer::finish() {
  const std::uint64_t directory_offset = out_.size();
  if (directory_offset + directory_.size() >= 0xFFFFFFFFu) throw Error(k_too_large);
  std::vector<std::uint8_t> out = std::move(out_);
  put_bytes(out, directory_);
  put32(out, 0x06054b50);
  put16(out, 0);  // this disk
  put16(out, 0);  // disk holding the directory
  put16(out, static_cast<std::uint32_t>(count_));
  put16(out, static_cast<std::uint32_t>(count_));
  put32(out, directory_.size());
  put32(out, directory_offset);
  put16(out, 0);  // comment
  out_.clear();
  directory_.clear();
  count_ = 0;
  return out;
}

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
      const bool has_extension =
          dot != std::string::npos && name.find('/', dot) == std::string::npos;
      const std::string stem = has_extension ? name.substr(0, dot) : name;
      const std::string extension = has_extension ? name.substr(dot) : std::string();
      int& n = next_number.try_emplace(name, 2).first->second;
      for (;; ++n) {
        std::string candidate = stem + "_" + std::to_string(n) + extension;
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
