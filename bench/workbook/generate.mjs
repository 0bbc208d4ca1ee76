// Writes the benchmark's input files into build/bench/files with the
// benchmark-only spreadsheet library: a 50,000 × 20 workbook, 500 small
// replies of 50 × 15 in four formats, and a 20,000-row legacy workbook.
import { mkdirSync, writeFileSync, existsSync } from "node:fs";
import { join } from "node:path";
import XLSX from "xlsx";

const out = process.argv[2];
mkdirSync(join(out, "replies"), { recursive: true });

function table(rows, columns, seed) {
  const aoa = [["S.No", ...Array.from({ length: columns - 1 }, (_, c) => `Sütun ${c + 1}`)]];
  for (let r = 1; r <= rows; r++) {
    const row = [r];
    for (let c = 1; c < columns; c++) {
      const k = (r * 31 + c * 17 + seed) % 97;
      if (c % 5 === 1) row.push(`Okul ${k} Ortaokulu`);
      else if (c % 7 === 3) row.push(k % 3 === 0 ? "" : `Not ${r}-${c}`);
      else row.push(k * 1.5 + r);
    }
    aoa.push(row);
  }
  return aoa;
}

function write(path, aoa, bookType) {
  if (existsSync(path)) return;
  const wb = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(wb, XLSX.utils.aoa_to_sheet(aoa), "Sayfa1");
  writeFileSync(path, XLSX.write(wb, { type: "buffer", bookType, compression: true }));
}

write(join(out, "large.xlsx"), table(50000, 20, 1), "xlsx");
write(join(out, "large.xls"), table(20000, 20, 2), "biff8");
const kinds = ["xlsx", "biff8", "ods", "csv"];
const ext = { xlsx: "xlsx", biff8: "xls", ods: "ods", csv: "csv" };
for (let i = 0; i < 500; i++) {
  const kind = kinds[i % kinds.length];
  write(join(out, "replies", `reply-${String(i).padStart(3, "0")}.${ext[kind]}`), table(50, 15, i), kind);
}
