/*
 * Runs pdftotext on a file and cuts its output into pages, keeping a missing program (null) apart
 * from a failed run (a message).
 */
#include "support/pdftext.h"

#include <QFile>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace kv::test {

QString pdfFileText(const QString& path) {
    const QString program = u"/usr/bin/pdftotext"_s;
    if (!QFile::exists(program))
        return {};
    QProcess process;
    process.start(program, {u"-layout"_s, path, u"-"_s});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return u"<pdftotext failed: %1>"_s.arg(QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList splitPdfPages(const QString& text) {
    if (text.isNull())
        return {};
    QStringList pages = text.split(u'\f');
    // pdftotext ends each page with a form feed, so two pages split into three pieces, the last
    // one blank.
    if (!pages.isEmpty() && pages.constLast().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace kv::test
