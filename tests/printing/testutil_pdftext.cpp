#include "testutil_pdftext.h"

#include "printing/pdf.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace kv::test {

QString pdfText(const printing::Document& document) {
    const QString program = u"/usr/bin/pdftotext"_s;
    if (!QFile::exists(program))
        return {};
    QTemporaryDir dir;
    const QString path = dir.filePath(u"dokument.pdf"_s);
    printing::writePdf(document, path);
    QProcess process;
    process.start(program, {u"-layout"_s, path, u"-"_s});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return u"<pdftotext failed: %1>"_s.arg(QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList pdfPages(const printing::Document& document) {
    const QString text = pdfText(document);
    if (text.isNull())
        return {};
    QStringList pages = text.split(u'\f');
    if (!pages.isEmpty() && pages.constLast().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace kv::test
