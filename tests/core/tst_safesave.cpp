/*
 * Checks SafeSave and the writers built on it in four situations: a disk made full by FullDisk,
 * normal writes with room, writes refused outright, and names holding control characters. Each
 * writer is wrapped as a Save function from path to success, so the data tables pair every writer
 * with every situation. A message handler installed in init() collects Qt messages for the "Can
 * not write" checks. SafeSave::failures() is read before and after each save to confirm that
 * exactly one failure was counted.
 */
#include "analysis/Analyzed2DRes.h"
#include "batch/gui/BatchCtrl.h"
#include "calibration/EMPFile.h"
#include "core/ConfigParams.h"
#include "core/Globals.h"
#include "core/SafeSave.h"
#include "core/TextItems.h"
#include "imaging/TiffWriter.h"
#include "support/FullDisk.h"
#include <QImage>
#include <QTextStream>
#include <QtTest>
#include <functional>

// The save helper on a disk that really is full: the old file stays byte for byte, no
// temporary file is left, the failure is said and counted. Small files fail only when the
// device is flushed, large ones while they are written.
namespace
{
QStringList messages;
// Collects the text of every Qt message so tests can search for the expected "Can not write" line.
void capture(QtMsgType, const QMessageLogContext &, const QString &m)
{
    messages << m;
}

using Save = std::function<bool(const QString &path)>;

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    // The "<missing>" marker makes an absent file compare unequal to any real content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QImage picture(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256));
    return img;
}

// A map the energy-shift writer accepts.
void fillMap(Analyzed2DRes &map, int w, int h)
{
    AnalyzeCond c;
    // The map is sized to w × h before values is filled.
    c.set(w, h, 0, 0, QRectF(0, 0, w, h), 1, 1);
    map.setAnalyzeCond(c);
    for (int i = 0; i < w * h; ++i)
        map.values[i] = 0.01 * (i % 7);
}

bool writeShiftMap(const QString &path)
{
    Analyzed2DRes map;
    fillMap(map, 4, 3);
    EMPFile::WriteInfo info;
    info.stdEdgeEnergy = 8979;
    info.spacing = 3.1355316;
    return EMPFile::write(path, map, info);
}
} // namespace
// Registering Save lets the data tables carry it in a column and QFETCH read it back.
Q_DECLARE_METATYPE(Save)

class TestSafeSave : public QObject
{
    Q_OBJECT
    QtMessageHandler previous = nullptr;

  private slots:
    void initTestCase() { initGlobals(); }
    void init()
    {
        messages.clear();
        // The handler in place before the test is kept so cleanup() can restore it.
        previous = qInstallMessageHandler(capture);
    }
    void cleanup() { qInstallMessageHandler(previous); }

