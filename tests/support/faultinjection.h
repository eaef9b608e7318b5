#pragma once
// Fails the k-th file-system step (create, write, sync, rename, remove) of
// whatever runs while a FailingStep is in scope, through the platform's
// fault hook, and records which step that was. With k = 0 it only counts.

#include "platform/filesync.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <functional>

namespace kv::test {

class FailingStep {
public:
    FailingStep(int failAt, int error);
    // Asks `action` before every step instead: it may change the disk under
    // the save (take a folder away) and returns the step's errno, or 0.
    explicit FailingStep(std::function<int(platform::FsStep, const QString& path)> action);
    ~FailingStep();
    FailingStep(const FailingStep&) = delete;
    FailingStep& operator=(const FailingStep&) = delete;

    // Steps taken so far (the failed one included).
    static int steps();
    // Whether the armed step was reached, which it was and on what path.
    static bool fired();
    static platform::FsStep failedStep();
    static QString failedPath();
    // The failed step was the sync of a folder, which comes after a rename:
    // the new file is then already in place.
    static bool failedFolderSync();
};

// What is wrong with the files a refused save left (fileContents of the
// same folder before the save, after the same save undisturbed, and after
// the refusal); empty when nothing. Each entry must be as it was or as the
// save writes it, nothing may be left that is neither (a temporary file or
// folder), nothing may be lost, and `named` (relative, the file the error
// names) must be as it was, unless only the sync of its folder failed.
// `namedMayGo`: the named file may be gone (or be the new one) instead,
// as a failed export removes an earlier export of other data.
QString damageAfterRefusal(const QMap<QString, QByteArray>& before,
                           const QMap<QString, QByteArray>& saved,
                           const QMap<QString, QByteArray>& after, const QString& named,
                           bool namedMayGo = false);

} // namespace kv::test
