/*
 * Builds the default settings; dosyalar and sayfa are views, so the embedded data must outlive the
 * returned object.
 */
#include "launcher/core/ayarlar.hpp"

#include "launcher/core/sabitler.hpp"

namespace baslatici {

Ayarlar varsayilanAyarlar(std::span<const GomuluDosya> dosyalar) {
  Ayarlar a;
  a.portlar.assign(varsayilanPortlar.begin(), varsayilanPortlar.end());
  a.dosyalar = dosyalar;
  if (const GomuluDosya* sayfa = dosyaBul(dosyalar, "index.html")) a.sayfa = sayfa->icerik;
  return a;
}

}  // namespace baslatici
