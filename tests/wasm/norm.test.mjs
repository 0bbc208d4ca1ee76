// The core's WebAssembly build, loaded in Node exactly as the page inlines it.
import { test } from "node:test";
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";

const corePath = fileURLToPath(new URL("../../build/wasm/app/shell/lorvek-core.js", import.meta.url));
const createLorvekCore = createRequire(import.meta.url)(corePath);
const core = await createLorvekCore();

test("norm folds Turkish text the same way as natively", () => {
  const cases = [
    ["İLÇE ADI", "ilce adi"],
    ["ilçe adı", "ilce adi"],
    ["T.C. Kimlik No", "t c kimlik no"],
    ["Yüzde (%)", "yuzde %"],
    ["", ""],
  ];
  for (const [input, key] of cases) assert.equal(core.norm(input), key, input);
});

test("norm takes a long text in one call", () => {
  assert.equal(core.norm("X".repeat(1 << 20)), "x".repeat(1 << 20));
});
