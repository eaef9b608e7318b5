// The encrypted file container: layers, round trips, and damaged or foreign
// files, which must fail with the file's name and leave nothing behind.

#include "storage/codepage.h"
#include "storage/container.h"
#include "storage/fileio.h"
#include "storage/kverror.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kKey = u"Vn4#qR8/wLk2*Zp7"_s;
const QString kOtherKey = u"Hd9*tY3/mQx6#Ec1"_s;
const QString kKeyLengthError = u"Blowfish: Key must be between 1 and 56 bytes long"_s;

// The fixed seed makes the bytes the same on every run, so a failure can be repeated.
QByteArray randomBytes(qsizetype size, quint32 seed) {
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator rng(seed);
    for (char& c : data)
        c = static_cast<char>(rng.bounded(256));
    return data;
}

// Offsets of the CR LF pairs in `text`.
QList<qsizetype> lineBreaks(const QByteArray& text) {
    QList<qsizetype> at;
    // Resumes two bytes after each match, past the whole pair; indexOf returns -1 when none is
    // left, which ends the loop.
    for (qsizetype i = text.indexOf("\r\n"); i >= 0; i = text.indexOf("\r\n", i + 2))
        at.append(i);
    return at;
}

// The packed layer with the 32-bit field at `offset` set to `value`
// (4: name length, 16: payload size).
QByteArray patched(QByteArray packed, int offset, quint32 value) {
    // The array was taken by value, so writing through data() detaches it and the caller's copy
    // keeps its old field.
    qToLittleEndian(value, packed.data() + offset);
    return packed;
}

// Rebuilds the packed layer with a name of `length` letters. The input must carry the usual 8-byte
// name: 4 + 4 + 8 = 16 is where its size field starts. With a length of 255 that field moves to
// offset 263, so the result is consistent throughout and tests only the limit on the name.
QByteArray withNameLength(const QByteArray& packed, quint32 length) {
    QByteArray out = packed.left(4);
    char field[4];
    qToLittleEndian(length, field);
    out.append(field, 4);
    out.append(QByteArray(int(length), 'n'));
    out.append(packed.mid(16)); // size field and stream
    return out;
}

} // namespace

// Tests the layers from the inside out: the packed layer (header, name, size, zlib stream), the
// cipher with its Base64 lines, then whole containers on disk. Each layer is checked alone first,
// so a failing round trip can be traced to the layer that broke.
class TestContainer : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and again for every data row, so no row sees
    // files left by another.
    void init();

    void packedLayer_data();
    void packedLayer();
    void base64Lines_data();
    void base64Lines();
    void base64Refusals_data();
    void base64Refusals();
    void packedLayerOf57Bytes();
    void knownAnswer_data();
    void knownAnswer();
    void roundTrip_data();
    void roundTrip();
    void damagedContainer_data();
    void damagedContainer();
    void declaredPayloadSize_data();
    void declaredPayloadSize();
    void refusedStore_data();
    void refusedStore();
    void textPayload();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Looks only in the test's own folder, so it proves something only for calls that were given
    // m_dir->path() as their temporary folder.
    bool temporaryFilesGone() const {
        return !QFile::exists(path(kv::kTempPayloadName)) &&
               !QFile::exists(path(kv::kTempPackedName));
    }

    // Owns the folder of the current row; replacing the pointer deletes the previous folder with
    // its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestContainer::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestContainer::packedLayer_data() {
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("packed");
    // Little-endian fields: 1, then the name length 8, then the eight letters of the name. That
    // makes 16 bytes, after which each row adds the payload size and the stream.
    const QByteArray header = QByteArray::fromHex("0100000008000000") + "data.dmp";
    // The zlib stream of nothing at the default level: header 78 9C, an
    // empty final block, Adler-32 of nothing (1).
    QTest::newRow("empty") << QByteArray()
                           << header + QByteArray::fromHex("00000000789C030000000001");
    // qCompress puts its own 4-byte big-endian length before the zlib stream. mid(4) drops it,
    // because this format stores the size itself as little-endian 09 00 00 00.
    QTest::newRow("text") << QByteArray("abcabcabc")
                          << header + QByteArray::fromHex("09000000") +
                                 qCompress("abcabcabc").mid(4);
}

