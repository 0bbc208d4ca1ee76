// Starts the native launcher and Debian's Chromium for browser tests.
import { spawn } from "node:child_process";
import { once } from "node:events";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const launcherPath = fileURLToPath(new URL("../../build/native/launcher/lorvek", import.meta.url));

/** Starts the launcher; resolves with its page address and a stop function. */
export async function startLauncher() {
  const proc = spawn(launcherPath, ["sunucu"], { stdio: ["ignore", "pipe", "inherit"] });
  let output = "";
  const address = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("launcher printed no address")), 15000);
    proc.stdout.on("data", (chunk) => {
      output += chunk;
      const found = output.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (found) {
        clearTimeout(timer);
        resolve(found[0]);
      }
    });
    proc.once("exit", (code) => reject(new Error(`launcher exited with ${code}`)));
  });
  return {
    address,
    async stop() {
      if (proc.exitCode !== null) return;
      proc.kill("SIGTERM");
      await once(proc, "exit");
    },
  };
}

/** Headless Chromium with a fresh profile and no outside connections. */
export async function startBrowser() {
  const profile = mkdtempSync(join(tmpdir(), "lorvek-e2e-"));
  const browser = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: [
      "--no-sandbox",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  });
  return {
    context: browser,
    async close() {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
