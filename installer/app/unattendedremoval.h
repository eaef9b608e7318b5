#pragma once
// KVinstal's uninstaller without a window: "--bezobsluzne --odebrat NAME…"
// removes the installations of the named lines of the removal list ("KV-Pořízení
// 00001"), "--bezobsluzne --vse" all of them. The same under the name
// Odebrat2024. Messages go to stderr in Czech. The question about results
// that were not exported is answered No, unless "--i-neexportovana" is given.

#include <QStringList>

namespace kv {

// Whether the command line asks for a removal: "--odebrat" or "--vse", or the
// program runs under the uninstaller's name.
bool isRemovalCommand(const QStringList& arguments);

// Exit status: 0 everything asked for was removed, 1 not (or not all of it),
// 2 wrong command line.
int runUnattendedRemoval(const QStringList& arguments);

} // namespace kv
