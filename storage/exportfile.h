#pragma once
// The export file: the precinct's confirmed results file, copied unchanged to
// the root of a USB disk or to the program's "Export/" folder and handed over
// to the collection point. A copy counts only when it is known to be whole:
// written beside its name, synced, renamed into place, read back from the
// device and found identical to a source that opens as this precinct's
// results. Whatever fails, no file is left under the export name that could
// be taken for this export while it is not.

#include "storage/vysledky.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace kv {

// The export file of a precinct, the name of its confirmed results file:
// "O" + "E" + obec as stored + "." + the precinct in five digits
// ("OE500011.00007").
QString exportFileName(const QString& obec, qint32 okrsek);

// What KopirujVysledky did.
struct ExportCopyResult {
    // 1: copied and verified; 0: not copied. There is no second, hand-made
    // way of copying, so the value 2 of a block-copy fallback never occurs.
    int result = 0;
    // The export file on the target; set as soon as the name is known.
    QString path;
    // Why the copy failed, in Czech, with the file concerned; empty on
    // success. The user's message stays "Export se nepovedl."; this is
    // for the details.
    QString reason;

    bool ok() const { return result >= 1; }
};

// Called with the export file's path once the copy is in place and before
// it is read back. Tests take the target away or damage the copy here.
using ExportCopyProbe = std::function<void(const QString& exportPath)>;

// Copies the results file prefix + "E" + obec + "." + precinct (prefix "O"
// for the export) from `sourceDir` (the precinct's data folder) into
// `targetDir`, replacing an earlier file of that name there. The source
// must open with the results key as a results record of precinct `okrsek`
// of `obec`; the copy is written to a temporary name, synced with its
// folder, renamed over the export name, read back from the device and
// compared byte for byte with the source.
//
// On any failure (no or a damaged source, a record of another precinct, a
// full, write-protected or vanished target, a copy that reads back
// differently) the result is 0 with the reason, and every file under the
// export name in `targetDir` is removed, unless it is identical to the
// verified source (an earlier export of the same data, which stays valid).
// Only a file that cannot be removed (a write-protected disk) may remain;
// the reason then says so.
ExportCopyResult KopirujVysledky(const QString& sourceDir, const QString& targetDir,
                                 const QString& obec, ResultsKind prefix, qint32 okrsek,
                                 const ExportCopyProbe& beforeReadBack = {});

} // namespace kv
