#include "lib/workbook/biff_globals.hpp"

#include <limits>
#include <unordered_map>

#include "lib/error.hpp"
#include "lib/workbook/biff_stream.hpp"
#include "lib/workbook/biff_strings.hpp"
#include "lib/workbook/number_format.hpp"

namespace lib::workbook::biff {

namespace {

// Excel itself stops at about 4,000 formats; more is garbage, read as General.
constexpr std::size_t k_max_xfs = 65536;

class GlobalsReader {
 public:
  GlobalsReader(Stream& stream, bool biff8, Workbook& book, const ReadLimits& limits)
      : stream_(stream), book_(book), limits_(limits) {
    globals_.biff8 = biff8;
  }

  Globals read() {
    RecordReader records(stream_, 0);
    Record r;
    records.next(r);  // the BOF, checked by the caller
    while (records.next(r)) {
      switch (r.type) {
        case record::eof: return finish();
        case record::file_pass:
          throw Error("Dosya parola korumalı; parolasız kaydedip yeniden gönderin.");
        case record::code_page:
          if (r.body.size() >= 2)
            globals_.encoding = encoding_of_code_page(load_u16le(r.body.data()));
          break;
        case record::date_mode:
          if (r.body.size() >= 2) globals_.date1904 = load_u16le(r.body.data()) == 1;
          break;
        case record::bound_sheet: bound_sheet(r.body); break;
        case record::format: format(r.body); break;
        case record::xf:
          if (r.body.size() < 4) corrupt("biçim kaydı kısa");
          if (xf_formats_.size() < k_max_xfs) xf_formats_.push_back(load_u16le(r.body.data() + 2));
          break;
        case record::sst: shared_strings(records.with_continues(r)); break;
        default: break;
      }
    }
    return finish();  // a missing EOF costs nothing worth refusing the file over
  }

 private:
  StringReader strings() const { return StringReader(globals_.biff8, globals_.encoding); }

  void bound_sheet(Bytes body) {
    if (body.size() < 7) corrupt("sayfa kaydı kısa");
    if (globals_.sheets.size() >= limits_.max_sheets) {
      throw Error("Dosyada çok fazla sayfa var: en çok " + std::to_string(limits_.max_sheets) +
                  " sayfa okunuyor.");
    }
    SheetEntry& sheet = globals_.sheets.emplace_back();
    sheet.offset = load_u32le(body.data());
    const unsigned state = body[4] & 0x03;
    sheet.visibility = state == 0   ? Visibility::visible
                       : state == 1 ? Visibility::hidden
                                    : Visibility::very_hidden;
    sheet.type = body[5];
    Cursor in(body, 6);
    strings().read(in, 1, sheet.name);
  }

  void format(Bytes body) {
    Cursor in(body, 0);
    const std::uint16_t id = in.u16();
    scratch_.clear();
    strings().read(in, globals_.biff8 ? 2 : 1, scratch_);
    custom_formats_[id] = scratch_;
  }

  void shared_strings(const std::vector<Bytes>& segments) {
    Cursor in(segments);
    in.skip(8);  // the declared counts are not trusted
    const StringReader reader = strings();
    // No workbook uses more strings than it can hold cells.
    while (!in.at_end() && globals_.shared_strings.size() < limits_.max_cells_total) {
      scratch_.clear();
      reader.read(in, 2, scratch_);
      globals_.shared_strings.push_back(add_text(book_, scratch_, limits_));
    }
  }

  std::uint16_t intern_format(const std::string& code) {
    auto [it, added] = format_index_.try_emplace(code, 0);
    if (added) {
      if (book_.number_formats.size() > std::numeric_limits<std::uint16_t>::max()) return 0;
      it->second = static_cast<std::uint16_t>(book_.number_formats.size());
      book_.number_formats.push_back(code);
    }
    return it->second;
  }

  Globals finish() {
    for (std::size_t i = 0; i < book_.number_formats.size(); ++i) {
      format_index_.try_emplace(book_.number_formats[i], static_cast<std::uint16_t>(i));
    }
    // One resolution per format id, shared by all XFs using it.
    std::unordered_map<std::uint16_t, CellFormat> by_id;
    globals_.cell_formats.reserve(xf_formats_.size());
    for (const std::uint16_t id : xf_formats_) {
      auto [it, added] = by_id.try_emplace(id);
      if (added) {
        const auto custom = custom_formats_.find(id);
        const std::string code = custom != custom_formats_.end()
                                     ? custom->second
                                     : std::string(builtin_number_format(id));
        const NumberKind kind = classify_number_format(code);
        if (!code.empty() && kind != NumberKind::general) {
          it->second = {kind, intern_format(code)};
        }
      }
      globals_.cell_formats.push_back(it->second);
    }
    return std::move(globals_);
  }

  Stream& stream_;
  Workbook& book_;
  const ReadLimits& limits_;
  Globals globals_;
  std::vector<std::uint16_t> xf_formats_;
  std::unordered_map<std::uint16_t, std::string> custom_formats_;
  std::unordered_map<std::string, std::uint16_t> format_index_;
  std::string scratch_;
};

}  // namespace

Globals read_globals(Stream& stream, bool biff8, Workbook& book, const ReadLimits& limits) {
  return GlobalsReader(stream, biff8, book, limits).read();
}

}  // namespace lib::workbook::biff
