#include "ui/help.h"

#include "platform/filenames.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace kv::ui {

QUrl helpUrl(const QString& programDir, int context) {
    const QString path = platform::joinPath(programDir, QString::fromLatin1(kHelpFileName));
    if (!QFileInfo(path).isFile())
        return {};
    QUrl url = QUrl::fromLocalFile(path);
    if (context != 0)
        url.setFragment(QString::number(context));
    return url;
}

void openHelp(const QString& programDir, int context) {
    const QUrl url = helpUrl(programDir, context);
    if (!url.isEmpty())
        QDesktopServices::openUrl(url);
}

} // namespace kv::ui
