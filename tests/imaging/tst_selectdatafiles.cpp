/*
 * Exercises the file-selection panel SelectDataFiles: its one-row grid layout and widget settings,
 * the public slots the batch language reaches by name, the clamping getters for skip and cut
 * counts, exposure-time entry, the list of added files with its navigation and forwarded index,
 * the signals it relays from its dialogs, and the LoadRequest it builds for the TIFF loader. The
 * load test runs a LoadTiff on its own QThread and drives it through a queued signal, so the
 * request's settings and bad-pixel list are judged by what the loader delivers. Each test builds
 * its own panel, so the tests share no state.
 */
#include "core/ThreadHandOver.h"
#include "imaging/gui/EOFSetup.h"
#include "imaging/gui/SelectDataFiles.h"
#include "imaging/gui/SelectImgDialog.h"
#include "support/TestSupport.h"
#include "support/TiffFixtures.h"
#include <QThread>
#include <QtTest>

// The test object declares loadRequested itself so that a queued connection can carry a
// LoadRequest's fields to the loader the way a window signal would.
class TestSelectDataFiles : public QObject
{
    Q_OBJECT
  signals:
    // The parameters follow LoadTiff::loadTiffs in order and type, because the test connects the
    // two with pointer-to-member syntax, which checks that the arguments match at compile time.
    void loadRequested(QStringList files, bool ignoreLive, int skip, int cutFirst, int cutLast,
                       ErrPoints *errPs, EX_CMD_ID loadCmdId, LoadSnapshot snap, int generation);

