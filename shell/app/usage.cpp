/*
 * Looks through the raw argument list for a help flag and supplies the Czech usage text, which
 * main prints before it builds the application object.
 */
#include "usage.h"

using namespace Qt::StringLiterals;

namespace kv::shell {

bool asksForUsage(const QStringList& arguments) {
    // Starts at 1 because main passes argv whole, with the program's own name at 0.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == "--help"_L1 || arguments.at(i) == "-h"_L1)
            return true;
    }
    return false;
}

QString usageText() {
    return uR"(Použití: Tallydesk OKRSEK

Program okrskové volební komise: pořízení zápisu o průběhu a výsledku
hlasování (T/2) s přílohou č. 1, kontroly, export výsledků na nosič a tisk.

Program se nespouští přímo: KVinstal jej zkopíruje do složky programu
instalace a vytvoří zástupce "KV-Pořízení NNNNN", který jej spouští
ve složce programu. OKRSEK je název datové složky okrsku ve složce
"Data" (číslo okrsku, tečka a případně obvod, např. "00999.").
Bez argumentu stačí, leží-li STANICE.RCD přímo ve složce programu.

Volby:
  --help, -h   tento text

Nápověda v programu: klávesa F1.
)"_s;
}

} // namespace kv::shell
