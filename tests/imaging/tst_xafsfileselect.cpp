/*
 * Tests the XAFS file selector widget: its starting form and dialog settings, how a name is stored
 * and announced through newFile, how clear() and the Clear button emit cleared, how fileNameValid
 * sets the name field's tint, and how setUse reports changes through changedUse.
 * dialogChoiceAndFolder sets the global DataRoot only around building the widget and restores it
 * straight after, since the dialog takes its starting folder from it then.
 */
#include "core/Globals.h"
#include "imaging/gui/XafsFileSelect.h"
#include "imaging/gui/_FileDialog.h"
#include <QtTest>

class TestXafsFileSelect : public QObject
{
    Q_OBJECT
  private slots:
    void form()
    {
        XafsFileSelect s;
        QCOMPARE(s.windowTitle(), QStringLiteral("XAFS File Select"));
        // Use starts hidden yet checked, and valid starts false.
        QVERIFY(s.Use->isHidden());
        QVERIFY(s.Use->isChecked());
        QVERIFY(s.Selected->isReadOnly());
        QCOMPARE(s.Selected->styleSheet(), QStringLiteral("background-color: rgb(253, 255, 225);"));
        QCOMPARE(s.Select->text(), QStringLiteral("Select"));
        QCOMPARE(s.Clear->text(), QStringLiteral("Clear"));
        QVERIFY(!s.valid);
        QCOMPARE(s.dialog->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(s.dialog->nameFilters(), QStringList({"XAFS Data File (*.dat)", "Any Files (* *.*)"}));
        s.showUse(true);
        QVERIFY(!s.Use->isHidden());
    }

    // A name is taken as given: the owner checks the file and answers with the tint.
    void nameAndTint()
    {
        XafsFileSelect s;
        QSignalSpy newFile(&s, &XafsFileSelect::newFile);
        QSignalSpy cleared(&s, &XafsFileSelect::cleared);
        s.clear();
        QCOMPARE(cleared.count(), 1);
        QVERIFY(!s.valid);

        // A path that does not exist is still taken: load sets valid and emits newFile with the
        // name as given.
        s.load(QStringLiteral("/no/such/file.dat"));
        QVERIFY(s.valid);
        QCOMPARE(s.Selected->text(), QStringLiteral("/no/such/file.dat"));
        QCOMPARE(newFile.count(), 1);
        QCOMPARE(newFile.at(0).at(0).toString(), QStringLiteral("/no/such/file.dat"));

        s.fileNameValid(false);
        QCOMPARE(s.Selected->styleSheet(), QStringLiteral("background-color: rgb(255, 240, 240);"));
        // Clear empties the name and emits cleared but leaves valid true and the tint unchanged;
        // only fileNameValid changes the tint, and neither tint equals the starting colour.
        QTest::mouseClick(s.Clear, Qt::LeftButton);
        QCOMPARE(cleared.count(), 2);
        QVERIFY(s.Selected->text().isEmpty());
        QVERIFY(s.valid);
        QCOMPARE(s.Selected->styleSheet(), QStringLiteral("background-color: rgb(255, 240, 240);"));
        s.fileNameValid(true);
        QCOMPARE(s.Selected->styleSheet(), QStringLiteral("background-color: rgb(255, 255, 224);"));
    }

    void dialogChoiceAndFolder()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("ref.dat"));
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const QString saved = DataRoot;
        DataRoot = QDir::tempPath();
        XafsFileSelect s;
        DataRoot = saved;
        // The dialog's starting folder comes from DataRoot as it was during construction.
        QCOMPARE(s.dialog->directory().absolutePath(), QDir(QDir::tempPath()).absolutePath());
        QSignalSpy newFile(&s, &XafsFileSelect::newFile);
        // Emitting fileSelected acts as a user choice; afterwards the dialog opens in the chosen
        // file's folder, compared by canonical path.
        emit s.dialog->fileSelected(name);
        QVERIFY(s.valid);
        QCOMPARE(newFile.count(), 1);
        QCOMPARE(s.dialog->directory().absolutePath(), QFileInfo(dir.path()).canonicalFilePath());
    }

    void useBox()
    {
        XafsFileSelect s;
        QSignalSpy use(&s, &XafsFileSelect::changedUse);
        // setUse(true) matches the checked start, so no signal; only a real change emits
        // changedUse with the new state.
        s.setUse(true);
        QCOMPARE(use.count(), 0);
        s.setUse(false);
        QCOMPARE(use.count(), 1);
        QCOMPARE(use.at(0).at(0).toBool(), false);
        s.setMaxSelectBW(40);
        s.setMaxClearBW(30);
        QCOMPARE(s.Select->maximumWidth(), 40);
        QCOMPARE(s.Clear->maximumWidth(), 30);
    }
};

QTEST_MAIN(TestXafsFileSelect)
#include "tst_xafsfileselect.moc"
