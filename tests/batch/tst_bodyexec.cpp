/*
 * Drives the main window's command executor directly through its execCmdSlot slot, one batch line
 * per call, and checks what each line leaves in the data-file panels, the window's widgets, the
 * batch log, the image view, the colour bar, the statistics window and the loaded stacks. Each
 * test function gets a fresh Body and deletes it afterwards, while the globals are set up once for
 * the whole run. exec collects the finishBatchExec ids emitted during a synchronous call, and
 * execAndWait also collects ids that arrive later. find and valueOf turn a panel name and a widget
 * name into a string that can be compared. Data rows list lines that run in order and give the
 * single id the last of them must complete with.
 */
#include "batch/gui/BatchCtrl.h"
#include "core/Globals.h"
#include "imaging/gui/EOFSetup.h"
#include "imaging/gui/SelectDataFiles.h"
#include "mainwindow/Body.h"
#include "support/SyntheticStack.h"
#include "views/XafsView.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

// The command executor of the main window driven line by line: what each command writes
// into the panels and the window, and that it reports done exactly once with the right id.
class TestBodyExec : public QObject
{
    Q_OBJECT
    Body *body = nullptr;

    // Runs one line as the dispatcher hands it over; returns the completions it emitted.
    QList<int> exec(const QString &line, bool inRem = false)
    {
        // The spy has to exist before the call. With a direct connection the slot runs inside
        // invokeMethod, so any completion it emits at once is recorded, and nothing emitted after
        // this helper returns is seen.
        QSignalSpy spy(body, &Body::finishBatchExec);
        // invokeMethod returns false when no invokable execCmdSlot matches this name and the
        // (CmdLine, bool) arguments. In that case ids stays empty and the caller's exact
        // comparison fails.
        const bool ok = QMetaObject::invokeMethod(body, "execCmdSlot", Qt::DirectConnection,
                                                  Q_ARG(CmdLine, CmdLine(line)), Q_ARG(bool, inRem));
        if (!ok)
            qWarning() << "execCmdSlot not invoked";
        QList<int> ids;
        // Each spy entry is the argument list of one emission, and its first argument is the
        // command id. A line that completes twice gives a two-element list, which the exact
        // comparisons reject.
        for (const QList<QVariant> &args : spy)
            ids << args.at(0).toInt();
        return ids;
    }

    // Runs a line whose completion may come later; waits for the first one and a little
    // longer, so a second completion would show.
    QList<int> execAndWait(const QString &line)
    {
        QSignalSpy spy(body, &Body::finishBatchExec);
        QMetaObject::invokeMethod(body, "execCmdSlot", Qt::DirectConnection, Q_ARG(CmdLine, CmdLine(line)),
                                  Q_ARG(bool, false));
        // A completion emitted during the direct call already sits in the spy. Otherwise wait
        // returns at the first emission or after 20 seconds.
        if (spy.isEmpty())
            spy.wait(20000);
        // The extra 100 ms gives a second, late completion time to reach the spy before it is
        // read, so a duplicate would show in the returned list.
        QTest::qWait(100);
        QList<int> ids;
        for (const QList<QVariant> &args : spy)
            ids << args.at(0).toInt();
        return ids;
    }

    // A small generated stack: 6 energies of 8 x 8 frames.
    static SyntheticStack smallStack()
    {
        // The stack is kept tiny so that loads finish fast, and 6 energies are enough for the
        // two-file rows that index files 0 and 1.
        SyntheticStack::Params p;
        // The chained assignment sets the frame size and the block size all to 8.
        p.width = p.height = p.blockWidth = p.blockHeight = 8;
        p.energyCount = 6;
        p.energyStep = 10;
        p.edgeEnergy = 8925;
        return SyntheticStack(p);
    }

    // Error lines in this log begin with "Err:", which several tests check for, and the errorPath
    // rows compare the whole text.
    QString log() const { return body->batchEditor()->BatchLogs->toPlainText(); }

