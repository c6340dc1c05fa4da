/*
 * Normalises an absorption spectrum. It smooths the points, guesses the edge at the steepest
 * smoothed rise, and fits pre- and post-edge Victoreen lines on either side of that guess. It then
 * places the edge where the smoothed curve crosses a set fraction of the way between the lines,
 * measures the jump there, and fills two double-normalised curves from the lines. When an element
 * is suggested, it flags edges outside that element's window or jumps too small for the noise.
 * correlation and findEShift compare double-normalised curves to find an energy shift between
 * spectra, the readers load points from beamline or two-column files, and toText and save write
 * the results.
 */
#include "core/XafsSpectrum.h"
#include "core/SafeSave.h"
#include <QFile>
#include <QLoggingCategory>
#include <QTextStream>
#include <cmath>

// Per-spectrum notes can come once per pixel of a scan, so they can be switched off alone.
Q_LOGGING_CATEGORY(lcSpectrum, "quorvex.spectrum")

XafsSpectrum::XafsSpectrum()
    : format(1), name(QStringLiteral("No Name")), fitKind(1), preWindowEnd(-10), postWindowStart(10),
      energyShift(0), outOfRange(false), tooNoisy(false), midx(0), dMut(0), midRatio(0.5)
{
}

XafsSpectrum::XafsSpectrum(const Spectrum &s, const QString &nm, int fk, double eShift, SuggestElm se)
    : Spectrum(s)
{
    // The Spectrum base holds the copied points; normalizeAnew sets every remaining field before
    // normalising.
    normalizeAnew(nm, fk, eShift, se);
}

void XafsSpectrum::normalizeAnew(const QString &nm, int fk, double eShift, SuggestElm se)
{
    format = 1;
    name = nm;
    suggestElm = se;
    fitKind = fk;
    energyShift = eShift;
    // Every result field is reset here, so nothing from the previous pixel's spectrum leaks into
    // this one.
    outOfRange = tooNoisy = false;
    midx = dMut = 0;
    midRatio = 0.5;
    // Nothing of an earlier spectrum stays; cleared lists keep their capacity.
    pre = VictLine();
    post = VictLine();
    i0Spectrum = Spectrum();
    i1Spectrum = Spectrum();
    doubleNormalizedPreBase.clearPoints();
    doubleNormalizedPostBase.clearPoints();
    smoothed.clear();
    // Must precede normalize, because fitBackgrounds places its fit windows with preWindowEnd and
    // postWindowStart.
    setWindowEnds();
    normalize(fk);
}

void XafsSpectrum::setWindowEnds()
{
    // Without a suggested element, the pre line ends 10 eV below the guess and the post line
    // starts 10 eV above it.
    preWindowEnd = suggestElm.inUse ? suggestElm.lowerOffset : -10;
    postWindowStart = suggestElm.inUse ? suggestElm.upperOffset : 10;
}

// Resets settings and results without normalising; pre, post and the normalised curves keep their
// old contents until normalize runs.
void XafsSpectrum::setNameAndElement(const QString &nm, SuggestElm se)
{
    name = nm;
    suggestElm = se;
    format = 1;
    fitKind = 1;
    setWindowEnds();
    energyShift = 0;
    midx = dMut = 0;
    outOfRange = tooNoisy = false;
}

