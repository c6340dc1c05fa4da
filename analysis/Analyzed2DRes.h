#pragma once
#include "analysis/AnalyzeCond.h"
#include "core/SurfaceFit2D.h"
#include <QFileInfo>
#include <QImage>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class QTextStream;

// One named result map over a scan grid: a value array as large as the image, a processed
// (deglitched) copy, their bounds, an 8-bit rendering through the colour window, 16-bit
// export buffers and a text writer. Used in the GUI thread only.
class Analyzed2DRes : public QObject
{
    Q_OBJECT
  public:
    explicit Analyzed2DRes(const QString &name = QString());

    int no = 0;
    QString name;
    AnalyzeCond cond;
    bool imageMade = false;
    // The image is a view over the buffer; declared after it, it goes first.
    std::unique_ptr<uchar[]> imageBuffer;
    std::unique_ptr<QImage> image;
    std::unique_ptr<double[]> values;
    double min = 1e300, max = -1e300;
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    double scaleMin = 1e300, scaleMax = -1e300;
    bool fixedScale = false;
    bool useUpperLimit = false;
    double upperLimit = 1.7976931348623157e308;
    int format = QImage::Format_Grayscale8;
    int tiffCount = 0;
    double procMin = 0, procMax = 1;
    std::unique_ptr<double[]> processed;
    double deglitchFactor = 2.0, deglitchRatio = 0.9;
    bool showProcessed = false;
    // Quadratic surface fed with every setData point; solved by genImg.
    SurfaceFit2D surfaceFit;

    // Maps cannot reach the colour-bar widget; the widget layer installs this to copy the
    // range a map was rendered with into the program-wide bar and repaint it.
    static void (*colorBarRangeUpdater)(double lo, double hi);

    void setDefaults();
    void realloc();
    void setAnalyzeCond(const AnalyzeCond &c);
    double blockSum(int ix, int iy, int xw, int yw) const;
    void copyFrom(const Analyzed2DRes *other);
    QString saveAsText(QFileInfo file, bool comma, bool xyRows);
    void writeTextHeader(QTextStream &out, bool comma, bool xyRows);
    // The range genImg renders with: fixed scale, else processed bounds while shown, else
    // the value bounds.
    void renderRange(double &lo, double &hi) const;

  public slots:
    void clear();
    void setNo(int n);
    void setData(int ix, int iy, int xw, int yw, double t);
    void genImg();
    QImage *img();
    // Empty when the map has no values or is too large to export.
    std::vector<quint16> tiffDataForSave(bool fixed, double sMin, double sMax, bool asAnalyzed);
    void deglitch();
    void setDeglitchConds(double f, double r);
    void selectProcImg(bool f);
    void deglitch2(double limit);
    void copyProc2Data();
    void setUpperLimit(bool useLimit, double limitVal);
    void setFixedScale(bool f);
    void setScale(double lo, double hi);

  private:
    // The given fixed scale, else the bounds of the map shown.
    void rangeOf(bool fixed, double sMin, double sMax, double &lo, double &hi) const;
    template <class Visit> void scanPoints(const char *label, Visit visit) const;
    template <class Pick> void fillProcessed(Pick pick);
    void freeImage();
    void freeArrays();
    void updateColorBar();
    qint64 cells() const;
};
