// kvtool encrypt and decrypt: a file in and out of an encrypted container,
// with one of the four container keys.

#include "commands.h"

#include "storage/container.h"
#include "storage/fileio.h"
#include "storage/kvconfig.h"
#include "storage/kverror.h"

#include <map>

using namespace Qt::StringLiterals;

namespace kvtool {

namespace {

// What encrypt and decrypt share: the key option, chosen by kind.
class CryptCommand : public Command {
protected:
    struct Files {
        QString key;
        QString input;
        QString output;
    };

    const QCommandLineOption keyOption{
        u"key"_s, u"The container key: results, list, precinct-codes or point-codes"_s, u"KIND"_s};

    Files files(const QCommandLineParser& args) const {
        static const std::map<QString, QString (*)()> keys = {
            {u"results"_s, kv::config::resultsKey},
            {u"list"_s, kv::config::listKey},
            {u"precinct-codes"_s, kv::config::precinctListsKey},
            {u"point-codes"_s, kv::config::pointListsKey},
        };
        const QString kind = args.value(keyOption);
        if (kind.isEmpty())
            throw UsageError(u"--key KIND is required"_s);
        const auto it = keys.find(kind);
        if (it == keys.end())
            throw UsageError(u"unknown key kind '"_s + kind +
                             u"' (results, list, precinct-codes, point-codes)"_s);
        const QStringList names = positional(args, u"expected two file names"_s);
        return {it->second(), names.at(0), names.at(1)};
    }
};

class EncryptCommand final : public CryptCommand {
public:
    Table table() const override {
        return {u"encrypt"_s,
                u"Store a file as an encrypted container"_s,
                {{.option = keyOption, .required = true}},
                {{u"PAYLOAD"_s, u"The file to store"_s},
                 {u"CONTAINER"_s, u"The container to write"_s}}};
    }

protected:
    int run(const QCommandLineParser& args) const override {
        const Files f = files(args);
        // The layers are built in memory: a run cut short leaves no work
        // folder behind, only what the atomic replace of the container
        // takes over next time.
        kv::storePayloadInMemory(f.output, kv::readWholeFile(f.input, kv::kMaxAnyFileSize), f.key);
        return 0;
    }
};

class DecryptCommand final : public CryptCommand {
public:
    Table table() const override {
        return {u"decrypt"_s,
                u"Read the payload of a container"_s,
                {{.option = keyOption, .required = true}},
                {{u"CONTAINER"_s, u"The container to read"_s},
                 {u"PAYLOAD"_s, u"The file to write the payload to"_s}}};
    }

protected:
    int run(const QCommandLineParser& args) const override {
        const Files f = files(args);
        kv::writeFileAtomic(f.output, kv::readPayloadInMemory(f.input, f.key));
        return 0;
    }
};

} // namespace

std::unique_ptr<Command> makeEncryptCommand() { return std::make_unique<EncryptCommand>(); }

std::unique_ptr<Command> makeDecryptCommand() { return std::make_unique<DecryptCommand>(); }

} // namespace kvtool
