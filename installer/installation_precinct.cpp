// The precinct's own steps of an installation: the earlier installation of
// a municipality, the municipality and precinct checks, and the program and
// data folders of the checked precinct; and the same steps as a layout from
// plain XML code lists (layOutPrecinct).

#include "installer/installation.h"

#include "codelists/codelistfiles.h"
#include "codelists/lookups.h"
#include "installer/conversion.h"
#include "installer/installfiles.h"
#include "installer/installrecord.h"
#include "installer/precinctsetup.h"
#include "installer/removal.h"
#include "installer/xmlcodelist.h"
#include "platform/filenames.h"
#include "platform/filesync.h"
#include "storage/fileio.h"
#include "storage/kverror.h"
#include "storage/precinctrecords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace kv {

using namespace installfiles;
using platform::joinPath;

namespace {

bool isDigits(const QString& text, qsizetype maxLength) {
    static const QRegularExpression digits(u"^[0-9]+$"_s);
    return text.size() <= maxLength && digits.match(text).hasMatch();
}

// Where the successor of the precinct folder `dataDir` is built: beside it,
// hidden ("Data/.00001..new/" for "Data/00001./").
QString stagedPrecinctFolder(const QString& dataDir) {
    const QFileInfo folder(QDir::cleanPath(dataDir));
    return joinPath(folder.absolutePath(), u'.' + folder.fileName() + u".new"_s) + u'/';
}

// Puts the complete folder `staged` in the place of `target` (which may not
// exist yet); the old folder is deleted only once the new one is in place
// and durable. On failure the old folder stays and `staged` is left to the
// caller.
void replacePrecinctFolder(const QString& staged, const QString& target) {
    const QString from = QDir::cleanPath(staged);
    const QString to = QDir::cleanPath(target);
    const QString old = to + u".old"_s;
    QDir(old).removeRecursively();
    const bool hadOld = QFileInfo::exists(to);
    if (hadOld) {
        if (const platform::FsResult r = platform::renameReplacing(to, old); !r)
            throw KvError(u"Složku nelze přejmenovat (%1)"_s.arg(r.error), to);
    }
    if (const platform::FsResult r = platform::renameReplacing(from, to); !r) {
        if (hadOld)
            platform::renameReplacing(old, to);
        throw KvError(u"Složku nelze přejmenovat (%1)"_s.arg(r.error), from);
    }
    // Only a durable move counts as installed; the old folder goes either way,
    // as the new one is in its place.
    const platform::FsResult synced = platform::syncFolder(QFileInfo(to).absolutePath());
    QDir(old).removeRecursively();
    if (!synced)
        throw KvError(u"Složku nelze zapsat na disk (%1)"_s.arg(synced.error), to);
}

} // namespace

QString Installation::dataFolder() const {
    return programFolder() + u"Data/"_s + m_okrsek + u'.' + m_obvod + u'/';
}

StepResult Installation::readInstalledPrecinct(bool* found) {
    if (found)
        *found = false;
    return guarded([&] {
        const QStringList files = platform::filesMatchingNoCase(programFolder(), u"coco*.txt"_s);
        if (files.isEmpty())
            return StepResult::Ok;
        QStringList lines;
        QString obvod;
        for (const QString& path : files) {
            lines = readNameValueLines(path);
            obvod = valueOf(lines, u"OBVOD"_s).left(2);
            while (obvod.size() < 2)
                obvod.prepend(u'0');
        }
        if (obvod == "00"_L1)
            obvod.clear();
        // The suffix becomes part of a folder name and of the shortcut's
        // argument: only digits and letters may get there.
        static const QRegularExpression plain(u"^[0-9A-Za-z]*$"_s);
        if (!plain.match(obvod).hasMatch())
            return stop(u"Chybná hodnota OBVOD v souboru coco.txt"_s);
        const QString obec = valueOf(lines, u"OBEC"_s);
        const QString demoSetting = m_ctx.settings.instalace(u"demo"_s);
        if (demoSetting == "N"_L1 && obec == kDemoMunicipality) {
            // A full package replaces the training installation.
            if (refuseForeignLinks(m_ctx, m_services, programName()) != StepResult::Ok)
                return StepResult::Stopped;
            m_services.log->add(u"Odebírám demoverzi"_s);
            removeFolderTree(programFolder());
            dropFromInstallRecord(m_ctx.InstallDir, programName() + u'/');
            const QString link = precinctLinkName(u"00999"_s);
            QFile::remove(platform::pathNoCase(m_ctx.folders.desktop, link));
            QFile::remove(platform::pathNoCase(m_ctx.folders.startMenu, link));
            m_obvod.clear();
            return StepResult::Ok;
        }
        if (m_ctx.demo() && obec != kDemoMunicipality)
            return stop(
                u"Před instalací demoverze je třeba odebrat aktuálně nainstalované okrsky"_s);
        m_obvod = obvod;
        m_obec = obec;
        m_nazevObce = valueOf(lines, u"NAZEVOBCE"_s);
        if (found)
            *found = true;
        return StepResult::Ok;
    });
}

