/*
 * Checks a scanner that walks XML text event by event, and the decoding of character references.
 * The helpers flatten the event stream into one string, so a whole document can be compared in a
 * single expectation, whether it is scanned at once or fed in pieces. After each event the caller
 * reads the name, attributes or text that belong to it, then asks for the next. Input that stops
 * early makes the scanner ask for more, or fail if it was told that nothing follows.
 */
#include "lib/xml/scanner.hpp"

#include <gtest/gtest.h>

#include <string>

#include "fixtures.hpp"
#include "lib/error.hpp"
#include "lib/xml/entities.hpp"

namespace {

using fixtures::error_of;
using lib::xml::Scanner;
using Event = Scanner::Event;

// The events as text: <name attr=value ...> for starts (local name in
// parentheses when a prefix differs), </name> for ends, [text] for text.
std::string describe(Scanner& scanner, Event event) {
  switch (event) {
    case Event::start: {
      std::string out(1, '<');
      out += scanner.name();
      if (scanner.local_name() != scanner.name()) {
        out += '(';
        out += scanner.local_name();
        out += ')';
      }
      if (scanner.self_closing()) out += '/';
      return out += '>';
    }
    case Event::end: {
      std::string out("</");
      out += scanner.name();
      return out += '>';
    }
    case Event::text: {
      std::string out(1, '[');
      scanner.append_text(out);
      return out += ']';
    }
    // An event such as more ends up here, so a stray one shows in the compared string.
    default: return "?";
  }
}

std::string events(std::string_view xml) {
  Scanner scanner(xml);
  std::string out;
  for (Event e; (e = scanner.next()) != Event::done;) out += describe(scanner, e);
  return out;
}

// The same document handed over in pieces of `size` bytes, as a part that
// inflates in pieces is.
std::string events_in_pieces(std::string_view xml, std::size_t size) {
  // Bytes the scanner has not consumed yet stay at the front of this buffer, and the next piece is
  // appended behind them, so a tag cut in two is whole again on a later round. The size must be at
  // least 1, or the loop makes no progress.
  std::string pending, out;
  std::optional<Scanner> scanner;
  std::size_t given = 0;
  for (;;) {
    // With 10 bytes in pieces of 4, given is 0, 4 and 8, and the third round is the last because 8
    // + 4 >= 10. If the scanner still asked for more after that, substr would soon throw for a
    // start past the end, so the loop cannot spin.
    const bool last = given + size >= xml.size();
    pending.append(xml.substr(given, size));
    given += size;
    if (scanner) {
      scanner->resume(pending, last);
    } else {
      scanner.emplace(pending, "XML belgesi bozuk: ", 256, last);
    }
    Event e;
    while ((e = scanner->next()) != Event::done && e != Event::more) out += describe(*scanner, e);
    if (e == Event::done) return out;
    // Erase only what was consumed, and only once the events of this round have been described;
    // resume then gets the remainder plus the new piece.
    pending.erase(0, scanner->consumed());
  }
}

TEST(XmlScanner, EventsOfADocument) {
  const std::string xml =
      "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- before -->"
      "<x:root xmlns:x=\"u\"><x:c r=\"A1\"/>a&amp;b<![CDATA[<raw>&amp;]]>"
      "<?pi inside?><t>line\r\nend</t ></x:root>\n  ";
  // A self-closing element yields a start and an end, a reference is decoded inside its text run,
  // and CDATA is a text event of its own with &amp; left as written. The byte order mark,
  // declaration, comment, processing instruction and white space after the root yield nothing.
  EXPECT_EQ(events(xml),
            "<x:root(root)><x:c(c)/></x:c>[a&b][<raw>&amp;]<t>[line\nend]</t></x:root>");
  // Every way of cutting it gives the same events.
  for (std::size_t size = 1; size <= xml.size(); ++size) {
    ASSERT_EQ(events_in_pieces(xml, size), events(xml)) << size;
  }
}

TEST(XmlScanner, AttributesByQualifiedOrLocalName) {
  Scanner scanner(
      "<c xmlns:r=\"ns\" r = 'A1' r:id=\"rId&amp;1\" table:name=\"a\tb\r\nc&#10;d\" e=\"\"/>");
  ASSERT_EQ(scanner.next(), Event::start);
  // A namespace declaration is never the attribute of that local name.
  EXPECT_EQ(scanner.attribute("r"), "A1");
  EXPECT_EQ(scanner.attribute("id"), "rId&amp;1");
  EXPECT_EQ(scanner.attribute("r:id"), "rId&amp;1");
  // A qualified lookup must match the prefix too, although the local name id exists.
  EXPECT_EQ(scanner.attribute("x:id"), std::nullopt);
  // An empty value is distinct from an absent attribute, which gives nullopt.
  EXPECT_EQ(scanner.attribute("e"), "");
  EXPECT_EQ(scanner.attribute("missing"), std::nullopt);
  std::string out;
  // attribute returns the value as written, while attribute_text decodes it, using the buffer
  // passed in.
  EXPECT_EQ(scanner.attribute_text("id", out), "rId&1");
  // Literal white space in a value reads as spaces, references as written.
  EXPECT_EQ(scanner.attribute_text("table:name", out), "a b c\nd");
  EXPECT_EQ(scanner.attribute_text("missing", out), "");
}

TEST(XmlScanner, SkipElementAndDepth) {
  Scanner scanner("<a><b><c/><d>x</d></b><e/></a>");
  ASSERT_EQ(scanner.next(), Event::start);
  ASSERT_EQ(scanner.next(), Event::start);
  EXPECT_EQ(scanner.depth(), 2u);
  // Called on the start of b, this passes c, d and the end of b, leaving the scanner inside a at
  // depth 1.
  scanner.skip_element();
  EXPECT_EQ(scanner.depth(), 1u);
  ASSERT_EQ(scanner.next(), Event::start);
  EXPECT_EQ(scanner.name(), "e");
  scanner.skip_element();  // self-closing: only its end
  ASSERT_EQ(scanner.next(), Event::end);
  EXPECT_EQ(scanner.name(), "a");
  EXPECT_EQ(scanner.next(), Event::done);
}

TEST(XmlScanner, MalformedInputIsATurkishErrorWithTheReadersPrefix) {
  const std::string deep = "<a><a><a><a>";
  // Each message is the text between the reader's prefix and the final full stop. The limit of 3
  // applies to every row, but only the last one, with four open elements, exceeds it.
  const struct {
    std::string xml;
    const char* message;
  } cases[] = {
      {"<a><b></a></b>", "kapanış etiketi açılışla uyuşmuyor"},
      {"</a>", "kapanış etiketi açılışla uyuşmuyor"},
      {"<a>text", "belge yarıda kesilmiş"},
      {"<a", "etiket bitmiyor"},
      {"<a><>", "etiket adı yok"},
      {"<a><", "etiket bitmiyor"},
      {"<a x=1/>", "öznitelik tırnak içinde değil"},
      {"<a x/>", "öznitelik bozuk"},
      {"<a x=\"1/>", "öznitelik bitmiyor"},
      {"<a x=\"<\"/>", "öznitelikte '<' var"},
      {"<a/ >", "etiket bozuk"},
      {"<a></ >", "kapanış etiketi bozuk"},
      {"<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", "belge türü bildirimi kabul edilmiyor"},
      {"<a><!-- open", "açıklama bitmiyor"},
      {"<a><![CDATA[x", "CDATA bölümü bitmiyor"},
      {"<?pi", "işlem talimatı bitmiyor"},
      {deep, "öğeler çok derin iç içe"},  // with a limit of 3
  };
  for (const auto& c : cases) {
    EXPECT_EQ(error_of([&] {
                Scanner scanner(c.xml, "Excel dosyası bozuk: ", 3);
                // Errors surface while events are pulled, so the document has to be drained to
                // reach them.
                while (scanner.next() != Event::done) {
                }
              }),
              std::string("Excel dosyası bozuk: ") + c.message + ".")
        << c.xml;
  }
}

TEST(XmlScanner, APartialTextWaitsInsteadOfFailing) {
  for (const char* cut : {"<a", "<a x=\"1", "<a>te", "<a>&am", "<a><!-", "<a><![CDATA[x", "<a></a"}) {
    // The final false says more input may follow, so the same kinds of cut that are errors in the
    // table above must end in more here.
    Scanner scanner(cut, "XML belgesi bozuk: ", 256, false);
    Event e;
    while ((e = scanner.next()) != Event::more) ASSERT_NE(e, Event::done) << cut;
  }
}

TEST(XmlEntities, ReferencesDecodeAlikeEverywhere) {
  // Zero, surrogates, values above U+10FFFF and numbers too long to hold all become U+FFFD, while
  // leading zeros do not count against the length.
  const struct {
    const char* raw;
    const char* decoded;
  } cases[] = {
      {"&lt;&gt;&amp;&quot;&apos;", "<>&\"'"},
      {"&#65;&#x42;&#X43;&#x130;&#351;&#x1F600;", "ABCİş😀"},
      // Nothing a reference names becomes malformed UTF-8.
      {"&#0;&#xD800;&#xDFFF;&#x110000;&#99999999999999999999;", "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"&#000000000000065;", "A"},
      // Unknown entities and malformed references stay as written.
      {"&nbsp;&unknown;&#;&#x;&#12a;&#x1G;& amp;&amp", "&nbsp;&unknown;&#;&#x;&#12a;&#x1G;& amp;&amp"},
      {"a\r\nb\rc\n", "a\nb\nc\n"},
  };
  for (const auto& c : cases) {
    std::string out;
    lib::xml::append_decoded(out, c.raw);
    EXPECT_EQ(out, c.decoded) << c.raw;
  }
  // The argument is what stands between &# and the semicolon: x41 is hexadecimal 65, plain 41 is
  // decimal, and a letter without the x is no number.
  EXPECT_EQ(lib::xml::numeric_reference("x41"), U'A');
  EXPECT_EQ(lib::xml::numeric_reference("41"), U')');
  EXPECT_EQ(lib::xml::numeric_reference(""), std::nullopt);
  EXPECT_EQ(lib::xml::numeric_reference("a"), std::nullopt);
}

}  // namespace
