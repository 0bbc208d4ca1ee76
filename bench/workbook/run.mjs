#!/usr/bin/env node
// Reads the same files with the native reader, the WebAssembly reader in
// Node and the benchmark-only spreadsheet library in Node, each in a process
// of its own (so peak memory is its own), and prints cells per second, peak
// memory per cell (also without the bytes of the texts themselves) and the
// ratios.
import { execFileSync } from "node:child_process";
import { readdirSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, "../..");
const files = join(root, "build/bench/files");
const nativeReader = join(root, "build/native/bench/workbook_read");
const wasmModule = join(root, "build/wasm/bench/workbook-read.js");

execFileSync(process.execPath, [join(here, "generate.mjs"), files], { stdio: "inherit" });

const replies = readdirSync(join(files, "replies")).sort().map((f) => join(files, "replies", f));
const sets = [
  ["50,000 × 20 xlsx", [join(files, "large.xlsx")]],
  ["500 replies (xlsx, xls, ods, csv)", replies],
  ["20,000-row xls", [join(files, "large.xls")]],
];

function run(command, args) {
  const out = execFileSync(command, args, { encoding: "utf8", maxBuffer: 1 << 20 });
  return JSON.parse(out.trim().split("\n").pop());
}

const f = (n, d = 0) => n.toLocaleString("en-US", { maximumFractionDigits: d, minimumFractionDigits: d });
console.log("set | reader | cells | seconds | cells/s | peak bytes/cell | beyond texts | core heap beyond input+texts | speed vs sheetjs");
for (const [name, paths] of sets) {
  const results = [
    run(nativeReader, paths),
    run(process.execPath, [join(here, "read_wasm.mjs"), wasmModule, ...paths]),
    run(process.execPath, [join(here, "read_sheetjs.mjs"), ...paths]),
  ];
  const sheetjs = results[2];
  for (const r of results) {
    const speed = r.cells / r.seconds;
    const ratio = speed / (sheetjs.cells / sheetjs.seconds);
    const beyond = r.textBytes === undefined ? "–" : f((r.peakBytes - r.textBytes) / r.cells, 1);
    const core = r.coreBytes === undefined ? "–" : f((r.coreBytes - r.textBytes) / r.cells, 1);
    console.log(`${name} | ${r.reader} | ${f(r.cells)} | ${f(r.seconds, 3)} | ${f(speed)} | ${f(r.peakBytes / r.cells, 1)} | ${beyond} | ${core} | ${f(ratio, 2)}×`);
  }
}
