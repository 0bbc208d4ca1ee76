/*
 * Reads fixture files into shared source records and analyses one sheet of each; a form's analysis
 * then steers the sheet choice and column map of its replies.
 */
#pragma once

// Forms and replies as schools send them (tests/fixtures/birlestirme), read
// and mapped the way the intake does.

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/analiz/kaynak_oku.hpp"
#include "app/birlestirme/birlestir.hpp"

namespace drv::test {

inline std::vector<std::uint8_t> okulDosyaBaytlari(const std::string& ad) {
  std::ifstream in(std::string(LORVEK_FIXTURES_DIR) + "/birlestirme/" + ad, std::ios::binary);
  // Throws with the file's name, so an absent fixture isn't parsed as empty bytes.
  if (!in) throw std::runtime_error("missing fixture " + ad);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::shared_ptr<Kaynak> okulDosyasi(const std::string& ad) {
  return std::make_shared<Kaynak>(kaynakOku(okulDosyaBaytlari(ad), ad));
}

inline BirlesimSablonu okulFormu(const std::string& ad) {
  auto k = okulDosyasi(ad);
  auto an = analyzeSrc(*k, k->sayfalar.at(sayfaSec(*k)));
  // Moves only the pointer; the analysed record keeps its address.
  return {std::move(k), std::move(an)};
}

inline BirlesimCevabi okulCevabi(const BirlesimSablonu& form, const std::string& ad, Gonderen okul) {
  auto k = okulDosyasi(ad);
  const std::size_t sayfa = sayfaSecSablon(*k, *form.an, {});
  auto an = analyzeSrc(*k, k->sayfalar.at(sayfa));
  // Form first, reply second: the map's keys are form columns, its values the reply's columns.
  SutunHaritasi harita = compare(*form.an, *an, {}).map;
  return {std::move(k), std::move(an), std::move(harita), ad, std::move(okul)};
}

}  // namespace drv::test
