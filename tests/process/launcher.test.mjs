// The Linux launcher as processes: instances, hand-over, shutdown route,
// self-check. Runs the test build on test-only ports with a fake browser.
import { test, afterEach } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { join } from "node:path";
import {
  ILK_PORT, PORTLAR, baslat, bekle, dosyaOku, durdur, iste, kilitSahibi, kimlik, lorvek,
  lorvekDeneme, lorvekVerisi, olana, sahteTarayiciKlasoru, veriKlasoru,
} from "./surecler.mjs";

// Every process a test starts, and every fake browser window, ends with it.
const acik = [];
const veriler = [];
afterEach(async () => {
  for (const p of acik.splice(0)) await durdur(p);
  // A window may still be starting: end every fake browser of this data folder.
  for (const xdg of veriler.splice(0)) spawnSync("pkill", ["-f", xdg]);
});

function deneme(args, xdg) {
  const p = baslat(lorvekDeneme, ["--portlar", PORTLAR, ...args], {
    ortam: { XDG_DATA_HOME: xdg, PATH: `${sahteTarayiciKlasoru}:${process.env.PATH}` },
  });
  acik.push(p);
  veriler.push(xdg);
  return p;
}

function tarayiciyiKapat(xdg) {
  const pid = kilitSahibi(join(lorvekVerisi(xdg), "Profil"));
  try {
    if (pid) process.kill(pid, "SIGTERM");
  } catch {
    // already gone
  }
}

const SURE = { timeout: 40000 };

const ESKI = ["--etiket", "yapı 01.01.2020-a"];