void TestContainer::packedLayer() {
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, packed);
    // Compared as hex so that a mismatch prints readable bytes.
    QCOMPARE(kv::packPayload(payload).toHex(), packed.toHex());
    QCOMPARE(kv::unpackPayload(packed, u"f"_s), payload);
}

void TestContainer::base64Lines_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<qsizetype>>("breaks");
    QTest::addColumn<int>("textLength");
    // 56 bytes make 19 groups, which is 76 characters, as wide as a full line. There is still no
    // break, because a break follows 57 input bytes, not 76 characters.
    QTest::newRow("56: one short line") << 56 << QList<qsizetype>{} << 76;
    QTest::newRow("57: full line ends with CR LF") << 57 << QList<qsizetype>{76} << 78;
    // One full line takes 76 + 2 characters; the 58th byte adds a padded group of 4, giving 82.
    QTest::newRow("58: padded group after the break") << 58 << QList<qsizetype>{76} << 82;
    // The second line starts at 78, so its break is at 78 + 76 = 154 and the text ends at 156.
    QTest::newRow("114: two full lines") << 114 << QList<qsizetype>{76, 154} << 156;
}

void TestContainer::base64Lines() {
    QFETCH(int, size);
    QFETCH(QList<qsizetype>, breaks);
    QFETCH(int, textLength);
    const QByteArray data = randomBytes(size, size);
    const QByteArray text = kv::encodeBase64Lines(data);
    QCOMPARE(text.size(), textLength);
    QCOMPARE(lineBreaks(text), breaks);
    // With the breaks removed the text must equal Qt's own Base64, so the line layout is the only
    // difference.
    QCOMPARE(QByteArray(text).replace("\r\n", ""), data.toBase64());
    QCOMPARE(kv::decodeBase64Lines(text, u"f"_s), data);
}

void TestContainer::base64Refusals_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("decoded"); // empty: refused
    // The groups decode to ABC, DEF and GH. The breaks come after 4 and 8 characters, so the
    // decoder must accept lines of other widths than the encoder writes.
    QTest::newRow("line breaks skipped")
        << QByteArray("QUJD\r\nREVG\nR0g=\r\n") << QByteArray("ABCDEFGH");
    // Without the space both groups would be valid, so this row shows that CR LF is skipped but a
    // blank is not.
    QTest::newRow("space") << QByteArray("QUJD REVG") << QByteArray();
    // Eight characters make two full groups, so only the asterisk can be the reason for refusal.
    QTest::newRow("foreign character") << QByteArray("QUJD*EVG") << QByteArray();
    // The explicit length 9 is needed: without it the array would end at the NUL and hold just the
    // valid group "QUJD".
    QTest::newRow("NUL") << QByteArray("QUJD\0REVG", 9) << QByteArray();
    QTest::newRow("incomplete group") << QByteArray("QUJDREV") << QByteArray();
    QTest::newRow("pad inside a group") << QByteArray("QU=D") << QByteArray();
    QTest::newRow("three pads") << QByteArray("Q===") << QByteArray();
    QTest::newRow("data after the pad") << QByteArray("QUI=QUJD") << QByteArray();
}

void TestContainer::base64Refusals() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, decoded);
    const QString name = u"/x/EE500011.00001"_s;
    try {
        QCOMPARE(kv::decodeBase64Lines(text, name), decoded);
        // Catches a decoder that returns nothing instead of throwing: an empty result would match
        // the empty expectation above and pass as a refusal.
        QVERIFY(!decoded.isEmpty());
    } catch (const kv::KvError& e) {
        QVERIFY2(decoded.isEmpty(), qPrintable(e.text()));
        QCOMPARE(e.fileName(), name);
    }
}

void TestContainer::packedLayerOf57Bytes() {
    // 57 bytes are enciphered as 64: 88 characters, a line of 76, CR LF, 12.
    const QByteArray text = kv::encipherToBase64(randomBytes(57, 57), kKey);
    QCOMPARE(text.size(), 88 + 2);
    QCOMPARE(lineBreaks(text), QList<qsizetype>{76});
    // The seven pad bytes come back too, since the cipher layer does not strip them; unpacking has
    // to cope with the tail.
    QCOMPARE(kv::decipherFromBase64(text, kKey, u"f"_s).size(), 64);
}

