#pragma once
// What a folder holds, to show that a command wrote nothing.

#include <QString>
#include <QStringList>

namespace kv::test {

// Every file below `dir` with its size and modification time, sorted.
QStringList fileSnapshot(const QString& dir);

} // namespace kv::test
