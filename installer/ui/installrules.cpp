#include "installer/ui/installrules.h"

#include "installer/xmlcodelist.h"
#include "storage/codepage.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace kv {

QString settingsFileFor(const QString& installerPath, const std::function<bool()>& askOkrsek) {
    const QFileInfo installer(installerPath);
    const QString base = installer.absolutePath() + u'/' + installer.completeBaseName();
    if (installer.completeBaseName().toUpper().endsWith(u'O'))
        return base + u".ini"_s;
    const QString okrsekFile = base + u"O.ini"_s;
    if (QFileInfo::exists(okrsekFile) && askOkrsek())
        return okrsekFile;
    return base + u".ini"_s;
}

QList<platform::FixedDisk> usableDisks(const QList<platform::FixedDisk>& disks) {
    QList<platform::FixedDisk> usable;
    for (const platform::FixedDisk& disk : disks) {
        if (disk.freeBytes / kFreeSpaceUnit > kMinimumFreeUnits)
            usable.append(disk);
    }
    return usable;
}

QString diskListText(const QList<platform::FixedDisk>& disks) {
    QStringList points;
    for (const platform::FixedDisk& disk : disks)
        points.append(disk.mountPoint);
    return u'[' + points.join(u", "_s) + u']';
}

QString diskHolding(const QString& path, const QList<platform::FixedDisk>& disks) {
    const QString clean = QDir::cleanPath(path);
    QString best;
    for (const platform::FixedDisk& disk : disks) {
        const QString mp = QDir::cleanPath(disk.mountPoint);
        const bool holds = mp == u"/"_s || clean == mp || clean.startsWith(mp + u'/');
        if (holds && mp.size() > best.size())
            best = mp;
    }
    return best;
}

QString defaultFolderOn(const QString& mountPoint, const QString& homeDir,
                        const QList<platform::FixedDisk>& disks) {
    if (!homeDir.isEmpty() && diskHolding(homeDir, disks) == QDir::cleanPath(mountPoint))
        return volbyFolderIn(homeDir);
    return volbyFolderIn(mountPoint);
}

QString volbyFolderIn(const QString& chosen) {
    if (chosen.endsWith(u'/'))
        return chosen + u"Volby"_s;
    return chosen + u"/Volby"_s;
}

std::optional<NameValueLines> findMunicipality(const QString& cocoXmlPath, const QString& obec) {
    for (const XmlRecord& record : loadXmlRecords(cocoXmlPath)) {
        if (record.text(u"OBEC"_s) != obec)
            continue;
        NameValueLines lines;
        for (const QString& name : record.names())
            lines.append({name, record.text(name)});
        return lines;
    }
    return std::nullopt;
}

QString lineValue(const NameValueLines& lines, const QString& name) {
    for (const auto& [key, value] : lines) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QString padPrecinct(QString text) {
    while (text.size() < 5)
        text.prepend(u'0');
    return text;
}

bool precinctInRange(const NameValueLines& municipality, const QString& okrsek) {
    const int number = okrsek.toInt();
    for (qsizetype i = 0; i < municipality.size(); ++i) {
        if (municipality[i].first.compare(u"minokrsek1"_s, Qt::CaseInsensitive) != 0)
            continue;
        // Only the first range counts; its upper end is the next line.
        const int low = municipality[i].second.trimmed().toInt();
        if (i + 1 >= municipality.size())
            return false;
        const int high = municipality[i + 1].second.trimmed().toInt();
        return low > 0 && low <= number && high >= number;
    }
    return false;
}

QByteArray cocoFileText(const NameValueLines& municipality) {
    QString text;
    for (const auto& [name, value] : municipality)
        text += name + u'=' + value + u"\r\n"_s;
    return toCp1250(text);
}

QStringList precinctProtocolLines(const QString& caption, const PrecinctChoice& precinct,
                                  const QString& installDir, const QDateTime& when) {
    return {{},
            {},
            {},
            u"                    Protokol o instalaci programu"_s,
            u"                    -----------------------------"_s,
            {},
            u"          Program         : "_s + caption + u" -"_s,
            u"                            Pořízení výsledků okrskovými volebními komisemi"_s,
            u"          Obec            : "_s + precinct.obec + u" - "_s + precinct.nazevObce,
            u"          Okrsek          : "_s + precinct.okrsek,
            u"          Adresář         : "_s + installDir,
            u"          Instalováno dne : "_s + when.toString(u"yyyyMMdd"_s) + u" v "_s +
                when.toString(u"hh:mm"_s)};
}

} // namespace kv
