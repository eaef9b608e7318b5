#include "unattended.h"

#include "installer/collectionpoint.h"
#include "installer/installation.h"
#include "platform/cupsprinters.h"
#include "platform/gui/qtfonts.h"
#include "protocolprinter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

using namespace Qt::StringLiterals;

namespace kv {

void StreamMessages::write(const QString& prefix, const QString& text) {
    QString body = text;
    body.replace(u'\r', u'\n');
    m_out << prefix << body << '\n';
    m_out.flush();
}

bool StreamMessages::question(const QString&, const QString& text,
                              platform::DefaultButton defaultButton) {
    const bool yes = defaultButton == platform::DefaultButton::Yes;
    write(u"Dotaz: "_s, text);
    write(u"Odpověď (bez obsluhy): "_s, yes ? u"Ano"_s : u"Ne"_s);
    return yes;
}

void StreamMessages::warning(const QString&, const QString& text) { write(u"Varování: "_s, text); }

void StreamMessages::information(const QString&, const QString& text) { write(QString(), text); }

void StreamMessages::plain(const QString& text) { write(QString(), text); }

namespace {

// The first line of `file` ("-": standard input), without its line break.
// Empty with `ok` false when it cannot be read.
QString readPasswordLine(const QString& file, bool& ok) {
    QFile in;
    ok = file == "-"_L1 ? in.open(stdin, QIODevice::ReadOnly)
                        : (in.setFileName(file), in.open(QIODevice::ReadOnly));
    if (!ok)
        return {};
    QString line = QString::fromUtf8(in.readLine(4096));
    while (line.endsWith(u'\n') || line.endsWith(u'\r'))
        line.chop(1);
    return line;
}

} // namespace

int runUnattended(const QStringList& arguments) {
    QTextStream err(stderr);
    QCommandLineParser parser;
    const QCommandLineOption unattended(u"bezobsluzne"_s, u"Instalace bez okna"_s);
    const QCommandLineOption obec(u"obec"_s, u"Číslo obce"_s, u"N"_s);
    const QCommandLineOption okrsek(u"okrsek"_s, u"Číslo okrsku"_s, u"N"_s);
    const QCommandLineOption adresar(u"adresar"_s, u"Instalační adresář"_s, u"DIR"_s);
    const QCommandLineOption nastaveni(u"nastaveni"_s, u"Soubor s nastavením instalace"_s,
                                       u"FILE"_s);
    const QCommandLineOption pm(u"pm"_s, u"Instalace přebíracího místa"_s);
    const QCommandLineOption stanice(u"stanice"_s, u"Číslo stanice"_s, u"NN"_s);
    const QCommandLineOption hesloFile(
        u"heslo-ze-souboru"_s, u"Soubor s heslem správce (\"-\": standardní vstup)"_s, u"FILE"_s);
    const QCommandLineOption instaluje(u"instaluje"_s, u"Jméno instalujícího"_s, u"NAME"_s);
    const QCommandLineOption castecna(u"castecna"_s, u"Částečná instalace"_s);
    parser.addOptions({unattended, obec, okrsek, adresar, nastaveni, pm, stanice, hesloFile,
                       instaluje, castecna});
    const QString usage =
        u"Použití: KVinstal --bezobsluzne --obec N --okrsek N "
        u"[--adresar DIR] [--nastaveni FILE]\n"
        u"        KVinstal --bezobsluzne --pm --stanice NN --heslo-ze-souboru "
        u"FILE --instaluje NAME [--castecna] [--adresar DIR] [--nastaveni FILE]"_s;
    if (!parser.parse(arguments)) {
        err << parser.errorText() << '\n' << usage << '\n';
        return 2;
    }
    if (parser.isSet(pm)) {
        if (!parser.positionalArguments().isEmpty() || parser.isSet(obec) || parser.isSet(okrsek) ||
            parser.value(instaluje).isEmpty() ||
            (!parser.isSet(castecna) && !parser.isSet(hesloFile))) {
            err << u"Chybí jméno instalujícího nebo soubor s heslem, nebo je příkaz zadán "
                   u"chybně."_s
                << '\n'
                << usage << '\n';
            return 2;
        }
        PointRequest request;
        request.castecna = parser.isSet(castecna);
        if (!request.castecna) {
            bool ok = false;
            const QString heslo = readPasswordLine(parser.value(hesloFile), ok);
            if (!ok) {
                err << u"Soubor s heslem nelze přečíst: "_s << parser.value(hesloFile) << '\n';
                return 2;
            }
            // The password field turns every letter into upper case.
            request.heslo = heslo.toUpper();
            if (request.heslo.size() < kPasswordMinLength ||
                request.heslo.size() > kPasswordMaxLength) {
                err << u"Heslo správce musí mít 7 až 15 znaků."_s << '\n';
                return 2;
            }
        }
        StreamMessages messages(err);
        platform::SystemClock clock;
        InstallLog log;
        QtProtocolPrinter protocolPrinter;
        platform::CupsPrinterList printers;
        platform::QtFontResolver fonts;
        request.installerFile = QCoreApplication::applicationFilePath();
        request.settingsFile = parser.value(nastaveni);
        request.installDir = parser.value(adresar);
        request.stanice = parser.value(stanice);
        request.instaluje = parser.value(instaluje).left(kInstallerNameMaxLength); // as the field
        return runPointInstallation(request, {&printers, &fonts},
                                    {&messages, &clock, &log, &protocolPrinter})
                   ? 0
                   : 1;
    }
    if (!parser.positionalArguments().isEmpty() || !parser.isSet(okrsek) ||
        parser.value(okrsek).isEmpty()) {
        err << u"Chybí číslo okrsku nebo je příkaz zadán chybně."_s << '\n' << usage << '\n';
        return 2;
    }

    StreamMessages messages(err);
    platform::SystemClock clock;
    InstallLog log;
    QtProtocolPrinter protocolPrinter;
    platform::CupsPrinterList printers;
    platform::QtFontResolver fonts;

    PrecinctRequest request;
    request.installerFile = QCoreApplication::applicationFilePath();
    request.settingsFile = parser.value(nastaveni);
    request.installDir = parser.value(adresar);
    request.obec = parser.value(obec);
    request.okrsek = parser.value(okrsek);
    request.printerRequired = false; // without a window a missing printer only warns

    InstallServices services;
    services.messages = &messages;
    services.clock = &clock;
    services.log = &log;
    services.protocolPrinter = &protocolPrinter;
    return runPrecinctInstallation(request, {&printers, &fonts}, services) ? 0 : 1;
}

} // namespace kv
