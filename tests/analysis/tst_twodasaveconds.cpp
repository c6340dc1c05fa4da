/*
 * Builds the TwoDASaveConds widget directly and checks its state. It covers the defaults with
 * DataRoot pointed at a temporary folder, the base folder taken from the folder dialog's
 * fileSelected signal, and each setter reflected in its widget.
 */
#include "analysis/gui/TwoDASaveConds.h"
#include "core/Globals.h"
#include "imaging/gui/_FileDialog.h"
#include <QtTest>

// Where the result images of a run go: defaults, the folder dialog and the setters.
class TestTwoDASaveConds : public QObject
{
    Q_OBJECT
  private slots:
    void defaults()
    {
        QTemporaryDir root;
        // Set before construction, since the default base folder expected below is this folder's
        // absolute path.
        DataRoot = root.path();
        TwoDASaveConds c;
        QCOMPARE(c.windowTitle(), QString("Frame"));
        QCOMPARE(c.BaseFolder->text(), QDir(root.path()).absolutePath());
        QCOMPARE(c.BaseName->text(), QString("res2DA"));
        QVERIFY(c.AdditionalTag->text().isEmpty());
        QVERIFY(!c.AutoSaveAfterAnalysis->isChecked());
        QVERIFY(c.AsPng->isChecked() && c.AsTiff->isChecked());
        QCOMPARE(c.folderDialog()->fileMode(), QFileDialog::Directory);
        QCOMPARE(c.folderDialog()->acceptMode(), QFileDialog::AcceptOpen);
        QVERIFY(c.folderDialog()->windowTitle().isEmpty());
    }

    void folderFromTheDialog()
    {
        TwoDASaveConds c;
        c.SelBaseFolderB->click();
        QVERIFY(c.folderDialog()->isVisible());
        // Emitting the signal stands in for a user's choice, so the path need not exist.
        emit c.folderDialog()->fileSelected("/data/run7");
        QCOMPARE(c.BaseFolder->text(), QString("/data/run7"));
        // Closes the dialog that the button opened.
        c.folderDialog()->hide();
    }

    void setters()
    {
        TwoDASaveConds c;
        c.setAutoSaveAfterAnalysis(true);
        c.setBaseFolder("out");
        // An empty base name is kept as given.
        c.setBaseName("");
        c.setAdditionalTag("s1");
        c.setAsTiff(false);
        c.setAsPng(false);
        QVERIFY(c.AutoSaveAfterAnalysis->isChecked());
        QCOMPARE(c.BaseFolder->text(), QString("out"));
        QVERIFY(c.BaseName->text().isEmpty());
        QCOMPARE(c.AdditionalTag->text(), QString("s1"));
        QVERIFY(!c.AsTiff->isChecked() && !c.AsPng->isChecked());
    }
};

QTEST_MAIN(TestTwoDASaveConds)
#include "tst_twodasaveconds.moc"
