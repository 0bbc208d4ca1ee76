// Ready-made blank forms in step 1: the grouped chooser, "Bu formu kullan",
// the plain download meant for senders and the editor's toggle. The choice,
// the editor's copy and its name field live here so that redraws keep them.
import { dugme, el, kutu } from "../ortak/dom";
import type { HazirForm } from "./drv_hazir";
import { hazirDuzenleyici } from "./hazir_duzenleyici";
import { dosyaIndir } from "../ortak/indir";
import { msg } from "../ortak/mesaj";
import { sonucuGoster, type Uygulama } from "../uygulama";

const XLSX = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

/** The chosen form's key ("" for none). */
let seciliAnahtar = "";
/** The editor's copy of the chosen form; null until it is changed. */
let kopya: HazirForm | null = null;
let duzenleyiciAcik = false;
/** "Şablon adı" as typed; null shows the form's own name. */
let sablonAdi: string | null = null;

// Own forms and built-in ones could share an id only in a hand-made record;
// the key keeps them apart.
function anahtar(f: HazirForm): string {
  return `${f.kendi ? "k" : "y"}:${f.id}`;
}

function sec(yeni: string): void {
  seciliAnahtar = yeni;
  kopya = null;
  sablonAdi = null;
  if (yeni === "") duzenleyiciAcik = false;
}

function secici(app: Uygulama, liste: readonly HazirForm[]): HTMLSelectElement {
  const s = el("select", undefined, { id: "hazirSec", "aria-label": "Hazır form" });
  s.append(el("option", "— Form seçin —", { value: "" }));
  // The core gives each group's forms together, in the order to show.
  let grup: HTMLOptGroupElement | null = null;
  for (const f of liste) {
    if (!grup || grup.label !== f.grup) {
      grup = el("optgroup", undefined, { label: f.grup });
      s.append(grup);
    }
    grup.append(el("option", f.ad, { value: anahtar(f) }));
  }
  s.value = seciliAnahtar;
  s.addEventListener("change", () => {
    sec(s.value);
    app.render();
  });
  return s;
}

function indir(app: Uygulama, form: HazirForm | null): void {
  const sonuc = app.oturum.hazir.indir(form);
  if ("hata" in sonuc) {
    msg(sonuc.hata, "hata");
    return;
  }
  // Blank forms go to senders as they are: the plain download, never the
  // common step that adds the tracking sheets.
  dosyaIndir(sonuc.bytes, sonuc.ad, XLSX);
  msg(`${sonuc.ad} indirildi.`);
}

export function hazirFormBolumu(app: Uygulama): HTMLElement {
  const liste = app.oturum.hazir.liste();
  const secili = liste.find((f) => anahtar(f) === seciliAnahtar) ?? null;
  // A chosen form that went away (deleted, another workspace) is no choice.
  if (!secili) sec("");
  const form = (): HazirForm | null => kopya ?? secili;

  const duzenle = dugme(duzenleyiciAcik ? "Kapat" : "Aç ve düzenle", () => {
    duzenleyiciAcik = !duzenleyiciAcik;
    app.render();
  }, { id: "hazirDuzenle" });
  duzenle.disabled = !secili;
  const yer = kutu("div", { id: "hazirFormlar", class: "kutu" },
    el("p", "Boş formunuz yoksa hazır bir form seçin:"),
    kutu("div", { class: "dosya-araclari" },
      secici(app, liste),
      dugme("Bu formu kullan", () => sonucuGoster(app, app.oturum.hazir.kullan(form()), () => app.render()),
        { id: "hazirKullan", class: "ana" }),
      dugme("Boş formu indir (göndermek için)", () => indir(app, form()), { id: "hazirIndir" }),
      duzenle));
  if (secili && duzenleyiciAcik) {
    yer.append(hazirDuzenleyici(app, {
      form: kopya ?? structuredClone(secili),
      kendi: secili.kendi ? secili.id : null,
      sablonAdi: sablonAdi ?? secili.ad,
      degisti: (yeni, ciz) => {
        kopya = yeni;
        if (ciz) app.render();
      },
      adDegisti: (ad) => {
        sablonAdi = ad;
      },
      silindi: () => sec(""),
    }));
  }
  return yer;
}
