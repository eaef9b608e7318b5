/*
 * Reads and writes the member list as a run of equal-sized records; both directions go through
 * layoutKomise, so the bytes written are laid out as the reader expects them. Saving and loading
 * both start from the text of the member count, and a count below 2 ends them before list or file
 * is touched. A save sizes the list from that count, while a load takes the length from the file
 * when it holds anything.
 */
#include "storage/komise.h"

#include "platform/filenames.h"
#include "storage/binio.h"
#include "storage/fileio.h"
#include "storage/recordfiles.h"

#include <QFileInfo>

namespace kv {

void NastavPocetClenu(TKomiseList& komise, int n) { komise.resize(qMax(0, n)); }

TKomise komiseFromRecord(const QByteArray& record, const QString& fileName) {
    RecordReader r(record, fileName);
    RecordFieldReader io{r};
    TKomise k;
    layoutKomise(io, k);
    return k;
}

void CistKomisi(const QString& dataDir, TKomiseList& komise) {
    const QString path = existingFileNoCase(dataDir, kKomiseFileName);
    const QList<QByteArray> records = readRecordFile(path, kKomiseRecordSize, kMaxKomiseRecords);
    // Records gather here first, so a throw part-way leaves the caller's list whole.
    TKomiseList read;
    read.reserve(records.size());
    for (const QByteArray& record : records)
        read.append(komiseFromRecord(record, path));
    komise = std::move(read);
}

void ZapisKomisi(const QString& dataDir, const TKomiseList& komise) {
    RecordWriter w(komise.size() * kKomiseRecordSize);
    RecordFieldWriter io{w};
    for (const TKomise& k : komise)
        layoutKomise(io, k);
    writeFileAtomic(platform::pathNoCase(dataDir, kKomiseFileName), w.data());
}

int pocetPritomnychClenu(const QString& clenuOVKP) {
    bool ok = false;
    // Text that is no number clears ok and gives 0; " 3 " is trimmed and gives 3.
    const int p = clenuOVKP.trimmed().toInt(&ok);
    return ok && p >= 2 ? p : 0;
}

void UlozClenyKomise(const QString& dataDir, const QString& clenuOVKP, const QStringList& jmena,
                     TKomiseList& komise) {
    const int p = pocetPritomnychClenu(clenuOVKP);
    if (p == 0)
        return;
    // The list mirrors the grid even when the write below fails.
    NastavPocetClenu(komise, p - 1);
    for (int j = 0; j < p - 1; ++j)
        komise[j].clen.setText(j < jmena.size() ? jmena.at(j) : QString());
    ZapisKomisi(dataDir, komise);
}

void NactiClenyKomise(const QString& dataDir, const QString& clenuOVKP, TKomiseList& komise) {
    const int p = pocetPritomnychClenu(clenuOVKP);
    if (p == 0)
        return;
    TKomiseList loaded;
    NastavPocetClenu(loaded, p);
    const QString path = platform::findFileNoCase(dataDir, kKomiseFileName);
    // CistKomisi throws for a missing file, so it is called only when there is something to read;
    // otherwise the blank entries made above are the result.
    if (!path.isEmpty() && QFileInfo(path).size() > 0)
        CistKomisi(dataDir, loaded);
    komise = std::move(loaded);
}

} // namespace kv
