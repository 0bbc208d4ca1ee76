/*
 * Parses an OLE2 compound file held in memory and hands out its streams. The constructor does the
 * parsing in the order the data depends on: header, allocation table, directory, mini stream, then
 * the tree walk that fills entries_ and index_. After that nothing changes; find yields an entry,
 * and read or view follows its sectors. Sector numbers come from the file itself, so they are
 * checked for range and loops, and damage ends in a lib::Error.
 */
#include "lib/cfb/compound_file.hpp"

#include <algorithm>
#include <cstring>

#include "lib/error.hpp"
#include "lib/text/utf16.hpp"

namespace lib::cfb {

namespace {

constexpr std::uint8_t k_signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::uint32_t k_end_of_chain = 0xFFFFFFFE;
// Numbers above this are markers, such as the end of a chain, and do not name a sector.
constexpr std::uint32_t k_last_regular_sector = 0xFFFFFFFA;
constexpr std::uint32_t k_no_entry = 0xFFFFFFFF;
constexpr std::size_t k_header_size = 512;
constexpr std::size_t k_entry_size = 128;
constexpr std::size_t k_mini_sector_size = 64;
// Shorter streams are stored in 64-byte pieces of the mini stream, the others in regular sectors.
constexpr std::uint64_t k_mini_stream_cutoff = 4096;
// Fills the header exactly: 76 + 4 * 109 = 512.
constexpr std::size_t k_header_difat_entries = 109;

enum EntryType : std::uint8_t { k_unused = 0, k_storage = 1, k_stream = 2, k_root = 5 };

[[noreturn]] void fail(const char* reason) {
  throw Error(std::string("Bileşik belge bozuk: ") + reason + ".");
}

// Index keys and queries both pass through here, so they meet in one form: "/Root Entry/Workbook"
// becomes "workbook". Only ASCII letters are folded; other UTF-8 bytes stay as they are.
std::string lookup_key(std::string_view path) {
  std::string key;
  key.reserve(path.size());
  for (char c : path) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    key += c;
  }
  const std::size_t start = key.find_first_not_of('/');
  // An empty or all-slash path gives npos here; the min turns that into erasing the whole key.
  key.erase(0, std::min(start, key.size()));
  if (key.rfind("root entry/", 0) == 0) key.erase(0, 11);
  return key;
}

// A directory slot as stored, before the tree walk decides which become an Entry. The links are
// indexes into the directory, with k_no_entry for none.
struct RawEntry {
  std::string name;
  std::uint8_t type = k_unused;
  std::uint32_t left = k_no_entry, right = k_no_entry, child = k_no_entry;
  std::uint32_t start = 0;
  std::uint64_t size = 0;
};

}  // namespace

