#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/workspace/ortam.hpp"
#include "lib/json/tree.hpp"

namespace drv {

// The workspace record's JSON rules that do not depend on the typed data it
// carries: validity, the fresh form, the choice between the two stored
// copies, the start-up clean-up and the backup's messages.

// A workspace document: `okullar` is a list and `yazilar` a non-empty list.
bool gecerli(const lib::json::Tree& belge);

// A fresh form record with every field at its first value.
lib::json::Tree bosYazi(const Ortam& ortam);

// The stored copy to load of the two stores' texts (either may be missing):
// the valid one with the greater `kayitZamani` (missing counts 0); on a tie
// the database's. A copy that does not parse or is not a workspace never
// wins over one that is, whatever its time: it would be loaded as nothing
// and then overwritten. Nothing when neither is usable.
enum class Depo { veritabani, yerel };
struct SecilenKopya {
  Depo depo;
  lib::json::Tree belge;  // already parsed, so the text is read once
};
std::optional<SecilenKopya> kopyaSec(const std::optional<std::string>& veritabani,
                                     const std::optional<std::string>& yerel);

// Removes an institution record whose name is a placeholder of a sample
// ("Örnek Kurum" and the like), once: marks the record so it never runs
// again. True when it removed something.
bool kurumVarsayilanTemizle(lib::json::Tree& calisma);

// The backup's file name for a date ("Lorvek_yedek_2026-12-15.json").
std::string yedekAdi(int yil, int ay, int gun);

// A backup's text as a workspace document; lib::Error "Yedek dosyası
// okunamadı." or "Bu dosya bir Lorvek yedeği değil." otherwise.
lib::json::Tree yedekOku(std::string_view metin);
// "Yedek yüklendi: 2 form, 15 gönderen."
std::string yedekYuklendiMesaji(const lib::json::Tree& calisma);

// Keeps `aktif` a whole index of an existing form.
void aktifSinirla(lib::json::Tree& calisma);

// The repair of a loaded or restored document: every form gets the fields
// of a fresh form it lacks, every reply's sender becomes the listed sender
// with the same code (kept as stored when there is none), the workspace's
// memories and archive get their missing parts, and `aktif` is clamped.
// Guessing the types of forms stored without them is the caller's, which
// holds their analysed templates.
void onar(lib::json::Tree& calisma, const Ortam& ortam);

// Replaces the sender list: every reply of every form is linked to the new
// sender with its code, or to none.
void okullariDegistir(lib::json::Tree& calisma, lib::json::Tree okullar);

}  // namespace drv
