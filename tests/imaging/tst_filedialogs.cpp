#include "core/Globals.h"
#include "imaging/gui/EShiftMapDialog.h"
#include "imaging/gui/FDGroup.h"
#include "imaging/gui/SelectImgDialog.h"
#include <QtTest>

namespace
{
// Exposes the connection count, so a dialog added twice can be seen to be connected once.
class ProbeDialog : public _FileDialog
{
  public:
    int followers() const { return receivers(SIGNAL(directoryEntered(QString))); }
};
} // namespace

class TestFileDialogs : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        QDir(tmp.path()).mkpath(QStringLiteral("real/sub"));
        QDir(tmp.path()).mkpath(QStringLiteral("other"));
        QVERIFY(QFile::link(tmp.filePath(QStringLiteral("real")), tmp.filePath(QStringLiteral("link"))));
        QFile f(tmp.filePath(QStringLiteral("real/a.tif")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        real = QFileInfo(tmp.filePath(QStringLiteral("real"))).canonicalFilePath();
        link = QFileInfo(tmp.filePath(QStringLiteral("link"))).absoluteFilePath();
        other = QFileInfo(tmp.filePath(QStringLiteral("other"))).canonicalFilePath();
    }

    void dialogKinds()
    {
        SelectImgDialog many(false);
        SelectImgDialog one(true, QStringLiteral("Pick"));
        EShiftMapDialog map(QStringLiteral("Map"));
        for (QFileDialog *d : {static_cast<QFileDialog *>(&many), static_cast<QFileDialog *>(&one),
                               static_cast<QFileDialog *>(&map)}) {
            QVERIFY(d->testOption(QFileDialog::DontUseNativeDialog));
            QCOMPARE(d->acceptMode(), QFileDialog::AcceptOpen);
        }
        QCOMPARE(many.fileMode(), QFileDialog::ExistingFiles);
        QCOMPARE(one.fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(one.windowTitle(), QStringLiteral("Pick"));
        QCOMPARE(many.nameFilters(),
                 QStringList(
                     {"VRKT Files, IMG Files, Tiff Files (*.dat *.img *.tif *.tiff)", "Any Files (* *.*)"}));
        QCOMPARE(map.fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(map.windowTitle(), QStringLiteral("Map"));
        QCOMPARE(map.nameFilters(), QStringList({"Energy Shift Map File (*.emp)", "Any Files (* *.*)"}));
        _FileDialog plain(QStringLiteral("T"));
        QCOMPARE(plain.fileMode(), QFileDialog::AnyFile);
        QVERIFY(plain.nameFilters() == QStringList() ||
                plain.nameFilters() == QStringList({"All Files (*)"}));
    }

    // Dialogs start in the data root as it is when they are built.
    void startFolder()
    {
        const QString saved = DataRoot;
        DataRoot = real;
        _FileDialog first;
        SelectImgDialog images(true);
        DataRoot = other;
        EShiftMapDialog later;
        DataRoot = saved;
        QCOMPARE(first.directory().absolutePath(), real);
        QCOMPARE(images.directory().absolutePath(), real);
        QCOMPARE(later.directory().absolutePath(), other);
    }

    void groupFollowsFolder()
    {
        FDGroup group;
        ProbeDialog a, b, c;
        group.add(&a);
        group.add(&b);
        group.add(&a); // a second add is ignored
        group.add(&c);
        QCOMPARE(a.followers(), 1);

        // Entering a folder: the others move to it as given, links not resolved.
        emit a.directoryEntered(link);
        QCOMPARE(b.directory().absolutePath(), link);
        QCOMPARE(c.directory().absolutePath(), link);

        // Choosing a file: the others move to the canonical folder of that file.
        emit b.currentChanged(link + QStringLiteral("/a.tif"));
        QCOMPARE(a.directory().absolutePath(), real);
        QCOMPARE(c.directory().absolutePath(), real);

        // An emptied selection moves nobody.
        emit c.currentChanged(QString());
        QCOMPARE(a.directory().absolutePath(), real);
    }

    // A dialog's own signal never moves it, and an echo from a followed dialog stops at once.
    void noPingPong()
    {
        FDGroup group;
        _FileDialog a, b;
        group.add(&a);
        group.add(&b);
        a.setDirectory(other);
        emit a.directoryEntered(real);
        QCOMPARE(a.directory().absolutePath(), other);
        QCOMPARE(b.directory().absolutePath(), real);
        QSignalSpy bEntered(&b, &QFileDialog::directoryEntered);
        emit b.directoryEntered(real); // the echo: a moves, b stays
        QCOMPARE(a.directory().absolutePath(), real);
        QCOMPARE(bEntered.count(), 1);

        FDGroup single;
        _FileDialog lone;
        single.add(&lone);
        lone.setDirectory(other);
        emit lone.directoryEntered(real);
        QCOMPARE(lone.directory().absolutePath(), other);
    }

  private:
    QTemporaryDir tmp;
    QString real, link, other;
};

QTEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