CompoundFile::CompoundFile(Bytes bytes, const Limits& limits) : bytes_(bytes), limits_(limits) {
  if (!looks_like_compound_file(bytes)) fail("imza bulunamadı");
  const std::uint8_t* header = bytes.data();
  const std::uint16_t shift = load_u16le(header + 30);
  // 0xFFFE marks little-endian data, and the 6 stands for 2^6 = 64-byte mini sectors, which
  // k_mini_sector_size takes for granted.
  if (load_u16le(header + 28) != 0xFFFE || (shift != 9 && shift != 12) ||
      load_u16le(header + 32) != 6) {
    fail("başlık geçersiz");
  }
  sector_shift_ = shift;
  sector_size_ = std::size_t{1} << shift;
  const std::size_t per_sector = sector_size_ / 4;
  // Sectors wholly inside the bytes; the header fills sector -1.
  const std::size_t whole = bytes.size() / sector_size_;
  // A 5120-byte file with 512-byte sectors has 10 whole blocks and so 9 sectors, numbered 0 to 8.
  const std::size_t sector_count = whole > 0 ? whole - 1 : 0;

  // The allocation table's own sectors: 109 listed in the header, the rest
  // in a chain of DIFAT sectors whose last word links to the next.
  const std::uint32_t fat_sector_count = load_u32le(header + 44);
  // Checked before the reserve below, so a corrupt count cannot ask for a huge allocation.
  if (fat_sector_count > sector_count) fail("ayırma tablosu dosyadan büyük");
  std::vector<std::uint32_t> fat_sectors;
  fat_sectors.reserve(fat_sector_count);
  for (std::size_t i = 0; i < k_header_difat_entries && fat_sectors.size() < fat_sector_count;
       ++i) {
    fat_sectors.push_back(load_u32le(header + 76 + 4 * i));
  }
  std::vector<bool> seen(sector_count, false);
  for (std::uint32_t sector = load_u32le(header + 68);
       fat_sectors.size() < fat_sector_count && sector <= k_last_regular_sector;) {
    if (sector >= sector_count) fail("sektör dosyanın dışında");
    if (seen[sector]) fail("sektör zinciri döngü içeriyor");
    seen[sector] = true;
    const std::uint8_t* p = bytes.data() + sector_offset(sector);
    // Stops one word short because the last word is the link: a 512-byte sector lists 127 table
    // sectors.
    for (std::size_t i = 0; i + 1 < per_sector && fat_sectors.size() < fat_sector_count; ++i) {
      fat_sectors.push_back(load_u32le(p + 4 * i));
    }
    sector = load_u32le(p + sector_size_ - 4);
  }
  if (fat_sectors.size() < fat_sector_count) fail("ayırma tablosu eksik");
  // Joined in order, the table sectors give fat_, where fat_[s] is the sector that follows s in
  // its chain.
  fat_.reserve(fat_sectors.size() * per_sector);
  for (const std::uint32_t sector : fat_sectors) {
    if (sector >= sector_count) fail("sektör dosyanın dışında");
    const std::uint8_t* p = bytes.data() + sector_offset(sector);
    for (std::size_t i = 0; i < per_sector; ++i) fat_.push_back(load_u32le(p + 4 * i));
  }

  // Directory entries.
  const std::vector<std::uint32_t> directory = chain(load_u32le(header + 48), fat_, SIZE_MAX);
  const std::size_t per_directory_sector = sector_size_ / k_entry_size;
  if (directory.empty()) fail("dizin bulunamadı");
  // A coarse bound before the slots are read: 65536 entries at 4 per 512-byte sector allow 16385
  // sectors. The tree walk enforces the exact count.
  if (directory.size() > limits_.max_entries / per_directory_sector + 1) {
    throw Error("Bileşik belgede çok fazla girdi var (en çok " +
                std::to_string(limits_.max_entries) + ").");
  }
  std::vector<RawEntry> raw;
  raw.reserve(directory.size() * per_directory_sector);
  for (const std::uint32_t sector : directory) {
    for (std::size_t i = 0; i < per_directory_sector; ++i) {
      const std::uint8_t* p = bytes.data() + sector_offset(sector) + i * k_entry_size;
      RawEntry entry;
      // The stored length is in bytes and includes the two-byte terminator: "Workbook" stores 18
      // and yields 16 bytes of UTF-16. The min keeps a corrupt length inside the 64-byte field.
      const std::size_t name_bytes = std::min<std::size_t>(load_u16le(p + 64), 64);
      std::string_view name(reinterpret_cast<const char*>(p), name_bytes >= 2 ? name_bytes - 2 : 0);
      entry.name = text::utf16le_to_utf8(name);
      entry.type = p[66];
      entry.left = load_u32le(p + 68);
      entry.right = load_u32le(p + 72);
      entry.child = load_u32le(p + 76);
      entry.start = load_u32le(p + 116);
      // Version 3 files may leave junk in the high half of the size.
      entry.size = shift == 9 ? load_u32le(p + 120) : load_u64le(p + 120);
      raw.push_back(std::move(entry));
    }
  }
  // Slot 0 exists, since the directory is not empty and a sector holds at least four slots.
  if (raw[0].type != k_root) fail("kök girdisi bulunamadı");

  // The mini stream lives in the root entry's regular chain; the small
  // streams inside it are chained through the mini allocation table.
  const RawEntry& root = raw[0];
  if (root.size > 0 && root.start <= k_last_regular_sector) {
    // Rounds up to whole sectors: 1000 bytes need two sectors of 512.
    const std::uint64_t wanted = (root.size + sector_size_ - 1) / sector_size_;
    mini_stream_sectors_ = chain(
        root.start, fat_, static_cast<std::size_t>(std::min<std::uint64_t>(wanted, SIZE_MAX)));
    // A chain that ends early shrinks the usable size. read_mini relies on this bound when it
    // indexes mini_stream_sectors_.
    mini_stream_size_ = std::min<std::uint64_t>(
        root.size, mini_stream_sectors_.size() * std::uint64_t{sector_size_});
  }
  const std::uint32_t mini_fat_start = load_u32le(header + 60);
  if (mini_fat_start <= k_last_regular_sector) {
    for (const std::uint32_t sector : chain(mini_fat_start, fat_, SIZE_MAX)) {
      const std::uint8_t* p = bytes.data() + sector_offset(sector);
      for (std::size_t i = 0; i < per_sector; ++i) mini_fat_.push_back(load_u32le(p + 4 * i));
    }
  }

  // Walk each storage's red-black tree in order (left, node, right) without
  // recursion along siblings; storages nest by recursion to max_depth.
  std::vector<bool> visited(raw.size(), false);
  // The root is marked beforehand, so a tree that links back to it is rejected as a loop.
  visited[0] = true;
  // The lambda receives itself as self because it cannot name itself to recurse. first is the top
  // of the tree of siblings inside one storage.
  const auto walk_storage = [&](auto&& self, std::uint32_t first, const std::string& prefix,
                                std::size_t depth) -> void {
    if (depth > limits_.max_depth) {
      throw Error("Bileşik belgede iç içe klasör sayısı sınırı aşıyor (en çok " +
                  std::to_string(limits_.max_depth) + ").");
    }
    std::vector<std::uint32_t> stack;
    std::uint32_t node = first;
    while (node != k_no_entry || !stack.empty()) {
      while (node != k_no_entry) {
        if (node >= raw.size()) fail("dizin girdisi dosyanın dışında");
        // visited is shared by all storages, so an entry linked from two places is rejected too,
        // not only a loop within one tree.
        if (visited[node]) fail("dizin ağacı döngü içeriyor");
        visited[node] = true;
        stack.push_back(node);
        node = raw[node].left;
      }
      const std::uint32_t current = stack.back();
      stack.pop_back();
      // Set before the slot's type is looked at, so skipping an unused slot still reaches its
      // right subtree.
      node = raw[current].right;
      const RawEntry& entry = raw[current];
      if (entry.type != k_storage && entry.type != k_stream) continue;  // unused slot
      Entry out;
      out.name = entry.name;
      out.path = prefix.empty() ? entry.name : prefix + "/" + entry.name;
      out.is_storage = entry.type == k_storage;
      out.size = out.is_storage ? 0 : entry.size;
      out.start_sector = entry.start;
      if (entries_.size() >= limits_.max_entries) {
        throw Error("Bileşik belgede çok fazla girdi var (en çok " +
                    std::to_string(limits_.max_entries) + ").");
      }
      // Must run before the push_back, while size() is still the new entry's index. If two paths
      // differ only in ASCII case, emplace keeps the first for lookup; both stay in entries_.
      index_.emplace(lookup_key(out.path), entries_.size());
      entries_.push_back(out);
      // Recursing after the push_back puts a storage before its contents. The path comes from the
      // local out, because the recursion may reallocate entries_.
      if (out.is_storage) self(self, entry.child, out.path, depth + 1);
    }
  };
  walk_storage(walk_storage, root.child, std::string(), 1);
}

