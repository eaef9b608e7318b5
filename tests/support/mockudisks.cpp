/*
 * Runs a private dbus-daemon and, on it, a python-dbusmock process that plays UDisks2. startBus
 * has to succeed before load, because load hands the address read there to the service. After that
 * load may be called again and again: each call replaces the service while the bus keeps running.
 * The service logs its calls to a file that calls() parses on demand.
 */
#include "support/mockudisks.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QtDebug>

using namespace Qt::StringLiterals;

namespace kv::test {

namespace {

constexpr int kStartTimeoutMs = 20000;

// The Debian Python that has python3-dbusmock, even where another python3
// comes first on PATH.
QString python() {
    for (const QString& candidate : {u"/usr/bin/python3"_s, u"python3"_s}) {
        const QString found = QFileInfo(candidate).isAbsolute()
                                  ? (QFileInfo(candidate).isExecutable() ? candidate : QString())
                                  : QStandardPaths::findExecutable(candidate);
        if (found.isEmpty())
            continue;
        QProcess p;
        // An executable python3 is not enough: exit code 0 of this import shows that the
        // interpreter has the modules too.
        p.start(found, {u"-c"_s, u"import dbusmock, dbus.mainloop.glib"_s});
        if (p.waitForFinished(kStartTimeoutMs) && p.exitStatus() == QProcess::NormalExit &&
            p.exitCode() == 0)
            return found;
    }
    return {};
}

// Asks the process to terminate and kills it after five seconds. The reset makes a second call
// return at the null check.
void end(std::unique_ptr<QProcess>& process) {
    if (!process)
        return;
    process->terminate();
    if (!process->waitForFinished(5000)) {
        process->kill();
        process->waitForFinished(5000);
    }
    process.reset();
}

} // namespace

MockUDisks::MockUDisks() = default;

MockUDisks::~MockUDisks() {
    // The service goes first, as it is a client of the bus.
    end(m_service);
    end(m_bus);
}

QString MockUDisks::unavailableReason() {
    if (QStandardPaths::findExecutable(u"dbus-daemon"_s).isEmpty())
        return u"dbus-daemon not found (Debian package dbus)"_s;
    if (python().isEmpty())
        return u"python3 with dbusmock not found (Debian package python3-dbusmock)"_s;
    return {};
}

bool MockUDisks::startBus() {
    m_bus = std::make_unique<QProcess>();
    m_bus->setProcessChannelMode(QProcess::SeparateChannels);
    m_bus->start(QStandardPaths::findExecutable(u"dbus-daemon"_s),
                 {u"--session"_s, u"--nofork"_s, u"--nopidfile"_s, u"--print-address=1"_s});
    // The address may arrive in pieces, so the loop waits for a whole line; the timeout applies to
    // each wait, not to the sum.
    while (m_bus->waitForReadyRead(kStartTimeoutMs)) {
        if (m_bus->canReadLine()) {
            m_address = QString::fromUtf8(m_bus->readLine()).trimmed();
            return !m_address.isEmpty();
        }
    }
    qWarning() << "the private bus did not start:" << m_bus->readAllStandardError();
    return false;
}

bool MockUDisks::load(const QJsonObject& machine) {
    end(m_service);
    // A new log for each load (calls-1.log, calls-2.log) keeps the calls of an earlier machine out
    // of calls().
    m_logFile = m_dir.filePath(u"calls-%1.log"_s.arg(++m_loads));
    m_service = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"DBUS_SYSTEM_BUS_ADDRESS"_s, m_address);
    m_service->setProcessEnvironment(env);
    m_service->start(python(),
                     {u"-m"_s, u"dbusmock"_s, u"--system"_s, u"--template"_s,
                      QStringLiteral(KV_SUPPORT_DIR "/udisks2_template.py"), u"-l"_s, m_logFile,
                      u"-p"_s,
                      QString::fromUtf8(QJsonDocument(machine).toJson(QJsonDocument::Compact))});
    while (m_service->waitForReadyRead(kStartTimeoutMs)) {
        if (m_service->readAllStandardOutput().contains("ready"))
            return true;
    }
    qWarning() << "the mock UDisks2 did not start:" << m_service->readAllStandardError();
    return false;
}

void MockUDisks::stopService() { end(m_service); }

QStringList MockUDisks::calls() const {
    QFile log(m_logFile);
    QStringList calls;
    if (!log.open(QIODevice::ReadOnly))
        return calls;
    for (const QByteArray& line : log.readAll().split('\n')) {
        const qsizetype at = line.indexOf(" CALL ");
        if (at < 0)
            continue;
        // The 6 skips " CALL " itself. What follows must be two words: "/a/b/sdb1 Unmount" becomes
        // "sdb1 Unmount", and lines with more or fewer words are left out.
        const QStringList parts = QString::fromUtf8(line.mid(at + 6)).split(u' ');
        if (parts.size() == 2)
            calls << parts.at(0).section(u'/', -1) + u' ' + parts.at(1);
    }
    return calls;
}

} // namespace kv::test
