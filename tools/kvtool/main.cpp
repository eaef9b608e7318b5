// kvtool: the core of the precinct program on the command line, for support
// staff and collection points.

#include "commands.h"
#include "storage/kverror.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <map>

namespace {

const char kUsage[] =
    "usage: kvtool COMMAND [ARGS]\n"
    "\n"
    "  encrypt --key KIND PAYLOAD CONTAINER   store a file as an encrypted container\n"
    "  decrypt --key KIND CONTAINER PAYLOAD   read the payload of a container\n"
    "          KIND: results | list | precinct-codes | point-codes\n"
    "  results FILE [--json]                  show a results file (EE, OE, PE or export file)\n"
    "  records FILE [--json]                  show a record file (STANICE.RCD, HLASO.RCD, ...)\n"
    "  convert DIR --obec NUMBER [--cislopm NNN]\n"
    "                                         convert the XML code lists in DIR to record files\n"
    "  demo DIR [--source DIR]                lay out the demo installation in DIR\n"
    "  check DATADIR [--json] [--program-dir DIR]\n"
    "                                         run the checks on a precinct's stored data\n";

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);

    const std::map<QString, std::function<int(const QStringList&)>> commands = {
        {"encrypt", kvtool::cmdEncrypt}, {"decrypt", kvtool::cmdDecrypt},
        {"results", kvtool::cmdResults}, {"records", kvtool::cmdRecords},
        {"convert", kvtool::cmdConvert}, {"demo", kvtool::cmdDemo},
        {"check", kvtool::cmdCheck},
    };

    if (args.isEmpty() || args.first() == "--help" || args.first() == "-h") {
        (args.isEmpty() ? err : kvtool::out()) << kUsage;
        return args.isEmpty() ? 2 : 0;
    }
    const QString name = args.takeFirst();
    const auto it = commands.find(name);
    if (it == commands.end()) {
        err << "kvtool: unknown command '" << name << "'\n\n" << kUsage;
        return 2;
    }
    try {
        const int status = it->second(args);
        kvtool::out().flush();
        return status;
    } catch (const kvtool::UsageError& e) {
        kvtool::out().flush();
        err << "kvtool " << name << ": " << QString::fromStdString(e.what()) << "\n\n" << kUsage;
        return 2;
    } catch (const kv::KvError& e) {
        kvtool::out().flush();
        err << "kvtool " << name << ": " << e.text() << "\n";
        return 1;
    } catch (const std::exception& e) {
        kvtool::out().flush();
        err << "kvtool " << name << ": " << QString::fromStdString(e.what()) << "\n";
        return 1;
    }
}
