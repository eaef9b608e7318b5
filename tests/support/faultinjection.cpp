/*
 * Makes one chosen file system step of a save fail, or watches the steps, through the hook of the
 * platform layer. A FailingStep resets the shared g_injection and installs inject(), which counts
 * the steps. recordSave runs a save without faults and keeps the folder's contents at each step;
 * damageAfterRefusal compares what a failed run left with that record. It also reads g_injection,
 * so it must run before another FailingStep is made.
 */
#include "support/faultinjection.h"

#include "support/filesnapshot.h"

#include <cerrno>

using namespace Qt::StringLiterals;

namespace kv::test {

const FaultKind kFaultKinds[3] = {
    {"disk full", ENOSPC},
    {"write-protected", EROFS},
    {"device error", EIO},
};

namespace {

struct Injection {
    int failAt = 0;
    int error = 0;
    int steps = 0;
    bool fired = false;
    platform::FsStep failedStep = platform::FsStep::Create;
    QString failedPath;
    std::function<int(platform::FsStep, const QString&)> action;
};
// One state for the whole process: FailingSteps cannot be nested, as the inner one resets the
// counts and its end removes the hook.
Injection g_injection;

int inject(platform::FsStep step, const QString& path) {
    if (g_injection.action) {
        ++g_injection.steps;
        return g_injection.action(step, path);
    }
    // Steps count from 1, so failAt 0 never fires. With failAt 3 only the third step gets the
    // error; later ones, such as the cleanup after the failure, go through.
    if (++g_injection.steps != g_injection.failAt)
        return 0;
    g_injection.fired = true;
    g_injection.failedStep = step;
    g_injection.failedPath = path;
    return g_injection.error;
}

} // namespace

FailingStep::FailingStep(int failAt, int error) {
    g_injection = Injection{};
    g_injection.failAt = failAt;
    g_injection.error = error;
    platform::setFsFaultHook(&inject);
}

FailingStep::FailingStep(std::function<int(platform::FsStep, const QString&)> action) {
    g_injection = Injection{};
    g_injection.action = std::move(action);
    platform::setFsFaultHook(&inject);
}

FailingStep::~FailingStep() {
    platform::setFsFaultHook(nullptr);
    // The action may refer to locals of its creator, so it is dropped here; the counts stay
    // readable until the next FailingStep.
    g_injection.action = nullptr;
}

int FailingStep::steps() { return g_injection.steps; }
bool FailingStep::fired() { return g_injection.fired; }
platform::FsStep FailingStep::failedStep() { return g_injection.failedStep; }
QString FailingStep::failedPath() { return g_injection.failedPath; }

SaveRecord recordSave(const QString& dir, const std::function<void()>& save) {
    SaveRecord record;
    record.before = fileContents(dir);
    QList<QMap<QString, QByteArray>> states;
    {
        FailingStep watching([&states, &dir](platform::FsStep, const QString&) {
            states << fileContents(dir);
            return 0;
        });
        save();
        record.steps = FailingStep::steps();
    }
    record.after = fileContents(dir);
    // The finished state follows the watched ones: after 5 steps atStep has 6 entries, and
    // atStep[0] is what the first step found.
    states << record.after;
    record.atStep = states;
    for (const QMap<QString, QByteArray>& state : states) {
        for (auto it = state.cbegin(); it != state.cend(); ++it) {
            // A file seen only during the save gets no version, so finding it after a refusal
            // counts as left behind.
            if (!record.before.contains(it.key()) && !record.after.contains(it.key()))
                continue;
            QList<QByteArray>& versions = record.versions[it.key()];
            if (!versions.contains(it.value()))
                versions << it.value();
        }
    }
    return record;
}

// Returns the first damage found, or an empty string if there is none. failedAt counts from 1, as
// failAt does.
QString damageAfterRefusal(const SaveRecord& save, int failedAt,
                           const QMap<QString, QByteArray>& after, const QString& named,
                           bool namedMayGo) {
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const bool asBefore = save.before.contains(it.key()) && save.before[it.key()] == it.value();
        const bool aVersion = save.versions.value(it.key()).contains(it.value());
        if (!asBefore && !aVersion)
            return it.key() + u" is torn or was left behind"_s;
    }
    for (auto it = save.before.cbegin(); it != save.before.cend(); ++it) {
        // A file that the complete save removes may also be missing after a failed one.
        const bool mayGo = !save.after.contains(it.key()) || (namedMayGo && it.key() == named);
        if (!after.contains(it.key()) && !mayGo)
            return it.key() + u" was lost"_s;
    }
    if (namedMayGo) {
        const bool gone = !after.contains(named) || after[named] == save.after.value(named);
        // Only a file that could not be removed may stay.
        if (!gone && !(g_injection.fired && g_injection.failedStep == platform::FsStep::Remove))
            return named + u" stayed although it is not the new one"_s;
        return {};
    }
    // failedAt 3 takes atStep[2]; 0 or a number past the end falls back to the state before the
    // save.
    const QMap<QString, QByteArray>& then =
        failedAt > 0 && failedAt <= save.atStep.size() ? save.atStep[failedAt - 1] : save.before;
    const auto same = [&after, &named](const QMap<QString, QByteArray>& state) {
        // Presence is compared by itself because value() gives an empty array for a missing file,
        // which would pass for an empty one.
        return after.contains(named) == state.contains(named) &&
               after.value(named) == state.value(named);
    };
    // As the failed step found it, or as before the save (an append cut
    // back, a file the save was creating removed again).
    if (!same(then) && !same(save.before))
        return named + u" is neither as before the save nor as the failed step found it"_s;
    return {};
}

} // namespace kv::test
