#pragma once
#include "analysis/AnalyzeCond.h"
#include "analysis/Analyzed2DRes.h"
#include "batch/BatchCmds.h"
#include "batch/CmdLine.h"
#include "core/FFT.h"
#include "core/Spectrum.h"
#include "core/SuggestElm.h"
#include "core/XafsSpectrum.h"
#include "imaging/gui/SelectImgDialog.h"
#include "imaging/LoadTiff.h"
#include "imaging/gui/XafsFileSelect.h"
#include "ui_Body.h"
#include "views/Stats.h"
#include "views/XafsView.h"
#include <QButtonGroup>
#include <QList>
#include <QMainWindow>
#include <QRectF>

class Analyzer;
class BatchCtrl;
class BatchDispatcher;
struct ErrPoints;
class QCloseEvent;
class QPainter;
class SelectDataFiles;
class QThread;
class TiffData;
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
    BatchCtrl *batchEditor() const { return batchCtrl; }
    Stats &statistics() { return stats; }
    XafsView *cursorSpectrumView() const { return spectrumView; }
    XafsView &backgroundView() { return bgView; }
    const QList<TiffData *> &i1Stack() const { return i1Frames; }
    const QList<TiffData *> &i0Stack() const { return i0Frames; }

    // Stacks, display and the spectrum at a point
    Spectrum xafsSpectrumAt(int x, int y, int hw, int vw);
    Spectrum xafsSpectrumInRect(int x0, int y0, int x1, int y1);
    Spectrum rawSpectrumAt(int x, int y, int hw, int vw) const;
    Spectrum rowProfile(int y, int hw, int vw, bool normalise) const;
    Spectrum columnProfile(int x, int hw, int vw, bool normalise) const;
    double energyShiftAt(int x, int y) const;
    SuggestElm currentSuggestElm() const;
    TiffData *dark() const { return darkFrame; }
    int currentX() const { return curX; }
    int currentY() const { return curY; }
    const QList<double> &i1DarkAreaValues() const { return i1DarkAreaVals; }
    const QList<double> &i0DarkAreaValues() const { return i0DarkAreaVals; }
    const XafsSpectrum &totalI0OfI1() const { return totalI0ofI1; }
    Analyzed2DRes &energyShiftMap() { return eShiftMap; }
    // End of stacks, display and the spectrum at a point

    // Announces a written file or a spectrum ("<event word> <text>") on the Stars link; the
    // savers call it only for files that were written.
    void sendStarsEvent(const QString &event);

    // Analysis panel
    Analyzer *analysisPanel() const { return analyzer; }
    // End of analysis panel

signals:
    // Requests to the loaders; generation is the loader's generation when asked.
    void loadI1Files(QStringList files, bool ignoreLive, int skip, int cutFirst, int cutLast,
                     ErrPoints *errPs, EX_CMD_ID id, LoadSnapshot snapshot, int generation);
    void loadI0Files(QStringList files, bool ignoreLive, int skip, int cutFirst, int cutLast,
                     ErrPoints *errPs, EX_CMD_ID id, LoadSnapshot snapshot, int generation);
    void finishing();
    void finishBatchExec(int id);
    void currentPosition(int ix, int iy, int hw, int vw);

public slots:
    // Stacks, display and the spectrum at a point
    void readI1Files(QStringList files, bool newFile);
    void readI0Files(QStringList files, bool newFile);
    void finishedLoadI1Files();
    void finishedLoadI0Files();
    void clearI1Files();
    void clearI0Files();
    void selectedDark(QString fname);
    void clearDark();
    void setI1DarkArea();
    void setI0DarkArea();
    void clearUpdateI1DarkArea();
    void clearUpdateI0DarkArea();
    void clearI1DarkArea();
    void clearI0DarkArea();
    void updateI1DarkArea();
    void updateI0DarkArea();
    void newTotalI0ofI1File(QString fname);
    void newTotalI0ofI0File(QString fname);
    void selectedBG(QString fname);
    void clearedBG() {}
    void dispImgSelected(bool);
    void selectedNewRef() { dispImgSelected(false); }
    void prev();
    void next();
    void sliderMoved(int idx);
    void seekImage(int imgNo) { showData(imgNo); }
    void newImageNo();
    void showData(int no);
    void cBarUpdating();
    void cBarUpdated();
    void showXafsSpectrum(double x, double y);
    void showXafsSpectrum();
    void draw(QPainter *p);
    void onMouseMovedInDispA();
    void onMousePressedInDispA();
    void selAreaFull();
    void newCurPos();
    void savePos();
    void rememberPos();
    void deletePos();
    void updatePosLbl();
    // End of stacks, display and the spectrum at a point

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void loadedI1(TiffData *tiff, int fNo, int totalFiles, int generation);
    void loadedI0(TiffData *tiff, int fNo, int totalFiles, int generation);
    void execCmdSlot(CmdLine cmd, bool inRem);
    void selectedRangeInStats();
    void askedBatchExec(EX_CMD_ID id, QString params);
    void askedBatchExecRaw(QStringList cmds);
    void newEdgeSuggested(int) { newElmSuggested(); }
    void newElmSuggested();
    void startCollectQInfo() {}
    // Analysis panel
    void analyzerMapsDropping(const QList<Analyzed2DRes *> &maps);
    // End of analysis panel

