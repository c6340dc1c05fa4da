/*
 * Runs Body's energy calibration one scan point per event-loop pass. execCalibration checks the
 * standard and the area, sets calibCond and emits doCalibNextPoint. Its queued slot computes one
 * point's shift, advances the condition and emits again, until finishCalib gathers the statistics
 * and judges the surface fit. calibRunning is the shared flag: a second execCalibration, a map
 * load or shutdown ends the chain. The other methods save, load, clear and smooth eShiftMap, and
 * loadMap changes nothing until the file's header has passed every check.
 */
#include "calibration/EMPFile.h"
#include "calibration/gui/CalibCtrl.h"
#include "core/FileNames.h"
#include "core/Globals.h"
#include "imaging/TiffData.h"
#include "mainwindow/Body.h"
#include "views/XafsView.h"
#include <QDebug>
#include <QFile>
#include <QTextStream>
#include <cmath>

// The energy calibration run, the energy-shift map's smoothing, clearing and files, and the
// calibration panel's wiring.

void Body::setupCalibCtrl()
{
    calibRunning = false;
    eShiftMap.setNo(0);
    calibCtrl = std::make_unique<CalibCtrl>(nullptr);
    // The string-based SIGNAL/SLOT connections are matched only at run time.
    connect(OpenCalibCtrl, SIGNAL(clicked()), calibCtrl.get(), SLOT(show()));
    connect(calibCtrl.get(), SIGNAL(newStdFileLoaded()), this, SLOT(newStdFile()));
    // Queued: the run starts, and each point runs, from a later pass of the event loop.
    connect(calibCtrl.get(), SIGNAL(execCalibration()), this, SLOT(execCalibration()), Qt::QueuedConnection);
    // Because each point is queued, control returns to the event loop between points, and a stop
    // request that clears calibRunning is seen before the next point.
    connect(this, SIGNAL(doCalibNextPoint()), this, SLOT(calibNextPoint()), Qt::QueuedConnection);
    connect(this, SIGNAL(calibProgress(double)), calibCtrl.get(), SLOT(progress(double)));
    // This connection is direct, so finishCalib runs at once inside the last calibNextPoint.
    connect(this, SIGNAL(doFinishCalib()), this, SLOT(finishCalib()));
    connect(calibCtrl.get(), SIGNAL(saveEMap(const QString &)), this, SLOT(saveEMap(const QString &)));
    connect(calibCtrl.get(), SIGNAL(loadEMap(const QString &)), this, SLOT(loadEMap(const QString &)));
    connect(calibCtrl.get(), &CalibCtrl::clearMap, this, &Body::clearShiftMap);
    connect(NormalizeEShift, &QPushButton::clicked, this, &Body::normalizeEShift);
}

// Background lines of every spectrum built at an image point: Victoreen (0) or straight (1).
int Body::backgroundKind() const
{
    // Without a panel the straight background (1) is used.
    return calibCtrl ? calibCtrl->targetBackgroundKind() : 1;
}

void Body::execCalibration()
{
    if (shuttingDown)
        return;
    // A trigger during a run acts as a stop; the pending queued point then returns at its
    // calibRunning check.
    if (calibRunning) {
        calibRunning = false;
        qDebug() << "Calibration stopped";
        return;
    }
    if (i1Frames.isEmpty())
        return;
    // Against a missing standard every shift would be the edge energy itself.
    QString why;
    if (!CalibRun::standardUsable(stdSpectrum, &why)) {
        qDebug().noquote() << "Calibration not started: standard" << calibCtrl->SelectStd->Selected->text()
                           << ":" << why;
        return;
    }
    QRectF area = dispA->areaSelected ? QRectF(dispA->selX, dispA->selY, dispA->selW, dispA->selH)
                                      : QRectF(dispA->viewX, dispA->viewY, dispA->viewW, dispA->viewH);
    // The area is normalised, then clipped to the image; for example, a selection (-10, -10, 50,
    // 50) on a 100 x 100 image becomes (0, 0, 40, 40).
    area = area.normalized().intersected(QRectF(0, 0, imgW, imgH));
    if (area.isEmpty()) {
        qDebug() << "Calibration not started: the area lies outside the image";
        return;
    }
    calibRunning = true;
    debugLog(QStringLiteral("Start Calibration"));
    calibCond.set(imgW, imgH, analyzeBinW(), analyzeBinH(), area, -1, -1);
    eShiftMap.setAnalyzeCond(calibCond);
    eShiftFitSolved = false; // until the run's end solves it
    const TiffData *first = i1Frames.first();
    calibCtrl->setWidth(first->width);
    calibCtrl->setHeight(first->height);
    calibCtrl->setXOffset(first->xOffset);
    calibCtrl->setYOffset(first->yOffset);
    // The map origin is the first frame's offset.
    mapOrgX = first->xOffset;
    mapOrgY = first->yOffset;
    // Statistics are cleared before the first point is queued.
    calibRun.reset();
    emit doCalibNextPoint();
}

