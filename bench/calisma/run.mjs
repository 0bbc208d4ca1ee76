// The workspace record's save and load, natively and in WebAssembly, against
// the peer a page would otherwise use: the JavaScript engine's own
// JSON.stringify and JSON.parse of the same text (best of five each).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const root = new URL('../../', import.meta.url).pathname;
const dir = mkdtempSync(join(tmpdir(), 'lorvek-calisma-'));
const path = join(dir, 'calisma.json');
try {
  const native = JSON.parse(execFileSync(join(root, 'build/native/bench/calisma_bench'), [path]).toString());
  const wasm = JSON.parse(execFileSync('node', [join(root, 'build/wasm/bench/calisma-bench.js'), path]).toString());
  const text = readFileSync(path, 'utf8');
  let parse = Infinity, stringify = Infinity, value;
  for (let i = 0; i < 5; i++) {
    const t0 = performance.now();
    value = JSON.parse(text);
    const t1 = performance.now();
    JSON.stringify(value);
    const t2 = performance.now();
    parse = Math.min(parse, t1 - t0);
    stringify = Math.min(stringify, t2 - t1);
  }
  const f = (x) => x.toFixed(1);
  console.log(`workspace record: ${native.replies} replies, ${native.cells} cells, ${(native.bytes / 1e6).toFixed(2)} MB of JSON`);
  console.log(`| | save ms | load ms | save again ms (part texts remembered) |`);
  console.log(`|---|---|---|---|`);
  console.log(`| native | ${f(native.saveMs)} | ${f(native.loadMs)} | ${f(native.resaveMs)} |`);
  console.log(`| WebAssembly (node) | ${f(wasm.saveMs)} | ${f(wasm.loadMs)} | ${f(wasm.resaveMs)} |`);
  console.log(`| JSON.stringify / JSON.parse (node) | ${f(stringify)} | ${f(parse)} | ${f(stringify)} |`);
  console.log(`WebAssembly vs the engine's JSON: save ${f(wasm.saveMs / stringify)}×, load ${f(wasm.loadMs / parse)}× the time`);
} finally {
  rmSync(dir, { recursive: true, force: true });
}
