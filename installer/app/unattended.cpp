/*
 * Runs an installation from the command line, with a text stream in place of the message boxes.
 * runUnattended parses the arguments, takes the collection-point or the precinct branch, fills an
 * InstallRequest and hands it with printers, fonts and services to runInstallation, whose result
 * becomes the exit status. The password helpers serve the collection-point branch and read one
 * line from a terminal, from piped input or from a file. Command-line mistakes return before any
 * service object exists, and the interruption handler is installed last, after the password has
 * been read. The terminal settings sit in a global because a signal handler receives only the
 * signal number.
 */
#include "unattended.h"

#include "installer/installation.h"
#include "installer/pointentries.h"
#include "installer/unattendedinstallation.h"
#include "interruption.h"
#include "platform/cupsprinters.h"
#include "platform/gui/qtfonts.h"
#include "protocolprinter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <string>
#include <termios.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kv {

void StreamMessages::write(const QString& prefix, const QString& text) {
    QString body = text;
    // Message texts use a carriage return as their line break, as the question about installing
    // again in collectionpoint.cpp does. Sent to a terminal as it is, it would move the cursor
    // back and the next line would overwrite the first.
    body.replace(u'\r', u'\n');
    m_out << prefix << body << '\n';
    // QTextStream buffers its output; the flush shows each message while the installation is still
    // running.
    m_out.flush();
}

bool StreamMessages::question(const QString&, const QString& text,
                              platform::DefaultButton defaultButton) {
    // Nobody is asked: the button the caller names as default is the answer. The question about a
    // full installation over an existing point passes No, so here it comes back false.
    const bool yes = defaultButton == platform::DefaultButton::Yes;
    write(u"Dotaz: "_s, text);
    write(u"Odpověď (bez obsluhy): "_s, yes ? u"Ano"_s : u"Ne"_s);
    return yes;
}

void StreamMessages::warning(const QString&, const QString& text) { write(u"Varování: "_s, text); }

void StreamMessages::information(const QString&, const QString& text) { write(QString(), text); }

void StreamMessages::plain(const QString& text) { write(QString(), text); }

namespace {

// The terminal's settings while a password is typed without echo, for the
// handler that puts them back when the typing is cut short by a signal.
termios g_terminal;

// Puts the echo back, then lets the same signal end the process with its default action, so the
// parent process sees a death by signal. The signal is blocked while its handler runs, so the
// raised one takes effect when this function returns.
extern "C" void restoreTerminalAndEnd(int sig) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &g_terminal);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// One line typed at the terminal on standard input, after a prompt on
// `err`, without echo.
QString readTypedPassword(QTextStream& err) {
    termios saved{};
    // tcgetattr fails when standard input is not a terminal; then neither the terminal nor the
    // signal handlers are touched.
    const bool quiet = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    struct sigaction restore = {}, previous[3];
    const int caught[3] = {SIGINT, SIGTERM, SIGHUP};
    if (quiet) {
        // Filled before the handlers are installed, because a signal arriving right after that
        // already reads it.
        g_terminal = saved;
        restore.sa_handler = restoreTerminalAndEnd;
        sigemptyset(&restore.sa_mask);
        // The handlers go in before the echo goes off, so that no signal can leave the terminal
        // silent. The earlier dispositions are kept for the way back.
        for (int i = 0; i < 3; ++i)
            ::sigaction(caught[i], &restore, &previous[i]);
        termios hidden = saved;
        hidden.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
    }
    // Asked only once the echo is off: nothing typed after it shows.
    err << u"Heslo správce SPRAVCE (nezobrazuje se): "_s;
    err.flush();
    std::string line;
    char c = 0;
    // Reading single bytes past any buffer takes nothing beyond the line break from the terminal.
    // End of input, a read error or 4096 bytes end the line as well.
    while (line.size() < 4096 && ::read(STDIN_FILENO, &c, 1) == 1 && c != '\n')
        line += c;
    // Undone in the reverse order: the echo returns first, while the handlers are still in place,
    // then the earlier dispositions.
    if (quiet) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        for (int i = 0; i < 3; ++i)
            ::sigaction(caught[i], &previous[i], nullptr);
    }
    // The Enter that ended the typing was not echoed, so the line break is written here.
    err << '\n';
    err.flush();
    // Decoded in one piece, since an accented letter takes more than one byte in UTF-8.
    return QString::fromUtf8(line.data(), qsizetype(line.size()));
}

