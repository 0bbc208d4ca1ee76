// Which messages read as errors: the word rule of the message line, checked
// on the view module itself (bundled on the fly, no browser needed).
import { test } from "node:test";
import assert from "node:assert/strict";
import { fileURLToPath } from "node:url";
import * as esbuild from "esbuild";

async function modul(path) {
  const out = await esbuild.build({
    entryPoints: [fileURLToPath(new URL(path, import.meta.url))],
    bundle: true,
    format: "esm",
    write: false,
    logLevel: "silent",
  });
  return import("data:text/javascript;base64," + Buffer.from(out.outputFiles[0].text).toString("base64"));
}

test("error words decide the style in any letter case; near misses stay success", async () => {
  const { hataMi } = await modul("../../app/shell/view/ortak/mesaj.ts");
  const durumlar = [
    ["Önce boş formu (şablonu) yükleyin.", false],
    ["Dosyaları ekleyin.", true],
    ["Sayfa bulunamadı", true],
    ["HATA: dosya bozuk", true],
    ["İŞLEM İPTAL EDİLDİ", true],
    ["Iptal edildi", true],
    ["Dosya AÇILAMADI.", true],
    ["Kurum adı gerekli", true],
    ["Kaydedildi.", false],
    ["Bu tür desteklenmiyor", true],
  ];
  for (const [metin, beklenen] of durumlar) assert.equal(hataMi(metin), beklenen, metin);
  assert.equal(hataMi("Form adını yazın.", "hata"), true);
});
