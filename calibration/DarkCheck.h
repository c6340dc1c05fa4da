#pragma once
#include <QList>
#include <QPoint>
#include <QString>
#include <QVector>

class TiffData;

// Histogram of pixel values over 0 .. max in bins + 1 cells; the last cell takes every value
// at or above max.
class Histogram
{
  public:
    // Larger bin counts are refused: far finer than any detector needs, and the table and its
    // file would take hundreds of megabytes.
    static constexpr int MaxBins = 1 << 20;

    // Bins below 0 or above MaxBins and a max that is not finite and positive leave the
    // histogram invalid (no cells), with a debug line.
    Histogram(int bins, double max);

    bool isValid() const { return !counts.isEmpty(); }
    int cells() const { return int(counts.size()); }
    // Cell of a value; -1 for NaN (not counted). Below min goes to cell 0.
    int cellOf(double v) const;
    void add(double v);
    // Adds n values of v at once.
    void add(double v, qint64 n);
    // Every pixel of the frame as value(x, y) reads it, pixels shifted out count as 0.
    void addFrame(const TiffData &frame);
    QString text() const;
    bool save(const QString &fname) const;

    QVector<qint64> counts;
    double min = 0;
    double max = 0;
};

struct DarkPoint {
    int x = 0;
    int y = 0;
    double sum = 0;
};

// Pixels above th in every frame: the candidates come from the first frame (rows outer),
// each further frame keeps those still above th and adds its value to their sums.
struct DarkPoints {
    QList<DarkPoint> points;
    QList<int> countAfterFrame; // one entry per frame
    int width = 0;              // of the first frame
    int height = 0;

    void check(const QList<TiffData *> &frames, double th);
    // The four files of the check into folder; nothing when there is no dark point.
    // False when a file could not be written (the others are still written).
    bool save(const QString &folder, const QList<QPoint> &errPoints) const;

    QString pointsText() const;
    QString numsText() const;
    QString onlyDarkText(const QList<QPoint> &errPoints) const;
    QString onlyErrText(const QList<QPoint> &errPoints) const;
};
