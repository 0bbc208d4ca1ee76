// The batch of generated replies the merge benches share: 500 replies of
// 52 × 15 cells, a quarter each .xlsx, .xls, .ods and .csv (the .xls and .ods
// made by LibreOffice), a blank form and 200 senders; made once under
// build/bench/birlestir.
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, rmSync, unlinkSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const root = new URL('../../', import.meta.url).pathname;

export function hazirla() {
  const dir = join(root, 'build/bench/birlestir');
  const replies = join(dir, 'cevaplar');
  const ready = join(dir, 'hazir');
  const soffice = (args, profile) => {
    const r = spawnSync('soffice', ['--headless', `-env:UserInstallation=file://${profile}`, ...args],
      { encoding: 'utf8', timeout: 1800000 });
    if (r.status !== 0) throw new Error(r.stderr);
  };

  if (!existsSync(ready)) {
    rmSync(dir, { recursive: true, force: true });
    execFileSync(join(root, 'build/native/bench/birlestir_uret'), [dir]);
    const profile = mkdtempSync(join(tmpdir(), 'lorvek-lo-'));
    for (const [rest, kind] of [[1, 'xls'], [2, 'ods']]) {
      const files = readdirSync(replies).filter((f) => f.endsWith('.xlsx') && Number(f.slice(6, 9)) % 4 === rest)
        .map((f) => join(replies, f));
      soffice(['--convert-to', kind, '--outdir', replies, ...files], profile);
      for (const f of files) unlinkSync(f);
    }
    rmSync(profile, { recursive: true, force: true });
    execFileSync('touch', [ready]);
  }

  return { dir, replies };
}
