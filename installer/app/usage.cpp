/*
 * Answers a request for help: asksForUsage looks for it among the arguments, and usageText builds
 * the Czech text for the name the program runs under. Both only compute a value and leave the
 * printing to the caller.
 */
#include "usage.h"

using namespace Qt::StringLiterals;

namespace kv {

bool asksForUsage(const QStringList& arguments) {
    // Starts at 1 because argument 0 is the program's name. The option may stand anywhere after
    // it: in "KVinstal --bezobsluzne --help" it is found at index 2.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == "--help"_L1 || a == "-h"_L1 || a == "--napoveda"_L1 || a == "-?"_L1)
            return true;
    }
    return false;
}

QString usageText(const QString& program) {
    const QString p = program;
    // In the raw string, line breaks and quotes count as written, so the indentation here is what
    // the user sees. One arg call fills every %1; another percent sign followed by a digit would
    // be taken for a placeholder too. The password limits of 7 to 15 and the exit codes are
    // repeated here as plain text and have to follow any change of the constants and return values
    // in the code.
    return uR"(Použití: %1 [volby]

Instalace programu pro okrskovou volební komisi (Tallydesk) z instalačního
balíčku (KVinstal.ini, archiv a číselníky v jedné složce). Balíček se bere
ze složky souboru nastavení (--nastaveni), jinak ze složky instalátoru;
nainstalovaný KVinstal tak instaluje z balíčku kdekoli, např. z USB disku:
  %1 --nastaveni /media/UZIVATEL/DISK/KVinstal.ini
Instaluje se jako uživatel komise (správce systému do složky jiného
uživatele instalovat nemůže: ten by pak nemohl ukládat data).

S oknem:
  %1 [--nastaveni SOUBOR]
      Okno instalace: disk a složka, číslo obce a okrsku, "Instalovat".
      Bez balíčku vedle instalátoru a bez --nastaveni se zeptá na soubor
      nastavení balíčku. V každém okně otevře klávesa F1 nápovědu.
  Odebrat2024
      Spuštěn pod jménem odinstalátoru nabídne instalace k odebrání.

Bez okna, okrsek:
  %1 --bezobsluzne --obec N --okrsek N [--adresar SLOŽKA] [--nastaveni SOUBOR]
      --obec N            číslo obce (6 číslic)
      --okrsek N          číslo okrsku
      --adresar SLOŽKA    kam instalovat (jinak předchozí instalace nebo ~/Volby)
      --nastaveni SOUBOR  soubor nastavení balíčku (jinak KVinstal.ini vedle instalátoru)

Bez okna, přebírací místo:
  %1 --bezobsluzne --pm --stanice NN --heslo-ze-souboru SOUBOR --instaluje JMÉNO
     [--castecna | --preinstalovat] [--adresar SLOŽKA] [--nastaveni SOUBOR]
      --stanice NN                číslo stanice
      --heslo-ze-souboru SOUBOR   heslo správce (7 až 15 znaků) z prvního řádku
                                  souboru, "-" = ze standardního vstupu
      --instaluje JMÉNO           kdo instaluje
      --castecna                  částečná instalace (heslo se nezadává)
      --preinstalovat             úplná instalace přes nainstalované přebírací
                                  místo (přijatá data zůstanou)

Bez okna, odebrání:
  %1 --bezobsluzne --odebrat NÁZEV...   odebere uvedené instalace
                                        (např. "KV-Pořízení 00001")
  %1 --bezobsluzne --vse                odebere všechny instalace
      --i-neexportovana   odebere i okrsky s výsledky, které nebyly exportovány
                          (bez této volby zůstanou zachovány)
  Odebrat2024 --bezobsluzne ...         totéž pod jménem odinstalátoru

Ostatní:
  %1 --help, -h          tento text

Návratový kód bez okna: 0 hotovo, 1 neprovedeno (důvod je vypsán),
2 chybně zadaný příkaz.
)"_s.arg(p);
}

} // namespace kv
