// The six converters on small XML fixtures (UTF-8 and windows-1250 sources,
// default namespaces, a mask matched without regard to case) and their failures.

#include "codelists/codelistfiles.h"
#include "codelists/lookups.h"
#include "installer/conversion.h"
#include "installer/xmlcodelist.h"
#include "storage/fileio.h"
#include "storage/kverror.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace Qt::StringLiterals;

using namespace kv;

namespace {

// KV_TEST_DATA has to expand to a string literal, because it is joined to "/installer" at compile
// time.
const QString kData = QStringLiteral(KV_TEST_DATA "/installer");

// Copies fixtures given as "source=target" (paths under the fixture folder,
// target names in `dir`); a bare name keeps its name.
bool copyFixtures(const QString& dir, const QStringList& fixtures) {
    for (const QString& f : fixtures) {
        // A bare name splits into a single part, so first() and last() are the same string and the
        // file keeps its name.
        const QStringList parts = f.split(u'=');
        // The folder part is dropped, so "lists/kvcoco.xml" lands in the directory as kvcoco.xml,
        // where the converters look for it.
        const QString target = QFileInfo(parts.last()).fileName();
        // QFile::copy does not overwrite, so two fixtures with the same target name make this
        // return false.
        if (!QFile::copy(kData + u'/' + parts.first(), dir + u'/' + target))
            return false;
    }
    return true;
}

// If the folder cannot be read the list is empty and copyFixtures would still succeed; the missing
// sources then show up in the converters.
QStringList allLists() { return QDir(kData + u"/lists"_s).entryList(QDir::Files); }

TStaniceInfo station(const char* cisloPM, const char* obec) {
    TStaniceInfo s;
    s.CisloPM = cisloPM;
    s.Obec = obec;
    return s;
}

// Puts the compared fields on one line, so a mismatch prints a readable record. Empty fields keep
// their bar: a municipality without a district name ends in "0000|".
QString describe(const TObecInfo& o) {
    return QStringList{o.OBEC.text(),       o.NAZEVOBCE.text(), o.MINOKRSEK1.text(),
                       o.MAXOKRSEK1.text(), o.OKRES.text(),     o.NAZEVNUTS.text()}
        .join(u'|');
}

} // namespace

// Two kinds of test share this class. The tests on parties, candidates, voter counts, special
// precincts, actions and the error catalogue just read the records that initTestCase left in
// m_dir, so none of them may change that directory. Tests that need other sources, a station or a
// failure build their own QTemporaryDir. ConvertMunicipalities depends on a station and therefore
// runs in those private directories.
class TestConversion : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir; // every converter run once on the complete fixture set

