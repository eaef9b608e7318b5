// Results files on disk: names, round trip through the real container,
// refusals before anything is written, which files a save leaves, and a
// record of another precinct under this precinct's name.

#include "storage/container.h"
#include "storage/fileio.h"
#include "storage/hlasovani.h"
#include "storage/kvconfig.h"
#include "storage/kverror.h"
#include "storage/precinctrecords.h"
#include "storage/textfield.h"
#include "storage/vysledky.h"

#include "support/resultsrecord.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

using namespace kv;

using Mutation = std::function<void(TVysledky&)>;
// Lets QTest carry the function in a column of the data table. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Mutation)

namespace {

// A name is made of the letter of the kind, "E", the municipality, a dot and the precinct in five
// digits.
const QString kEE = u"EE500011.00001"_s;
const QString kOE = u"OE500011.00001"_s;

// Folders and hidden entries are listed too, so a forgotten temporary file fails the comparison.
// The result is sorted by name and expected lists have to be in that order.
QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// The default content is not a valid container. That is enough for tests in which the name of a
// file alone matters.
void touch(const QString& dir, const QString& name, const QByteArray& data = "x") {
    writeFileAtomic(dir + u'/' + name, data);
}

// A record that every kind of file accepts; tests that need a refusal spoil one field of it. The
// accented remarks also check the conversion of Czech letters.
TVysledky filled() {
    TVysledky v = test::resultsRecord(
        {.obec = 500011, .okrsek = 1, .okres = 3703, .zapsOsoby = 812, .platneHlasy = 500});
    for (const int k : {2, 5, 17})
        test::addParty(v, k, 10 * k, {{3, 5}, {7, 2}});
    v.TS.KodyChyb = "0491";
    v.TS.Datum = "20240608";
    v.TS.Cas = "221530";
    v.TS.SumaKC3 = 87;
    v.TS.KontrolniSoucet = 20470123;
    v.Poznamka[1] = u"Příliš žluťoučký kůň"_s;
    v.Poznamka[42] = u"druhá"_s;
    return v;
}

// The kind named by the first letter of its file name.
ResultsKind kindOf(const QString& letter) {
    // Any letter other than "O" and "P" gives Saved, so a mistyped letter in a table is not
    // reported.
    if (letter == "O"_L1)
        return ResultsKind::Confirmed;
    return letter == "P"_L1 ? ResultsKind::PointCopy : ResultsKind::Saved;
}

} // namespace

// ZapisVysledky writes a record under the name its kind and precinct give, CistVysledky reads it
// back, and loadPrecinctRecords loads it together with the other records and checks whose it is.
// The tests follow this path forwards, then break it at the name, the container, the line or a
// single value. What matters after a failure is both the error and what is left in memory and in
// the folder, which filesIn() lists in full. Each case has its own temporary folder.
class TestVysledkyFile : public QObject {
    Q_OBJECT
private slots:
    // A results file of another precinct or municipality under this
    // precinct's name (a copied or renamed file) is an error naming the
    // file and both precincts, whichever kind it is; the records stay as
    // they were.
    void recordOfAnotherPrecinctIsRefused_data() {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<int>("obec");
        QTest::addColumn<int>("okrsek");
        QTest::addColumn<QString>("expected"); // empty: loads
        for (const char* letter : {"O", "E"}) {
            const QString l = QString::fromLatin1(letter);
            QTest::addRow("%s, this precinct", letter) << l << 500011 << 1 << QString();
            QTest::addRow("%s, precinct 2", letter)
                << l << 500011 << 2
                << u"Soubor výsledků nepatří okrsku 1 obce 500011 (obsahuje okrsek 2 obce 500011)"_s;
            QTest::addRow("%s, municipality 500012", letter)
                << l << 500012 << 1
                << u"Soubor výsledků nepatří okrsku 1 obce 500011 (obsahuje okrsek 1 obce 500012)"_s;
        }
    }
    void recordOfAnotherPrecinctIsRefused() {
        QFETCH(QString, letter);
        QFETCH(int, obec);
        QFETCH(int, okrsek);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        // The context stays with precinct 1 while the stored record may say otherwise. Writing
        // does not compare the two, which is how the mismatched file comes about.
        const PrecinctContext ctx{dir.path(), u"500011"_s, 1};
        TVysledky stored = filled();
        stored.T2.Obec = obec;
        stored.T2.Okrsek = okrsek;
        ZapisVysledky(ctx, kindOf(letter), stored);
        ZapisHlasovani(ctx.dataDir, THlasovani{});

        TVysledky v;
        VycistiVysledky(v);
        // The stored file has 812 here, so this value tells afterwards whether the load touched
        // the record.
        v.T2.ZapsOsoby = 4242; // what the user has in front of him
        THlasovani h;
        TKomiseList komise;
        try {
            loadPrecinctRecords(ctx, {v, h, komise});
            QVERIFY2(expected.isEmpty(), "a record of another precinct was loaded");
            QCOMPARE(v.T2.ZapsOsoby, 812);
        } catch (const KvError& e) {
            QVERIFY2(!expected.isEmpty(), qPrintable(e.text()));
            QCOMPARE(e.message(), expected);
            QCOMPARE(QFileInfo(e.fileName()).fileName(), letter + u"E500011.00001"_s);
            // A refused file must not have overwritten or cleared the record, which means the
            // check comes before the copy into it.
            QCOMPARE(v.T2.ZapsOsoby, 4242);
        }
    }