void Body::calibNextPoint()
{
    if (shuttingDown || !calibRunning)
        return;
    const bool innerP = calibCtrl->CalibTypeInnerP->isChecked();
    const SuggestElm se = currentSuggestElm();
    AnalyzeCond &c = calibCond;
    if (c.newRow)
        emit calibProgress(c.y1 > c.y0 ? double(c.y - c.y0) / (c.y1 - c.y0) * 100 : 0.0);
    const Spectrum raw = xafsSpectrumAt(c.x, c.y, viewBinW(), viewBinH());
    // A point without a spectrum has no shift: it stays out of the map, statistics and fit.
    if (raw.size() > 0) {
        const XafsSpectrum xs(raw, QStringLiteral("Body-Calib"), backgroundKind(), 0, se);
        const double s = CalibRun::shiftOf(xs, stdSpectrum, innerP, calibCtrl->initialERange(),
                                           calibCtrl->eStep(), calibCtrl->minEStep());
        // A non-finite shift is left out of both the map and the statistics.
        if (std::isfinite(s)) {
            eShiftMap.setData(c.x, c.y, c.xw, c.yw, s);
            calibRun.add(c.x, c.y, s);
        }
    }
    // next() returns false after the last point, which ends the chain.
    if (c.next())
        emit doCalibNextPoint();
    else
        emit doFinishCalib();
}

bool Body::eShiftFitUsable() const
{
    // The surface counts only when solved over at least 3 block columns and 3 block rows.
    return eShiftFitSolved && eShiftMap.cond.pointsPerRow() >= 3 && eShiftMap.cond.rows() >= 3;
}

// After genImg: a surface over fewer than three block columns or rows, or one whose normal
// equations have no solution, is arbitrary.
void Body::judgeEShiftFit()
{
    eShiftFitSolved = eShiftMap.surfaceFit.solve();
    if (!eShiftFitUsable())
        qDebug() << "Energy-shift surface not determined (fewer than 3 block columns or rows, or no "
                    "solution): the map's cells are used";
}

void Body::finishCalib()
{
    if (shuttingDown)
        return;
    calibRunning = false;
    emit calibProgress(100);
    eShiftMap.genImg();
    // When no point was measured, the panel's minimum, maximum and average keep their earlier
    // values.
    if (calibRun.count() == 0) {
        qDebug() << "Calibration measured no point: statistics kept";
        eShiftFitSolved = false;
        dispA->update();
        debugLog(QStringLiteral("End Calibration   "));
        return;
    }
    calibCtrl->setDEMin(calibRun.minimum());
    calibCtrl->setDEMax(calibRun.maximum());
    calibCtrl->setDEAvr(calibRun.average());
    judgeEShiftFit();
    // The fitted surface is used only when its box is checked and the fit is usable.
    const bool fitted = QuadSurfFittedEShift->isChecked() && eShiftFitUsable();
    const int w = eShiftMap.cond.w, h = eShiftMap.cond.h;
    // Sigma is taken against each point's model value from the callback: the surface or the map
    // cell, and 0 outside the map.
    calibCtrl->setDESigma(calibRun.sigma([&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h || !eShiftMap.values)
            return 0.0;
        // Cells are row-major over the condition's full width.
        return fitted ? eShiftMap.surfaceFit.value(x, y) : eShiftMap.values[qint64(y) * w + x];
    }));
    dispA->update();
    debugLog(QStringLiteral("End Calibration   "));
}

void Body::normalizeEShift()
{
    debugLog(QStringLiteral("Start Normalize E Shift"));
    eShiftMap.deglitch2(40);
    // The processed values are copied back into the data before rendering, so the smoothing
    // becomes the map's content.
    eShiftMap.copyProc2Data();
    eShiftMap.genImg();
    dispA->update();
    debugLog(QStringLiteral("End Normalize E Shift  "));
}

void Body::newStdFile()
{
    const XafsSpectrum *s = calibCtrl->standard();
    if (!s)
        return;
    // The spectrum view and Body each keep their own copy of the standard.
    spectrumView->stdSpectrum = *s;
    stdSpectrum = *s;
    spectrumView->update();
}

void Body::clearShiftMap()
{
    eShiftMap.clear();
    calibCtrl->setWidth(0);
    calibCtrl->setHeight(0);
    calibCtrl->setXOffset(0);
    calibCtrl->setYOffset(0);
    // The panel's size and offsets and the map origin are zeroed together.
    mapOrgX = mapOrgY = 0;
}

bool Body::saveEMap(const QString &fname)
{
    return saveEMap(fname, eShiftMap);
}

