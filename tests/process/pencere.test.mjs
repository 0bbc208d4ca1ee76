// The watchdog against a real application window: Debian's Chromium under
// Xvfb, opened by the launcher; closing it ends the launcher.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { join } from "node:path";
import {
  ILK_PORT, PORTLAR, baslat, bekle, dosyaOku, durdur, kilitSahibi, kimlik, lorvekDeneme,
  lorvekVerisi, olana, veriKlasoru,
} from "./surecler.mjs";

/** Starts Xvfb on a free display; resolves with the display name and a stop. */
async function sanalEkran() {
  const xvfb = spawn("Xvfb", ["-displayfd", "1", "-screen", "0", "1400x1000x24", "-nolisten", "tcp"],
    { stdio: ["ignore", "pipe", "ignore"] });
  const numara = await new Promise((resolve, reject) => {
    xvfb.stdout.once("data", (d) => resolve(String(d).trim()));
    xvfb.once("exit", () => reject(new Error("Xvfb başlamadı")));
  });
  return { ekran: `:${numara}`, kapat: () => xvfb.kill() };
}

test("closing the application window ends the launcher within 10 s", { timeout: 60000 }, async (t) => {
  const { ekran, kapat } = await sanalEkran();
  t.after(kapat);
  const xdg = veriKlasoru();
  const profil = join(lorvekVerisi(xdg), "Profil");
  const baslatici = baslat(lorvekDeneme, ["--portlar", PORTLAR], {
    ortam: { XDG_DATA_HOME: xdg, DISPLAY: ekran },
    stdio: "ignore",
  });
  t.after(() => durdur(baslatici));

  await olana(async () => (await kimlik(ILK_PORT)) !== null, 10000, "sunucu");
  assert.match(dosyaOku(join(lorvekVerisi(xdg), "baslatici.log")), /tarayıcı: \/.*chromium/);
  await olana(() => kilitSahibi(profil) !== null, 20000, "Chromium penceresi");
  const tarayici = kilitSahibi(profil);
  t.after(() => {
    try {
      process.kill(tarayici, "SIGKILL");
    } catch {
      // already closed
    }
  });

  // While the window is open the launcher stays.
  await bekle(11000);
  assert.equal(baslatici.surec.exitCode, null);

  process.kill(tarayici, "SIGTERM");
  const kapandi = Date.now();
  const { kod } = await baslatici.bitis;
  const gecen = Date.now() - kapandi;
  assert.equal(kod, 0);
  assert.ok(gecen <= 12000, `launcher ended ${gecen} ms after the window`);
  assert.match(dosyaOku(join(lorvekVerisi(xdg), "baslatici.log")), /çıkış\n$/);
});