  private slots:
    // Each row names a child widget, the column it must occupy on row 0 of the panel's grid, and
    // the text it must show when it has a text property; column 15 has no row here.
    void form_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("Select") << "Select" << 0 << "Data Select";
        QTest::newRow("LoadNewFiles") << "LoadNewFiles" << 1 << "New";
        QTest::newRow("AddFiles") << "AddFiles" << 2 << "Add";
        QTest::newRow("Clear") << "Clear" << 3 << "Clear";
        QTest::newRow("Selected") << "Selected" << 4 << "";
        QTest::newRow("label_2") << "label_2" << 5 << "Exp.";
        QTest::newRow("ExpTime") << "ExpTime" << 6 << "50";
        QTest::newRow("label_5") << "label_5" << 7 << "[ms]";
        QTest::newRow("label_3") << "label_3" << 8 << "Cut F.";
        QTest::newRow("CutFirst") << "CutFirst" << 9 << "0";
        QTest::newRow("SkipLabel") << "SkipLabel" << 10 << "Skip";
        QTest::newRow("Skip") << "Skip" << 11 << "1";
        QTest::newRow("label_4") << "label_4" << 12 << "Cut L.";
        QTest::newRow("CutLast") << "CutLast" << 13 << "0";
        QTest::newRow("Count") << "Count" << 14 << "0";
        QTest::newRow("line") << "line" << 16 << "";
        QTest::newRow("label") << "label" << 17 << "X ax.";
        QTest::newRow("EngOfFilesSetup") << "EngOfFilesSetup" << 18 << "Setup";
        QTest::newRow("line_2") << "line_2" << 19 << "";
        QTest::newRow("AdditionalSetup") << "AdditionalSetup" << 20 << "Add. Setup";
    }
    void form()
    {
        QFETCH(QString, name);
        QFETCH(int, column);
        QFETCH(QString, text);
        SelectDataFiles p;
        QWidget *w = p.findChild<QWidget *>(name);
        QVERIFY(w);
        auto *grid = qobject_cast<QGridLayout *>(p.layout());
        QVERIFY(grid);
        int row = -1, col = -1, rs = 0, cs = 0;
        // Only the cell is checked, and every widget must report row 0, so the whole panel is a
        // single grid row.
        grid->getItemPosition(grid->indexOf(w), &row, &col, &rs, &cs);
        QCOMPARE(row, 0);
        QCOMPARE(col, column);
        // Widgets without a text property, such as the lines and the combo box, give an invalid
        // QVariant and skip the text check.
        const QVariant t = w->property("text");
        if (t.isValid())
            QCOMPARE(t.toString(), text);
    }

    // Checks settings the layout test does not reach: the title, the default load mode, a tooltip
    // shared by the three exposure widgets, fixed widths, and how the two setups are owned.
    void formDetails()
    {
        SelectDataFiles p;
        QCOMPARE(p.windowTitle(), QStringLiteral("SelectDataFiles"));
        QVERIFY(p.LoadNewFiles->isChecked());
        const QString tip =
            QStringLiteral("<html><head/><body><p>The exporsure eime is used when the time is not "
                           "recorded in image file.</p></body></html>");
        QCOMPARE(p.label_2->toolTip(), tip);
        QCOMPARE(p.ExpTime->toolTip(), tip);
        QCOMPARE(p.label_5->toolTip(), tip);
        QCOMPARE(p.ExpTime->maximumWidth(), 40);
        QCOMPARE(p.Clear->maximumWidth(), 50);
        // The cut and skip fields are exactly 40 px wide, not merely capped.
        for (QLineEdit *e : {p.CutFirst, p.Skip, p.CutLast}) {
            QCOMPARE(e->minimumWidth(), 40);
            QCOMPARE(e->maximumWidth(), 40);
        }
        QVERIFY(p.CutLast->alignment() & Qt::AlignRight);
        // The file dialog must let the user pick several existing files at once.
        QCOMPARE(p.dialog->fileMode(), QFileDialog::ExistingFiles);
        // Neither setup has a parent, so neither is a child widget of the panel; eofSetup is
        // reached through a pointer, addSetup is a member held by value.
        QVERIFY(!p.eofSetup->parent());
        QVERIFY(!p.addSetup.parent());
        // New and Add act as exclusive choices: checking Add unchecks New.
        p.AddFiles->setChecked(true);
        QVERIFY(!p.LoadNewFiles->isChecked());
    }

    // The batch language calls these by name.
    void batchSlots_data()
    {
        // Each row is a normalized slot signature as QMetaObject::indexOfSlot expects it, with no
        // spaces and types spelled as declared.
        QTest::addColumn<QByteArray>("signature");
        for (const char *s : {"setCutF(int)",
                              "setCutL(int)",
                              "setSkip(int)",
                              "setDispUnit(int)",
                              "setEngByName(bool)",
                              "setEngByCalc(bool)",
                              "setEvenInEng(bool)",
                              "setEvenInDeg(bool)",
                              "setEngByNameRegExp(QString)",
                              "setEngByNameFactor(double)",
                              "setEngCalcStart(double)",
                              "setEngCalcDelta(double)",
                              "setEngCalcEnd(double)",
                              "setEngCalcNum(int)",
                              "setEngByRef(QString)",
                              "setShowLatest(bool)",
                              "setExpTimeMS(double,bool)",
                              "darkArea(QRectF)",
                              "clearFiles()",
                              "prev()",
                              "next()",
                              "select(int)"})
            QTest::newRow(s) << QByteArray(s);
    }
    void batchSlots()
    {
        QFETCH(QByteArray, signature);
        // indexOfSlot gives -1 when no slot has this exact signature, so a renamed slot or a
        // changed parameter type fails here.
        const int i = SelectDataFiles::staticMetaObject.indexOfSlot(signature.constData());
        QVERIFY(i >= 0);
        // A slot that exists but is protected or private is refused as well, since the batch
        // language needs public access.
        QCOMPARE(SelectDataFiles::staticMetaObject.method(i).access(), QMetaMethod::Public);
    }

    // Each text goes into all three fields. Anything but a positive whole number reads back as
    // skip 1 and cut 0, including empty, zero, negative, fractional and non-numeric text; "4"
    // comes back unchanged from all three getters.
    void clampedGetters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("skip");
        QTest::addColumn<int>("cut");
        QTest::newRow("empty") << "" << 1 << 0;
        QTest::newRow("zero") << "0" << 1 << 0;
        QTest::newRow("negative") << "-3" << 1 << 0;
        QTest::newRow("fraction") << "2.5" << 1 << 0;
        QTest::newRow("text") << "abc" << 1 << 0;
        QTest::newRow("whole") << "4" << 4 << 4;
    }
    void clampedGetters()
    {
        QFETCH(QString, text);
        QFETCH(int, skip);
        QFETCH(int, cut);
        SelectDataFiles p;
        p.Skip->setText(text);
        p.CutFirst->setText(text);
        p.CutLast->setText(text);
        QCOMPARE(p.skip(), skip);
        QCOMPARE(p.cutFirst(), cut);
        QCOMPARE(p.cutLast(), cut);
        // The setters write what they are given; only the getters clamp.
        p.setSkip(-3);
        QCOMPARE(p.Skip->text(), QStringLiteral("-3"));
        QCOMPARE(p.skip(), 1);
    }

    // The field starts at 50 ms and text that does not parse reads as 0. The bool of setExpTimeMS
    // chooses the field colour, white for true and light red for false, while the value is written
    // either way.
    void exposureTime()
    {
        SelectDataFiles p;
        QCOMPARE(p.expTimeMS(), 50.0);
        p.ExpTime->setText(QStringLiteral("abc"));
        QCOMPARE(p.expTimeMS(), 0.0);
        p.setExpTimeMS(100, true);
        QCOMPARE(p.ExpTime->text(), QStringLiteral("100"));
        QCOMPARE(p.ExpTime->styleSheet(), QStringLiteral("background-color: rgb(255, 255, 255);"));
        // 0.125 shows that the written value is not rounded to whole milliseconds.
        p.setExpTimeMS(0.125, false);
        QCOMPARE(p.ExpTime->text(), QStringLiteral("0.125"));
        QCOMPARE(p.ExpTime->styleSheet(), QStringLiteral("background-color: rgb(255, 192, 192);"));
        QCOMPARE(p.expTimeMS(), 0.125);
    }

    // Energy by calculation is switched on first, so each added file gets its energy from its
    // number and the total count.
    void filesAndNavigation()
    {
        SelectDataFiles p;
        p.setEngByCalc(true);
        QSignalSpy forwarded(&p, &SelectDataFiles::currentIndexChanged);
        // File 0 of 1001 gets the start energy of the fresh setup, 8000, and the first added file
        // becomes current, which forwards one currentIndexChanged.
        const double e0 = p.addFile(QStringLiteral("/d/a.tif"), 0, 1001);
        QCOMPARE(e0, 8000.0);
        QCOMPARE(p.Selected->currentIndex(), 0);
        QCOMPARE(forwarded.count(), 1);
        const double e500 = p.addFile(QStringLiteral("/d/b.tif"), 500, 1001);
        // The stored energy matches what the energy setup computes for the same name, number and
        // count.
        QCOMPARE(e500, p.eofSetup->energyOfFile(QStringLiteral("/d/b.tif"), 500, 1001));
        QVERIFY(qAbs(e500 - 8469.7438) < 1e-3);
        p.addFile(QStringLiteral("/d/c.tif"), 1000, 1001);
        QCOMPARE(p.Count->text(), QStringLiteral("3"));
        // Each combo entry keeps the file path as its text and the file's energy as its item data.
        QCOMPARE(p.Selected->itemData(1).toDouble(), e500);
        QCOMPARE(p.Selected->itemText(1), QStringLiteral("/d/b.tif"));

        // prev at the first entry and next at the last leave the index where it is; select ignores
        // indices outside 0 .. count − 1, here -1 and 3.
        p.prev();
        QCOMPARE(p.Selected->currentIndex(), 0);
        p.next();
        p.next();
        p.next();
        QCOMPARE(p.Selected->currentIndex(), 2);
        p.select(-1);
        p.select(3);
        QCOMPARE(p.Selected->currentIndex(), 2);
        p.select(1);
        QCOMPARE(p.Selected->currentIndex(), 1);
        // The last forwarded signal carries the new index as its first argument.
        QCOMPARE(forwarded.last().at(0).toInt(), 1);

        // Without "Show Latest" nothing is forwarded, a user's choice neither.
        p.setShowLatest(false);
        const int before = forwarded.count();
        p.Selected->setCurrentIndex(0);
        // Clearing empties the list, resets Count to 0 and leaves no current entry, yet forwards
        // nothing while Show Latest is off.
        p.clearFiles();
        QCOMPARE(forwarded.count(), before);
        QCOMPARE(p.Count->text(), QStringLiteral("0"));
        QCOMPARE(p.Selected->currentIndex(), -1);

        p.setShowLatest(true);
        p.addFile(QStringLiteral("/d/a.tif"), 0, 1);
        p.clearFiles();
        // With Show Latest back on, clearing forwards -1, the index of an empty combo box.
        QCOMPARE(forwarded.last().at(0).toInt(), -1);
    }

    // The dialog's filesSelected is re-emitted with a second argument that is true while New is
    // checked and false once Add is chosen.
    void relayedSignals()
    {
        SelectDataFiles p;
        QSignalSpy files(&p, &SelectDataFiles::filesSelected);
        QSignalSpy cleared(&p, &SelectDataFiles::clear);
        QSignalSpy setDA(&p, &SelectDataFiles::setDarkArea);
        QSignalSpy updDA(&p, &SelectDataFiles::updateDarkArea);
        QSignalSpy clrDA(&p, &SelectDataFiles::clearDarkArea);
        const QStringList names{QStringLiteral("/d/a.tif"), QStringLiteral("/d/b.tif")};
        emit p.dialog->filesSelected(names);
        p.AddFiles->setChecked(true);
        emit p.dialog->filesSelected(names);
        QCOMPARE(files.count(), 2);
        QCOMPARE(files.at(0).at(0).toStringList(), names);
        QCOMPARE(files.at(0).at(1).toBool(), true);
        QCOMPARE(files.at(1).at(1).toBool(), false);
        // Each click is counted once on its matching panel signal, so each button is wired to
        // exactly one relay.
        QTest::mouseClick(p.Clear, Qt::LeftButton);
        QTest::mouseClick(p.addSetup.SetDA, Qt::LeftButton);
        QTest::mouseClick(p.addSetup.UpDateDA, Qt::LeftButton);
        QTest::mouseClick(p.addSetup.ClearDA, Qt::LeftButton);
        QCOMPARE(cleared.count(), 1);
        QCOMPARE(setDA.count(), 1);
        QCOMPARE(updDA.count(), 1);
        QCOMPARE(clrDA.count(), 1);
        // The shown dark area truncates both corners: (10.7, 20.2) becomes (10,20), and the far
        // corner 10.7 + 5.5 = 16.2, 20.2 + 3.9 = 24.1 becomes (16,24).
        p.darkArea(QRectF(10.7, 20.2, 5.5, 3.9));
        QCOMPARE(p.addSetup.DarkArea->text(), QStringLiteral("(10,20)-(16,24)"));
    }

    // A request carries the panel's settings and a copy of its bad-pixel list: switching or
    // replacing the list after the request leaves that load as it was asked for.
    void loadRequestReachesLoader()
    {
        // Six 4 x 3 frames of uniform level 10 + k with one bad pixel each, so a repaired (1,1)
        // reads back as 10 + k.
        QTemporaryDir dir;
        QStringList files;
        for (int k = 0; k < 6; ++k) {
            QVector<quint16> px(12, quint16(10 + k));
            px[5] = 1000; // (1, 1) of a 4 x 3 frame is a bad pixel
            files << dir.filePath(QStringLiteral("f%1.tif").arg(k));
            QVERIFY(TiffFixtures::writeTiff(files.last(), TiffFixtures::TiffLayout(), px));
        }
        const QString bad = dir.filePath(QStringLiteral("bad.dat"));
        const QString none = dir.filePath(QStringLiteral("none.dat"));
        // bad.dat lists pixel (1,1) for a 4 x 3 detector; none.dat has the size line and no points
        // and replaces the list after the request.
        QVERIFY(TestSupport::writeTextFile(bad, "# Size 4 3\n1 1\n"));
        QVERIFY(TestSupport::writeTextFile(none, "# Size 4 3\n"));

        SelectDataFiles p;
        p.setSkip(2);
        p.setCutF(1);
        p.setCutL(1);
        // Emitting the dialog's fileSelected loads the list as a user's pick would, puts it into
        // use and shows its path.
        emit p.addSetup.dialog.fileSelected(bad);
        QVERIFY(p.addSetup.errPoints.inUse);
        QCOMPARE(p.addSetup.ErrPsFile->text(), bad);
        const bool globalWas = GlobalErrPoints.inUse;
        GlobalErrPoints.inUse = true; // TIFF frames are repaired while the global switch is on
        // The global switch is restored straight after the request, so the repaired values checked
        // below can only come from what the request captured here.
        LoadRequest r = p.loadRequest(files, EX_CMD_ID(4));
        GlobalErrPoints.inUse = globalWas;
        // Replacing the list and switching it off after the request must not reach the load that
        // is already asked for.
        emit p.addSetup.dialog.fileSelected(none);
        p.addSetup.UseErrPs->setChecked(false);
        QVERIFY(p.addSetup.errPoints.points.isEmpty());

        QCOMPARE(r.skip, 2);
        QCOMPARE(r.cutFirst, 1);
        QCOMPARE(r.cutLast, 1);
        QVERIFY(r.ignoreLive);
        // errPs is the panel's own list object, now empty, so the repair seen below comes from the
        // copy in r.snapshot.
        QCOMPARE(r.errPs, &p.addSetup.errPoints);

        QThread thread;
        auto *loader = new LoadTiff;
        // The loader lives on its own thread; its signals reach the lambdas below through queued
        // connections, since this object stays on the test thread.
        loader->moveToThread(&thread);
        thread.start();
        QList<QPair<int, double>> got; // (file number, repaired pixel)
        QList<int> totals;
        int finished = 0;
        // Each delivered frame is recorded as its file number and its value at the bad pixel, then
        // deleted: the receiver owns every TiffData it gets.
        connect(loader, &LoadTiff::loaded, this, [&](TiffData *d, int fNo, int total, int) {
            got.append({fNo, d->value(1, 1)});
            totals.append(total);
            delete d;
        });
        connect(loader, &LoadTiff::finishLoadFiles, this, [&](EX_CMD_ID id) {
            QCOMPARE(int(id), 4);
            ++finished;
        });
        // Queued to the loader's thread by a signal, as the main window does.
        connect(this, &TestSelectDataFiles::loadRequested, loader, &LoadTiff::loadTiffs,
                Qt::QueuedConnection);
        emit loadRequested(r.files, r.ignoreLive, r.skip, r.cutFirst, r.cutLast, r.errPs, r.loadCmdId,
                           r.snapshot, loader->generation());
        // QTRY_COMPARE runs the event loop until the count matches or the timeout passes, which
        // lets the queued results arrive on this thread.
        QTRY_COMPARE(finished, 1);
        // The thread is stopped and joined before the loader is deleted, so the loader is never
        // destroyed while its thread could still run it.
        thread.quit();
        thread.wait();
        ThreadHandOver::afterWait(&thread);
        delete loader;
        // Cut first 1 and cut last 1 leave files 1..4 of the 6; skip 2 keeps every second of them,
        // 1 and 3, whose repaired pixels read 11 and 13. The reported total stays 6, the number of
        // files asked for.
        QCOMPARE(got.size(), 2);
        QCOMPARE(got.at(0), qMakePair(1, 11.0));
        QCOMPARE(got.at(1), qMakePair(3, 13.0));
        QCOMPARE(totals, (QList<int>{6, 6}));
    }

    // Drives the energy setup through the panel's batch slots and reads the results off the
    // setup's widgets.
    void energySetters()
    {
        SelectDataFiles p;
        EOFSetup *s = p.eofSetup;
        p.setDispUnit(1);
        QCOMPARE(s->DisplayUnit->currentIndex(), 1);
        // An index past the unit list is ignored, while -1 at the end clears the choice.
        p.setDispUnit(3);
        QCOMPARE(s->DisplayUnit->currentIndex(), 1);
        p.setEngByCalc(true);
        QVERIFY(s->FromFileNum->isChecked());
        p.setEngByName(true);
        QVERIFY(s->FromFileName->isChecked());
        p.setEngByName(false); // a chosen rule stays chosen
        QVERIFY(s->FromFileName->isChecked());
        p.setEvenInEng(true);
        QVERIFY(s->EvenInEnergy->isChecked());
        p.setEvenInDeg(true);
        QVERIFY(s->EvenInAngle->isChecked());

        const int patterns = s->PatternList->count();
        // A new pattern is written and resets the factor to 1, but it is not added to the pattern
        // list.
        p.setEngByNameRegExp(QStringLiteral("\\d\\dKeV"));
        QCOMPARE(s->Pattern->text(), QStringLiteral("\\d\\dKeV"));
        QCOMPARE(s->Factor->text(), QStringLiteral("1"));
        QCOMPARE(s->PatternList->count(), patterns);
        p.setEngByNameFactor(1000);
        QCOMPARE(s->Factor->text(), QStringLiteral("1000"));

        // Start, end, delta and count stay tied as end = start + delta × count: 9500 − 8000 gives
        // delta 1.5, so the count is 1000 at that point; a new start keeps delta and count and
        // moves the end to 8100 + 1500 = 9600; count 200 gives 1500 / 200 = 7.5; delta 1 over 200
        // steps puts the end at 8300.
        p.setEngCalcStart(8000);
        p.setEngCalcEnd(9500);
        QCOMPARE(s->Delta->text(), QStringLiteral("1.5"));
        p.setEngCalcStart(8100);
        QCOMPARE(s->End->text(), QStringLiteral("9600"));
        p.setEngCalcNum(200);
        QCOMPARE(s->Delta->text(), QStringLiteral("7.5"));
        p.setEngCalcDelta(1);
        QCOMPARE(s->End->text(), QStringLiteral("8300"));

        p.setDispUnit(-1);
        QCOMPARE(s->DisplayUnit->currentIndex(), -1);
    }
};

// QTEST_MAIN builds a QApplication, which the panel needs because it is a widget.
QTEST_MAIN(TestSelectDataFiles)
#include "tst_selectdatafiles.moc"
