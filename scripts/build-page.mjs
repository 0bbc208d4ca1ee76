#!/usr/bin/env node
// Builds the page's file set: type-checks and bundles the view layer, inlines
// it with the core's script (WebAssembly inside) into one index.html, stamps
// the build label, and writes the other files of the set beside it. Files
// whose content did not change are left untouched, so the launcher that
// embeds them is not rebuilt for nothing.
import { createHash } from "node:crypto";
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync, existsSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";
import * as esbuild from "esbuild";
import { appIcons } from "./page-icons.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const pageDir = join(root, "app/shell/page");

const { values: args } = parseArgs({
  options: { core: { type: "string" }, out: { type: "string" } },
});
if (!args.core || !args.out) {
  console.error("usage: build-page.mjs --core lorvek-core.js --out DIR");
  process.exit(2);
}

function typeCheck() {
  execFileSync(join(root, "node_modules/.bin/tsc"), ["-p", join(root, "tsconfig.json")], {
    stdio: "inherit",
  });
}

async function bundleView() {
  const result = await esbuild.build({
    entryPoints: [join(root, "app/shell/view/main.ts")],
    bundle: true,
    format: "iife",
    target: "chrome100",
    minify: true,
    charset: "utf8",
    legalComments: "none",
    write: false,
    logLevel: "warning",
  });
  return result.outputFiles[0].text;
}

// An inline script ends at the first "</script"; "<\/script" means the same
// inside JavaScript strings, regular expressions and comments.
function inlineScript(code) {
  return code.replace(/<\/(script)/gi, "<\\/$1");
}

// Literal replacement: the inlined code holds "$" patterns that
// String.prototype.replace would interpret.
function fill(template, values) {
  let out = template;
  for (const [key, value] of Object.entries(values)) {
    const marker = `@${key}@`;
    if (out.split(marker).length !== 2) throw new Error(`index.html: ${marker} must occur once`);
    out = out.split(marker).join(value);
  }
  return out;
}

// "yapı " + day.month.year + "-" + a suffix taken from the page's content,
// so each different build gets its own label (and the launcher its identity).
function buildLabel(contentWithoutLabel) {
  const epoch = process.env.SOURCE_DATE_EPOCH;
  const when = epoch ? new Date(Number(epoch) * 1000) : new Date();
  const part = (n) => String(n).padStart(2, "0");
  const [d, m, y] = epoch
    ? [when.getUTCDate(), when.getUTCMonth() + 1, when.getUTCFullYear()]
    : [when.getDate(), when.getMonth() + 1, when.getFullYear()];
  const suffix = createHash("sha256").update(contentWithoutLabel).digest("hex").slice(0, 7);
  return `yapı ${part(d)}.${part(m)}.${y}-${suffix}`;
}

function writeIfChanged(path, content) {
  const bytes = Buffer.isBuffer(content) ? content : Buffer.from(content, "utf8");
  if (existsSync(path) && readFileSync(path).equals(bytes)) return false;
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, bytes);
  return true;
}

typeCheck();
const view = await bundleView();
const core = readFileSync(args.core, "utf8");
const template = readFileSync(join(pageDir, "index.html"), "utf8");
const page = fill(template, { CORE_JS: inlineScript(core), VIEW_JS: inlineScript(view) });
const index = fill(page, { YAPI_ETIKETI: buildLabel(page) });

const files = {
  "index.html": index,
  "gizlilik.html": readFileSync(join(pageDir, "gizlilik.html")),
  "manifest.webmanifest": readFileSync(join(pageDir, "manifest.webmanifest")),
  "sw.js": readFileSync(join(pageDir, "sw.js")),
  ...appIcons(),
};
let changed = 0;
for (const [name, content] of Object.entries(files)) {
  if (writeIfChanged(join(args.out, name), content)) changed++;
}
const size = Buffer.byteLength(index, "utf8");
console.log(`page: index.html ${size} bytes, ${changed} file(s) updated in ${args.out}`);
