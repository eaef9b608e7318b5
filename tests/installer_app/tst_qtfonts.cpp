// The font test on this machine's real font system: "Courier New" reaches a
// fixed-pitch font through fontconfig's aliases, and "Courier New CE" counts
// only where such a family is really installed.

#include "installer/startup.h"
#include "platform/gui/qtfonts.h"

#include <QFontDatabase>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace kv;

class TestQtFonts : public QObject {
    Q_OBJECT
private slots:
    void courierNewIsFixedPitch() {
        platform::QtFontResolver fonts;
        QVERIFY(fonts.resolve(u"Courier New"_s).fixedPitch);
        QVERIFY(!fonts.resolve(u"Liberation Sans"_s).fixedPitch);
    }
    void suffixFollowsWhatIsInstalled() {
        platform::QtFontResolver fonts;
        const FontChoice choice = chooseFont(fonts);
        QVERIFY(choice.ok);
        const bool ceInstalled = QFontDatabase::families().contains(u"Courier New CE"_s);
        QCOMPARE(choice.FontSuffix, ceInstalled ? u" CE"_s : QString());
        QCOMPARE(choice.printerFont, ceInstalled ? u"Courier New CE"_s : u"Courier New"_s);
    }
};

QTEST_MAIN(TestQtFonts)
#include "tst_qtfonts.moc"
