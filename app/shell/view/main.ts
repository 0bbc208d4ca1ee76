// Page start-up, in order: the core and its DRV facade; the workspace's
// light fields and the cards, then its replies a slice at a time, then
// DRV_HAZIR; then the pieces that wait for it (the tool menu).
import { aracMenusuKur } from "./ekran/arac_menusu";
import { arsivKur } from "./arsiv/arsiv";
import { sablonDoldurKur } from "./sablon/sablon_doldur";
import { dosyaTablosuSifirla } from "./alim/dosya_tablosu";
import { geriAlKur } from "./alim/geri_al";
import { depoAc, yerelOku } from "./kayit/depo";
import { drvOlustur } from "./drv";
import { formEkraniCiz, formEkraniKapat } from "./ekran/form_ekrani";
import { gelismisCiz } from "./ekran/gelismis";
import { kartlariCiz } from "./ekran/kartlar";
import { digerZamani, kayitServisiKur } from "./kayit/kayit_servisi";
import { kaydiOku, yuklemeyiTamamla } from "./kayit/yukleme";
import { kurumKutusu } from "./ekran/kurum";
import { indirmeAdKuraliKoy, indirmeHalkasiEkle } from "./ortak/indir";
import { DRV_BILGI_TOAST, msg } from "./ortak/mesaj";
import { pencereYoneticisi } from "./ortak/pencere";
import { anaSayfaBagi, sekmeAdi, sekmeGoster, sekmeleriKur, suankiSekme } from "./ekran/sekmeler";
import { bul } from "./ortak/dom";
import { guvenli, renderSonrasi, type Uygulama } from "./uygulama";

function ekran(app: Uygulama, formEkrani: boolean): void {
  // Simple merges need no institution details.
  const kurumYok = !app.oturum.kurum() && app.oturum.gonderen.mod() !== "basit";
  const kurumYer = bul("kurumYer");
  kurumYer.replaceChildren(...(kurumYok ? [kurumKutusu(app)] : []));
  bul("hero").hidden = formEkrani;
  bul("kartlar").hidden = formEkrani;
  bul("formEkran").hidden = !formEkrani;
  if (formEkrani) {
    bul("kartlar").replaceChildren();
    formEkraniCiz(app);
  } else {
    formEkraniKapat();
    kartlariCiz(app);
  }
  gelismisCiz(app);
  for (const ek of renderSonrasi) guvenli(ek);
}

async function basla(): Promise<void> {
  const core = await createLorvekCore();
  const drv = drvOlustur(core);
  window.DRV = drv;
  window.DRV_BILGI_TOAST = DRV_BILGI_TOAST;
  pencereYoneticisi();
  // Every name as it is saved, whatever made it.
  indirmeAdKuraliKoy((ad) => drv.asciiAd(ad));

  const oturum = drv.calisma;
  // Every workbook made for the user carries the open form's sender sheets;
  // when they cannot be added (logged on the form) the file goes as it was.
  indirmeHalkasiEkle("DRV_GG_SAYFALARI", async (indirme) => {
    if (!/\.xls[xm]$/i.test(indirme.ad) || indirme.gonderenSayfasiz) return false;
    const sonuc = oturum.gonderen.gonderenSayfalariEkle(new Uint8Array(await indirme.blob.arrayBuffer()));
    if (sonuc instanceof Uint8Array) indirme.blob = new Blob([sonuc], { type: indirme.blob.type });
    return false;
  });
  const depo = await depoAc();
  // Taking the copies out of the stores (off the page's thread where it
  // can), reading the record's light fields in slices and the first drawing
  // each take tasks of their own, so none holds the page long.
  const gorulen = digerZamani();
  const hangisi = await kaydiOku(oturum, depo.vt, yerelOku());
  const temizlendi = oturum.kurumVarsayilanTemizle();
  await new Promise((resolve) => window.setTimeout(resolve, 0));

  let formEkrani = false;
  const app: Uygulama = {
    drv,
    oturum,
    kaydet: () => servis.kaydet(),
    simdiKaydet: () => servis.simdiKaydet(),
    render: () => ekran(app, formEkrani),
    formEkraniAcik: () => formEkrani,
    formAc(indeks) {
      if (indeks !== oturum.aktif()) dosyaTablosuSifirla();
      oturum.formAc(indeks);
      if (suankiSekme() !== "formlar") {
        msg("");
        sekmeGoster("formlar");
      }
      formEkrani = true;
      servis.kaydet();
      app.render();
      window.scrollTo(0, 0);
    },
    formlaraDon() {
      formEkrani = false;
      app.render();
    },
    sekme(ad) {
      const hedef = sekmeAdi(ad);
      if (hedef !== suankiSekme()) msg("");
      formEkrani = false;
      sekmeGoster(hedef);
      app.render();
      window.scrollTo(0, 0);
    },
  };
  // Another window's copy may have other forms: start again from the cards.
  const servis = kayitServisiKur(oturum, depo, () => app.formlaraDon(), gorulen);
  if (temizlendi) servis.kaydet();

  sekmeleriKur((ad) => app.sekme(ad));
  sekmeGoster("formlar");
  app.render();
  // The cards are up; the replies' sources and analyses follow.
  await yuklemeyiTamamla(oturum);
  msg(hangisi ? "Önceki çalışmanız yüklendi." : "Hazır.");
  window.DRV_HAZIR = true;
  document.documentElement.dataset.drv = "hazir";

  guvenli(() => anaSayfaBagi(() => app.sekme("formlar")));
  guvenli(aracMenusuKur);
  guvenli(() => arsivKur(app));
  guvenli(() => sablonDoldurKur(app));
  guvenli(() => geriAlKur(app));
}

basla().catch((err: unknown) => {
  const neden = err instanceof Error ? err.message : String(err);
  msg("Uygulama çekirdeği yüklenemedi: " + neden, "hata");
});
