// "Düzeltme isteği": the fields of the letter and the units to write to.
// The check runs once as the dialog opens and the core keeps it for the
// dialog's actions; nothing is sent from here.
import { dugme, el, kutu } from "../ortak/dom";
import { msg } from "../ortak/mesaj";
import type { Uygulama } from "../uygulama";
import type { DuzeltmeAyari, DuzeltmeGorunumu } from "./drv_kural";
import { alicilarCiz, tumunuKopyala, zipIndir, type DuzeltmeBaglami } from "./duzeltme_alicilari";

const PENCERE = "duzeltmePenceresi";
const YER_TUTUCULAR = "({okul} {form} {sonTarih} {kurum} {sayi} {hatalar} doldurulur)";
const WHATSAPP_NOTU =
  "“WhatsApp” düğmesi WhatsApp'ın web sayfasını (wa.me) bu metinle yeni bir pencerede açar; mesajı orada siz gönderirsiniz.";

function aciklama(br: string): string {
  return "Hatalı her " + br + " için kendi hatalarını sayan hazır bir metin hazırlanır. Metni kopyalayıp e-posta, " +
    "WhatsApp ya da belge yönetim sistemiyle siz gönderirsiniz; uygulama hiçbir şey göndermez ve hiçbir veri " +
    "bilgisayarınızdan çıkmaz. Her birimin hata listesini Excel dosyası olarak ekleyebilirsiniz.";
}

function alan(baslik: string, girdi: HTMLElement): HTMLElement {
  return kutu("label", { class: "alan" }, el("span", baslik), girdi);
}

function girdi(id: string, tur: string, deger: string): HTMLInputElement {
  const g = el("input", undefined, { id, type: tur, autocomplete: "off" });
  g.value = deger;
  return g;
}

/** Opens the dialog for the open form. */
export function duzeltmeAc(app: Uygulama): void {
  const kural = app.oturum.kural;
  const acilis = kural.duzeltmeAc();
  if ("hata" in acilis) {
    msg(acilis.hata, "hata");
    return;
  }
  // The check may have read the workbook's rules afresh.
  app.kaydet();
  document.getElementById(PENCERE)?.remove();
  const a = acilis.ayar;
  const form = girdi("duzForm", "text", a.form);
  const sonTarih = girdi("duzSonTarih", "date", a.sonTarih);
  const kurum = girdi("duzKurum", "text", a.kurum);
  const aykiri = el("input", undefined, { id: "duzAykiri", type: "checkbox" });
  aykiri.checked = a.aykiriDa;
  const sablon = el("textarea", undefined, { id: "duzSablon", rows: "8" });
  sablon.value = a.sablon;
  const sayim = el("span", undefined, { id: "duzSayim" });
  const alicilar = el("div", undefined, { id: "duzAlicilar" });
  const durum = el("p", undefined, { id: "duzDurum", class: "durum", role: "status" });

  const ayar = (): DuzeltmeAyari =>
    ({ form: form.value, sonTarih: sonTarih.value, kurum: kurum.value, sablon: sablon.value, aykiriDa: aykiri.checked });
  const baglam: DuzeltmeBaglami = {
    app, ayar, br: acilis.br,
    durum: (metin, hata = false) => {
      durum.textContent = metin;
      durum.classList.toggle("hata", hata);
    },
  };
  let gorunum: DuzeltmeGorunumu = { alicilar: [], sayim: "", bos: "", tumu: "" };
  const tumu = dugme("Tümünü tek metin olarak kopyala", () => void tumunuKopyala(baglam, gorunum), { id: "duzTumu" });
  const zip = dugme("Her " + acilis.br + "e ayrı Excel (ZIP)", () => zipIndir(baglam, gorunum), { id: "duzZip" });
  const ciz = (): void => {
    const g = kural.duzeltmeGorunumu(ayar());
    if ("hata" in g) {
      baglam.durum("Hata: " + g.hata, true);
      return;
    }
    gorunum = g;
    sayim.textContent = g.sayim;
    alicilar.replaceChildren(alicilarCiz(baglam, g));
    tumu.disabled = zip.disabled = g.alicilar.length === 0;
  };
  // The letter and the tick are kept at once (the letter only when not the default).
  const sakla = (): void => {
    const sonuc = kural.duzeltmeAyarSakla(ayar());
    if (sonuc && "hata" in sonuc) baglam.durum("Hata: " + sonuc.hata, true);
    else app.kaydet();
    ciz();
  };
  for (const g of [form, sonTarih, kurum]) g.addEventListener("change", ciz);
  sablon.addEventListener("change", sakla);
  aykiri.addEventListener("change", sakla);

  const p = kutu("div", { class: "pencere", role: "dialog", "aria-label": "Düzeltme isteği", id: PENCERE });
  // The log shows the actions recorded while the dialog was open.
  const kapat = (): void => {
    kural.duzeltmeKapat();
    p.remove();
    app.render();
  };
  p.append(
    el("h3", "Düzeltme isteği"),
    el("p", aciklama(acilis.br), { class: "not" }),
    el("p", WHATSAPP_NOTU, { class: "not", id: "duzWhatsappNotu" }),
    kutu("div", { class: "alanlar" }, alan("Form / konu", form), alan("Son tarih", sonTarih), alan("İmza / kurum", kurum)),
    kutu("label", { class: "secenek" }, aykiri, " Aykırı değerleri de “lütfen kontrol edin” olarak ekle"),
    alan("Mesaj şablonu", sablon),
    kutu("p", { class: "not" }, YER_TUTUCULAR, " ", dugme("Varsayılan şablon", () => {
      sablon.value = acilis.varsayilan;
      sakla();
    }, { id: "duzVarsayilan" })),
    kutu("h4", null, "Alıcılar ", sayim),
    alicilar,
    kutu("div", { class: "dugmeler" }, tumu, " ", zip),
    durum,
    dugme("Kapat", kapat, { id: "duzeltmeKapat" }),
  );
  document.body.append(p);
  ciz();
}
