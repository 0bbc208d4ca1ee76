/*
 * Runs sayfalarEkle and sayfaEkle on xlsx packages built in memory and checks what comes out. The
 * input is either written by the program's own workbook writer or zipped from hand-written XML
 * parts, when the exact markup matters. Results are checked in two ways: read back as a workbook,
 * where names, rows and widths are turned into plain strings and vectors so that a failure prints
 * them whole, and compared as XML text, where untouched parts must come back unchanged. The last
 * test expects a message for input that can't be extended.
 */
#include "app/sablon/sayfa_ekle.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lib/error.hpp"
#include "lib/text/js_number.hpp"
#include "lib/workbook/workbook.hpp"
#include "tests/cikti/cikti_yardim.hpp"
#include "tests/okuma/zip_yardim.hpp"

namespace drv {
namespace {

namespace wb = lib::workbook;
using Bayt = std::vector<std::uint8_t>;
using Satirlar = std::vector<std::vector<Deger>>;

// The transitional main namespace. The strict one is spelled out in the test that needs it.
constexpr const char* ANA = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Serves twice: as the namespace of the id attribute on a sheet element, and as the base of
// relationship types, so ILISKI + "/worksheet" is the type of a worksheet relationship.
constexpr const char* ILISKI =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* PAKET_ILISKI = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* SAYFA_ICERIK =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";

// Built from the vector's pointer and length, so keep the vector alive while the result is in use.
// A temporary argument lives to the end of the full expression, which covers the nested calls
// below.
lib::Bytes b(const Bayt& v) { return {v.data(), v.size()}; }

wb::Workbook oku(const Bayt& paket) { return wb::read_xlsx(b(paket)); }

std::vector<std::string> adlar(const wb::Workbook& k) {
  std::vector<std::string> out;
  for (const auto& s : k.sheets) out.push_back(s.name);
  return out;
}

// A row as read back, each cell marked with its kind.
std::string satir(const wb::Workbook& k, const wb::Sheet& s, std::size_t r) {
  std::string out;
  // Runs to the column count of the grid, not to the last filled cell of the row. In a grid of
  // five columns an empty row therefore gives "||||", and a short row ends in bare separators.
  for (std::size_t c = 0; c < s.grid.column_count(); ++c) {
    if (c) out += '|';
    const wb::Cell& h = s.grid.at(r, c);
    switch (h.kind) {
      case wb::CellKind::text:
        out += "t:" + std::string(k.text(h));
        break;
      case wb::CellKind::number:
        out += "n:" + lib::text::js_number_to_string(h.number);
        break;
      case wb::CellKind::boolean:
        out += h.boolean ? "b:1" : "b:0";
        break;
      // An empty cell adds nothing between its separators, while a text cell adds at least "t:",
      // so the two can be told apart.
      case wb::CellKind::empty:
        break;
    }
  }
  return out;
}

// A column without a stored width becomes -1, which no real width can equal.
std::vector<double> genislikler(const wb::Sheet& s) {
  std::vector<double> out;
  for (const auto& g : s.column_widths) out.push_back(g.value_or(-1));
  return out;
}

std::string ustBilgi() { return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"; }

// The extra entries go after the fixed ones, right before the closing tag. Worksheets have no
// entry here, so a package that contains some declares them through this argument.
std::string turler(const std::string& ek = "") {
  return ustBilgi() +
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" "
         "ContentType=\"application/"
         "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>" +
         ek + "</Types>";
}

// The target can be replaced because a package may name its workbook by a relative path or by an
// absolute one with a leading slash.
std::string paketIliskisi(const std::string& hedef = "xl/workbook.xml") {
  return std::string("<Relationships xmlns=\"") + PAKET_ILISKI +
         "\"><Relationship Id=\"rId1\" Type=\"" + ILISKI + "/officeDocument\" Target=\"" + hedef +
         "\"/></Relationships>";
}

// A bare package: content types, package relationships, the workbook and its
// relationships.
Bayt paket(const std::string& kitap,
           const std::string& iliskiler = std::string("<Relationships xmlns=\"") + PAKET_ILISKI +
                                          "\"/>") {
  // Four members and no worksheet part, even if the given workbook lists a sheet. Such a package
  // can be extended and its XML compared, but the tests read back only the one whose sheet list
  // was empty.
  return zip_yardim::arsiv({{"[Content_Types].xml", turler()},
                            {"_rels/.rels", paketIliskisi()},
                            {"xl/workbook.xml", kitap},
                            {"xl/_rels/workbook.xml.rels", iliskiler}});
}

// A package of empty sheets with these names, as the program's writer makes it.
Bayt sayfaliPaket(const std::vector<std::string>& adlar) {
  wb::OutputWorkbook k;
  for (const auto& ad : adlar) {
    wb::OutputSheet s;
    s.name = ad;
    s.rows = {{wb::OutputCell::of_number(1)}};
    k.sheets.push_back(s);
  }
  return wb::write_xlsx(k);
}

// Only lib::Error is turned into text; another exception escapes and fails the calling test. The
// fallback matches none of the expected messages, so a call that wrongly succeeds is reported as a
// mismatch.
std::string hataMesaji(const std::function<void()>& f) {
  try {
    f();
  } catch (const lib::Error& e) {
    return e.what();
  }
  return "(hata yok)";
}

TEST(SayfaEkle, SheetsFollowTheWorkbooksOwnAndReadBack) {
  const Bayt kaynak = test::kitap({{"Okul", "Sayı"}, {"A Okulu", 12}}, {}, {{30}, {9}});
  // The widest row has five cells and the third has none. Between them the rows hold texts with
  // leading zeros, markup characters, a control character and a line break, both booleans, nulls,
  // a fraction and a negative number.
  const Satirlar gonderen = {
      {"Kod", "Okul Adı", "Onay", "Not", "Sayı"},
      {"0012", "Çınar & Öz <İlk> \"okul\"\x01\n2. satır", Deger::mantiksal(true), nullptr, 12.5},
      {},
      {nullptr, nullptr, Deger::mantiksal(false), "  baş", -3}};
  const Satirlar gelmeyen = {{"Sıra", "Okul", "Adres", "Kod", "Durum"}, {1, "Şehit Ali İlkokulu"}};
  // The first sheet brings its own widths and the second leaves them out, so one call covers both
  // ways.
  const Bayt cikti = sayfalarEkle(
      b(kaynak), {{"Gönderenler", gonderen, {22, 16, 60, 14, 44}}, {"Gelmeyenler", gelmeyen}});
  // The count for the source is the baseline, so the expectation is a growth of exactly one per
  // appended sheet.
  EXPECT_EQ(test::hepsiGecerli(cikti), test::hepsiGecerli(kaynak) + 2);

  const wb::Workbook k = oku(cikti);
  ASSERT_EQ(adlar(k), (std::vector<std::string>{"Form", "Gönderenler", "Gelmeyenler"}));
  // The workbook's own sheet must keep its cells and widths when others are added behind it.
  EXPECT_EQ(satir(k, k.sheets[0], 1), "t:A Okulu|n:12");
  EXPECT_EQ(genislikler(k.sheets[0]), (std::vector<double>{30, 9}));

  const wb::Sheet& g = k.sheets[1];
  EXPECT_EQ(satir(k, g, 0), "t:Kod|t:Okul Adı|t:Onay|t:Not|t:Sayı");
  // The control character is dropped, the line break and the leading spaces kept.
  EXPECT_EQ(satir(k, g, 1), "t:0012|t:Çınar & Öz <İlk> \"okul\"\n2. satır|b:1||n:12.5");
  // The row without cells still takes its place, otherwise the row after it would be read one
  // index too early.
  EXPECT_EQ(satir(k, g, 2), "||||");
  EXPECT_EQ(satir(k, g, 3), "||b:0|t:  baş|n:-3");
  EXPECT_EQ(genislikler(g), (std::vector<double>{22, 16, 60, 14, 44}));

  const wb::Sheet& y = k.sheets[2];
  // Two values under five headers leave three empty cells at the end, hence the three bare
  // separators.
  EXPECT_EQ(satir(k, y, 1), "n:1|t:Şehit Ali İlkokulu|||");
  // The caller gave no widths for this sheet, so these are defaults. Leaving the argument out is
  // not the same as passing an empty list, which stores no widths at all, as the test of the
  // foreign package shows.
  EXPECT_EQ(genislikler(y), (std::vector<double>{8, 40, 50, 12, 18}));

  // Appended once more, to a package this function wrote itself.
  const Bayt ikinci = sayfaEkle(b(cikti), "Gönderenler", gelmeyen);
  // The name is already taken by a sheet from the first append, so the new one gets " 2". This
  // shows that the output of one call is valid input for the next.
  const wb::Workbook k2 = oku(ikinci);
  ASSERT_EQ(adlar(k2),
            (std::vector<std::string>{"Form", "Gönderenler", "Gelmeyenler", "Gönderenler 2"}));
  EXPECT_EQ(satir(k2, k2.sheets[3], 1), "n:1|t:Şehit Ali İlkokulu|||");
}

TEST(SayfaEkle, NamesAreCleanedAndMadeUniqueIgnoringCase) {
  // Excel allows 31 characters in a sheet name and this one has 41. The cut counts characters, not
  // bytes: the expected name keeps exactly 31 although its Turkish letters take two bytes each in
  // UTF-8.
  const std::string uzun = "Gönderenlerin Ayrıntılı Listesi 2024-2025";
  struct Durum {
    std::vector<std::string> mevcut;
    std::vector<std::string> eklenen;
    std::vector<std::string> beklenen;
  };
  // Names are compared without regard to case, both with the existing sheets and with those added
  // in the same call: "GÖNDERENLER" and "gönderenler 2" push "Gönderenler" on to 3, and "ek" after
  // "Ek" becomes "ek 2" in its own spelling. Each character Excel forbids turns into one
  // underscore, while & and < stay. A suffix counts towards the limit, so the second long name
  // loses two more letters to make room for " 2".
  const std::vector<Durum> durumlar = {
      {{"Gönderenler"}, {"Gönderenler"}, {"Gönderenler 2"}},
      {{"GÖNDERENLER", "gönderenler 2"}, {"Gönderenler"}, {"Gönderenler 3"}},
      {{"Veri"}, {"Ek", "ek", "Ar&Ge <1>"}, {"Ek", "ek 2", "Ar&Ge <1>"}},
      {{"Veri"}, {"A/B:C*?[x]\\", ""}, {"A_B_C___x__", "Sayfa3"}},
      {{"Veri"},
       {uzun, uzun},
       {"Gönderenlerin Ayrıntılı Listesi", "Gönderenlerin Ayrıntılı Liste 2"}},
  };
  for (const Durum& d : durumlar) {
    std::vector<EklenecekSayfa> sayfalar;
    const Satirlar tek = {{"x"}};
    for (const auto& ad : d.eklenen) sayfalar.push_back({ad, tek});
    const wb::Workbook k = oku(sayfalarEkle(b(sayfaliPaket(d.mevcut)), sayfalar));
    // The existing names must come first, unchanged and in their old order, followed by the new
    // ones in the order they were passed.
    std::vector<std::string> beklenen = d.mevcut;
    beklenen.insert(beklenen.end(), d.beklenen.begin(), d.beklenen.end());
    EXPECT_EQ(adlar(k), beklenen) << d.eklenen.front();
  }
}

// A package in the shape a spreadsheet program saves: shared strings, a
// calculation chain, defined names, a prefixed main namespace, a relationship
// prefix other than "r", an absolute relationship target, ids not of the
// rIdN form, and parts and ids of an earlier append.
TEST(SayfaEkle, ForeignPackageGainsOnlyTheNewEntries) {
  const std::string ws = std::string(ILISKI) + "/worksheet";
  // The sheet ids are 3 and 7, so the next free one is 8; numbering by the count of sheets would
  // give 3, which is taken. The defined name points at its sheet by position, so a new sheet has
  // to go to the end of the list for localSheetId 0 to keep meaning "Veri".
  const std::string kitap =
      ustBilgi() + "<x:workbook xmlns:x=\"" + ANA + "\" xmlns:rel=\"" + ILISKI +
      "\"><x:bookViews><x:workbookView activeTab=\"1\"/></x:bookViews><x:sheets>"
      "<x:sheet name=\"Veri\" sheetId=\"3\" rel:id=\"R7a\"/>"
      "<x:sheet name=\"Eski\" sheetId=\"7\" rel:id=\"rIdGK1\"/></x:sheets>"
      "<x:definedNames><x:definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">Veri!$A$1:$B$1"
      "</x:definedName></x:definedNames><x:calcPr calcId=\"191029\"/></x:workbook>";
  // rIdGK1 belongs to a worksheet and rIdGK2 to the styles, so the first free id is rIdGK3. The
  // part name uses the same number, which is why gk3.xml is expected even though no gk2.xml
  // exists.
  const std::string iliskiler =
      ustBilgi() + "<Relationships xmlns=\"" + PAKET_ILISKI + "\">" +
      "<Relationship Id=\"rId3\" Type=\"" + ILISKI +
      "/sharedStrings\" Target=\"sharedStrings.xml\"/>" + "<Relationship Id=\"R7a\" Type=\"" + ws +
      "\" Target=\"/xl/worksheets/sheet1.xml\"/>" + "<Relationship Id=\"rIdGK1\" Type=\"" + ws +
      "\" Target=\"worksheets/gk1.xml\"/>" + "<Relationship Id=\"rIdGK2\" Type=\"" + ILISKI +
      "/styles\" Target=\"styles.xml\"/>" + "<Relationship Id=\"rId9\" Type=\"" + ILISKI +
      "/calcChain\" Target=\"calcChain.xml\"/>" + "</Relationships>";
  const std::string icerik =
      turler(std::string("<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"") +
             SAYFA_ICERIK + "\"/><Override PartName=\"/xl/worksheets/gk1.xml\" ContentType=\"" +
             SAYFA_ICERIK + "\"/>");
  // The order matters, since the output is compared with this list index by index. The directory
  // entry "xl/" is included because it has to survive the copy as well.
  const zip_yardim::Uyeler uyeler = {
      {"[Content_Types].xml", icerik},
      {"_rels/.rels", paketIliskisi("/xl/workbook.xml")},
      {"xl/", ""},
      {"xl/workbook.xml", kitap},
      {"xl/_rels/workbook.xml.rels", iliskiler},
      {"xl/worksheets/sheet1.xml", std::string("<worksheet xmlns=\"") + ANA +
                                       "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
                                       "<c r=\"B1\"><v>5</v></c></row></sheetData></worksheet>"},
      {"xl/worksheets/gk1.xml",
       std::string("<worksheet xmlns=\"") + ANA +
           "\"><sheetData><row r=\"1\"><c r=\"A1\"><v>7</v></c></row></sheetData></worksheet>"},
      {"xl/sharedStrings.xml", std::string("<sst xmlns=\"") + ANA +
                                   "\" count=\"1\" uniqueCount=\"1\"><si><t>Ad</t></si></sst>"},
      {"xl/styles.xml", std::string("<styleSheet xmlns=\"") + ANA + "\"/>"},
      {"xl/calcChain.xml",
       std::string("<calcChain xmlns=\"") + ANA + "\"><c r=\"B1\" i=\"1\"/></calcChain>"},
  };
  const Bayt girdi = zip_yardim::arsiv(uyeler);
  const Satirlar aoa = {{"Başlık", 3}};
  // The empty list at the end is the widths argument, given on purpose so that no default widths
  // are written.
  const Bayt cikti = sayfaEkle(b(girdi), "Ek", aoa, {});

  // Inserts the new text before the first occurrence of the marker. The marker must be present,
  // because std::string::replace throws when given the npos of a failed search.
  const auto ekle = [](std::string metin, const std::string& once, const std::string& yeni) {
    return metin.replace(metin.find(once), 0, yeni);
  };
  lib::zip::Archive zip(b(cikti));
  ASSERT_EQ(zip.entries().size(), uyeler.size() + 1);
  for (std::size_t i = 0; i < uyeler.size(); ++i) {
    const auto& [ad, eski] = uyeler[i];
    ASSERT_EQ(zip.entries()[i].name, ad);
    // Unchanged text is the expectation unless one of the branches below replaces it. Shared
    // strings and the calculation chain are thus required to stay as they were, so the text of the
    // new sheet can't have been added to the shared strings.
    std::string beklenen = eski;
    if (ad == "xl/workbook.xml") {
      // The new element must use the prefixes of this workbook, x for the element and rel for the
      // id, since a fixed "r:id" would be unbound here.
      beklenen =
          ekle(eski, "</x:sheets>", "<x:sheet name=\"Ek\" sheetId=\"8\" rel:id=\"rIdGK3\"/>");
    } else if (ad == "xl/_rels/workbook.xml.rels") {
      beklenen =
          ekle(eski, "</Relationships>",
               "<Relationship Id=\"rIdGK3\" Type=\"" + ws + "\" Target=\"worksheets/gk3.xml\"/>");
    } else if (ad == "[Content_Types].xml") {
      beklenen = ekle(eski, "</Types>",
                      std::string("<Override PartName=\"/xl/worksheets/gk3.xml\" ContentType=\"") +
                          SAYFA_ICERIK + "\"/>");
    }
    EXPECT_EQ(zip.read_text(zip.entries()[i]), beklenen) << ad;
  }
  // The new part goes after all the old members, which keeps the indexes used in the loop above
  // aligned.
  EXPECT_EQ(zip.entries().back().name, "xl/worksheets/gk3.xml");

  const wb::Workbook k = oku(cikti);
  ASSERT_EQ(adlar(k), (std::vector<std::string>{"Veri", "Eski", "Ek"}));
  // Cell A1 holds index 0 into the shared strings, so reading "Ad" shows that the old sheet still
  // resolves its text.
  EXPECT_EQ(satir(k, k.sheets[0], 0), "t:Ad|n:5");
  EXPECT_EQ(satir(k, k.sheets[2], 0), "t:Başlık|n:3");
  EXPECT_TRUE(k.sheets[2].column_widths[0] == std::nullopt);  // no widths asked for
}

// How the new sheet element and its relationship are written when the
// workbook's root lacks the relationships namespace, binds "r" to something
// else, has an empty sheet list, or is in the strict namespaces.
TEST(SayfaEkle, NamespacesOfTheWorkbookAreFollowed) {
  const std::string kati = "http://purl.oclc.org/ooxml/spreadsheetml/main";
  const std::string katiIliski = "http://purl.oclc.org/ooxml/officeDocument/relationships";
  const std::string bosIliski = std::string("<Relationships xmlns=\"") + PAKET_ILISKI + "\"/>";
  // Used by the strict case only. The relationships part itself stays in the package namespace;
  // just the Type carries the strict base.
  const std::string katiIliskiler =
      std::string("<Relationships xmlns=\"") + PAKET_ILISKI +
      "\"><Relationship Id=\"rId1\" Type=\"" + katiIliski +
      "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
  // beklenenKitap is the complete workbook part after the append, beklenenTur the Type of the new
  // relationship, and beklenenNs the namespace the new worksheet part must declare.
  struct Durum {
    std::string kitap, iliskiler, beklenenKitap, beklenenTur, beklenenNs;
  };
  // In the first case nothing binds the relationships namespace, so xmlns:r is added to the root.
  // In the second "r" already means something else and must not be rebound, so r1 is used. The
  // third has a usable binding, leaves the root alone and continues from sheet id 2 to 3, with the
  // strict forms of type and namespace.
  const std::vector<Durum> durumlar = {
      {std::string("<workbook xmlns=\"") + ANA + "\"><sheets/></workbook>", bosIliski,
       std::string("<workbook xmlns:r=\"") + ILISKI + "\" xmlns=\"" + ANA +
           "\"><sheets><sheet name=\"Ek\" sheetId=\"1\" r:id=\"rIdGK1\"/></sheets></workbook>",
       std::string(ILISKI) + "/worksheet", ANA},
      {std::string("<workbook xmlns=\"") + ANA +
           "\" xmlns:r=\"urn:baska\"><sheets></sheets></workbook>",
       bosIliski,
       std::string("<workbook xmlns:r1=\"") + ILISKI + "\" xmlns=\"" + ANA +
           "\" xmlns:r=\"urn:baska\"><sheets><sheet name=\"Ek\" sheetId=\"1\" "
           "r1:id=\"rIdGK1\"/></sheets></workbook>",
       std::string(ILISKI) + "/worksheet", ANA},
      {"<workbook xmlns=\"" + kati + "\" xmlns:r=\"" + katiIliski +
           "\"><sheets><sheet name=\"A\" sheetId=\"2\" r:id=\"rId1\"/></sheets></workbook>",
       katiIliskiler,
       "<workbook xmlns=\"" + kati + "\" xmlns:r=\"" + katiIliski +
           "\"><sheets><sheet name=\"A\" sheetId=\"2\" r:id=\"rId1\"/><sheet name=\"Ek\" "
           "sheetId=\"3\" "
           "r:id=\"rIdGK1\"/></sheets></workbook>",
       katiIliski + "/worksheet", kati},
  };
  const Satirlar aoa = {{"x"}};
  for (const Durum& d : durumlar) {
    const Bayt cikti = sayfaEkle(b(paket(d.kitap, d.iliskiler)), "Ek", aoa);
    EXPECT_EQ(test::parca(cikti, "xl/workbook.xml"), d.beklenenKitap);
    const std::string iliski = test::parca(cikti, "xl/_rels/workbook.xml.rels");
    // The closing tag is part of the searched text, which proves that the entry is the last one.
    // With bosIliski it also proves that the self-closing root was opened into a start and an end
    // tag.
    EXPECT_NE(iliski.find("<Relationship Id=\"rIdGK1\" Type=\"" + d.beklenenTur +
                          "\" Target=\"worksheets/gk1.xml\"/></Relationships>"),
              std::string::npos)
        << iliski;
    EXPECT_NE(test::parca(cikti, "xl/worksheets/gk1.xml")
                  .find("<worksheet xmlns=\"" + d.beklenenNs + "\">"),
              std::string::npos);
    EXPECT_GT(test::hepsiGecerli(cikti), 0u);
  }
  // The first one reads back as a workbook of one sheet.
  EXPECT_EQ(adlar(oku(sayfaEkle(b(paket(durumlar[0].kitap)), "Ek", aoa))),
            std::vector<std::string>{"Ek"});
}

TEST(SayfaEkle, UnusablePackagesAndGridsAreRefused) {
  const std::string kitap = std::string("<workbook xmlns=\"") + ANA + "\"><sheets/></workbook>";
  const Satirlar aoa = {{"x"}};
  // One column more than the 16384 an Excel sheet can have.
  const Satirlar genis = {std::vector<Deger>(16385, Deger("x"))};
  lib::zip::ReadLimits dar;
  // The bare package has four members, so a limit of two is exceeded by a package that is
  // otherwise usable.
  dar.max_entries = 2;
  // The package is a function, so each one is built inside the loop, and the grid is a pointer, so
  // the cases share two grids instead of copying the wide one. The message is compared by its
  // start because the one for broken XML goes on with details.
  struct Durum {
    std::function<Bayt()> paket;
    const Satirlar* aoa;
    lib::zip::ReadLimits sinir;
    std::string mesaj;  // the start of it
  };
  const std::vector<Durum> durumlar = {
      {[] {
         return Bayt{'a', 'b', 'c'};
       },
       &aoa,
       {},
       "Excel dosyası okunamadı: ZIP paketi değil."},
      {[] {
         // A readable archive with no workbook in it, so this gets past the ZIP check and fails
         // one step later.
         return zip_yardim::arsiv({{"a.txt", "merhaba"}});
       },
       &aoa,
       {},
       "Excel dosyası okunamadı: çalışma kitabı bölümü yok."},
      {[] { return paket(std::string("<workbook xmlns=\"") + ANA + "\"><bookViews/></workbook>"); },
       &aoa,
       {},
       "Excel dosyası okunamadı: çalışma kitabında sayfa listesi yok."},
      {[] { return paket("<workbook><sheets></workbook>"); },
       &aoa,
       {},
       "Excel dosyası okunamadı: xl/workbook.xml bölümü bozuk, "},
      {[&] {
         // Both the package relationships and the workbook's are left out, yet the message must
         // name the workbook's, not a missing workbook.
         return zip_yardim::arsiv({{"[Content_Types].xml", turler()}, {"xl/workbook.xml", kitap}});
       },
       &aoa,
       {},
       "Excel dosyası okunamadı: çalışma kitabının ilişkileri yok."},
      {[&] { return paket(kitap); }, &aoa, dar, "ZIP arşivinde çok fazla dosya var"},
      {[&] { return paket(kitap); }, &genis, {}, "Eklenecek sayfa Excel'e sığmıyor"},
  };
  for (const Durum& d : durumlar) {
    const Bayt p = d.paket();
    const std::string mesaj = hataMesaji([&] { sayfalarEkle(b(p), {{"Ek", *d.aoa}}, d.sinir); });
    EXPECT_TRUE(mesaj.starts_with(d.mesaj)) << mesaj;
  }
}

}  // namespace
}  // namespace drv
