// The start screen's working-mode choice: institution mode (with a sender
// list) or simple merge; in simple mode "Yeni birleştirme başlat".
import { dugme, el, kutu } from "../ortak/dom";
import type { CalismaModu } from "../gonderen/drv_gonderen";
import { msg } from "../ortak/mesaj";
import type { Uygulama } from "../uygulama";

const SECENEKLER: { mod: CalismaModu; ad: string; ek: string; aciklama: string }[] = [
  {
    mod: "kurum",
    ad: "Kurum modu",
    ek: "(önerilen)",
    aciklama: "Resmi yazı ve form takibi: gönderen listesi (okul / kurum / birim), kimden geldi – kimden gelmedi, onay ve takip sayfası.",
  },
  {
    mod: "basit",
    ad: "Basit birleştirme",
    ek: "",
    aciklama: "Aynı biçimdeki Excel ya da Word dosyalarını tek dosyada toplar. Kurum bilgisi ya da liste gerekmez (dernek, apartman, anket, kişisel dosyalar).",
  },
];

export function modSecimi(app: Uygulama): HTMLElement {
  const simdiki = app.oturum.gonderen.mod();
  const secenekler = SECENEKLER.map((s) => {
    const radyo = el("input", undefined, { type: "radio", name: "calismaModu", value: s.mod });
    radyo.checked = simdiki === s.mod;
    radyo.addEventListener("change", () => {
      const sonuc = app.oturum.gonderen.modSec(s.mod);
      if (sonuc && "hata" in sonuc) {
        msg(sonuc.hata, "hata");
        return;
      }
      app.kaydet();
      app.render();
    });
    return kutu("label", { class: "mod-secenegi" }, radyo, " ", el("strong", s.ad), s.ek ? ` ${s.ek}` : null, el("small", s.aciklama));
  });
  return kutu(
    "div",
    { id: "modSecimi", class: "kutu" },
    el("h3", "Nasıl çalışmak istersiniz?"),
    kutu("div", { class: "mod-secenekleri" }, ...secenekler),
    simdiki === "basit" ? dugme("Yeni birleştirme başlat", () => basitBasla(app), { id: "basitBasla", class: "ana" }) : null,
  );
}

function basitBasla(app: Uygulama): void {
  const sonuc = app.oturum.gonderen.basitBasla();
  if (typeof sonuc !== "number") {
    msg(sonuc.hata, "hata");
    return;
  }
  app.kaydet();
  app.formAc(sonuc);
}
