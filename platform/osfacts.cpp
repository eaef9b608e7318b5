/*
 * Collects the system's display name and kernel release. The name is taken from the first
 * PRETTY_NAME line of an os-release file, stripped of its quoting; a fact that cannot be read
 * stays an empty string.
 */
#include "platform/osfacts.h"

#include "platform/fileread.h"

#include <QFile>

#include <sys/utsname.h>

using namespace Qt::StringLiterals;

namespace kv::platform {

namespace {

// os-release values are shell-quoted: "…" or '…' around the value, and a
// backslash escapes the next character inside double quotes.
QString unquote(QStringView value) {
    // The size check keeps a lone quote mark from counting as both the opening and the closing
    // one.
    if (value.size() >= 2 && value.front() == u'\'' && value.back() == u'\'')
        return value.sliced(1, value.size() - 2).toString();
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"') {
        QString out;
        const QStringView inner = value.sliced(1, value.size() - 2);
        for (qsizetype i = 0; i < inner.size(); ++i) {
            // Drops the backslash and keeps the character after it, so a\"b gives a"b; a backslash
            // at the very end is kept.
            if (inner.at(i) == u'\\' && i + 1 < inner.size())
                ++i;
            out.append(inner.at(i));
        }
        return out;
    }
    return value.toString();
}

} // namespace

QString prettyNameFromOsRelease(const QString& path) {
    QByteArray bytes;
    if (!readRegularFile(path, bytes, 64 * 1024))
        return {};
    const QString text = QString::fromUtf8(bytes);
    for (const QStringView line : QStringView(text).split(u'\n')) {
        const QStringView trimmed = line.trimmed();
        if (trimmed.startsWith("PRETTY_NAME="_L1))
            return unquote(trimmed.sliced(12).trimmed());
    }
    return {};
}

OsFacts currentOsFacts() {
    OsFacts facts;
    // os-release(5): /usr/lib/os-release stands in when /etc has none.
    facts.productName = prettyNameFromOsRelease(u"/etc/os-release"_s);
    // An /etc file that exists but yields no name does not lead to the fallback; the name then
    // stays empty.
    if (facts.productName.isEmpty() && !QFile::exists(u"/etc/os-release"_s))
        facts.productName = prettyNameFromOsRelease(u"/usr/lib/os-release"_s);
    struct utsname names {};
    if (uname(&names) == 0)
        facts.servicePack = QString::fromLocal8Bit(names.release);
    return facts;
}

} // namespace kv::platform
