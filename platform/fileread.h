#pragma once
// The one way the programs open a file that a user or a prepared folder
// controls (the precinct's data folder, the program folder, a carrier, the
// installation package, a settings file): only a regular file is read, a FIFO
// is never waited on (it is opened without blocking and refused), a device
// or a socket is refused without reading a byte, and no more is read than
// the file's format can hold. What stands in the file's place instead is
// said in Czech, so a command ends with a reason, never hangs or runs the
// machine out of memory.

#include "platform/filesync.h"

#include <QByteArray>
#include <QString>

namespace kv::platform {

// Reads the whole of `path` into `data`. A file larger than `maxBytes` is
// refused before it is read ("soubor je příliš velký ..."), and so is one
// that grows past the bound while it is read. `links` decides whether a
// symbolic link at `path` is followed (to a regular file only) or refused.
// `fromDevice` drops the file's cached pages first, so a removable disk that
// lost the data shows it instead of the cache answering (a verified copy).
// On failure `data` is empty.
FsResult readRegularFile(const QString& path, QByteArray& data, qint64 maxBytes,
                         Links links = Links::Follow, bool fromDevice = false);

// For readers that stream a large file (XML code lists, the package archive):
// opens `path` as readRegularFile would and hands over the open descriptor
// (blocking reads, close-on-exec), or -1 with the reason in `why`. The file
// size is checked against `maxBytes` at the open; the caller stops reading
// at that bound too.
int openRegularFile(const QString& path, qint64 maxBytes, FsResult& why,
                    Links links = Links::Follow);

// The Czech reason for a file of `size` bytes where at most `maxBytes` fit.
QString tooLargeReason(qint64 size, qint64 maxBytes);

// What stands at `path` when it is not a regular file, in Czech ("místo
// souboru je tam roura (FIFO)", "... zařízení", "... složka", ...); empty
// for a regular file or nothing at all.
QString notRegularReason(const QString& path);
// The same for a writer that found no regular file at `path`: what stands
// there, or in general terms when it has gone again meanwhile.
QString notRegularFileReason(const QString& path);

} // namespace kv::platform
