// The package: content types, relationships, properties, the workbook part
// and the deflated ZIP around the styles and sheet parts.
#include "lib/workbook/xlsx_writer.hpp"

#include "lib/error.hpp"
#include "lib/text/a1.hpp"
#include "lib/workbook/sheet_name.hpp"
#include "lib/workbook/xlsx_writer_sheet.hpp"
#include "lib/workbook/xlsx_writer_text.hpp"
#include "lib/xml/xml.hpp"

namespace lib::workbook {

using namespace detail;

namespace {

// Thrown by write_xlsx before anything is built.
const char* const k_no_sheets = "Çalışma kitabı yazılamadı: hiç sayfa yok.";

constexpr std::string_view k_office_relationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// Nothing is escaped here. The callers pass fixed texts and numbers; a value from the user would
// need escaping first.
void append_relationship(std::string& out, std::string_view id, std::string_view type,
                         std::string_view target) {
  out += "<Relationship Id=\"";
  out += id;
  out += "\" Type=\"";
  out += type;
  out += "\" Target=\"";
  out += target;
  out += "\"/>";
}

// A relationships part around its entries.
std::string relationships_xml(std::string_view entries) {
  std::string out(k_declaration);
  out += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  out += entries;
  out += "</Relationships>";
  return out;
}

std::string office_relationship(std::string_view name) {
  return std::string(k_office_relationship) + std::string(name);
}

// Lists the type of the parts that write_xlsx adds. Names here start with a slash and the ZIP
// entries don't, but the rest must match: "/xl/worksheets/sheet1.xml" is the entry
// "xl/worksheets/sheet1.xml". core and app must be the same flags that decide whether those parts
// are added.
std::string content_types_xml(std::size_t sheet_count, bool core, bool app) {
  std::string out(k_declaration);
  out +=
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" "
      "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
      "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
  for (std::size_t i = 0; i < sheet_count; ++i) {
    out += "<Override PartName=\"/xl/worksheets/sheet";
    append_uint(out, i + 1);
    out += ".xml\" ContentType=\"application/"
           "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
  }
  out +=
      "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/"
      "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
      "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/"
      "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
  if (core) {
    out += "<Override PartName=\"/docProps/core.xml\" "
           "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>";
  }
  if (app) {
    out += "<Override PartName=\"/docProps/app.xml\" ContentType=\"application/"
           "vnd.openxmlformats-officedocument.extended-properties+xml\"/>";
  }
  out += "</Types>";
  return out;
}

// Called when at least one of the two properties is set; an empty one gets no element. The
// creation time is written as given, apart from escaping, so the caller must supply it in W3CDTF
// form.
std::string core_properties_xml(const DocumentProperties& properties) {
  std::string out(k_declaration);
  out += "<cp:coreProperties "
         "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
         "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
         "xmlns:dcterms=\"http://purl.org/dc/terms/\" "
         "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
  if (!properties.creator.empty()) {
    out += "<dc:creator>" + xml::escape_text(properties.creator) + "</dc:creator>";
  }
  if (!properties.created.empty()) {
    out += "<dcterms:created xsi:type=\"dcterms:W3CDTF\">" + xml::escape_text(properties.created) +
           "</dcterms:created>";
  }
  out += "</cp:coreProperties>";
  return out;
}

std::string app_properties_xml(const DocumentProperties& properties) {
  std::string out(k_declaration);
  out += "<Properties "
         "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
         "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
         "<Application>" +
         xml::escape_text(properties.application) + "</Application></Properties>";
  return out;
}

// Excel keeps each sheet's filter range under a hidden name of that sheet;
// LibreOffice shows the filter buttons only when the name is there.
void append_filter_names(std::string& out, const std::vector<OutputSheet>& sheets,
                         const std::vector<std::string>& names) {
  // The surrounding element is opened at the first sheet with a filter, so a workbook without
  // filters gets no empty <definedNames>.
  bool open = false;
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    if (!sheets[i].auto_filter) continue;
    const Range& r = *sheets[i].auto_filter;
    std::string ref = "'";
    // An apostrophe inside a quoted sheet name is doubled, or it would end the name early: Q1's
    // becomes 'Q1''s'.
    for (const char c : names[i]) ref += c == '\'' ? std::string("''") : std::string(1, c);
    // The zero-based range becomes an absolute reference with one-based rows. On sheet Data,
    // columns 0 to 3 and rows 0 to 9 give 'Data'!$A$1:$D$10.
    ref += "'!$" + text::column_name(static_cast<int>(r.first_column)) + "$" + std::to_string(r.first_row + 1) +
           ":$" + text::column_name(static_cast<int>(r.last_column)) + "$" + std::to_string(r.last_row + 1);
    if (!open) out += "<definedNames>";
    open = true;
    out += "<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"";
    // localSheetId is the zero-based position of the sheet in the list, unlike sheetId, which
    // workbook_xml writes as i + 1.
    append_uint(out, i);
    out += "\" hidden=\"1\">";
    // XML escaping comes last, over the finished reference, since the sheet name may hold
    // characters such as &.
    out += xml::escape_text(ref);
    out += "</definedName>";
  }
  if (open) out += "</definedNames>";
}

// names and sheets run in parallel. The r:id of sheet i is rId followed by i + 1, and
// workbook_relationships_xml must number its entries the same way or the tabs would open the wrong
// parts.
std::string workbook_xml(const std::vector<OutputSheet>& sheets,
                         const std::vector<std::string>& names, std::size_t active) {
  std::string out;
  append_root(out, "workbook", true);
  // The leading > closes the root's start tag, which append_root leaves open here.
  out += "><bookViews><workbookView activeTab=\"";
  append_uint(out, active);
  out += "\"/></bookViews><sheets>";
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    out += "<sheet name=\"";
    out += xml::escape_attribute(names[i]);
    out += "\" sheetId=\"";
    append_uint(out, i + 1);
    out += '"';
    // The active sheet never gets a state. When all sheets are hidden, the first is the active one
    // and so is written as visible.
    if (i != active && sheets[i].visibility == Visibility::hidden) out += " state=\"hidden\"";
    if (i != active && sheets[i].visibility == Visibility::very_hidden) {
      out += " state=\"veryHidden\"";
    }
    out += " r:id=\"rId";
    append_uint(out, i + 1);
    out += "\"/>";
  }
  out += "</sheets>";
  // The file format fixes the order of these elements: defined names follow the sheets.
  append_filter_names(out, sheets, names);
  out += "</workbook>";
  return out;
}