StepResult Installation::checkMunicipality(const QString& obec) {
    m_precinctValid = false;
    return guarded([&] {
        const QString path = tempFolder().isEmpty()
                                 ? QString()
                                 : platform::findFileNoCase(tempFolder(), u"kvcoco.xml"_s);
        if (path.isEmpty())
            return stop(u"Nenalezen číselník obcí"_s);
        if (isDigits(obec, 6)) {
            // The whole list is read: a damaged one is refused here already.
            XmlRecordReader list(path);
            XmlRecord r;
            bool found = false;
            while (list.next(r)) {
                if (found || r.text(u"OBEC"_s) != obec)
                    continue;
                found = true;
                m_obec = obec;
                m_nazevObce = r.text(u"NAZEVOBCE"_s);
                m_cocoLines.clear();
                for (const QString& name : r.names())
                    m_cocoLines << name + u'=' + r.text(name);
            }
            if (found)
                return StepResult::Ok;
        }
        m_services.messages->plain(u"Chybně zadané číslo obce"_s);
        return StepResult::Refused;
    });
}

StepResult Installation::checkPrecinct(QString& okrsek) {
    m_precinctValid = false;
    return guarded([&] {
        if (tempFolder().isEmpty())
            return stop(u"Nenalezen číselník obcí"_s);
        while (okrsek.size() < 5)
            okrsek.prepend(u'0');
        // The municipality's first range of precincts; only this one counts.
        int low = 0;
        int high = 0;
        for (qsizetype i = 0; i < m_cocoLines.size(); ++i) {
            if (m_cocoLines.at(i)
                    .section(u'=', 0, 0)
                    .compare("minokrsek1"_L1, Qt::CaseInsensitive) != 0)
                continue;
            low = m_cocoLines.at(i).section(u'=', 1).trimmed().toInt();
            high = i + 1 < m_cocoLines.size()
                       ? m_cocoLines.at(i + 1).section(u'=', 1).trimmed().toInt()
                       : 0;
            break;
        }
        const int number = okrsek.toInt();
        const bool valid = isDigits(okrsek, 5) && low > 0 && low <= number && high >= number;
        m_specialName.clear();
        m_specialCountry.clear();
        if (m_obec == kSpecialMunicipality && isDigits(okrsek, 5)) {
            const QString temp = tempFolder();
            ConvertSpecialPrecincts(temp);
            MakeSpecialPrecinctLookup(temp);
            const qint32 number = okrsek.toInt();
            for (const TZvlOkrsekInfo& z : readRecords<TZvlOkrsekInfo>(temp, kKvrzvoFile)) {
                if (z.OKRSEK != number)
                    continue;
                if (z.OBEC.text() == m_obec) {
                    m_specialName = z.NAZEVOKRSK.text();
                    m_specialCountry = z.NAZEVZEME.text();
                }
                break; // the first record with the number decides
            }
        }
        if (!valid) {
            // Which numbers the municipality has, so the next try is right.
            const QString range =
                low > 0 && high >= low
                    ? u"Obec %1 má okrsky %2 až %3."_s.arg(m_nazevObce.trimmed()).arg(low).arg(high)
                    : u"Obec %1 nemá žádný okrsek k instalaci."_s.arg(m_nazevObce.trimmed());
            m_services.messages->plain(u"Chybně zadané číslo okrsku\r"_s + range);
            return StepResult::Refused;
        }
        writeFileAtomic(joinPath(tempFolder(), u"coco.txt"_s), nameValueText(m_cocoLines));
        m_okrsek = okrsek;
        m_precinctValid = true;
        return StepResult::Ok;
    });
}