std::uint64_t CompoundFile::sector_offset(std::uint32_t sector) const {
  // 64 bits even where size_t has 32 (WebAssembly), so a bad sector number
  // cannot wrap around into the file.
  return (static_cast<std::uint64_t>(sector) + 1) << sector_shift_;
}

// The sectors of a chain, ending at the end-of-chain mark or after
// `max_length` sectors. Every sector must lie wholly inside the bytes and
// be visited once.
std::vector<std::uint32_t> CompoundFile::chain(std::uint32_t start,
                                               const std::vector<std::uint32_t>& table,
                                               std::size_t max_length) const {
  std::vector<std::uint32_t> sectors;
  std::vector<bool> seen(table.size(), false);
  for (std::uint32_t sector = start; sector != k_end_of_chain && sectors.size() < max_length;) {
    // The table is padded to whole sectors and can describe more sectors than the file has, so the
    // byte range is checked as well as the index.
    if (sector >= table.size() || sector > k_last_regular_sector ||
        sector_offset(sector) + sector_size_ > bytes_.size()) {
      fail("sektör dosyanın dışında");
    }
    if (seen[sector]) fail("sektör zinciri döngü içeriyor");
    seen[sector] = true;
    sectors.push_back(sector);
    sector = table[sector];
  }
  return sectors;
}

// Copies size bytes to out, which the caller must have made large enough. The chain is followed
// only as far as size needs, so its end mark is not required.
void CompoundFile::read_regular(std::uint32_t start, std::uint64_t size, std::uint8_t* out) const {
  std::vector<bool> seen(fat_.size(), false);
  std::uint32_t sector = start;
  for (std::uint64_t done = 0; done < size;) {
    if (sector >= fat_.size() || sector > k_last_regular_sector) fail("akış zinciri eksik");
    if (seen[sector]) fail("sektör zinciri döngü içeriyor");
    seen[sector] = true;
    const std::uint64_t offset = sector_offset(sector);
    // The last sector gives only what is left: 5000 bytes take nine sectors of 512 and then 392
    // bytes.
    const std::size_t take =
        static_cast<std::size_t>(std::min<std::uint64_t>(sector_size_, size - done));
    // Only the bytes needed must be present, so a file cut off inside the last sector's unused
    // tail still reads. Comparing the remainder avoids adding to an offset.
    if (offset > bytes_.size() || bytes_.size() - offset < take) fail("sektör dosyanın dışında");
    std::memcpy(out + done, bytes_.data() + static_cast<std::size_t>(offset), take);
    done += take;
    sector = fat_[sector];
  }
}

