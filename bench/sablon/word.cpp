// Filling a landscape Word form from 45 senders' filled copies: a table of
// three grades, each a heading row and its "Erkek"/"Kız" rows, six count
// columns and a TOTAL row. Each run reads the 45 replies, analyses and maps
// them, sums them into the form's cells and writes the form with 40 detail
// pages and the "Diğer okullar" page. Prints one JSON line with the best of
// five runs and the output size; with a path given, writes the output
// there. Built natively and for WebAssembly.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/analiz/analiz.hpp"
#include "app/analiz/esle.hpp"
#include "app/okuma/kaynak.hpp"
#include "app/sablon/word_formu.hpp"
#include "lib/zip/writer.hpp"

namespace {

// More senders than the 40 detail pages, so the page limit in doldur is reached.
constexpr int gonderenSayisi = 45;
// Count columns only; the label column comes on top, which makes the table 7 columns wide.
constexpr int degerSutunu = 6;
const char* const siniflar[] = {"5. Sınıf", "6. Sınıf", "7. Sınıf"};

// `ozellik` is extra cell property XML and goes after the width, the order the Word schema asks
// for. An empty `metin` still yields a paragraph with a formatted run, so blank cells keep their
// font and centring.
std::string hucre(const std::string& metin, const std::string& ozellik = "") {
  return "<w:tc><w:tcPr><w:tcW w:w=\"1800\" w:type=\"dxa\"/>" + ozellik + "</w:tcPr><w:p><w:pPr><w:jc w:val=\"center\"/>"
         "</w:pPr><w:r><w:rPr><w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\"/><w:sz w:val=\"20\"/></w:rPr><w:t>" +
         metin + "</w:t></w:r></w:p></w:tc>";
}

// The form, empty (`okul` < 0) or filled by sender `okul`.
std::vector<std::uint8_t> belge(int okul) {
  std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:document xmlns:w=\""
                  "http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:p><w:r><w:t>"
                  "Okul Adı: " + (okul < 0 ? std::string("………") : "Okul " + std::to_string(okul + 1)) +
                  "</w:t></w:r></w:p><w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/><w:tblW w:w=\"0\" "
                  "w:type=\"auto\"/></w:tblPr><w:tblGrid>";
  // Runs to degerSutunu inclusive: one grid column for the labels and six for the counts.
  for (int c = 0; c <= degerSutunu; ++c) x += "<w:gridCol w:w=\"1800\"/>";
  x += "</w:tblGrid><w:tr>" + hucre("Sınıf / Cinsiyet");
  for (int c = 0; c < degerSutunu; ++c) x += hucre("Sayı " + std::to_string(c + 1));
  x += "</w:tr>";
  // Counts the value rows only, 0 to 5 across the three grades; heading rows do not advance it.
  int satir = 0;
  for (const char* sinif : siniflar) {
    // The heading is a single cell spanning all 7 grid columns, so its row has no count cells.
    x += "<w:tr>" + hucre(sinif, "<w:gridSpan w:val=\"" + std::to_string(degerSutunu + 1) + "\"/>") + "</w:tr>";
    for (const char* cinsiyet : {"Erkek", "Kız"}) {
      x += "<w:tr>" + hucre(cinsiyet);
      for (int c = 0; c < degerSutunu; ++c) {
        // Counts follow from sender, row and column, so every run sums the same numbers, from 0 to
        // 49. Sender 10, row 2, column 4 gives 70 + 6 + 4 = 80, and 80 % 50 = 30.
        x += hucre(okul < 0 ? std::string() : std::to_string((okul * 7 + satir * 3 + c) % 50));
      }
      x += "</w:tr>";
      ++satir;
    }
  }
  // The total cells stay blank in the replies too, so no reply brings a total of its own.
  x += "<w:tr>" + hucre("TOPLAM");
  for (int c = 0; c < degerSutunu; ++c) x += hucre("");
  x += "</w:tr></w:tbl><w:p><w:r><w:t>Okul Müdürü</w:t></w:r></w:p><w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\" "
       "w:orient=\"landscape\"/><w:pgMar w:top=\"1134\" w:right=\"1134\" w:bottom=\"1134\" w:left=\"1134\"/>"
       "</w:sectPr></w:body></w:document>";
  lib::zip::Writer z({});
  z.add("[Content_Types].xml",
        std::string_view("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/"
                         "package/2006/content-types\"><Default Extension=\"rels\" ContentType=\"application/"
                         "vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
                         "ContentType=\"application/xml\"/><Override PartName=\"/word/document.xml\" ContentType=\""
                         "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>"));
  z.add("_rels/.rels",
        std::string_view("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
                         "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
                         "officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>"));
  // `x` lives until after finish returns, so the view stays valid while the package is built.
  z.add("word/document.xml", std::string_view(x));
  return z.finish();
}

// One complete pass from bytes to bytes. The form is analysed once, each reply is analysed and
// mapped onto it, and the mapped replies then feed both the form's cells and the detail pages.
// Nothing is kept between calls, so each timed run repeats all the work.
std::vector<std::uint8_t> doldur(const std::vector<std::uint8_t>& sablon,
                                 const std::vector<std::vector<std::uint8_t>>& cevaplar) {
  const drv::Kaynak form = drv::docxTables(sablon);
  // at(0) takes the form's only table and throws if the reader found none.
  const std::shared_ptr<const drv::Analiz> an = drv::analyzeSrc(form, form.sayfalar.at(0));
  // Each source sits in its own heap object, so its address holds while the vector grows. The
  // replies below keep plain pointers to the analyses, so `analizler` must outlive `yanitlar`;
  // declared in this order, the replies are destroyed first.
  std::vector<std::unique_ptr<drv::Kaynak>> kaynaklar;
  std::vector<std::shared_ptr<const drv::Analiz>> analizler;
  std::vector<drv::FormCevabi> yanitlar;
  for (std::size_t i = 0; i < cevaplar.size(); ++i) {
    kaynaklar.push_back(std::make_unique<drv::Kaynak>(drv::docxTables(cevaplar[i])));
    analizler.push_back(drv::analyzeSrc(*kaynaklar.back(), kaynaklar.back()->sayfalar.at(0)));
    drv::FormCevabi c;
    c.an = analizler.back().get();
    // The mapping is worked out separately for each reply, with the form's analysis as the first
    // argument and the reply's as the second.
    c.map = drv::otomatikEsle(*an, *c.an).map;
    c.okul.ad = "Okul " + std::to_string(i + 1);
    c.dosya = c.okul.ad + ".docx";
    yanitlar.push_back(std::move(c));
  }
  std::vector<drv::WordDoldurma> istek{{0, drv::formDoldurHucreleri(*an, yanitlar)}};
  const std::vector<drv::FormTablosu> tablolar{{an.get(), yanitlar}};
  std::vector<drv::WordEkSayfa> ekler;
  // Stops at the page limit or at the last sender, whichever comes first: 45 senders give 40
  // pages.
  for (std::size_t i = 0; i < yanitlar.size() && i < drv::MAX_OKUL_EK; ++i) {
    ekler.push_back({yanitlar[i].okul.ad, drv::okulEkAoa(tablolar, yanitlar[i].okul)});
  }
  // Added whatever the number of senders, with fixed content, so this run appends 41 pages in all.
  ekler.push_back({"Diğer okullar", {{{std::nullopt, "Not"}}}});
  return drv::docxSablonaYaz(sablon, istek, ekler);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::uint8_t> sablon = belge(-1);
  std::vector<std::vector<std::uint8_t>> cevaplar;
  // The replies are built before the clock starts, so only reading and filling them is timed.
  for (int i = 0; i < gonderenSayisi; ++i) cevaplar.push_back(belge(i));
  double enIyi = 1e300;
  std::vector<std::uint8_t> cikti;
  for (int tur = 0; tur < 5; ++tur) {
    const auto bas = std::chrono::steady_clock::now();
    // The timed span also covers freeing the pass's sources and analyses, which happens as doldur
    // returns.
    cikti = doldur(sablon, cevaplar);
    enIyi = std::min(enIyi, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bas).count());
  }
  if (argc > 1) {
    // Writes the output of the last run, after all the timing is done.
    std::ofstream(argv[1], std::ios::binary)
        .write(reinterpret_cast<const char*>(cikti.data()), static_cast<std::streamsize>(cikti.size()));
  }
  std::printf("{\"senders\":%d,\"ms\":%.1f,\"bytes\":%zu}\n", gonderenSayisi, enIyi, cikti.size());
  return 0;
}
