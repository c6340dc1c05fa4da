/*
 * Checks whether widgets show their texts whole. A line edit's free width is rebuilt from its
 * style, and other widgets are compared with their text advance or minimum size hint. Language
 * installs a translator for as long as it lives, so the same checks can run in each language from
 * addLanguages.
 */
#include "support/TextFit.h"
#include "support/ProgramRun.h"
#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

namespace TextFit
{
namespace
{
QString describe(const QWidget *w, const QString &text, int needs, int has)
{
    return QStringLiteral("%1: \"%2\" needs %3, has %4").arg(w->objectName(), text).arg(needs).arg(has);
}
} // namespace

QString lineEditCut(const QLineEdit *e, const QString &text)
{
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = e->rect();
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    const QRect contents = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
    const QMargins m = e->textMargins();
    // QLineEdit keeps a fixed margin of 2 pixels on each side of its text.
    const int has = contents.width() - m.left() - m.right() - 4;
    const int needs = e->fontMetrics().horizontalAdvance(text);
    // Example: a 100 px content rectangle with no text margins leaves 96 px, so a 97 px text is
    // reported as cut.
    return needs <= has ? QString() : describe(e, text, needs, has);
}

QStringList cutTexts(const QWidget *root)
{
    QStringList cut;
    for (const QWidget *w : root->findChildren<QWidget *>()) {
        // Widgets hidden within the window, or at most 1 px wide, are not judged.
        if (!w->isVisibleTo(root->window()) || w->width() <= 1)
            continue;
        if (const auto *e = qobject_cast<const QLineEdit *>(w)) {
            const QString c = e->text().isEmpty() ? QString() : lineEditCut(e, e->text());
            if (!c.isEmpty())
                cut << c;
        } else if (const auto *b = qobject_cast<const QPushButton *>(w)) {
            // Push buttons must be tested before the general button branch, since a QPushButton is
            // also a QAbstractButton. Their text advance is compared with the full width, with no
            // padding.
            const int needs = b->fontMetrics().horizontalAdvance(b->text());
            if (!b->text().isEmpty() && needs > b->width())
                cut << describe(b, b->text(), needs, b->width());
        } else if (const auto *a = qobject_cast<const QAbstractButton *>(w)) {
            // Check boxes and radio buttons: the mark, its spacing and the text.
            if (!a->text().isEmpty() && a->width() < a->minimumSizeHint().width())
                cut << describe(a, a->text(), a->minimumSizeHint().width(), a->width());
        } else if (const auto *l = qobject_cast<const QLabel *>(w)) {
            // Word-wrapped labels can break their text and pixmap labels show no text, so neither
            // is judged.
            if (!l->text().isEmpty() && !l->wordWrap() && l->pixmap().isNull() &&
                l->width() < l->minimumSizeHint().width())
                cut << describe(l, l->text(), l->minimumSizeHint().width(), l->width());
        }
    }
    return cut;
}
void addLanguages()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << QStringLiteral("English");
    QTest::newRow("Japanese") << QStringLiteral("Japanese");
}

Language::Language(const QString &name)
{
    // English leaves found and ok true, so available() and ready() hold without any file.
    if (name == QLatin1String("English"))
        return;
    const QString bin = ProgramRun::programPath();
    found = !bin.isEmpty();
    ok = found && translator.load(QFileInfo(bin).dir().filePath(QStringLiteral("Quorvex_ja_JP.qm")));
    // installed records success, so the destructor removes only a translator that was really
    // added.
    if (ok)
        installed = QCoreApplication::installTranslator(&translator);
}

Language::~Language()
{
    // Runs before the translator member is destroyed, so the application never keeps a pointer to
    // a destroyed translator.
    if (installed)
        QCoreApplication::removeTranslator(&translator);
}
} // namespace TextFit
