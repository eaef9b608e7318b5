#pragma once
// The rules behind the installer window's start-up and field checks, kept
// free of widgets: the choice of the settings file, the disks offered for
// the installation and the default folder, the municipality and precinct
// checks against the municipality list, the protocol's lines.

#include "installer/ui/installactions.h"
#include "platform/fixeddisks.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace kv {

// A disk is offered when its free bytes divided by this (integer division)
// exceed kMinimumFreeUnits.
inline constexpr qint64 kFreeSpaceUnit = 1028576;
inline constexpr qint64 kMinimumFreeUnits = 30;

// The settings file of the installer at `installerPath`: an installer whose
// upper-cased base name ends in "O" reads "<base>.ini"; otherwise, when
// "<base>O.ini" exists beside it, `askOkrsek` decides (true: "<base>O.ini"),
// and without it "<base>.ini" is read.
QString settingsFileFor(const QString& installerPath, const std::function<bool()>& askOkrsek);

// The disks with room for an installation, in the order given.
QList<platform::FixedDisk> usableDisks(const QList<platform::FixedDisk>& disks);

// "[" + the mount points, separated by ", " + "]".
QString diskListText(const QList<platform::FixedDisk>& disks);

// The mount point in `disks` that holds `path` (the longest one that
// contains it); empty when none does.
QString diskHolding(const QString& path, const QList<platform::FixedDisk>& disks);

// The installation folder offered on the disk `mountPoint`: the home
// folder's "Volby" when the home folder lies on it, else "Volby" at its root.
QString defaultFolderOn(const QString& mountPoint, const QString& homeDir,
                        const QList<platform::FixedDisk>& disks);

// The folder chosen in the folder dialog with "Volby" appended: "/" gives
// "/Volby", any other folder "<folder>/Volby".
QString volbyFolderIn(const QString& chosen);

// The fields of the first record of the municipality list `cocoXmlPath`
// whose OBEC is `obec`; none without a match. Malformed XML is a KvError.
std::optional<NameValueLines> findMunicipality(const QString& cocoXmlPath, const QString& obec);

// The value of the line `name` (without regard to case); empty when missing.
QString lineValue(const NameValueLines& lines, const QString& name);

// The precinct text padded with leading zeros to five characters.
QString padPrecinct(QString text);

// Whether `okrsek` lies in the municipality's first range: MINOKRSEK1 above
// zero and at most the precinct, the line after it at least the precinct.
bool precinctInRange(const NameValueLines& municipality, const QString& okrsek);

// "coco.txt": one name=value line per field, ended by CR LF, Windows-1250.
QByteArray cocoFileText(const NameValueLines& municipality);

// The lines of the printed installation protocol of a precinct.
QStringList precinctProtocolLines(const QString& caption, const PrecinctChoice& precinct,
                                  const QString& installDir, const QDateTime& when);

} // namespace kv
