// The shortcut reader on a whole ".desktop" file. A rejected file must leave
// nothing behind; an accepted shortcut, made again from what was read, must
// read back with the same target, arguments, description and the working
// folder the writer gives the target.

#include "fuzzcheck.h"
#include "installer/shortcuts.h"
#include "storage/kverror.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kv::fuzz::Scratch& scratch = kv::fuzz::Scratch::instance();
    const QString dir = scratch.fresh();
    const QString link = dir + u"/Tallydesk.desktop"_s;
    {
        QFile f(link);
        KV_FUZZ_REQUIRE(f.open(QIODevice::WriteOnly), "cannot write the input file");
        f.write(kv::fuzz::bytes(data, size));
    }
    kv::TShellLinkInfo info;
    try {
        info = kv::GetShellLinkInfo(link);
    } catch (const kv::KvError& e) {
        KV_FUZZ_REQUIRE(scratch.entries() == QStringList{u"Tallydesk.desktop"_s},
                        "a rejected shortcut left files behind");
        kv::fuzz::requirePrintable(e.text());
        return 0;
    }
    const QString again = dir + u"/again.desktop"_s;
    KV_FUZZ_REQUIRE(kv::CreateShortcut(info.PathName, info.Arguments, again, info.Description),
                    "a shortcut that was read cannot be made again");
    const kv::TShellLinkInfo back = kv::GetShellLinkInfo(again);
    KV_FUZZ_REQUIRE(back.PathName == info.PathName, "the target changed");
    KV_FUZZ_REQUIRE(back.Arguments == info.Arguments, "the arguments changed");
    KV_FUZZ_REQUIRE(back.Description == info.Description, "the description changed");
    QString folder = QFileInfo(info.PathName).path();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    KV_FUZZ_REQUIRE(back.WorkingDirectory == folder, "the working folder is not the target's");
    return 0;
}
