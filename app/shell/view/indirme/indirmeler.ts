// The open form's combined downloads: the workbook and the Word files.
import { indirBlob } from "../ortak/indir";
import { msg } from "../ortak/mesaj";
import { kimlikKitabiHazirla } from "../sablon/kimlik_hazirla";
import type { Uygulama } from "../uygulama";

const XLSX = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
const XLSM = "application/vnd.ms-excel.sheet.macroEnabled.12";
const DOCX = "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
// Browsers drop downloads that follow each other too closely.
const WORD_ARALIGI = 400;
const TAKIP_ARALIGI = 700;

function bekle(ms: number): Promise<void> {
  return new Promise((resolve) => window.setTimeout(resolve, ms));
}

export async function birlesikExcelIndir(app: Uygulama): Promise<void> {
  await kimlikKitabiHazirla(app, "indirme");
  const sonuc = app.oturum.birlesikExcel();
  if ("hata" in sonuc) {
    msg(sonuc.hata, "hata");
    return;
  }
  // A fallback from the template write was logged on the form.
  if (sonuc.gunlukDegisti) app.kaydet();
  const tur = /\.xlsm$/i.test(sonuc.ad) ? XLSM : XLSX;
  await indirBlob(new Blob([sonuc.bytes], { type: tur }), sonuc.ad, { gonderenSayfasiz: sonuc.gonderenSayfasiz });
  // A warning (the same sender in several files) is shown as an error.
  msg(sonuc.mesaj, sonuc.uyari ? "hata" : undefined);
  if (sonuc.takipAyri) {
    // Two downloads too close together collide.
    await bekle(TAKIP_ARALIGI);
    const takip = app.oturum.takipDosyasi();
    if ("hata" in takip) {
      app.kaydet();  // the failure was logged on the form
      return;
    }
    await indirBlob(new Blob([takip.bytes], { type: XLSX }), takip.ad, { gonderenSayfasiz: true });
  }
}

export async function birlesikWordIndir(app: Uygulama): Promise<void> {
  const sonuc = app.oturum.word();
  if ("hata" in sonuc) {
    msg(sonuc.hata, "hata");
    return;
  }
  // Why the sender's own form could not be filled was logged on the form.
  if (sonuc.gunlukDegisti) app.kaydet();
  const dosyalar = sonuc.dosyalar;
  for (let i = 0; i < dosyalar.length; i++) {
    if (i > 0) await bekle(WORD_ARALIGI);
    await indirBlob(new Blob([dosyalar[i].bytes], { type: DOCX }), dosyalar[i].ad);
  }
  msg(`${dosyalar.length} Word dosyası hazırlandı.`);
}
