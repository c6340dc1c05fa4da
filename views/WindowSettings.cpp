/*
 * Saves and restores a window's size, position, visibility and pop-up flag under a settings group,
 * applies style sheets, and widens push buttons to fit their texts. A null widget is ignored by
 * each function.
 */
#include "views/WindowSettings.h"
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

void saveWindowSettings(QWidget *w, const QString &group, bool popUp)
{
    if (!w)
        return;
    QSettings s(QStringLiteral("Veldmark Dunlo"), QStringLiteral("Quorvex"));
    s.beginGroup(group);
    s.setValue(QStringLiteral("size"), w->size());
    s.setValue(QStringLiteral("pos"), w->pos());
    s.setValue(QStringLiteral("visible"), w->isVisible());
    s.setValue(QStringLiteral("popUp"), popUp);
    s.endGroup();
}

void restoreWindowSettings(QWidget *w, const QString &group, bool &popUp)
{
    if (!w)
        return;
    QSettings s(QStringLiteral("Veldmark Dunlo"), QStringLiteral("Quorvex"));
    s.beginGroup(group);
    // Missing keys give a 400 by 400 window at 200, 200, shown, with popUp true.
    w->resize(s.value(QStringLiteral("size"), QSize(400, 400)).toSize());
    w->move(s.value(QStringLiteral("pos"), QPoint(200, 200)).toPoint());
    w->setVisible(s.value(QStringLiteral("visible"), true).toBool());
    popUp = s.value(QStringLiteral("popUp"), true).toBool();
    s.endGroup();
}

void applyStyleSheet(QWidget *w, const QString &sheet)
{
    if (w)
        w->setStyleSheet(sheet);
}

void fitButtonsToTexts(QWidget *root)
{
    if (!root)
        return;
    // findChildren searches every level below root; buttons without text, such as icon buttons,
    // are left alone.
    for (QPushButton *b : root->findChildren<QPushButton *>()) {
        if (b->text().isEmpty())
            continue;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        const QSize text = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
        const int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, &opt, b);
        const int frame = 2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, b);
        // The width needed is the text width plus the style's button margin plus the frame on both
        // sides.
        const int need = text.width() + margin + frame;
        // A maximum below the text (set for a shorter English text) gives way: the text shows whole.
        if (b->maximumWidth() < need)
            b->setMaximumWidth(need);
        // The maximum is raised first, so the new minimum never exceeds it.
        if (b->minimumWidth() < need)
            b->setMinimumWidth(need);
    }
}
