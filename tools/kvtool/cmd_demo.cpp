// kvtool demo: the demo installation (precinct 999 of the training
// municipality) laid out in a folder by the installer's own steps, from the
// demo package's XML code lists without the package.

#include "commands.h"

#include "installer/precinctsetup.h"
#include "storage/kverror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace kvtool {

namespace {

// The demo lists of a build (share/demo beside bin/), else the installed
// ones.
QString defaultDemoSource() {
    const QString beside = QCoreApplication::applicationDirPath() + u"/../share/demo"_s;
#ifdef KV_INSTALLED_DEMO_DIR
    if (!QFileInfo(beside).isDir())
        return QStringLiteral(KV_INSTALLED_DEMO_DIR);
#endif
    return beside;
}

class DemoCommand final : public Command {
    const QCommandLineOption sourceOption{
        u"source"_s,
        u"The folder with the demo package's XML code lists; by default "
        u"share/demo beside the folder of kvtool, else the installed ones"_s,
        u"DIR"_s};

public:
    Table table() const override {
        return {u"demo"_s,
                u"Lay out the demo installation in DIR"_s,
                {{.option = sourceOption}},
                {{u"DIR"_s, u"The program folder of the installation; the precinct's previous "
                            u"data there is replaced"_s}}};
    }

protected:
    int run(const QCommandLineParser& args) const override {
        const QString dir = positional(args, u"expected one folder"_s).constFirst();
        QString source = args.value(sourceOption);
        if (source.isEmpty())
            source = defaultDemoSource();
        if (!QFileInfo(source).isDir())
            throw kv::KvError(u"Složka s číselníky demoverze neexistuje"_s, source);

        kv::PrecinctSetup setup;
        setup.obec = QString::fromLatin1(kv::kDemoMunicipality);
        setup.okrsek = kv::kDemoPrecinct;
        const QString dataDir = kv::installPrecinct(QDir(dir).absolutePath(), source, setup);
        out() << "Demo installation in "_L1 << QDir(dir).absolutePath() << '\n'
              << "Precinct data folder: "_L1 << QDir::cleanPath(dataDir) << "/\n"_L1;
        return 0;
    }
};

} // namespace

std::unique_ptr<Command> makeDemoCommand() { return std::make_unique<DemoCommand>(); }

} // namespace kvtool