    void fileNames_data() {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("obec");
        QTest::addColumn<int>("okrsek");
        QTest::addColumn<QString>("expected"); // empty: refused
        QTest::newRow("confirmed") << "O"
                                   << "500011" << 1 << kOE;
        QTest::newRow("saved") << "E"
                               << "999997" << 12345 << "EE999997.12345";
        // The precinct is padded to five digits, so 0 becomes "00000", while the municipality is
        // written as it is.
        QTest::newRow("collection point") << "P"
                                          << "5" << 0 << "PE5.00000";
        // The municipality becomes part of a path, so dots and slashes that could lead out of the
        // data folder are refused, as is the backslash below.
        QTest::newRow("path in obec") << "E"
                                      << "../a" << 1 << "";
        QTest::newRow("backslash in obec") << "E"
                                           << "50\\11" << 1 << "";
        QTest::newRow("NUL in obec") << "E" << u"50\u0000011"_s << 1 << "";
        // Six digits would not fit the five-digit ending; 99999 is the largest precinct number
        // with five.
        QTest::newRow("precinct too large") << "E"
                                            << "500011" << 100000 << "";
        QTest::newRow("negative precinct") << "E"
                                           << "500011" << -1 << "";
    }
    void fileNames() {
        QFETCH(QString, prefix);
        QFETCH(QString, obec);
        QFETCH(int, okrsek);
        QFETCH(QString, expected);
        if (!expected.isEmpty()) {
            QCOMPARE(resultsFileName(kindOf(prefix), obec, okrsek), expected);
            return;
        }
        try {
            resultsFileName(kindOf(prefix), obec, okrsek);
            QFAIL("the name must be refused");
        } catch (const KvError& e) {
            // The station's text is shown, never a raw control character of it.
            for (const QChar c : e.text())
                QVERIFY2(c.isPrint(), e.text().toUtf8().toHex().constData());
        }
    }

    void roundTripThroughContainer() {
        QTemporaryDir dir;
        const PrecinctContext ctx{dir.path(), u"500011"_s, 1};
        const TVysledky v = filled();
        ZapisVysledky(ctx, ResultsKind::Confirmed, v);
        // The temporary files of the store have to be gone as soon as it returns.
        QCOMPARE(filesIn(dir.path()), QStringList{kOE});

        TVysledky read;
        CistVysledky(ctx, ResultsKind::Confirmed, read);
        QCOMPARE(read, v);

        // Found in any spelling, and rewritten in the spelling it has.
        QVERIFY(QDir(dir.path()).rename(kOE, kOE.toLower()));
        TVysledky again;
        CistVysledky(ctx, ResultsKind::Confirmed, again);
        QCOMPARE(again, v);
        ZapisVysledky(ctx, ResultsKind::Confirmed, v);
        QCOMPARE(filesIn(dir.path()), QStringList{kOE.toLower()});
    }