// Same walk as read_regular, one level down: links come from mini_fat_, and each mini sector is
// then located inside the root entry's regular sectors.
void CompoundFile::read_mini(std::uint32_t start, std::uint64_t size, std::uint8_t* out) const {
  std::vector<bool> seen(mini_fat_.size(), false);
  std::uint32_t mini = start;
  for (std::uint64_t done = 0; done < size;) {
    if (mini >= mini_fat_.size()) fail("akış zinciri eksik");
    if (seen[mini]) fail("sektör zinciri döngü içeriyor");
    seen[mini] = true;
    const std::uint64_t position = std::uint64_t{mini} * k_mini_sector_size;
    const std::size_t take =
        static_cast<std::size_t>(std::min<std::uint64_t>(k_mini_sector_size, size - done));
    // Also keeps the index below within mini_stream_sectors_, as the size was capped to what those
    // sectors hold.
    if (position + take > mini_stream_size_) fail("mini akış dışında");
    // A mini sector never straddles regular sectors: both sizes are powers of two.
    const std::uint32_t sector =
        mini_stream_sectors_[static_cast<std::size_t>(position >> sector_shift_)];
    // Mini sector 70 starts at byte 4480; with 512-byte sectors that is byte 384 of the ninth
    // sector in the root's chain.
    const std::uint64_t offset = sector_offset(sector) + (position & (sector_size_ - 1));
    if (offset > bytes_.size() || bytes_.size() - offset < take) fail("mini akış dışında");
    std::memcpy(out + done, bytes_.data() + static_cast<std::size_t>(offset), take);
    done += take;
    mini = mini_fat_[mini];
  }
}

// The pointer leads into entries_ and stays good only while this object keeps that vector.
const Entry* CompoundFile::find(std::string_view path) const {
  const auto found = index_.find(lookup_key(path));
  return found == index_.end() ? nullptr : &entries_[found->second];
}

std::vector<std::uint8_t> CompoundFile::read(const Entry& stream) const {
  if (stream.is_storage) return {};
  if (stream.size > limits_.max_stream_size) {
    throw Error("Bileşik belgedeki akış çok büyük: " + stream.path + " (en çok " +
                mebibytes(limits_.max_stream_size) + " MB).");
  }
  // Every byte of a stream is a distinct byte of the file.
  if (stream.size > bytes_.size()) fail("akış dosyadan büyük");
  std::vector<std::uint8_t> out(static_cast<std::size_t>(stream.size));
  // An empty stream also goes this way; the loop there does not run, so its start sector is never
  // looked at.
  if (stream.size < k_mini_stream_cutoff) {
    read_mini(stream.start_sector, stream.size, out.data());
  } else {
    read_regular(stream.start_sector, stream.size, out.data());
  }
  return out;
}

std::optional<Bytes> CompoundFile::view(const Entry& stream) const {
  // Small streams are scattered in the mini stream and oversized ones are left to read, which
  // reports the error.
  if (stream.is_storage || stream.size < k_mini_stream_cutoff || stream.size > bytes_.size() ||
      stream.size > limits_.max_stream_size) {
    return std::nullopt;
  }
  const std::uint64_t sectors = (stream.size + sector_size_ - 1) / sector_size_;
  std::uint32_t sector = stream.start_sector;
  // Checks the links between sectors, one fewer than the sectors: 5000 bytes at 512 span ten
  // sectors and nine links. The numbers strictly rise, so no loop guard is needed.
  for (std::uint64_t i = 1; i < sectors; ++i) {
    if (sector >= fat_.size() || fat_[sector] != sector + 1) return std::nullopt;
    sector = fat_[sector];
  }
  const std::uint64_t offset = sector_offset(stream.start_sector);
  if (offset > bytes_.size() || bytes_.size() - offset < stream.size) return std::nullopt;
  return bytes_.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(stream.size));
}

bool looks_like_compound_file(Bytes bytes) noexcept {
  // The size test comes first, so memcmp stays in range and a true result promises the constructor
  // a full 512-byte header.
  return bytes.size() >= k_header_size && std::memcmp(bytes.data(), k_signature, 8) == 0;
}

}  // namespace lib::cfb
