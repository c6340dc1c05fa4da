/*
 * Generates a synthetic stack of 16-bit TIFF frames, an I1 and an I0 image for each energy, from
 * an absorption model. The model has a smooth edge whose energy and jump vary by pixel block, a
 * sloped pre-edge, and an incident flux that varies with energy and column. Energies are rounded
 * to four decimals in one place, scaledEnergy, so file names, energy() and the samples agree.
 * check validates the parameters and renders every frame once to prove each sample fits 16 bits.
 * write runs check, then writes the frames, an optional uniform dark frame and a list of dead and
 * hot pixels.
 */
#include "SyntheticStack.h"
#include "imaging/TiffData.h"
#include "imaging/TiffWriter.h"
#include <QDebug>
#include <QDir>
#include <QSaveFile>
#include <cmath>
#include <vector>

namespace
{
constexpr double Pi = 3.14159265358979323846;
constexpr qint64 NameScale = 10000; // four decimals in the name

qint64 scaledEnergy(const SyntheticStack::Params &p, int k)
{
    // The energy becomes a whole count of 0.0001 eV: start 8970, step 0.25 and k 3 give 89707500.
    return std::llround((p.energyStart + k * p.energyStep) * NameScale);
}

quint16 toSample(double v)
{
    // Rounds half away from zero. The range is checked in fillFrame, not here.
    return quint16(std::lround(v));
}

bool finite(std::initializer_list<double> vs)
{
    for (double v : vs)
        if (!std::isfinite(v))
            return false;
    return true;
}
} // namespace

QString SyntheticStack::energyPattern()
{
    // Matches the integer and four-decimal parts that fileName writes, joined by an underscore.
    return QStringLiteral("(\\d|)\\d\\d\\d\\d_\\d\\d\\d\\d");
}

QStringList SyntheticStack::energyRuleLines()
{
    // Configuration lines that pair each channel with energyPattern and a factor of 1, and set
    // Use_I0 to 1.
    return {QStringLiteral("eng_by_name_i1"),
            QStringLiteral("set_i1_energy_pattern ") + energyPattern(),
            QStringLiteral("eng_by_name_factor_i1 1"),
            QStringLiteral("eng_by_name_i0"),
            QStringLiteral("set_i0_energy_pattern ") + energyPattern(),
            QStringLiteral("eng_by_name_factor_i0 1"),
            QStringLiteral("Use_I0 1")};
}

double SyntheticStack::energy(int k) const
{
    // Gives back the rounded energy, not the raw start + k·step, so samples match the file name.
    return double(scaledEnergy(m_params, k)) / NameScale;
}

QVector<double> SyntheticStack::energies() const
{
    QVector<double> es;
    for (int k = 0; k < m_params.energyCount; ++k)
        es.append(energy(k));
    return es;
}

QString SyntheticStack::fileName(const QString &prefix, int k) const
{
    const qint64 m = scaledEnergy(m_params, k);
    // Integer and fraction come from the same scaled value: 89707500 gives 08970 and 7500, hence
    // prefix_08970_7500.tif.
    return QStringLiteral("%1_%2_%3.tif")
        .arg(prefix)
        .arg(m / NameScale, 5, 10, QLatin1Char('0'))
        .arg(m % NameScale, 4, 10, QLatin1Char('0'));
}

QString SyntheticStack::i1FileName(int k) const
{
    return fileName(m_params.i1Prefix, k);
}
QString SyntheticStack::i0FileName(int k) const
{
    return fileName(m_params.i0Prefix, k);
}

QStringList SyntheticStack::i1Files(const QString &folder) const
{
    QStringList names;
    for (int k = 0; k < m_params.energyCount; ++k)
        names << QDir(folder).filePath(i1FileName(k));
    return names;
}

QStringList SyntheticStack::i0Files(const QString &folder) const
{
    QStringList names;
    for (int k = 0; k < m_params.energyCount; ++k)
        names << QDir(folder).filePath(i0FileName(k));
    return names;
}

EdgeTruth SyntheticStack::truthAt(int x, int y) const
{
    const Params &p = m_params;
    // Pixels are grouped into blocks, and each block step adds the matching edge and jump step.
    // With blockWidth 4, x = 9 is block 2 and gets edgeEnergy + 2·edgeStepX.
    const int bx = x / p.blockWidth, by = y / p.blockHeight;
    return {p.edgeEnergy + bx * p.edgeStepX + by * p.edgeStepY, p.jump + bx * p.jumpStepX + by * p.jumpStepY};
}

