// Runs a fuzz target once on each file named on the command line or found in
// a folder named there: the ordinary build's regression run of the corpus.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

int runFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 1;
    }
    const QByteArray input = file.readAll();
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()),
                           static_cast<size_t>(input.size()));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 0;
    int failures = 0;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(arg).isDir()) {
            QDirIterator it(arg, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            QStringList files;
            while (it.hasNext())
                files << it.next();
            files.sort();
            for (const QString& f : files) {
                failures += runFile(f);
                ++runs;
            }
        } else {
            failures += runFile(arg);
            ++runs;
        }
    }
    std::printf("%d inputs replayed\n", runs);
    if (runs == 0) {
        std::fprintf(stderr, "no input found\n");
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
