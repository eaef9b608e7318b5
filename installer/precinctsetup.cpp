#include "installer/precinctsetup.h"

#include "installer/installation.h"
#include "platform/messages.h"
#include "storage/kverror.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace kv {

namespace {

// Keeps what the installation's steps show: a refusal becomes the error.
class KeptMessages final : public platform::Messages {
public:
    bool question(const QString&, const QString& text, platform::DefaultButton) override {
        texts << text;
        return false;
    }
    void warning(const QString&, const QString& text) override { texts << text; }
    void information(const QString&, const QString& text) override { texts << text; }
    void plain(const QString& text) override { texts << text; }

    QStringList texts;
};

} // namespace

QString installPrecinct(const QString& programDir, const QString& sourceDir,
                        const PrecinctSetup& setup) {
    const QString program = QDir::cleanPath(QDir(programDir).absolutePath());
    InstallContext context;
    context.InstallDir = QFileInfo(program).absolutePath();
    context.programDir = program;
    context.FontSuffix = setup.fontSuffix;
    context.KodWindows = setup.kodWindows;
    KeptMessages messages;
    InstallLog log;
    Installation installation(context, InstallServices(&messages, nullptr, &log));
    if (installation.layOutPrecinct(sourceDir, setup.obec, QString::number(setup.okrsek)) !=
        StepResult::Ok) {
        QString text =
            messages.texts.isEmpty() ? u"Okrsek nebyl nainstalován"_s : messages.texts.constLast();
        throw KvError(text.replace(u'\r', u'\n'));
    }
    return installation.dataFolder();
}

} // namespace kv
