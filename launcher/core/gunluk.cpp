/*
 * Builds each log line in memory and hands it to Sistem in one append, so no file is held open
 * here.
 */
#include "launcher/core/gunluk.hpp"

#include <cstdio>

#include "launcher/core/sabitler.hpp"

namespace baslatici {

std::string gunlukOneki(int surecNo, const YerelZaman& z) {
  char metin[64];
  std::snprintf(metin, sizeof metin, "[%d] %04d/%02d/%02d %02d:%02d:%02d ", surecNo, z.yil, z.ay,
                z.gun, z.saat, z.dakika, z.saniye);
  return metin;
}

Gunluk::Gunluk(Sistem& sistem, std::string yol) : sistem_(&sistem), yol_(std::move(yol)) {
  const auto boyut = sistem.dosyaBoyutu(yol_);
  // The size is looked at only on construction: a log may pass the limit during a run and is
  // deleted at the next start.
  if (boyut && *boyut > gunlukSiniri) sistem.dosyaSil(yol_);
}

void Gunluk::yaz(std::initializer_list<std::string_view> parcalar) {
  if (sistem_ == nullptr) return;
  std::string satir = gunlukOneki(sistem_->surecNo(), sistem_->yerelZaman());
  bool ilk = true;
  for (const auto parca : parcalar) {
    if (!ilk) satir += ' ';
    satir += parca;
    ilk = false;
  }
  satir += '\n';
  sistem_->dosyayaEkle(yol_, satir);
}

}  // namespace baslatici
