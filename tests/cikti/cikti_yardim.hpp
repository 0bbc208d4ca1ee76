/*
 * Builds inputs for the output tests and takes the results apart again. Tables come from brace
 * lists, small .xlsx and .docx files are made as bytes, and single parts are pulled out of a
 * finished zip package as text. Form ties the chain together: it reads such bytes, analyses the
 * first sheet and cuts the parts that a writer can then be given as a frame.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/analiz/analiz.hpp"
#include "app/analiz/kaynak_oku.hpp"
#include "app/birlestirme/tablo.hpp"
#include "app/cikti/sablon_parca.hpp"
#include "lib/workbook/xlsx_writer.hpp"
#include "lib/xml/xml.hpp"
#include "lib/zip/reader.hpp"
#include "lib/zip/writer.hpp"

namespace drv::test {

inline Tablo tablo(std::vector<std::vector<Deger>> satirlar) {
  Tablo t;
  t.satirlar = std::move(satirlar);
  return t;
}

inline Deger tarih(double seri) { return Deger(seri, lib::workbook::NumberKind::date); }
inline Deger saat(double seri) { return Deger(seri, lib::workbook::NumberKind::time); }
inline Deger yuzde(double v) { return Deger(v, lib::workbook::NumberKind::percent); }

// One part of a package as text; "" when it is missing.
inline std::string parca(const std::vector<std::uint8_t>& paket, std::string_view ad) {
  lib::zip::Archive zip(lib::Bytes(paket.data(), paket.size()));
  const lib::zip::Entry* e = zip.find(ad);
  return e ? zip.read_text(*e) : std::string();
}

// Every XML part of a package parses; returns the number of parts checked.
inline std::size_t hepsiGecerli(const std::vector<std::uint8_t>& paket) {
  lib::zip::Archive zip(lib::Bytes(paket.data(), paket.size()));
  std::size_t sayi = 0;
  for (const auto& e : zip.entries()) {
    if (e.name.size() < 4) continue;
    // For "_rels/.rels" this gives "rels". In a name without a dot rfind returns npos, and adding
    // 1 wraps to 0, so the whole name is compared.
    const std::string_view uzanti = std::string_view(e.name).substr(e.name.rfind('.') + 1);
    if (uzanti != "xml" && uzanti != "rels") continue;
    // A part that fails to parse is reported but still counted, so the returned number alone does
    // not say that all parts were good.
    EXPECT_NO_THROW(lib::xml::parse(zip.read_text(e))) << e.name;
    ++sayi;
  }
  return sayi;
}

// A workbook of one sheet "Form" holding these rows.
inline std::vector<std::uint8_t> kitap(const std::vector<std::vector<Deger>>& satirlar,
                                       std::vector<lib::workbook::Range> merges = {},
                                       std::vector<std::optional<double>> genislikler = {}) {
  lib::workbook::OutputWorkbook k;
  lib::workbook::OutputSheet s;
  s.name = "Form";
  for (const auto& satir : satirlar) {
    auto& hedef = s.rows.emplace_back();
    for (const Deger& d : satir) {
      if (d.metin_mi()) hedef.push_back(lib::workbook::OutputCell::of_text(std::string(d.metin())));
      else if (d.sayi_mi()) hedef.push_back(lib::workbook::OutputCell::of_number(d.sayi()));
      else hedef.emplace_back();
    }
  }
  s.merges = std::move(merges);
  s.column_widths = std::move(genislikler);
  k.sheets.push_back(std::move(s));
  return lib::workbook::write_xlsx(k);
}

// A Word document whose body is the given WordprocessingML.
inline std::vector<std::uint8_t> wordBelgesi(std::string_view govde) {
  lib::zip::Writer z(lib::zip::dos_date_time(2025, 1, 1, 0, 0, 0));
  z.add("[Content_Types].xml",
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>");
  // Only w and w14 are declared here. Markup that uses another prefix has to declare it itself.
  z.add("word/document.xml",
        std::string("<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                    "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\"><w:body>")
            .append(govde)
            .append("</w:body></w:document>"));
  return z.finish();
}

// A blank form read, analysed and cut into its template parts.
struct Form {
  std::vector<std::uint8_t> bytes;
  Kaynak kaynak;
  std::shared_ptr<const Analiz> analiz;
  SablonParca parca;
  // Members are initialised in the order they are declared, so bytes must stay above kaynak: the
  // reader is given the stored bytes, since b is already moved from.
  Form(std::vector<std::uint8_t> b, std::string_view ad)
      : bytes(std::move(b)), kaynak(kaynakOku(lib::Bytes(bytes.data(), bytes.size()), ad)) {
    // Needs a source with at least one sheet; only the first one is analysed and cut.
    analiz = analyzeSrc(kaynak, kaynak.sayfalar[0]);
    parca = sablonParca(kaynak, kaynak.sayfalar[0], *analiz);
  }
};

}  // namespace drv::test
