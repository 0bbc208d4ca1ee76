/*
 * Turns the result of an identity book into JSON text and back. The two public functions mirror
 * each other: counters and lists go under named keys, while cells and conflicts are arrays whose
 * meaning lies in position, so a change of order on one side has to be made on the other.
 */
#include "app/sablon/kitap/kimlik_json.hpp"

#include "lib/error.hpp"
#include "lib/json/tree.hpp"

namespace drv {

namespace {

using lib::json::Tree;

Tree degerJson(const FormDegeri& v) {
  // A number takes precedence; a value without one is written as its text, even when that is
  // empty.
  if (v.sayi) return *v.sayi;
  return v.metin;
}

FormDegeri degerOku(const Tree& j) {
  if (j.is_number()) return {j.get<double>(), {}};
  if (j.is_string()) return {std::nullopt, j.get<std::string>()};
  // Null, booleans and other kinds read as an empty value instead of failing.
  return {};
}

Tree hucreJson(const GorunumHucresi& h) {
  // The type is stored as its enum number, so reordering the enum would change what existing text
  // means.
  return Tree::array({static_cast<int>(h.tur), h.sayi, h.metin, h.formul});
}

GorunumHucresi hucreOku(const Tree& j) {
  GorunumHucresi h;
  const int tur = j.at(0).get<int>();
  // Checked before the cast; mantik is taken as the highest type, so one added after it would be
  // refused here.
  if (tur < 0 || tur > static_cast<int>(GorunumHucresi::Tur::mantik)) throw lib::Error("geçersiz hücre türü");
  h.tur = static_cast<GorunumHucresi::Tur>(tur);
  h.sayi = j.at(1).get<double>();
  h.metin = j.at(2).get<std::string>();
  h.formul = j.at(3).get<bool>();
  return h;
}

}  // namespace

std::string kimlikSonucuJson(const KimlikKitabiSonucu& s) {
  Tree j = Tree::object();
  j["topYaz"] = s.topYaz;
  j["formulDegisti"] = s.formulDegisti;
  j["dolan"] = s.dolan;
  j["toplamSayfa"] = s.toplamSayfa;
  Tree& rapor = j["rapor"] = Tree::array();
  for (const auto& satir : s.rapor) {
    Tree& r = rapor.emplace_back(Tree::array());
    for (const FormDegeri& v : satir) r.push_back(degerJson(v));
  }
  Tree& cakis = j["cakis"] = Tree::array();
  for (const KimlikCakismasi& k : s.cakis) {
    cakis.push_back(Tree::array({k.sayfa, k.r, k.c, k.id, k.ilk, hucreJson(k.ilkv), k.diger, hucreJson(k.digerv)}));
  }
  j["yer"] = s.yer;
  return lib::json::stringify(j);
}

KimlikKitabiSonucu kimlikSonucuOku(std::string_view metin) {
  try {
    const Tree j = lib::json::parse(metin);
    KimlikKitabiSonucu s;
    // at() throws on a missing key, so incomplete text cannot pass as zero counts.
    s.topYaz = j.at("topYaz").get<std::size_t>();
    s.formulDegisti = j.at("formulDegisti").get<std::size_t>();
    s.dolan = j.at("dolan").get<std::size_t>();
    s.toplamSayfa = j.at("toplamSayfa").get<std::size_t>();
    for (const Tree& satir : j.at("rapor")) {
      auto& r = s.rapor.emplace_back();
      for (const Tree& v : satir) r.push_back(degerOku(v));
    }
    for (const Tree& k : j.at("cakis")) {
      s.cakis.push_back({k.at(0).get<std::string>(), k.at(1).get<std::uint32_t>(), k.at(2).get<std::uint32_t>(),
                         k.at(3).get<std::string>(), k.at(4).get<std::string>(), hucreOku(k.at(5)),
                         k.at(6).get<std::string>(), hucreOku(k.at(7))});
    }
    s.yer = j.at("yer").get<std::vector<std::string>>();
    return s;
  } catch (const lib::Error&) {
    // Caught first so that an error such as the cell type one keeps its own message; other
    // exceptions get the general one below.
    throw;
  } catch (const std::exception&) {
    throw lib::Error("Kitap sonucu okunamadı.");
  }
}

}  // namespace drv
