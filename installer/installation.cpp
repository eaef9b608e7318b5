/*
 * Carries out one installation, of a precinct or a collection point, as steps that share the
 * context, the temporary work folder and the list of folders made for InstallDir. The kind read
 * from the settings selects the branch in the checks, the copying, the protocol and the closing
 * text. Package preparation comes first, since it makes the install folder; install then checks,
 * asks, copies and records, undoing its own creations on an exception. Until install succeeds,
 * destruction also removes the folders made for InstallDir if they are empty.
 */
#include "installer/installation.h"

#include "installer/installfiles.h"
#include "installer/installowner.h"
#include "platform/filenames.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace kv {

using namespace installfiles;
using platform::joinPath;

// The kind is read from m_ctx because `context` has already been moved from; members initialise in
// declaration order, so m_ctx must stay declared before m_kind.
Installation::Installation(InstallContext context, InstallServices services)
    : m_ctx(std::move(context)), m_services(services), m_kind(m_ctx.settings.kind()) {
    m_ctx.InstallDir = withSlash(m_ctx.InstallDir);
    m_ctx.packageDir = withSlash(m_ctx.packageDir);
    m_ctx.programDir = withSlash(m_ctx.programDir);
    // Folders made before this object existed are taken over here, so the destructor clears them
    // too if nothing gets installed.
    m_createdFolders = m_ctx.createdFolders;
}

Installation::~Installation() {
    m_work.remove();
    if (!m_installed)
        removeEmptyFolders(m_createdFolders);
}

QString Installation::programName() const { return packageProgramName(m_kind); }
// A programDir from the context wins; otherwise the name is appended directly, so InstallDir
// "/a/Volby/" with program "Tallypm" gives "/a/Volby/Tallypm/". This relies on the slash added in
// the constructor.
QString Installation::programFolder() const {
    return m_ctx.programDir.isEmpty() ? m_ctx.InstallDir + programName() + u'/' : m_ctx.programDir;
}

QString Installation::endText() const {
    QString text = u"Konec instalace\r\r"_s;
    if (m_kind == PackageKind::Precinct)
        text += u"Program "_s + programName() + u" pro okrsek "_s + m_okrsek + u" obce "_s +
                m_nazevObce + u" ("_s + m_obec + u") je nainstalován v adresáři\r"_s +
                programFolder() + u",\rdata okrsku jsou v adresáři\r"_s + dataFolder() + u'.';
    else
        text += u"Program "_s + programName() + u" je nainstalován v adresáři\r"_s +
                programFolder() + u'.';
    if (!m_shortcut.isEmpty())
        text += u"\rProgram spustíte zástupcem na ploše\r"_s + m_shortcut +
                u"\rnebo z nabídky aplikací (složka "_s + QDir(m_ctx.folders.startMenu).dirName() +
                u")."_s;
    return text;
}

StepResult Installation::stop(const QString& text) { return stopInstaller(m_services, text); }

// With m_errorsThrown set, exceptions from the body go straight to the caller instead of through
// guardedStep.
StepResult Installation::guarded(const std::function<StepResult()>& body) {
    return m_errorsThrown ? body() : guardedStep(m_services, body);
}

StepResult Installation::preparePackage() {
    return guarded([&] {
        // The owner is checked before any folder is made, so a refusal leaves the disk as it was.
        if (const QString problem = foreignOwnerProblem(m_ctx.InstallDir, m_ctx.effectiveUser);
            !problem.isEmpty())
            return stop(problem);
        // Appended before the package is prepared, so the destructor knows these folders even if
        // that step fails.
        m_createdFolders += makeInstallFolder(m_ctx.InstallDir);
        return kv::preparePackage(m_ctx, m_services, m_kind, m_work);
    });
}

StepResult Installation::entriesComplete(const PointEntries& entries) const {
    return m_kind == PackageKind::Precinct ? precinctChecked() : pointEntriesComplete(entries);
}

bool Installation::mayReplace(const PointEntries& entries) {
    return m_kind == PackageKind::Precinct ? precinctMayBeReplaced() : pointMayBeReplaced(entries);
}

void Installation::installKind(const PointEntries& entries, const QDateTime& now,
                               CreatedPaths& created, QStringList& made) {
    if (m_kind == PackageKind::Precinct) {
        installPrecinct(created);
        made << dataFolder();
    } else if (entries.castecna) {
        installPointPartly(entries, now);
    } else {
        installPointFully(entries, now, created);
    }
}

QStringList Installation::protocolLines(const PointEntries& entries, const QDateTime& now) const {
    if (m_kind == PackageKind::Precinct)
        return installProtocolLines(m_ctx, m_obec, m_nazevObce, m_okrsek, now);
    return pointProtocolLines(m_ctx, m_okres, m_cisloPM, m_nazevPM, m_stanice, entries.castecna,
                              entries.instaluje, now);
}

StepResult Installation::install(const PointEntries& entries) {
    if (const StepResult checked = entriesComplete(entries); checked != StepResult::Ok)
        return checked;
    return guarded([&] {
        if (!mayReplace(entries))
            return StepResult::Refused;
        if (refuseForeignLinks(m_ctx, m_services, programName()) != StepResult::Ok)
            return StepResult::Stopped;
        InstallLog& log = *m_services.log;
        log.add(u"Instaluji..."_s);
        const QDateTime now = m_services.clock->now();
        const QString program = programFolder();
        // What this installation creates goes again when it fails: a failed
        // first installation leaves nothing, not even a shortcut.
        CreatedPaths created;
        try {
            // Paths handed to recordInstallation; installKind adds the precinct's data folder.
            QStringList made{m_ctx.InstallDir + kUninstallerName};
            installKind(entries, now, created, made);
            copyUninstaller(m_ctx, created);

            // Must be added before writeSetupLog, or the saved log would lack its closing line.
            log.add(u"Konec instalace"_s);
            // Noted before writing, so that a failed write is rolled back as well.
            created.noteFile(joinPath(program, u"setup.log"_s));
            writeSetupLog(program, log);
            // cleanPath drops the trailing slash, turning "/a/Volby/" into "/a/Volby" for the
            // comparison with the list.
            const bool installDirMade =
                m_createdFolders.contains(QDir::cleanPath(m_ctx.InstallDir));
            // A program folder that already existed is not listed as made by this run.
            if (created.created(program))
                made.prepend(program);
            recordInstallation(m_ctx.InstallDir, installDirMade, made, created);
        } catch (...) {
            created.rollBack();
            throw;
        }
        // Set before printing and the final message, so an error there no longer undoes the
        // finished installation.
        m_installed = true;

        printInstallProtocol(m_ctx, m_services, protocolLines(entries, now));
        m_services.messages->plain(endText());
        return StepResult::Ok;
    });
}

void Installation::finish() {
    if (!m_ctx.logMode())
        m_work.remove();
}

} // namespace kv