void TestContainer::knownAnswer_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("packed");
    QTest::addColumn<QByteArray>("text");
    // Key bytes all 00 or all FF (U+02D9 is FF in Windows-1250): the first
    // key stream byte is 4E or F2 (Blowfish of a zero block under those
    // keys), and it stays so while the cipher bytes are zero. A short input is
    // padded with a zero byte, which enciphers to that same byte.
    QTest::newRow("zero key") << QString(8, QChar(0)) << QByteArray(8, 'N')
                              << QByteArray("AAAAAAAAAAA=");
    // Seven F2 bytes cancel the key stream to zero. The zero pad byte becomes F2, so the last
    // group encodes 00 F2 as "API=".
    QTest::newRow("FF key, padded")
        << QString(8, QChar(0x02D9)) << QByteArray(7, '\xF2') << QByteArray("AAAAAAAAAPI=");
}

void TestContainer::knownAnswer() {
    QFETCH(QString, key);
    QFETCH(QByteArray, packed);
    QFETCH(QByteArray, text);
    QCOMPARE(kv::encipherToBase64(packed, key), text);
    const QByteArray back = kv::decipherFromBase64(text, key, u"f"_s);
    // Only the input's own length is compared, because the 7-byte row comes back as 8 bytes with
    // its pad.
    QCOMPARE(back.left(packed.size()), packed);
    QCOMPARE(back.size(), 8);
}

void TestContainer::roundTrip_data() {
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one byte") << QByteArray("x");
    QTest::newRow("results line") << QByteArray("T2;500011;1;").repeated(300);
    // Random bytes hardly compress, so this row gives a container of many lines.
    QTest::newRow("random 100000") << randomBytes(100000, 7);
}

void TestContainer::roundTrip() {
    QFETCH(QByteArray, payload);
    const QString first = path(u"EE500011.00001"_s);
    const QString second = path(u"OE500011.00001"_s);
    kv::storePayload(first, payload, kKey, m_dir->path());
    // Built in memory, without temporary files, it is the same container.
    kv::storePayloadInMemory(second, payload, kKey);
    QVERIFY(temporaryFilesGone());

    // No random IV: the same payload gives the same file.
    const QByteArray text = kv::readWholeFile(first, kv::kMaxAnyFileSize);
    QCOMPARE(kv::readWholeFile(second, kv::kMaxAnyFileSize), text);
    const qsizetype cipherSize = kv::decodeBase64Lines(text, first).size();
    QCOMPARE(cipherSize % 8, 0);
    // A break follows only a full line of 57 bytes. The size is also a multiple of 8, so the text
    // ends in CR LF only at multiples of 456 bytes.
    QCOMPARE(text.endsWith("\r\n"), cipherSize % 57 == 0);

    QCOMPARE(kv::readPayload(first, kKey, m_dir->path()), payload);
    QCOMPARE(kv::readPayloadInMemory(second, kKey), payload);
    QVERIFY(temporaryFilesGone());

    // The four steps one by one; the deciphered layer carries the pad.
    const QString packed = path(u"p"_s), cipher = path(u"c"_s), plain = path(u"d"_s),
                  out = path(u"o"_s);
    QFile f(path(u"in"_s));
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(payload) == payload.size());
    // Closing flushes the buffered bytes; the next step opens the file by name and could otherwise
    // read it incomplete.
    f.close();
    kv::ZabalSoubor(f.fileName(), packed);
    kv::ZasifrujSoubor(packed, cipher, kKey);
    // Equal to the container built in memory, so neither the input's file name nor the route taken
    // affects the result.
    QCOMPARE(kv::readWholeFile(cipher, kv::kMaxAnyFileSize), text);
    kv::DesifrujSoubor(cipher, plain, kKey);
    const QByteArray packedBytes = kv::readWholeFile(packed, kv::kMaxAnyFileSize);
    const QByteArray plainBytes = kv::readWholeFile(plain, kv::kMaxAnyFileSize);
    QCOMPARE(plainBytes.size(), cipherSize);
    // The pad only fills the last 8-byte block, so it is at most 7 bytes.
    QVERIFY(plainBytes.size() - packedBytes.size() < 8);
    QCOMPARE(plainBytes.left(packedBytes.size()), packedBytes);
    kv::RozbalSoubor(plain, out);
    QCOMPARE(kv::readWholeFile(out, kv::kMaxAnyFileSize), payload);
}

