/*
 * Checks that initGlobals resets program-wide state to its start values, that headerValue picks a
 * keyed item out of a delimited header or falls back to a default, and that debugLog writes its
 * text followed by a time stamp.
 */
#include "core/ColorMaps.h"
#include "core/Globals.h"
#include <QtTest>

class TestGlobals : public QObject
{
    Q_OBJECT
  private slots:
    void initialValues()
    {
        // Values other than the defaults are set first, so the checks prove initGlobals overwrites
        // them rather than leaving them alone.
        DataRoot = "elsewhere";
        ShowAnalyzer2Button = true;
        initGlobals();
        QCOMPARE(DataRoot, QStringLiteral("C:/Data"));
        QCOMPARE(BatchRoot, QStringLiteral("C:/Data"));
        QVERIFY(!ShowAnalyzer2Button);
        QVERIFY(CurrentColorBar == nullptr);
        QCOMPARE(DefaultImageFormat, int(QImage::Format_Grayscale8));
        QCOMPARE(ListColors.size(), 9);
        // The grey map returns a level equal to its index.
        QCOMPARE(int(*greyColorAt(200)), 200);
    }
    void headerValue_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        const QByteArray h = "BytesPerPixel=4,ExposureTime=0.25";
        QTest::newRow("last item") << h << "ExposureTime="
                                   << "0.25";
        QTest::newRow("first item") << h << "BytesPerPixel="
                                    << "4";
        // When the key is absent, the default passed as the last argument ("0.1") comes back.
        QTest::newRow("absent") << h << "Gain="
                                << "0.1";
        QTest::newRow("delimiter in key") << QByteArray("a,b=1,c=2") << "a,b="
                                          << "1,c=2";
        QTest::newRow("empty value") << QByteArray("k=,x") << "k="
                                     << "";
        // The header bytes are read as UTF-8, so the two-byte sequences come back as single
        // characters.
        QTest::newRow("utf-8 value") << QByteArray("n=\xc3\xa9t\xc3\xa9,x")
                                     << "n=" << QString::fromUtf8("\xc3\xa9t\xc3\xa9");
    }
    void headerValue()
    {
        QFETCH(QByteArray, header);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QCOMPARE(::headerValue(header, key, ',', "0.1"), value);
    }
    void debugLogLine()
    {
        // The expected line is the quoted text, then a quoted stamp of six digits, a space and a
        // time down to milliseconds.
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression("^\"hello\" \"\\d{6} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}\"$"));
        debugLog("hello");
    }
};

QTEST_GUILESS_MAIN(TestGlobals)
#include "tst_globals.moc"
