#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "app/metin/ortam.hpp"
#include "app/workspace/kayit/calisma.hpp"
#include "lib/bytes.hpp"

namespace drv {

// The working mode: "kurum" (with a sender list) or "basit" (simple merge).
// Any other value is refused.
void modSec(Calisma& calisma, std::string_view mod);

// "Yeni birleştirme başlat": a simple-merge form taking its first file as
// sample, named "Birleştirme 15.12.2026 06:23" in local time; the only form
// is reused while still untouched. Opens it and returns its index.
std::size_t basitBasla(Calisma& calisma, const Ortam& ortam);

// Whether a simple merge takes its first file as sample (on unless
// switched off), and whether the next file added will be that sample.
bool ilkOrnekAcik(const Yazi& yazi);
bool ilkOrnekBekliyor(const Yazi& yazi);

// "Boş formum yok: ilk eklenen dosyayı örnek al" on the open form.
void ilkOrnekKoy(Calisma& calisma, bool acik);

// The first file of a simple merge installed as its blank form: its bytes
// kept as the blank form's own file, its name as the sample's, the output
// mode chosen by what it holds. Returns the log line (also logged). A file
// that cannot be read is lib::Error "İlk dosya okunamadı: …", the form
// unchanged.
std::string ilkOrnekAl(Calisma& calisma, Yazi& yazi, lib::Bytes bayt, std::string_view ad, const Ortam& ortam);

}  // namespace drv