private:
    void registerMetaTypes();
    void readStarsConfig();
    void setupBatch();
    void stopBatch();
    void dispatchLines(QStringList lines);
    void execStartupBatch();
    void setupXafsView();
    void setupDataFiles();
    void setupImageView();
    void stopLoaders();
    bool takeFrame(QList<TiffData *> &stack, LoadTiff *loader, TiffData *tiff, int generation);
    // Analysis panel
    void setupAnalyzer();
    void registerAnalyzerMetaTypes();
    // End of analysis panel
    void setupAnalyzer2();
    void setupSaveDialogs();
    void setupSpectraSaveDialog();
    void setupStats();
    int boundedBin(const QLineEdit *field, int imageSize) const;
    // Command executor
    enum class CmdOutcome { NoCase, Done, HandedOn };
    CmdOutcome execStackCmd(EX_CMD_ID id, const CmdLine &cmd);
    CmdOutcome execPanelCmd(EX_CMD_ID id, const CmdLine &cmd);
    CmdOutcome execDisplayCmd(EX_CMD_ID id, const CmdLine &cmd);
    CmdOutcome execViewCmd(EX_CMD_ID id, const CmdLine &cmd);
    CmdOutcome execStatsCmd(EX_CMD_ID id, const CmdLine &cmd);
    void execCmdError(const CmdLine &cmd);
    // Command executor end

    // Stacks, display and the spectrum at a point
    void setupStacksAndDisplay();
    int adoptI1Geometry();
    Spectrum spectraAt(int x, int y, int hw, int vw, Spectrum *raw);
    void emptyI1Stack();
    void emptyI0Stack();
    void loadDropped(EX_CMD_ID id);
    void finishLoad(const QList<TiffData *> &stack, SelectDataFiles *panel);
    void setDarkArea(bool i1);
    void updateDarkArea(const QList<TiffData *> &stack, const QRectF &area, QList<double> &vals) const;
    bool readTotalI0(const QString &fname, XafsSpectrum &into, XafsFileSelect *selector);
    bool checkDarkExpTime();
    int backgroundKind() const;
    const QList<TiffData *> &displayedStack() const;
    SelectDataFiles *displayedPanel() const;
    TiffData *displayedFrame() const;
    double normalisedProfileValue(double v, const TiffData *f, int x, int y, int hw, int vw) const;
    bool moveCurrentPoint(const QString &xs, const QString &ys, bool asDouble);
    // End of stacks, display and the spectrum at a point

    QThread *i1LoaderThread = nullptr, *i0LoaderThread = nullptr;
    LoadTiff *i1Loader = nullptr, *i0Loader = nullptr;
    QList<TiffData *> i1Frames, i0Frames;
    TiffData *darkFrame = nullptr;
    SelectImgDialog darkFileDialog{false};
    XafsView *spectrumView = nullptr;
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
    // Analysis panel
    Analyzer *analyzer = nullptr;
    // End of analysis panel
    bool running2DA = false;
    AnalyzeCond scanCond;
    QList<Analyzed2DRes *> runLcfMaps;
    Analyzed2DRes *runDMutMap = nullptr, *runRestMap = nullptr, *runRatioMap = nullptr;
    QList<Analyzed2DRes *> runElemMaps;
    Analyzed2DRes *runFVMap = nullptr;
    _FileDialog *imageSaveDialog = nullptr;
    _FileDialog *dataSaveDialog = nullptr;
    _FileDialog *spectraSaveDialog = nullptr;
    QThread *batchThread = nullptr;
    BatchDispatcher *batchDispatcher = nullptr;
    BatchCtrl *batchCtrl = nullptr;
    FFT fft;
    XafsFileSelect bgFileSelect;
    XafsSpectrum bgSpectrum;
    XafsView bgView;
    bool i0DarkAreaSet = false, i1DarkAreaSet = false;
    QRectF i0DarkArea, i1DarkArea;
    QList<double> i0DarkAreaVals, i1DarkAreaVals;
    XafsSpectrum totalI0ofI1, totalI0ofI0;
    Stats stats;
    bool highlightOn = false;
    double highlightMin = 0, highlightMax = 1.0;
    bool useStars = true;
    bool inShowXafsSpectrum = false;
    // Set by the destructor: slots reached by events still queued for the window only
    // release what they carry.
    bool shuttingDown = false;
};
