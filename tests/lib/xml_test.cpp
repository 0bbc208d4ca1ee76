/*
 * Checks parsing XML into a pugi tree and writing it back as text. Most cases compare exact
 * strings: a document already in the serialiser's own form must come back byte for byte, and any
 * other must settle after one trip. The rest pin down which input is refused and with what
 * message, and how characters that XML forbids are dropped or replaced when writing.
 */
#include "lib/xml/xml.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fixtures.hpp"
#include "lib/error.hpp"
#include "lib/zip/reader.hpp"

namespace {

using fixtures::error_of;

std::string round_trip(const std::string& text) {
  return lib::xml::serialize(lib::xml::parse(text));
}

TEST(Xml, RoundTripKeepsWhatOfficeReadersCareAbout) {
  // Namespaces and prefixes as written, attribute order, whitespace-only
  // text, entities, CDATA, comments and processing instructions.
  const std::string part =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
      "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
      "mc:Ignorable=\"x14ac\" xmlns:x14ac=\"http://schemas.microsoft.com/office/2009/9/ac\">"
      "<!-- kept --><?pi data?>"
      "<sheetData>\n  <row r=\"1\" x14ac:dyDescent=\"0.25\" spans=\"1:2\">"
      "<c r=\"A1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">   </t></is></c>"
      "<c r=\"B1\" t=\"inlineStr\"><is><t>a &amp; b &lt; c &gt; d \"q\" 's' İş&#13;\nx</t></is></c>"
      "</row>\n</sheetData>"
      "<r:x a=\"&quot;&lt;&amp;&#10;&#9;\"/><![CDATA[<not markup>]]></worksheet>";
  // Equality holds because the part is already spelled the way the serialiser writes: quotes stay
  // plain in text but are escaped in attributes, and carriage returns, as well as line breaks and
  // tabs in attributes, are numeric references.
  EXPECT_EQ(round_trip(part), part);
}

TEST(Xml, RoundTripOfARealPartIsStable) {
  const auto bytes = fixtures::bytes("zip/python-zipfile.zip");
  lib::zip::Archive archive(bytes);
  const std::string sheet = archive.read_text(*archive.find("xl/worksheets/sheet1.xml"));
  const std::string once = round_trip(sheet);
  // The first trip may change the spelling of a real file; the second must change nothing more.
  EXPECT_EQ(round_trip(once), once);
  // Only the line break after the declaration is not kept.
  std::string without_break = sheet;
  // Adding 2 steps over the ?> to the newline, and only that one character goes. The fixture must
  // have a newline right after its declaration.
  without_break.erase(without_break.find("?>\n") + 2, 1);
  EXPECT_EQ(once, without_break);
}

TEST(Xml, RefusesDoctypeEntitiesAndDeepNesting) {
  const std::string refused =
      "XML belgesi belge türü bildirimi (DOCTYPE) içeriyor; güvenlik için okunmadı.";
  EXPECT_EQ(error_of([] {
              lib::xml::parse(
                  "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
                  "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;\">]><lolz>&lol2;</lolz>");
            }),
            refused);
  EXPECT_EQ(error_of([] { lib::xml::parse("<!DOCTYPE html><html/>"); }), refused);
  EXPECT_EQ(
      error_of([] { lib::xml::parse("<!DOCTYPE x SYSTEM \"file:///etc/passwd\"><x>&xxe;</x>"); }),
      refused);
  // A declaration anywhere but the prolog is malformed XML.
  EXPECT_EQ(error_of([] { lib::xml::parse("<a><!DOCTYPE b></a>"); }).rfind("XML belgesi bozuk", 0),
            0u);

  std::string deep;
  // Every element is closed, so depth is the only thing wrong with this document: 300 levels
  // against the default limit of 256.
  for (int i = 0; i < 300; ++i) deep += "<a>";
  for (int i = 0; i < 300; ++i) deep += "</a>";
  EXPECT_EQ(error_of([&] { lib::xml::parse(deep); }),
            "XML belgesi çok derin iç içe (en çok 256 düzey).");
  lib::xml::ParseLimits limits;
  // The limit is inclusive: three nested elements pass and a fourth throws.
  limits.max_depth = 3;
  EXPECT_NO_THROW(lib::xml::parse("<a><b><c/></b></a>", limits));
  EXPECT_THROW(lib::xml::parse("<a><b><c><d/></c></b></a>", limits), lib::Error);
  // The document has 13 bytes, so it exceeds the limit of 8. The message gives the limit in whole
  // megabytes, which makes 8 bytes read as 0.
  limits.max_bytes = 8;
  EXPECT_EQ(error_of([&] { lib::xml::parse("<a>123456</a>", limits); }),
            "XML belgesi çok büyük (en çok 0 MB).");
}

TEST(Xml, MalformedInputIsATurkishError) {
  // Empty input and bare text fail as well, since a document needs a root element. Only the prefix
  // is compared, as the details differ by case.
  for (const char* bad : {"", "<a>", "<a></b>", "<a b=\"1></a>", "text", "<a/><b/>x<"}) {
    EXPECT_EQ(error_of([&] { lib::xml::parse(bad); }).rfind("XML belgesi bozuk: ", 0), 0u) << bad;
  }
}

TEST(Xml, ReadsUtf16WithByteOrderMark) {
  // The length is passed explicitly because the text contains zero bytes, at which a plain C
  // string would end. Low bytes come first, so 5F 01 is U+015F, and the tree holds it as UTF-8.
  const std::string utf16("\xFF\xFE<\0a\0>\0\x5F\x01<\0/\0a\0>\0", 18);
  const auto document = lib::xml::parse(utf16);
  EXPECT_STREQ(document.child("a").text().get(), "ş");
}

TEST(Xml, SerialisationDropsForbiddenCharacters) {
  pugi::xml_document document;
  auto node = document.append_child("a");
  node.append_attribute("v") = "x\x01y\nz\tw\"";
  // The literal is split because a hex escape takes every hex digit after it: \x02 followed
  // directly by 2 would be read as one escape. U+FFFE is dropped like the control characters,
  // while the invalid byte FF becomes U+FFFD.
  node.text() =
      "1\x02"
      "2\x0B"
      "3\xEF\xBF\xBE"
      "4\r\xFF";
  EXPECT_EQ(lib::xml::serialize(document),
            "<a v=\"xy&#10;z&#9;w&quot;\">1234&#13;\xEF\xBF\xBD</a>");
  EXPECT_EQ(lib::xml::serialize(node), "<a v=\"xy&#10;z&#9;w&quot;\">1234&#13;\xEF\xBF\xBD</a>");
  // The caller's tree stays as it was.
  EXPECT_STREQ(node.attribute("v").value(), "x\x01y\nz\tw\"");
  // Line breaks and tabs come back as they were.
  const auto again = lib::xml::parse(lib::xml::serialize(document));
  EXPECT_STREQ(again.child("a").attribute("v").value(), "xy\nz\tw\"");
  EXPECT_STREQ(again.child("a").text().get(), "1234\r\uFFFD");
}

TEST(Xml, OutputParsesBackToTheSameTree) {
  // Found by fuzzing: dropping forbidden characters can close a comment or
  // processing instruction early or empty an element, and a raw CR in text
  // reads back as LF.
  pugi::xml_document document;
  // Without \x01 this would hold two hyphens in a row and end in one, neither of which a comment
  // allows, so a space is put after each of those hyphens.
  document.append_child(pugi::node_comment).set_value("a-\x01-b-");
  auto pi = document.append_child(pugi::node_pi);
  pi.set_name("x");
  // Dropping \x02 would bring ? and > together and end the instruction early; a space keeps them
  // apart.
  pi.set_value("y?\x02>z");
  auto root = document.append_child("r");
  root.text() = "\r\n";
  // Nothing of this text survives, so the element must be written as empty, just as it would be
  // after parsing.
  root.append_child("e").text() = "\x01\x05";
  const std::string once = lib::xml::serialize(document);
  EXPECT_EQ(once, "<!--a- -b- --><?x y? >z?><r>&#13;\n<e/></r>");
  EXPECT_EQ(lib::xml::serialize(lib::xml::parse(once)), once);
}

TEST(Xml, EscapingForWritersThatBuildText) {
  // Text keeps quotes, tabs and line breaks as they are, but a carriage return needs a reference,
  // since parsing would turn a raw one into a line feed.
  EXPECT_EQ(lib::xml::escape_text("a<b & \"c\" 'd' >\x01\x1F\t\n\r😀"),
            "a&lt;b &amp; \"c\" 'd' &gt;\t\n&#13;😀");
  // In attributes tabs and line breaks need references too, because literal ones are read back as
  // spaces.
  EXPECT_EQ(lib::xml::escape_attribute("a<b & \"c\" 'd'\t\n\r\x08"),
            "a&lt;b &amp; &quot;c&quot; &apos;d&apos;&#9;&#10;&#13;");
  // U+FFFF and U+FFFE vanish. C3 opens a two-byte sequence that 28 cannot continue, so C3 alone
  // becomes U+FFFD and the parenthesis stays.
  EXPECT_EQ(lib::xml::clean_text("ok\xEF\xBF\xBF\xEF\xBF\xBE\xC3\x28İ"), "ok\uFFFD(İ");
  const std::string clean = "Öğrenci\tlistesi\n";
  EXPECT_EQ(lib::xml::clean_text(clean), clean);
}

}  // namespace