    void fullDisk_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<Save>("save");
        const QList<QPair<const char *, Save>> writers = {
            {"few bytes", [](const QString &p) { return SafeSave::bytes(p, "12 34\n", true); }},
            {"many bytes", [](const QString &p) { return SafeSave::bytes(p, QByteArray(300000, 'x')); }},
            {"short text",
             [](const QString &p) { return SafeSave::text(p, [](QTextStream &out) { out << "a\t1\n"; }); }},
            {"long text",
             [](const QString &p) {
                 return SafeSave::text(p, [](QTextStream &out) {
                     for (int i = 0; i < 50000; ++i)
                         out << i << "\t" << i * 0.5 << "\n";
                 });
             }},
            {"small picture", [](const QString &p) { return SafeSave::image(p, picture(4, 3), "png"); }},
            {"large picture", [](const QString &p) { return SafeSave::image(p, picture(400, 300), "png"); }},
            {"appended line", [](const QString &p) { return SafeSave::append(p, "more\n", true); }},
            {"configuration line",
             [](const QString &p) {
                 ConfigParams c;
                 // readFile must succeed before setAndSave writes the configuration back to the
                 // same path.
                 return c.readFile(p) && c.setAndSave("B", "2", "", "note");
             }},
            {"TIFF", [](const QString &p) { return TiffWriter().writeUniformTiff(p, 3, 2, 7); }},
            {"large TIFF", [](const QString &p) { return TiffWriter().writeUniformTiff(p, 300, 200, 7); }},
            {"energy-shift map", writeShiftMap},
            {"batch file",
             [](const QString &p) {
                 BatchCtrl c;
                 c.BatchCmds->setPlainText("save_image a.png");
                 // save() returns nothing, so success is judged by the file existing with exactly
                 // the command text.
                 c.save(p);
                 return QFile::exists(p) && bytesOf(p) == "save_image a.png";
             }},
        };
        for (const auto &w : writers) {
            // Each writer gets two rows, one for each kind of full disk.
            QTest::addRow("%s on tmpfs", w.first) << int(FullDisk::Tmpfs) << w.second;
            QTest::addRow("%s over the size limit", w.first) << int(FullDisk::SizeLimit) << w.second;
        }
    }
    void fullDisk()
    {
        QFETCH(int, kind);
        QFETCH(Save, save);
        FullDisk disk{FullDisk::Kind(kind)};
        // Some kinds of full disk cannot be set up on every system, and the row is skipped with
        // the reason given.
        if (disk.path().isEmpty())
            QSKIP(qPrintable(disk.why()));
        const QByteArray old = "good old content\n";
        QVERIFY(disk.put("a.dat", old));
        // The listing is taken before fill() so it lacks the filler, which is removed from the
        // later listing before comparing.
        const QStringList before = QDir(disk.path()).entryList(QDir::Files | QDir::Hidden);
        QVERIFY(disk.fill());
        const int failures = SafeSave::failures();
        const QString path = disk.filePath("a.dat");
        const bool written = save(path);
        // The space is released before the checks so reading the old file and listing the folder
        // work normally.
        disk.release();
        QVERIFY(!written);
        QCOMPARE(bytesOf(path), old);
        QStringList after = QDir(disk.path()).entryList(QDir::Files | QDir::Hidden);
        after.removeAll(".filler");
        QCOMPARE(after, before);
        QCOMPARE(SafeSave::failures(), failures + 1);
        // There must be exactly one message for the path, and it must carry a reason after the
        // colon.
        const QStringList said = messages.filter("Can not write " + path + " : ");
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().size() > QString("Can not write " + path + " : ").size(),
                 qPrintable(said.first()));
    }

    // With room on the disk every form replaces the old file and says nothing.
    void written()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.dat");
        const int failures = SafeSave::failures();
        // The first call creates the file and the second replaces it, with nothing left over.
        QVERIFY(SafeSave::bytes(path, "old"));
        QVERIFY(SafeSave::bytes(path, "new\n", true));
        QCOMPARE(bytesOf(path), QByteArray("new\n"));
        QVERIFY(SafeSave::text(path, [](QTextStream &out) { out << 1.5 << " x\n"; }));
        QCOMPARE(bytesOf(path), QByteArray("1.5 x\n"));
        QVERIFY(SafeSave::append(path, "2\n"));
        QCOMPARE(bytesOf(path), QByteArray("1.5 x\n2\n"));
        QVERIFY(SafeSave::append(dir.filePath("n.dat"), "first\n"));
        QCOMPARE(bytesOf(dir.filePath("n.dat")), QByteArray("first\n"));
        QVERIFY(SafeSave::image(dir.filePath("p.png"), picture(4, 3)));
        // The loaded picture is converted so the comparison does not depend on the format the PNG
        // loads in.
        QCOMPARE(QImage(dir.filePath("p.png")).convertToFormat(QImage::Format_RGB32), picture(4, 3));
        QCOMPARE(SafeSave::failures(), failures);
        QVERIFY(messages.isEmpty());
        // No temporary or leftover files may remain beside the saved ones.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"a.dat", "n.dat", "p.png"}));
    }

    // Nothing to write or nowhere to write it: false, the message, no file.
    void refused_data()
    {
        QTest::addColumn<Save>("save");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing folder")
            << Save([](const QString &p) { return SafeSave::bytes(p, "x"); }) << "no/a.dat"
            << "No such file or directory";
        QTest::newRow("null image") << Save([](const QString &p) { return SafeSave::image(p, QImage()); })
                                    << "a.png"
                                    << "no image";
        QTest::newRow("unknown picture format")
            << Save([](const QString &p) { return SafeSave::image(p, picture(2, 2)); }) << "a.nopic"
            << "Unsupported image format";
    }
    void refused()
    {
        QFETCH(Save, save);
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(!save(path));
        QVERIFY(!QFile::exists(path));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        // The whole message must match, including the reason text.
        QCOMPARE(messages, QStringList{"Can not write " + path + " : " + reason});
    }

    // A name holding a control character is refused before anything is opened: the system
    // would take a NUL as its end and replace the file named by the text before it. Every
    // form refuses alike, says so with the character escaped and counts a failed save.
    void controlCharacterRefused_data()
    {
        QTest::addColumn<Save>("save");
        QTest::addColumn<QString>("name");
        const QList<QPair<const char *, Save>> writers = {
            {"bytes", [](const QString &p) { return SafeSave::bytes(p, "new\n", true); }},
            {"text",
             [](const QString &p) { return SafeSave::text(p, [](QTextStream &out) { out << "new\n"; }); }},
            {"picture", [](const QString &p) { return SafeSave::image(p, picture(4, 3), "png"); }},
            {"null picture", [](const QString &p) { return SafeSave::image(p, QImage(), "png"); }},
            {"appended line", [](const QString &p) { return SafeSave::append(p, "more\n", true); }},
            {"TIFF", [](const QString &p) { return TiffWriter().writeUniformTiff(p, 3, 2, 7); }},
            {"energy-shift map", writeShiftMap},
            {"asked first", [](const QString &p) { return SafeSave::nameAllowed(p); }},
        };
        // Each name starts with "a", the name the cut would leave for a NUL.
        const QList<QPair<const char *, QString>> names = {
            {"NUL", QString("a") + QChar(0) + "b.png"},
            {"escape", QString("a") + QChar(0x1b) + "b.png"},
            {"DEL", QString("a") + QChar(0x7f) + "b.png"},
            {"C1 next line", QString("a") + QChar(0x85) + "b.png"},
        };
        for (const auto &w : writers)
            for (const auto &n : names)
                QTest::addRow("%s, %s", w.first, n.first) << w.second << n.second;
    }
    void controlCharacterRefused()
    {
        QFETCH(Save, save);
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QByteArray old = "old\n";
        // "a" is the name a NUL would cut the path down to, so its content must survive every
        // refused save.
        QVERIFY(SafeSave::bytes(dir.filePath("a"), old));
        const int failures = SafeSave::failures();
        const QString path = dir.filePath(name);
        QVERIFY(!save(path));
        QCOMPARE(bytesOf(dir.filePath("a")), old);
        // Neither the named file nor any temporary file may appear.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a"});
        QCOMPARE(SafeSave::failures(), failures + 1);
        // The expected message shows the path with its control characters escaped by
        // escapeControlChars.
        const QString said =
            "Can not write " + escapeControlChars(path) + " : the name holds a control character";
        QVERIFY2(messages.contains(said), qPrintable(messages.join('\n')));
    }

    // Characters that are not control characters name a file as they are.
    void unusualNameWritten()
    {
        QTemporaryDir dir;
        // No-break space, zero-width space, é, '#' and '%' are not control characters and must be
        // allowed.
        const QString name = QString("a b") + QChar(0xa0) + QChar(0x200b) + QChar(0xe9) + "#%1.dat";
        QVERIFY(SafeSave::nameAllowed(dir.filePath(name)));
        QVERIFY(SafeSave::bytes(dir.filePath(name), "x"));
        // The file appears under exactly the name given, unchanged.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
        QVERIFY(messages.isEmpty());
    }
};

QTEST_MAIN(TestSafeSave)
#include "tst_safesave.moc"
