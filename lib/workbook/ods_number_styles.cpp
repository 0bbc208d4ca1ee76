#include "lib/workbook/ods_number_styles.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "lib/xml/scanner.hpp"

namespace lib::workbook::ods {

namespace {

using Event = xml::Scanner::Event;

// Codes beyond this are crafted: spreadsheet programs stop at 255.
constexpr std::size_t max_code = 1024;
constexpr std::size_t max_styles = 100'000;
constexpr std::size_t max_maps = 3;

enum class Family { number, percentage, currency, date, time, boolean, text };

constexpr std::array<std::pair<std::string_view, Family>, 7> families{{
    {"number:number-style", Family::number},
    {"number:percentage-style", Family::percentage},
    {"number:currency-style", Family::currency},
    {"number:date-style", Family::date},
    {"number:time-style", Family::time},
    {"number:boolean-style", Family::boolean},
    {"number:text-style", Family::text},
}};

std::optional<Family> family_of(std::string_view element) {
  for (const auto& [name, family] : families) {
    if (name == element) return family;
  }
  return std::nullopt;
}

// A small count attribute; `fallback` when absent or not a number.
int count_attribute(const xml::Scanner& xml, std::string_view name, int fallback) {
  const auto raw = xml.attribute(name);
  if (!raw) return fallback;
  int value = 0;
  const auto [end, error] = std::from_chars(raw->data(), raw->data() + raw->size(), value);
  if (error != std::errc() || end != raw->data() + raw->size() || value < 0) return fallback;
  return std::min(value, 30);
}

bool is_long(const xml::Scanner& xml) { return xml.attribute("number:style") == "long"; }
bool is_true(const xml::Scanner& xml, std::string_view name) { return xml.attribute(name) == "true"; }

// The text of the element just started, up to its end tag.
void element_text(xml::Scanner& xml, std::string& out) {
  out.clear();
  const std::size_t depth = xml.depth();
  for (Event e; (e = xml.next()) != Event::end || xml.depth() >= depth;) {
    if (e == Event::done || e == Event::more) return;
    if (e == Event::text && out.size() < max_code) xml.append_text(out);
  }
}

// Literal text of a code: characters a code shows as they are stay bare,
// runs of anything else are quoted so that they cannot read as digits or
// date parts.
void append_literal(std::string& code, std::string_view text, Family family) {
  const bool dates = family == Family::date || family == Family::time;
  const std::string_view bare = dates ? " -/:.," : family == Family::percentage ? " -()/:%" : " -()/:";
  bool quoted = false;
  for (const char c : text) {
    const bool plain = c == '"' || bare.find(c) != std::string_view::npos;
    if (plain == quoted) {
      code += '"';
      quoted = !quoted;
    }
    // A quotation mark cannot stand inside quotes: it is escaped instead.
    if (c == '"') code += '\\';
    code += c;
  }
  if (quoted) code += '"';
}

// Digits left of the decimal point: "0", "#,##0", "00", "#".
void append_integer(std::string& code, int min_digits, bool grouping) {
  std::string digits(static_cast<std::size_t>(min_digits), '0');
  if (!grouping) {
    code += digits.empty() ? "#" : digits;
    return;
  }
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '#');
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) code += ',';
    code += digits[i];
  }
}

void append_decimals(std::string& code, int places, int min_places) {
  if (places <= 0) return;
  min_places = std::min(min_places, places);
  code += '.';
  code.append(static_cast<std::size_t>(min_places), '0');
  code.append(static_cast<std::size_t>(places - min_places), '#');
}

void append_number(std::string& code, const xml::Scanner& xml) {
  const int places = count_attribute(xml, "number:decimal-places", -1);
  // Without decimal places the number shows as much as it needs.
  if (places < 0) {
    code += "General";
    return;
  }
  append_integer(code, count_attribute(xml, "number:min-integer-digits", 1),
                 is_true(xml, "number:grouping"));
  append_decimals(code, places, count_attribute(xml, "number:min-decimal-places", places));
  if (const auto factor = xml.attribute("number:display-factor")) {
    if (*factor == "1000") code += ',';
    if (*factor == "1000000") code += ",,";
  }
}

void append_scientific(std::string& code, const xml::Scanner& xml) {
  append_integer(code, std::max(count_attribute(xml, "number:min-integer-digits", 1), 1), false);
  const int places = count_attribute(xml, "number:decimal-places", 0);
  append_decimals(code, places, count_attribute(xml, "number:min-decimal-places", places));
  code += "E+";
  code.append(static_cast<std::size_t>(count_attribute(xml, "number:min-exponent-digits", 2)), '0');
}

void append_fraction(std::string& code, const xml::Scanner& xml) {
  if (xml.attribute("number:min-integer-digits")) {
    append_integer(code, count_attribute(xml, "number:min-integer-digits", 0), false);
    code += ' ';
  }
  code.append(static_cast<std::size_t>(
                  std::max(count_attribute(xml, "number:min-numerator-digits", 1), 1)),
              '?');
  code += '/';
  if (const auto denominator = xml.attribute("number:denominator-value");
      denominator && !denominator->empty() &&
      denominator->find_first_not_of("0123456789") == std::string_view::npos &&
      denominator->size() <= 9) {
    code += *denominator;
  } else {
    code.append(static_cast<std::size_t>(
                    std::max(count_attribute(xml, "number:min-denominator-digits", 1), 1)),
                '?');
  }
}

