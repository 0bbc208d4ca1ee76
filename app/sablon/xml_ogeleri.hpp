#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace drv::xo {

// Office parts may bind their main namespace to any prefix ("x:row"); we
// find elements by their plain names and create them with the prefix of
// the part's root element.

inline std::string_view yerel(const pugi::xml_node& n) {
  const std::string_view ad = n.name();
  const auto iki = ad.find(':');
  return iki == std::string_view::npos ? ad : ad.substr(iki + 1);
}

inline bool adli(const pugi::xml_node& n, std::string_view yerelAd) {
  return n.type() == pugi::node_element && yerel(n) == yerelAd;
}

inline pugi::xml_node cocuk(const pugi::xml_node& n, std::string_view yerelAd) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
    if (adli(c, yerelAd)) return c;
  }
  return {};
}

inline pugi::xml_node sonraki(const pugi::xml_node& n, std::string_view yerelAd) {
  for (pugi::xml_node c = n.next_sibling(); c; c = c.next_sibling()) {
    if (adli(c, yerelAd)) return c;
  }
  return {};
}

// The prefix of the document's root, colon included ("" when it has none).
inline std::string onEk(const pugi::xml_node& herhangi) {
  pugi::xml_node kok = herhangi.root().first_child();
  while (kok && kok.type() != pugi::node_element) kok = kok.next_sibling();
  const std::string_view ad = kok.name();
  const auto iki = ad.find(':');
  return iki == std::string_view::npos ? std::string() : std::string(ad.substr(0, iki + 1));
}

inline std::string tamAd(const pugi::xml_node& belgede, std::string_view yerelAd) {
  return onEk(belgede) + std::string(yerelAd);
}

// Calls f on every element below `n` named `yerelAd`, in document order,
// without recursion (sheet parts nest shallowly but may be wide).
template <typename F>
void herBiri(const pugi::xml_node& n, std::string_view yerelAd, F&& f) {
  pugi::xml_node c = n.first_child();
  while (c && c != n) {
    if (adli(c, yerelAd)) f(c);
    if (c.first_child()) {
      c = c.first_child();
      continue;
    }
    while (c != n && !c.next_sibling()) c = c.parent();
    if (c != n) c = c.next_sibling();
  }
}

// The same over `n` itself when it bears the name, else over its descendants.
template <typename F>
void kendisiVeAlti(const pugi::xml_node& n, std::string_view yerelAd, F&& f) {
  if (adli(n, yerelAd)) {
    f(n);
  } else {
    herBiri(n, yerelAd, f);
  }
}

// The text of all the element's `t` descendants (shared and inline strings).
inline std::string tMetni(const pugi::xml_node& n) {
  std::string out;
  herBiri(n, "t", [&](const pugi::xml_node& t) { out += t.text().get(); });
  return out;
}

}  // namespace drv::xo
