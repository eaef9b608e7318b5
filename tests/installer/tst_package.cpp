// The installation package: what buildPackage() writes is exactly what the
// reading side (settings, archive check, extraction, deciphering) accepts,
// and an archive with an unsafe entry name is refused before anything is
// written.

#include "installer/package.h"
#include "installer/ziparchive.h"
#include "storage/container.h"
#include "storage/fileio.h"
#include "storage/kvconfig.h"
#include "storage/kverror.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <ctime>

using namespace Qt::StringLiterals;

using namespace kv;

namespace {

// KV_DEMO_DATA must expand to a string literal, because the path is joined by the compiler from
// adjacent literals.
const QString kDemoSource = QStringLiteral(KV_DEMO_DATA "/demo");
const QString kFixtures = QStringLiteral(KV_TEST_DATA "/installer/package");

// The demo lists plus the collection-point list: a source for both kinds.
QString makeSource(const QString& root) {
    const QString dir = root + u"/xml"_s;
    // QFile::copy does not create folders, so the target folder has to exist before the first
    // copy.
    QDir().mkpath(dir);
    for (const QString& name : QDir(kDemoSource).entryList({u"*.xml"_s}, QDir::Files))
        QFile::copy(kDemoSource + u'/' + name, dir + u'/' + name);
    // The collection-point list comes from the fixtures, not the demo folder. The missingInput row
    // "point without cispm" relies on the demo folder lacking it.
    QFile::copy(kFixtures + u"/cispm.xml"_s, dir + u"/cispm.xml"_s);
    return dir;
}

QString makeProgram(const QString& root) {
    const QString path = root + u"/program"_s;
    // The literal is split after \x7f because E and F are hex digits and would otherwise be read
    // as part of the escape. One byte plus the 18 of the second piece makes 19, and repeated 100
    // times the program is 1900 bytes. The repetition also lets it pack well, which helps the
    // check in freeSpace that the unpacked size exceeds the archive's.
    writeFileAtomic(path, QByteArray("\x7f"
                                     "ELF program bytes\n",
                                     19)
                              .repeated(100));
    return path;
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to fill its rows. Every test works in its own QTemporaryDir, so the order of the tests
// does not matter. A failing QCOMPARE, QVERIFY or QFAIL only returns from the current function,
// which is why the checks stand directly in the slots and not in helpers.
class TestPackage : public QObject {
    Q_OBJECT
private slots:
    // The two rows differ in both the kind and the demo flag, so each branch of the expected names
    // and settings below is taken once.
    void roundTrip_data() {
        QTest::addColumn<bool>("point");
        QTest::addColumn<bool>("demo");
        QTest::newRow("precinct demo") << false << true;
        QTest::newRow("collection point") << true << false;
    }
    void roundTrip() {
        QFETCH(bool, point);
        QFETCH(bool, demo);
        QTemporaryDir tmp;
        PackageOptions options;
        options.kind = point ? PackageKind::CollectionPoint : PackageKind::Precinct;
        options.xmlDir = makeSource(tmp.path());
        options.programFile = makeProgram(tmp.path());
        options.demo = demo;
        // The number is set for both kinds, but only the collection point is expected to use it: 7
        // becomes the three-digit 007 in KVRVOK007. The precinct row shows that it is ignored
        // there.
        options.pointNumber = u"7"_s;
        const QString out = tmp.path() + u"/package"_s;
        const PackageResult r = buildPackage(options, out);

        QCOMPARE(QFileInfo(r.archivePath).fileName(),
                 point ? u"KVarchiv.compress"_s : u"KVarchvo.compress"_s);
        QCOMPARE(QFileInfo(r.settingsPath).fileName(),
                 point ? u"KVinstalO.ini"_s : u"KVinstal.ini"_s);

        // The settings are read back from the written file, so the checks below cover the writer
        // and the reader together.
        const PackageSettings settings = readPackageSettings(r.settingsPath);
        QCOMPARE(settings.instalace(u"Misto"_s), point ? u"PrebiraciMisto"_s : u"Okrsek"_s);
        QCOMPARE(settings.instalace(u"demo"_s), demo ? u"A"_s : u"N"_s);
        QCOMPARE(settings.instalace(u"Protokol"_s), u"N"_s);
        // toLongLong gives 0 for a missing or unreadable value, so an absent length fails here as
        // surely as a wrong one.
        QCOMPARE(settings.instalace(u"DelkaArchivu"_s).toLongLong(),
                 QFileInfo(r.archivePath).size());
        // The hash is that of the program file before packing, in lower-case hex, so it can be
        // compared again once the program is taken out of the archive.
        QCOMPARE(settings.instalace(u"MD5Prog"_s),
                 QString::fromLatin1(QCryptographicHash::hash(
                                         readWholeFile(options.programFile, kv::kMaxAnyFileSize),
                                         QCryptographicHash::Md5)
                                         .toHex()));
        // The check is given the package folder and the kind, not the archive's path, and returns
        // the path of the archive it accepted.
        QCOMPARE(checkPackageArchive(out, options.kind, settings), r.archivePath);
        QVERIFY(programMatchesMd5(r.archivePath, options.kind, settings));
        // Handed out to other accounts: every file of the package readable by all.
        for (const QFileInfo& f : QDir(out).entryInfoList(QDir::Files))
            QVERIFY2(f.permissions().testFlag(QFileDevice::ReadOther), qPrintable(f.fileName()));

        // The installer's preparation: Registry files, then the archive, then
        // the code lists.
        const QString temp = tmp.path() + u"/temp"_s;
        QDir().mkpath(temp);
        // The masks name files that lie beside the archive in the package, not inside it. They
        // hold no wildcards here, so each can be used directly as a file name for the copy.
        const QStringList masks = settings.registryMasks();
        QCOMPARE(masks, point ? QStringList{u"KVRVOK007.kxml"_s} : QStringList{});
        for (const QString& mask : masks)
            QVERIFY(QFile::copy(out + u'/' + mask, temp + u'/' + mask));
        const QStringList entries = archiveEntries(r.archivePath);
        // Comparing the lists compares the order too: the archive must list its entries in the
        // order that buildPackage reported.
        QCOMPARE(entries, r.entries);
        for (const QString& e : entries)
            QVERIFY2(isPlainEntryName(e), qPrintable(e));
        // The archive is unpacked into the folder that already holds the copied registry files, so
        // decryptCodeLists finds all enciphered lists in one place.
        extractArchive(r.archivePath, temp);
        const QString program = temp + u'/' + packageProgramName(options.kind);
        QCOMPARE(readWholeFile(program, kv::kMaxAnyFileSize),
                 readWholeFile(options.programFile, kv::kMaxAnyFileSize));
        // Equal bytes are not enough for the program to start; extraction must also give the file
        // its executable permission.
        QVERIFY(QFileInfo(program).isExecutable());

        // Deciphering works in place: afterwards the folder may hold no .kxml file and no
        // data.comp, only the plain lists.
        const QStringList deciphered = decryptCodeLists(temp, options.kind);
        QVERIFY(!deciphered.isEmpty());
        QVERIFY(QDir(temp).entryList({u"*.kxml"_s}, QDir::Files).isEmpty());
        QVERIFY(!QFile::exists(temp + u"/data.comp"_s));
        // Every source list arrives with its content, the enciphered ones under
        // the prefix spelling, the collection point's own list with its number.
        for (const QString& name : QDir(options.xmlDir).entryList({u"*.xml"_s}, QDir::Files)) {
            // Only the first two letters are normalised: a source named kvcoco.xml is looked for
            // as KVcoco.xml, while cispm.xml keeps its name. For a collection point the second
            // condition then overrides the first, so a name starting with kvrvok is looked for as
            // KVRVOK007.xml.
            QString arrived = name;
            if (name.startsWith("kv"_L1, Qt::CaseInsensitive))
                arrived = u"KV"_s + name.mid(2);
            if (point && name.startsWith("kvrvok"_L1, Qt::CaseInsensitive))
                arrived = u"KVRVOK007.xml"_s;
            QCOMPARE(readWholeFile(temp + u'/' + arrived, kv::kMaxAnyFileSize),
                     readWholeFile(options.xmlDir + u'/' + name, kv::kMaxAnyFileSize));
        }
    }

    // A list enciphered for one kind does not open with the other kind's key.
    // The same files give the same package, byte for byte, whenever and in
    // whichever time zone it is built: the entries carry SOURCE_DATE_EPOCH,
    // else the program file's time, never the moment of the build.
    void sameFilesGiveTheSameBytes() {
        QTemporaryDir tmp;
        PackageOptions options;
        options.xmlDir = makeSource(tmp.path());
        options.programFile = makeProgram(tmp.path());
        // An additional file goes into the package so that its time stamp is covered as well as
        // those of the program and the lists.
        options.programFiles = {kDemoSource + u"/../help/Tallydesk.html"_s};
        // qgetenv returns an empty array both for an unset and for an empty variable, so whether
        // TZ was set is remembered separately for the restoration at the end.
        const QByteArray zone = qgetenv("TZ");
        const bool hadZone = qEnvironmentVariableIsSet("TZ");
        int n = 0;
        // Builds under the given time zone and returns the archive followed by the settings, so
        // one comparison covers both files. The counter gives each build a folder of its own (p1,
        // p2 and so on), so no build meets the output of an earlier one.
        auto build = [&](const char* tz) {
            // The C library keeps the zone it has read, so a changed TZ takes effect for certain
            // only after tzset.
            qputenv("TZ", tz);
            ::tzset();
            const PackageResult r =
                buildPackage(options, tmp.path() + u"/p"_s + QString::number(++n));
            return readWholeFile(r.archivePath, kv::kMaxAnyFileSize) +
                   readWholeFile(r.settingsPath, kv::kMaxAnyFileSize);
        };
        qputenv("SOURCE_DATE_EPOCH", "1700000000");
        const QByteArray first = build("UTC");
        // Auckland is many hours from UTC, so entries stamped with converted local time would
        // differ here.
        QCOMPARE(build("Pacific/Auckland"), first);
        // A different epoch must change the bytes. Without this check the equality above would
        // also hold if the variable were ignored and a constant written.
        qputenv("SOURCE_DATE_EPOCH", "1800000000");
        QVERIFY(build("UTC") != first);

        // With the variable gone, the program file's modification time takes over. It is set to
        // the same 1700000000 seconds, so the result must equal the first build although the zone
        // is a third one.
        qunsetenv("SOURCE_DATE_EPOCH");
        QFile program(options.programFile);
        // setFileTime needs an open file, and ReadWrite opens it without emptying it; WriteOnly
        // alone would truncate the program and change the package.
        QVERIFY(program.open(QIODevice::ReadWrite));
        QVERIFY(program.setFileTime(QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC),
                                    QFileDevice::FileModificationTime));
        program.close();
        QCOMPARE(build("America/New_York"), first);
        if (hadZone)
            qputenv("TZ", zone);
        else
            qunsetenv("TZ");
        ::tzset();
    }

    // The options keep their default kind, which has to be the precinct: the lists open with the
    // precinct's key at the end.
    void listsNeedTheKeyOfTheirKind() {
        QTemporaryDir tmp;
        PackageOptions options;
        options.xmlDir = makeSource(tmp.path());
        options.programFile = makeProgram(tmp.path());
        const PackageResult r = buildPackage(options, tmp.path() + u"/package"_s);
        const QString temp = tmp.path() + u"/temp"_s;
        QDir().mkpath(temp);
        extractArchive(r.archivePath, temp);
        // The wrong key is tried first, because a successful deciphering uses up the .kxml files.
        // That the right key still works afterwards shows that the failed attempt left them in
        // place.
        QVERIFY_THROWS_EXCEPTION(KvError, decryptCodeLists(temp, PackageKind::CollectionPoint));
        QVERIFY(!QFile::exists(temp + u"/KVcoco.xml"_s));
        QVERIFY(!decryptCodeLists(temp, PackageKind::Precinct).isEmpty());
    }

    void archiveCheck() {
        QTemporaryDir tmp;
        PackageOptions options;
        options.xmlDir = makeSource(tmp.path());
        options.programFile = makeProgram(tmp.path());
        const QString out = tmp.path() + u"/package"_s;
        const PackageResult r = buildPackage(options, out);
        // The settings are read before the archive is touched, so they keep the original length
        // for the checks below.
        const PackageSettings settings = readPackageSettings(r.settingsPath);

        QFile archive(r.archivePath);
        QVERIFY(archive.open(QIODevice::Append));
        // One extra byte is enough: the length must match exactly, not merely reach the recorded
        // value.
        archive.write("x");
        archive.close();
        try {
            checkPackageArchive(out, PackageKind::Precinct, settings);
            QFAIL("a longer archive passed");
        } catch (const KvError& e) {
            QCOMPARE(e.message(), u"Chybná délka archivu"_s);
        }
        // Larger than a package may unpack to (a sparse file: no disk is used).
        QVERIFY(archive.resize(kMaxPackageDataSize + 1));
        PackageSettings large;
        // The recorded length agrees with the enlarged file, so the length comparison cannot be
        // what refuses it. Only the size bound is left to do so.
        large.add(u"Instalace"_s, u"DelkaArchivu"_s, QString::number(kMaxPackageDataSize + 1));
        try {
            checkPackageArchive(out, PackageKind::Precinct, large);
            QFAIL("an archive over the size bound passed");
        } catch (const KvError& e) {
            QVERIFY2(e.message().startsWith(u"Archiv je příliš velký"_s), qPrintable(e.text()));
        }
        QFile::remove(r.archivePath);
        try {
            // The settings are valid again for this call; the absent file must give its own
            // message, not the one about a wrong length.
            checkPackageArchive(out, PackageKind::Precinct, settings);
            QFAIL("a missing archive passed");
        } catch (const KvError& e) {
            QCOMPARE(e.message(), u"Chybí archiv"_s);
        }
    }

    // Folder and program names are relative to the temporary folder, except "demo", which stands
    // for the demo source itself. An empty point number means a precinct package, any other a
    // collection point. Each row spoils one input and keeps the others usable, so the expected
    // message identifies the check that refused.
    void missingInput_data() {
        QTest::addColumn<QString>("xmlDir");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("pointNumber");
        QTest::addColumn<QString>("message");
        QTest::newRow("no code-list folder")
            << u"nowhere"_s << u"program"_s << QString() << u"Složka s číselníky neexistuje"_s;
        QTest::newRow("no program")
            << u"xml"_s << u"nothing"_s << QString() << u"Soubor programu neexistuje"_s;
        QTest::newRow("empty folder")
            << u"empty"_s << u"program"_s << QString() << u"Ve složce nejsou žádné číselníky XML"_s;
        QTest::newRow("point without cispm")
            << u"demo"_s << u"program"_s << u"7"_s << u"Chybí číselník přebíracích míst"_s;
        QTest::newRow("point number too long")
            << u"xml"_s << u"program"_s << u"1234"_s
            << u"Číslo přebíracího místa musí mít 1 až 3 číslice"_s;
    }
    void missingInput() {
        QFETCH(QString, xmlDir);
        QFETCH(QString, program);
        QFETCH(QString, pointNumber);
        QFETCH(QString, message);
        QTemporaryDir tmp;
        makeSource(tmp.path());
        makeProgram(tmp.path());
        QDir(tmp.path()).mkdir(u"empty"_s);
        PackageOptions options;
        // The demo folder is used directly for the row without cispm.xml, since makeSource would
        // add that list.
        options.xmlDir = xmlDir == "demo"_L1 ? kDemoSource : tmp.path() + u'/' + xmlDir;
        options.programFile = tmp.path() + u'/' + program;
        if (!pointNumber.isEmpty()) {
            options.kind = PackageKind::CollectionPoint;
            options.pointNumber = pointNumber;
        }
        const QString out = tmp.path() + u"/package"_s;
        try {
            buildPackage(options, out);
            QFAIL("built without its input");
        } catch (const KvError& e) {
            QCOMPARE(e.message(), message);
        }
        // The output folder must not exist after a refusal, so the inputs have to be checked
        // before anything is created.
        QVERIFY(!QFileInfo::exists(out));
    }

    void unsafeEntryNames_data() {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("parent folder") << u"traversal.zip"_s;
        QTest::newRow("nested") << u"nested.zip"_s;
        QTest::newRow("absolute") << u"absolute.zip"_s;
        QTest::newRow("backslash") << u"backslash.zip"_s;
        QTest::newRow("control characters") << u"control.zip"_s;
        QTest::newRow("C1 control character") << u"c1control.zip"_s;
    }
    void unsafeEntryNames() {
        QFETCH(QString, fixture);
        QTemporaryDir tmp;
        // The target is a subfolder, so that an escaping entry such as ../evil.txt would land in
        // tmp, where the test can look for it and which is removed with the test.
        const QString target = tmp.path() + u"/temp"_s;
        QDir().mkpath(target);
        try {
            extractArchive(kFixtures + u'/' + fixture, target);
            QFAIL("an unsafe archive was extracted");
        } catch (const KvError& e) {
            // Only the start of the message is compared, because the offending name is shown in
            // the text as well.
            QVERIFY2(e.message().startsWith(u"Archiv obsahuje nepřípustný název souboru"_s),
                     qPrintable(e.text()));
            // The name is shown, but never a raw control byte of it.
            for (const QChar c : e.text())
                QVERIFY2(c.isPrint(), qPrintable(e.text()));
        }
        // Nothing was written, not even the safe entry before the bad one.
        QVERIFY(QDir(target).isEmpty());
        QVERIFY(!QFileInfo::exists(tmp.path() + u"/evil.txt"_s));

        ZipWriter writer;
        // The writer refuses such a name too, so an archive that the reader would reject for its
        // names cannot be produced by this route.
        QVERIFY_THROWS_EXCEPTION(KvError, writer.add(u"../evil.txt"_s, "x", false));
    }

    // A zip archive keeps its central directory at the end. Cutting off the second half removes
    // it, so even listing the entries must fail, before any data is read.
    void damagedArchive() {
        QTemporaryDir tmp;
        PackageOptions options;
        options.xmlDir = makeSource(tmp.path());
        options.programFile = makeProgram(tmp.path());
        const PackageResult r = buildPackage(options, tmp.path() + u"/package"_s);
        const QByteArray whole = readWholeFile(r.archivePath, kv::kMaxAnyFileSize);
        writeFileAtomic(r.archivePath, whole.left(whole.size() / 2));
        QVERIFY_THROWS_EXCEPTION(KvError, archiveEntries(r.archivePath));
    }

    // Every entry is read before the first is written: the bad checksum of
    // the second entry leaves the target without the first one too.
    void damagedEntryExtractsNothing() {
        QTemporaryDir tmp;
        // The target is the empty temporary folder itself and the archive stays among the
        // fixtures, so any file found there afterwards would come from the extraction.
        QVERIFY_THROWS_EXCEPTION(
            KvError, extractArchive(kFixtures + u"/crc_second_entry.zip"_s, tmp.path()));
        QVERIFY(QDir(tmp.path()).isEmpty());
    }

    // An entry whose stream runs past the size its header declares is refused
    // before it can grow without bound.
    void entryLongerThanDeclared() {
        QTemporaryDir tmp;
        const QString archive = kFixtures + u"/longer_than_declared.zip"_s;
        // Listing succeeds because the names come from the headers; the false size shows only when
        // the entry's data is unpacked.
        QCOMPARE(archiveEntries(archive), QStringList{u"big.xml"_s});
        try {
            readArchiveEntry(archive, u"big.xml"_s);
            QFAIL("an entry longer than declared was read");
        } catch (const KvError& e) {
            QVERIFY2(e.message().contains(u"delší"_s), qPrintable(e.text()));
        }
        // Extraction must refuse the entry as the single read does, and leave the target empty.
        QVERIFY_THROWS_EXCEPTION(KvError, extractArchive(archive, tmp.path()));
        QVERIFY(QDir(tmp.path()).isEmpty());
    }

    // An archive whose entries would unpack to more than a package may hold
    // (here half a megabyte of packed zeros) is refused before anything is
    // written.
    void archiveOverTheSizeBound() {
        QTemporaryDir tmp;
        // A third of the bound plus one byte, three times over, exceeds the bound whatever the
        // division drops: with a bound of 10, each entry would have 4 bytes and the three together
        // 12. Each entry alone stays below the bound, so it is the sum that must be refused.
        const QByteArray zeros(kMaxPackageDataSize / 3 + 1, '\0');
        ZipWriter zip;
        for (const QString& name : {u"KVcoco.kxml"_s, u"cischyby.xml"_s, u"Tallydesk"_s})
            zip.add(name, zeros, false);
        const QString archive = tmp.filePath(u"KVarchvo.compress"_s);
        writeFileAtomic(archive, zip.finish());
        // Makes sure that the packed file is small, so a check of the file's own size could not
        // explain the refusal.
        QVERIFY(QFileInfo(archive).size() < 1024 * 1024);
        const QString target = tmp.filePath(u"temp"_s);
        QVERIFY(QDir().mkpath(target));
        try {
            extractArchive(archive, target);
            QFAIL("an archive over the size bound was extracted");
        } catch (const KvError& e) {
            QVERIFY2(e.message().startsWith(u"Archiv je příliš velký"_s), qPrintable(e.text()));
        }
        QVERIFY(QDir(target).isEmpty());
    }

    // The free space of the target's disk is checked before the first file
    // is written.
    void freeSpace_data() {
        QTest::addColumn<qint64>("spare"); // free bytes beyond the unpacked size
        QTest::newRow("exactly enough") << qint64(0);
        QTest::newRow("one byte short") << qint64(-1);
    }
    void freeSpace() {
        QFETCH(qint64, spare);
        QTemporaryDir tmp;
        PackageOptions options;
        options.xmlDir = makeSource(tmp.path());
        options.programFile = makeProgram(tmp.path());
        const PackageResult r = buildPackage(options, tmp.filePath(u"package"_s));
        const qint64 unpacked = ZipReader(r.archivePath).declaredTotalSize();
        // Without this difference the "one byte short" row would prove little: it shows that the
        // free space is compared with the unpacked size, not with the archive's.
        QVERIFY(unpacked > QFileInfo(r.archivePath).size());
        const QString target = tmp.filePath(u"temp"_s);
        QVERIFY(QDir().mkpath(target));
        try {
            // The third argument gives the free bytes to assume, so the limit can be hit to the
            // byte without filling a disk. With spare 0 the space equals the need and must be
            // enough; with -1 it must be refused.
            extractArchive(r.archivePath, target, unpacked + spare);
            // Reaching this line means that the extraction went through, which is right only for
            // the row with enough space; the catch branch holds the opposite check.
            QVERIFY(spare >= 0);
            QCOMPARE(QDir(target).entryList(QDir::Files).size(), r.entries.size());
        } catch (const KvError& e) {
            QVERIFY2(spare < 0, qPrintable(e.text()));
            QVERIFY2(e.message().startsWith(u"Na disku není dost místa"_s), qPrintable(e.text()));
            QVERIFY(QDir(target).isEmpty());
        }
    }

    // The deciphered code lists are bounded as the archive is: a container
    // whose payload would go beyond is refused before it is unpacked.
    void codeListOverTheSizeBound() {
        QTemporaryDir tmp;
        // A small packed layer that declares one byte more than the bound.
        QByteArray packed = packPayload("<L/>");
        // The declared size is overwritten in the packed layer before enciphering, as a
        // little-endian 32-bit number at byte 16. The cast needs the bound plus one to fit into a
        // signed 32-bit value. The payload itself stays a few bytes long, so only the declaration
        // can cause the refusal.
        qToLittleEndian<qint32>(qint32(kMaxPackageDataSize + 1), packed.data() + 16);
        // The list is enciphered with the right key, so it deciphers properly and the refusal
        // comes from the size.
        writeFileAtomic(tmp.filePath(u"KVcoco.kxml"_s),
                        encipherToBase64(packed, codeListsKey(PackageKind::Precinct)));
        try {
            decryptCodeLists(tmp.path(), PackageKind::Precinct);
            QFAIL("a code list over the size bound was deciphered");
        } catch (const KvError& e) {
            QVERIFY2(e.message().startsWith(u"Obsah souboru je příliš velký"_s),
                     qPrintable(e.text()));
        }
        QVERIFY(!QFileInfo::exists(tmp.filePath(u"KVcoco.xml"_s)));
    }

    // Keys in any letter case, blanks around '=', a missing file reads empty.
    void settingsAsTheInstallerReadsThem() {
        QTemporaryDir tmp;
        const QString path = tmp.path() + u"/KVinstal.ini"_s;
        // The section and key names differ in case from those asked for below, while values come
        // back as written: Demo=a gives "a", not "A".
        writeFileAtomic(path, "[instalace]\r\nMISTO = PrebiraciMisto\r\nDemo=a\r\n"
                              "[REGISTRY]\r\n0=first*.kxml\r\n1=second.dat\r\n");
        const PackageSettings s = readPackageSettings(path);
        QCOMPARE(s.instalace(u"Misto"_s), u"PrebiraciMisto"_s);
        QCOMPARE(s.instalace(u"demo"_s), u"a"_s);
        QCOMPARE(s.registryMasks(), (QStringList{u"first*.kxml"_s, u"second.dat"_s}));
        QCOMPARE(s.kind(), PackageKind::CollectionPoint);
        const PackageSettings none = readPackageSettings(tmp.path() + u"/none.ini"_s);
        QVERIFY(none.instalace(u"Misto"_s).isEmpty());
        // No setting, or any other value, is a precinct installation.
        QCOMPARE(none.kind(), PackageKind::Precinct);
        // Only keys and sections ignore letter case; the value does not. "prebiracimisto" is
        // therefore not the collection point's value and falls back to a precinct.
        PackageSettings lowerCase;
        lowerCase.add(u"Instalace"_s, u"Misto"_s, u"prebiracimisto"_s);
        QCOMPARE(lowerCase.kind(), PackageKind::Precinct);

        // The writer's text reads back as the same lines, sections and order.
        writeFileAtomic(path, "k=before any section\n[A]\na=1\n[B]\nb = 2\n[a]\nc=3\n");
        const PackageSettings read = readPackageSettings(path);
        // The same path is overwritten, which is possible because the settings read from it are
        // held in memory.
        writeFileAtomic(path, packageSettingsText(read));
        QCOMPARE(readPackageSettings(path), read);
        // Four lines are k, a, b and c; section headers are not counted. The count also keeps the
        // comparison above from passing on two empty results.
        QCOMPARE(read.lines().size(), 4);
    }
};

// The guiless main creates a QCoreApplication, so the test runs without a display. The moc output
// is included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