void Installation::fillPrecinct(const QString& program, const QString& precinctDir) {
    copyTree(tempFolder(), program);
    checkInterrupted(m_services);
    const QStringList coco = readNameValueLines(joinPath(program, u"coco.txt"_s));

    ConvertErrorCatalogue(program);
    writeFileAtomic(precinctDir + kHlasovaniFileName, QByteArray(kHlasovaniRecordSize, '\0'));

    TStaniceInfo station;
    lookUpDistrict(tempFolder(), valueOf(coco, u"OKRES"_s), station);
    station.CisloPM.setText(u"000"_s);
    station.Nazev.setText(m_nazevObce);
    station.Obec.setText(m_obec);
    station.Okrsek = m_okrsek.toInt();
    station.FontSuffix.setText(m_ctx.FontSuffix);
    station.KodWindows.setText(m_ctx.KodWindows);
    if (m_obec == kSpecialMunicipality && !m_specialName.isEmpty()) {
        const QString padding(25, u' ');
        station.Nazev.setText((m_specialName + padding).left(40));
        station.NazevOkresu.setText((m_specialCountry + padding).left(25));
    }
    WriteStation(precinctDir, station);

    ConvertMunicipalities(program, station);
    ConvertPartiesAndCandidates(program);
    ConvertVoterCounts(program);
    // Tallydesk's lookup of a special precinct reads KVRZVO.RCD beside it;
    // every precinct's program folder carries it with the other lists.
    ConvertSpecialPrecincts(program);
    MakeSpecialPrecinctLookup(program);
    checkInterrupted(m_services);
}

void Installation::writePrecinct(CreatedPaths& created) {
    const QString program = programFolder();
    const QString dataDir = dataFolder();
    created.makeDir(program);
    created.makeDir(program + u"Data"_s);
    created.makeDir(program + u"Export"_s);
    // The new precinct folder is built aside and takes the old one's place
    // only when the installation is complete: a failure (a full disk) leaves
    // the previous one, never half a folder.
    const QString staged = stagedPrecinctFolder(dataDir);
    removeFolderTree(staged);
    makeDir(staged);
    try {
        fillPrecinct(program, staged);
        created.noteDir(dataDir);
        replacePrecinctFolder(staged, dataDir);
    } catch (...) {
        removeFolderTree(staged);
        throw;
    }
}

void Installation::installPrecinct(CreatedPaths& created) {
    writePrecinct(created);
    m_shortcut =
        createInstallationShortcuts(m_ctx, programFolder() + programName(),
                                    m_okrsek + u'.' + m_obvod, precinctLinkName(m_okrsek), created);
}

void Installation::takeCodeLists(const QString& sourceDir) {
    m_work.create(programFolder());
    // The lists only: whatever else lies beside them is no part of a package.
    const QDir source(sourceDir);
    for (const QString& name : source.entryList({u"*.xml"_s}, QDir::Files))
        copyFile(source.filePath(name), tempFolder() + name);
}

StepResult Installation::layOutPrecinct(const QString& sourceDir, const QString& obec,
                                        QString okrsek) {
    // The caller wants an error itself, with the file it names.
    m_errorsThrown = true;
    const auto showErrorsAgain = qScopeGuard([this] { m_errorsThrown = false; });
    if (const StepResult r = readInstalledPrecinct(); r != StepResult::Ok)
        return r;
    // The temporary folder lies in the program folder: nothing is written
    // beside it, and a refused or failed layout takes both back.
    CreatedPaths created;
    try {
        created.makeDir(programFolder());
        takeCodeLists(sourceDir);
        StepResult checked = checkMunicipality(obec);
        if (checked == StepResult::Ok)
            checked = checkPrecinct(okrsek);
        if (checked != StepResult::Ok) {
            m_work.remove();
            created.rollBack();
            return checked;
        }
        writePrecinct(created);
    } catch (...) {
        m_work.remove();
        created.rollBack();
        throw;
    }
    m_installed = true;
    return StepResult::Ok;
}

StepResult Installation::precinctChecked() const {
    if (!m_precinctValid) {
        m_services.messages->plain(u"Chybně zadané číslo okrsku"_s);
        return StepResult::Refused;
    }
    return StepResult::Ok;
}

// The commission's results are never thrown away without asking.
bool Installation::precinctMayBeReplaced() {
    const QString dataDir = dataFolder();
    if (!QFileInfo(dataDir).isDir() || !storedResultsKindInFolder(dataDir) ||
        m_services.messages->question(
            kInstallerCaption,
            u"Okrsek %1 už má uložené výsledky. Nová instalace je smaže.\r"
            u"Opravdu chcete okrsek instalovat znovu?"_s.arg(m_okrsek),
            platform::DefaultButton::No))
        return true;
    m_services.log->add(u"Instalace okrsku zrušena, výsledky zůstávají"_s);
    return false;
}

QStringList installProtocolLines(const InstallContext& context, const QString& obec,
                                 const QString& nazevObce, const QString& okrsek,
                                 const QDateTime& at) {
    return protocolLines(context, u"Pořízení výsledků okrskovými volebními komisemi"_s,
                         {u"          Obec            : "_s + obec + u" - "_s + nazevObce,
                          u"          Okrsek          : "_s + okrsek},
                         at);
}

} // namespace kv
