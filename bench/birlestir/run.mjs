// lorvek-cli birlestir on 500 replies (xlsx, xls, ods and csv) with a list
// of 200 senders: wall time and peak memory, against the peer a user would
// otherwise reach for, LibreOffice opening the same replies (converting each
// to CSV, headless), in the same run. The batch is generated once under
// build/bench/birlestir.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { hazirla } from './hazirla.mjs';

const root = new URL('../../', import.meta.url).pathname;

const { dir, replies } = hazirla();

const out = mkdtempSync(join(tmpdir(), 'lorvek-birlestir-'));
try {
  const timed = (cmd, args) => {
    const r = spawnSync('/usr/bin/time', ['-f', '%e %M', cmd, ...args], { encoding: 'utf8', maxBuffer: 1 << 26 });
    const [seconds, kb] = r.stderr.trim().split('\n').at(-1).split(' ').map(Number);
    return { status: r.status, stdout: r.stdout, seconds, mb: kb / 1024 };
  };
  const ours = timed(join(root, 'build/native/tools/cli/lorvek-cli'), ['birlestir', '--sablon', join(dir, 'form.xlsx'),
    '--gonderenler', join(dir, 'gonderenler.csv'), '--cikti', join(out, 'birlesik.xlsx'),
    '--word', join(out, 'birlesik.docx'), replies]);
  if (ours.status !== 0) throw new Error('lorvek-cli birlestir failed');
  const summary = ours.stdout.trim().split('\n').at(-1);
  const profile = join(out, 'lo');
  const files = readdirSync(replies).map((f) => join(replies, f));
  const peer = timed('soffice', ['--headless', `-env:UserInstallation=file://${profile}`, '--convert-to', 'csv',
    '--outdir', join(out, 'csv'), ...files]);
  console.log(`merge of ${files.length} replies (xlsx, xls, ods, csv), 200 senders: ${summary}`);
  console.log('| | wall s | peak MB |');
  console.log('|---|---|---|');
  console.log(`| lorvek-cli birlestir (read, analyse, identify, merge, write xlsx + docx) | ${ours.seconds.toFixed(2)} | ${ours.mb.toFixed(0)} |`);
  console.log(`| LibreOffice headless, only opening each reply (to CSV) | ${peer.seconds.toFixed(2)} | ${peer.mb.toFixed(0)} |`);
  console.log(`lorvek-cli takes ${(ours.seconds / peer.seconds).toFixed(2)}× the peer's time`);
} finally {
  rmSync(out, { recursive: true, force: true });
}
