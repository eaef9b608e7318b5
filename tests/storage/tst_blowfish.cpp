// Blowfish against the published block vectors, and its CFB-8 mode against
// values derived from them and against a plain byte-by-byte rendering.

#include "storage/blowfish.h"
#include "storage/kverror.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

using kv::Blowfish;

namespace {

// Works on a copy because the cipher overwrites the block in place; plain must hold at least the
// eight bytes of one block.
QByteArray encryptBlock(const QByteArray& key, const QByteArray& plain) {
    Blowfish bf(key);
    QByteArray block = plain;
    bf.encryptBlock(reinterpret_cast<unsigned char*>(block.data()));
    return block;
}

// CFB-8 spelled out: one block encryption of the register per byte, the
// cipher byte shifted in from the right.
QByteArray referenceCfb8(const QByteArray& key, const QByteArray& in, bool encipher) {
    // Both directions use only block encryption, since deciphering needs the same key stream. The
    // register starts as eight zero bytes, which is the IV.
    Blowfish bf(key);
    unsigned char reg[8] = {};
    QByteArray out = in;
    for (qsizetype i = 0; i < in.size(); ++i) {
        unsigned char e[8];
        // Encrypts a copy: encryptBlock overwrites its argument, and the register itself is still
        // needed for the shift below.
        std::copy(reg, reg + 8, e);
        bf.encryptBlock(e);
        // Only the first byte of the encrypted block is used. With the zero key and a fresh
        // register that byte is 4E, so plain 00 becomes 4E and cipher 4E becomes 00.
        out[i] = char(in[i] ^ e[0]);
        // The ranges overlap, which std::copy allows here because the destination starts before
        // the source.
        std::copy(reg + 1, reg + 8, reg);
        // Feeds back the cipher byte, which is the output when enciphering and the input when
        // deciphering. Both directions thus run through the same register states; feeding back the
        // plain byte would make them part after the first byte.
        reg[7] = static_cast<unsigned char>(encipher ? out[i] : in[i]);
    }
    return out;
}

// Runs the mode in pieces of `piece` bytes so the register has to carry over.
QByteArray cfb8InPieces(const QByteArray& key, const QByteArray& in, bool encipher,
                        qsizetype piece) {
    // One object serves all the pieces, as it holds the register between calls. A new object for
    // each piece would start again from the zero register and give other bytes from the second
    // piece on.
    Blowfish bf(key);
    QByteArray data = in;
    auto* p = reinterpret_cast<unsigned char*>(data.data());
    // The piece size must be above zero or the loop would not advance. For 1000 bytes in pieces of
    // 13 it makes 76 full pieces and a last one of 12; for empty data it makes no call.
    for (qsizetype pos = 0; pos < data.size(); pos += piece) {
        const auto n = static_cast<std::size_t>(std::min(piece, data.size() - pos));
        encipher ? bf.encipherCfb8(p + pos, n) : bf.decipherCfb8(p + pos, n);
    }
    return data;
}

} // namespace

// Two kinds of check meet here: fixed answers for the block cipher and for short CFB-8 runs, and a
// comparison with the plain rendering for longer data and for data cut into pieces.
class TestBlowfish : public QObject {
    Q_OBJECT

private slots:
    void blockVectors_data();
    void blockVectors();
    void keyLength_data();
    void keyLength();
    void cfb8KnownAnswer_data();
    void cfb8KnownAnswer();
    void cfb8MatchesPlainRendering_data();
    void cfb8MatchesPlainRendering();
};