    void savedKindKeepsRemarksOnlyInMemory() {
        QTemporaryDir dir;
        const PrecinctContext ctx{dir.path(), u"500011"_s, 1};
        const TVysledky v = filled();
        ZapisVysledky(ctx, ResultsKind::Saved, v);

        TVysledky read;
        // Remark 5 is set just in memory and remark 1 just in the record that is stored, so each
        // shows a different mistake: clearing the remarks on reading, or bringing them in from a
        // saved file.
        VycistiPoznamky(read);
        read.Poznamka[5] = u"v paměti"_s;
        CistVysledky(ctx, ResultsKind::Saved, read);
        // Compared part by part, because the remarks are meant to differ.
        QCOMPARE(read.T2, v.T2);
        QCOMPARE(read.TS, v.TS);
        QCOMPARE(read.Strana, v.Strana);
        QCOMPARE(read.Poznamka[5].text(), u"v paměti"_s);
        QVERIFY(read.Poznamka[1].isEmpty());
    }

    void missingFileGivesClearedRecordAndRemovesLeftovers() {
        QTemporaryDir dir;
        // Names the store uses for its temporary files, here as if an earlier run had been
        // interrupted.
        touch(dir.path(), u"data.temp"_s);
        touch(dir.path(), u"data.comp"_s);
        TVysledky v = filled();
        // A missing file is not an error: the record that was full is cleared, and the leftovers
        // are removed even though there is nothing to read.
        CistVysledky({dir.path(), u"500011"_s, 1}, ResultsKind::Confirmed, v);
        TVysledky empty;
        VycistiVysledky(empty);
        QCOMPARE(v.T2, empty.T2);
        QCOMPARE(v.Strana, empty.Strana);
        QCOMPARE(v.TS, empty.TS);
        QVERIFY(filesIn(dir.path()).isEmpty());
    }

    void damagedFileLeavesRecordCleared_data() {
        QTest::addColumn<QByteArray>("payload"); // empty: not a container at all
        QTest::addColumn<QString>("key");
        // Unpacks correctly and fails in the line parser, since 300 characters are fewer than the
        // 377 of an empty record.
        QTest::newRow("short line") << QByteArray(300, '0') << config::resultsKey();
        // The line itself is valid, so the wrong key is the one reason for the refusal.
        QTest::newRow("wrong key") << formatResultsLine(filled(), true, kOE) << "jiný klíč";
        QTest::newRow("not a container") << QByteArray() << config::resultsKey();
    }
    void damagedFileLeavesRecordCleared() {
        QFETCH(QByteArray, payload);
        QFETCH(QString, key);
        QTemporaryDir dir;
        const QString path = dir.filePath(kOE);
        if (payload.isEmpty())
            touch(dir.path(), kOE, "@@ not base64 @@");
        else
            storePayload(path, payload, key, dir.path());
        // Filled beforehand, because a record that was empty from the start could not show that
        // the failed read cleared it.
        TVysledky v = filled();
        try {
            CistVysledky({dir.path(), u"500011"_s, 1}, ResultsKind::Confirmed, v);
            QFAIL("a damaged results file must be refused");
        } catch (const KvError& e) {
            QCOMPARE(e.fileName(), path);
        }
        TVysledky empty;
        VycistiVysledky(empty);
        QCOMPARE(v.T2, empty.T2);
        QCOMPARE(v.Strana, empty.Strana);
        QCOMPARE(filesIn(dir.path()), QStringList{kOE}); // no temporary file left
    }

