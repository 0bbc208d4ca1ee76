// Starting launchers, fake instances and browsers for the process tests.
import { spawn } from "node:child_process";
import { once } from "node:events";
import http from "node:http";
import { mkdtempSync, readFileSync, readlinkSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

const kok = fileURLToPath(new URL("../../", import.meta.url));
export const lorvek = join(kok, "build/native/launcher/lorvek");
export const lorvekDeneme = join(kok, "build/native/launcher/lorvek-deneme");
export const lorvekExe = join(kok, "build/win/launcher/lorvek.exe");
export const sahteTarayiciKlasoru = join(kok, "tests/process/sahte-tarayici");

// Test-only ports, away from the shipped ones.
export const ILK_PORT = 47491;
export const PORTLAR = `${ILK_PORT}-${ILK_PORT + 4}`;

export const bekle = (ms) => new Promise((r) => setTimeout(r, ms));

/** A fresh data folder (XDG_DATA_HOME) for one test. */
export function veriKlasoru() {
  return mkdtempSync(join(tmpdir(), "lorvek-surec-"));
}

export function lorvekVerisi(xdg) {
  return join(xdg, "Saymira/Lorvek");
}

/** Starts a program; resolves its exit through `bitis`. */
export function baslat(program, args, { ortam = {}, stdio = "pipe" } = {}) {
  const surec = spawn(program, args, { env: { ...process.env, ...ortam }, stdio });
  let cikti = "";
  surec.stdout?.on("data", (d) => (cikti += d));
  surec.stderr?.on("data", (d) => (cikti += d));
  const bitis = new Promise((resolve) => surec.once("exit", (kod, sinyal) => resolve({ kod, sinyal })));
  return { surec, bitis, cikti: () => cikti };
}

/** Waits for `kosul` to hold, polling; fails after `ms`. */
export async function olana(kosul, ms, ne) {
  const son = Date.now() + ms;
  while (Date.now() < son) {
    if (await kosul()) return;
    await bekle(100);
  }
  throw new Error(`beklenen olmadı: ${ne}`);
}

/** A request on 127.0.0.1; { durum, govde } or null when nothing answers. */
export function iste(port, yol, { method = "GET", headers = {} } = {}) {
  return new Promise((resolve) => {
    const istek = http.request(
      { host: "127.0.0.1", port, path: yol, method, headers, timeout: 2000, agent: false },
      (yanit) => {
        let govde = "";
        yanit.setEncoding("utf8");
        yanit.on("data", (d) => (govde += d));
        yanit.on("end", () => resolve({ durum: yanit.statusCode, govde }));
        yanit.on("error", () => resolve(null));
      },
    );
    istek.on("timeout", () => istek.destroy());
    istek.on("error", () => resolve(null));
    istek.end();
  });
}

export async function kimlik(port) {
  const y = await iste(port, "/__lv_ping");
  return y?.govde ?? null;
}

/** The pid in a Chromium-style SingletonLock, or null. */
export function kilitSahibi(profil) {
  const kilit = join(profil, "SingletonLock");
  try {
    return Number(readlinkSync(kilit).split("-").pop());
  } catch {
    return null;
  }
}

export function dosyaOku(yol) {
  return existsSync(yol) ? readFileSync(yol, "utf8") : "";
}

/** Ends a process if it still runs. */
export async function durdur(p) {
  if (p.surec.exitCode === null && p.surec.signalCode === null) {
    p.surec.kill("SIGKILL");
    await once(p.surec, "exit").catch(() => {});
  }
}
