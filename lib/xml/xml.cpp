#include "lib/xml/xml.hpp"

#include <algorithm>

#include "lib/error.hpp"
#include "lib/text/utf8.hpp"

namespace lib::xml {

namespace {

constexpr unsigned k_parse_flags = pugi::parse_full | pugi::parse_ws_pcdata;

const char* describe(pugi::xml_parse_status status) {
  switch (status) {
    case pugi::status_unrecognized_tag: return "tanınmayan etiket";
    case pugi::status_bad_pi: return "işleme talimatı bozuk";
    case pugi::status_bad_comment: return "açıklama bozuk";
    case pugi::status_bad_cdata: return "CDATA bölümü bozuk";
    case pugi::status_bad_doctype: return "belge türü bildirimi bozuk";
    case pugi::status_bad_pcdata: return "metin bozuk";
    case pugi::status_bad_start_element: return "açılış etiketi bozuk";
    case pugi::status_bad_attribute: return "öznitelik bozuk";
    case pugi::status_bad_end_element: return "kapanış etiketi bozuk";
    case pugi::status_end_element_mismatch: return "kapanış etiketi açılışla uyuşmuyor";
    case pugi::status_append_invalid_root:
    case pugi::status_no_document_element: return "kök öğe yok";
    case pugi::status_out_of_memory: return "bellek yetmedi";
    default: return "okunamadı";
  }
}

// Whether elements under `root` nest deeper than `limit`, found without
// recursion. Only elements count: text inside the deepest one is fine.
bool deeper_than(const pugi::xml_node& root, std::size_t limit) {
  pugi::xml_node node = root;
  std::size_t depth = 0;
  for (;;) {
    if (node.first_child()) {
      node = node.first_child();
      ++depth;
      if (depth > limit && node.type() == pugi::node_element) return true;
      continue;
    }
    while (node != root && !node.next_sibling()) {
      node = node.parent();
      --depth;
    }
    if (node == root) return false;
    node = node.next_sibling();
    if (depth > limit && node.type() == pugi::node_element) return true;
  }
}

enum class Quote { none, double_only, both };

// Appends `text` as XML character data: malformed UTF-8 becomes U+FFFD,
// characters XML forbids are dropped, markup characters are escaped. A
// carriage return is always a reference, or a parser would read it as a
// line feed; in attributes tab and line feed are too, or a parser would
// read them as spaces.
void append_escaped(std::string& out, std::string_view text, Quote quote) {
  for (std::size_t pos = 0; pos < text.size();) {
    const char c = text[pos];
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      const char32_t code_point = text::decode_utf8_replacing(text, pos);
      if (is_allowed_char(code_point)) text::append_utf8(out, code_point);
      continue;
    }
    ++pos;
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\r': out += "&#13;"; break;
      case '"': out += quote != Quote::none ? "&quot;" : "\""; break;
      case '\'': out += quote == Quote::both ? "&apos;" : "'"; break;
      case '\t': out += quote != Quote::none ? "&#9;" : "\t"; break;
      case '\n': out += quote != Quote::none ? "&#10;" : "\n"; break;
      default:
        if (byte >= 0x20) out += c;  // the other C0 controls are forbidden
    }
  }
}

// Comment and processing-instruction text as written: clean_text, then
// `closing` (which would end it early, perhaps only once forbidden characters
// are gone) broken up by a space.
std::string markup_text(std::string_view text, std::string_view closing) {
  std::string value = clean_text(text);
  for (std::size_t at = 0; (at = value.find(closing, at)) != std::string::npos; at += 2) {
    value.insert(at + 1, 1, ' ');
  }
  return value;
}

void append_attributes(std::string& out, const pugi::xml_node& node) {
  for (const pugi::xml_attribute& attribute : node.attributes()) {
    out += ' ';
    out += attribute.name();
    out += "=\"";
    append_escaped(out, attribute.value(), Quote::double_only);
    out += '"';
  }
}

// Whether text keeps any character once the forbidden ones are dropped.
bool keeps_something(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte >= 0x20 || byte == '\t' || byte == '\n' || byte == '\r') {
      if (byte < 0x80 || is_allowed_char(text::decode_utf8_replacing(text, pos))) return true;
    } else {
      ++pos;
    }
  }
  return false;
}

