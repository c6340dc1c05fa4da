/*
 * Tests the main window's savers over synthetic stacks written once into a temporary folder, one
 * small (8 x 8, 6 frames) and one large (120 x 64, 100 frames). Each test loads a stack into a
 * fresh window, calls a saver directly, through a dialog or as a batch command, and checks the
 * files by listing and reading them back. Messages are captured from the message handler installed
 * in init and removed in cleanup; events() and logged() search them, so checks see only what the
 * current test printed. The full-disk test runs each saver twice: once on a disk with room to
 * learn its files, then on a full disk holding old copies of those files.
 */
#include "TiffReadBack.h"
#include "analysis/FVStatistics.h"
#include "analysis/gui/Analyzer.h"
#include "analysis/gui/Analyzer2.h"
#include "analysis/gui/FVView.h"
#include "analysis/gui/LCFReference.h"
#include "batch/gui/BatchCtrl.h"
#include "calibration/gui/SaveDataCfg.h"
#include "core/Globals.h"
#include "imaging/ErrPoints.h"
#include "imaging/gui/_FileDialog.h"
#include "mainwindow/Body.h"
#include "support/FullDisk.h"
#include "support/SyntheticStack.h"
#include "support/TestSupport.h"
#include "views/XafsView.h"
#include <QDirIterator>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <functional>
#include <tuple>

// The main window's savers over loaded stacks: the files each writes, their names and
// contents, the event announced for a written file only, and the batch commands.
namespace
{
// Filled by capture while its handler is installed and cleared at each init; fullDisk clears it
// again before its second run so the learning run's messages do not count.
QStringList messages;
// Type and context are ignored, so debug output and warnings alike are collected.
void capture(QtMsgType, const QMessageLogContext &, const QString &m)
{
    messages << m;
}
// Prefix of the message announcing a saved file; events() strips it, leaving for example
// "SavedImage " followed by the path.
const QString Announced = QStringLiteral("saved file announced : ");

// A saver run by a test: the window, the folder the files go to.
using SaverRun = std::function<void(Body &, const QString &)>;

// Every file below folder (relative, sorted), folders not listed.
QStringList filesBelow(const QString &folder)
{
    // Paths are kept relative so the listing of the folder with room can be compared with the
    // listing of the full disk's folder.
    QStringList all;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        all << QDir(folder).relativeFilePath(it.next());
    // Sorted so the comparison does not depend on the order the iterator walks the tree.
    all.sort();
    return all;
}

// A file that cannot be opened reads as "<missing>", so it fails the comparison with the old
// content instead of matching empty bytes.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A map shown in the analysis panel, rendered, over the small stack's 8 x 8 image.
void fillMap(Analyzed2DRes &m)
{
    // The values are set at x and y of 1, 4 and 7, nine points in all; for example (4, 7) gets 0.1
    // * 4 + 7 = 7.4.
    AnalyzeCond c;
    c.set(8, 8, 1, 1, QRectF(0, 0, 8, 8), 3, 3);
    m.setAnalyzeCond(c);
    for (int y = 1; y < 8; y += 3)
        for (int x = 1; x < 8; x += 3)
            m.setData(x, y, 1, 1, 0.1 * x + y);
    // Rendering lets the savers write a picture of the map, not only its values.
    m.genImg();
}
} // namespace
// Registered so a SaverRun can be stored in a QTest data column, as fullDisk_data does.
Q_DECLARE_METATYPE(SaverRun)

class TestBodySavers : public QObject
{
    Q_OBJECT
    QTemporaryDir stacks;
    // Written in initTestCase; the full-disk row of the 2-D run is the only one that uses the
    // large stack.
    SyntheticStack small, large;
    QString smallDir, largeDir;
    // The handler that was active before init, put back in cleanup.
    QtMessageHandler previous = nullptr;
    QString oldCwd;
    // The configuration rows each set what they check, so they share one window.
    Body *shared = nullptr;

    // Both stacks use 8 x 8 blocks and energies from 8880 in steps of 2, so the large stack's 100
    // frames end at 8880 + 99 * 2 = 9078.
    static SyntheticStack makeStack(int w, int h, int n)
    {
        SyntheticStack::Params p;
        p.width = w;
        p.height = h;
        p.blockWidth = p.blockHeight = 8;
        p.energyCount = n;
        p.energyStep = 2;
        p.energyStart = 8880;
        p.edgeEnergy = 8979;
        p.edgeStepX = 3;
        p.i0GradientX = 0.002;
        return SyntheticStack(p);
    }

