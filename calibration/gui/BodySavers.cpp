#include "analysis/PointAbsorption.h"
#include "analysis/gui/Analyzer.h"
#include "analysis/gui/LCFReference.h"
#include "calibration/Savers.h"
#include "calibration/gui/SaveDataCfg.h"
#include "core/FileNames.h"
#include "core/Globals.h"
#include "core/SafeSave.h"
#include "imaging/TiffData.h"
#include "imaging/gui/_FileDialog.h"
#include "mainwindow/Body.h"
#include "views/ColorBar.h"
#include "views/XafsView.h"
#include <QDebug>
#include <QDir>
#include <QPainter>
#include <QPixmap>

// The main window's savers: result maps as text or TIFF, the visible image with its colour bar
// and information file, the linear-combination map pictures, the image view with its
// overlays, per-point spectra and the flat and dark frames. A file is announced on the Stars
// link only once it was written.

namespace
{
// A saver asked for no name saves nothing: an empty name would become a hidden file
// (".png", "-0.dat") in whatever folder the program runs in.
bool named(const QString &fname, const char *saver)
{
    if (!fname.isEmpty())
        return true;
    qDebug() << saver << ": no file name, nothing saved";
    return false;
}

// Every event of the savers goes out here, for a file that was written.
void announce(Body *body, const QString &event)
{
    qDebug().noquote() << "saved file announced :" << event;
    body->sendStarsEvent(event);
}

QImage colorBarImage()
{
    return CurrentColorBar ? CurrentColorBar->pixmap.toImage() : QImage();
}

// The colour bar beside a picture or a map; without a bar there is nothing to write.
bool saveColorBar(const QString &fname)
{
    const QImage bar = colorBarImage();
    return bar.isNull() || Savers::saveImage(bar, fname);
}
} // namespace

void Body::setupSavers()
{
    connect(imageSaveDialog.get(), &QFileDialog::fileSelected, this, &Body::saveImage);
    saveDataCfg = std::make_unique<SaveDataCfg>(nullptr);
    connect(SaveDataCfgB, &QPushButton::clicked, saveDataCfg.get(), &QWidget::show);
    connect(SaveData, &QPushButton::clicked, this, &Body::showSaveDataDialog);
    connect(dataSaveDialog.get(), &QFileDialog::fileSelected, this, &Body::saveData);
    connect(SaveFlatDark, &QPushButton::clicked, this, &Body::saveFlatDark);
    connect(spectraSaveDialog.get(), &QFileDialog::fileSelected, this, &Body::saveEachSpectrum);
    connect(spectrumView.get(), &XafsView::saveScreenAs, this, &Body::saveScreenAs);
    connect(spectrumView.get(), &XafsView::savedXafsData, this, &Body::savedXafsData);
}

// The only places the savers read the analysis panel.
// A map that was never filled has nothing to save.
Analyzed2DRes *Body::shownResultMap() const
{
    Analyzed2DRes *m = analyzer->currentMap();
    return (m && m->values) ? m : nullptr;
}
int Body::shownReferenceRow() const
{
    return analyzer->shownRefIndex();
}
QList<Savers::LcfRowMaps> Body::lcfRowsForSaving() const
{
    QList<Savers::LcfRowMaps> rows;
    const QList<LCFReference *> &refs = analyzer->references();
    for (int i = 0; i < refs.size(); ++i)
        rows.append(
            Savers::LcfRowMaps{i, refs[i]->isUsed(), {analyzer->lcfRefMap(i, 0), analyzer->lcfRefMap(i, 1)}});
    return rows;
}

void Body::showSaveDataDialog()
{
    if (saveDataCfg->SaveAsTiff->isChecked())
        dataSaveDialog->setNameFilters({tr("Tiff File (*.tif)"), tr("Any Files (* *.*)")});
    else
        dataSaveDialog->setNameFilters({tr("Data File (*.dat)"), tr("Any Files (* *.*)")});
    dataSaveDialog->show();
}