void XafsSpectrum::normalize(int kind)
{
    const int n = size();
    // An empty spectrum leaves every result as it was.
    if (n <= 0)
        return;
    // The rise search below reads smoothed by point index, so it must be filled before sm is
    // taken.
    smooth(2);
    const double off = activeOffset();
    const QPointF *p = points.constData();
    const double *sm = smoothed.constData();
    // All energies here are taken minus activeOffset, so the window, midx and the normalised
    // curves are in offset-corrected energy.
    auto e = [p, off](int i) { return p[i].x() - off; };

    int i0 = 0, i1 = n - 1;
    if (suggestElm.inUse) {
        const double lo = suggestElm.edgeEnergy + suggestElm.lowerOffset;
        const double hi = suggestElm.edgeEnergy + suggestElm.upperOffset;
        // Each bound is the first point whose midpoint with the next lies above the limit; if none
        // does, it stays at n − 1. Example: energies 7100, 7105, … with lo = 7102 give a midpoint
        // of 7102.5 and i0 = 0.
        i0 = i1 = n - 1;
        for (int i = 0; i < n - 1; ++i)
            if ((e(i) + e(i + 1)) / 2 > lo) {
                i0 = i;
                break;
            }
        for (int i = 0; i < n - 1; ++i)
            if ((e(i) + e(i + 1)) / 2 > hi) {
                i1 = i;
                break;
            }
    }
    // When no step rises, c stays 0 and the guess is the first point's energy.
    int c = 0;
    double bestRise = 0;
    for (int k = i0; k < i1; ++k) {
        const double rise = sm[k + 1] - sm[k];
        if (rise > bestRise) {
            bestRise = rise;
            c = k;
        }
    }
    const double guess = e(c);
    // Set before fitting so that findMidPoint falls back on the guess when no crossing is found.
    midx = guess;

    fitBackgrounds(guess, kind);
    // Any ratio left by setMidRatio is replaced, so midx is always the half-jump point after
    // normalising.
    midRatio = 0.5;
    midx = findMidPoint(0.5);
    dMut = post.value(midx) - pre.value(midx);
    if (!std::isfinite(midx) || !std::isfinite(dMut)) {
        qCDebug(lcSpectrum) << "Spectrum" << name
                            << "has no finite edge or jump (bad points); edge set to the guess,"
                               " jump to 0";
        midx = std::isfinite(guess) ? guess : 0.0;
        dMut = 0;
    }

    QPointF *pb = doubleNormalizedPreBase.resizePoints(n);
    QPointF *qb = doubleNormalizedPostBase.resizePoints(n);
    SpectrumBounds pBounds, qBounds;
    for (int i = 0; i < n; ++i) {
        const double E = e(i);
        const double pv = pre.value(E), qv = post.value(E);
        const double inv = 1.0 / (qv - pv);
        const double y = p[i].y();
        // Example: pre 1.0, post 2.0 and μt 1.5 give yp 0.5 and yq −0.5.
        const double yp = (y - pv) * inv, yq = (y - qv) * inv;
        pb[i] = QPointF(E, yp);
        qb[i] = QPointF(E, yq);
        pBounds.include(E, yp);
        qBounds.include(E, yq);
    }
    doubleNormalizedPreBase.setBounds(pBounds);
    doubleNormalizedPostBase.setBounds(qBounds);

    // The flags are recomputed on every call, so a spectrum that now has a clear edge loses its
    // earlier flags.
    outOfRange = tooNoisy = false;
    if (suggestElm.inUse) {
        const double E0 = suggestElm.edgeEnergy;
        outOfRange = midx > E0 + suggestElm.upperOffset || midx < E0 + suggestElm.lowerOffset;
        // Example: with jumpFactor 3, post.rms 0.01 and pre.rms 0.02, a jump of 0.025 is below
        // both 0.03 and 0.06, so it is too noisy. Either flag resets midx to the tabulated edge
        // and dMut to 0.
        tooNoisy = dMut < suggestElm.jumpFactor * post.rms && dMut < suggestElm.jumpFactor * pre.rms;
        if (outOfRange || tooNoisy) {
            midx = E0;
            dMut = 0;
        }
    }
}

bool XafsSpectrum::fitBackgrounds(double guess, int kind)
{
    const int n = size();
    // preWindowEnd is normally negative, so the pre line spans from the first point up to a little
    // below the guess, and the post line spans from a little above it to the last point.
    const bool okPre = pre.fit(*this, n > 0 ? x(0) : 0.0, guess + preWindowEnd, kind);
    const bool okPost = post.fit(*this, guess + postWindowStart, n > 0 ? x(n - 1) : 0.0, kind);
    const double g = post.value(guess) - pre.value(guess);
    // Example: g = −0.2 lowers pre.A by 0.11 and raises post.A by 0.11.
    if (g < 0) {
        // Inverted lines: part them so that the jump comes out positive.
        pre.A -= 0.55 * std::fabs(g);
        post.A += 0.55 * std::fabs(g);
    }
    // Runs after the A adjustment, so both corrections are generated from the parted lines.
    pre.genCorrectionInPost(post);
    post.genCorrectionInPre(pre);
    return okPre && okPost;
}

