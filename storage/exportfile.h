#pragma once
// The export file: the precinct's confirmed results file, copied unchanged to
// the root of a USB disk or to the program's "Export/" folder and handed over
// to the collection point. A copy counts only when it is known to be whole:
// written under a name of its own, synced, read back, renamed into place and
// read back once more from the device, found identical to a source that
// opens as this precinct's results. Nothing is written through a link found
// on the target, and a failure never leaves a file under the export name
// that could be taken for this export while it is not.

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
// it is read back for the last time. Tests take the target away or damage the copy here.
using ExportCopyProbe = std::function<void(const QString& exportPath)>;

// Copies the results file prefix + "E" + obec + "." + precinct (prefix "O"
// for the export) from `sourceDir` (the precinct's data folder) into
// `targetDir`, replacing an earlier file of that name there. The source
// must open with the results key as a results record of precinct `okrsek`
// of `obec`. Exports into one folder take turns (a lock on the folder): a
// second export of the same data finds the first one's file and leaves it.
// A file under the export name that reads back as the source already is
// kept; anything else there (an earlier export of other data, a link) is
// replaced by a new file written under a unique temporary name, read back,
// and renamed over the name, so a link is replaced itself and what it
// points at stays untouched. The result is 1 only when the file under the
// export name then reads back from the device byte for byte as the source.
//
// On any failure (no or a damaged source, a record of another precinct, a
// full, write-protected or vanished target, a copy that reads back
// differently or not at all) the result is 0 with the reason, and every
// file and link under the export name in `targetDir` is removed, unless it
// is identical to the verified source (a good export of the same data,
// which stays valid). Only a file that cannot be removed (a write-protected
// disk) may remain; the reason then says so. When the folder stays locked
// by another export for long, the result is 0 and nothing is touched.
ExportCopyResult KopirujVysledky(const QString& sourceDir, const QString& targetDir,
                                 const QString& obec, ResultsKind prefix, qint32 okrsek,
                                 const ExportCopyProbe& beforeReadBack = {});

// The program's export folder on the hard disk: programDir + "Export".
struct ExportFolder {
    QString path;
    QString reason; // why it cannot be used, in Czech; empty when it can
    bool ok() const { return reason.isEmpty(); }
};

// The export folder of `programDir`, made when it is missing. A link in its
// place is refused (the export would leave the program folder to wherever
// it points), and so is a file.
ExportFolder hardDiskExportFolder(const QString& programDir);

} // namespace kv
