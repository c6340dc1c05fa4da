#pragma once
#include <QList>
#include <QPoint>
#include <QString>

// A list of bad detector pixels with an in-use switch, read from an error-point file.
// A plain value: loader requests carry a copy of it.
struct ErrPoints {
    bool inUse = false;
    QString defFileName;
    QList<QPoint> points;
    int sizeWidth = 0;
    int sizeHeight = 0;

    bool contains(int x, int y) const;
    bool load(const QString &fileName, bool append);
    void clear();
};

// The program-wide list; written only in the GUI thread.
extern ErrPoints GlobalErrPoints;
