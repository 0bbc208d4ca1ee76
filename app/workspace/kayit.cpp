#include "app/workspace/kayit.hpp"

#include <cmath>

#include "app/engine/norm.hpp"
#include "lib/error.hpp"

namespace drv {

using lib::json::Tree;

bool gecerli(const Tree& belge) {
  if (!belge.is_object()) return false;
  const auto okullar = belge.find("okullar");
  const auto yazilar = belge.find("yazilar");
  return okullar != belge.end() && okullar->is_array() && yazilar != belge.end() &&
         yazilar->is_array() && !yazilar->empty();
}

Tree bosYazi(const Ortam& ortam) {
  Tree y = Tree::object();
  y["id"] = std::to_string(ortam.simdiMs) + std::to_string(ortam.rastgele % 10000);
  y["birimTuru"] = "okul";
  y["birimTuruElle"] = false;
  y["tipVer"] = 2;
  y["konu"] = "";
  y["gon"] = "";
  y["formsuz"] = false;
  y["tpl"] = nullptr;
  y["tplAd"] = "";
  y["layout"] = nullptr;
  y["cevaplar"] = Tree::array();
  y["hashes"] = Tree::array();
  y["duzen"] = Tree::object();
  y["log"] = Tree::array();
  y["tplKaynak"] = nullptr;
  y["tplSecim"] = nullptr;
  return y;
}

namespace {

std::optional<Tree> gecerliBelge(const std::optional<std::string>& metin) {
  if (!metin) return std::nullopt;
  try {
    Tree belge = lib::json::parse(*metin);
    if (gecerli(belge)) return belge;
  } catch (const lib::Error&) {
  }
  return std::nullopt;
}

double kayitZamani(const Tree& belge) {
  const auto z = belge.find("kayitZamani");
  return z != belge.end() && z->is_number() ? z->get<double>() : 0;
}

}  // namespace

std::optional<SecilenKopya> kopyaSec(const std::optional<std::string>& veritabani,
                                     const std::optional<std::string>& yerel) {
  std::optional<Tree> vt = gecerliBelge(veritabani);
  std::optional<Tree> ls = gecerliBelge(yerel);
  if (vt && ls) {
    if (kayitZamani(*ls) > kayitZamani(*vt)) return SecilenKopya{Depo::yerel, std::move(*ls)};
    return SecilenKopya{Depo::veritabani, std::move(*vt)};
  }
  if (vt) return SecilenKopya{Depo::veritabani, std::move(*vt)};
  if (ls) return SecilenKopya{Depo::yerel, std::move(*ls)};
  return std::nullopt;
}

bool kurumVarsayilanTemizle(Tree& calisma) {
  const auto isaret = calisma.find("kurumTemiz153");
  if (isaret != calisma.end() && *isaret == 1) return false;
  calisma["kurumTemiz153"] = 1;
  const auto kurum = calisma.find("kurum");
  if (kurum == calisma.end() || !kurum->is_object()) return false;
  const auto ad = kurum->find("ad");
  if (ad == kurum->end() || !ad->is_string()) return false;
  const std::string anahtar = norm(ad->get_ref<const std::string&>());
  for (const std::string_view ornek :
       {"kurum / firma adi", "(kurum / firma adi)", "kurum adiniz", "ornek kurum", "ornek okul",
        "demo kurum", "ornek sirket", "ornek kurum adi"}) {
    if (anahtar == ornek) {
      calisma.erase("kurum");
      return true;
    }
  }
  return false;
}

std::string yedekAdi(int yil, int ay, int gun) {
  const auto iki = [](int n) { return std::string(n < 10 ? "0" : "").append(std::to_string(n)); };
  std::string ad = "Lorvek_yedek_";
  ad.append(std::to_string(yil)).append("-").append(iki(ay)).append("-").append(iki(gun));
  return ad.append(".json");
}

Tree yedekOku(std::string_view metin) {
  Tree belge;
  try {
    belge = lib::json::parse(metin);
  } catch (const lib::Error&) {
    throw lib::Error("Yedek dosyası okunamadı.");
  }
  if (!gecerli(belge)) throw lib::Error("Bu dosya bir Lorvek yedeği değil.");
  return belge;
}

std::string yedekYuklendiMesaji(const Tree& calisma) {
  std::string mesaj = "Yedek yüklendi: ";
  mesaj.append(std::to_string(calisma.at("yazilar").size())).append(" form, ");
  return mesaj.append(std::to_string(calisma.at("okullar").size())).append(" gönderen.");
}

void aktifSinirla(Tree& calisma) {
  const auto son = static_cast<double>(calisma.at("yazilar").size()) - 1;
  double aktif = 0;
  if (const auto a = calisma.find("aktif"); a != calisma.end() && a->is_number()) {
    aktif = std::trunc(a->get<double>());
  }
  if (!(aktif >= 0)) aktif = 0;  // also NaN
  if (aktif > son) aktif = son;
  calisma["aktif"] = static_cast<std::int64_t>(aktif);
}

}  // namespace drv