void TestBlowfish::blockVectors_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("cipher");

    // Eric Young's ECB table.
    static const char* const ecb[][3] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
        {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
        {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
        {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
        {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
        {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
        {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
        {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
        {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
        {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
        {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
        {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
        {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
        {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
        {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
        {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
        {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
        {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
        {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
        {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
        {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
        {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
        {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
        {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
        {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
        {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
        {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
    };
    // The row name carries the key and the plain block in hex, so a failure tells which vector
    // broke.
    for (const auto& v : ecb)
        QTest::addRow("ecb %s/%s", v[0], v[1])
            << QByteArray::fromHex(v[0]) << QByteArray::fromHex(v[1]) << QByteArray::fromHex(v[2]);

    // The same table's variable key lengths: prefixes of one 24-byte key.
    const QByteArray longKey =
        QByteArray::fromHex("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677");
    // Entry n - 1 belongs to the key made of the first n bytes: the first entry to F0 alone, the
    // last to all 24 bytes.
    static const char* const byLength[24] = {
        "F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05",
        "B39E44481BDB1E6E", "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82",
        "15750E7A4F4EC577", "122BA70B3AB64AE0", "3A833C9AFFC537F6", "9409DA87A90F6BF2",
        "884F80625060B8B4", "1F85031C19E11968", "79D9373A714CA34F", "93142887EE3BE15C",
        "03429E838CE2D14B", "A4299E27469FF67B", "AFD5AED1C1BC96A8", "10851C0E3858DA9F",
        "E6F51ED79B9DB21F", "64A6E14AFD36B46F", "80C7D7D45A5479AD", "05044B62FA52D080",
    };
    // Starts at 1 because an empty key is refused, which keyLength checks. The plain block stays
    // the same, so only the key length varies.
    for (int n = 1; n <= 24; ++n)
        QTest::addRow("key length %d", n)
            << longKey.left(n) << QByteArray::fromHex("FEDCBA9876543210")
            << QByteArray::fromHex(byLength[n - 1]);
}

void TestBlowfish::blockVectors() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, cipher);
    // Compared as hex so that a mismatch prints readable digits instead of raw bytes.
    QCOMPARE(encryptBlock(key, plain).toHex(), cipher.toHex());
}

// The rows sit on both sides of each limit: 0 and 1 at the lower end, 56 and 57 at the upper.
void TestBlowfish::keyLength_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("empty") << 0 << false;
    QTest::newRow("1") << 1 << true;
    QTest::newRow("56") << 56 << true;
    QTest::newRow("57") << 57 << false;
}

void TestBlowfish::keyLength() {
    QFETCH(int, length);
    QFETCH(bool, accepted);
    try {
        Blowfish bf(QByteArray(length, 'k'));
        // Reached only when the constructor did not throw, so a length that should be refused
        // fails here; one refused wrongly fails in the handler.
        QVERIFY(accepted);
    } catch (const kv::KvError& e) {
        QVERIFY(!accepted);
        QCOMPARE(e.text(), u"Blowfish: Key must be between 1 and 56 bytes long"_s);
    }
}

void TestBlowfish::cfb8KnownAnswer_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("cipher");
    // While every cipher byte is zero the register stays at the zero IV, so
    // each key stream byte is the first byte of the block vector E(0):
    // 4E.. for the zero key, F2.. for FF..FF, 24.. for 0123456789ABCDEF.
    // A cipher byte other than zero changes the register and ends the run.
    QTest::newRow("zero key, one byte")
        << QByteArray(8, '\0') << QByteArray::fromHex("00") << QByteArray::fromHex("4E");
    // Eleven bytes run past the eight of the register. Each 4E meets the key stream byte 4E and
    // gives zero, so the register stays zero to the end.
    QTest::newRow("zero key, lanes and tail")
        << QByteArray(8, '\0') << QByteArray(11, '\x4E') << QByteArray(11, '\0');
    // F2 against F2 gives 00 three times, then F3 against F2 gives 01.
    QTest::newRow("FF key, last byte differs")
        << QByteArray(8, '\xFF') << QByteArray::fromHex("F2F2F2F3")
        << QByteArray::fromHex("00000001");
    // 24 against 24 gives 00 twice, then 5A against 24 gives 7E.
    QTest::newRow("0123456789ABCDEF")
        << QByteArray::fromHex("0123456789ABCDEF") << QByteArray::fromHex("24245A")
        << QByteArray::fromHex("00007E");
}

void TestBlowfish::cfb8KnownAnswer() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, cipher);
    // The piece is the whole text, so each direction is a single call on a fresh object. How the
    // register carries over between calls is left to cfb8MatchesPlainRendering.
    QCOMPARE(cfb8InPieces(key, plain, true, plain.size()).toHex(), cipher.toHex());
    QCOMPARE(cfb8InPieces(key, cipher, false, cipher.size()).toHex(), plain.toHex());
}

void TestBlowfish::cfb8MatchesPlainRendering_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("piece");
    // The piece is 1 although there is nothing to cut, since cfb8InPieces needs a step above zero.
    QTest::newRow("empty") << 0 << 1;
    QTest::newRow("shorter than the lanes") << 7 << 7;
    QTest::newRow("lanes plus tail") << 1001 << 1001;
    QTest::newRow("byte by byte") << 40 << 1;
    // 13 is no multiple of 8, so the cuts fall at changing offsets within the eight-byte groups.
    QTest::newRow("pieces across lanes") << 1000 << 13;
}

void TestBlowfish::cfb8MatchesPlainRendering() {
    QFETCH(int, size);
    QFETCH(int, piece);
    const QByteArray key("Vn4#qR8/wLk2*Zp7");
    QByteArray plain(size, Qt::Uninitialized);
    // Seeded with the size, so a row gets the same bytes on every run and a failure can be
    // repeated.
    QRandomGenerator rng(size);
    for (char& c : plain)
        c = static_cast<char>(rng.bounded(256));

    // The plain rendering supplies the expected cipher text, and the class must match it however
    // the data is cut.
    const QByteArray cipher = referenceCfb8(key, plain, true);
    QCOMPARE(cfb8InPieces(key, plain, true, piece), cipher);
    // Checks the rendering against itself: if it could not undo its own work, its cipher text
    // would be no measure for the class.
    QCOMPARE(referenceCfb8(key, cipher, false), plain);
    QCOMPARE(cfb8InPieces(key, cipher, false, piece), plain);
}

// Nothing here opens a window, so the test runs without a GUI application or a display.
QTEST_GUILESS_MAIN(TestBlowfish)
#include "tst_blowfish.moc"
