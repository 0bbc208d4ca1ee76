// Reads the given files with the benchmark-only spreadsheet library into
// grids of raw values, as the engine needs them; prints one JSON line.
import { readFileSync } from "node:fs";
import XLSX from "xlsx";

const files = process.argv.slice(2).map((f) => readFileSync(f));
const baseline = process.memoryUsage().rss;
let peak = baseline;
let cells = 0;
const t0 = process.hrtime.bigint();
for (const bytes of files) {
  const wb = XLSX.read(bytes, { type: "buffer", cellStyles: false });
  for (const name of wb.SheetNames) {
    const grid = XLSX.utils.sheet_to_json(wb.Sheets[name], { header: 1, raw: true, defval: null, blankrows: true });
    for (const row of grid) for (const v of row) if (v !== null && v !== "") cells++;
  }
  peak = Math.max(peak, process.memoryUsage().rss);
}
const seconds = Number(process.hrtime.bigint() - t0) / 1e9;
console.log(JSON.stringify({ reader: "sheetjs", cells, seconds, peakBytes: peak - baseline }));
