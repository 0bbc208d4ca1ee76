// The Windows launcher's self-check under Wine: every live check passes.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { baslat, lorvekExe } from "./surecler.mjs";

const wine = "/usr/lib/wine/wine64";
const onEk = fileURLToPath(new URL("../../build/wine-prefix", import.meta.url));

test("lorvek.exe test passes its live checks under Wine", { timeout: 180000 }, async () => {
  mkdirSync(onEk, { recursive: true });
  const denetim = baslat(wine, [lorvekExe, "test"], {
    ortam: { WINEPREFIX: onEk, WINEDEBUG: "-all", WINEDLLOVERRIDES: "mscoree,mshtml=" },
  });
  await denetim.bitis;
  const rapor = denetim.cikti();
  assert.match(rapor, /^Lorvek 1\.7\.7 – kendini deneme \(\d{2}\.\d{2}\.\d{4} /m);
  for (const canli of [
    /^TAMAM \/__lv_ping → lorvek-1\.7\.7\+\d{8}-[0-9a-z]+$/m,
    /^TAMAM yapı anahtarı \(index\.html etiketi\): \d{8}-[0-9a-z]+$/m,
    /^TAMAM \/ \(uygulama\) 200$/m,
    /^TAMAM \/gizlilik\.html 200$/m,
    /^TAMAM \/sw\.js 200$/m,
    /^TAMAM olmayan dosya → 404$/m,
    /^TAMAM veri klasörü C:\\.*\\Saymira\\Lorvek$/m,
    /^TAMAM yerel adres 127\.0\.0\.1:47391-47395/m,
  ]) {
    assert.match(rapor, canli);
  }
  assert.match(rapor, /^SONUÇ: /m);
});
