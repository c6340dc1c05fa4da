#pragma once
#include "core/Spectrum.h"
#include "core/SuggestElm.h"
#include "core/VictLine.h"
#include <QByteArray>
#include <QMetaType>
#include <QString>

class QTextStream;

// An absorption spectrum μt(E) with what its normalisation finds: the two background lines,
// the edge energy midx, the edge jump dMut, the normalised curves and two quality flags.
// A value type; copies carry everything.
class XafsSpectrum : public Spectrum
{
  public:
    XafsSpectrum();
    XafsSpectrum(const Spectrum &s, const QString &name, int fitKind, double energyShift, SuggestElm se);

    // Normalises the points it now holds as a spectrum newly made of them would be, so one
    // object can serve the points of a scan without reallocating its lists.
    void normalizeAnew(const QString &name, int fitKind, double energyShift, SuggestElm se);
    void setNameAndElement(const QString &name, SuggestElm se);
    void normalize(int kind);
    bool fitBackgrounds(double guess, int kind);
    double findMidPoint(double ratio) const;
    double setMidRatio(double ratio);
    double correlation(double shift, const XafsSpectrum &ref) const;
    double findEShift(const XafsSpectrum &ref, double range, double step, double minStep) const;
    // Why no edge can be found on this spectrum (too few points, or energies that do not
    // strictly increase); empty when it can serve as a standard or a reference.
    QString edgeFault() const;
    static constexpr int MinEdgePoints = 3;

    // Spectrum files: "9809" beamline files and two-column text, and the text form.
    static bool isNot9809File(const QString &fname);
    static bool is9809(QTextStream &in);
    bool read(const QString &fname);
    bool load(const QString &fname);
    bool read9809(const QString &fname);
    bool readXY(const QString &fname);
    void toText(QByteArray &out, bool shifted) const;
    bool save(const QString &fname, bool shifted) const;
    // The same for every curve of the spectrum (see Spectrum::detachData).
    void detachData();

    int format;
    QString name;
    SuggestElm suggestElm;
    VictLine pre;
    VictLine post;
    int fitKind;
    double preWindowEnd;
    double postWindowStart;
    Spectrum i0Spectrum;
    Spectrum i1Spectrum;
    // (μt − pre) / (post − pre): 0 below the edge, 1 above.
    Spectrum doubleNormalizedPreBase;
    // (μt − post) / (post − pre): −1 below the edge, 0 above.
    Spectrum doubleNormalizedPostBase;
    double energyShift;
    bool outOfRange;
    bool tooNoisy;
    double midx;
    double dMut;
    double midRatio;

  private:
    void setWindowEnds();
    bool crossingAt(double ratio, double &x) const;
};
Q_DECLARE_METATYPE(XafsSpectrum)