void TestContainer::damagedContainer_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("accepted");
    // The repeated part compresses well, while the 500 random bytes keep the stream long enough
    // for several Base64 lines, which the row cut at a line end needs.
    const QByteArray payload =
        QByteArray("T2;500011;00001;Obec;").repeated(100) + randomBytes(500, 3);
    const QByteArray packed = kv::packPayload(payload);
    const QByteArray good = kv::encipherToBase64(packed, kKey);
    const auto container = [](const QByteArray& p) { return kv::encipherToBase64(p, kKey); };

    QByteArray flipped = good;
    // Puts B where an A stood and A anywhere else, so the character really changes and stays
    // within the Base64 alphabet.
    flipped[good.size() / 2] = flipped[good.size() / 2] == 'A' ? 'B' : 'A';
    QByteArray foreign = good;
    foreign.insert(good.size() / 2, '*');

    QTest::newRow("intact") << good << true;
    // Must be accepted: the cipher's pad also follows the stream, and the reader cannot treat a
    // tail as damage.
    QTest::newRow("bytes after the stream") << container(packed + randomBytes(30, 1)) << true;
    QTest::newRow("wrong key") << kv::encipherToBase64(packed, kOtherKey) << false;
    // The cut comes just after a CR LF, so the rest is still valid Base64 and the loss has to be
    // noticed in a later layer.
    QTest::newRow("truncated at a line end")
        << good.left(good.indexOf("\r\n", good.size() / 2) + 2) << false;
    QTest::newRow("truncated in a group") << good.left(good.size() / 2 + 1) << false;
    // Ten bytes are padded to 16 when enciphered. That fills up the 8-byte name but leaves no size
    // field.
    QTest::newRow("truncated header") << container(packed.left(10)) << false;
    QTest::newRow("flipped character") << flipped << false;
    QTest::newRow("foreign character") << foreign << false;
    QTest::newRow("size one more") << container(patched(packed, 16, payload.size() + 1)) << false;
    QTest::newRow("size one less") << container(patched(packed, 16, payload.size() - 1)) << false;
    // Read as a signed 32-bit number this is -1; the next row uses the largest positive one.
    QTest::newRow("size negative") << container(patched(packed, 16, 0xFFFFFFFF)) << false;
    QTest::newRow("size enormous") << container(patched(packed, 16, 0x7FFFFFFF)) << false;
    // The longest name accepted, made of other letters than the usual one, so the reader does not
    // insist on a particular name.
    QTest::newRow("name of 255") << container(withNameLength(packed, 255)) << true;
    QTest::newRow("name of 256") << container(withNameLength(packed, 256)) << false;
    QTest::newRow("name length huge") << container(patched(packed, 4, 0xFFFFFFFF)) << false;
    QTest::newRow("empty file") << QByteArray() << false;
}

void TestContainer::damagedContainer() {
    QFETCH(QByteArray, text);
    QFETCH(bool, accepted);
    const QString file = path(u"OE500011.00001"_s);
    kv::writeFileAtomic(file, text);

    try {
        kv::readPayload(file, kKey, m_dir->path());
        QVERIFY(accepted);
    } catch (const kv::KvError& e) {
        QVERIFY2(!accepted, qPrintable(e.text()));
        // The error must name the container the user knows, not a temporary file used on the way.
        QCOMPARE(e.fileName(), file);
    }
    QVERIFY(temporaryFilesGone());

    // Step by step, a refused file leaves no output behind.
    const QString deciphered = path(u"d"_s), out = path(u"o"_s);
    try {
        kv::DesifrujSoubor(file, deciphered, kKey);
        kv::RozbalSoubor(deciphered, out);
        QVERIFY(accepted);
    } catch (const kv::KvError&) {
        QVERIFY(!accepted);
        // Either step may have refused. Only the final output is checked, because the deciphered
        // file may rightly exist when the second step is the one that throws.
        QVERIFY(!QFile::exists(out));
    }
}

