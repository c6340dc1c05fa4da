/*
 * Tests the free functions that keep a widget's size, position and visibility in QSettings under a
 * per-window key, with the temporary directory from initTestCase standing in for the user's
 * settings location. Restoring also reports through popUp whether the window should be shown.
 */
#include "views/WindowSettings.h"
#include <QWidget>
#include <QtTest>

class TestWindowSettings : public QObject
{
    Q_OBJECT
    QTemporaryDir home;

  private slots:
    void initTestCase()
    {
        // keep the user's own settings out of reach, however the test is started
        QVERIFY(home.isValid());
        // Both formats are redirected, since the code under test may use either.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
    }
    void defaults()
    {
        QWidget w;
        bool popUp = false;
        // The key "Fresh" has never been saved: the defaults of 400 by 400 at 200, 200 apply, and
        // the widget is shown.
        restoreWindowSettings(&w, "Fresh", popUp);
        QVERIFY(popUp);
        QCOMPARE(w.size(), QSize(400, 400));
        QCOMPARE(w.pos(), QPoint(200, 200));
        QVERIFY(w.isVisible());
    }
    void roundTrip()
    {
        {
            QWidget w;
            w.resize(321, 123);
            w.move(40, 50);
            saveWindowSettings(&w, "Plot", false); // hidden
        }
        // These organisation and application names must match those that saveWindowSettings writes
        // under.
        QSettings s("Veldmark Dunlo", "Quorvex");
        QCOMPARE(s.value("Plot/size").toSize(), QSize(321, 123));
        QCOMPARE(s.value("Plot/visible").toBool(), false);
        QWidget w;
        w.show();
        bool popUp = true;
        restoreWindowSettings(&w, "Plot", popUp);
        QVERIFY(!popUp);
        // A saved visible value of false hides a widget that was already shown.
        QVERIFY(!w.isVisible());
        QCOMPARE(w.size(), QSize(321, 123));
        saveWindowSettings(nullptr, "Plot", true); // no widget: nothing happens
        restoreWindowSettings(nullptr, "Plot", popUp);
        QVERIFY(!popUp);
    }
    void styleSheet()
    {
        QWidget w;
        applyStyleSheet(&w, "background-color: rgb(1, 2, 3);");
        QCOMPARE(w.styleSheet(), QStringLiteral("background-color: rgb(1, 2, 3);"));
    }
};

QTEST_MAIN(TestWindowSettings)
#include "tst_windowsettings.moc"