double SyntheticStack::mu(int x, int y, double e) const
{
    const Params &p = m_params;
    const EdgeTruth t = truthAt(x, y);
    const double d = e - t.edgeEnergy;
    double step;
    // An arctangent step rises from 0 to 1 and is exactly 0.5 at the edge. A width of 0 gives a
    // sharp step that is 0.5 only at the edge itself.
    if (p.edgeWidth > 0)
        step = 0.5 + std::atan(d / p.edgeWidth) / Pi;
    else
        step = d > 0 ? 1.0 : (d < 0 ? 0.0 : 0.5);
    // A pre-edge line measured from energyStart, plus the block's jump scaled by the step.
    return p.preEdgeMu + p.preEdgeSlope * (e - p.energyStart) + t.jump * step;
}

double SyntheticStack::i0At(int x, double e) const
{
    const Params &p = m_params;
    // The flux depends on energy and column only, never on the row.
    return p.i0Counts * (1 + p.i0Slope * (e - p.energyStart)) * (1 + p.i0GradientX * x);
}

double SyntheticStack::i1At(int x, int y, double e) const
{
    // Beer–Lambert: I1 = I0·exp(−mu), so ln(I0/I1) gives back mu.
    return i0At(x, e) * std::exp(-mu(x, y, e));
}

bool SyntheticStack::isBadPixel(int x, int y) const
{
    const QPoint q(x, y);
    return m_params.deadPixels.contains(q) || m_params.hotPixels.contains(q);
}

double SyntheticStack::sampleValue(int x, int y, double e, bool i1) const
{
    // darkOffset is added to both channels before rounding.
    return (i1 ? i1At(x, y, e) : i0At(x, e)) + m_params.darkOffset;
}

quint16 SyntheticStack::i1Sample(int x, int y, int k) const
{
    // Hot wins over dead when a pixel is in both lists, matching fillFrame, where hot pixels are
    // written last.
    if (m_params.hotPixels.contains(QPoint(x, y)))
        return 65535;
    if (m_params.deadPixels.contains(QPoint(x, y)))
        return 0;
    return toSample(sampleValue(x, y, energy(k), true));
}

quint16 SyntheticStack::i0Sample(int x, int y, int k) const
{
    if (m_params.hotPixels.contains(QPoint(x, y)))
        return 65535;
    if (m_params.deadPixels.contains(QPoint(x, y)))
        return 0;
    return toSample(sampleValue(x, y, energy(k), false));
}

// Fills one frame; false when a sample would leave the 16-bit range (never clipped).
bool SyntheticStack::fillFrame(int k, bool i1, quint16 *out) const
{
    const Params &p = m_params;
    const double e = energy(k);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double v = sampleValue(x, y, e, i1);
            // The negated test also rejects NaN, which fails both comparisons.
            if (!(v >= 0 && v <= 65535)) {
                qWarning() << "SyntheticStack: sample" << v << "at" << x << y << "of frame" << k
                           << (i1 ? "(I1)" : "(I0)") << "is outside the 16-bit range";
                return false;
            }
            // The qint64 index keeps y·width from overflowing int on large frames.
            out[qint64(y) * p.width + x] = toSample(v);
        }
    }
    // Bad pixels overwrite the model only after the range check, so a bad pixel still needs an
    // in-range model value.
    for (const QPoint &q : p.deadPixels)
        out[qint64(q.y()) * p.width + q.x()] = 0;
    for (const QPoint &q : p.hotPixels)
        out[qint64(q.y()) * p.width + q.x()] = 65535;
    return true;
}

