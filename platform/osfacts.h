#pragma once
// Facts about the operating system that the printer test page reports.
//
// The page was laid out for a Windows version record (platform id, major and
// minor version, service pack) and the registry's product name. Here the
// product name is PRETTY_NAME of /etc/os-release and the kernel release takes
// the place of the service-pack text. Platform id and version stay 0: no
// Windows naming rule may fire on Linux (a kernel 6.1 is no "Windows 7"), so
// without PRETTY_NAME the page shows just the kernel release. The Windows
// version code is "99", as for every system the installer does not know.

#include <QString>

namespace kv::platform {

struct OsFacts {
    int platformId = 0; // 2 would be the NT family
    int majorVersion = 0;
    int minorVersion = 0;
    QString servicePack; // here: the kernel release
    QString productName; // here: PRETTY_NAME; empty when unknown
    QString windowsCode = QStringLiteral("99");
};

// PRETTY_NAME of an os-release file: the value with its shell quoting
// removed; empty when the file or the key is missing.
QString prettyNameFromOsRelease(const QString& path);

// The facts of the running system (/etc/os-release, or /usr/lib/os-release
// when /etc has none; uname(2)).
OsFacts currentOsFacts();

} // namespace kv::platform
