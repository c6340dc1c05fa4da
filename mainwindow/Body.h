#pragma once
#include "analysis/AnalyzeCond.h"
#include "analysis/Analyzed2DRes.h"
#include "core/FFT.h"
#include "core/XafsSpectrum.h"
#include "imaging/gui/SelectImgDialog.h"
#include "imaging/gui/XafsFileSelect.h"
#include "ui_Body.h"
#include <QButtonGroup>
#include <QList>
#include <QMainWindow>
#include <QRectF>

class QCloseEvent;
class _FileDialog;

// The main window: holds the form, the stacks and the objects and threads of the other
// subsystems, and wires them together in its constructor.
class Body : public QMainWindow, public Ui::Body {
    Q_OBJECT
public:
    explicit Body(QWidget *parent = nullptr);
    ~Body() override;

    // Numeric fields of the form; the bin half sizes are bounded by the image size.
    int viewBinW() const;
    int viewBinH() const;
    int analyzeBinW() const;
    int analyzeBinH() const;
    double suggestingEeV() const;
    double dPreE() const;
    double dPostS() const;
    double thJumpSigma() const;
    double darkExpTime() const;

    int imageWidth() const { return imgW; }
    int imageHeight() const { return imgH; }

signals:
    void finishing();
    void finishBatchExec(int id);
    void currentPosition(int ix, int iy, int hw, int vw);

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void newEdgeSuggested(int) { newElmSuggested(); }
    void newElmSuggested();
    void startCollectQInfo() {}

private:
    void registerMetaTypes();
    void readStarsConfig();
    void setupDataFiles();
    void setupAnalyzer2();
    void setupSaveDialogs();
    void setupSpectraSaveDialog();
    int boundedBin(const QLineEdit *field, int imageSize) const;

    SelectImgDialog darkFileDialog{false};
    QList<QWidget *> ownedWindows;
    QButtonGroup dispSourceGroup;
    bool calibRunning = false;
    Analyzed2DRes eShiftMap{"a2d esm"};
    AnalyzeCond calibCond;
    XafsSpectrum stdSpectrum;
    int imgW = -1, imgH = -1;
    int frameOrgX = 0, frameOrgY = 0;
    int mapOrgX = 0, mapOrgY = 0;
    int curX = 0, curY = 0;
    bool running2DA = false;
    AnalyzeCond scanCond;
    QList<Analyzed2DRes *> runLcfMaps;
    Analyzed2DRes *runDMutMap = nullptr, *runRestMap = nullptr, *runRatioMap = nullptr;
    QList<Analyzed2DRes *> runElemMaps;
    Analyzed2DRes *runFVMap = nullptr;
    _FileDialog *imageSaveDialog = nullptr;
    _FileDialog *dataSaveDialog = nullptr;
    _FileDialog *spectraSaveDialog = nullptr;
    FFT fft;
    XafsFileSelect bgFileSelect;
    XafsSpectrum bgSpectrum;
    bool i0DarkAreaSet = false, i1DarkAreaSet = false;
    QRectF i0DarkArea, i1DarkArea;
    QList<double> i0DarkAreaVals, i1DarkAreaVals;
    XafsSpectrum totalI0ofI1, totalI0ofI0;
    bool highlightOn = false;
    double highlightMin = 0, highlightMax = 1.0;
    bool useStars = true;
    bool inShowXafsSpectrum = false;
};
