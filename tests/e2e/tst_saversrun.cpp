#include "core/TextItems.h"
#include "support/EmpFixtures.h"
#include "support/ProgramRun.h"
#include "support/SyntheticStack.h"
#include "support/TestSupport.h"
#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

// The real program run headless from a batch that loads a stack, browses it, saves the
// visible image (plain and numbered), sets every save option, saves data and the cursor
// spectrum with its screen, and quits. Every file must be there and read back; a numbered
// tag that leaves the folder saves nothing; no command takes the error path.
class TestSaversRun : public QObject
{
    Q_OBJECT
    QString bin;

    static QStringList linesOf(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    static SyntheticStack::Params stackParams()
    {
        SyntheticStack::Params p;
        p.width = 32;
        p.height = 16;
        p.energyCount = 41;
        p.energyStep = 5;
        return p;
    }

    // I0 in use, 5 x 5 boxes, both stacks loaded.
    static QStringList loadLines(const SyntheticStack &stack)
    {
        return {"Use_I0 1", "set_band_w 2", "set_band_h 2",
                "load_I1_files_of_pattern NEW $DataRoot$/ " + stack.i1Wildcard(),
                "load_I0_files_of_pattern NEW $DataRoot$/ " + stack.i0Wildcard()};
    }

    // The program run headless on batch, written into dir, with data as its data folder; an
    // unwritable batch file gives an unfinished result.
    ProgramRun::Result runBatch(const QTemporaryDir &dir, const QString &data, const QByteArray &batch) const
    {
        if (!TestSupport::writeTextFile(dir.filePath("run.bat"), batch))
            return {};
        return ProgramRun::run(
            bin, {"-e", "-c", dir.filePath("none.cfg"), "-d", data, "-b", dir.filePath("run.bat"), "-x"},
            dir.path(), 120000);
    }

  private slots:
    void initTestCase()
    {
        bin = ProgramRun::programPath();
        if (bin.isEmpty())
            QSKIP("QUORVEX_BIN does not name the program");
    }

    void saveFromABatch()
    {
        QTemporaryDir dir;
        const QString data = dir.filePath("data"), out = dir.filePath("out");
        QVERIFY(QDir().mkpath(data) && QDir().mkpath(out));
        const SyntheticStack stack(stackParams());
        QVERIFY(stack.write(data));

        const QString o = "\"" + out + "/";
        QStringList lines = loadLines(stack);
        lines += QStringList{
            "seek_image 3",
            "select_region 4 2 20 12",
            "zoom_in",
            "move_position 10 6",
            "save_image " + o + "a\"",
            "save_image_w_num " + o + "a.png\" 7",
            "save_image_w_num " + o + "a.png\" ../evil",
            "saveDataCfg_show_window",
            "saveDataCfg_save_as_text",
            "saveDataCfg_text_as_ssv",
            "saveDataCfg_text_as_vals",
            "saveDataCfg_text_as_csv",
            "saveDataCfg_text_as_xyz",
            "saveDataCfg_save_as_tiff",
            "saveDataCfg_tiff_fix_scale 1",
            "saveDataCfg_tiff_scale_min 0",
            "saveDataCfg_tiff_scale_max 1234567",
            "saveDataCfg_tiff_as_analyzed 1",
            "save_data " + o + "m.png\"",
            "save_data_as_tiff " + o + "m.tif\"",
            "save_all_images " + o + "l.png\"",
            "save_spectra " + o + "p.dat\"",
            "quit",
        };
        const ProgramRun::Result r = runBatch(dir, data, lines.join('\n').toUtf8() + "\n");
        QVERIFY2(r.finished, qPrintable(r.output.right(3000)));
        // The refused tag and the two maps that were never made wrote nothing, and say so.
        QCOMPARE(r.exitCode, 1);
        const QString last = r.errors.trimmed().section('\n', -1);
        QVERIFY2(last == "Batch: 3 lines failed, the first: save_image_w_num " + o + "a.png\" ../evil",
                 qPrintable(last));
        // The executor writes this debug line for every command on its error path.
        QVERIFY2(!r.output.contains("cmd \""), qPrintable(r.output.right(3000)));

        const QStringList files = QDir(out).entryList(QDir::Files, QDir::Name);
        const QStringList expected = {"a-7-cBar.png", "a-7.info",         "a-7.png",
                                      "a-cBar.png",   "a.info",           "a.png",
                                      "m-0-cBar.png", "p-10-6-2x2-T.dat", "p-10-6-2x2.png"};
        for (const QString &f : expected)
            QVERIFY2(files.contains(f), qPrintable(f + " missing; written: " + files.join(' ')));
        QVERIFY2(QDir(dir.path()).entryList({"*evil*"}, QDir::Files).isEmpty(), "a refused tag wrote a file");
        QVERIFY(QDir(out).entryList({"*evil*"}, QDir::Files).isEmpty());

        // The zoomed view window is the selected area: pixels 4..20 x 2..12, both ends in.
        for (const char *f : {"a.png", "a-7.png"})
            QCOMPARE(QImageReader(out + "/" + QLatin1String(f)).size(), QSize(17, 11));
        QCOMPARE(QImageReader(out + "/a-cBar.png").size(), QSize(20, 600));
        QCOMPARE(QImageReader(out + "/m-0-cBar.png").size(), QSize(20, 600));
        QVERIFY(QImageReader(out + "/p-10-6-2x2.png").canRead());
        QCOMPARE(linesOf(out + "/a.info"),
                 (QStringList{"###Quorvex::ImgInfo", "VIEWING Xs          : \t4", "VIEWING Ys          : \t2",
                              "VIEWING Xe          : \t20", "VIEWING Ye          : \t12"}));
        QVERIFY(linesOf(out + "/p-10-6-2x2-T.dat").size() > stack.params().energyCount);

        for (const QString &event :
             {"SavedImage " + out + "/a.png", "SavedImage " + out + "/a-7.png",
              "SavedXafsData " + out + "/p-10-6-2x2-T.dat", "SavedScreen " + out + "/p-10-6-2x2.png"})
            QVERIFY2(r.output.contains("saved file announced : " + event), qPrintable(event));
        QVERIFY(!r.output.contains("SavedDataAsText"));
    }

    // A control character in a saver's file name, as a batch file holds it (a NUL byte
    // too), fails the line and writes nothing: not under the name, not under the name cut
    // at the NUL. The saver got the name whole: its message shows the character escaped.
    void controlCharacterInName_data()
    {
        QTest::addColumn<QString>("line"); // %1: the name, ending "a", a control character, "b"
        QTest::addColumn<QChar>("control");
        QTest::addColumn<QString>("written"); // start of the refused file's name
        const QChar nul(0), esc(0x1b), del(0x7f), soh(1), nextLine(0x85);
        QTest::newRow("save_image, NUL") << "save_image \"%1.png\"" << nul << "%1.png";
        QTest::newRow("save_image, unquoted SOH") << "save_image %1.png" << soh << "%1.png";
        QTest::newRow("save_image, C1 next line") << "save_image \"%1.png\"" << nextLine << "%1.png";
        QTest::newRow("save_image_w_num, escape") << "save_image_w_num \"%1.png\" 7" << esc << "%1-7.png";
        QTest::newRow("save_all_images, NUL") << "save_all_images \"%1.png\"" << nul << "%1.png";
        QTest::newRow("save_data as text, NUL") << "save_data \"%1.dat\"" << nul << "%1-0.dat";
        QTest::newRow("save_data as TIFF, DEL")
            << "saveDataCfg_save_as_tiff\nsave_data \"%1.tif\"" << del << "%1-0.tif";
        QTest::newRow("save_data_as_tiff, NUL") << "save_data_as_tiff \"%1.tif\"" << nul << "%1-0.tif";
        QTest::newRow("save_spectra, NUL") << "save_spectra \"%1.dat\"" << nul << "%1-10-6-2x2-T.dat";
        QTest::newRow("calib_save_map, NUL") << "calib_save_map \"%1.emp\"" << nul << "%1.emp";
    }
    void controlCharacterInName()
    {
        QFETCH(QString, line);
        QFETCH(QChar, control);
        QFETCH(QString, written);
        QTemporaryDir dir;
        const QString data = dir.filePath("data"), out = dir.filePath("out");
        QVERIFY(QDir().mkpath(data) && QDir().mkpath(out));
        const SyntheticStack stack(stackParams());
        QVERIFY(stack.write(data));
        EmpFixtures::Map m;
        m.width = stack.params().width;
        m.height = stack.params().height;
        QVERIFY(TestSupport::writeTextFile(data + "/shift.emp", EmpFixtures::text(m)));
        // A standard with its edge at 8979 eV, for the map's file.
        QByteArray standard;
        for (double e = 8900; e <= 9100; e += 2)
            standard += QByteArray::number(e) + " " +
                        QByteArray::number(0.3 + 1.2 * (0.5 + std::atan(e - 8979) / M_PI), 'g', 10) + "\n";
        QVERIFY(TestSupport::writeTextFile(data + "/std.dat", standard));

        const QString name = out + "/a" + control + "b";
        const QStringList saves = line.arg(name).split('\n');
        // Everything each saver needs is there: a map shown, a cursor spectrum, a shift map.
        QStringList lines = loadLines(stack);
        lines += QStringList{
            "select_region 4 2 20 12",
            "move_position 10 6",
            "analyzer_select_analysis_mode 5",
            "analyzer_sub_mode 0 1 0 0 0 0",
            "analyzer_exec_2da",
            "saveDataCfg_save_as_text",
            "calib_load_std \"" + data + "/std.dat\"",
            "calib_load_map \"" + data + "/shift.emp\"",
        };
        lines << saves << "quit";
        const QByteArray batch = lines.join('\n').toUtf8() + "\n";
        if (control == QChar(0))
            QVERIFY(batch.contains('\0'));
        const ProgramRun::Result r = runBatch(dir, data, batch);
        QVERIFY2(r.finished, qPrintable(r.output.right(3000)));
        QCOMPARE(r.exitCode, 1);
        const QString last = r.errors.trimmed().section('\n', -1);
        // The batch names a line as simplified: a C1 next line is white space there.
        QCOMPARE(last, "Batch: 1 line failed, the first: " + escapeControlChars(saves.last().simplified()));
        const QString refused = "Can not write " + escapeControlChars(written.arg(name)) +
                                " : the name holds a control character";
        QVERIFY2(r.output.contains(refused), qPrintable(refused + "\n" + r.output.right(3000)));
        const QStringList files =
            QDir(out).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        QVERIFY2(files.isEmpty(), qPrintable(files.join(' ')));
    }
};

QTEST_GUILESS_MAIN(TestSaversRun)
#include "tst_saversrun.moc"
