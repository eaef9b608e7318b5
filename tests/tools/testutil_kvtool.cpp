/*
 * Runs the built kvtool as a child process and collects its exit code and output; a crash or a
 * timeout gives status -1.
 */
#include "testutil_kvtool.h"

#include <QProcess>

Run kvtool(const QStringList& args, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KV_KVTOOL), args);
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}