private slots:
    // Qt Test calls this before the first test function, and a failed check here keeps the others
    // from running.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QStringList fixtures;
        for (const QString& name : allLists())
            fixtures << u"lists/"_s + name;
        QVERIFY(copyFixtures(m_dir.path(), fixtures));
        const QString d = m_dir.path();
        ConvertPartiesAndCandidates(d);
        ConvertVoterCounts(d);
        ConvertSpecialPrecincts(d);
        // Runs after ConvertSpecialPrecincts, so that PSRZVO.RCD and KVRZVO.RCD both exist when
        // they are compared byte for byte.
        MakeSpecialPrecinctLookup(d);
        ConvertActions(d);
        ConvertErrorCatalogue(d);
    }

    // Qt Test pairs this with municipalities() by the _data suffix and runs that function once per
    // row. QFETCH finds a column by its name and type, so both must agree in the two functions.
    void municipalities_data() {
        QTest::addColumn<QString>("cisloPM");
        QTest::addColumn<QString>("obec");
        QTest::addColumn<QStringList>("expected");
        // Collection point 7 sitting in 500046: its own municipalities (CPOU 7 or
        // "007") and the one it sits in. 500020's district is unknown, so it keeps
        // the previous one; the last matching district entry wins.
        QTest::newRow("collection point")
            << "007"
            << "500046"
            << QStringList{
                   u"500011|Horní Planá|00001|00007|3101|Český Krumlov"_s,
                   u"500020|Lhota u Vysokého Chlumce nad Vltavou a S|00010|12345|3101|Český Krumlov"_s,
                   u"500046|Sídlo místa|00001|00002|3102|Prachatice a Vimperk"_s,
               };
        // A precinct takes its own municipality; no district matched yet gives u"0000"_s.
        QTest::newRow("precinct, unknown district")
            << u"000"_s << u"500062"_s << QStringList{u"500062|Osamělá|00001|00001|0000|"_s};
    }
    // A record's fields by local name: a missing one reads as empty, a field
    // given twice keeps its first value, the names keep document order.
    void recordFields() {
        const QList<XmlRecord> records =
            parseXmlRecords("<L><R><B>2</B><A>1</A><B>3</B></R><R/></L>", u"fields.xml"_s);
        // The empty <R/> counts as a record too, one without fields.
        QCOMPARE(records.size(), 2);
        QCOMPARE(records[0].names(), (QStringList{u"B"_s, u"A"_s}));
        QCOMPARE(records[0].text(u"B"_s), u"2"_s);
        QCOMPARE(records[0].number(u"A"_s, u"fields.xml"_s), 1);
        // QString compares null and empty as equal, so this does not tell a missing field from an
        // empty one.
        QCOMPARE(records[0].text(u"C"_s), QString());
        QVERIFY(records[1].names().isEmpty());
        QCOMPARE(records[1].text(u"A"_s), QString());
    }

    void municipalities() {
        QFETCH(QString, cisloPM);
        QFETCH(QString, obec);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        QVERIFY(copyFixtures(dir.path(), {u"lists/kvcoco.xml"_s, u"lists/cnumnuts.xml"_s}));
        TStaniceInfo s;
        s.CisloPM = cisloPM;
        s.Obec = obec;
        ConvertMunicipalities(dir.path(), s);
        QStringList got;
        for (const TObecInfo& o : readRecords<TObecInfo>(dir.path(), kOkrskyFile))
            got << describe(o);
        // The order of the records is compared as well. The expected name of 500020 stops in
        // mid-word after 40 characters, which checks the cut to the field.
        QCOMPARE(got, expected);
    }

    // Only valid lists with candidates; names cut to their fields.
    void parties() {
        const QList<TStranaInfo> strany = readRecords<TStranaInfo>(m_dir.path(), kStranyFile);
        QCOMPARE(strany.size(), 2);
        // Numbers are stored as right-aligned text, here four characters wide, so the leading
        // spaces belong to the expected value.
        QCOMPARE(strany[0].ESTRANA.text(), u"   1"_s);
        QCOMPARE(strany[0].NAZEV_STRE.text(), u"Strana zelených luk"_s);
        // List 1 has two candidates in candidates(), one with PLATNOST A and one with N, and both
        // are counted.
        QCOMPARE(strany[0].PocetKandidatu.text(), u" 2"_s);
        QCOMPARE(strany[1].ESTRANA.text(), u"  12"_s);
        // The expected text is 50 characters long and ends in a space, because the cut falls right
        // behind it. text() must return that space and not trim it.
        QCOMPARE(strany[1].NAZEV_STRE.text(),
                 u"Hnutí za velmi dlouhé názvy kandidátních listin a "_s);
        QCOMPARE(strany[1].ZKRATKAE30.text(), u"Hnutí za dlouhé názvy a zkratk"_s);
        // The one candidate of list 12 has number 28, so this is a count of candidates and not the
        // highest number.
        QCOMPARE(strany[1].PocetKandidatu.text(), u" 1"_s);
        // The name field is space-filled behind the name, as delivered files are.
        const auto& raw = strany[0].NAZEV_STRE.raw();
        // Checked on the first party because its name is shorter than the field; for a name that
        // fills the field the range would be empty and all_of trivially true.
        QVERIFY(std::all_of(raw.begin() + strany[0].NAZEV_STRE.length(), raw.end(),
                            [](char c) { return c == ' '; }));
        // The lookup takes the number 12, although the record stores it as text padded with
        // spaces.
        QCOMPARE(PartyCandidateCount(m_dir.path(), 12), 1);
    }

    // Every candidate in document order, also those of lists left out above.
    void candidates() {
        QStringList got;
        for (const TKandidatInfo& k : readRecords<TKandidatInfo>(m_dir.path(), kKandidatFile))
            got << QStringList{k.ESTRANA.text(), k.PORCISLO.text(), k.JMENO.text(),
                               k.PRIJMENI.text(), k.PLATNOST.text()}
                       .join(u'|');
        // Lists 2, 5 and 150 have candidates here but no record in parties(), so candidates are
        // stored without regard to whether their list was kept.
        const QStringList expected{
            u"   1| 1|Jan|Novák|A"_s, u"   2| 1|Eva|Dvořáková|A"_s,
            // u"Ō"_s has no Windows-1250 byte: its base letter is stored.
            u"   1| 2|Ota|Procházka-Vlčkovský z Horních |N"_s, u"  12|28|Marie|Svobodová|"_s,
            u"   5| 1|Karel|Malý|A"_s,
            u" 150| 3|Petr ?|Mimo|A"_s, // no base letter: u"?"_s
        };
        QCOMPARE(got, expected);
    }

    void voterCounts() {
        const QList<TVolSeznamInfo> v = readRecords<TVolSeznamInfo>(m_dir.path(), kKvrvokFile);
        QCOMPARE(v.size(), 3);
        // Two precincts of the same municipality have different counts, so a lookup that matched
        // on the municipality alone would fail one of these checks.
        QCOMPARE(VoterCount(m_dir.path(), u"500011"_s, 1), 712);
        QCOMPARE(VoterCount(m_dir.path(), u"500011"_s, 2), 1045);
        QCOMPARE(v[2].OBEC.text(), u"500020"_s);
        QCOMPARE(v[2].OKRSEK, 12345);
    }

    void specialPrecinctsAndTheirLookupFile() {
        const QList<TZvlOkrsekInfo> z = readRecords<TZvlOkrsekInfo>(m_dir.path(), kPsrzvoFile);
        QCOMPARE(z.size(), 2);
        // Both names are cut after 25 characters, in the middle of a word.
        QCOMPARE(z[1].NAZEVOKRSK.text(), u"Generální konzulát Mnicho"_s);
        QCOMPARE(z[1].NAZEVZEME.text(), u"Spolková republika Německ"_s);
        QCOMPARE(readWholeFile(m_dir.filePath(u"KVRZVO.RCD"_s), kv::kMaxAnyFileSize),
                 readWholeFile(m_dir.filePath(u"PSRZVO.RCD"_s), kv::kMaxAnyFileSize));
        TObecInfo rec;
        // The lookup fills a TObecInfo, not a TZvlOkrsekInfo, so the name of the special precinct
        // arrives in NAZEVOBCE.
        QVERIFY(FindSpecialPrecinct(m_dir.path(), "999997", 1, rec));
        QCOMPARE(rec.NAZEVOBCE.text(), u"ZÚ Vídeň"_s);
    }

    void actions() {
        QStringList got;
        for (const TAkceInfo& a : readRecords<TAkceInfo>(m_dir.path(), kCisakceFile))
            got << a.AKCE.text() + u'|' + a.NAZEVAKCE.text();
        // An entry without a code is kept with an empty AKCE. The second name is cut after 30
        // characters and keeps its trailing space.
        QCOMPARE(got, (QStringList{u"01|Převzetí dat"_s, u"12|Oprava dat okrsku po kontrole "_s,
                                   u"34|Tisk"_s, u"|Bez kódu"_s}));
    }

    // The catalogue source is windows-1250.
    void errorCatalogue() {
        const QList<TChybaInfo> c = ReadErrorCatalogue(m_dir.path());
        QCOMPARE(c.size(), 3);
        QCOMPARE(c[0].Chyba, 4);
        QCOMPARE(c[0].TypChyby.text(), u"P"_s);
        QCOMPARE(c[0].ZkrText.text(),
                 u"Počet voličů v seznamu je menší než počet vydaných obálek."_s);
        QCOMPARE(c[1].TypChyby.text(), u"U"_s);
        QCOMPARE(c[1].ZkrText.text(),
                 u"Součet přednostních hlasů kandidátů přesahuje čtyřnásobek hlas"_s);
        // Negative error numbers are valid and must survive the conversion.
        QCOMPARE(c[2].Chyba, -1);
        QCOMPARE(c[2].ZkrText.text(), u"Žluťoučký kůň úpěl ďábelské ódy"_s);
    }

    // A failed conversion names the source and leaves the earlier record file as it was.
    void failures_data() {
        // The converter column holds a key of the hash in failures(), and output is the record
        // file which that converter would replace.
        QTest::addColumn<QStringList>("fixtures");
        QTest::addColumn<QString>("converter");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("messagePart");
        QTest::newRow("malformed XML")
            << QStringList{u"broken/malformed.xml=cisakce.xml"_s} << u"actions"_s << "CISAKCE.RCD"
            << "cisakce.xml"
            << "XML";
        // The fixture is copied under the name the converter looks for, so the error must report
        // cisakce.xml and not latin2.xml.
        QTest::newRow("unsupported encoding")
            << QStringList{u"broken/latin2.xml=cisakce.xml"_s} << u"actions"_s << "CISAKCE.RCD"
            << "cisakce.xml"
            << "ISO-8859-2";
        QTest::newRow("not UTF-8")
            << QStringList{u"broken/bad_utf8.xml=PSRZVO.XML"_s} << u"special"_s << "PSRZVO.RCD"
            << "PSRZVO.XML"
            << "UTF-8";
        QTest::newRow("non-numeric CHYBA")
            << QStringList{u"broken/nonnumeric_chyba.xml=cischyby.xml"_s} << u"errors"_s
            << "CISCHYB.RCD"
            << "cischyby.xml"
            << "CHYBA: „4a“";
        // The source text is 4, tab, line feed, 2. The message must show the two control
        // characters as \x{9} and \x{a}, in hexadecimal.
        QTest::newRow("line break and tab in CHYBA")
            << QStringList{u"broken/control_chyba.xml=cischyby.xml"_s} << u"errors"_s
            << "CISCHYB.RCD"
            << "cischyby.xml"
            << "CHYBA: „4\\x{9}\\x{a}2“";
        // An empty number is an error and is not read as zero.
        QTest::newRow("empty VOL_SEZNAM")
            << QStringList{u"broken/empty_number.xml=kvrvok1.xml"_s} << u"voters"_s << "KVRVOK.RCD"
            << "kvrvok1.xml"
            << "VOL_SEZNAM";
        // text() reads a missing field as empty, but a missing numeric field has to fail. The
        // district list is supplied so that kvcoco.xml is what the conversion stops at.
        QTest::newRow("missing CPOU")
            << QStringList{u"broken/missing_number.xml=kvcoco.xml"_s, u"lists/cnumnuts.xml"_s}
            << "municipalities"
            << "OKRSKY.RCD"
            << "kvcoco.xml"
            << "CPOU";
        // A number too large for 32 bits must be refused, not wrapped round to some other
        // precinct. The file name also differs from the PSRZVO.XML used above, and the error has
        // to give the one actually read.
        QTest::newRow("OKRSEK beyond 32 bits")
            << QStringList{u"broken/out_of_range.xml=psrzvo_2024.xml"_s} << u"special"_s
            << "PSRZVO.RCD"
            << "psrzvo_2024.xml"
            << "OKRSEK";
        // With no file matching the mask there is no real name to report, so the error carries the
        // mask itself.
        QTest::newRow("missing candidate list")
            << QStringList{u"lists/kvrkl2024.xml"_s} << u"parties"_s << "STRANY.RCD"
            << "KVRKP*.XML"
            << "Nenalezen";
        QTest::newRow("missing catalogue") << QStringList{} << "errors"
                                           << "CISCHYB.RCD"
                                           << "cischyby.xml"
                                           << "Nenalezen";
    }
    void failures() {
        QFETCH(QStringList, fixtures);
        QFETCH(QString, converter);
        QFETCH(QString, output);
        QTemporaryDir dir;
        const QString d = dir.path();
        QVERIFY(copyFixtures(d, fixtures));
        // Known content is put in place first, so that an overwritten, emptied or deleted record
        // file is noticed afterwards.
        writeFileAtomic(dir.filePath(output), "earlier");
        // The calls are wrapped in lambdas so that building the table converts nothing; the one
        // selected by the row runs inside the try block.
        const QHash<QString, std::function<void()>> converters{
            {u"municipalities"_s, [&] { ConvertMunicipalities(d, station("000", "500011")); }},
            {u"parties"_s, [&] { ConvertPartiesAndCandidates(d); }},
            {u"voters"_s, [&] { ConvertVoterCounts(d); }},
            {u"special"_s, [&] { ConvertSpecialPrecincts(d); }},
            {u"actions"_s, [&] { ConvertActions(d); }},
            {u"errors"_s, [&] { ConvertErrorCatalogue(d); }},
        };
        try {
            // A key missing from the table gives an empty std::function, whose call throws
            // std::bad_function_call and not KvError, so a mistyped row cannot pass.
            converters.value(converter)();
            QFAIL("no error");
        } catch (const KvError& e) {
            // QTEST compares with the "source" column of the current row. The path is cut off
            // first because the temporary directory differs on each run.
            QTEST(QFileInfo(e.fileName()).fileName(), "source");
            QFETCH(QString, messagePart);
            QVERIFY2(e.message().contains(messagePart), qPrintable(e.text()));
            // What the file holds is shown escaped, never as raw control characters.
            for (const QChar c : e.text())
                QVERIFY2(c.isPrint(), qPrintable(e.text()));
        }
        QCOMPARE(readWholeFile(dir.filePath(output), kv::kMaxAnyFileSize), QByteArray("earlier"));
        // Nothing half-written is left beside it.
        QStringList files = QDir(d).entryList(QDir::Files | QDir::Hidden);
        // Removes what is expected, the record file and the copied sources; whatever remains was
        // left by the converter. Hidden files are listed too, so a temporary file with a leading
        // dot is noticed.
        files.removeOne(output);
        for (const QString& f : fixtures)
            files.removeOne(QFileInfo(f.split(u'=').last()).fileName());
        QCOMPARE(files, QStringList());
    }

    // Lists beyond what a code list holds are refused with the XML format
    // error before they cost the installer its stack or its memory; the
    // earlier record file stays.
    void hostileLists_data() {
        // The reason column tells the limits apart, since the refusals share the same opening
        // words.
        QTest::addColumn<QByteArray>("body"); // inside <L><R>...</R></L>
        QTest::addColumn<QString>("reason");
        QTest::newRow("nested 200,000 deep")
            << QByteArray("<AKCE>") + QByteArray("<a>").repeated(200'000) << "vnořeny";
        // One character over the limit, so the row fails if the comparison is off by one.
        QTest::newRow("field text over 64 Ki characters")
            << "<NAZEVAKCE>" + QByteArray(kMaxXmlFieldText + 1, 'x') + "</NAZEVAKCE>"
            << "text pole";
        // Each piece adds two characters, x and the y inside <b>. With a limit of 65,536 that is
        // 32,769 pieces and 65,538 characters; the x alone would stay below the limit, so text of
        // nested elements must count towards the field.
        QTest::newRow("field text in pieces over 64 Ki characters")
            << "<NAZEVAKCE>" + QByteArray("x<b>y</b>").repeated(kMaxXmlFieldText / 2 + 1) +
                   "</NAZEVAKCE>"
            << "text pole";
        // A comment contributes no field text, so the limit on the bytes of one token has to catch
        // it.
        QTest::newRow("comment of 2 MiB") << "<!--" + QByteArray(2 * kMaxXmlTokenBytes, 'x') + "-->"
                                          << "bajtů";
        // This is over the field text limit as well, but the byte limit is expected to report it,
        // which means the refusal comes before the whole text has been collected.
        QTest::newRow("field text of 8 MiB")
            << "<NAZEVAKCE>" + QByteArray(8 * 1024 * 1024, 'x') + "</NAZEVAKCE>"
            << "bajtů";
        QByteArray fields;
        // The <= makes one field more than allowed, F0 to F64. The names must differ, because a
        // repeated field adds no new name.
        for (int i = 0; i <= kMaxXmlRecordFields; ++i)
            fields += "<F" + QByteArray::number(i) + "/>";
        QTest::newRow("65 distinct fields") << fields << "polí";
    }
    void hostileLists() {
        QFETCH(QByteArray, body);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        writeFileAtomic(dir.filePath(u"cisakce.xml"_s), "<L><R>" + body + "</R></L>");
        writeFileAtomic(dir.filePath(u"CISAKCE.RCD"_s), "earlier");
        try {
            ConvertActions(dir.path());
            QFAIL("a hostile list was converted");
        } catch (const KvError& e) {
            QVERIFY2(e.message().startsWith(u"Chybný formát XML (řádek "_s), qPrintable(e.text()));
            QVERIFY2(e.message().contains(reason), qPrintable(e.text()));
            QCOMPARE(QFileInfo(e.fileName()).fileName(), u"cisakce.xml"_s);
        }
        QCOMPARE(readWholeFile(dir.filePath(u"CISAKCE.RCD"_s), kv::kMaxAnyFileSize),
                 QByteArray("earlier"));
    }

    // A list is read in pieces: records, characters and the end of the root
    // fall on any boundary, and what follows the root is still checked.
    void longLists_data() {
        // The tail follows the 20,000 records, so each row differs just in how the document ends.
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<int>("records"); // -1: refused
        QTest::newRow("complete") << QByteArray("</L>\n") << 20'000;
        QTest::newRow("comment after the root") << QByteArray("</L>\n<!-- konec -->\n") << 20'000;
        QTest::newRow("element after the root") << QByteArray("</L>\n<L/>") << -1;
        QTest::newRow("cut short") << QByteArray("<R><AKCE>1") << -1;
    }
    void longLists() {
        QFETCH(QByteArray, tail);
        QFETCH(int, records);
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<L>\n";
        // Records are 69 to 74 bytes long and contain two-byte characters, so piece boundaries
        // fall at shifting places, some of them possibly inside a character. The whole text is
        // about 1.4 MiB.
        for (int i = 0; i < 20'000; ++i)
            xml += "<R><AKCE>" + QByteArray::number(i % 100) +
                   "</AKCE><NAZEVAKCE>Příjem žádosti č. " + QByteArray::number(i) +
                   "</NAZEVAKCE></R>\n";
        xml += tail;
        try {
            const QList<XmlRecord> list = parseXmlRecords(xml, u"long.xml"_s);
            // A row to be refused has -1 here, which no size equals, so parsing it without an
            // error fails the test.
            QCOMPARE(list.size(), records);
            QCOMPARE(list.last().text(u"NAZEVAKCE"_s), u"Příjem žádosti č. 19999"_s);
        } catch (const KvError& e) {
            // The opposite case: an error is accepted just for the rows marked -1.
            QVERIFY2(records < 0, qPrintable(e.text()));
            QVERIFY2(e.message().startsWith(u"Chybný formát XML"_s), qPrintable(e.text()));
        }
    }

    // A district list too long to be kept in memory is read again for each
    // lookup: the municipalities get the same districts either way.
    void longDistrictList() {
        QTemporaryDir dir;
        QVERIFY(copyFixtures(dir.path(), {u"lists/kvcoco.xml"_s}));
        QByteArray nuts = readWholeFile(kData + u"/lists/cnumnuts.xml"_s, kv::kMaxAnyFileSize);
        // Ahead of the last entry of district 3102, which still wins.
        const QByteArray last = "<NUTS><NUMNUTS>3102</NUMNUTS><NAZEVNUTS>Prachatice a Vimperk";
        QByteArray filler;
        // The numbers X0 to X11999 match no district, so they lengthen the list without changing a
        // lookup.
        for (int i = 0; i < 12'000; ++i)
            filler += "<NUTS><NUMNUTS>X" + QByteArray::number(i) + "</NUMNUTS></NUTS>";
        // replace() changes every occurrence, so the text must be present exactly once for the
        // filler to go in at one place.
        QCOMPARE(nuts.count(last), 1);
        nuts.replace(last, filler + last);
        writeFileAtomic(dir.filePath(u"cnumnuts.xml"_s), nuts);
        ConvertMunicipalities(dir.path(), station("007", "500046"));
        QStringList got;
        for (const TObecInfo& o : readRecords<TObecInfo>(dir.path(), kOkrskyFile))
            got << describe(o);
        // The same three records as in the "collection point" row of municipalities_data(); a
        // change to the fixtures has to be made in both places.
        QCOMPARE(
            got,
            (QStringList{
                u"500011|Horní Planá|00001|00007|3101|Český Krumlov"_s,
                u"500020|Lhota u Vysokého Chlumce nad Vltavou a S|00010|12345|3101|Český Krumlov"_s,
                u"500046|Sídlo místa|00001|00002|3102|Prachatice a Vimperk"_s,
            }));
    }
};

// Supplies a main() with a QCoreApplication, so no display is needed. The class is declared in a
// .cpp file, which is why its moc output is included below.
QTEST_GUILESS_MAIN(TestConversion)
#include "tst_conversion.moc"