// Whether an element writes anything between its tags. Text that cleaning
// empties writes nothing, and such an element must be written "<a/>" as a
// parser would give it back.
bool has_content(const pugi::xml_node& element) {
  for (const pugi::xml_node& child : element.children()) {
    if (child.type() != pugi::node_pcdata || keeps_something(child.value())) return true;
  }
  return false;
}

// Writes the start of `node`; true when its children follow and an end tag
// is due after them.
bool open_node(std::string& out, const pugi::xml_node& node) {
  switch (node.type()) {
    case pugi::node_element:
      out += '<';
      out += node.name();
      append_attributes(out, node);
      if (has_content(node)) {
        out += '>';
        return true;
      }
      out += "/>";
      return false;
    case pugi::node_pcdata: append_escaped(out, node.value(), Quote::none); return false;
    case pugi::node_cdata: {
      // "]]>" cannot stand inside a section: end it there and start another.
      const std::string value = clean_text(node.value());
      std::size_t from = 0;
      out += "<![CDATA[";
      for (std::size_t at; (at = value.find("]]>", from)) != std::string::npos; from = at + 2) {
        out.append(value, from, at + 2 - from);
        out += "]]><![CDATA[";
      }
      out.append(value, from);
      out += "]]>";
      return false;
    }
    case pugi::node_comment: {
      std::string value = markup_text(node.value(), "--");
      if (!value.empty() && value.back() == '-') value += ' ';  // "--->" is not XML either
      out += "<!--";
      out += value;
      out += "-->";
      return false;
    }
    case pugi::node_pi: {
      // White space after the target only separates it from the data.
      std::string value = markup_text(node.value(), "?>");
      value.erase(0, std::min(value.find_first_not_of(" \t\r\n"), value.size()));
      out += "<?";
      out += node.name();
      if (!value.empty()) {
        out += ' ';
        out += value;
      }
      out += "?>";
      return false;
    }
    case pugi::node_declaration:
      out += "<?";
      out += node.name();
      append_attributes(out, node);
      out += "?>";
      return false;
    case pugi::node_doctype:
      out += "<!DOCTYPE ";
      out += clean_text(node.value());
      out += '>';
      return false;
    default: return false;
  }
}

}  // namespace

pugi::xml_document parse(std::string_view text, const ParseLimits& limits) {
  if (text.size() > limits.max_bytes) {
    throw Error("XML belgesi çok büyük (en çok " + std::to_string(limits.max_bytes >> 20) +
                " MB).");
  }
  pugi::xml_document document;
  const pugi::xml_parse_result result =
      document.load_buffer(text.data(), text.size(), k_parse_flags, pugi::encoding_auto);
  if (!result) {
    throw Error(std::string("XML belgesi bozuk: ") + describe(result.status) + " (konum " +
                std::to_string(result.offset) + ").");
  }
  for (const pugi::xml_node& child : document.children()) {
    if (child.type() == pugi::node_doctype) {
      throw Error("XML belgesi belge türü bildirimi (DOCTYPE) içeriyor; güvenlik için okunmadı.");
    }
  }
  if (deeper_than(document.root(), limits.max_depth)) {
    throw Error("XML belgesi çok derin iç içe (en çok " + std::to_string(limits.max_depth) +
                " düzey).");
  }
  return document;
}

std::string serialize(const pugi::xml_node& node) {
  std::string out;
  // A document writes only its children; any other node writes itself.
  const bool document = node.type() == pugi::node_document;
  pugi::xml_node current = document ? node.first_child() : node;
  if (!current) return out;
  for (;;) {
    if (open_node(out, current)) {
      current = current.first_child();
      continue;
    }
    // Climb until a next sibling, closing the elements left on the way.
    for (;;) {
      if (current == node) return out;
      if (current.next_sibling()) {
        current = current.next_sibling();
        break;
      }
      current = current.parent();
      if (current == node && document) return out;
      out += "</";
      out += current.name();
      out += '>';
    }
  }
}

std::string clean_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte >= 0x20 && byte < 0x80) {
      out += text[pos++];
      continue;
    }
    const char32_t code_point = text::decode_utf8_replacing(text, pos);
    if (is_allowed_char(code_point)) text::append_utf8(out, code_point);
  }
  return out;
}

std::string escape_text(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  append_escaped(out, text, Quote::none);
  return out;
}

std::string escape_attribute(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  append_escaped(out, text, Quote::both);
  return out;
}

}  // namespace lib::xml
