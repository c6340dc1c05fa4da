#pragma once
#include "analysis/AnalyzeCond.h"
#include "analysis/Analyzed2DRes.h"
#include "analysis/FVStatistics.h"
#include "analysis/RunEngine.h"
#include "batch/BatchCmds.h"
#include "batch/BatchFailures.h"
#include "batch/CmdLine.h"
#include "calibration/CalibRun.h"
#include "calibration/EMPHeader.h"
#include "calibration/Savers.h"
#include "calibration/SumUp.h"
#include "calibration/gui/ImgProc.h"
#include "core/FFT.h"
#include "core/Spectrum.h"
#include "core/SuggestElm.h"
#include "core/XafsSpectrum.h"
#include "imaging/FrameStack.h"
#include "imaging/LoadTiff.h"
#include "imaging/gui/SelectImgDialog.h"
#include "imaging/gui/XafsFileSelect.h"
#include "network/CTLink.h"
#include "network/Client.h"
#include "network/gui/Stars.h"
#include "ui_Body.h"
#include "views/Stats.h"
#include "views/XafsView.h"
#include <QButtonGroup>
#include <QDir>
#include <QElapsedTimer>
#include <QList>
#include <QMainWindow>
#include <QRectF>
#include <memory>

class Analyzer2;
class Analyzer;
class BatchCtrl;
class BatchDispatcher;
class SaveDataCfg;
class CalibCtrl;
struct ErrPoints;
class QCloseEvent;
class QPainter;
class QTextStream;
class SelectDataFiles;
class QThread;
class TiffData;
class _FileDialog;

// The main window: holds the form, the stacks and the objects and threads of the other
// subsystems, and wires them together in its constructor.
class Body : public QMainWindow, public Ui::Body
{
    Q_OBJECT
  public:
    explicit Body(QWidget *parent = nullptr);
    ~Body() override;

    // Numeric fields of the form; the analyse-bin half sizes are bounded by the image size.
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
    BatchCtrl *batchEditor() const { return batchCtrl.get(); }
    // The failed batch lines of this run, for the exit status.
    const BatchFailures &batchFailures() const { return failures; }

    // The window fits a 1280 x 1024 screen with a title bar of up to TitleBarAllowance lines
    // and a 40-line panel.
    static constexpr int TitleBarAllowance = 32;
    static constexpr int ImageViewMinHeight = 520;
    Stats &statistics() { return stats; }
    XafsView *cursorSpectrumView() const { return spectrumView.get(); }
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
    TiffData *dark() const { return darkFrame.get(); }
    int currentX() const { return curX; }
    int currentY() const { return curY; }
    const QList<double> &i1DarkAreaValues() const { return i1DarkAreaVals; }
    const QList<double> &i0DarkAreaValues() const { return i0DarkAreaVals; }
    const XafsSpectrum &totalI0OfI1() const { return totalI0ofI1; }
    Analyzed2DRes &energyShiftMap() { return eShiftMap; }
    // End of stacks, display and the spectrum at a point

    // Image alignment
    ImgProc &imageProcessor() { return imgProc; }
    // End of image alignment

    // Dark check, error-point mask, sum-up and Fourier test
    Analyzer2 *darkCheckPanel() const { return analyzer2.get(); }
    // Fills map with the sums of the I1 block sums over the ranges at every point of the
    // scanned area and writes its picture "sumUpImg.png" into the working folder.
    void doSumUp(const QList<SumUpRange> &ranges, Analyzed2DRes &map);
    // End of dark check, error-point mask, sum-up and Fourier test

    // The scan over the selected area of the image view (else its view window) in blocks of
    // the analyse-bin half sizes that tile it; false, ac unchanged, without I1 frames.
    bool makeAnalyzeCond(AnalyzeCond &ac) const;

    // Announces a written file or a spectrum ("<event word> <text>") on the Stars link; the
    // savers call it only for files that were written.
    void sendStarsEvent(const QString &event);

    // Savers
    SaveDataCfg *saveConfig() const { return saveDataCfg.get(); }
    // End of savers

    // TCP command server
    CTLink &commandServer() { return ctLink; }
    // End of TCP command server

    // Stars link and spectrum push
    Stars &starsLink() { return stars; }
    Client &pushClient() { return client; }
    bool usesStars() const { return useStars; }
    // End of Stars link and spectrum push

