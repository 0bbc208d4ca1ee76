#!/usr/bin/env node
// Checks that every C++ include of the core points down the layers: a folder
// may include its own files and those of the layers before it, never one
// after it. Run by make test; prints each offending include and exits 1.
import { readdirSync, readFileSync } from "node:fs";
import { join, relative } from "node:path";
import { fileURLToPath } from "node:url";

// Bottom to top. The later subsystems sit between the outputs and the
// workspace.
const LAYERS = ["lib", "app/metin", "app/okuma", "app/analiz", "app/gonderen", "app/denetim",
  "app/birlestirme", "app/cikti", "app/sablon", "app/kural", "app/pdf", "app/tarama",
  "app/takip", "app/workspace", "app/shell"];

const root = fileURLToPath(new URL("..", import.meta.url));

function layerOf(path) {
  let best = -1;
  LAYERS.forEach((layer, i) => {
    if (path === layer || path.startsWith(layer + "/")) best = i;
  });
  return best;
}

function* sources(dir) {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) yield* sources(path);
    else if (/\.(c|cc|cpp|h|hpp)$/.test(entry.name)) yield path;
  }
}

const faults = [];
for (const top of ["lib", "app"]) {
  for (const file of sources(join(root, top))) {
    const own = relative(root, file);
    const ownLayer = layerOf(own);
    if (ownLayer < 0) {
      faults.push(`${own}: folder not in the layer order`);
      continue;
    }
    const lines = readFileSync(file, "utf8").split("\n");
    lines.forEach((line, i) => {
      const m = /^\s*#\s*include\s+"([^"]+)"/.exec(line);
      if (!m) return;
      const target = m[1];
      const targetLayer = layerOf(target);
      if (targetLayer < 0) {
        if (/^(app|lib|tools|tests|launcher)\//.test(target)) faults.push(`${own}:${i + 1}: ${target} is outside the core's layers`);
        return;
      }
      if (targetLayer > ownLayer) {
        faults.push(`${own}:${i + 1}: ${LAYERS[ownLayer]} includes ${target} of the higher layer ${LAYERS[targetLayer]}`);
      }
    });
  }
}

if (faults.length) {
  console.error(faults.join("\n"));
  console.error(`${faults.length} include(s) point up the layers (order: ${LAYERS.join(" → ")})`);
  process.exit(1);
}