// The crossing of the smoothed curve with pre + ratio·(post − pre) at its steepest candidate
// point; false when no point rises through the level or no estimate is finite.
bool XafsSpectrum::crossingAt(double r, double &result) const
{
    const int n = size();
    // A candidate needs a neighbour on each side, so three points are the fewest that can give a
    // crossing.
    if (n < 3)
        return false;
    const double off = activeOffset();
    const QPointF *p = points.constData();
    auto e = [p, off](int i) { return p[i].x() - off; };
    // smoothedValueAt is used instead when there is no smoothed data or the energies are not
    // strictly ascending.
    bool ascending = hasSmoothed();
    for (int i = 1; i < n && ascending; ++i)
        ascending = e(i) > e(i - 1);
    // On strictly ascending energies the smoothed curve at a point is its own value.
    auto sm = [&](int i) { return ascending ? smoothed[i] : smoothedValueAt(e(i)); };
    auto level = [&](double E) {
        const double pv = pre.value(E);
        return pv + r * (post.value(E) - pv);
    };
    int a = 0;
    double bestRise = 0;
    double sPrev = sm(0), sCur = sm(1);
    // Candidate i must have its neighbours' smoothed values straddle the level at E(i), and its
    // rise is measured across both neighbours. sPrev, sCur and sNext roll forward, so each
    // smoothed value is fetched once.
    for (int i = 1; i <= n - 2; ++i) {
        const double sNext = sm(i + 1);
        const double rise = sNext - sPrev;
        // Only a steeper rise can replace the best, so the level is needed only then.
        if (rise > bestRise) {
            const double L = level(e(i));
            if (sPrev < L && L < sNext) {
                bestRise = rise;
                a = i;
            }
        }
        sPrev = sCur;
        sCur = sNext;
    }
    // The loop never picks index 0, so a = 0 means that no candidate passed.
    if (a == 0)
        return false;
    // Three linear estimates of where level − smoothed is zero: over the left pair, the right pair
    // and the outer pair. Example: d0 = 1, d1 = −1, E0 = 0 and E1 = 2 give 0 + 1·2/2 = 1.
    const double E0 = e(a - 1), E1 = e(a), E2 = e(a + 1);
    const double d0 = level(E0) - sm(a - 1), d1 = level(E1) - sm(a), d2 = level(E2) - sm(a + 1);
    const double est[3] = {E0 + d0 * (E1 - E0) / (d0 - d1), E1 + d1 * (E2 - E1) / (d1 - d2),
                           E0 + d0 * (E2 - E0) / (d0 - d2)};
    double sum = 0;
    int count = 0;
    // A pair with equal differences divides by zero; its estimate is not finite and is left out of
    // the average.
    for (double v : est)
        if (std::isfinite(v)) {
            sum += v;
            ++count;
        }
    if (count == 0)
        return false;
    result = sum / count;
    return true;
}

double XafsSpectrum::findMidPoint(double ratio) const
{
    double x = 0;
    // Without a crossing the edge guess (or the last edge) stands.
    return crossingAt(ratio, x) ? x : midx;
}

// Only stores the ratio; midx is unchanged and the crossing at that ratio is returned.
double XafsSpectrum::setMidRatio(double ratio)
{
    midRatio = ratio;
    return findMidPoint(ratio);
}

// The cosine similarity, from −1 to 1, of this spectrum's pre-base curve and ref's, sampled at
// this spectrum's energies moved down by s. Only energies within ref's minX..maxX count, and the
// result is 0 when either sum of squares is 0.
double XafsSpectrum::correlation(double s, const XafsSpectrum &ref) const
{
    const int n = size();
    const double off = activeOffset();
    const QPointF *p = points.constData();
    const QPointF *o = doubleNormalizedPreBase.points.constData();
    const int no = doubleNormalizedPreBase.size();
    double suo = 0, suu = 0, soo = 0;
    for (int i = 0; i < n; ++i) {
        const double E = p[i].x() - off - s;
        if (!(ref.minX <= E && E <= ref.maxX))
            continue;
        // Points beyond the normalised curve count as 0.
        const double ov = i < no ? o[i].y() : 0.0;
        const double u = ref.doubleNormalizedPreBase.valueAt(E);
        suo += u * ov;
        suu += u * u;
        soo += ov * ov;
    }
    if (soo > 0 && suu > 0)
        return suo / std::sqrt(suu * soo);
    return 0;
}