bool SyntheticStack::check() const
{
    const Params &p = m_params;
    auto refuse = [](const char *why) {
        qWarning() << "SyntheticStack:" << why;
        return false;
    };
    // The product is taken in qint64 so it cannot overflow int before the comparison.
    if (p.width < 1 || p.height < 1 || qint64(p.width) * p.height > TiffData::MaxPixels)
        return refuse("unusable image size");
    if (p.blockWidth < 1 || p.blockHeight < 1)
        return refuse("blocks must be at least one pixel");
    if (p.energyCount < 1 || p.energyCount > 100000)
        return refuse("energy count out of range");
    if (!finite({p.energyStart, p.energyStep, p.edgeEnergy, p.edgeStepX, p.edgeStepY, p.jump, p.jumpStepX,
                 p.jumpStepY, p.edgeWidth, p.preEdgeMu, p.preEdgeSlope, p.i0Counts, p.i0Slope,
                 p.i0GradientX}))
        return refuse("a parameter is not a finite number");
    if (!(p.energyStep >= 1.0 / NameScale))
        return refuse("energy step below 0.0001 eV: file names would repeat or go backwards");
    // The last energy must stay below 100000 so its integer part fits the five digits of the name.
    const double last = p.energyStart + (p.energyCount - 1) * p.energyStep;
    if (!(p.energyStart > 0) || !(last < 100000))
        return refuse("energies must lie in (0, 100000) eV to fit the file names");
    if (p.edgeWidth < 0)
        return refuse("negative edge width");
    if (p.darkOffset < 0 || p.darkOffset > 65535)
        return refuse("dark offset outside the 16-bit range");
    for (const QVector<QPoint> *list : {&p.deadPixels, &p.hotPixels})
        for (const QPoint &q : *list)
            if (q.x() < 0 || q.y() < 0 || q.x() >= p.width || q.y() >= p.height)
                return refuse("bad pixel outside the image");
    // Distinct prefixes keep I1 and I0 files apart, and the ban on slashes keeps the files inside
    // the folder.
    if (p.i1Prefix.isEmpty() || p.i0Prefix.isEmpty() || p.i1Prefix == p.i0Prefix ||
        p.i1Prefix.contains(QLatin1Char('/')) || p.i0Prefix.contains(QLatin1Char('/')))
        return refuse("the two prefixes must be distinct plain names");
    // Renders every frame without writing, so a range failure shows up before any file exists.
    std::vector<quint16> scratch(size_t(p.width) * size_t(p.height));
    for (int k = 0; k < p.energyCount; ++k)
        if (!fillFrame(k, true, scratch.data()) || !fillFrame(k, false, scratch.data()))
            return false;
    return true;
}

bool SyntheticStack::writeErrorPoints(const QString &path) const
{
    // QSaveFile replaces the path only on commit, so a failure leaves no partial file behind.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qWarning() << "SyntheticStack: can not open" << path << f.errorString();
        return false;
    }
    // The size header comes first, then one "x y" line per bad pixel, dead pixels before hot ones.
    QByteArray text = QStringLiteral("# Size %1 %2\n").arg(m_params.width).arg(m_params.height).toLatin1();
    for (const QVector<QPoint> *list : {&m_params.deadPixels, &m_params.hotPixels})
        for (const QPoint &q : *list)
            text += QByteArray::number(q.x()) + ' ' + QByteArray::number(q.y()) + '\n';
    if (f.write(text) != text.size() || !f.commit()) {
        qWarning() << "SyntheticStack: can not write" << path << f.errorString();
        return false;
    }
    return true;
}

bool SyntheticStack::write(const QString &folder) const
{
    if (!QDir(folder).exists()) {
        qWarning() << "SyntheticStack: no folder" << folder;
        return false;
    }
    // check renders every frame once, and the loop below renders them again for writing.
    if (!check())
        return false;
    const Params &p = m_params;
    const QDir dir(folder);
    std::vector<quint16> buf(size_t(p.width) * size_t(p.height));
    for (int k = 0; k < p.energyCount; ++k) {
        for (bool i1 : {true, false}) {
            const QString name = dir.filePath(i1 ? i1FileName(k) : i0FileName(k));
            // Each frame is written as soon as it is filled, so a failure returns false with
            // earlier frames already in the folder.
            if (!fillFrame(k, i1, buf.data()) ||
                !TiffWriter().writeTiff16(name, p.width, p.height, buf.data())) {
                qWarning() << "SyntheticStack: can not write" << name;
                return false;
            }
        }
    }
    // A dark frame, every pixel equal to the offset, is written only for a positive offset.
    if (p.darkOffset > 0 && !TiffWriter().writeUniformTiff(dir.filePath(darkFileName()), p.width, p.height,
                                                           quint16(p.darkOffset))) {
        qWarning() << "SyntheticStack: can not write the dark frame in" << folder;
        return false;
    }
    // The bad-pixel file is written only when at least one list is non-empty.
    if (!(p.deadPixels.isEmpty() && p.hotPixels.isEmpty()) &&
        !writeErrorPoints(dir.filePath(errorPointFileName())))
        return false;
    return true;
}
