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

// The ways a disk refuses a write, for the tables of the tests.
struct FaultKind {
    const char* name;
    int error;
};
extern const FaultKind kFaultKinds[3];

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
};

// A save run undisturbed over `dir`: its number of steps, what `dir` held
// before and after, and every content each file of those two had at a step
// boundary (a file written and then superseded within one save is a whole
// file too). Temporary files are no versions of anything.
struct SaveRecord {
    int steps = 0;
    QMap<QString, QByteArray> before;
    QMap<QString, QByteArray> after;
    QMap<QString, QList<QByteArray>> versions;
    // What `dir` held just before step k (1-based) is atStep[k - 1].
    QList<QMap<QString, QByteArray>> atStep;
};
SaveRecord recordSave(const QString& dir, const std::function<void()>& save);

// What is wrong with what a save refused at step `failedAt` (0: before its
// first step) left in `dir` (`after`, from fileContents); empty when
// nothing. Each entry must be as it was or a version the undisturbed save
// gives it, nothing may be left that is neither (a temporary file or
// folder), nothing lost that the save keeps, and `named` (relative, the
// file the error names) must be exactly as it was when the failed step
// began or before the save. `namedMayGo`: the named file may be gone (or be the new one)
// instead, as a failed export removes an earlier export of other data.
QString damageAfterRefusal(const SaveRecord& save, int failedAt,
                           const QMap<QString, QByteArray>& after, const QString& named,
                           bool namedMayGo = false);

} // namespace kv::test