    // Calibration
    CalibCtrl *calibrationPanel() const { return calibCtrl.get(); }
    bool calibrating() const { return calibRunning; }
    const XafsSpectrum &calibStandard() const { return stdSpectrum; }
    // Writes map (only the energy-shift map is passed) as an energy-shift map file.
    bool saveEMap(const QString &fname, const Analyzed2DRes &map);
    EMPHeader loadMapHeader(QTextStream &in);
    // End of calibration

    // Analysis panel
    Analyzer *analysisPanel() const { return analyzer.get(); }
    // End of analysis panel

  signals:
    // Requests to the loaders; generation is the loader's generation when asked.
    void loadI1Files(QStringList files, bool ignoreLive, int skip, int cutFirst, int cutLast,
                     ErrPoints *errPs, EX_CMD_ID id, LoadSnapshot snapshot, int generation);
    void loadI0Files(QStringList files, bool ignoreLive, int skip, int cutFirst, int cutLast,
                     ErrPoints *errPs, EX_CMD_ID id, LoadSnapshot snapshot, int generation);
    void finishing();
    // The end of every batch command and of every load or run, whoever started it.
    void finishBatchExec(int id);
    // Only the completion of the outstanding batch command: what the batch and the command
    // port wait for. An end of work that no command waits for is not repeated here.
    void batchCmdFinished(int id);
    void currentPosition(int ix, int iy, int hw, int vw);
    // Dark check, error-point mask, sum-up and Fourier test
    void doCollectQInfo(const AnalyzeCond &ac); // never emitted
    // End of dark check, error-point mask, sum-up and Fourier test

    // Calibration
    void doCalibNextPoint();
    void doFinishCalib();
    void calibProgress(double p);
    // End of calibration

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

    // Savers
    void showSaveDataDialog();
    // Each saver says whether every file it was asked for was written.
    bool saveData(QString fname);
    bool saveDataAsText(QString fname, int ext);
    bool saveDataAsTiff(QString fname, int ext);
    bool saveDataAsTiff(QString fname, Analyzed2DRes *a2dr, bool asAnalyzed, bool isFixedScale, double min,
                        double max);
    bool saveImage(QString fname);
    bool saveImageInfo(QString fname);
    bool saveImageWNum(QString fname, QString num);
    bool saveAllImages(QString fname);
    void saveScreenAs(QString fname);
    void savedXafsData(QString fname);
    void saveEachSpectrum(QString fname);
    void saveEachNormalizedXafsSpectrum(QString fname);
    void saveEachRawXafsSpectrum(QString fname);
    void saveEachRawSpectrum(QString fname);
    void saveFlatDark();
    // End of savers

    // Image alignment
    void giveProcData();
    void setImgShift(int dx, int dy);
    void clearAllShifts();
    // End of image alignment

    // Dark check, error-point mask, sum-up and Fourier test
    void useErrPMaskToggled(bool on);
    void darkCheck();
    void execFourierA();
    // End of dark check, error-point mask, sum-up and Fourier test

    // Stars link and spectrum push
    void sendXafsDataToStars(QByteArray spectrumText);
    // End of Stars link and spectrum push

    // Calibration
    void execCalibration();
    void calibNextPoint();
    void finishCalib();
    void normalizeEShift();
    void newStdFile();
    void clearShiftMap();
    bool saveEMap(const QString &fname);
    void loadEMap(const QString &fname);
    // Reads an energy-shift map file into map (the energy-shift map or an analysis map).
    void loadMap(QString fname, Analyzed2DRes &map, EMPHeader &empH);
    // End of calibration

    // Analysis worker and display
    void deglitch();
    void showAnalyzedVals();
    void showStatistics();
    void doSumUp();
    // End of analysis worker and display

  protected:
    void closeEvent(QCloseEvent *event) override;

  private slots:
    void loadedI1(TiffData *tiff, int fNo, int totalFiles, int generation);
    void loadedI0(TiffData *tiff, int fNo, int totalFiles, int generation);
    void execCmdSlot(CmdLine cmd, bool inRem);
    void noteBatchFailure(const QString &failedLine);
    void selectedRangeInStats();
    void askedBatchExec(EX_CMD_ID id, QString params);
    void askedBatchExecRaw(QStringList cmds);
    void newEdgeSuggested(int) { newElmSuggested(); }
    void newElmSuggested();
    void startCollectQInfo() {}
    void askAnalyzeCond(AnalyzeCond &ac) { makeAnalyzeCond(ac); }

