// Excel 97-2003 (BIFF8) and Excel 5.0/95 (BIFF5) workbooks: a compound file
// whose "Workbook" (or "Book") stream holds the globals substream, then one
// substream per sheet, each found by the offset its BOUNDSHEET record gives.
#include <algorithm>
#include <optional>
#include <vector>

#include "lib/cfb/compound_file.hpp"
#include "lib/error.hpp"
#include "lib/workbook/biff_globals.hpp"
#include "lib/workbook/biff_sheet.hpp"
#include "lib/workbook/biff_stream.hpp"
#include "lib/workbook/workbook.hpp"

namespace lib::workbook {

namespace {

constexpr std::uint16_t k_biff5 = 0x0500;
constexpr std::uint16_t k_biff8 = 0x0600;

[[noreturn]] void old_format() {
  throw Error(
      "Excel 2.x–4.0 biçimindeki dosyalar okunamıyor; dosyayı Excel'de açıp "
      "yeni biçimde (.xlsx) kaydedin.");
}

bool is_old_bof(std::uint16_t type) {
  return type == biff::record::bof_biff2 || type == biff::record::bof_biff3 ||
         type == biff::record::bof_biff4;
}

const cfb::Entry* workbook_stream(const cfb::CompoundFile& file) {
  for (const char* name : {"Workbook", "Book"}) {
    const cfb::Entry* entry = file.find(name);
    if (entry && !entry->is_storage) return entry;
  }
  if (file.find("EncryptionInfo") || file.find("EncryptedPackage")) {
    throw Error("Dosya parola korumalı; parolasız kaydedip yeniden gönderin.");
  }
  if (file.find("WordDocument")) throw Error("Dosya bir Word belgesi, Excel çalışma kitabı değil.");
  throw Error("Dosya bir Excel çalışma kitabı değil: çalışma kitabı akışı bulunamadı.");
}

}  // namespace

Workbook read_xls(Bytes bytes, const ReadLimits& limits) {
  if (bytes.empty()) throw Error("Dosya boş (0 bayt).");
  // Excel 2.x-4.0 wrote the bare record stream, without a compound file.
  if (!cfb::looks_like_compound_file(bytes)) {
    if (bytes.size() >= 4 && is_old_bof(load_u16le(bytes.data()))) old_format();
    throw Error("Dosya geçerli bir Excel (.xls) dosyası değil.");
  }
  const cfb::CompoundFile file(bytes);
  // Large streams usually lie in one run of sectors: read them in place.
  const cfb::Entry& book_stream = *workbook_stream(file);
  std::vector<std::uint8_t> copy;
  const std::optional<Bytes> in_place = file.view(book_stream);
  if (!in_place) copy = file.read(book_stream);
  biff::Stream stream{in_place ? *in_place : Bytes(copy)};

  biff::RecordReader records(stream, 0);
  biff::Record bof;
  if (!records.next(bof)) biff::corrupt("çalışma kitabı akışı boş");
  if (is_old_bof(bof.type)) old_format();
  if (bof.type != biff::record::bof || bof.body.size() < 4) {
    biff::corrupt("çalışma kitabı başlangıç kaydı yok");
  }
  const std::uint16_t version = load_u16le(bof.body.data());
  const std::uint16_t kind = load_u16le(bof.body.data() + 2);
  if (kind != biff::bof_globals) biff::corrupt("çalışma kitabı bilgileri yok");
  // Some writers leave the version out; the stream's name tells it then.
  const bool biff8 = version == k_biff8 || (version != k_biff5 && file.find("Workbook"));

  Workbook book;
  const biff::Globals globals = biff::read_globals(stream, biff8, book, limits);
  std::size_t cells_left = limits.max_cells_total;
  for (const biff::SheetEntry& entry : globals.sheets) {
    if (entry.type == 6) continue;  // a Visual Basic module, not a sheet
    Sheet sheet = biff::read_sheet(stream, entry, globals, book,
                                   std::min(limits.max_cells_per_sheet, cells_left), limits);
    cells_left -= std::min(cells_left, sheet.grid.cell_count());
    book.sheets.push_back(std::move(sheet));
  }
  return book;
}

}  // namespace lib::workbook
