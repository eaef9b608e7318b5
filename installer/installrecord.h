#pragma once
// The record of what the installations in one installation folder created:
// "Odebrat2024.seznam" beside the uninstaller, one path a line, relative to
// the installation folder, folders ending with '/', and "./" when an
// installation made the installation folder itself. The uninstaller removes
// only what this record names; an installation made before the record
// existed leaves none, and then the uninstaller keeps what it cannot prove.

#include <QLatin1StringView>
#include <QString>
#include <QStringList>

namespace kv {

inline constexpr QLatin1StringView kInstallRecordName{"Odebrat2024.seznam"};
// The most the record is read with: a line per folder, file and shortcut
// that installations made, a few dozen for each.
inline constexpr qint64 kMaxInstallRecordSize = 4 * 1024 * 1024;
// The entry of the installation folder itself.
inline constexpr QLatin1StringView kInstallFolderEntry{"./"};

struct InstallRecord {
    bool present = false; // the file exists
    QStringList entries;
    // Whether `entry` is recorded; letter case does not count.
    bool contains(const QString& entry) const;
};

// The record in `installDir`; none (present false) when there is no file. A
// file that cannot be read is an error (KvError).
InstallRecord readInstallRecord(const QString& installDir);

// Adds the `entries` not yet recorded; the file is replaced atomically.
void addToInstallRecord(const QString& installDir, const QStringList& entries);

// Drops `entry` and, for a folder, every entry under it. The file is
// rewritten; when nothing is left it is removed.
void dropFromInstallRecord(const QString& installDir, const QString& entry);

// `path` relative to `installDir` as the record writes it (a folder with
// '/'), or empty when `path` is not inside `installDir`.
QString recordEntryOf(const QString& installDir, const QString& path, bool folder);

} // namespace kv