// Date and time parts; other elements add nothing.
void append_date_part(std::string& code, const xml::Scanner& xml, bool elapsed) {
  const std::string_view e = xml.name();
  const bool wide = is_long(xml);
  if (e == "number:day") {
    code += wide ? "DD" : "D";
  } else if (e == "number:month") {
    if (is_true(xml, "number:textual")) {
      code += wide ? "MMMM" : "MMM";
    } else {
      code += wide ? "MM" : "M";
    }
  } else if (e == "number:year") {
    code += wide ? "YYYY" : "YY";
  } else if (e == "number:day-of-week") {
    code += wide ? "DDDD" : "DDD";
  } else if (e == "number:era") {
    code += wide ? "GGG" : "G";
  } else if (e == "number:quarter") {
    code += wide ? "QQ" : "Q";
  } else if (e == "number:week-of-year") {
    code += "WW";
  } else if (e == "number:hours") {
    code += elapsed ? (wide ? "[HH]" : "[H]") : (wide ? "HH" : "H");
  } else if (e == "number:minutes") {
    code += wide ? "MM" : "M";
  } else if (e == "number:seconds") {
    code += wide ? "SS" : "S";
    const int places = count_attribute(xml, "number:decimal-places", 0);
    if (places > 0) {
      code += '.';
      code.append(static_cast<std::size_t>(places), '0');
    }
  } else if (e == "number:am-pm") {
    code += "AM/PM";
  }
}

// The colour names a code knows, by the colours office programs write.
std::string_view colour_name(std::string_view colour) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> names{{
      {"#000000", "[BLACK]"}, {"#0000ff", "[BLUE]"},   {"#00ffff", "[CYAN]"},
      {"#00ff00", "[GREEN]"}, {"#ff00ff", "[MAGENTA]"}, {"#ff0000", "[RED]"},
      {"#ffffff", "[WHITE]"}, {"#ffff00", "[YELLOW]"},
  }};
  std::string lower(colour);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (const auto& [value, name] : names) {
    if (value == lower) return name;
  }
  return {};
}

// A condition of style:map as a section prefix. The usual split (positive,
// negative, zero) needs none, as sections in that order mean just that.
std::string condition_prefix(std::string_view condition, std::size_t index) {
  std::string c;
  for (const char ch : condition.starts_with("value()") ? condition.substr(7) : condition) {
    if (ch != ' ') c += ch;
  }
  if ((index == 0 && (c == ">=0" || c == ">0")) || (index == 1 && c == "<0") ||
      (index == 2 && c == "=0")) {
    return {};
  }
  return "[" + c + "]";
}

}  // namespace

bool NumberStyles::is_data_style(std::string_view element) noexcept {
  return family_of(element).has_value();
}

void NumberStyles::read(xml::Scanner& xml) {
  const Family family = family_of(xml.name()).value_or(Family::number);
  std::string name;
  xml.attribute_text("style:name", name);
  const bool elapsed = xml.attribute("number:truncate-on-overflow") == "false";
  Style style;
  std::string colour, text;
  const std::size_t depth = xml.depth();
  for (Event e; (e = xml.next()) != Event::end || xml.depth() >= depth;) {
    if (e == Event::done || e == Event::more) break;
    if (e != Event::start) continue;
    const std::string_view part = xml.name();
    if (part == "number:text") {
      element_text(xml, text);
      append_literal(style.code, text, family);
      continue;
    }
    if (part == "number:currency-symbol") {
      element_text(xml, text);
      if (!text.empty()) append_literal(style.code, text, Family::text);
      continue;
    }
    if (part == "number:number") {
      append_number(style.code, xml);
    } else if (part == "number:scientific-number") {
      append_scientific(style.code, xml);
    } else if (part == "number:fraction") {
      append_fraction(style.code, xml);
    } else if (part == "number:text-content") {
      style.code += '@';
    } else if (part == "number:boolean") {
      style.code = "\"TRUE\";\"TRUE\";\"FALSE\"";
    } else if (part == "style:text-properties") {
      if (const auto value = xml.attribute("fo:color")) colour = colour_name(*value);
    } else if (part == "style:map") {
      std::string condition, applied;
      xml.attribute_text("style:condition", condition);
      xml.attribute_text("style:apply-style-name", applied);
      if (style.maps.size() < max_maps) style.maps.emplace_back(condition, applied);
    } else {
      append_date_part(style.code, xml, elapsed);
    }
    xml.skip_element();
  }
  if (family == Family::boolean) colour.clear();
  // A style that only says "as needed" is the general format.
  if (style.code == "General") style.code.clear();
  if (!style.code.empty()) style.code.insert(0, colour);
  if (name.empty() || style.code.size() > max_code || styles_.size() >= max_styles) return;
  styles_[name] = std::move(style);
}

std::string NumberStyles::code(const std::string& name) const {
  const auto found = styles_.find(name);
  if (found == styles_.end()) return {};
  const Style& style = found->second;
  std::string out;
  for (std::size_t i = 0; i < style.maps.size(); ++i) {
    const auto applied = styles_.find(style.maps[i].second);
    if (applied == styles_.end()) continue;
    out += condition_prefix(style.maps[i].first, i);
    out += applied->second.code.empty() ? "General" : applied->second.code;
    out += ';';
  }
  if (!out.empty() && style.code.empty()) return out + "General";
  return out + style.code;
}

}  // namespace lib::workbook::ods
