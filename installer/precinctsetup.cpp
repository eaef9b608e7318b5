#include "installer/precinctsetup.h"

#include "codelists/codelistfiles.h"
#include "codelists/lookups.h"
#include "codelists/numbertext.h"
#include "installer/conversion.h"
#include "installer/xmlcodelist.h"
#include "platform/filenames.h"
#include "storage/codepage.h"
#include "storage/fileio.h"
#include "storage/hlasovani.h"
#include "storage/kverror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kv {

namespace {

using platform::joinPath;

void makeDir(const QString& path) {
    if (!QDir().mkpath(path))
        throw KvError(QStringLiteral("Složku nelze vytvořit"), path);
}

// The kvcoco.xml element of the municipality, or an error when there is none.
XmlRecord municipalityRecord(const QString& sourceDir, const QString& obec) {
    const QString path = platform::findFileNoCase(sourceDir, QStringLiteral("kvcoco.xml"));
    if (path.isEmpty())
        throw KvError(QStringLiteral("Nenalezen číselník obcí"), joinPath(sourceDir, "kvcoco.xml"));
    for (const XmlRecord& r : loadXmlRecords(path)) {
        if (r.text(QStringLiteral("OBEC")) == obec)
            return r;
    }
    throw KvError(QStringLiteral("Chybně zadané číslo obce %1").arg(obec), path);
}

// Name=value lines of the municipality, one per field in document order.
QByteArray cocoText(const XmlRecord& r) {
    QString text;
    for (const QString& name : r.names())
        text += name + QLatin1Char('=') + r.text(name) + QStringLiteral("\r\n");
    return toCp1250(text);
}

QString valueOfLine(const QString& text, const QString& name) {
    QString value;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString l = line.trimmed();
        if (l.section(QLatin1Char('='), 0, 0).compare(name, Qt::CaseInsensitive) == 0)
            value = l.section(QLatin1Char('='), 1);
    }
    return value;
}

void copySources(const QString& sourceDir, const QString& programDir) {
    const QDir src(sourceDir);
    for (const QString& name : src.entryList({QStringLiteral("*.xml"), QStringLiteral("*.XML")}, QDir::Files)) {
        const QString target = joinPath(programDir, name);
        writeFileAtomic(target, readWholeFile(src.filePath(name)));
    }
}

} // namespace

QString districtSuffix(const QString& programDir) {
    QString obvod;
    bool found = false;
    for (const QString& path : platform::filesMatchingNoCase(programDir, QStringLiteral("coco*.txt"))) {
        obvod = valueOfLine(fromCp1250(readWholeFile(path)), QStringLiteral("OBVOD")).left(2);
        found = true;
    }
    if (!found)
        return {};
    while (obvod.size() < 2)
        obvod.prepend(QLatin1Char('0'));
    return obvod == QLatin1String("00") ? QString() : obvod;
}

QString precinctFolderName(qint32 okrsek, const QString& suffix) {
    return fiveDigits(okrsek) + QLatin1Char('.') + suffix;
}

QString installPrecinct(const QString& programDir, const QString& sourceDir, const PrecinctSetup& setup) {
    if (setup.okrsek < 1 || setup.okrsek > 99999)
        throw KvError(QStringLiteral("Chybně zadané číslo okrsku %1").arg(setup.okrsek));
    const XmlRecord obec = municipalityRecord(sourceDir, setup.obec);
    const QString cocoPath = platform::findFileNoCase(sourceDir, QStringLiteral("kvcoco.xml"));
    const qint32 low = obec.number(QStringLiteral("MINOKRSEK1"), cocoPath);
    const qint32 high = obec.number(QStringLiteral("MAXOKRSEK1"), cocoPath);
    if (setup.okrsek < low || setup.okrsek > high)
        throw KvError(QStringLiteral("Chybně zadané číslo okrsku %1").arg(setup.okrsek), cocoPath);

    makeDir(programDir);
    makeDir(joinPath(programDir, "Data"));
    makeDir(joinPath(programDir, "Export"));

    // The suffix comes from an earlier installation of the same municipality.
    const QString suffix = districtSuffix(programDir);
    const QString dataDir = joinPath(joinPath(programDir, "Data"), precinctFolderName(setup.okrsek, suffix)) + '/';
    if (QFileInfo::exists(dataDir))
        QDir(dataDir).removeRecursively(); // reinstalling a precinct discards its data
    makeDir(dataDir);

    copySources(sourceDir, programDir);
    writeFileAtomic(joinPath(programDir, "coco.txt"), cocoText(obec));

    ConvertErrorCatalogue(programDir);
    writeFileAtomic(joinPath(dataDir, kHlasovaniFileName), QByteArray(kHlasovaniRecordSize, '\0'));

    TStaniceInfo station;
    station.CisloPM.setText(QStringLiteral("000"));
    station.Nazev.setText(obec.text(QStringLiteral("NAZEVOBCE")));
    station.Obec.setText(setup.obec);
    station.Okrsek = setup.okrsek;
    station.FontSuffix.setText(setup.fontSuffix);
    station.KodWindows.setText(setup.kodWindows);
    const QString okres = obec.text(QStringLiteral("OKRES"));
    const QString nutsPath = platform::findFileNoCase(programDir, QStringLiteral("cnumnuts.xml"));
    if (!nutsPath.isEmpty()) {
        for (const XmlRecord& nuts : loadXmlRecords(nutsPath)) {
            if (nuts.text(QStringLiteral("NUMNUTS")) == okres) {
                station.Okres.setText(okres);
                station.NazevOkresu.setText(nuts.text(QStringLiteral("NAZEVNUTS")));
            }
        }
    }
    ConvertSpecialPrecincts(programDir);
    MakeSpecialPrecinctLookup(programDir);
    if (setup.obec == QLatin1String(kSpecialMunicipality)) {
        // A special precinct abroad carries its own name and country.
        const QString padding(25, QLatin1Char(' '));
        for (const TZvlOkrsekInfo& z : readRecords<TZvlOkrsekInfo>(programDir, kKvrzvoFile)) {
            if (z.OKRSEK == setup.okrsek && z.OBEC.text() == setup.obec) {
                station.Nazev.setText((z.NAZEVOKRSK.text() + padding).left(40));
                station.NazevOkresu.setText((z.NAZEVZEME.text() + padding).left(25));
                break;
            }
        }
    }
    WriteStation(dataDir, station);

    ConvertMunicipalities(programDir, station);
    ConvertPartiesAndCandidates(programDir);
    ConvertVoterCounts(programDir);
    return dataDir;
}

} // namespace kv
