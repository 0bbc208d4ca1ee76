// Bringing files into the open form: picked files, a picked folder, or
// files and folder trees dropped on the page. Archives and folders are
// opened by the core; the files then go in one by one, the page painting
// the count between them, and the batch ends with its summary.
import { el, kutu } from "../ortak/dom";
import type { Hata } from "../drv";
import { msg } from "../ortak/mesaj";
import type { Uygulama } from "../uygulama";

/** A file with its path below the picked or dropped root ("Okul A/cevap.xlsx"). */
interface Girdi {
  yol: string;
  dosya: File;
}

const KABUL = ".xlsx,.xlsm,.xls,.ods,.docx,.doc,.csv,.zip";

let suruyor = false;

function utcTarih(ms: number): string {
  return new Date(ms).toISOString().slice(0, 10);
}

function sonrakiKare(): Promise<void> {
  return new Promise((resolve) => window.setTimeout(resolve, 0));
}

function hataMi(x: unknown): x is Hata {
  return typeof x === "object" && x !== null && "hata" in x;
}

/** Adds the given files to the open form; one batch at a time. */
export async function topluEkle(app: Uygulama, girdiler: Girdi[]): Promise<void> {
  if (suruyor) {
    msg("Önceki dosyalar hâlâ ekleniyor; bitince yeniden deneyin.");
    return;
  }
  if (girdiler.length === 0) return;
  const basla = app.oturum.dosya.alimBasla();
  if (hataMi(basla)) {
    msg(basla.hata, "hata");
    return;
  }
  suruyor = true;
  // A formless request tracks replies of any type.
  const herTur = app.oturum.formOzeti()?.formsuz === true;
  const ilerleme = document.getElementById("alimIlerleme");
  let islenen = 0;
  const atlananlar: string[] = [];
  try {
    for (const g of girdiler) {
      const bytes = new Uint8Array(await g.dosya.arrayBuffer());
      const acilan = app.drv.zip.topluAc([{ yol: g.yol, bytes, tarih: utcTarih(g.dosya.lastModified) }], herTur);
      if (hataMi(acilan)) {
        atlananlar.push(`${g.yol}: ${acilan.hata}`);
        continue;
      }
      atlananlar.push(...acilan.atlananlar);
      for (const d of acilan.dosyalar) {
        const sonuc = app.oturum.dosya.alimEkle(d.ad, d.bytes, d.tarih ?? null);
        if (hataMi(sonuc)) atlananlar.push(`${d.ad}: ${sonuc.hata}`);
        // A simple merge's first file that could not be its blank form was not added.
        else if (sonuc.durum === "") atlananlar.push(sonuc.satir);
        islenen++;
        if (ilerleme) ilerleme.textContent = `${islenen} dosya işlendi…`;
        await sonrakiKare();
      }
    }
  } finally {
    const son = app.oturum.dosya.alimBitir(atlananlar.length);
    suruyor = false;
    app.kaydet();
    app.render();
    const atlandi = atlananlar.length
      ? ` ${atlananlar.length} dosya atlandı: ${atlananlar.slice(0, 3).join("; ")}${atlananlar.length > 3 ? " …" : ""}`
      : "";
    if (hataMi(son)) msg(son.hata, "hata");
    else msg(`${son.ozet}${atlandi}${son.birim ? ` ${son.birim}` : ""}`);
  }
}

function klasorYolu(dosya: File): string {
  // A picked folder names its files "Top/Okul A/x.xlsx": the top folder is not a sender's.
  const yol = (dosya as File & { webkitRelativePath?: string }).webkitRelativePath || dosya.name;
  const ilk = yol.indexOf("/");
  return ilk >= 0 ? yol.slice(ilk + 1) : yol;
}

// A dropped folder tree, walked with the entries API (batches of 100).
async function agacOku(giris: FileSystemEntry, cikti: Girdi[]): Promise<void> {
  if (giris.isFile) {
    const dosya = await new Promise<File>((resolve, reject) => (giris as FileSystemFileEntry).file(resolve, reject));
    cikti.push({ yol: giris.fullPath.replace(/^\/+/, ""), dosya });
    return;
  }
  const okuyucu = (giris as FileSystemDirectoryEntry).createReader();
  for (;;) {
    const parti = await new Promise<FileSystemEntry[]>((resolve, reject) => okuyucu.readEntries(resolve, reject));
    if (parti.length === 0) return;
    for (const alt of parti) await agacOku(alt, cikti);
  }
}

async function birakilanlar(veri: DataTransfer): Promise<Girdi[]> {
  const girisler = [...veri.items].map((i) => i.webkitGetAsEntry?.()).filter((g): g is FileSystemEntry => !!g);
  if (girisler.length === 0) return [...veri.files].map((dosya) => ({ yol: dosya.name, dosya }));
  const cikti: Girdi[] = [];
  for (const g of girisler) await agacOku(g, cikti);
  return cikti;
}

/** The intake controls of section 2: pickers, the drop area and the progress line. */
export function dosyaAlimiCiz(app: Uygulama, formsuz: boolean): HTMLElement {
  const dosyalar = el("input", undefined, formsuz ? { id: "dosyaSec", type: "file", multiple: "" } : { id: "dosyaSec", type: "file", multiple: "", accept: KABUL });
  dosyalar.addEventListener("change", () => {
    const secilen = [...(dosyalar.files ?? [])].map((dosya) => ({ yol: dosya.name, dosya }));
    dosyalar.value = "";
    void topluEkle(app, secilen);
  });
  const klasor = el("input", undefined, { id: "klasorSec", type: "file", multiple: "", webkitdirectory: "" });
  klasor.addEventListener("change", () => {
    const secilen = [...(klasor.files ?? [])].map((dosya) => ({ yol: klasorYolu(dosya), dosya }));
    klasor.value = "";
    void topluEkle(app, secilen);
  });
  const alan = kutu(
    "div",
    { id: "birakmaAlani", class: "birakma-alani" },
    el("p", "Gelen dosyaları (Excel, Word, CSV, ZIP ya da klasör) buraya bırakın ya da seçin."),
    kutu("label", { class: "alan" }, el("span", "Dosyalar"), dosyalar),
    kutu("label", { class: "alan" }, el("span", "Klasör"), klasor),
    el("p", "", { id: "alimIlerleme", role: "status", class: "not" }),
  );
  alan.addEventListener("dragover", (e) => {
    e.preventDefault();
    alan.classList.add("uzerinde");
  });
  alan.addEventListener("dragleave", () => alan.classList.remove("uzerinde"));
  alan.addEventListener("drop", (e) => {
    e.preventDefault();
    alan.classList.remove("uzerinde");
    if (e.dataTransfer) void birakilanlar(e.dataTransfer).then((g) => topluEkle(app, g));
  });
  return alan;
}