// A reader takes a payload up to kMaxReadPayloadSize. A larger declared size
// is refused before anything is inflated; up to it, memory follows the real
// output, so a small stream that declares a large payload fails on the size
// mismatch at little cost.
void TestContainer::declaredPayloadSize_data() {
    QTest::addColumn<qint64>("declared");
    QTest::addColumn<QString>("message");
    QTest::newRow("above the cap")
        << kv::kMaxReadPayloadSize + 1 << u"přesahuje největší přípustnou velikost"_s;
    QTest::newRow("format limit") << kv::kMaxPayloadSize
                                  << u"přesahuje největší přípustnou velikost"_s;
    // Passes the size limit, so the refusal comes from inflating: the stream yields 1000 bytes,
    // not the declared number.
    QTest::newRow("at the cap") << kv::kMaxReadPayloadSize << u"neodpovídá uložené velikosti"_s;
}

void TestContainer::declaredPayloadSize() {
    QFETCH(qint64, declared);
    QFETCH(QString, message);
    // The field is 32 bits wide, so the declared sizes must fit in a quint32 or the row would test
    // another number.
    const QByteArray packed =
        patched(kv::packPayload(randomBytes(1000, 5)), 16, static_cast<quint32>(declared));
    try {
        kv::unpackPayload(packed, u"EE500011.00001"_s);
        QFAIL("the declared size must be refused");
    } catch (const kv::KvError& e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.text()));
        QCOMPARE(e.fileName(), u"EE500011.00001"_s);
    }
}

void TestContainer::refusedStore_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("message"); // empty: any
    QTest::newRow("empty key") << u"EE"_s << QString() << kKeyLengthError;
    QTest::newRow("57-character key") << u"EE"_s << QString(57, QChar(u'k')) << kKeyLengthError;
    // Substituting a character here, as the text conversion does, would let different keys
    // encipher alike, so the key is refused instead.
    QTest::newRow("key outside the code page") << u"EE"_s << u"klíč日"_s << QString();
    // The key is good in this row; only the target's folder is missing.
    QTest::newRow("missing folder") << u"none/EE"_s << kKey << QString();
}

void TestContainer::refusedStore() {
    QFETCH(QString, target);
    QFETCH(QString, key);
    QFETCH(QString, message);
    const QString file = path(target);
    bool refused = false;
    try {
        kv::storePayload(file, "data", key, m_dir->path());
    } catch (const kv::KvError& e) {
        // Recorded in a flag because a call that returns normally would skip the catch block and
        // go unnoticed.
        refused = true;
        if (!message.isEmpty())
            QCOMPARE(e.text(), message);
    }
    QVERIFY(refused);
    QVERIFY(!QFile::exists(file));
    QVERIFY(temporaryFilesGone());

    // The file functions refuse a bad key before they create anything.
    kv::writeFileAtomic(path(u"src"_s), "data");
    try {
        kv::ZasifrujSoubor(path(u"src"_s), file, key);
    } catch (const kv::KvError&) {
    }
    // The exception itself is not checked here, only that no output exists, which must hold for
    // the missing folder as well.
    QVERIFY(!QFile::exists(file));
}

void TestContainer::textPayload() {
    const QString file = path(u"PRISTUPY.T"_s);
    const QString dir = m_dir->path();
    const QString czech = u"Příliš žluťoučký kůň úpěl ďábelské ódy €;"_s;
    kv::storePayloadText(file, czech, kKey, dir);
    // Read back raw, the payload is exactly the converted text, with no line end or terminator
    // added.
    QCOMPARE(kv::readPayload(file, kKey, dir), kv::toCp1250(czech));
    QCOMPARE(kv::readPayloadText(file, kKey, dir), czech);

    // The text is one line: a foreign file's further lines are not part of it.
    kv::storePayload(file, "first\r\nsecond", kKey, dir);
    QCOMPARE(kv::readPayloadText(file, kKey, dir), u"first"_s);

    // A text that would not come back as it was is refused; the old file stays.
    for (const QString& text : {u"Muñoz"_s, u"a\nb"_s}) {
        // The first text would come back as "Munoz" and the second as just "a", since reading
        // stops at the line end.
        QVERIFY_THROWS_EXCEPTION(kv::KvError, kv::storePayloadText(file, text, kKey, dir));
        // Uses the raw read on purpose: the text read would show only "first" and miss damage to
        // the rest.
        QCOMPARE(kv::readPayload(file, kKey, dir), QByteArray("first\r\nsecond"));
    }
    QVERIFY(temporaryFilesGone());
}

QTEST_GUILESS_MAIN(TestContainer)
#include "tst_container.moc"
