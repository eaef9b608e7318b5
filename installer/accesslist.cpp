#include "installer/accesslist.h"

#include "codelists/codelistfiles.h"
#include "codelists/station.h"
#include "platform/filenames.h"
#include "storage/container.h"
#include "storage/fileio.h"
#include "storage/kvconfig.h"
#include "storage/kverror.h"

#include <QCryptographicHash>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace kv {
namespace {

// Whether `text` is a sequence of whole entries, each ending with ';'.
bool isWholeList(const QString& text) {
    bool whole = text.size() % kAccessEntryLength == 0;
    for (qsizetype end = kAccessEntryLength - 1; whole && end < text.size();
         end += kAccessEntryLength)
        whole = text.at(end) == u';';
    return whole;
}

// The list text of `dir`: empty for a missing or empty file. A text that is
// not whole entries means a damaged list and is refused.
QString readListText(const QString& dir) {
    const QString path = platform::findFileNoCase(dir, kPristupyFile);
    // Only an empty regular file is an empty list: a FIFO or a device says
    // nothing about its size, and is refused by the read.
    if (path.isEmpty() || (QFileInfo(path).isFile() && QFileInfo(path).size() == 0))
        return {};
    const QString text = readPayloadText(path, config::listKey(), dir, kMaxAccessListPayload);
    if (!isWholeList(text))
        throw KvError(u"Poškozený seznam přístupů"_s, path);
    return text;
}

QString padded(const QString& text, int width) { return text.leftJustified(width, u' '); }

// The stored field without the spaces that pad it.
QString unpadded(QStringView field) {
    while (!field.isEmpty() && field.back() == u' ')
        field.chop(1);
    return field.toString();
}

} // namespace

QString accessPasswordHash(const QString& password) {
    const QString salted = config::accessPrefix() + password + config::accessSuffix();
    return QString::fromLatin1(
        QCryptographicHash::hash(salted.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString formatAccessEntry(const TPristup& entry) {
    return padded(entry.Jmeno.text(), 15) + padded(entry.Heslo.text(), 64) +
           padded(entry.Uroven.text(), 1) + padded(entry.Novy.text(), 1) +
           padded(entry.Blok.text(), 1) + u';';
}

QList<TPristup> parseAccessList(const QString& text, const QString& fileName) {
    if (!isWholeList(text))
        throw KvError(u"Poškozený seznam přístupů"_s, fileName);
    QList<TPristup> entries;
    for (qsizetype pos = 0; pos < text.size(); pos += kAccessEntryLength) {
        const QStringView e = QStringView(text).mid(pos, kAccessEntryLength);
        TPristup p;
        p.Jmeno = unpadded(e.mid(0, 15));
        p.Heslo = unpadded(e.mid(15, 64));
        p.Uroven = e.mid(79, 1).toString();
        p.Novy = e.mid(80, 1).toString();
        p.Blok = e.mid(81, 1).toString();
        p.Pozice = static_cast<int>(pos);
        entries.append(p);
    }
    return entries;
}

QList<TPristup> readAccessList(const QString& dir) {
    return parseAccessList(readListText(dir), platform::joinPath(dir, kPristupyFile));
}

void addOrReplaceAccessEntry(const QString& dir, const TPristup& entry) {
    QString text = readListText(dir);
    const QString formatted = formatAccessEntry(entry);
    const QStringView name = QStringView(formatted).left(15);
    qsizetype found = -1;
    for (qsizetype pos = 0; pos < text.size() && found < 0; pos += kAccessEntryLength) {
        if (QStringView(text).mid(pos, 15) == name)
            found = pos;
    }
    if (found < 0)
        text += formatted;
    else
        text.replace(found, kAccessEntryLength, formatted);

    const QString path = platform::joinPath(dir, kPristupyFile);
    storePayloadText(path, text, config::listKey(), dir);
    removeOtherSpellings(dir, kPristupyFile);

    if (platform::findFileNoCase(dir, kStaniceFile).isEmpty())
        return;
    const QString md5 = QString::fromLatin1(
        QCryptographicHash::hash(readWholeFile(path, containerSizeFor(kMaxAccessListPayload)),
                                 QCryptographicHash::Md5)
            .toHex());
    UpdateStation(dir, [&md5](TStaniceInfo& s) { s.MD5Pristupy.setText(md5); });
}

} // namespace kv
