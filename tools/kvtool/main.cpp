// kvtool: the core of the precinct program on the command line, for support
// staff and collection points.

#include "commands.h"
#include "storage/kverror.h"

#include <QCoreApplication>
#include <QTextStream>
#include <algorithm>
#include <memory>

#ifdef KV_WITH_PRINTING
#include <QGuiApplication>
#include <cstring>
#endif

using namespace Qt::StringLiterals;

namespace kvtool {

std::vector<std::unique_ptr<Command>> allCommands() {
    std::vector<std::unique_ptr<Command>> commands;
    commands.push_back(makeEncryptCommand());
    commands.push_back(makeDecryptCommand());
    commands.push_back(makeResultsCommand());
    commands.push_back(makeRecordsCommand());
    commands.push_back(makeConvertCommand());
    commands.push_back(makeDemoCommand());
    commands.push_back(makePackageCommand());
    commands.push_back(makeCheckCommand());
    commands.push_back(makeSecondEntryCommand());
    commands.push_back(makePrintCommand());
    commands.push_back(makeExportCommand());
    commands.push_back(makeDrivesCommand());
    commands.push_back(makeLinkCommand());
    return commands;
}

} // namespace kvtool

namespace {

using Commands = std::vector<std::unique_ptr<kvtool::Command>>;

// One line per command, its synopsis and description; a synopsis too long
// for the column puts the description on the next line.
QString commandList(const Commands& commands) {
    constexpr qsizetype kColumn = 39;
    QString text = u"Commands:\n"_s;
    for (const auto& command : commands) {
        const QString synopsis = u"  "_s + command->synopsis();
        text += synopsis.size() < kColumn ? synopsis.leftJustified(kColumn)
                                          : synopsis + u'\n' + QString(kColumn, u' ');
        text += u"  "_s + command->table().description + u'\n';
    }
    return text + u"\n'kvtool COMMAND --help' shows the options and arguments of a command.\n"_s;
}

// The usage line, then the commands: what follows a wrong command line.
QString usage(const QCommandLineParser& parser, const Commands& commands) {
    const QString help = kvtool::helpText(parser, u"kvtool"_s);
    return help.section(u'\n', 0, 0) + u"\n\n"_s + commandList(commands);
}

QString fullHelp(const QCommandLineParser& parser, const Commands& commands) {
    return kvtool::helpText(parser, u"kvtool"_s) + u'\n' + commandList(commands);
}

#ifdef KV_WITH_PRINTING
// The command's name as the parser below finds it: the first argument that
// is not an option (kvtool's own options take no value), or the one after
// "--".
QString commandName(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return i + 1 < argc ? QString::fromLocal8Bit(argv[i + 1]) : QString();
        if (argv[i][0] != '-' || argv[i][1] == '\0')
            return QString::fromLocal8Bit(argv[i]);
    }
    return {};
}
#endif

// Printing lays out text with real fonts and paints pages, which needs a
// QGuiApplication; every other command runs on QCoreApplication and never
// touches a display. kvtool shows no window, so the print always runs on the
// offscreen platform, whatever QT_QPA_PLATFORM says: a PDF made on a desktop
// is the same as one made over ssh, and a platform without a display (xcb
// with no X server) cannot abort it.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char* argv[]) {
#ifdef KV_WITH_PRINTING
    if (commandName(argc, argv) == "print"_L1) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt's own notes on the way (no runtime folder for a user without a
        // session, a painter that could not open the output file) are not
        // the user's business: the command reports what failed itself, and
        // stderr carries nothing else. Critical and fatal messages still go
        // through.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                QTextStream(stderr) << text << '\n';
        });
        return std::make_unique<QGuiApplication>(argc, argv);
    }
#endif
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace

int main(int argc, char* argv[]) {
    const std::unique_ptr<QCoreApplication> application = makeApplication(argc, argv);
    QCoreApplication& app = *application;
    QCoreApplication::setApplicationName(u"kvtool"_s);
    QCoreApplication::setApplicationVersion(QString::fromLatin1(KV_VERSION));
    QTextStream err(stderr);
    const Commands commands = kvtool::allCommands();

    QCommandLineParser parser;
    parser.setApplicationDescription(u"The core of the precinct program on the command line, for "
                                     u"support staff and collection points."_s);
    // Everything after the command's name is the command's own.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption help({u"h"_s, u"help"_s},
                                  u"Show this help; after a command, the command's help"_s);
    const QCommandLineOption version({u"v"_s, u"version"_s}, u"Show the version"_s);
    parser.addOptions({help, version});
    parser.addPositionalArgument(u"COMMAND"_s, u"The command to run, one of those below"_s,
                                 u"COMMAND [ARGS]"_s);

    try {
        kvtool::parseOrThrow(parser, app.arguments().mid(1), {help, version});
    } catch (const kvtool::UsageError& e) {
        err << "kvtool: "_L1 << QString::fromStdString(e.what()) << "\n\n"_L1
            << usage(parser, commands);
        return 2;
    }
    if (parser.isSet(help)) {
        kvtool::out() << fullHelp(parser, commands);
        kvtool::out().flush();
        return 0;
    }
    if (parser.isSet(version)) {
        kvtool::out() << "kvtool "_L1 << QCoreApplication::applicationVersion() << '\n';
        kvtool::out().flush();
        return 0;
    }
    QStringList args = parser.positionalArguments();
    if (args.isEmpty()) {
        err << fullHelp(parser, commands);
        return 2;
    }
    const QString name = args.takeFirst();
    const auto it = std::find_if(commands.begin(), commands.end(),
                                 [&name](const auto& c) { return c->table().name == name; });
    if (it == commands.end()) {
        err << "kvtool: unknown command '"_L1 << name << "'\n\n"_L1 << usage(parser, commands);
        return 2;
    }
    try {
        const int status = (*it)->execute(args);
        kvtool::out().flush();
        return status;
    } catch (const kvtool::UsageError& e) {
        kvtool::out().flush();
        err << "kvtool "_L1 << name << ": "_L1 << QString::fromStdString(e.what()) << "\n\n"_L1
            << usage(parser, commands);
        return 2;
    } catch (const kv::KvError& e) {
        kvtool::out().flush();
        err << "kvtool "_L1 << name << ": "_L1 << e.text() << '\n';
        return 1;
    } catch (const std::exception& e) {
        kvtool::out().flush();
        err << "kvtool "_L1 << name << ": "_L1 << QString::fromStdString(e.what()) << '\n';
        return 1;
    }
}
