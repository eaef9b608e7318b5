#include "unattended.h"

#include "installer/installation.h"
#include "platform/cupsprinters.h"
#include "platform/gui/qtfonts.h"
#include "protocolprinter.h"

#include <QCommandLineParser>
#include <QCoreApplication>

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

int runUnattended(const QStringList& arguments) {
    QTextStream err(stderr);
    QCommandLineParser parser;
    const QCommandLineOption unattended(u"bezobsluzne"_s, u"Instalace bez okna"_s);
    const QCommandLineOption obec(u"obec"_s, u"Číslo obce"_s, u"N"_s);
    const QCommandLineOption okrsek(u"okrsek"_s, u"Číslo okrsku"_s, u"N"_s);
    const QCommandLineOption adresar(u"adresar"_s, u"Instalační adresář"_s, u"DIR"_s);
    const QCommandLineOption nastaveni(u"nastaveni"_s, u"Soubor s nastavením instalace"_s,
                                       u"FILE"_s);
    parser.addOptions({unattended, obec, okrsek, adresar, nastaveni});
    const QString usage = u"Použití: KVinstal --bezobsluzne --obec N --okrsek N "
                          u"[--adresar DIR] [--nastaveni FILE]"_s;
    if (!parser.parse(arguments)) {
        err << parser.errorText() << '\n' << usage << '\n';
        return 2;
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
