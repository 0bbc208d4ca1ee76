// Reads the given files with the core's WebAssembly build; prints one JSON
// line like the other readers.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { resolve } from "node:path";

const [modulePath, ...paths] = process.argv.slice(2);
const create = createRequire(import.meta.url)(resolve(modulePath));
const core = await create();
const files = paths.map((f) => readFileSync(f));
const baseline = process.memoryUsage().rss;
const heapBaseline = core.HEAPU8.length;
let peak = baseline;
let cells = 0;
let largestInput = 0;
const t0 = process.hrtime.bigint();
for (const bytes of files) {
  largestInput = Math.max(largestInput, bytes.length);
  const ptr = core._malloc(bytes.length);
  core.HEAPU8.set(bytes, ptr);
  const n = core._read_cells(ptr, bytes.length);
  core._free(ptr);
  if (n < 0) throw new Error(core.UTF8ToString(core._last_error_text()));
  cells += n;
  peak = Math.max(peak, process.memoryUsage().rss);
}
const seconds = Number(process.hrtime.bigint() - t0) / 1e9;
const textBytes = core._read_text_bytes();
// The linear memory the core grew to, less the copy of the input file that
// the caller hands in (the other readers hold their input outside the
// measure too): what reading costs inside the core.
const coreBytes = core.HEAPU8.length - heapBaseline - largestInput;
console.log(JSON.stringify({ reader: "wasm", cells, seconds, peakBytes: peak - baseline, textBytes, coreBytes }));
