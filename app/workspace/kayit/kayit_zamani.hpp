#pragma once

#include <optional>
#include <string_view>

#include "app/workspace/kayit/calisma.hpp"

namespace drv {

// `kayitZamani`, the moment of the last save in epoch milliseconds, by which
// the two stores and two windows tell the newer copy.

// The record's own; 0 when it was never saved.
double kayitZamani(const Calisma& calisma);
void kayitZamaniKoy(Calisma& calisma, double simdiMs);

// A stored text's, read without building the document: -1 when the text is
// not a JSON object, 0 when it has no such number. A key given twice counts
// with its last value, as JSON.parse does.
double metinKayitZamani(std::string_view metin);

// The same time read from the text's end alone, where a save puts the
// field: the top-level object's last member when it is `kayitZamani` with a
// number. For any text that is a JSON object it agrees with
// metinKayitZamani; nothing when the end holds no such member.
std::optional<double> sondakiKayitZamani(std::string_view metin);

}  // namespace drv
