#pragma once
// "KVinstal --help": how every mode of the installer is started, in Czech,
// answered before anything else happens (no window, no package, no display).

#include <QString>
#include <QStringList>

namespace kv {

// Whether the command line asks for the usage ("--help", "-h", "--napoveda").
bool asksForUsage(const QStringList& arguments);

// The usage of every mode; `program` is the name the installer runs under
// (KVinstal, or Odebrat2024 as the uninstaller).
QString usageText(const QString& program);

} // namespace kv