    // Text of a line edit, checked state of a button, index of a combo box.
    static QString valueOf(QWidget *w)
    {
        // Any type other than these three yields "?". A widget of an unexpected class therefore
        // fails the comparison instead of matching by chance.
        if (auto *e = qobject_cast<QLineEdit *>(w))
            return e->text();
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            return b->isChecked() ? "on" : "off";
        if (auto *c = qobject_cast<QComboBox *>(w))
            return QString::number(c->currentIndex());
        return "?";
    }
    QWidget *find(const QString &panel, const QString &name) const
    {
        // An empty panel name searches the whole window by object name and returns the first
        // match.
        if (panel.isEmpty())
            return body->findChild<QWidget *>(name);
        auto *p = body->findChild<SelectDataFiles *>(panel);
        if (!p)
            return nullptr;
        // Each root is first compared by its own name, because findChild only searches descendants
        // and would miss the root itself. The roots are the panel, its eofSetup widget and its
        // addSetup member, tried in that order.
        for (QWidget *root : {static_cast<QWidget *>(p), static_cast<QWidget *>(p->eofSetup),
                              static_cast<QWidget *>(&p->addSetup)}) {
            if (root->objectName() == name)
                return root;
            if (QWidget *w = root->findChild<QWidget *>(name))
                return w;
        }
        return nullptr;
    }

  private slots:
    // initGlobals runs once, before any Body is built.
    void initTestCase() { initGlobals(); }
    // A fresh Body per test function keeps widget values set by one data row from reaching the
    // next.
    void init() { body = new Body; }
    void cleanup()
    {
        delete body;
        body = nullptr;
    }

