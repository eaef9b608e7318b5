// The package's settings file (KVinstal.ini, KVinstalO.ini) as the installer
// reads it. Whatever was read must come back the same from the text the
// writer makes of it, and the values the installer acts on must be usable:
// trimmed, one line each.

#include "fuzzcheck.h"
#include "installer/package.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    KV_FUZZ_REQUIRE(f.open(QIODevice::WriteOnly | QIODevice::Truncate),
                    "cannot write the settings file");
    f.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kv::fuzz::Scratch& scratch = kv::fuzz::Scratch::instance();
    const QString path = scratch.fresh() + u"/KVinstal.ini"_s;
    write(path, kv::fuzz::bytes(data, size));
    const kv::PackageSettings settings = kv::readPackageSettings(path);
    for (const kv::PackageSettings::Line& line : settings.lines()) {
        for (const QString& part : {line.section, line.key, line.value}) {
            KV_FUZZ_REQUIRE(part == part.trimmed(), "a setting keeps blanks around it");
            KV_FUZZ_REQUIRE(!part.contains(u'\n'), "a setting spans lines");
        }
        KV_FUZZ_REQUIRE(!line.key.isEmpty() && !line.key.contains(u'='),
                        "a setting has no proper name");
    }
    KV_FUZZ_REQUIRE(settings.registryMasks().size() == settings.lineCount(kv::kRegistrySection),
                    "the Registry section miscounts its masks");

    write(path, kv::packageSettingsText(settings));
    KV_FUZZ_REQUIRE(kv::readPackageSettings(path) == settings,
                    "settings written and read back differ");
    return 0;
}