bool Body::saveEMap(const QString &fname, const Analyzed2DRes &map)
{
    const QString path = replaceSuffix(fname, QStringLiteral("emp"), true, true);
    EMPFile::WriteInfo info;
    info.stdEdgeEnergy = stdSpectrum.midx;
    info.spacing = calibCtrl->crystalSpacing();
    info.xOffset = calibCtrl->xOffset();
    info.yOffset = calibCtrl->yOffset();
    info.stdFileName = calibCtrl->SelectStd->Selected->text();
    if (!EMPFile::write(path, map, info))
        return false;
    // The panel shows the name as given, not the path with the replaced suffix.
    calibCtrl->EMPFileName->setText(fname);
    return true;
}

void Body::loadEMap(const QString &fname)
{
    qDebug() << "loading emap" << fname;
    EMPHeader h;
    // The header read here is discarded.
    loadMap(fname, eShiftMap, h);
}

EMPHeader Body::loadMapHeader(QTextStream &in)
{
    return EMPFile::readHeader(in);
}

void Body::loadMap(QString fname, Analyzed2DRes &map, EMPHeader &empH)
{
    QFile f(fname);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Can not open" << fname;
        return;
    }
    QTextStream in(&f);
    const EMPHeader h = loadMapHeader(in);
    empH = h;
    const double edge = calibCtrl->edgeEV();
    // The panel's edge energy is used when positive; otherwise the header's standard edge.
    const double e0 = edge > 0 ? edge : h.stdEdgeEnergy;
    // What follows the separator bounds how many values the file can hold.
    const qint64 at = in.pos();
    // Counts the bytes after the header; an invalid position (-1) counts the whole file.
    const qint64 bytesLeft = f.size() - (at >= 0 ? at : 0);
    QString why;
    if (!h.valid || !EMPFile::usable(h, e0, bytesLeft, &why)) {
        if (!why.isEmpty())
            qDebug().noquote() << "Energy-shift map header:" << why;
        qDebug() << "Invalid Energy Map Data File : " << fname;
        empH.valid = false;
        return;
    }
    // The size check runs only when the panel asks for it and some image size is known (imgW or
    // imgH not negative).
    if (calibCtrl->CheckSize->isChecked() && (h.width != imgW || h.height != imgH) &&
        (imgW >= 0 || imgH >= 0)) {
        qDebug().noquote()
            << QStringLiteral(
                   "Loading Energy Map size : %1 x %2 : is not matched to the current image size : %3 x %4")
                   .arg(h.width)
                   .arg(h.height)
                   .arg(imgW)
                   .arg(imgH);
        empH.valid = false;
        return;
    }
    // Every check passed: only now does anything change. A calibration still running would
    // go on over the loaded grid and overwrite part of it, so it ends first.
    if (calibRunning) {
        calibRunning = false;
        qDebug() << "Calibration stopped: an energy-shift map was loaded";
    }
    calibCtrl->setWidth(h.width);
    calibCtrl->setHeight(h.height);
    calibCtrl->setXOffset(h.xOffset);
    calibCtrl->setYOffset(h.yOffset);
    mapOrgX = h.xOffset;
    mapOrgY = h.yOffset;
    // Without any image size, the file's size becomes the image size.
    if (calibCtrl->CheckSize->isChecked() && imgW < 0 && imgH < 0) {
        imgW = h.width;
        imgH = h.height;
    }
    debugLog(QStringLiteral("Start Reading EMP file "));

    // The file's block and area are taken inside the map it declares.
    const QRect grid(0, 0, h.width, h.height);
    const qint64 ax = h.areaX0, ay = h.areaY0;
    const qint64 aw = qint64(h.areaX1) - h.areaX0, ah = qint64(h.areaY1) - h.areaY0;
    QRect area = grid;
    // Example: a header area 10..60 on a map 50 wide gives columns 10..50. A non-positive width or
    // height, or an area wholly outside, keeps the whole grid.
    if (aw > 0 && ah > 0 && ax < h.width && ay < h.height && ax + aw > 0 && ay + ah > 0) {
        const int left = int(std::max<qint64>(ax, 0)), top = int(std::max<qint64>(ay, 0));
        const int right = int(std::min<qint64>(ax + aw, h.width)),
                  bottom = int(std::min<qint64>(ay + ah, h.height));
        area = QRect(left, top, right - left, bottom - top);
    }
    // Bin half sizes are clamped to [0, map size].
    calibCond.set(h.width, h.height, qBound(0, h.binHalfWidth, h.width), qBound(0, h.binHalfHeight, h.height),
                  QRectF(area), -1, -1);
    map.setAnalyzeCond(calibCond);
    EMPFile::readValues(in, h, e0, map);
    f.close();
    map.genImg();
    // The surface fit is judged only when the loaded map is the energy-shift map.
    if (&map == &eShiftMap)
        judgeEShiftFit();
    dispA->update();
    debugLog(QStringLiteral("End Reading EMP file   "));
    calibCtrl->EMPFileName->setText(fname);
}