    // Analysis panel
    void analyzerMapsDropping(const QList<Analyzed2DRes *> &maps);
    // End of analysis panel

    // 2-D run
  signals:
    // The progress shown in the analysis panel, for anything that follows a run.
    void progress2D(double perCent);

  public slots:
    void start2DAnalysis(QString additionalTag);
    void start2DAnalysis0() { start2DAnalysis(QString()); }
    void stop2DAnalysis();
    void generateResImages();
    // False when a file was not written or not where it was asked (the base folder could
    // not be used, so the results went to the working folder).
    bool saveResImages();
    void autoSaveAnPng(QDir dir, QString subDir, QString baseName, QString addTag, QImage *img);
    void autoSaveAnTiff(QDir dir, QString subDir, QString baseName, QString addTag, Analyzed2DRes *a2dr,
                        double min, double max);

  public:
    bool is2DRunning() const { return running2DA; }
    // Threads of the run's pool; 0 for one per core.
    void setRunThreads(int n);
    // The next start request comes from a batch, which waits for its completion; the line
    // counts as failed when no run starts (unless it stops one) or the run's auto-saved
    // files cannot be written where they were asked.
    void markBatchStart2D(const QString &cmdLine = QString())
    {
        batchStart2D = true;
        batchRunLine = cmdLine;
        awaitedWork = BatchWork::Run;
    }
    const FVStatistics &runFVStatistics() const { return runFVStats; }
    const QList<Analyzed2DRes *> &runLcfMapList() const { return runLcfMaps; }
    const QList<Analyzed2DRes *> &runElemMapList() const { return runElemMaps; }
    const AnalyzeCond &runScanCond() const { return scanCond; }
    PointAbsorptionSource pointAbsorptionSource();

  private:
    void setup2DRun();
    // Stops an active run: waits for the pool, and completes a batch that waits on it.
    void stop2DRun();
    bool prepareRunMaps(RunSetup &s);
    void applyRunRow(int row, const RunRow &r);
    void run2DFinished();
    void set2DFlags(bool on);
    void setRunProgress(double perCent);
    RunEngine *runEngine = nullptr;
    std::shared_ptr<const RunSetup> activeRun;
    bool batchStart2D = false; // the pending start request is a batch's
    bool runForBatch = false;  // the active run was started by a batch
    QString batchRunLine;      // the batch line that started it
    FVStatistics runFVStats;
    // End of 2-D run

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
    bool takeFrame(FrameStack &stack, LoadTiff *loader, TiffData *tiff, int generation);
    void fitWindowToTexts();
    void fitIntoScreen();

    // Analysis panel
    void setupAnalyzer();
    void registerAnalyzerMetaTypes();
    // End of analysis panel
    // Analysis worker and display
    void setupAnalysisView();
    void setupDeGlitch();
    void setupSumUp();
    void setupResAnalysisImage();
    // Value of the shown result map at a pixel (processed values while shown), 0 outside it
    // or where it has no values.
    static double resultMapValue(const Analyzed2DRes *m, int x, int y);
    // End of analysis worker and display
    void setupAnalyzer2();
    void setupSaveDialogs();
    void setupSpectraSaveDialog();
    void setupStats();
    // TCP command server
    void setupCTLink();
    // End of TCP command server
    int boundedBin(const QLineEdit *field, int imageSize) const;
    // Dark check, error-point mask, sum-up and Fourier test
    void setupFourierA();
    void setupErrPoints();
    void darkHistogramAll();
    void darkPointsCheck();
    // End of dark check, error-point mask, sum-up and Fourier test
    // Command executor
    enum class CmdOutcome { NoCase, Done, HandedOn };
    CmdOutcome execStackCmd(EX_CMD_ID id, const CmdLine &cmd);
    CmdOutcome execPanelCmd(EX_CMD_ID id, const CmdLine &cmd);
    CmdOutcome execDisplayCmd(EX_CMD_ID id, const CmdLine &cmd);
    CmdOutcome execViewCmd(EX_CMD_ID id, const CmdLine &cmd);
    CmdOutcome execStatsCmd(EX_CMD_ID id, const CmdLine &cmd);
    CmdOutcome execCalibCmd(EX_CMD_ID id, const CmdLine &cmd);
    CmdOutcome execAnalyzerCmd(EX_CMD_ID id, const CmdLine &cmd); // 2-D run
    void execCmdError(const CmdLine &cmd);
    // Command executor end

