#pragma once
// File names are matched without regard to case: the installer and the
// program may spell a name differently ("Strany.rcd", "STRANY.RCD"), and
// files copied from other systems keep whatever spelling they had.

#include <QString>
#include <QStringList>

namespace kv::platform {

// Path of the existing regular file in `dir` whose name equals `name` without
// regard to case (an exact match wins); empty when there is none.
QString findFileNoCase(const QString& dir, const QString& name);

// Why findFileNoCase(dir, name) finds nothing, in Czech, for the error
// that names the file: "Soubor neexistuje", or what stands in its place
// ("Místo souboru je složka"), or "Složka neexistuje" when `dir` is missing.
QString noFileReason(const QString& dir, const QString& name);

// Path to use for `name` in `dir`: the existing file of that name in any
// spelling, otherwise `dir` joined with `name` as given (the canonical one).
QString pathNoCase(const QString& dir, const QString& name);

// Regular, non-hidden files in `dir` matching the wildcard `mask` ("KVRKL*.XML")
// without regard to case, sorted by name so the first one is well defined.
QStringList filesMatchingNoCase(const QString& dir, const QString& mask);

// `dir` joined with `name`, with exactly one '/' between them.
QString joinPath(const QString& dir, const QString& name);

} // namespace kv::platform
