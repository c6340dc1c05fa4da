#pragma once
#include "core/FFT.h"
#include "core/Spectrum.h"
#include "core/XafsSpectrum.h"
#include "ui_XafsView.h"
#include "views/ChCoord.h"
#include "views/DrawText.h"
#include "views/ElemMarker.h"
#include <QByteArray>
#include <QFrame>
#include <QList>
#include <QPen>
#include <functional>
#include <list>
#include <memory>

class MouseC;
class QPainter;
class _FileDialog;

// Plot of XAFS spectra against energy: the current spectrum, a standard, references,
// element and image-energy markers, or the raw curve and its Fourier magnitudes.
// Everything it draws is read in the GUI thread at paint time; a spectrum made in
// another thread reaches it as a copy (setXafsSpectrum, setRefSpectrum through a
// queued connection).
class XafsView : public QFrame, public Ui_XafsView
{
    Q_OBJECT
  public:
    explicit XafsView(QWidget *parent = nullptr);
    ~XafsView() override;

    // Copies s as the current spectrum; returns its midx less the standard's.
    double setXafsSpectrum(const XafsSpectrum &s);
    void setRawSpectrum(const Spectrum &s);
    void fitXRange();
    // A reference owned elsewhere and changed only in the GUI thread.
    void addRefSpectrum(XafsSpectrum *s);
    // A reference the plot keeps its own copy of (replaced by setRefSpectrum); returns
    // its index in the reference list.
    int addOwnedRefSpectrum(const XafsSpectrum &s = XafsSpectrum());

    // Points the element markers at the owner's list of rows (null: no markers). The
    // list is read at every paint, so rows added later show up.
    template <class Row> void setElemRows(const QList<Row *> *rows)
    {
        if (!rows) {
            elemRows = nullptr;
            return;
        }
        elemRows = [rows] {
            QList<const ElemMarker *> l;
            l.reserve(rows->size());
            for (Row *r : *rows)
                l.append(r);
            return l;
        };
    }

    double currentXMin() const { return xMin; }
    double currentXMax() const { return xMax; }
    double fullXMinimum() const { return fullXMin; }
    double fullXMaximum() const { return fullXMax; }
    const XafsSpectrum &currentSpectrum() const { return xafsSpectrum; }
    const QList<const XafsSpectrum *> &references() const { return refSpectra; }
    _FileDialog *saveFileDialog() const { return saveDialog.get(); }

    bool autoFitX = true;
    XafsSpectrum stdSpectrum;
    double imageEnergy = -1;
    QList<QPen> refPens;
    std::function<QList<const ElemMarker *>()> elemRows;

  public slots:
    void update();
    // Whether the current spectrum's file was written.
    bool saveData(QString fname);
    void setNormalize(bool f) { Normalized->setChecked(f); }
    void setEnergyCorrection(bool f) { ECorrect->setChecked(f); }
    void toStars();
    void currentPosition(int ix, int iy, int hw, int vw);
    // Replaces the copy of an owned reference (see addOwnedRefSpectrum) and repaints.
    void setRefSpectrum(int index, const XafsSpectrum &s);

  signals:
    void updated();
    void saveScreenAs(QString fname);
    void savedXafsData(QString fname);
    void sendXafsDataToStars(QByteArray data);

  private slots:
    void draw(QPainter *p);
    void onMouseMoved();
    void onWheelMoved();
    void resetXScale();

  private:
    void applyXRange();
    void setUpMapping();
    void drawNormalized(QPainter *p, double s);
    void drawAbsorption(QPainter *p, double s);
    void drawReferenceLines(QPainter *p, const XafsSpectrum &sp, const QPen &pen);
    void drawPolyline(QPainter *p, const QList<QPointF> &pts);
    void drawMarker(QPainter *p, double e);
    void drawAxes(QPainter *p);
    void drawElemNames(QPainter *p);
    void setRawArea(bool fourier, QList<QPointF> &curve);
    void updateStatusLine();

    ChCoord coord;
    DrawText dText;
    MouseC *mouse = nullptr;
    Spectrum rawSpectrum;
    XafsSpectrum xafsSpectrum;
    double xMin = 0;
    double fullXMin = 0;
    double xMax = 1;
    double fullXMax = 1;
    QList<const XafsSpectrum *> refSpectra;
    std::list<XafsSpectrum> ownedRefs; // stable addresses for refSpectra
    FFT fft;
    std::unique_ptr<_FileDialog> saveDialog;
    int ix = 0;
    int iy = 0;
    int hw = 0;
    int vw = 0;
};