    static void load(Body &b, const SyntheticStack &s, const QString &folder)
    {
        // The I1 and I0 reads each emit finishBatchExec once they finish, hence the wait for two
        // signals; the large stack gets up to 30 seconds.
        QSignalSpy done(&b, &Body::finishBatchExec);
        b.readI1Files(s.i1Files(folder), true);
        b.readI0Files(s.i0Files(folder), true);
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 2, 30000);
        // Only the I1 count is checked; the I0 read is trusted to the signal count.
        QCOMPARE(b.i1Stack().size(), s.params().energyCount);
    }

    // Announcements in the order they were printed, prefix removed, other messages dropped.
    static QStringList events()
    {
        QStringList e;
        for (const QString &m : messages)
            if (m.startsWith(Announced))
                e << m.mid(Announced.size());
        return e;
    }
    // True when any captured message contains the text anywhere, not only at its start.
    static bool logged(const QString &part)
    {
        for (const QString &m : messages)
            if (m.contains(part))
                return true;
        return false;
    }

    static QStringList linesOf(const QString &path) { return TestSupport::linesOf(path); }
    static QStringList filesIn(const QString &folder)
    {
        // Folders are listed too, so refusedNames sees the "s" folder and a stray folder would not
        // go unnoticed; sorting by name puts the bar, the information file and the picture in that
        // order.
        return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    // A view window of 4 x 3 image pixels at (2, 1): the visible picture is 5 x 4.
    static void setViewWindow(Body &b)
    {
        // With the view at (2, 1) and 4 x 3 wide, the image test expects a 5 x 4 picture and an
        // information file giving Xs 2, Ys 1, Xe 2 + 4 = 6 and Ye 1 + 3 = 4.
        b.dispA->viewX = 2;
        b.dispA->viewY = 1;
        b.dispA->viewW = 4;
        b.dispA->viewH = 3;
    }

    QList<int> exec(Body &b, const QString &line)
    {
        // The spy must exist before the call; only ids emitted before invokeMethod returns are
        // collected.
        QSignalSpy spy(&b, &Body::finishBatchExec);
        // A direct connection runs the slot synchronously inside this call, so the spy already
        // holds its completion when the list is built.
        QMetaObject::invokeMethod(&b, "execCmdSlot", Qt::DirectConnection, Q_ARG(CmdLine, CmdLine(line)),
                                  Q_ARG(bool, false));
        QList<int> ids;
        for (const QList<QVariant> &args : spy)
            ids << args.at(0).toInt();
        return ids;
    }

  private slots:
    void initTestCase()
    {
        // Set once for every test; several tests later change the working folder, hence oldCwd.
        initGlobals();
        oldCwd = QDir::currentPath();
        smallDir = stacks.filePath("small");
        largeDir = stacks.filePath("large");
        // Both folders must exist before the stacks are written into them.
        QVERIFY(QDir().mkpath(smallDir) && QDir().mkpath(largeDir));
        small = makeStack(8, 8, 6);
        large = makeStack(120, 64, 100);
        QVERIFY(small.write(smallDir));
        QVERIFY(large.write(largeDir));
    }
    // The configuration rows reuse this window across rows, so it lives until the whole case ends.
    void cleanupTestCase() { delete shared; }
    void init()
    {
        messages.clear();
        // Installed per test so the captured list starts empty for each.
        previous = qInstallMessageHandler(capture);
    }
    void cleanup()
    {
        qInstallMessageHandler(previous);
        // Tests that write relative files set the working folder; it is restored so the next test
        // starts from the same place.
        QDir::setCurrent(oldCwd);
    }

    // The picture keeps a suffix it has and gets "png" otherwise; the bar and the
    // information file go beside it; the event names the picture.
    void image_data()
    {
        QTest::addColumn<QString>("name");
        // A number tag is placed before the suffix: "a.png" with "7" gives a-7.png, a-7-cBar.png
        // and a-7.info.
        QTest::addColumn<QString>("num"); // empty: saveImage, else saveImageWNum
        QTest::addColumn<QStringList>("files");
        QTest::newRow("no suffix") << "a"
                                   << "" << QStringList{"a-cBar.png", "a.info", "a.png"};
        QTest::newRow("jpg kept") << "a.jpg"
                                  << "" << QStringList{"a-cBar.jpg", "a.info", "a.jpg"};
        // The %1%2 must come out unchanged in every name, so the saver may not run the name
        // through argument formatting.
        QTest::newRow("placeholders in the name")
            << "b%1%2.png"
            << "" << QStringList{"b%1%2-cBar.png", "b%1%2.info", "b%1%2.png"};
        QTest::newRow("numbered") << "a.png"
                                  << "7" << QStringList{"a-7-cBar.png", "a-7.info", "a-7.png"};
    }
    void image()
    {
        QFETCH(QString, name);
        QFETCH(QString, num);
        QFETCH(QStringList, files);
        Body b;
        load(b, small, smallDir);
        setViewWindow(b);
        QTemporaryDir out;
        if (num.isEmpty())
            b.saveImage(out.filePath(name));
        else
            b.saveImageWNum(out.filePath(name), num);
        QCOMPARE(filesIn(out.path()), files);
        // The sorted listing ends with the picture, starts with the colour bar and holds the
        // information file in between.
        const QString picture = out.filePath(files.last());
        QCOMPARE(QImageReader(picture).size(), QSize(5, 4));
        // The colour bar is 20 x 600 whatever the view window.
        QCOMPARE(QImageReader(out.filePath(files.first())).size(), QSize(20, 600));
        QCOMPARE(linesOf(out.filePath(files.at(1))),
                 (QStringList{"###Quorvex::ImgInfo", "VIEWING Xs          : \t2", "VIEWING Ys          : \t1",
                              "VIEWING Xe          : \t6", "VIEWING Ye          : \t4"}));
        // Only the picture is announced, not the bar or the information file.
        QCOMPARE(events(), QStringList{"SavedImage " + picture});
    }

    // A tag that would reach another folder and an empty name save nothing at all.
    void refusedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("num");
        QTest::newRow("parent folder") << "a.png"
                                       << "../x";
        QTest::newRow("slash") << "a.png"
                               << "s/x";
        QTest::newRow("backslash") << "a.png"
                                   << "s\\x";
        QTest::newRow("dots alone") << "a.png"
                                    << "..";
        // Built with QChar(0) because a C string literal would end at the NUL.
        QTest::newRow("NUL") << "a.png" << QString("1") + QChar(0) + "2";
        QTest::newRow("line break") << "a.png"
                                    << "1\n2";
        QTest::newRow("empty name") << ""
                                    << "";
        QTest::newRow("empty name with number") << ""
                                                << "3";
    }
    void refusedNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, num);
        Body b;
        load(b, small, smallDir);
        QTemporaryDir out;
        // The working folder is out/s, so a tag that climbed with "../" would land in out, which
        // the listing below checks.
        QVERIFY(QDir(out.path()).mkdir("s"));
        QVERIFY(QDir::setCurrent(out.filePath("s")));
        // An empty name is passed as it is, not joined with the folder, so the saver really
        // receives an empty string.
        const QString fname = name.isEmpty() ? name : out.filePath("s/" + name);
        if (num.isEmpty())
            b.saveImage(fname);
        else
            b.saveImageWNum(fname, num);
        QCOMPARE(filesIn(out.path()), QStringList{"s"});
        QVERIFY(filesIn(out.filePath("s")).isEmpty());
        QVERIFY(events().isEmpty());
        // Empty names are reported one way, refused tags another.
        QVERIFY(logged(name.isEmpty() ? "no file name" : "refused"));
    }

    // Every saver given no name leaves the working folder empty.
    void emptyNamesSaveNothing()
    {
        Body b;
        load(b, small, smallDir);
        QTemporaryDir out;
        QVERIFY(QDir::setCurrent(out.path()));
        // Called once before and once after switching to text, so both data formats are covered.
        b.saveData("");
        b.saveConfig()->setSaveAsText();
        b.saveData("");
        b.saveDataAsTiff("", 0);
        b.saveAllImages("");
        b.saveScreenAs("");
        b.saveImageInfo("");
        b.saveEachSpectrum("");
        b.savedXafsData("");
        // Relative writes would land in the working folder, so an empty listing shows no saver
        // wrote anywhere under a name derived from the empty one.
        QVERIFY(filesIn(out.path()).isEmpty());
        QVERIFY(events().isEmpty());
    }

    // Without a shown image the bar and the information file are written, but no picture is
    // announced.
    void imageWithoutImage()
    {
        Body b;
        QTemporaryDir out;
        b.saveImage(out.filePath("a"));
        // The bar and the information file do not depend on an image, while the picture does.
        QCOMPARE(filesIn(out.path()), (QStringList{"a-cBar.png", "a.info"}));
        QVERIFY(events().isEmpty());
    }

    // A folder that cannot be made (its parent is a regular file): no file, no event.
    void failedSaves()
    {
        Body b;
        load(b, small, smallDir);
        setViewWindow(b);
        QTemporaryDir out;
        QFile plain(out.filePath("plain"));
        // A regular file named "plain" means no folder can be made beneath it, so every path below
        // fails.
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        const QString blocked = out.filePath("plain/sub/");
        b.saveImage(blocked + "a.png");
        b.saveImageWNum(blocked + "a.png", "1");
        b.saveScreenAs(blocked + "s.png");
        b.saveData(blocked + "m.tif");
        b.saveEachSpectrum(blocked + "e.dat");
        // The listing still holds only the blocking file: no partial folder or file was left.
        QCOMPARE(filesIn(out.path()), QStringList{"plain"});
        QVERIFY(events().isEmpty());
    }

    // The image view with its overlays at the view's size, always as PNG.
    void screen()
    {
        Body b;
        load(b, small, smallDir);
        QTemporaryDir out;
        // A jpg name is asked for, but the file is written with a png suffix and PNG content.
        b.saveScreenAs(out.filePath("s.jpg"));
        QCOMPARE(filesIn(out.path()), QStringList{"s.png"});
        QImageReader r(out.filePath("s.png"));
        QCOMPARE(r.format(), QByteArray("png"));
        // The picture matches the widget's size, not the image's 8 x 8.
        QCOMPARE(r.size(), b.dispA->size());
        QVERIFY(!b.dispA->size().isEmpty());
        QCOMPARE(events(), QStringList{"SavedScreen " + out.filePath("s.png")});
    }

    // The spectrum view's save writes its files; the window announces the spectrum and
    // saves its screen under the view's base name.
    void fromTheSpectrumView()
    {
        Body b;
        load(b, small, smallDir);
        b.showXafsSpectrum(3, 4);
        QTemporaryDir out;
        // The spectrum file's full name is chosen by the view, so it is found by pattern instead
        // of being named here.
        b.cursorSpectrumView()->saveData(out.filePath("v.dat"));
        const QStringList spectra = QDir(out.path()).entryList({"*-T.dat"}, QDir::Files);
        QCOMPARE(spectra.size(), 1);
        const QStringList screens = QDir(out.path()).entryList({"*.png"}, QDir::Files);
        QCOMPARE(screens.size(), 1);
        // The spectrum is announced first, then the screen.
        QCOMPARE(events(), (QStringList{"SavedXafsData " + out.filePath(spectra.first()),
                                        "SavedScreen " + out.filePath(screens.first())}));
    }

    // The overload the automatic saving uses: one value per scan point.
    void mapAsTiff()
    {
        Body b;
        QTemporaryDir out;
        Analyzed2DRes map("m");
        AnalyzeCond c;
        // A 100 x 40 area in steps of 5 gives the 20 x 8 TIFF checked below.
        c.set(120, 64, 2, 2, QRectF(10, 20, 100, 40), 5, 5);
        map.setAnalyzeCond(c);
        map.setData(12, 22, 2, 2, 5);
        // The 5 set at (12, 22) reads back as 32767, half of 65535, in the first pixel; a pixel
        // with no data reads 0.
        b.saveDataAsTiff(out.filePath("m.tiff"), &map, true, true, 0, 10);
        const TiffReadBack t(out.filePath("m.tiff"));
        QVERIFY(t.ok);
        QCOMPARE(QSize(t.width, t.height), QSize(20, 8));
        QCOMPARE(t.bits, 16);
        QCOMPARE(int(t.at(0, 0)), 32767);
        QCOMPARE(int(t.at(1, 0)), 0);
        // A null map writes no file.
        b.saveDataAsTiff(out.filePath("n.tiff"), nullptr, true, true, 0, 10);
        QCOMPARE(filesIn(out.path()), QStringList{"m.tiff"});
        // This overload announces nothing, even for the file it did write.
        QVERIFY(events().isEmpty());
    }

    // Without a shown map neither the TIFF nor the text file is written, and nothing is
    // announced; the TIFF choice still saves the colour bar under the numbered name.
    void dataWithoutMap()
    {
        Body b;
        QTemporaryDir out;
        b.saveData(out.filePath("m.png"));
        // "m.png" becomes "m-0-cBar.png": the bar gets the number 0 before its suffix, and no TIFF
        // is written.
        QCOMPARE(filesIn(out.path()), QStringList{"m-0-cBar.png"});
        b.saveConfig()->setSaveAsText();
        b.saveData(out.filePath("t.txt"));
        QCOMPARE(filesIn(out.path()), QStringList{"m-0-cBar.png"});
        QVERIFY(events().isEmpty());
        // Each format logs why it wrote nothing.
        QVERIFY(logged("selected tiff") && logged("selected text"));
    }

    // The spectrum of every point of the selected area over the view bin: 160 points of 100
    // frames. Raw counts and absorption against the generator's samples; the shift column
    // against the energy-shift map.
    void eachSpectrum_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("numbers");
        // 203 columns are x, y, the energy shift and 100 pairs of energy and value; raw counts
        // have no shift column, giving 202.
        QTest::newRow("normalised") << "SaveAsNormalizedXAFS"
                                    << "# Quorvex Save Normalized Xafs Spectra 1.0" << 203;
        QTest::newRow("absorption") << "SaveAsRawXAFS"
                                    << "# Quorvex Save Raw Xafs Spectra 1.0" << 203;
        QTest::newRow("raw counts") << "SaveAsRaw"
                                    << "# Quorvex Save Raw Spectra 1.0" << 202;
    }
    void eachSpectrum()
    {
        QFETCH(QString, radio);
        QFETCH(QString, title);
        QFETCH(int, numbers);
        Body b;
        load(b, large, largeDir);
        // The radio button is found by its object name, as given in the row.
        b.findChild<QAbstractButton *>(radio)->setChecked(true);
        b.UseI0->setChecked(true);
        b.FluoType->setChecked(false);
        // Widths of 2 make a 5 x 5 box, and points are taken every 5 pixels.
        for (QLineEdit *e : {b.vHWidth_, b.vVWidth_, b.aHWidth_, b.aVWidth_})
            e->setText("2");
        // x 10 to 110 in steps of 5 gives 20 points, y 20 to 60 gives 8, 160 in all; the first
        // point is (12, 22).
        b.dispA->setSelectedArea(10, 20, 110, 60);
        Analyzed2DRes &m = b.energyShiftMap();
        AnalyzeCond mc;
        // The shift map covers the whole image in steps of 1, so energyShiftAt reads it at each
        // saved point.
        mc.set(120, 64, 0, 0, QRectF(0, 0, 120, 64), 1, 1);
        m.setAnalyzeCond(mc);
        // Only two points get a shift; the first line of data carries the 1.5.
        m.setData(12, 22, 0, 0, 1.5);
        m.setData(17, 27, 0, 0, -0.25);

        QTemporaryDir out;
        b.saveEachSpectrum(out.filePath("s.txt"));
        QCOMPARE(filesIn(out.path()), QStringList{"s.dat"});
        const QStringList lines = linesOf(out.filePath("s.dat"));
        // Seven header lines, then one line per point.
        QCOMPARE(lines.size(), 7 + 160);
        QCOMPARE(lines.at(0), title);
        QCOMPARE(lines.at(1), QString("# X-Range (x0, x1), steps : 10 110 20"));
        QCOMPARE(lines.at(2), QString("# Y-Range (y0, y1), steps : 20 60 8"));
        QCOMPARE(lines.at(3), QString("# Full Width, Height      : 120 64"));
        // The second point is 5 pixels to the right of the first.
        QVERIFY(lines.at(8).startsWith("17 22 "));
        const bool shifted = numbers == 203;
        int x = 12, y = 22;
        for (int i = 7; i < lines.size(); ++i) {
            const QStringList v = lines.at(i).split(' ');
            QCOMPARE(v.size(), numbers);
            QCOMPARE(v.at(0).toInt(), x);
            QCOMPARE(v.at(1).toInt(), y);
            if (shifted)
                QCOMPARE(v.at(2).toDouble(), b.energyShiftAt(x, y));
            const int first = shifted ? 3 : 2;
            for (int k = 0; k < 100; ++k)
                QCOMPARE(v.at(first + 2 * k).toDouble(), large.energy(k));
            // Only the first point is checked against the samples, at frames 0, 33, 66 and 99;
            // normalised values are not recomputed here.
            if (x == 12 && y == 22 && radio != "SaveAsNormalizedXAFS") {
                for (int k = 0; k < 100; k += 33) {
                    double s1 = 0, s0 = 0;
                    for (int dy = -2; dy <= 2; ++dy)
                        for (int dx = -2; dx <= 2; ++dx) {
                            s1 += large.i1Sample(x + dx, y + dy, k);
                            s0 += large.i0Sample(x + dx, y + dy, k);
                        }
                    // Absorption is ln(I0 sum / I1 sum) over the 5 x 5 box; raw counts are the I1
                    // sum alone.
                    const double expected = shifted ? std::log(s0 / s1) : s1;
                    const double got = v.at(first + 2 * k + 1).toDouble();
                    // A relative tolerance covers the rounding of values written as text.
                    QVERIFY2(std::abs(got - expected) <= 1e-5 * std::abs(expected),
                             qPrintable(QString("frame %1: %2, expected %3").arg(k).arg(got).arg(expected)));
                }
            }
            x += 5;
            // Scan order is x first: 12, 17 up to 107, then back to 12 on the next row 5 pixels
            // down.
            if (x >= 110) {
                x = 12;
                y += 5;
            }
        }
        // The third column is the first point's shift, or for raw counts the first energy.
        QCOMPARE(lines.at(7).split(' ').at(2), shifted ? QString("1.5") : QString("8880"));
        QVERIFY(events().isEmpty());
    }
    void eachSpectrumWithoutImage()
    {
        Body b;
        QTemporaryDir out;
        b.saveEachSpectrum(out.filePath("s.dat"));
        // With no image loaded, no spectrum file is written at all.
        QVERIFY(filesIn(out.path()).isEmpty());
    }

    // Flat and dark frames of the image size in the working folder; none before an image.
    void flatDark()
    {
        QTemporaryDir out;
        QVERIFY(QDir::setCurrent(out.path()));
        Body b;
        b.SaveFlatDark->click();
        // Before any image is loaded the button writes nothing and says so.
        QVERIFY(filesIn(out.path()).isEmpty());
        QVERIFY(logged("flat and dark files not written"));
        load(b, small, smallDir);
        b.SaveFlatDark->click();
        QCOMPARE(filesIn(out.path()), (QStringList{"dark.dat", "flat.dat"}));
        // Both .dat files are read back as TIFF.
        const TiffReadBack flat(out.filePath("flat.dat")), dark(out.filePath("dark.dat"));
        QVERIFY(flat.ok && dark.ok);
        QCOMPARE(QSize(flat.width, flat.height), QSize(8, 8));
        QCOMPARE(QSize(dark.width, dark.height), QSize(8, 8));
        // Flat is 1 and dark is 0 in all 64 pixels.
        QCOMPARE(flat.values, QVector<quint16>(64, 1));
        QCOMPARE(dark.values, QVector<quint16>(64, 0));
    }

    // The buttons of the main form reach the window and the save-data dialog, whose filters
    // follow the TIFF/text choice.
    void buttons()
    {
        Body b;
        b.SaveDataCfgB->click();
        QVERIFY(b.saveConfig()->isVisible());
        // The save-data dialog is found among the visible top-level widgets.
        auto shownDialogFilters = []() {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<_FileDialog *>(w); d && d->isVisible())
                    return d->nameFilters();
            return QStringList();
        };
        b.SaveData->click();
        // The filters follow the TIFF or text choice each time the dialog opens.
        QCOMPARE(shownDialogFilters(), (QStringList{"Tiff File (*.tif)", "Any Files (* *.*)"}));
        b.saveConfig()->setSaveAsText();
        b.SaveData->click();
        QCOMPARE(shownDialogFilters(), (QStringList{"Data File (*.dat)", "Any Files (* *.*)"}));

        // A name chosen in a dialog reaches its saver.
        auto dialogWith = [](const QString &filter) -> _FileDialog * {
            // Each dialog is found by a filter that only it offers.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<_FileDialog *>(w); d && d->nameFilters().contains(filter))
                    return d;
            return nullptr;
        };
        load(b, small, smallDir);
        setViewWindow(b);
        QTemporaryDir out;
        _FileDialog *image = dialogWith("Image File (*.png *.jpg)");
        _FileDialog *spectra = dialogWith("XAFS Spectra (*.dat)");
        QVERIFY(image && spectra);
        // Emitting fileSelected drives the saver as a choice in the dialog would.
        emit image->fileSelected(out.filePath("i.png"));
        b.saveConfig()->setSaveAsTiff();
        b.SaveData->click();
        emit dialogWith("Tiff File (*.tif)")->fileSelected(out.filePath("m.png"));
        emit spectra->fileSelected(out.filePath("s"));
        // "s" gets ".dat" added, and the TIFF save with no map shown leaves only its numbered bar.
        QCOMPARE(filesIn(out.path()),
                 (QStringList{"i-cBar.png", "i.info", "i.png", "m-0-cBar.png", "s.dat"}));
    }

    // The save-configuration commands set the window and complete with their own ids.
    void configCommands_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("id");
        QTest::newRow("show") << QStringList{"saveDataCfg_show_window"} << "SaveDataCfg"
                              << "visible" << 156;
        QTest::newRow("text") << QStringList{"saveDataCfg_save_as_text"} << "SaveAsTextData"
                              << "on" << 158;
        // Two commands: the second must undo the first, and done keeps only the last command's
        // ids.
        QTest::newRow("tiff") << QStringList{"saveDataCfg_save_as_text", "saveDataCfg_save_as_tiff"}
                              << "SaveAsTiff"
                              << "on" << 157;
        QTest::newRow("fixed off") << QStringList{"saveDataCfg_tiff_fix_scale 0"} << "TiffFixedScale"
                                   << "off" << 159;
        // Set off first so the row sees the change whatever an earlier row left on the shared
        // window.
        QTest::newRow("fixed on") << QStringList{"saveDataCfg_tiff_fix_scale 0",
                                                 "saveDataCfg_tiff_fix_scale 1"}
                                  << "TiffFixedScale"
                                  << "on" << 159;
        QTest::newRow("min") << QStringList{"saveDataCfg_tiff_scale_min -0.5"} << "TiffScaleMin"
                             << "-0.5" << 160;
        // The field shows the value with six significant digits.
        QTest::newRow("max") << QStringList{"saveDataCfg_tiff_scale_max 1234567"} << "TiffScaleMax"
                             << "1.23457e+06" << 161;
        // Text that is not a number leaves 0.
        QTest::newRow("max not a number") << QStringList{"saveDataCfg_tiff_scale_max x"} << "TiffScaleMax"
                                          << "0" << 161;
        QTest::newRow("as analysed") << QStringList{"saveDataCfg_tiff_as_analyzed 0"} << "TiffAsAnalyzed"
                                     << "off" << 162;
        QTest::newRow("ssv") << QStringList{"saveDataCfg_text_as_ssv"} << "DataSpaceSeparated"
                             << "on" << 164;
        QTest::newRow("csv") << QStringList{"saveDataCfg_text_as_ssv", "saveDataCfg_text_as_csv"}
                             << "DataCommaSeparated"
                             << "on" << 163;
        QTest::newRow("vals") << QStringList{"saveDataCfg_text_as_vals"} << "DataValValVal"
                              << "on" << 166;
        QTest::newRow("xyz") << QStringList{"saveDataCfg_text_as_vals", "saveDataCfg_text_as_xyz"}
                             << "DataXYVal"
                             << "on" << 165;
    }
    void configCommands()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, widget);
        QFETCH(QString, value);
        QFETCH(int, id);
        if (!shared)
            shared = new Body;
        Body &b = *shared;
        QList<int> done;
        for (const QString &l : lines)
            done = exec(b, l);
        QCOMPARE(done, QList<int>{id});
        SaveDataCfg *c = b.saveConfig();
        // The row may name the dialog itself rather than one of its children.
        QWidget *w = widget == c->objectName() ? c : c->findChild<QWidget *>(widget);
        QVERIFY2(w, qPrintable(widget));
        QString got;
        // Line edits are read as text, buttons as on or off, anything else by whether it is shown.
        if (auto *e = qobject_cast<QLineEdit *>(w))
            got = e->text();
        else if (auto *a = qobject_cast<QAbstractButton *>(w))
            got = a->isChecked() ? "on" : "off";
        else
            got = w->isVisible() ? "visible" : "hidden";
        QCOMPARE(got, value);
        // No command of the row logged an error.
        QVERIFY(!b.batchEditor()->BatchLogs->toPlainText().contains("Err:"));
    }

    // On a full disk every saver keeps the old files byte for byte, leaves nothing behind,
    // announces nothing and says "Can not write" for each of its files. The files a saver
    // writes are learnt first on a disk with room.
    void fullDisk_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("largeStack");
        QTest::addColumn<SaverRun>("run");
        // Savers that write to the working folder get the target folder made current first.
        auto inFolder = [](std::function<void(Body &)> f) {
            return SaverRun([f](Body &b, const QString &dir) {
                QDir::setCurrent(dir);
                f(b);
            });
        };
        const QList<std::tuple<const char *, bool, SaverRun>> savers = {
            {"save_image", false, [](Body &b, const QString &d) { b.saveImage(d + "/a.png"); }},
            {"save_image_w_num", false,
             [](Body &b, const QString &d) { b.saveImageWNum(d + "/a.png", "7"); }},
            {"save_all_images", false,
             [](Body &b, const QString &d) {
                 // The first reference is marked valid and in use, with both its maps filled, so
                 // there is something to save.
                 LCFReference *r = b.analysisPanel()->references().first();
                 r->XFS->valid = true;
                 r->XFS->Use->setChecked(true);
                 fillMap(*r->map(0));
                 fillMap(*r->map(1));
                 b.saveAllImages(d + "/l.png");
             }},
            {"save_data as TIFF", false,
             [](Body &b, const QString &d) {
                 fillMap(b.analysisPanel()->mapDEdge);
                 b.analysisPanel()->ShowDEdge->setChecked(true);
                 b.saveData(d + "/m.png");
             }},
            {"save_data as text", false,
             [](Body &b, const QString &d) {
                 fillMap(b.analysisPanel()->mapDEdge);
                 b.analysisPanel()->ShowDEdge->setChecked(true);
                 b.saveConfig()->setSaveAsText();
                 b.saveData(d + "/m.txt");
             }},
            {"save_spectra", false,
             [](Body &b, const QString &d) {
                 b.showXafsSpectrum(3, 4);
                 b.cursorSpectrumView()->saveData(d + "/v.dat");
             }},
            {"screen", false, [](Body &b, const QString &d) { b.saveScreenAs(d + "/s.png"); }},
            {"each spectrum", false, [](Body &b, const QString &d) { b.saveEachSpectrum(d + "/e.dat"); }},
            {"flat and dark", false, inFolder([](Body &b) { b.saveFlatDark(); })},
            {"dark check", false, inFolder([](Body &b) {
                 // Every pixel is dark; a listed point outside the image keeps every file
                 // non-empty (an empty file needs no room).
                 b.darkCheckPanel()->DarkTh->setText("0");
                 // A point outside the 8 x 8 image; cleared afterwards so later runs start without
                 // it.
                 GlobalErrPoints.points = {QPoint(50, 50)};
                 b.darkCheck();
                 GlobalErrPoints.points.clear();
             })},
            {"sum up", false, inFolder([](Body &b) {
                 Analyzed2DRes map("Sum Up Img");
                 // Frames 0 to 6 cover all six frames of the small stack.
                 b.doSumUp({{0, 6}}, map);
             })},
            {"feature-value maps", false, inFolder([](Body &) {
                 FVStatistics st;
                 st.add({0, 100, 100});
                 st.add({1, 100, 110});
                 FVView v;
                 v.setStatistics(&st);
                 v.updateMap();
             })},
            {"auto-save of a 2-D run", true,
             [](Body &b, const QString &d) {
                 Analyzer *a = b.analysisPanel();
                 // A 9 x 6 area with widths of 1 keeps the run on the large stack short.
                 b.dispA->setSelectedArea(10, 10, 9, 6);
                 b.aHWidth_->setText("1");
                 b.aVWidth_->setText("1");
                 a->Sel2DADEdgeA->setChecked(true); // the only analysis checked
                 a->set2DAAutoSave(true);
                 // The run's automatic save writes under the folder the row was given.
                 a->set2DABaseFolder(d);
                 QSignalSpy done(&b, &Body::finishBatchExec);
                 b.start2DAnalysis("s1");
                 // The run reports its end through finishBatchExec, waited for up to 30 seconds.
                 QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 30000);
             }},
        };
        for (const auto &[name, largeStack, run] : savers) {
            // Each saver is tried on two kinds of full disk.
            QTest::addRow("%s on tmpfs", name) << int(FullDisk::Tmpfs) << largeStack << run;
            QTest::addRow("%s over the size limit", name) << int(FullDisk::SizeLimit) << largeStack << run;
        }
    }
    void fullDisk()
    {
        QFETCH(int, kind);
        QFETCH(bool, largeStack);
        QFETCH(SaverRun, run);
        FullDisk disk{FullDisk::Kind(kind)};
        if (disk.path().isEmpty())
            QSKIP(qPrintable(disk.why()));
        QStringList files;
        {
            Body b;
            largeStack ? load(b, large, largeDir) : load(b, small, smallDir);
            setViewWindow(b);
            QTemporaryDir room;
            // The learning run writes into a throwaway folder with room.
            run(b, room.path());
            // Restored before listing, since inFolder savers changed the working folder.
            QDir::setCurrent(oldCwd);
            files = filesBelow(room.path());
            // A saver that wrote nothing would make the full-disk checks pass trivially.
            QVERIFY(!files.isEmpty());
        }
        for (const QString &f : files)
            QVERIFY(disk.put(f, "old " + f.toUtf8() + "\n"));
        Body b;
        // A fresh window with the same stack, so the saver aims at the same files.
        largeStack ? load(b, large, largeDir) : load(b, small, smallDir);
        setViewWindow(b);
        // Messages from the learning run and the load must not count.
        messages.clear();
        // Filled after the old files are in place, so nothing more fits.
        QVERIFY(disk.fill());
        run(b, disk.path());
        disk.release();
        QDir::setCurrent(oldCwd);
        // The same files and nothing else: no leftover partial or temporary files.
        QCOMPARE(filesBelow(disk.path()), files);
        for (const QString &f : files) {
            QCOMPARE(bytesOf(disk.filePath(f)), "old " + f.toUtf8() + "\n");
            // Each file's failure is reported with its full path followed by " : ".
            QVERIFY2(logged("Can not write " + disk.filePath(f) + " : "), qPrintable(f));
        }
        QCOMPARE(events(), QStringList());
    }

    // The saver commands complete with their own ids, written or not.
    void saverCommands()
    {
        Body b;
        load(b, small, smallDir);
        setViewWindow(b);
        QTemporaryDir out;
        const QString d = out.path() + "/";
        QCOMPARE(exec(b, "save_image " + d + "a.png"), QList<int>{64});
        QCOMPARE(exec(b, "save_image_w_num " + d + "a.png 3"), QList<int>{65});
        // A refused tag still completes with the command's id.
        QCOMPARE(exec(b, "save_image_w_num " + d + "a.png ../3"), QList<int>{65});
        QCOMPARE(exec(b, "save_all_images " + d + "m.png"), QList<int>{66});
        QCOMPARE(exec(b, "save_data " + d + "m.png"), QList<int>{67});
        QCOMPARE(exec(b, "save_data_as_tiff " + d + "m.tif"), QList<int>{68});
        // Only one set of a-3 files exists, since the "../3" tag was refused, and save_data with
        // no map shown leaves only its bar.
        QCOMPARE(filesIn(out.path()), (QStringList{"a-3-cBar.png", "a-3.info", "a-3.png", "a-cBar.png",
                                                   "a.info", "a.png", "m-0-cBar.png"}));
        QVERIFY(!b.batchEditor()->BatchLogs->toPlainText().contains("Err:"));
    }
};

QTEST_MAIN(TestBodySavers)
#include "tst_bodysavers.moc"
