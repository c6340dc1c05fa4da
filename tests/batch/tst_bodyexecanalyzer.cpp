/*
 * Runs the analysis panel's batch commands through the main window's execCmdSlot and checks the
 * panel widgets and auto-save condition fields they set, each completing once with its own id.
 * Each test function gets a fresh Body. exec records only the completions emitted during the
 * direct call. valueOf looks a name up first in the Analyzer and then in its saveConds object, and
 * returns a line edit's text, on/off for a button, or "?".
 */
#include "analysis/gui/Analyzer.h"
#include "batch/gui/BatchCtrl.h"
#include "core/Globals.h"
#include "mainwindow/Body.h"
#include <QAbstractButton>
#include <QLineEdit>
#include <QtTest>

// The analysis panel's batch commands: what each writes into the panel and its auto-save
// conditions, each done once with its own id; the start commands complete through the run.
class TestBodyExecAnalyzer : public QObject
{
    Q_OBJECT
    Body *body = nullptr;

    // The direct connection runs the slot inside invokeMethod, so the spy sees every completion
    // emitted at once, and none emitted later.
    QList<int> exec(const QString &line)
    {
        QSignalSpy spy(body, &Body::finishBatchExec);
        QMetaObject::invokeMethod(body, "execCmdSlot", Qt::DirectConnection, Q_ARG(CmdLine, CmdLine(line)),
                                  Q_ARG(bool, false));
        QList<int> ids;
        for (const QList<QVariant> &args : spy)
            ids << args.at(0).toInt();
        return ids;
    }
    QString valueOf(const QString &name) const
    {
        Analyzer *a = body->analysisPanel();
        QWidget *w = a->findChild<QWidget *>(name);
        // Names not found under the panel are looked up in saveConds. A name found in neither
        // gives "?".
        if (!w)
            w = a->saveConds().findChild<QWidget *>(name);
        if (auto *e = qobject_cast<QLineEdit *>(w))
            return e->text();
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            return b->isChecked() ? "on" : "off";
        return "?";
    }

  private slots:
    void initTestCase() { initGlobals(); }
    void init() { body = new Body; }
    void cleanup()
    {
        delete body;
        body = nullptr;
    }

    void fields_data()
    {
        // Columns: the lines run in order, the widget name, its expected value, and the id the
        // last line completes with.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("id");
        // After the main mode come one switch per box, in the order DEdge, MLCF, Elem. So 0 1 0 1
        // turns Sel2DADEdgeA and Sel2DAElemA on and Sel2DAMLCFA off.
        QTest::newRow("sub mode on") << QStringList{"analyzer_sub_mode 0 1 0 1"} << "Sel2DADEdgeA"
                                     << "on" << 82;
        QTest::newRow("sub mode off")
            << QStringList{"analyzer_sub_mode 0 1 1", "analyzer_sub_mode 0 1 0 1"} << "Sel2DAMLCFA"
            << "off" << 82;
        QTest::newRow("sub mode third") << QStringList{"analyzer_sub_mode 0 1 0 1"} << "Sel2DAElemA"
                                        << "on" << 82;
        // A main mode given with no switches leaves the boxes as they were set before.
        QTest::newRow("sub mode alone")
            << QStringList{"analyzer_sub_mode 0 1 0 1", "analyzer_sub_mode 0"} << "Sel2DAElemA"
            << "on" << 82;
        // Main mode 1 sets none of these boxes, so DEdge stays off.
        QTest::newRow("main mode 1 has none") << QStringList{"analyzer_sub_mode 1 1 1"} << "Sel2DADEdgeA"
                                              << "off" << 82;
        QTest::newRow("ra box") << QStringList{"analyzer_select_sub_mode_ra 1"} << "Sel2DARAA"
                                << "on" << 87;
        // Setting LCF mode 2, or MLCF 2, turns MLCF off after it was on, so only 1 switches it on.
        QTest::newRow("LCF mode 2") << QStringList{"analyzer_set_MLCF 1", "analyzer_set_LCF_mode 2"} << "MLCF"
                                    << "off" << 112;
        QTest::newRow("MLCF 2") << QStringList{"analyzer_set_MLCF 1", "analyzer_set_MLCF 2"} << "MLCF"
                                << "off" << 113;
        QTest::newRow("MLCF 1") << QStringList{"analyzer_set_MLCF 1"} << "MLCF"
                                << "on" << 113;
        QTest::newRow("mid ratio") << QStringList{"analyzer_dEdge_mid_point_ratio 0.4"} << "DEdgeMidRatio"
                                   << "0.4" << 104;
        QTest::newRow("ra energy") << QStringList{"analyzer_set_ra_energy 8990"} << "RAAtEV"
                                   << "8990" << 135;
        QTest::newRow("auto save") << QStringList{"analyzer_2da_auto_save 1"} << "AutoSaveAfterAnalysis"
                                   << "on" << 138;
        QTest::newRow("base folder") << QStringList{"analyzer_2da_save_base_folder /tmp/r"} << "BaseFolder"
                                     << "/tmp/r" << 139;
        QTest::newRow("base name") << QStringList{"analyzer_2da_save_base_name nm"} << "BaseName"
                                   << "nm" << 140;
        QTest::newRow("tag") << QStringList{"analyzer_2da_save_additional_tag t1"} << "AdditionalTag"
                             << "t1" << 141;
        QTest::newRow("as tiff") << QStringList{"analyzer_2da_save_as_tiff 0"} << "AsTiff"
                                 << "off" << 142;
        QTest::newRow("as png") << QStringList{"analyzer_2da_save_as_png 0"} << "AsPng"
                                << "off" << 143;
    }
    void fields()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, widget);
        QFETCH(QString, value);
        QFETCH(int, id);
        QList<int> done;
        for (const QString &l : lines)
            done = exec(l);
        QCOMPARE(done, QList<int>{id});
        QCOMPARE(valueOf(widget), value);
    }

    // The background values are read from the second argument.
    void backgroundFromSecondArgument()
    {
        // With one argument the value comes from the absent second argument and stays 0. With x
        // 0.5, the first argument is ignored.
        QCOMPARE(exec("analyzer_elems_bg_dMut 0.5"), QList<int>{129});
        QCOMPARE(body->analysisPanel()->AElemsCds->bgvDMut(), 0.0);
        QCOMPARE(exec("analyzer_elems_bg_dMut x 0.5"), QList<int>{129});
        QCOMPARE(body->analysisPanel()->AElemsCds->bgvDMut(), 0.5);
    }

    // A start without frames completes at once with 116, whichever of the four words.
    void startWithoutFrames_data()
    {
        QTest::addColumn<QString>("line");
        // The row names are the command lines themselves.
        for (const char *w :
             {"analyzer_exec_2da s1", "analyzer_exec_LCF", "analyzer_exec_elems", "analyzer_exec_ra"})
            QTest::newRow(w) << QString(w);
    }
    void startWithoutFrames()
    {
        QFETCH(QString, line);
        // 116 arrives during the call, and no error line may appear in the log.
        QCOMPARE(exec(line), QList<int>{116});
        QVERIFY(!body->batchEditor()->BatchLogs->toPlainText().contains("Err:"));
    }

    void wordWithoutActionKeepsErrorPath()
    {
        // A known word that has no action still takes the error path.
        QCOMPARE(exec("analyzer_select_main_mode_sumUp"), QList<int>{NOT_EX_CMD});
    }
};

QTEST_MAIN(TestBodyExecAnalyzer)
#include "tst_bodyexecanalyzer.moc"
