#include "support/faultinjection.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace kv::test {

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
Injection g_injection;

int inject(platform::FsStep step, const QString& path) {
    if (g_injection.action) {
        ++g_injection.steps;
        return g_injection.action(step, path);
    }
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
    g_injection.action = nullptr;
}

int FailingStep::steps() { return g_injection.steps; }
bool FailingStep::fired() { return g_injection.fired; }
platform::FsStep FailingStep::failedStep() { return g_injection.failedStep; }
QString FailingStep::failedPath() { return g_injection.failedPath; }
bool FailingStep::failedFolderSync() {
    return g_injection.fired && g_injection.failedStep == platform::FsStep::Sync &&
           QFileInfo(g_injection.failedPath).isDir();
}

QString damageAfterRefusal(const QMap<QString, QByteArray>& before,
                           const QMap<QString, QByteArray>& saved,
                           const QMap<QString, QByteArray>& after, const QString& named,
                           bool namedMayGo) {
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const bool asBefore = before.contains(it.key()) && before[it.key()] == it.value();
        const bool asSaved = saved.contains(it.key()) && saved[it.key()] == it.value();
        if (!asBefore && !asSaved)
            return it.key() + u" is torn or was left behind"_s;
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const bool mayGo = !saved.contains(it.key()) || (namedMayGo && it.key() == named);
        if (!after.contains(it.key()) && !mayGo)
            return it.key() + u" was lost"_s;
    }
    if (!before.contains(named))
        return {};
    if (namedMayGo) {
        const bool gone = !after.contains(named) || after[named] == saved.value(named);
        // Only a file that could not be removed may stay.
        if (!gone && !(g_injection.fired && g_injection.failedStep == platform::FsStep::Remove))
            return named + u" stayed although it is not the new one"_s;
    } else if (after.value(named) != before[named] && !FailingStep::failedFolderSync()) {
        return named + u" changed although the error names it"_s;
    }
    return {};
}

} // namespace kv::test
