// Writing 5,000 merged rows into the user's own template (the insertion
// path), natively and in WebAssembly, against openpyxl filling the same
// template in the same run; the native output is then opened by LibreOffice
// to show it converts (its time is not counted). Then the block writer:
// 300 senders' answers into a pre-filled 12-item form, both builds, its
// output opened by LibreOffice and its GENEL TOPLAM row shown. Then the
// identity book: 40 answers into 3 sheets × 1,000 school numbers, both
// builds, its TOTAL rows as LibreOffice computes them. Then a Word form of 45
// senders and a ten-sheet form book filled from 40 answers.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const root = new URL('../../', import.meta.url).pathname;
const dir = mkdtempSync(join(tmpdir(), 'lorvek-sablon-'));
const sablon = join(dir, 'sablon.xlsx');
const cikti = join(dir, 'cikti.xlsx');
try {
  const native = JSON.parse(execFileSync(join(root, 'build/native/bench/sablon_bench'), [sablon, cikti]).toString());
  const wasm = JSON.parse(execFileSync('node', [join(root, 'build/wasm/bench/sablon-bench.js')]).toString());
  const peer = JSON.parse(execFileSync('/usr/bin/python3', [join(root, 'bench/sablon/peer_openpyxl.py'), sablon]).toString());
  execFileSync('soffice', ['--headless', `-env:UserInstallation=file://${dir}/lo`, '--convert-to', 'csv', '--outdir', dir, cikti],
    { stdio: 'ignore', timeout: 180000 });
  const f = (x) => x.toFixed(1);
  const kb = (b) => (b / 1024).toFixed(0);
  console.log(`template writing: ${native.rows} rows × ${native.columns} columns into 20 empty rows (rows inserted)`);
  console.log('| | ms | output KB |');
  console.log('|---|---|---|');
  console.log(`| native | ${f(native.ms)} | ${kb(native.bytes)} |`);
  console.log(`| WebAssembly (node) | ${f(wasm.ms)} | ${kb(wasm.bytes)} |`);
  console.log(`| openpyxl (python3) | ${f(peer.ms)} | ${kb(peer.bytes)} |`);
  console.log(`vs openpyxl: native ${f(native.ms / peer.ms * 100)}%, WebAssembly ${f(wasm.ms / peer.ms * 100)}% of its time`);

  const blok = join(dir, 'blok.xlsx');
  const blokNative = JSON.parse(execFileSync(join(root, 'build/native/bench/blok_bench'), [join(dir, 'form.xlsx'), blok]).toString());
  const blokWasm = JSON.parse(execFileSync('node', [join(root, 'build/wasm/bench/blok-bench.js')]).toString());
  execFileSync('soffice', ['--headless', `-env:UserInstallation=file://${dir}/lo`, '--convert-to', 'csv', '--outdir', dir, blok],
    { stdio: 'ignore', timeout: 180000 });
  const genel = readFileSync(join(dir, 'blok.csv'), 'latin1').split('\n').find((l) => l.startsWith('GENEL TOPLAM'));
  console.log(`block writer: ${blokNative.senders} senders × 12 rows (${blokNative.rows} rows)`);
  console.log('| | ms | output KB |');
  console.log('|---|---|---|');
  console.log(`| native | ${f(blokNative.ms)} | ${kb(blokNative.bytes)} |`);
  console.log(`| WebAssembly (node) | ${f(blokWasm.ms)} | ${kb(blokWasm.bytes)} |`);
  console.log(`LibreOffice: ${genel}`);

  const word = join(dir, 'word.docx');
  const wordNative = JSON.parse(execFileSync(join(root, 'build/native/bench/word_form_bench'), [word]).toString());
  const wordWasm = JSON.parse(execFileSync('node', [join(root, 'build/wasm/bench/word-form-bench.js')]).toString());
  execFileSync('soffice', ['--headless', `-env:UserInstallation=file://${dir}/lo`, '--convert-to', 'pdf', '--outdir', dir, word],
    { stdio: 'ignore', timeout: 180000 });
  const sayfalar = execFileSync('pdfinfo', [join(dir, 'word.pdf')]).toString().match(/Pages:\s+(\d+)/)[1];
  console.log(`Word form: ${wordNative.senders} senders, form cells summed, 40 detail pages and a note`);
  console.log('| | ms | output KB |');
  console.log('|---|---|---|');
  console.log(`| native | ${f(wordNative.ms)} | ${kb(wordNative.bytes)} |`);
  console.log(`| WebAssembly (node) | ${f(wordWasm.ms)} | ${kb(wordWasm.bytes)} |`);
  console.log(`LibreOffice prints ${sayfalar} pages`);

  const kimlik = join(dir, 'kimlik.xlsx');
  const kimlikNative = JSON.parse(execFileSync(join(root, 'build/native/bench/kimlik_bench'), [kimlik]).toString());
  const kimlikWasm = JSON.parse(execFileSync('node', [join(root, 'build/wasm/bench/kimlik-bench.js')]).toString());
  execFileSync('soffice', ['--headless', `-env:UserInstallation=file://${dir}/lo`, '--convert-to', 'csv', '--outdir', dir, kimlik],
    { stdio: 'ignore', timeout: 180000 });
  const toplam = readFileSync(join(dir, 'kimlik.csv'), 'latin1').split('\n').find((l) => l.startsWith('TOPLAM'));
  console.log(`identity book: ${kimlikNative.answers} answers into ${kimlikNative.sheets} sheets × ${kimlikNative.identities} identities (${kimlikNative.cells} cells, ${kimlikNative.conflicts} conflicts)`);
  console.log('| | ms | output KB |');
  console.log('|---|---|---|');
  console.log(`| native | ${f(kimlikNative.ms)} | ${kb(kimlikNative.bytes)} |`);
  console.log(`| WebAssembly (node) | ${f(kimlikWasm.ms)} | ${kb(kimlikWasm.bytes)} |`);
  console.log(`LibreOffice, first sheet: ${toplam}`);
  const kitap = join(dir, 'kitap.xlsx');
  const kitapNative = JSON.parse(execFileSync(join(root, 'build/native/bench/kitap_bench'), [kitap]).toString());
  const kitapWasm = JSON.parse(execFileSync('node', [join(root, 'build/wasm/bench/kitap-bench.js')]).toString());
  execFileSync('soffice', ['--headless', `-env:UserInstallation=file://${dir}/lo`, '--convert-to', 'xlsx:Calc MS Excel 2007 XML',
    '--outdir', join(dir, 'lo-kitap'), kitap], { stdio: 'ignore', timeout: 180000 });
  console.log(`form book: ${kitapNative.sheets} sheets, ${kitapNative.answers} answers, ${kitapNative.filled} sheets filled, ` +
    `${kitapNative.cells} cells written`);
  console.log('| | ms | output KB |');
  console.log('|---|---|---|');
  console.log(`| native | ${f(kitapNative.ms)} | ${kb(kitapNative.bytes)} |`);
  console.log(`| WebAssembly (node) | ${f(kitapWasm.ms)} | ${kb(kitapWasm.bytes)} |`);
} finally {
  rmSync(dir, { recursive: true, force: true });
}