    void refusedValueWritesNothing_data() {
        QTest::addColumn<Mutation>("mutate");
        QTest::addColumn<QString>("field");
        // The name of the field serves both as the row's name and as the text the error has to
        // contain.
        auto row = [](const char* field, Mutation m) {
            QTest::newRow(field) << m << QString::fromLatin1(field);
        };
        // One more than the four columns of the field can hold. The numbers below are likewise too
        // large by one digit: 100000 for five columns, 1000000000 for nine, 1e10 for ten.
        row("T2.VydObalky", [](TVysledky& v) { v.T2.VydObalky = 10000; });
        row("T2.ZapsOsoby", [](TVysledky& v) { v.T2.ZapsOsoby = -1; });
        row("T2.KC2", [](TVysledky& v) { v.T2.KC2 = 100000; });
        row("T2.Strany", [](TVysledky& v) {
            v.T2.Strany = ShortString<60>::fromBytes(QByteArray(59, '0') + 'x');
        });
        row("Strana[5].Soucet", [](TVysledky& v) { v.Strana[5].Soucet = 1000000000; });
        row("Strana[17].PrefHl[3]", [](TVysledky& v) { v.Strana[17].PrefHl[3] = 10000; });
        row("TS.SumaKC3", [](TVysledky& v) { v.TS.SumaKC3 = 1e10; });
        row("TS.Rezerva", [](TVysledky& v) { v.TS.Rezerva = -1; });
        // Every comparison with NaN is false, so a check written as "greater than the maximum"
        // would let it pass.
        row("TS.KontrolniSoucet", [](TVysledky& v) { v.TS.KontrolniSoucet = std::nan(""); });
        row("TS.KodyChyb", [](TVysledky& v) {
            v.TS.KodyChyb = ShortString<50>::fromBytes("04\x1A"); // a failed conversion's mark
        });
        row("Poznamka[3]", [](TVysledky& v) { v.Poznamka[3] = u"první\nřádek"_s; });
        row("Poznamka[4]",
            [](TVysledky& v) { setFieldText(v.Poznamka[4], u"Жук"_s, u"Poznamka[4]"_s); });
    }
    void refusedValueWritesNothing() {
        QFETCH(Mutation, mutate);
        QFETCH(QString, field);
        QTemporaryDir dir;
        const PrecinctContext ctx{dir.path(), u"500011"_s, 1};
        // The confirmed save below would remove this file if it succeeded, so it shows whether a
        // failed save has already begun to tidy up.
        ZapisVysledky(ctx, ResultsKind::Saved, filled());
        const QByteArray before = readWholeFile(dir.filePath(kEE), kv::kMaxAnyFileSize);

        TVysledky v = filled();
        try {
            // Inside the try block because setting the text may itself refuse it, as with the
            // Cyrillic remark. Whichever step throws, the message has to name the field.
            mutate(v);
            ZapisVysledky(ctx, ResultsKind::Confirmed, v);
            QFAIL("the value must be refused");
        } catch (const KvError& e) {
            QVERIFY2(e.message().contains(field), qPrintable(e.message()));
        }
        QCOMPARE(filesIn(dir.path()), QStringList{kEE});
        QCOMPARE(readWholeFile(dir.filePath(kEE), kv::kMaxAnyFileSize), before);
    }

    void failedStoreKeepsPreviousFile() {
        QTemporaryDir dir;
        const PrecinctContext ctx{dir.path(), u"500011"_s, 1};
        ZapisVysledky(ctx, ResultsKind::Saved, filled());
        // A folder of that name cannot be opened as a file, which makes the store fail after the
        // values have passed their checks.
        QVERIFY(QDir(dir.path()).mkdir(u"data.temp"_s)); // the store cannot write it
        QVERIFY_THROWS_EXCEPTION(KvError, ZapisVysledky(ctx, ResultsKind::Confirmed, filled()));
        QVERIFY(QDir(dir.path()).rmdir(u"data.temp"_s));
        TVysledky read;
        // The saved file is still readable, so old results are removed only after the new ones are
        // in place.
        CistVysledky(ctx, ResultsKind::Saved, read);
        QCOMPARE(read.T2, filled().T2);
    }

