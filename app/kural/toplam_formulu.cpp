#include "app/kural/toplam_formulu.hpp"

#include <algorithm>
#include <string>

#include "lib/text/a1.hpp"

namespace drv {

namespace {

// Adds the columns of a cell or range lying on row `satir`; false for
// anything else (another row, another sheet, a function, a constant).
bool parcaEkle(std::string_view parca, std::uint32_t satir, std::vector<std::uint32_t>& sutunlar) {
  const std::optional<lib::text::Range> a = lib::text::parse_range(parca);
  if (!a || a->first.row != static_cast<int>(satir) || a->last.row != static_cast<int>(satir)) return false;
  // A row never holds more columns than a sheet has, so this stays bounded.
  for (int c = a->first.column; c <= a->last.column; ++c) sutunlar.push_back(static_cast<std::uint32_t>(c));
  return true;
}

bool parcalaraBol(std::string_view s, std::string_view ayraclar, std::uint32_t satir,
                  std::vector<std::uint32_t>& sutunlar) {
  while (true) {
    const std::size_t son = s.find_first_of(ayraclar);
    if (!parcaEkle(s.substr(0, son), satir, sutunlar)) return false;
    if (son == std::string_view::npos) return true;
    s = s.substr(son + 1);
  }
}

}  // namespace

std::optional<std::vector<std::uint32_t>> toplamFormulu(std::string_view formul, std::uint32_t satir) {
  std::string s;
  for (const char c : formul) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    s += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  std::string_view v = s;
  if (v.starts_with('=')) v.remove_prefix(1);
  std::vector<std::uint32_t> sutunlar;
  bool tamam = false;
  for (const std::string_view ad : {"SUM(", "TOPLA("}) {
    if (v.starts_with(ad) && v.ends_with(')')) {
      tamam = parcalaraBol(v.substr(ad.size(), v.size() - ad.size() - 1), ",;", satir, sutunlar);
      break;
    }
  }
  if (!tamam && v.find('+') != std::string_view::npos && v.find(':') == std::string_view::npos) {
    tamam = parcalaraBol(v, "+", satir, sutunlar);
  }
  if (!tamam) return std::nullopt;
  std::sort(sutunlar.begin(), sutunlar.end());
  sutunlar.erase(std::unique(sutunlar.begin(), sutunlar.end()), sutunlar.end());
  if (sutunlar.size() < 2) return std::nullopt;
  return sutunlar;
}

}  // namespace drv
