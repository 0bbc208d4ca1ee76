// lorvek-cli: the core from the command line, for batch use and scripts.
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "app/analiz/kaynak_oku.hpp"
#include "app/metin/norm.hpp"
#include "app/okuma/kaynak_json.hpp"
#include "lib/error.hpp"
#include "tools/cli/analiz_komutu.hpp"
#include "tools/cli/birlestir_komutu.hpp"
#include "tools/cli/dosya.hpp"

namespace {

constexpr std::string_view kullanim =
    "Kullanım: lorvek-cli KOMUT [BAĞIMSIZ DEĞİŞKENLER]\n"
    "Komutlar:\n"
    "  norm METİN    METNİN normalleştirilmiş anahtarını yazar\n"
    "  oku DOSYA     DOSYAdaki tabloları JSON olarak yazar\n"
    "  analiz DOSYA [--sablon BOŞ_FORM] [--gonderenler LİSTE] [--birim okul|ilce|il|birim]\n"
    "                başlık satırını, sütunları, boş forma göre eşleşmeyi ve gönderenini yazar\n"
    "  birlestir --sablon BOŞ_FORM [--gonderenler LİSTE] [--birim okul|ilce|il|birim]\n"
    "            --cikti ÇIKTI.xlsx [--cikti-turu sablon|tablo] [--word ÇIKTI.docx]\n"
    "            CEVAP_YA_DA_KLASÖR...\n"
    "                cevapları boş forma göre alır; Excel boş formun kendisine (--cikti-turu tablo:\n"
    "                birleşik tablo olarak) ve istenirse Word dosyasına yazılır;\n"
    "                her dosya için bir satır: ad, durum, gönderen, bulunduğu yer\n"
    "  surum, --version  sürümü yazar\n"
    "  --help, -h    bu yardımı yazar\n";

bool bilinenKomut(std::string_view komut) {
  // Keep this list in step with the branches in main: a command missing here would be called
  // unknown when its argument count is wrong. The help names are absent because main returns for
  // them earlier.
  for (const std::string_view k : {"norm", "oku", "analiz", "birlestir", "surum", "--version"}) {
    if (komut == k) return true;
  }
  return false;
}

int oku(const std::string& yol) {
  std::cout << drv::kaynakJson(drv::kaynakOku(cli::dosyaOku(yol), cli::dosyaAdi(yol))) << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Holds only what follows the command: "analiz a.xlsx" leaves one element, a.xlsx. Without a
  // command both ends of the range are argv + argc, so the vector is empty.
  const std::vector<std::string> argumanlar(argv + (argc > 1 ? 2 : argc), argv + argc);
  const std::string_view komut = argc > 1 ? argv[1] : "";
  // Requested help goes to standard output with exit code 0, unlike the same text after wrong
  // usage.
  if (komut == "--help" || komut == "-h" || komut == "yardim") {
    std::cout << kullanim;
    return 0;
  }
  try {
    // The argument count is part of each condition, so a known command with the wrong number of
    // arguments falls through to the usage text.
    if (komut == "norm" && argc == 3) {
      std::cout << drv::norm(argv[2]) << '\n';
      return 0;
    }
    if (komut == "oku" && argc == 3) return oku(argv[2]);
    if (komut == "analiz" && argc >= 3) return cli::analizKomutu(argumanlar);
    if (komut == "birlestir" && argc >= 3) return cli::birlestirKomutu(argumanlar);
    if ((komut == "surum" || komut == "--version") && argc == 2) {
      std::cout << "lorvek-cli 1.7.7\n";
      return 0;
    }
  } catch (const lib::Error& hata) {
    // A command that started but failed ends with 1 and its message alone; 2 is kept for wrong
    // usage.
    std::cerr << hata.what() << '\n';
    return 1;
  } catch (const std::bad_alloc&) {
    std::cerr << "Bellek yetmedi.\n";
    return 1;
  }
  // "norm" without text prints only the usage, while a misspelt command is named first. With no
  // command at all there is nothing to name.
  if (!komut.empty() && !bilinenKomut(komut)) std::cerr << "Bilinmeyen komut: " << komut << '\n';
  std::cerr << kullanim;
  return 2;
}