bool Body::saveData(QString fname)
{
    const bool asTiff = saveDataCfg->SaveAsTiff->isChecked();
    qDebug() << (asTiff ? "selected tiff" : "selected text");
    if (!named(fname, "saveData"))
        return false;
    const int n = shownReferenceRow();
    if (asTiff) {
        const bool written = saveDataAsTiff(fname, n);
        const QString bar =
            addFileNameTag(addFileNameTag(fname, QString::number(n), true), QStringLiteral("cBar"), true);
        return saveColorBar(bar) && written;
    }
    return saveDataAsText(fname, n);
}

bool Body::saveDataAsText(QString fname, int ext)
{
    if (!named(fname, "saveDataAsText"))
        return false;
    const QString target = Savers::numberedName(fname, ext, QStringLiteral("dat"));
    Analyzed2DRes *map = shownResultMap();
    if (!map) {
        qDebug() << "saveDataAsText : no map shown, nothing saved";
        return false;
    }
    const QString written = map->saveAsText(QFileInfo(target), saveDataCfg->DataCommaSeparated->isChecked(),
                                            saveDataCfg->DataXYVal->isChecked());
    if (written.isEmpty())
        return false;
    announce(this, QStringLiteral("SavedDataAsText ") + written);
    return true;
}

bool Body::saveDataAsTiff(QString fname, int ext)
{
    if (!named(fname, "saveDataAsTiff"))
        return false;
    return saveDataAsTiff(Savers::numberedName(fname, ext, QStringLiteral("tif")), shownResultMap(),
                          saveDataCfg->TiffAsAnalyzed->isChecked(), saveDataCfg->TiffFixedScale->isChecked(),
                          saveDataCfg->saveTiffScaleMin(), saveDataCfg->saveTiffScaleMax());
}

bool Body::saveDataAsTiff(QString fname, Analyzed2DRes *a2dr, bool asAnalyzed, bool isFixedScale, double min,
                          double max)
{
    if (!named(fname, "saveDataAsTiff"))
        return false;
    return Savers::saveMapAsTiff(fname, a2dr, asAnalyzed, isFixedScale, min, max);
}

bool Body::saveImage(QString fname)
{
    if (!named(fname, "saveImage"))
        return false;
    const QString name = replaceSuffix(fname, QStringLiteral("png"), true, true);
    const bool written = Savers::saveImage(dispA->visibleImage(), name);
    const bool barWritten = saveColorBar(addFileNameTag(name, QStringLiteral("cBar"), true));
    if (written)
        announce(this, QStringLiteral("SavedImage ") + name);
    const bool infoWritten = saveImageInfo(name);
    return written && barWritten && infoWritten;
}

bool Body::saveImageInfo(QString fname)
{
    if (!named(fname, "saveImageInfo"))
        return false;
    return !Savers::saveImageInfo(fname, QRectF(dispA->viewX, dispA->viewY, dispA->viewW, dispA->viewH))
                .isEmpty();
}

bool Body::saveImageWNum(QString fname, QString num)
{
    if (!named(fname, "saveImageWNum"))
        return false;
    // The tag may come from a batch or a network peer: it names a file, never a folder.
    if (!Savers::isSafeTag(num)) {
        qDebug() << "saveImageWNum : tag" << num
                 << "refused, it may not hold '/', '\\', '..' or control characters";
        return false;
    }
    return saveImage(addFileNameTag(fname, num, true));
}

bool Body::saveAllImages(QString fname)
{
    if (!named(fname, "saveAllImages"))
        return false;
    // Without a rendered map nothing would be opened: a bad name is refused here all the same.
    if (!SafeSave::nameAllowed(fname))
        return false;
    const QList<Savers::LcfRowMaps> rows = lcfRowsForSaving();
    // Rows without a made picture ask for no file; every picture there is must be written.
    qsizetype pictures = 0;
    for (const Savers::LcfRowMaps &r : rows) {
        for (const Analyzed2DRes *m : r.maps)
            pictures += r.used && m && m->imageMade && m->image;
    }
    return Savers::saveAllLcfImages(fname, rows).size() == pictures;
}