    // Each command writes its field and completes at once with its own id. The lines run
    // in order; the last one decides the value.
    void fields_data()
    {
        // Columns: the command lines to run, the panel object name (empty for the main window),
        // the widget object name, its expected valueOf string, and the id the last line must
        // complete with.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("panel"); // empty: the main window
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("id");
        const QString i1 = "SelectI1Files", i0 = "SelectI0Files";
        // Argument kinds.
        QTest::newRow("integer: bad text is 0") << QStringList{"cut_f_i1 abc"} << i1 << "CutFirst"
                                                << "0" << 10;
        QTest::newRow("integer: no bound here") << QStringList{"skip_i0 -3"} << i0 << "Skip"
                                                << "-3" << 13;
        // 2.5 is not an integer, so set_band_w writes 0 to aHWidth_ and still completes.
        QTest::newRow("integer: fraction is 0") << QStringList{"set_band_w 2.5"} << ""
                                                << "aHWidth_"
                                                << "0" << 52;
        QTest::newRow("switch: 1") << QStringList{"Use_I0 1"} << ""
                                   << "UseI0"
                                   << "on" << 8;
        // The switch rows together fix the rule. The argument is read as a number, so 01 counts as
        // on, while true or a missing argument turns the switch off.
        QTest::newRow("switch: 01 is on") << QStringList{"set_fluo_type 01"} << ""
                                          << "FluoType"
                                          << "on" << 41;
        // Use_I0 1 runs first, so a switch that merely started off could not make the off rows
        // pass.
        QTest::newRow("switch: true is off") << QStringList{"Use_I0 1", "Use_I0 true"} << ""
                                             << "UseI0"
                                             << "off" << 8;
        QTest::newRow("switch: missing is off") << QStringList{"Use_I0 1", "Use_I0"} << ""
                                                << "UseI0"
                                                << "off" << 8;
        QTest::newRow("extra arguments ignored") << QStringList{"Use_I0 1 2 3"} << ""
                                                 << "UseI0"
                                                 << "on" << 8;
        QTest::newRow("word in any case") << QStringList{"USE_i0 1"} << ""
                                          << "UseI0"
                                          << "on" << 8;
        // The quotes group "7 112" into one argument, and the field keeps the inner blank.
        QTest::newRow("text kept as written") << QStringList{"Suggesting_Edge_eV \"7 112\""} << ""
                                              << "SuggestingEeV"
                                              << "7 112" << 45;
        // Data-file panels.
        QTest::newRow("cut l i0") << QStringList{"cut_l_i0 4"} << i0 << "CutLast"
                                  << "4" << 11;
        QTest::newRow("cut l i1") << QStringList{"cut_l_i1 5"} << i1 << "CutLast"
                                  << "5" << 12;
        QTest::newRow("cut f i0") << QStringList{"cut_f_i0 2"} << i0 << "CutFirst"
                                  << "2" << 9;
        QTest::newRow("skip i1") << QStringList{"skip_i1 3"} << i1 << "Skip"
                                 << "3" << 14;
        // The energy_pattern and eng_by_name_reg_exp words write the same Pattern field under
        // different ids.
        QTest::newRow("pattern i1") << QStringList{"set_i1_energy_pattern ([0-9]+)"} << i1 << "Pattern"
                                    << "([0-9]+)" << 2;
        QTest::newRow("pattern i0") << QStringList{"set_i0_energy_pattern x(.*)"} << i0 << "Pattern"
                                    << "x(.*)" << 3;
        QTest::newRow("reg exp i1, same field") << QStringList{"eng_by_name_reg_exp_i1 y"} << i1 << "Pattern"
                                                << "y" << 20;
        QTest::newRow("reg exp i0, same field") << QStringList{"eng_by_name_reg_exp_i0 z"} << i0 << "Pattern"
                                                << "z" << 19;
        QTest::newRow("show latest i1") << QStringList{"show_latest_i1 0"} << i1 << "ShowLatest"
                                        << "off" << 16;
        QTest::newRow("show latest i0")
            << QStringList{"show_latest_i0 0", "show_latest_i0 1"} << i0 << "ShowLatest"
            << "on" << 15;
        QTest::newRow("by calc i1") << QStringList{"eng_by_calc_i1 1"} << i1 << "FromFileNum"
                                    << "on" << 24;
        // eng_by_calc_i1 1 runs first, so FromFileName being on shows that the argument-free
        // eng_by_name_i1 switched it back.
        QTest::newRow("by name i1") << QStringList{"eng_by_calc_i1 1", "eng_by_name_i1"} << i1
                                    << "FromFileName"
                                    << "on" << 18;
        QTest::newRow("by name i0") << QStringList{"eng_by_calc_i0 1", "eng_by_name_i0"} << i0
                                    << "FromFileName"
                                    << "on" << 17;
        QTest::newRow("factor i1") << QStringList{"eng_by_name_factor_i1 0.001"} << i1 << "Factor"
                                   << "0.001" << 22;
        // 2.5e1 is read as a number and written back as 25, whatever the system locale's decimal
        // sign.
        QTest::newRow("factor i0, locale-free")
            << QStringList{"eng_by_name_factor_i0 2.5e1"} << i0 << "Factor"
            << "25" << 21;
        QTest::newRow("calc start") << QStringList{"eng_calc_base_i1 8000.5"} << i1 << "Start"
                                    << "8000.5" << 26;
        QTest::newRow("calc start i0") << QStringList{"eng_calc_base_i0 7000"} << i0 << "Start"
                                       << "7000" << 25;
        QTest::newRow("calc delta") << QStringList{"eng_calc_delta_i1 2"} << i1 << "Delta"
                                    << "2" << 28;
        QTest::newRow("calc delta i0") << QStringList{"eng_calc_delta_i0 3"} << i0 << "Delta"
                                       << "3" << 27;
        QTest::newRow("calc end") << QStringList{"eng_calc_end_i1 9000"} << i1 << "End"
                                  << "9000" << 30;
        QTest::newRow("calc end i0") << QStringList{"eng_calc_end_i0 9100"} << i0 << "End"
                                     << "9100" << 29;
        QTest::newRow("calc num") << QStringList{"eng_calc_num_i1 11"} << i1 << "NumOfPoints"
                                  << "11" << 32;
        QTest::newRow("calc num i0") << QStringList{"eng_calc_num_i0 12"} << i0 << "NumOfPoints"
                                     << "12" << 31;
        QTest::newRow("even in deg") << QStringList{"eng_calc_even_in_deg_i1 1"} << i1 << "EvenInAngle"
                                     << "on" << 36;
        QTest::newRow("even in eng") << QStringList{"eng_calc_even_in_deg_i0 1", "eng_calc_even_in_eng_i0 1"}
                                     << i0 << "EvenInEnergy"
                                     << "on" << 33;
        QTest::newRow("even in eng i1") << QStringList{"eng_calc_even_in_eng_i1 1"} << i1 << "EvenInEnergy"
                                        << "on" << 34;
        QTest::newRow("even in deg i0") << QStringList{"eng_calc_even_in_deg_i0 1"} << i0 << "EvenInAngle"
                                        << "on" << 35;
        QTest::newRow("unit") << QStringList{"eng_calc_disp_unit_i1 1"} << i1 << "DisplayUnit"
                              << "1" << 38;
        // 99 lies beyond the combo's items, so the index 1 set by the first line stays.
        QTest::newRow("unit beyond the list")
            << QStringList{"eng_calc_disp_unit_i0 1", "eng_calc_disp_unit_i0 99"} << i0 << "DisplayUnit"
            << "1" << 37;
        // Without a file name the reference switch stays off, yet the command still completes with
        // its id.
        QTest::newRow("by ref without a name") << QStringList{"eng_by_ref_i1"} << i1 << "FromRefFile"
                                               << "off" << 40;
        QTest::newRow("by ref i0 without a name") << QStringList{"eng_by_ref_i0"} << i0 << "FromRefFile"
                                                  << "off" << 39;
        // Element suggestion.
        QTest::newRow("element") << QStringList{"Suggesting_Elm Fe"} << ""
                                 << "SuggestingEeV"
                                 << "7113.26" << 43;
        QTest::newRow("edge") << QStringList{"Suggesting_Edge 3"} << ""
                              << "SuggestingEeV"
                              << "935" << 44;
        // An unknown symbol leaves the energy field at the value the window starts with.
        QTest::newRow("unknown element keeps the energy") << QStringList{"Suggesting_Elm Xx"} << ""
                                                          << "SuggestingEeV"
                                                          << "8984.36" << 43;
        QTest::newRow("suggest elm") << QStringList{"Suggest_Elm 1"} << ""
                                     << "UseSuggestElm"
                                     << "on" << 42;
        QTest::newRow("pre end") << QStringList{"Suggesting_Pre_End_eV -30"} << ""
                                 << "DPreE"
                                 << "-30" << 46;
        QTest::newRow("post start") << QStringList{"Suggesting_Post_Start_eV 40"} << ""
                                    << "DPostS"
                                    << "40" << 47;
        // Bins.
        QTest::newRow("band w, view") << QStringList{"set_band_w 3"} << ""
                                      << "vHWidth_"
                                      << "3" << 52;
        QTest::newRow("band h, view") << QStringList{"set_band_h 4"} << ""
                                      << "vVWidth_"
                                      << "4" << 53;
        QTest::newRow("band h, analyse") << QStringList{"set_band_h 4"} << ""
                                         << "aVWidth_"
                                         << "4" << 53;
        QTest::newRow("view w") << QStringList{"set_view_w 5"} << ""
                                << "vHWidth_"
                                << "5" << 54;
        QTest::newRow("view w leaves analyse") << QStringList{"set_view_w 5"} << ""
                                               << "aHWidth_"
                                               << "10" << 54;
        QTest::newRow("view h") << QStringList{"set_view_h 6"} << ""
                                << "vVWidth_"
                                << "6" << 55;
        QTest::newRow("analyse w") << QStringList{"set_analyze_w 7"} << ""
                                   << "aHWidth_"
                                   << "7" << 56;
        QTest::newRow("analyse h") << QStringList{"set_analyze_h x"} << ""
                                   << "aVWidth_"
                                   << "0" << 57;
        // Display source.
        QTest::newRow("source by id") << QStringList{"select_disp_image 1"} << ""
                                      << "ShowI0"
                                      << "on" << 58;
        // 7 names no button, so the choice made by select_disp_image 1 stays.
        QTest::newRow("source id without button")
            << QStringList{"select_disp_image 1", "select_disp_image 7"} << ""
            << "ShowI0"
            << "on" << 58;
        QTest::newRow("source i1") << QStringList{"select_disp_image 2", "select_disp_image_i1"} << ""
                                   << "ShowData"
                                   << "on" << 59;
        QTest::newRow("source i0") << QStringList{"select_disp_image_i0"} << ""
                                   << "ShowI0"
                                   << "on" << 60;
        QTest::newRow("source shift map") << QStringList{"select_disp_image_eShift"} << ""
                                          << "ShowShiftMap"
                                          << "on" << 61;
        QTest::newRow("source result") << QStringList{"select_disp_image_analyzed"} << ""
                                       << "ShowResAnalysis"
                                       << "on" << 62;
        QTest::newRow("fitted shift") << QStringList{"select_qs_fitted_eShift 1"} << ""
                                      << "QuadSurfFittedEShift"
                                      << "on" << 76;
    }
    // Only the last line's completions are kept. The earlier lines must still run without error,
    // because any "Err:" in the shared log fails the row.
    void fields()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, panel);
        QFETCH(QString, widget);
        QFETCH(QString, value);
        QFETCH(int, id);
        QList<int> done;
        for (const QString &l : lines)
            done = exec(l);
        QCOMPARE(done, QList<int>{id});
        // QVERIFY2 reports the missing object name itself, before valueOf would turn a null widget
        // into "?".
        QWidget *w = find(panel, widget);
        QVERIFY2(w, qPrintable(widget));
        QCOMPARE(valueOf(w), value);
        QVERIFY(!log().contains("Err:"));
    }

    // Commands without a target take the error path: the line in the log, completion 168.
    void errorPath_data()
    {
        // The logged text is "Err: " plus the simplified line, cut at # and with its blanks
        // collapsed: "frobnicate a  b # c" is logged as "Err: frobnicate a b ". A control word
        // also answers NOT_EX_CMD but logs nothing.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("logged");
        QTest::newRow("word without action") << "analyzer_select_main_mode_sumUp 1"
                                             << "Err: analyzer_select_main_mode_sumUp 1\n";
        QTest::newRow("no execution command") << "frobnicate a  b # c"
                                              << "Err: frobnicate a b \n";
        QTest::newRow("control word") << ":for"
                                      << "";
    }
    void errorPath()
    {
        QFETCH(QString, line);
        QFETCH(QString, logged);
        // NOT_EX_CMD is the single id expected for every unexecuted line. The log must match
        // exactly, so an extra or missing line fails.
        QCOMPARE(exec(line), QList<int>{NOT_EX_CMD});
        QCOMPARE(log(), logged);
    }

    // Inside a comment block nothing acts, quit included, and the answer is 168.
    void commentBlock()
    {
        // quit emits finishing, as the quit test shows, so a zero count proves it did nothing
        // inside the block.
        QSignalSpy closing(body, &Body::finishing);
        // The Use_I0 line asks for the opposite of the current state, so any effect would change
        // the checkbox.
        const bool useI0 = body->UseI0->isChecked();
        QCOMPARE(exec("quit", true), QList<int>{NOT_EX_CMD});
        QCOMPARE(exec(useI0 ? "Use_I0 0" : "Use_I0 1", true), QList<int>{NOT_EX_CMD});
        QCOMPARE(exec("no_such_word", true), QList<int>{NOT_EX_CMD});
        QCOMPARE(closing.count(), 0);
        QCOMPARE(body->UseI0->isChecked(), useI0);
        QVERIFY(log().isEmpty());
    }

    void quit()
    {
        QSignalSpy closing(body, &Body::finishing);
        // quit closes through finishing and emits no completion at all, hence the empty list.
        QCOMPARE(exec("QUIT"), QList<int>{});
        QCOMPARE(closing.count(), 1);
    }

    void statistics()
    {
        Stats &s = body->statistics();
        // The expected visibility flips with each line, so their order matters. A missing argument
        // shows the window, while yes counts as off, as 0 does.
        QCOMPARE(exec("stats_show_window"), QList<int>{152});
        QVERIFY(s.isVisible());
        QCOMPARE(exec("stats_show_window yes"), QList<int>{152});
        QVERIFY(!s.isVisible());
        QCOMPARE(exec("stats_show_window 1"), QList<int>{152});
        QVERIFY(s.isVisible());
        QCOMPARE(exec("stats_show_window 0"), QList<int>{152});
        QVERIFY(!s.isVisible());
        // Unreadable bins text goes into the field as 0.
        QCOMPARE(exec("stats_bins abc"), QList<int>{153});
        QCOMPARE(s.Bins->text(), QString("0"));
        QCOMPARE(exec("stats_over_image 1"), QList<int>{154});
        QVERIFY(s.ShowOverImage->isChecked());
        QCOMPARE(exec("stats_in_selected_region 1"), QList<int>{155});
        QVERIFY(s.ShowStatsInSelectedArea->isChecked());
    }

    void imageView()
    {
        ImgDispA *v = body->dispA;
        // The stored width and height are -5 and -15, that is 5-10 and 5-20, so the last two
        // numbers are read as the opposite corner, not as a size.
        QCOMPARE(exec("select_region 10 20 5 5"), QList<int>{73});
        QVERIFY(v->areaSelected);
        QCOMPARE(QRectF(v->selX, v->selY, v->selW, v->selH), QRectF(10, 20, -5, -15));
        // zoom_in copies the selection, negative extents included, into the view rectangle.
        QCOMPARE(exec("zoom_in"), QList<int>{75});
        QCOMPARE(QRectF(v->viewX, v->viewY, v->viewW, v->viewH), QRectF(10, 20, -5, -15));
        QCOMPARE(exec("scale_reset"), QList<int>{74});

        // move_position emits mouseMoved once, with the coordinates as doubles.
        QSignalSpy moved(v, &ImgDispA::mouseMoved);
        QCOMPARE(exec("move_position 3 4"), QList<int>{69});
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.at(0).at(0).toDouble(), 3.0);
        QCOMPARE(moved.at(0).at(1).toDouble(), 4.0);
    }

    void colorBar()
    {
        ColorBar *c = body->CBar;
        // The two limits are stored as given, even when min is above max.
        QCOMPARE(exec("cbar_set_range 1 0"), QList<int>{71});
        QCOMPARE(c->minValue, 1.0);
        QCOMPARE(c->maxValue, 0.0);
        // -2.5e2 reads as -250, and the unreadable second limit becomes 0.
        QCOMPARE(exec("cbar_set_range -2.5e2 abc"), QList<int>{71});
        QCOMPARE(c->minValue, -250.0);
        QCOMPARE(c->maxValue, 0.0);
        // A non-finite limit would reach the labels and the colour lookup.
        QCOMPARE(exec("cbar_set_range nan inf"), QList<int>{71});
        QCOMPARE(c->minValue, 0.0);
        QCOMPARE(c->maxValue, 0.0);
    }
    // Every load completes exactly once, with 4 (I1) or 5 (I0), whatever it reads.
    void loads_data()
    {
        // Columns: the line with placeholders, the expected completion id, and the I1 and I0 frame
        // counts afterwards. Every row starts from six I1 frames and no I0 frames.
        QTest::addColumn<QString>(
            "line"); // {dir}: the folder with a separator, {a} {b}: two files of the stack loaded
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("i1Frames"); // after a first load of all six I1 frames
        QTest::addColumn<int>("i0Frames");
        QTest::newRow("no file names") << "load_I1_files NEW" << 4 << 6 << 0;
        // Without a mode word the first file name takes that place, so only {b} is added: 6 + 1 =
        // 7.
        QTest::newRow("first name is the mode word") << "load_I1_files {a} {b}" << 4 << 7 << 0;
        // Lower-case new still replaces. I0 gets its two files while I1 keeps its six.
        QTest::newRow("new in any case") << "load_I0_files new {a} {b}" << 5 << 6 << 2;
        QTest::newRow("replace") << "load_I1_files NEW {a}" << 4 << 1 << 0;
        // An unreadable file still replaces the stack, which ends empty, and the completion still
        // comes with id 4.
        QTest::newRow("failed read") << "load_I1_files NEW {dir}nothing.tif" << 4 << 0 << 0;
        // Pattern matching ignores case, so I0_*.TIF finds all six I0 files.
        QTest::newRow("pattern, case-blind") << "load_I0_files_of_pattern NEW {dir} I0_*.TIF" << 5 << 6 << 6;
        QTest::newRow("pattern, nothing matches")
            << "load_I1_files_of_pattern NEW {dir} *.png" << 4 << 0 << 0;
        QTest::newRow("pattern, no folder")
            << "load_I1_files_of_pattern NEW {dir}missing/ *.tif" << 4 << 0 << 0;
        // add appends the matching file to the six frames already loaded.
        QTest::newRow("pattern, adding") << "load_I1_files_of_pattern add {dir} i1_0890*" << 4 << 7 << 0;
    }
    void loads()
    {
        QFETCH(QString, line);
        QFETCH(int, id);
        QFETCH(int, i1Frames);
        QFETCH(int, i0Frames);
        // Each row writes its own stack into a fresh temporary folder, which is removed when the
        // row ends.
        QTemporaryDir dir;
        const SyntheticStack stack = smallStack();
        QVERIFY(stack.write(dir.path()));
        const QString folder = dir.path() + "/";
        // The preload gives every row the same six I1 frames. folder carries the trailing
        // separator that the {dir} rows append names to.
        QCOMPARE(execAndWait("load_I1_files_of_pattern NEW " + folder + " i1_*.tif"), QList<int>{4});
        QCOMPARE(body->i1Stack().size(), 6);
        // {a} and {b} are taken from the I0 files when the line names I0, and from the I1 files
        // otherwise. Both lists need at least two entries.
        const QStringList files = line.contains("I0") ? stack.i0Files(dir.path()) : stack.i1Files(dir.path());
        // QString::replace changes line in place. The copy taken from QFETCH can be edited, and
        // the data row itself is untouched.
        line.replace("{dir}", folder).replace("{a}", files.at(0)).replace("{b}", files.at(1));
        QCOMPARE(execAndWait(line), QList<int>{id});
        // The frame counts are read only after execAndWait, so they reflect the finished load.
        QCOMPARE(body->i1Stack().size(), i1Frames);
        QCOMPARE(body->i0Stack().size(), i0Frames);
    }

    // A load stopped from the panel while a batch waits for it still completes, once.
    void stoppedLoadCompletes()
    {
        QTemporaryDir dir;
        SyntheticStack::Params p = smallStack().params();
        // 150 frames of 256 x 256 make the load last long enough to be interrupted partway.
        p.width = p.height = 256;
        p.energyCount = 150;
        QVERIFY(SyntheticStack(p).write(dir.path()));
        QSignalSpy spy(body, &Body::finishBatchExec);
        // The load is started without waiting, so the test can act while frames are still
        // arriving.
        QMetaObject::invokeMethod(
            body, "execCmdSlot", Qt::DirectConnection,
            Q_ARG(CmdLine, CmdLine("load_I1_files_of_pattern NEW " + dir.path() + "/ i1_*")),
            Q_ARG(bool, false));
        // Waiting until some frames exist ensures the clear happens during the load and not before
        // it starts.
        QTRY_VERIFY(!body->i1Stack().isEmpty());
        body->clearI1Files();
        QTRY_COMPARE(spy.count(), 1);
        // After the first completion, a further 300 ms gives a second one time to arrive. The
        // count must stay at 1 and the id must be 4.
        QTest::qWait(300);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 4);
    }

    // Frame seeking, colour bar, dark areas, the cursor spectrum view and its saving over
    // a loaded stack.
    void withStack()
    {
        QTemporaryDir dir;
        const SyntheticStack stack = smallStack();
        QVERIFY(stack.write(dir.path()));
        // Both stacks are loaded first, because seeking, the dark areas and the spectra all need
        // frames.
        QCOMPARE(execAndWait("load_I1_files_of_pattern NEW " + dir.path() + "/ i1_*"), QList<int>{4});
        QCOMPARE(execAndWait("load_I0_files_of_pattern NEW " + dir.path() + "/ i0_*"), QList<int>{5});

        QCOMPARE(exec("seek_image 2"), QList<int>{63});
        QCOMPARE(body->ImgNo->text(), QString("2"));
        // The view shows the frame at the given index of the I1 stack.
        QCOMPARE(body->dispA->data, body->i1Stack().at(2));
        // Index 9 lies past the six frames. The number field takes the text, but the displayed
        // frame stays at 2.
        QCOMPARE(exec("seek_image 9"), QList<int>{63}); // outside: the frame stays
        QCOMPARE(body->ImgNo->text(), QString("9"));
        QCOMPARE(body->dispA->data, body->i1Stack().at(2));
        // Without an argument the index is 0.
        QCOMPARE(exec("seek_image"), QList<int>{63});
        QCOMPARE(body->dispA->data, body->i1Stack().at(0));
        QCOMPARE(exec("cbar_set_all"), QList<int>{72});

        // By the corner rule this selects a 4 x 4 area at the origin, which the dark-area commands
        // then read.
        QCOMPARE(exec("select_region 0 0 4 4"), QList<int>{73});
        QCOMPARE(exec("set_i1_dark_area"), QList<int>{49});
        // One dark value per frame, six for I1.
        QCOMPARE(body->i1DarkAreaValues().size(), 6);
        QCOMPARE(exec("clear_i1_dark_area"), QList<int>{51});
        QVERIFY(body->i1DarkAreaValues().isEmpty());
        QCOMPARE(exec("set_i0_dark_area"), QList<int>{48});
        QCOMPARE(exec("clear_i0_dark_area"), QList<int>{50});

        XafsView *v = body->cursorSpectrumView();
        // Both spectrum switches are turned off and checked on the cursor spectrum view.
        QCOMPARE(exec("xafs_view_normalize 0"), QList<int>{77});
        QVERIFY(!v->Normalized->isChecked());
        QCOMPARE(exec("xafs_view_enerugy_correction 0"), QList<int>{78});
        QVERIFY(!v->ECorrect->isChecked());

        // The file names of the saved spectra carry this cursor position, as the s-3-4-*-T.dat
        // match below shows, after the base of the given name.
        QCOMPARE(exec("move_position 3 4"), QList<int>{69});
        QCOMPARE(exec("save_spectra " + dir.filePath("s.dat")), QList<int>{70});
        QCOMPARE(QDir(dir.path()).entryList({"s-3-4-*-T.dat"}).size(), 1);
        // Without a name the files carry the position tag alone, in the working folder.
        QTemporaryDir cwd;
        const QString oldCwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(cwd.path()));
        // With no name given, the file name starts directly with the position tag.
        const QList<int> unnamed = exec("save_spectra");
        QDir::setCurrent(oldCwd);
        QCOMPARE(unnamed, QList<int>{70});
        QCOMPARE(QDir(cwd.path()).entryList({"-3-4-*-T.dat"}).size(), 1);

        // The clear commands complete with ids 0 and 1 and empty their stacks.
        QCOMPARE(exec("clear_I1_files"), QList<int>{0});
        QVERIFY(body->i1Stack().isEmpty());
        QCOMPARE(exec("clear_I0_files"), QList<int>{1});
        QVERIFY(body->i0Stack().isEmpty());
    }
};

QTEST_MAIN(TestBodyExec)
#include "tst_bodyexec.moc"
