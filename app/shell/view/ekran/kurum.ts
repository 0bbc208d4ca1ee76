// The institution box: at the top of the cards screen until a name is
// stored, then inside the advanced section.
import { okulListesiAlani } from "../gonderen/okul_listesi_alani";
import { dugme, el, kutu } from "../ortak/dom";
import { sonucuGoster, type Uygulama } from "../uygulama";

const ILK_KURULUM = "İlk kurulum: kurumunuzun ya da biriminizin adını bir kez kaydedin.";

function alan(id: string, etiket: string, deger: string, yer: string): HTMLLabelElement {
  const girdi = el("input", undefined, { id, type: "text", autocomplete: "off", placeholder: yer });
  girdi.value = deger;
  return kutu("label", { class: "alan" }, el("span", etiket), girdi);
}

function deger(id: string): string {
  return (document.getElementById(id) as HTMLInputElement | null)?.value ?? "";
}

/** The box with the fields `kAd`, `kKod`, `kIl`, `kIlce`. */
export function kurumKutusu(app: Uygulama): HTMLElement {
  const k = app.oturum.kurum();
  const kutuEl = kutu(
    "div",
    { id: "kurumKutusu", class: "kutu" },
    el("h3", "Kurum bilgileri"),
    k ? null : el("p", ILK_KURULUM, { class: "not" }),
    kutu(
      "div",
      { class: "alanlar" },
      alan("kAd", "Kurum / birim adı", k?.ad ?? "", "Kurum adınız"),
      alan("kKod", "Kurum kodu", k?.kod ?? "", "isteğe bağlı"),
      alan("kIl", "İl", k?.il ?? "", "isteğe bağlı"),
      alan("kIlce", "İlçe", k?.ilce ?? "", "isteğe bağlı"),
    ),
    dugme("Kurum bilgilerini kaydet", () => {
      const sonuc = app.oturum.kurumKaydet(deger("kAd"), deger("kKod"), deger("kIl"), deger("kIlce"));
      sonucuGoster(app, sonuc, () => app.render());
    }, { id: "kKaydet" }),
    okulListesiAlani(app),
  );
  return kutuEl;
}

/** The advanced section's summary of the stored institution: name (code) · province / district. */
export function kurumOzeti(app: Uygulama): string {
  const k = app.oturum.kurum();
  if (!k) return "";
  let text = k.ad;
  if (k.kod) text += ` (${k.kod})`;
  const yer = [k.il, k.ilce].filter(Boolean).join(" / ");
  if (yer) text += ` · ${yer}`;
  return text;
}