    // Savers
    void setupSavers();
    CmdOutcome execSaverCmd(EX_CMD_ID id, const CmdLine &cmd);
    // What the savers read of the analysis panel: the map it shows, the reference row shown
    // and the maps of its linear-combination rows.
    Analyzed2DRes *shownResultMap() const;
    int shownReferenceRow() const;
    QList<Savers::LcfRowMaps> lcfRowsForSaving() const;
    void saveEachKind(const QString &fname, Savers::SpectraKind kind);
    // End of savers

    // Stacks, display and the spectrum at a point
    void setupStacksAndDisplay();
    int adoptI1Geometry();
    Spectrum spectraAt(int x, int y, int hw, int vw, Spectrum *raw);
    void emptyI1Stack();
    void emptyI0Stack();
    // Work that a batch command hands on and whose end completes it.
    enum class BatchWork { None, I1Load, I0Load, Run };
    void loadDropped(BatchWork w, EX_CMD_ID id, int generation);
    void loadUnread(BatchWork w, EX_CMD_ID id, int generation, const QStringList &files);
    void loadFinished(BatchWork w, EX_CMD_ID id);
    // Requests from here on name the batch command that waits for them (set by the executor).
    EX_CMD_ID loadRequestId(BatchWork w);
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

    // Image alignment
    void setupImgProc();
    // End of image alignment

    FrameStack i1Frames, i0Frames;
    QElapsedTimer latestShown; // when the newest I1 frame was last shown during a load
    SelectImgDialog darkFileDialog{false};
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
    BatchFailures failures;
    ImgProc imgProc; // image alignment
    FFT fft;
    XafsFileSelect bgFileSelect;
    XafsSpectrum bgSpectrum;
    XafsView bgView;
    bool i0DarkAreaSet = false, i1DarkAreaSet = false;
    QRectF i0DarkArea, i1DarkArea;
    QList<double> i0DarkAreaVals, i1DarkAreaVals;
    XafsSpectrum totalI0ofI1, totalI0ofI0;
    Stats stats;
    // Stars link and spectrum push: held in this order, before the command server
    Stars stars;
    Client client;
    // End of Stars link and spectrum push
    bool highlightOn = false;
    double highlightMin = 0, highlightMax = 1.0;
    bool useStars = true;
    // TCP command server
    CTLink ctLink;
    // End of TCP command server

    bool inShowXafsSpectrum = false;
    // Calibration
    void setupCalibCtrl();
    void judgeEShiftFit();
    // The map's fitted surface is determined (three block columns and rows, solved);
    // otherwise lookups use the map's cells.
    bool eShiftFitUsable() const;
    CalibRun calibRun;
    bool eShiftFitSolved = true;
    // End of calibration

    // Announces an end of work on finishBatchExec; it completes the outstanding batch command
    // only when it is the work that command handed on.
    void workEnded(BatchWork w, int id);
    void routeCompletion(int id);
    BatchWork awaitedWork = BatchWork::None; // what the outstanding batch command waits on
    int awaitedGeneration = 0;               // of the loader, for a load
    bool batchLoad = false;                  // the next load request is the executor's
    QString awaitedLoadLine;                 // the batch line whose load is awaited
    bool awaitedLoadUnread = false;          // that load met a file it could not read
    bool endForNoCommand = false;            // set while an end no command waits for is emitted

    // Set by the destructor: slots reached by events still queued for the window only
    // release what they carry.
    bool shuttingDown = false;

    // Owned beyond the form, last so they go first (in reverse order), while the rest of the
    // window still exists: the windows, the dark frame, then the workers and their threads,
    // which the destructor has ended by then.
    std::unique_ptr<QThread> batchThread;
    std::unique_ptr<BatchDispatcher> batchDispatcher;
    std::unique_ptr<BatchCtrl> batchCtrl;
    std::unique_ptr<QThread> i1LoaderThread, i0LoaderThread;
    std::unique_ptr<LoadTiff> i1Loader, i0Loader;
    std::unique_ptr<TiffData> darkFrame;
    std::unique_ptr<XafsView> spectrumView;
    std::unique_ptr<Analyzer2> analyzer2;
    std::unique_ptr<SaveDataCfg> saveDataCfg;
    std::unique_ptr<CalibCtrl> calibCtrl;
    std::unique_ptr<Analyzer> analyzer;
    std::unique_ptr<_FileDialog> imageSaveDialog, dataSaveDialog, spectraSaveDialog;
};