double XafsSpectrum::findEShift(const XafsSpectrum &ref, double range, double step, double minStep) const
{
    // A NaN step or minStep also fails this test and gives 0.
    if (!(step >= minStep))
        return 0;
    // A step that does not shrink towards a positive minimum would never end.
    if (!(minStep > 0) || !std::isfinite(step) || !std::isfinite(range)) {
        qDebug() << "findEShift: range" << range << "step" << step << "minimum step" << minStep
                 << "(finite values and a positive minimum step needed); no shift searched";
        return 0;
    }
    // This caps the first pass at about a million correlations.
    if (range > 0 && 2 * range / step > 1e6) {
        qDebug() << "findEShift: range" << range << "and step" << step
                 << "give too many candidates; no shift searched";
        return 0;
    }
    // The search centres on the difference of the two edges, not on 0.
    const double centre = midx - ref.midx;
    double best = -1e300, shift = 0;
    // Each pass scans centre ± range and keeps the best over all passes; range and step then
    // shrink tenfold until step falls below minStep. Every pass centres on centre, not on the best
    // shift so far. Example: range 10, step 1 and minStep 0.1 give a pass at step 1, then one at
    // step 0.1, and stop when the step reaches 0.01.
    for (;;) {
        if (range >= 0)
            for (double h = -range; h <= range; h += step) {
                const double s = centre + h;
                const double c = correlation(s, ref);
                if (c > best) {
                    best = c;
                    shift = s;
                }
            }
        range *= 0.1;
        step *= 0.1;
        if (!(step >= minStep))
            return shift;
    }
}

QString XafsSpectrum::edgeFault() const
{
    const int n = size();
    // With fewer than MinEdgePoints points, crossingAt cannot find a crossing.
    if (n < MinEdgePoints)
        return QStringLiteral("%1 points, at least %2 needed to find an edge").arg(n).arg(MinEdgePoints);
    for (int i = 1; i < n; ++i)
        if (!(x(i) > x(i - 1))) // a NaN energy fails too
            return QStringLiteral("energies not strictly increasing (point %1: %2 eV after %3 eV)")
                .arg(i)
                .arg(x(i))
                .arg(x(i - 1));
    return QString();
}

// ---- spectrum files ----

static QStringList itemsOf(const QString &line)
{
    return line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool XafsSpectrum::is9809(QTextStream &in)
{
    // Rewinds first, so the test reads the stream's first line wherever the stream stood.
    in.seek(0);
    return in.readLine().simplified().startsWith(QLatin1String("9809"));
}

bool XafsSpectrum::isNot9809File(const QString &fname)
{
    QFile f(fname);
    // An unreadable file counts as not 9809, so read goes to readXY, which reports the failure to
    // open it.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return true;
    QTextStream in(&f);
    return !is9809(in);
}

bool XafsSpectrum::read(const QString &fname)
{
    // Format 0 marks a 9809 file and 1 a two-column one.
    format = isNot9809File(fname) ? 1 : 0;
    return format == 1 ? readXY(fname) : read9809(fname);
}

bool XafsSpectrum::load(const QString &fname)
{
    // Both readers clear the points before opening the file, so a failed load leaves no points but
    // keeps the earlier results.
    if (!read(fname))
        return false;
    normalize(fitKind);
    return true;
}

bool XafsSpectrum::read9809(const QString &fname)
{
    clearPoints();
    i0Spectrum = Spectrum();
    i1Spectrum = Spectrum();
    QFile f(fname);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Can not open spectrum file" << fname << ":" << f.errorString();
        return false;
    }
    QTextStream in(&f);
    // This spacing holds unless a header line carries "D=" followed by a value.
    double d = 3.13553;
    bool inData = false;
    int skipped = 0;
    while (!in.atEnd()) {
        const QStringList it = itemsOf(in.readLine());
        if (inData) {
            if (it.size() < 5)
                continue;
            const double th = it[1].toDouble(), i0 = it[3].toDouble(), i1 = it[4].toDouble();
            // Bragg's law: E = hc / (2d sin θ), with θ in degrees.
            const double E = HC_EV_ANGSTROM / (2 * d * std::sin(th * 3.1415926535 / 180));
            // Example: I0 = 1000 and I1 = 100 give ln 10 ≈ 2.303. A zero or negative product gives
            // 1.0 instead.
            const double mu = i0 * i1 > 0 ? std::log(i0 / i1) : 1.0;
            // An angle of 0 or an unreadable count would put an infinite point on the curve.
            if (!std::isfinite(E) || !std::isfinite(mu)) {
                ++skipped;
                continue;
            }
            append(E, mu);
            i0Spectrum.append(E, i0);
            i1Spectrum.append(E, i1);
        } else if (!it.isEmpty()) {
            // Data starts on the line after the one whose first item is "Offset"; that line can
            // still set d.
            if (it[0] == QLatin1String("Offset"))
                inData = true;
            // When several "D=" items appear, the last one wins.
            for (int k = 0; k + 1 < it.size(); ++k)
                if (it[k] == QLatin1String("D="))
                    d = it[k + 1].toDouble();
        }
    }
    if (skipped > 0)
        qDebug() << "Spectrum file" << fname << ":" << skipped
                 << "data lines skipped (no finite energy or absorption)";
    return true;
}

