#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace drv {

// The JSON text of the record's heavy parts (sources and analyses) as last
// read or written. The parts are immutable and shared, so while one lives
// its text stays right: a save copies text instead of writing hundreds of
// grids again. An entry whose part has died is never used (a new part may
// sit at the same address) and goes at the next prune.
class ParcaMetinleri {
 public:
  const std::string* bul(const void* parca) const;
  void koy(const std::shared_ptr<const void>& parca, std::string metin);
  // Drops the entries of parts no longer alive.
  void buda();

 private:
  struct Kayit {
    std::weak_ptr<const void> parca;
    std::string metin;
  };
  std::unordered_map<const void*, Kayit> kayitlar_;
};

}  // namespace drv
