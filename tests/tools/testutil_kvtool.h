#pragma once
// Running the built kvtool from a test.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct Run {
    int status = -1; // -1 when it crashed or did not end in time
    QString out;
    QString err;
};

// kvtool with `args`, in `env` (by default the test's own environment).
Run kvtool(const QStringList& args,
           const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());
