/*
 * Backs the drive list with temporary folders, so code that writes to a drive touches real files.
 * A test sets the fields of a Drive through drive(), and listing and removal read those same
 * fields at their next call. Removal passes two closures over one Drive to platform::removeSafely,
 * and the waits it makes come back through the wrapped pause to be counted.
 */
#include "support/fakedrives.h"

#include <QDir>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kv::test {

using platform::DriveRemovalResult;
using platform::DriveStepResult;
using platform::TZarExp;

FakeDrives::FakeDrives(platform::UnmountPause pause) : m_pause(std::move(pause)) {
    // Every wait is counted, whatever it does besides.
    const platform::UnmountPause::Wait inner = m_pause.wait;
    // The lambda keeps this, so the object must stay at its address while m_pause is in use.
    m_pause.wait = [this, inner](std::chrono::milliseconds interval) {
        ++waits;
        if (inner)
            inner(interval);
    };
}

platform::UnmountPause FakeDrives::noPause() { return {std::chrono::milliseconds(0), {}}; }

QString FakeDrives::addDrive() {
    Drive d;
    d.folder = std::make_unique<QTemporaryDir>();
    if (!d.folder->isValid())
        QTest::qFail("cannot create a folder for a fake drive", __FILE__, __LINE__);
    // May move the drives in memory: a reference from drive() must be fetched again after this,
    // while the mount points stay valid.
    m_drives.push_back(std::move(d));
    return QDir::cleanPath(m_drives.back().folder->path());
}

FakeDrives::Drive& FakeDrives::drive(const QString& mountPoint) {
    const auto it = std::find_if(m_drives.begin(), m_drives.end(), [&](const Drive& d) {
        return QDir::cleanPath(d.folder->path()) == QDir::cleanPath(mountPoint);
    });
    if (it == m_drives.end())
        qFatal("no fake drive at %s", qPrintable(mountPoint));
    return *it;
}

QList<TZarExp> FakeDrives::NactiZarizeni() {
    QList<TZarExp> list;
    for (const Drive& d : m_drives) {
        if (d.removed)
            continue;
        TZarExp e;
        e.Pozice = QDir::cleanPath(d.folder->path());
        if (d.medium)
            platform::readSpace(e);
        list.append(e);
    }
    // Temporary folder names are random, so the order is by path and not by when a drive was
    // added.
    std::sort(list.begin(), list.end(),
              [](const TZarExp& a, const TZarExp& b) { return a.Pozice < b.Pozice; });
    return list;
}

DriveRemovalResult FakeDrives::OdeberZarizeni(const QString& mountPoint) {
    removalRequests.append(mountPoint);
    // A removed drive or one without a medium is not found, yet the request is already recorded.
    const auto it = std::find_if(m_drives.begin(), m_drives.end(), [&](const Drive& d) {
        return !d.removed && d.medium &&
               QDir::cleanPath(d.folder->path()) == QDir::cleanPath(mountPoint);
    });
    if (it == m_drives.end())
        return DriveRemovalResult::notRemoved();
    Drive& d = *it;
    // With busyAttempts 2 the first two calls answer busy and the third is done.
    const auto unmount = [&d] {
        if (d.busyAttempts > 0) {
            --d.busyAttempts;
            return DriveStepResult::busy();
        }
        return DriveStepResult::done();
    };
    const auto release = [&d] {
        if (!d.releaseError.isEmpty())
            return DriveStepResult::failed(d.releaseError);
        // Set only on success, so a drive whose release failed stays listed.
        d.removed = true;
        return DriveStepResult::done();
    };
    return platform::removeSafely({unmount}, release, m_pause);
}

} // namespace kv::test
