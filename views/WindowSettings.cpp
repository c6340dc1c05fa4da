#include "views/WindowSettings.h"
#include <QSettings>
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