    void saveLeavesOneResultsFile_data() {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QStringList>("saves");
        QTest::addColumn<QStringList>("expected");
        const QString pe = u"PE500011.00001"_s;
        QTest::newRow("E twice") << QStringList{} << QStringList{u"E"_s, u"E"_s}
                                 << QStringList{kEE};
        QTest::newRow("O twice") << QStringList{} << QStringList{u"O"_s, u"O"_s}
                                 << QStringList{kOE};
        // The first save removes the "PE" file and leaves "EE", the second replaces "EE" with
        // "OE".
        QTest::newRow("E then O") << QStringList{pe} << QStringList{u"E"_s, u"O"_s}
                                  << QStringList{kOE};
        QTest::newRow("O over EE and PE")
            << QStringList{kEE, pe} << QStringList{u"O"_s} << QStringList{kOE};
        // Removing "OE" before a save of "E" stays with the caller.
        QTest::newRow("E leaves OE")
            << QStringList{kOE, pe} << QStringList{u"E"_s} << QStringList{kEE, kOE};
        // Files that differ in the case of letters are separate here, so the save has to find and
        // remove each spelling.
        QTest::newRow("other spellings")
            << QStringList{kEE.toLower(), u"Ee500011.00001"_s, u"pe500011.00001"_s}
            << QStringList{u"O"_s} << QStringList{kOE};
    }
    void saveLeavesOneResultsFile() {
        QFETCH(QStringList, existing);
        QFETCH(QStringList, saves);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        for (const QString& name : existing)
            touch(dir.path(), name);
        const PrecinctContext ctx{dir.path(), u"500011"_s, 1};
        // The files made by touch() hold no valid container, so a save must cope with old files it
        // could not read.
        for (const QString& prefix : saves)
            ZapisVysledky(ctx, kindOf(prefix), filled());
        QCOMPARE(filesIn(dir.path()), expected);
    }

    // Which results a folder holds: the precinct's own file names for the
    // program, any precinct's for the installer; confirmed before saved.
    void storedKind_data() {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("ofPrecinct"); // "" none, else the prefix letter
        QTest::addColumn<QString>("inFolder");
        QTest::newRow("nothing") << QStringList{u"HLASO.RCD"_s} << QString() << QString();
        QTest::newRow("saved") << QStringList{kEE} << u"E"_s << u"E"_s;
        // A folder may hold both kinds, and the confirmed one wins whatever the order of the
        // listing.
        QTest::newRow("confirmed first") << QStringList{kEE, kOE} << u"O"_s << u"O"_s;
        QTest::newRow("any spelling") << QStringList{kOE.toLower()} << u"O"_s << u"O"_s;
        // The copy for the collection point does not count as stored results in either search.
        QTest::newRow("collection point's copy")
            << QStringList{u"PE500011.00001"_s} << QString() << QString();
        // The one row where the two searches differ: the file of precinct 2 is nothing to precinct
        // 1, but the folder does hold results.
        QTest::newRow("another precinct")
            << QStringList{u"EE500011.00002"_s} << QString() << u"E"_s;
    }
    void storedKind() {
        QFETCH(QStringList, existing);
        QFETCH(QString, ofPrecinct);
        QFETCH(QString, inFolder);
        QTemporaryDir dir;
        for (const QString& name : existing)
            touch(dir.path(), name);
        // Turns a missing kind into an empty text, so both searches can be compared with the table
        // in the same way.
        const auto letter = [](std::optional<ResultsKind> kind) {
            return kind ? QString(resultsPrefix(*kind)) : QString();
        };
        QCOMPARE(letter(storedResultsKind({dir.path(), u"500011"_s, 1})), ofPrecinct);
        QCOMPARE(letter(storedResultsKindInFolder(dir.path())), inFolder);
    }
};

QTEST_GUILESS_MAIN(TestVysledkyFile)
#include "tst_vysledkyfile.moc"