void Body::saveScreenAs(QString fname)
{
    if (!named(fname, "saveScreenAs"))
        return;
    QPixmap screen(dispA->size());
    if (screen.isNull()) {
        qDebug() << "saveScreenAs : the image view has no size, nothing saved";
        return;
    }
    screen.fill(Qt::white);
    QPainter p(&screen);
    dispA->drawImage(&p);
    draw(&p);
    p.end();
    const QString name = replaceSuffix(fname, QStringLiteral("png"), false, true);
    if (Savers::saveImage(screen.toImage(), name))
        announce(this, QStringLiteral("SavedScreen ") + name);
}

void Body::savedXafsData(QString fname)
{
    qDebug() << "saved xafs data" << fname;
    if (!fname.isEmpty())
        announce(this, QStringLiteral("SavedXafsData ") + fname);
}

// The scan of the per-point spectra: the analysis grid over the selected area (else the
// view window), blocks of the analyse-bin half sizes tiling it.
void Body::saveEachSpectrum(QString fname)
{
    if (SaveAsNormalizedXAFS->isChecked())
        saveEachNormalizedXafsSpectrum(fname);
    if (SaveAsRawXAFS->isChecked())
        saveEachRawXafsSpectrum(fname);
    if (SaveAsRaw->isChecked())
        saveEachRawSpectrum(fname);
}

void Body::saveEachNormalizedXafsSpectrum(QString fname)
{
    saveEachKind(fname, Savers::SpectraKind::Normalized);
}
void Body::saveEachRawXafsSpectrum(QString fname)
{
    saveEachKind(fname, Savers::SpectraKind::RawXafs);
}
void Body::saveEachRawSpectrum(QString fname)
{
    saveEachKind(fname, Savers::SpectraKind::Raw);
}

void Body::saveEachKind(const QString &fname, Savers::SpectraKind kind)
{
    if (!named(fname, "saveEachSpectrum"))
        return;
    AnalyzeCond cond;
    if (!makeAnalyzeCond(cond)) {
        qDebug() << "saveEachSpectrum : no image loaded, nothing saved";
        return;
    }
    const int hw = viewBinW(), vh = viewBinH();
    const int fitKind = backgroundKind();
    const SuggestElm se = currentSuggestElm();
    // The points' box sums come a row at a time from running sums over the stacks as they
    // are now (nothing changes them while the file is written).
    const PointAbsorptionSource src = pointAbsorptionSource();
    ScanAbsorption scan(src, cond, hw, vh);
    bool rowSet = false;
    int scanY = 0;
    auto pointAt = [&](int x, int y) {
        if (!rowSet || y != scanY) {
            scan.setRow(y);
            scanY = y;
            rowSet = true;
        }
        return int((qint64(x) - scan.x(0)) / std::max(1, cond.xStep));
    };
    XafsSpectrum xs;
    Spectrum s;
    using Savers::PointSpectrum;
    Savers::PointSpectrumAt at;
    switch (kind) {
    case Savers::SpectraKind::Normalized:
        at = [&](int x, int y) {
            PointSpectrum p;
            p.shift = energyShiftAt(x, y);
            scan.spectrum(pointAt(x, y), xs);
            xs.normalizeAnew(QStringLiteral("Body-SaveEach"), fitKind, p.shift, se);
            const QList<QPointF> &norm = xs.doubleNormalizedPostBase.points;
            p.pairs.reserve(xs.size());
            for (int k = 0; k < xs.size(); ++k)
                p.pairs.append({xs.x(k), k < norm.size() ? norm.at(k).y() : 0.0});
            return p;
        };
        break;
    case Savers::SpectraKind::RawXafs:
        at = [&](int x, int y) {
            PointSpectrum p;
            p.shift = energyShiftAt(x, y);
            scan.spectrum(pointAt(x, y), s);
            p.pairs = s.points;
            return p;
        };
        break;
    case Savers::SpectraKind::Raw:
        at = [&](int x, int y) {
            PointSpectrum p;
            scan.rawSpectrum(pointAt(x, y), s);
            p.pairs = s.points;
            return p;
        };
        break;
    }
    Savers::saveEachSpectra(fname, kind, cond, at);
}

void Body::saveFlatDark()
{
    Savers::saveFlatDark(QDir::currentPath(), imgW, imgH);
}