bool XafsSpectrum::readXY(const QString &fname)
{
    clearPoints();
    QFile f(fname);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Can not open spectrum file" << fname << ":" << f.errorString();
        return false;
    }
    QTextStream in(&f);
    int skipped = 0;
    while (!in.atEnd()) {
        const QStringList it = itemsOf(in.readLine());
        if (it.size() < 2 || it[0].startsWith(QLatin1Char('#')))
            continue;
        bool okX = false, okY = false;
        const double ex = it[0].toDouble(&okX), ey = it[1].toDouble(&okY);
        // A title line such as "E mu" is no point at 0 eV.
        if (!okX || !okY || !std::isfinite(ex) || !std::isfinite(ey)) {
            ++skipped;
            continue;
        }
        append(ex, ey);
    }
    if (skipped > 0)
        qDebug() << "Spectrum file" << fname << ":" << skipped
                 << "lines skipped (first two items are not finite numbers)";
    if (size() == 0)
        qDebug() << "Spectrum file" << fname << "holds no points";
    // A file that opens but yields no points also reads as a failure.
    return size() > 0;
}

void XafsSpectrum::toText(QByteArray &out, bool shifted) const
{
    QTextStream ts(&out, QIODevice::WriteOnly | QIODevice::Append);
    auto coeffs = [&ts](const VictLine &l) {
        const QList<double> c = l.coefficients();
        for (int i = 0; i < c.size(); ++i)
            ts << (i ? " " : "") << c[i];
        ts << "\n";
    };
    ts << "###Quorvex::XafsSpectrum\n";
    ts << "# midx    : " << midx << "\n";
    ts << "# dMut    : " << dMut << "\n";
    ts << "# pre   vic : ";
    coeffs(pre);
    ts << "# poste vic : ";
    coeffs(post);
    ts << "#\n";
    ts << "# x  double-normalized-pre-base y pre post\n";
    // The shift moves only the written energy column; pre and post are evaluated at the unshifted
    // energy.
    const double s = shifted ? energyShift : 0.0;
    const int n = size();
    const int no = doubleNormalizedPreBase.size();
    int nonFinite = 0;
    for (int i = 0; i < n; ++i) {
        const double E = x(i);
        const double row[5] = {E - s, i < no ? doubleNormalizedPreBase.y(i) : 0.0, y(i), pre.value(E),
                               post.value(E)};
        for (int k = 0; k < 5; ++k) {
            if (!std::isfinite(row[k]))
                ++nonFinite;
            ts << (k ? "\t" : "") << row[k];
        }
        ts << "\n";
    }
    if (nonFinite > 0)
        qDebug() << "Spectrum" << name << "written with" << nonFinite << "non-finite values";
}

bool XafsSpectrum::save(const QString &fname, bool shifted) const
{
    QByteArray text;
    toText(text, shifted);
    return SafeSave::bytes(fname, text, true);
}

void XafsSpectrum::detachData()
{
    Spectrum::detachData();
    // Each curve is detached in turn, as Spectrum::detachData does for the base points.
    for (Spectrum *c : {&i0Spectrum, &i1Spectrum, &doubleNormalizedPreBase, &doubleNormalizedPostBase})
        c->detachData();
    pre.bezierControl.detach();
    post.bezierControl.detach();
    name.detach();
}