test("two starts give one server, and the launcher ends once its window has gone", SURE, async () => {
  const xdg = veriKlasoru();
  const ilk = deneme([], xdg);
  await olana(async () => (await kimlik(ILK_PORT)) !== null, 5000, "ilk sunucu");
  const ikinci = deneme([], xdg);
  assert.equal((await ikinci.bitis).kod, 0);
  assert.equal(await kimlik(ILK_PORT + 1), null, "no second server");

  const profil = join(lorvekVerisi(xdg), "Profil");
  const acilislar = () => dosyaOku(join(profil, "acilislar")).trim().split("\n");
  await olana(() => acilislar().length === 2, 5000, "iki pencere açılışı");
  for (const satir of acilislar()) assert.match(satir, new RegExp(`--app=http://127.0.0.1:${ILK_PORT}/`));
  assert.match(dosyaOku(join(profil, "Default/Preferences")), /prompt_for_download/);

  await olana(() => kilitSahibi(profil) !== null, 5000, "pencere");
  await bekle(5500); // the watchdog has seen the window
  tarayiciyiKapat(xdg);
  const t0 = Date.now();
  assert.equal((await ilk.bitis).kod, 0);
  assert.ok(Date.now() - t0 <= 11000, `ended ${Date.now() - t0} ms after the window`);
  const gunluk = dosyaOku(join(lorvekVerisi(xdg), "baslatici.log"));
  assert.match(gunluk, /^\[\d+\] \d{4}\/\d{2}\/\d{2} \d{2}:\d{2}:\d{2} tarayıcı: \//m);
  assert.match(gunluk, new RegExp(`sunucu: ${ILK_PORT}\\n`));
  assert.match(gunluk, /çıkış\n$/);
});

test("an older build is replaced on its own port; a newer one is kept", SURE, async () => {
  const xdg = veriKlasoru();
  const eski = deneme(ESKI, xdg);
  await olana(async () => (await kimlik(ILK_PORT)) === "lorvek-1.7.7+20200101-a", 5000, "eski");
  const yeni = deneme([], xdg);
  assert.equal((await eski.bitis).kod, 0);
  await olana(async () => /^lorvek-1\.7\.7\+2\d{7}-[0-9a-z]+$/.test((await kimlik(ILK_PORT)) ?? "")
    && (await kimlik(ILK_PORT)) !== "lorvek-1.7.7+20200101-a", 8000, "yeni sunucu aynı portta");
  assert.match(dosyaOku(join(lorvekVerisi(xdg), "baslatici.log")),
    new RegExp(`eski derleme çalışıyor, kapatılıyor: ${ILK_PORT}\\n`));

  // An older start now hands over to the newer instance and leaves it running.
  const dahaEski = deneme(ESKI, xdg);
  assert.equal((await dahaEski.bitis).kod, 0);
  assert.equal(yeni.surec.exitCode, null);
});

test("an older instance that ignores the shutdown request is forced to close", SURE, async () => {
  const xdg = veriKlasoru();
  const inatci = baslat(process.execPath, ["-e", `
    require("node:http").createServer((q, r) => r.end("lorvek-1.6.0"))
      .listen(${ILK_PORT}, "127.0.0.1", () => console.log("hazır"));`]);
  acik.push(inatci);
  await olana(() => inatci.cikti().includes("hazır"), 5000, "inatçı sunucu");
  const yeni = deneme([], xdg);
  const { sinyal } = await inatci.bitis;
  assert.equal(sinyal, "SIGKILL");
  await olana(async () => (await kimlik(ILK_PORT))?.startsWith("lorvek-1.7.7+"), 8000, "devralma");
});

test("the shutdown route refuses every request but the launcher's own", SURE, async () => {
  const sunucu = deneme(["sunucu"], veriKlasoru());
  await olana(() => sunucu.cikti().includes(`sunucu: http://127.0.0.1:${ILK_PORT}/`), 5000, "sunucu");
  const kapat = "/__lv_kapat";
  for (const [ne, secenek] of [
    ["GET", { headers: { "X-LV-Kapat": "1" } }],
    ["no header", { method: "POST" }],
    ["true", { method: "POST", headers: { "X-LV-Kapat": "true" } }],
    ["foreign host", { method: "POST", headers: { "X-LV-Kapat": "1", Host: "kotu.example" } }],
  ]) {
    assert.deepEqual(await iste(ILK_PORT, kapat, secenek), { durum: 403, govde: "yasak\n" }, ne);
  }
  assert.equal(sunucu.surec.exitCode, null);
  const t0 = Date.now();
  const y = await iste(ILK_PORT, kapat, { method: "POST", headers: { "X-LV-Kapat": "1" } });
  assert.deepEqual(y, { durum: 200, govde: "kapaniyor" });
  assert.equal((await sunucu.bitis).kod, 0);
  const gecen = Date.now() - t0;
  assert.ok(gecen >= 250 && gecen < 2000, `ended after ${gecen} ms`);
});

test("the self-check writes its report and every live check passes", SURE, async () => {
  const xdg = veriKlasoru();
  const rapor = join(lorvekVerisi(xdg), "test-sonuc.txt");
  for (let tur = 0; tur < 2; tur++) {
    const denetim = baslat(lorvek, ["TEST"], { ortam: { XDG_DATA_HOME: xdg } });
    await denetim.bitis;
    const metin = denetim.cikti();
    assert.equal(dosyaOku(rapor), metin, "the file holds exactly this run's report");
    for (const canli of ["/__lv_ping → lorvek-1.7.7+", "yapı anahtarı", "/ (uygulama) 200",
      "/gizlilik.html 200", "/sw.js 200", "olmayan dosya → 404", "veri klasörü",
      "gömülü dosya index.html", "index.html <title> v1.7.7"]) {
      assert.match(metin, new RegExp(`^TAMAM ${canli.replace(/[.+()/]/g, "\\$&")}`, "m"), canli);
    }
  }
});

test("--help prints the usage and ends without a window, a log or a server", SURE, async () => {
  const xdg = veriKlasoru();
  for (const arguman of ["--help", "-h"]) {
    const yardim = deneme([arguman], xdg);
    const { kod } = await yardim.bitis;
    assert.equal(kod, 0);
    assert.match(yardim.cikti(), /^Kullanım: lorvek .*\n[\s\S]*--help, -h[\s\S]*\n$/);
    assert.equal(kilitSahibi(join(lorvekVerisi(xdg), "Profil")), null, "no browser window");
    assert.equal(await kimlik(ILK_PORT), null, "no server");
  }
});