// The first line of `file` ("-": standard input, asked for without echo at
// a terminal), without its line break. Empty with `ok` false when it cannot
// be read.
QString readPasswordLine(const QString& file, QTextStream& err, bool& ok) {
    if (file == "-"_L1 && ::isatty(STDIN_FILENO)) {
        ok = true;
        QString line = readTypedPassword(err);
        while (line.endsWith(u'\r'))
            line.chop(1);
        return line;
    }
    QFile in;
    // Piped input goes through the stdin stream, a file is opened by name. The comma expression
    // sets the name first and yields the result of open.
    ok = file == "-"_L1 ? in.open(stdin, QIODevice::ReadOnly)
                        : (in.setFileName(file), in.open(QIODevice::ReadOnly));
    if (!ok)
        return {};
    // An empty file gives an empty line with `ok` true; the length check in runUnattended then
    // refuses it.
    QString line = QString::fromUtf8(in.readLine(4096));
    // Removes a line end of either style, "\n" or "\r\n". Spaces stay, as they may belong to the
    // password.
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
    const QCommandLineOption preinstalovat(
        u"preinstalovat"_s,
        u"Úplná instalace přes nainstalované přebírací místo (přijatá data zůstanou)"_s);
    parser.addOptions({unattended, obec, okrsek, adresar, nastaveni, pm, stanice, hesloFile,
                       instaluje, castecna, preinstalovat});
    const QString usage = u"Použití: KVinstal --bezobsluzne --obec N --okrsek N "
                          u"[--adresar DIR] [--nastaveni FILE]\n"
                          u"        KVinstal --bezobsluzne --pm --stanice NN --heslo-ze-souboru "
                          u"FILE --instaluje NAME [--castecna | --preinstalovat] [--adresar DIR] "
                          u"[--nastaveni FILE]"_s;
    // parse only reports a mistake, whereas process would end the program itself with its own
    // message and status. This way the usage text and status 2 are ours.
    if (!parser.parse(arguments)) {
        err << parser.errorText() << '\n' << usage << '\n';
        return 2;
    }
    if (parser.isSet(pm)) {
        // A full installation needs the password file, a partial one does not, and --castecna
        // excludes --preinstalovat. A missing --stanice is not refused at this point.
        if (!parser.positionalArguments().isEmpty() || parser.isSet(obec) || parser.isSet(okrsek) ||
            parser.value(instaluje).isEmpty() ||
            (!parser.isSet(castecna) && !parser.isSet(hesloFile)) ||
            (parser.isSet(castecna) && parser.isSet(preinstalovat))) {
            err << u"Chybí jméno instalujícího nebo soubor s heslem, nebo je příkaz zadán "
                   u"chybně."_s
                << '\n'
                << usage << '\n';
            return 2;
        }
        InstallRequest request;
        request.kind = PackageKind::CollectionPoint;
        request.castecna = parser.isSet(castecna);
        if (!request.castecna) {
            bool ok = false;
            const QString heslo = readPasswordLine(parser.value(hesloFile), err, ok);
            if (!ok) {
                // The argument is not repeated: a password typed in place
                // of the file name would land in a log.
                err << u"Soubor s heslem správce (--heslo-ze-souboru) nelze přečíst."_s << '\n';
                return 2;
            }
            // The password field turns every letter into upper case.
            request.heslo = heslo.toUpper();
            // Measured after the change to upper case, which can lengthen the text: "ß" becomes
            // "SS", so six typed characters can make seven.
            if (request.heslo.size() < kPasswordMinLength ||
                request.heslo.size() > kPasswordMaxLength) {
                err << u"Heslo správce musí mít 7 až 15 znaků."_s << '\n';
                return 2;
            }
        }
        // The services are passed on as pointers to these locals, which therefore have to live
        // until runInstallation returns.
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
        request.preinstalovat = parser.isSet(preinstalovat);
        // From here on Ctrl+C ends the installation in order.
        interruption::install();
        return runInstallation(request, {&printers, &fonts},
                               {&messages, &clock, &log, &protocolPrinter, interruption::requested})
                   ? 0
                   : 1;
    }
    // An empty value, as in --okrsek "", counts as missing. --preinstalovat belongs to the
    // collection point and is refused for a precinct.
    if (!parser.positionalArguments().isEmpty() || !parser.isSet(okrsek) ||
        parser.value(okrsek).isEmpty() || parser.isSet(preinstalovat)) {
        err << u"Chybí číslo okrsku nebo je příkaz zadán chybně."_s << '\n' << usage << '\n';
        return 2;
    }

    StreamMessages messages(err);
    platform::SystemClock clock;
    InstallLog log;
    QtProtocolPrinter protocolPrinter;
    platform::CupsPrinterList printers;
    platform::QtFontResolver fonts;

    InstallRequest request;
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
    services.interrupted = interruption::requested;
    // From here on Ctrl+C ends the installation in order.
    interruption::install();
    return runInstallation(request, {&printers, &fonts}, services) ? 0 : 1;
}

} // namespace kv
