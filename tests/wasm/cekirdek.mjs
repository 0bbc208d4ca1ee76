// The core's WebAssembly build and a view module of the page, bundled on
// the fly with what it imports, for the Node tests.
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";
import * as esbuild from "esbuild";

/** The core module; LORVEK_CORE points at another build's core. */
export async function cekirdek() {
  const yol = process.env.LORVEK_CORE ?? fileURLToPath(new URL("../../build/wasm/app/shell/lorvek-core.js", import.meta.url));
  return createRequire(import.meta.url)(yol)();
}

/** A view module by its path under app/shell/view ("drv.ts", "alim/drv_zip.ts"). */
export async function gorunumModulu(ad) {
  const out = await esbuild.build({
    entryPoints: [fileURLToPath(new URL(`../../app/shell/view/${ad}`, import.meta.url))],
    bundle: true,
    format: "esm",
    write: false,
    logLevel: "silent",
  });
  return import(`data:text/javascript;base64,${Buffer.from(out.outputFiles[0].text).toString("base64")}`);
}
