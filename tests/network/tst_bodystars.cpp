/*
 * Runs a full main window against a fake Stars server and a local TCP listener that receives the
 * spectrum push. configure writes the settings the window reads when it is built, and start builds
 * the window and completes the login. rightClick triggers a cursor spectrum and captures its text
 * from the view's signal, and readPushed collects what reached the push listener. Each test builds
 * the expected block from header plus the captured spectrum, then compares it with both the Stars
 * event line and the TCP bytes. init opens both listeners before each test, and cleanup destroys
 * the window before closing them.
 */
#include "FakeStars.h"
#include "core/ConfigParams.h"
#include "core/Globals.h"
#include "imaging/TiffData.h"
#include "mainwindow/Body.h"
#include "support/TestSupport.h"
#include "support/TiffFixtures.h"
#include "views/XafsView.h"
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// The main window on the Stars network and pushing the cursor spectrum: its settings from
// the configuration, the login started by its constructor, the pushed block and its events.
class TestBodyStars : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // The fake Stars server; cleanup deletes its peer socket by hand and closes its listener.
    FakeStars stars;
    QTcpServer pushPeer;
    // The accepted push connection, found by readPushed on first use and kept across calls, so a
    // second block is read from the same socket; it is cleared only in cleanup.
    QTcpSocket *pushed = nullptr;
    std::unique_ptr<Body> body;

    // Must run before Body is constructed, because settingsFromConfiguration expects the window to
    // show these values once built; the ports come from listeners opened in init.
    void configure(const QString &useStars)
    {
        MainConfig.set("NAME_ON_STARS", "Quorvex", "Quorvex", QString());
        MainConfig.set("KEY_ON_STARS", dir.filePath("q.key"), QString(), QString());
        MainConfig.set("STARS_IP", "127.0.0.1", "127.0.0.1", QString());
        MainConfig.set("STARS_PORT", stars.port(), stars.port(), QString());
        AuxConfig.set("USE_STARS", useStars, useStars, QString());
        AuxConfig.set("USE_TCP", "1", "1", QString());
        AuxConfig.set("TcpTarget_IP", "127.0.0.1", "127.0.0.1", QString());
        const QString p = QString::number(pushPeer.serverPort());
        AuxConfig.set("TcpTarget_PORT", p, p, QString());
    }
    // A window that has logged in to the fake server.
    void start(const QString &useStars = "1")
    {
        configure(useStars);
        body = std::make_unique<Body>();
        QVERIFY(stars.accept());
        // The key file holds k0, k1 and k2, and challenge 4 is expected to pick k1, the key at 4
        // modulo 3.
        QCOMPARE(stars.login("Quorvex", "4"), QByteArray("Quorvex k1"));
        QTRY_VERIFY(body->starsLink().isConnected());
        // These widths reappear in header() as View Bin W/H 1 and 2 and Analyze Bin W/H 3 and 0,
        // and the view widths also give Bin W/H.
        body->vHWidth_->setText("1");
        body->vVWidth_->setText("2");
        body->aHWidth_->setText("3");
        body->aVWidth_->setText("0");
    }
    QByteArray readPushed(int size)
    {
        // One five-second budget covers both waiting for the connection and reading, so on timeout
        // a short result is returned and the exact comparison fails.
        QDeadlineTimer d(5000);
        while (!pushed && !d.hasExpired()) {
            QTest::qWait(5);
            pushed = pushPeer.nextPendingConnection();
        }
        QByteArray got;
        // Stops once at least size bytes are in, so a peer that sent more would also fail an exact
        // comparison.
        while (pushed && got.size() < size && !d.hasExpired()) {
            QTest::qWait(5);
            got += pushed->readAll();
        }
        return got;
    }
    // A right press on the image; returns the spectrum text the view handed on.
    QByteArray rightClick()
    {
        QSignalSpy spy(body->cursorSpectrumView(), &XafsView::sendXafsDataToStars);
        QTest::mousePress(body->dispA, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseRelease(body->dispA, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        // If the view emitted nothing, the text "no signal" is returned, and callers check for it
        // before building the block.
        return spy.isEmpty() ? QByteArray("no signal") : spy.first().first().toByteArray();
    }
    static QByteArray header(const QByteArray &i1, const QByteArray &i0)
    {
        // I1 and I0 are the first frames' names, or "--" when none are loaded; the point is 0,0
        // and the bin lines match the widths set in start.
        return "# I1      : " + i1 + "\n# I0      : " + i0 +
               "\n# Point x : 0\n# Point y : 0\n# Bin W   : 1\n# Bin H   : 2\n"
               "# View Bin W      : 1\n# View Bin H      : 2\n# Analyze Bin W   : 3\n# Analyze Bin H   : 0\n";
    }

  private slots:
    void initTestCase()
    {
        initGlobals();
        QVERIFY(TestSupport::writeTextFile(dir.filePath("q.key"), "k0\nk1\nk2\n"));
    }
    void init()
    {
        QVERIFY(stars.listen());
        QVERIFY(pushPeer.listen(QHostAddress::LocalHost, 0));
    }
    void cleanup()
    {
        // The window goes first so that its sockets close while both servers still exist.
        body.reset();
        delete stars.peer;
        stars.peer = nullptr;
        stars.server.close();
        pushed = nullptr;
        pushPeer.close();
    }

    void settingsFromConfiguration()
    {
        start();
        Stars &s = body->starsLink();
        QCOMPARE(s.nameOnStarsLE->text(), QString("Quorvex"));
        QCOMPARE(s.keyFileLE->text(), dir.filePath("q.key"));
        QCOMPARE(s.portLE->text(), stars.port());
        QVERIFY(body->usesStars());
        QCOMPARE(body->pushClient().port, int(pushPeer.serverPort()));
        // The savers' announcements travel on an empty channel.
        body->sendStarsEvent("SavedImage /data/a b.png");
        QCOMPARE(stars.line(), QByteArray("Quorvex>System _SavedImage /data/a b.png"));
    }

    // Two right presses: two blocks on one TCP connection, two Stars events.
    void pushFromImage()
    {
        start();
        const QByteArray data = rightClick();
        QVERIFY(data != "no signal");
        const QByteArray block = header("--", "--") + data + "---\n";
        QByteArray event = "Quorvex>System _SendXafsData " + block;
        // A Stars line cannot hold line feeds, so the block is flattened with '|' for Stars, while
        // the TCP peer gets it unchanged.
        event.replace('\n', '|');
        QCOMPARE(stars.line(), event);
        QVERIFY(event.endsWith("---|"));
        QCOMPARE(readPushed(block.size()), block);

        // The second press must give the identical block on the first TCP connection, so no new
        // connection may be pending afterwards.
        rightClick();
        QCOMPARE(stars.line(), event);
        QCOMPARE(readPushed(block.size()), block);
        QVERIFY(!pushPeer.hasPendingConnections());
    }

    // The first frame's name reaches the TCP peer in UTF-8; the Stars line is Latin-1.
    void pushNamesFirstFrame()
    {
        // A name with characters outside Latin-1 shows how each route encodes it.
        const QString i1 = dir.filePath(QString::fromUtf8("i1_\xc3\xa9\xe4\xb8\x80_08980_0000.tif"));
        QVERIFY(TiffFixtures::writeTiff(i1, TiffFixtures::TiffLayout{}, {100}));
        start();
        QSignalSpy done(body.get(), &Body::finishBatchExec);
        body->readI1Files({i1}, true);
        // Loading finishes asynchronously, and finishBatchExec marks the end.
        QTRY_COMPARE(done.count(), 1);
        QCOMPARE(body->i1Stack().size(), 1);
        const QString name = body->i1Stack().first()->fileName;
        QVERIFY(name.contains(QChar(0x4e00)));

        const QByteArray data = rightClick();
        const QByteArray block = header(name.toUtf8(), "--") + data + "---\n";
        QCOMPARE(readPushed(block.size()), block);
        QString text = "Quorvex>System _SendXafsData " + QString::fromUtf8(block);
        text.replace('\n', '|');
        // toLatin1 turns each character outside Latin-1 into '?', so the Stars line loses what the
        // UTF-8 TCP block keeps.
        QCOMPARE(stars.line(), text.toLatin1());
        QVERIFY(text.toLatin1().contains("\xe9?_08980"));
    }

    // With "USE_STARS" off only the TCP peer gets the block.
    void starsEventOff()
    {
        start("0");
        QVERIFY(!body->usesStars());
        const QByteArray data = rightClick();
        const QByteArray block = header("--", "--") + data + "---\n";
        QCOMPARE(readPushed(block.size()), block);
        // 200 ms with no line counts as proof that nothing went to Stars.
        QVERIFY(!stars.waitLine(200));
    }

    // The window goes with both peers still connected.
    void teardownConnected()
    {
        start();
        rightClick();
        // Reading some bytes makes sure the push connection exists and pushed is set before
        // teardown.
        QVERIFY(!readPushed(10).isEmpty());
        QPointer<QTcpSocket> socket = body->starsLink().tcpSocket();
        body.reset();
        // A null QPointer right after reset shows the Stars socket was deleted with the window,
        // not later.
        QVERIFY(socket.isNull());
        QVERIFY(stars.waitDisconnected());
        // pushed still points to a live socket because pushPeer owns it until cleanup.
        QTRY_COMPARE(pushed->state(), QAbstractSocket::UnconnectedState);
    }
};

QTEST_MAIN(TestBodyStars)
#include "tst_bodystars.moc"
