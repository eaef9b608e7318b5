// kvtool drives: the removable drives the export dialog would offer, that is
// the mounted removable drives with a readable medium, by mount point. The
// system bus is the one DBUS_SYSTEM_BUS_ADDRESS names, else the system's.

#include "commands.h"
#include "fields.h"

#include "platform/udisksdrives.h"

using namespace Qt::StringLiterals;

namespace kvtool {
namespace {

QString bytes(qint64 n) { return n < 0 ? u"neznámé"_s : QString::number(n) + u" B"_s; }

class DrivesCommand final : public Command {
    const QCommandLineOption jsonOption{
        u"json"_s, u"Print the drives as a JSON array of {Pozice, Size, Free}"_s};

public:
    Table table() const override {
        return {u"drives"_s,
                u"List the removable drives the export would offer"_s,
                {{.option = jsonOption}},
                {}};
    }

protected:
    int run(const QCommandLineParser& args) const override {
        positional(args, u"expected no arguments"_s);
        kv::platform::UDisksDrives system;
        const QList<kv::platform::TZarExp> drives =
            kv::platform::withMedium(system.NactiZarizeni());
        if (args.isSet(jsonOption)) {
            std::vector<FieldList> records;
            for (const auto& d : drives)
                records.push_back(
                    {{u"Pozice"_s, d.Pozice}, {u"Size"_s, d.Size}, {u"Free"_s, d.Free}});
            out() << toJson(records) << '\n';
            return 0;
        }
        for (const auto& d : drives)
            out() << d.Pozice << u" - vyjímatelné zařízení, velikost "_s << bytes(d.Size)
                  << ", volno "_L1 << bytes(d.Free) << '\n';
        return 0;
    }
};

} // namespace

std::unique_ptr<Command> makeDrivesCommand() { return std::make_unique<DrivesCommand>(); }

} // namespace kvtool