// Sheets take the first ids, then styles and shared strings follow: with three sheets they are
// rId1 to rId3, rId4 and rId5. Targets are relative to the xl folder.
std::string workbook_relationships_xml(std::size_t sheet_count) {
  std::string list;
  for (std::size_t i = 0; i < sheet_count; ++i) {
    append_relationship(list, "rId" + std::to_string(i + 1), office_relationship("worksheet"),
                        "worksheets/sheet" + std::to_string(i + 1) + ".xml");
  }
  append_relationship(list, "rId" + std::to_string(sheet_count + 1), office_relationship("styles"),
                      "styles.xml");
  append_relationship(list, "rId" + std::to_string(sheet_count + 2),
                      office_relationship("sharedStrings"), "sharedStrings.xml");
  return relationships_xml(list);
}

}  // namespace

// Builds the small parts as whole strings first, then runs over the sheets three times: to scan
// them, to collect their texts, and to write them. The order of the sheets must be the same in
// each pass, as names, scans and text indexes are matched by position.
std::vector<std::uint8_t> write_xlsx(const OutputWorkbook& workbook) {
  const auto& sheets = workbook.sheets;
  if (sheets.empty()) throw Error(k_no_sheets);
  std::vector<std::string> raw_names;
  raw_names.reserve(sheets.size());
  for (const OutputSheet& s : sheets) raw_names.push_back(s.name);
  // The names are cleaned as one list, and the result serves both the tabs and the filter
  // references, so the two agree.
  const std::vector<std::string> names = clean_sheet_names(raw_names);

  // A workbook needs a visible sheet, and its active tab must be one.
  std::size_t active = 0;
  while (active < sheets.size() && sheets[active].visibility != Visibility::visible) ++active;
  // With no visible sheet the first one becomes active, and workbook_xml then leaves out its
  // hidden state.
  if (active == sheets.size()) active = 0;

  const DocumentProperties& properties = workbook.properties;
  // These flags steer the content types, the package relationships and the parts themselves, so an
  // omitted part is not mentioned anywhere.
  const bool core = !properties.creator.empty() || !properties.created.empty();
  const bool app = !properties.application.empty();

  zip::Writer zip(workbook.stamp, zip::Method::deflated);
  zip.add("[Content_Types].xml", content_types_xml(sheets.size(), core, app));

  std::string package;
  // The ids are fixed and need not be consecutive: with app but no core, rId1 and rId3 are
  // written.
  append_relationship(package, "rId1", office_relationship("officeDocument"), "xl/workbook.xml");
  if (core) {
    append_relationship(
        package, "rId2",
        "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties",
        "docProps/core.xml");
  }
  if (app) {
    append_relationship(package, "rId3", office_relationship("extended-properties"),
                        "docProps/app.xml");
  }
  zip.add("_rels/.rels", relationships_xml(package));
  if (core) zip.add("docProps/core.xml", core_properties_xml(properties));
  if (app) zip.add("docProps/app.xml", app_properties_xml(properties));

  zip.add("xl/workbook.xml", workbook_xml(sheets, names, active));
  zip.add("xl/_rels/workbook.xml.rels", workbook_relationships_xml(sheets.size()));
  zip.add("xl/styles.xml", styles_xml(workbook.styles));

  // Shared strings first, so that the large sheet parts go into the archive
  // last; each text cell's index is kept in cell order for the sheet pass.
  std::vector<SheetScan> scans;
  scans.reserve(sheets.size());
  std::size_t texts = 0;
  for (const OutputSheet& sheet : sheets) {
    scans.push_back(scan(sheet, workbook.styles));
    // The total over all sheets sizes the string table and the index list before they are filled.
    texts += scans.back().texts;
  }
  SharedStrings strings;
  strings.reserve(texts);
  std::vector<std::uint32_t> text_ids;
  text_ids.reserve(texts);
  // Appends the indexes sheet by sheet to one list, which the last loop cuts up again.
  for (const OutputSheet& sheet : sheets) add_texts(sheet, strings, text_ids);
  // The large parts go into their entries in pieces, never whole.
  zip::TextEntry shared(zip, "xl/sharedStrings.xml");
  // Written even when no cell holds text, because the content types and the workbook relationships
  // always name this part.
  strings.write(shared);
  shared.close();
  // A view into text_ids, which must not grow from here on.
  std::span<const std::uint32_t> rest(text_ids);
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    zip::TextEntry part(zip, "xl/worksheets/sheet" + std::to_string(i + 1) + ".xml");
    // Each sheet takes as many indexes as its scan counted: with counts 3 and 2, the first sheet
    // gets entries 0 to 2 and the second 3 and 4. scan() and add_texts() must therefore agree on
    // what a text cell is, or later sheets would show the wrong strings.
    sheet_xml(part, sheets[i], scans[i], i == active, rest.first(scans[i].texts));
    // The entry is closed before the next one is opened, as the parts go into the same archive one
    // after another.
    part.close();
    rest = rest.subspan(scans[i].texts);
  }
  return zip.finish();
}

}  // namespace lib::workbook
