// The main window's dark check with the error-point mask, the sum-up of images and the
// Fourier test.
#include "analysis/gui/Analyzer2.h"
#include "calibration/DarkCheck.h"
#include "calibration/FourierTest.h"
#include "calibration/SumUp.h"
#include "core/ConfigParams.h"
#include "core/Globals.h"
#include "imaging/ErrPoints.h"
#include "imaging/TiffData.h"
#include "mainwindow/Body.h"
#include <QDebug>
#include <QDir>

void Body::setupFourierA()
{
    connect(ExecFourierA, &QPushButton::clicked, this, &Body::execFourierA);
}

void Body::setupErrPoints()
{
    // The toggle is connected before the configuration check, so it sets the mask's use even when
    // no error-point file is configured.
    connect(analyzer2.get(), &Analyzer2::useErrPMaskToggled, this, &Body::useErrPMaskToggled);
    if (!MainConfig.contains(QStringLiteral("ErrPoints")))
        return;
    const QString name = MainConfig.value(QStringLiteral("ErrPoints"), QString());
    // On a good load the mask is put in use and the panel shows its file name. On a failed load
    // the mask's use flag is left as it was and only the checkbox is disabled.
    if (GlobalErrPoints.load(name, false)) {
        GlobalErrPoints.inUse = true;
        analyzer2->setUseErrPMaskEnabled(true);
        analyzer2->setErrPMaskFileName(GlobalErrPoints.defFileName);
    } else {
        analyzer2->setUseErrPMaskEnabled(false);
    }
}

void Body::useErrPMaskToggled(bool on)
{
    GlobalErrPoints.inUse = on;
}

void Body::darkCheck()
{
    // Without I1 frames neither the histogram nor the dark-point file is written.
    if (i1Frames.isEmpty())
        return;
    darkHistogramAll();
    darkPointsCheck();
}

void Body::darkHistogramAll()
{
    // The bin count and upper limit come from the analysis panel; an invalid histogram writes
    // nothing.
    Histogram h(analyzer2->histgBins(), analyzer2->histgMax());
    if (!h.isValid())
        return;
    for (const TiffData *f : std::as_const(i1Frames))
        h.addFrame(*f);
    // Every frame adds to one histogram, which overwrites the file in the working directory.
    h.save(QDir::current().filePath(QStringLiteral("dark-hg-all.dat")));
}

void Body::darkPointsCheck()
{
    DarkPoints d;
    d.check(i1Frames, analyzer2->darkTh());
    // The points found with the panel's threshold are saved in the working directory together with
    // the global error-point list.
    d.save(QDir::currentPath(), GlobalErrPoints.points);
}

void Body::doSumUp(const QList<SumUpRange> &ranges, Analyzed2DRes &map)
{
    AnalyzeCond cond;
    // When no condition can be made, the map is left untouched and no picture is written.
    if (!makeAnalyzeCond(cond)) {
        qDebug() << "Sum up: no I1 frame, nothing summed";
        return;
    }
    sumUpMap(i1Frames, ranges, cond, map);
    saveMapImage(map, QDir::current().filePath(QStringLiteral("sumUpImg.png")));
}

void Body::execFourierA()
{
    if (i1Frames.isEmpty())
        return;
    debugLog(QStringLiteral("2da FA 1:"));
    AnalyzeCond cond;
    if (!makeAnalyzeCond(cond))
        return;
    // Each result is printed as one line of debug output; nothing is saved.
    for (const FourierTestRes &r : fourierTest(i1Frames, cond, imgW, imgH, fft))
        qDebug().noquote() << r.line();
}
