#pragma once
#include "analysis/AnalysisSettings.h"
#include "analysis/AnalyzeProc.h"
#include "analysis/Analyzed2DRes.h"
#include "analysis/ResidualAbsorption.h"
#include "analysis/gui/FVView.h"
#include "analysis/gui/TwoDASaveConds.h"
#include "core/SuggestElm.h"
#include "core/XafsSpectrum.h"
#include "imaging/gui/EShiftMapDialog.h"
#include "imaging/gui/FDGroup.h"
#include "ui_Analyzer.h"
#include <QFrame>
#include <QList>

class AnalyzeProc;
struct EMPHeader;
struct LcfResult;
struct ElemAnalysis;
struct FeatureValue;
class ElemCtrl;
class LCFReference;
class QButtonGroup;
class QThread;
class XafsView;

// The analysis panel: what a 2-D run computes (edge shift, linear-combination fit, element
// analysis, residual absorption, feature value), which result map the main window shows,
// the sum-up and map-processing sections, and the result maps themselves.
class Analyzer : public QFrame, public Ui_Analyzer
{
    Q_OBJECT
  public:
    explicit Analyzer(QWidget *parent = nullptr);
    ~Analyzer() override;

    const QList<LCFReference *> &references() const { return lcfRefs; }
    const QList<ElemCtrl *> &elements() const { return elemRows; }
    TwoDASaveConds &saveConds() { return twoDASaveConds; }
    QButtonGroup *displayGroup() const { return refShowGroup; }
    QButtonGroup *elemTargets() const { return elemTargetGroup; }
    QButtonGroup *elemShows() const { return elemShowGroup; }
    QButtonGroup *elemDisplayGroup() const { return elemDispGroup; }

    // Readers of the form (0 for a field that holds no number).
    double upperLimitV() const;
    double dEdgeMidRatio() const;
    double dEdgeCWFullRangeEV() const;
    double dEdgeCWInitDEeV() const;
    double dEdgeCWMinDEeV() const;
    double dEdgeCWStepAt() const;
    double dEdgeCWStepWeV() const;
    double dEdgeCWStepDEeV() const;
    double raAtEV() const;
    double raFactor() const;
    double lcfRange1() const;
    double lcfRange2() const;
    int shownRefIndex() const;
    bool contAccessOn() const { return contAccess; }
    double currentFVEStep() const { return fvEStep; }
    double currentFVElimReg() const { return fvElimReg; }

    // The main window says when a 2-D run holds the rows' maps; the element rows are not
    // rebuilt meanwhile.
    void setRunning2D(bool f) { running2D = f; }
    bool isRunning2D() const { return running2D; }

    // Element analysis and correlation
    void setCorTh(double th);
    double correlationThreshold() const { return corTh; }
    double currentCorrelation() const { return correlation; }
    void selectElemsTarget(const QString &nameOrIndex);
    void selectElemsShow(const QString &nameOrIndex);
    void setElemsDE(double dE);
    void selectElemsDispMode(int mode);
    void setSortByANo(bool f);
    void setElemUse(const QString &nameOrIndex, bool use);
    void setElemROI(const QString &name, double start, double end);
    void setElemThDMut(const QString &name, double th);
    void setElemNoNeg(const QString &name, bool f);
    // End of element analysis and correlation

    // Analysis worker and display
    // The cursor path: keeps s as the shown spectrum, analyses it and shows it.
    void analyzeAndShowSpectrum(const XafsSpectrum &s, SuggestElm sElm);
    // One request per enabled analysis; finished() follows once all replies are in.
    void analyzeSpectrum(const XafsSpectrum &s, SuggestElm sElm);
    // Takes the edge-shift and residual-absorption fields into the cache the analyses use.
    void initAnalyzeSpectrum();
    // What the analyses run with: the form, the cached fields and the references. The only
    // way in which anything outside the panel learns the analysis settings.
    AnalysisSettings analysisSettings() const;
    XafsSpectrum limitedSpectrum(const XafsSpectrum &s) const;
    void makeDEdgeStep();
    const XafsSpectrum &dEdgeReference() const { return dEdgeRef; }
    const XafsSpectrum &lcfResultSpectrum() const { return lcfResult; }
    const XafsSpectrum &shownXafsSpectrum() const { return shownSpectrum; }
    // Id of the spectrum in flight; replies of any other are dropped.
    quint64 currentSequence() const { return analysisSeq; }
    int pendingReplies() const { return pendingAnalyses; }
    AnalyzeProc *worker() const { return analyzeProc; }
    double lastZ() const { return lastZValue; }
    double lastDEdge() const { return lastDEdgeValue; }
    const ResidualAbsorption &lastResidualAbsorption() const { return lastRa; }
    const QList<double> &lastElemDMuts() const { return elemDMuts; }
    // Map display and processing
    Analyzed2DRes *currentMap();
    Analyzed2DRes *lcfRefMap(int refNo, int mapNo);
    int lcfMapKind() const;
    EShiftMapDialog &mapFileDialog(int mapNo) { return mapNo == 2 ? map2Dialog : map1Dialog; }
    // End of analysis worker and display

    // Mode selectors of the batch commands; values outside the listed ones change nothing.
    void selectMainMode(int mode);
    void selectAnalysisMode(int mode);
    void setSubMode(int mainMode, int subMode, bool on);
    void selectDEdgeMode(int mode);
    void selectDEdgeCompTarget(int target);
    void selectImageType(int type);

    // Result maps, owned here; a run and the views hold them by pointer.
    Analyzed2DRes mapZansa{QStringLiteral("a2d Zansa")};
    Analyzed2DRes mapDEdge{QStringLiteral("a2d dEdge")};
    Analyzed2DRes mapDMut{QStringLiteral("a2d DMut")};
    Analyzed2DRes mapRest{QStringLiteral("a2d Rest")};
    Analyzed2DRes mapRati{QStringLiteral("a2d Rati")};
    Analyzed2DRes mapElemsCor{QStringLiteral("a2d ElemsCor")};
    Analyzed2DRes mapElemsCorTh{QStringLiteral("a2d ElemsCorTh")};
    Analyzed2DRes mapFV{QStringLiteral("a2d FV")};
    FVView fvView; // top-level window of its own
    Analyzed2DRes mapSumUp{QStringLiteral("Sum Up Img")};
    Analyzed2DRes mapProcessed{QStringLiteral("Processed Map")};
    Analyzed2DRes map1{QStringLiteral("E-Shift Map 1")};
    Analyzed2DRes map2{QStringLiteral("E-Shift Map 2")};
    // Each reference row has an amount map (0) and a fraction map (1).
    int lcfMapsPerRef = 2;

  signals:
    void changedSelection();
    void askAnalyze();
    void askSumUp();
    void showAnalyzer2();
    void minimizeMe();
    void setNewCorrelation(double cor);
    // Sent before rows are dropped with their maps: every view lets go of these maps.
    void mapsDropping(const QList<Analyzed2DRes *> &maps);

    // Analysis worker and display
    // Requests to the worker's thread (queued).
    void askLcf(const LcfJob &job);
    void askDEdge(const DEdgeJob &job);
    void askElems(const ElemsJob &job);
    void askRA(const RaJob &job);
    void askFV(const FvJob &job);
    void finished();
    void loadMap(QString fname, Analyzed2DRes &map, EMPHeader &empH);
    void askAnalyzeCond(AnalyzeCond &ac);
    // End of analysis worker and display

  public slots:
    // Analysis worker and display
    void reAnalyzeSpectrum();
    void selectedNewDEdgeCWFile(QString fname);
    void captureAsMap1();
    void captureAsMap2();
    void processMaps();
    void lcfReplied(quint64 seq, const LcfResult &r);
    void dEdgeReplied(quint64 seq, double dEdge);
    void elemsReplied(quint64 seq, const ElemAnalysis &r);
    void raReplied(quint64 seq, const ResidualAbsorption &r);
    void fvReplied(quint64 seq, const FeatureValue &fv);
    // End of analysis worker and display
    void addNewRef();
    void selectedNewRef(int i);
    void show();
    void updateFVMap() { fvView.updateMap(); }
    void showXv();
    void minimizeUi() { resize(1, 1); }
    XafsView *xafsView() const { return spectrumView; }
    void setContAccess(bool f);
    void setProgress(double perCent);
    void noticedNewZ(double z);
    void noticedNewDEdge(double dEdge);

    void show2DADEdgeAParams(bool f);
    void show2DAMLCFAParams(bool f);
    void show2DAElemAParams(bool f);
    void show2DARAAParams(bool f);
    void show2DAFVAParams(bool f);
    void showZZImgProc1Params(bool f);
    void showZZImgProc2Params(bool f);
    void setFVEStep();
    void setFVElimReg();
    void toggledDEdgeCompWith(bool f);
    void toggledCWFile(bool) {}
    void colorScaleChanged();

    double ratioScaleMin() const;
    double ratioScaleMax() const;
    double dMutScaleMin() const;
    double dMutScaleMax() const;

    void setLCFRange(double fromEV, double toEV);
    void setLCFStd(int no, bool use, double dE, QString fname, QString isVic);
    void setLCFMode(int f);
    void setLCFAsOld(bool f);
    void setDEdgeMidRatio(double a);
    void setDEdgeCWStepParams(double at, double width, double dE);
    void setDEdgeCWParams(double fullRange, double initDE, double minDE);
    void setRaEnergy(double eng);
    void setRaFactor(double factor);
    void setDMutScaleMax(double v);
    void setDMutScaleMin(double v);
    void setRatioScaleMax(double v);
    void setRatioScaleMin(double v);
    void setUpperLimitV(double v);
    void setFixedScale(bool f);
    void setUseUpperLimit(bool f);
    void setTargetElements(QString elements);
    void setNormalize(bool f);
    void setEnergyCorrection(bool f);
    void selectImage(int id);

    void set2DAAutoSave(bool f) { twoDASaveConds.setAutoSaveAfterAnalysis(f); }
    void set2DABaseFolder(QString folder) { twoDASaveConds.setBaseFolder(folder); }
    void set2DABaseName(QString name) { twoDASaveConds.setBaseName(name); }
    void set2DAAdditionalTag(QString tag) { twoDASaveConds.setAdditionalTag(tag); }
    void set2DASaveAsTiff(bool f) { twoDASaveConds.setAsTiff(f); }
    void set2DASaveAsPng(bool f) { twoDASaveConds.setAsPng(f); }
    bool is2DAAutoSave() const { return twoDASaveConds.AutoSaveAfterAnalysis->isChecked(); }
    QString twoDASaveFolder() const { return twoDASaveConds.BaseFolder->text(); }
    QString twoDASaveBaseName() const { return twoDASaveConds.BaseName->text(); }
    QString twoDASaveAdditionalTag() const { return twoDASaveConds.AdditionalTag->text(); }
    bool twoDASaveAsTiff() const { return twoDASaveConds.AsTiff->isChecked(); }
    bool twoDASaveAsPng() const { return twoDASaveConds.AsPng->isChecked(); }

    // Element analysis and correlation
    void newElems();
    void setElemsStd();
    void calcCorrelation();
    void recalcCorMap();
    void newCorTh();
    void setCorrelation(double cor);
    // End of element analysis and correlation

  private:
    // Analysis worker and display
    void startWorker();
    void stopWorker();
    void wireRefRow(LCFReference *ref);
    void replyArrived();
    void setupMapProcessing();
    void selectMapFile(const QString &fname, Analyzed2DRes &map, QLineEdit *nameField);
    void captureInto(Analyzed2DRes &map, QLineEdit *nameField);
    quint64 analysisSeq = 0;
    double lastZValue = 0;
    double lastDEdgeValue = 0;
    ResidualAbsorption lastRa;
    double lastFVdM = 0, lastFVE1 = 0, lastFVE2 = 0;
    // End of analysis worker and display
    void setupGroups();
    void setupSectionVisibility();
    void setupConnections();
    void setupElems();
    // Row looked up by its exact name, else by the text as a base-10 index; null when none.
    ElemCtrl *elemRowByNameOrIndex(const QString &nameOrIndex) const;
    // Reference rows and the fixed display radios that carry the id, fixed radios first.
    QAbstractButton *displayButton(int id) const;

    XafsView *spectrumView = nullptr;
    SuggestElm lastSElm;
    QButtonGroup *refShowGroup = nullptr;
    QList<LCFReference *> lcfRefs;
    FDGroup refDialogGroup;
    XafsSpectrum shownSpectrum;
    XafsSpectrum lcfResult;
    bool contAccess = false;
    // The analysis thread and its worker; they come with the analyses.
    QThread *workerThread = nullptr;
    AnalyzeProc *analyzeProc = nullptr;
    int pendingAnalyses = 0;
    // Fields cached by initAnalyzeSpectrum: editing them during a run changes nothing.
    double cachedRAFactor = 0, cachedRAAtEV = 0;
    QList<ElemCtrl *> elemRows;
    QList<double> elemDMuts;
    QButtonGroup *elemTargetGroup = nullptr;
    QButtonGroup *elemShowGroup = nullptr;
    QButtonGroup *elemDispGroup = nullptr;
    double correlation = 1.0;
    double corTh = 0.999;
    bool corAbove = false;
    bool corBusy = false;
    double fvEStep = 0.01, fvElimReg = 1;
    TwoDASaveConds twoDASaveConds;
    EShiftMapDialog map1Dialog, map2Dialog;
    XafsSpectrum dEdgeRef;
    DEdgeParams cachedDEdge;
    QButtonGroup *mainModeGroup = nullptr;
    QButtonGroup *imageTypeGroup = nullptr;
    QButtonGroup *dEdgeModeGroup = nullptr;
    QButtonGroup *cwTargetGroup = nullptr;
    QButtonGroup *mapGroup = nullptr;
    QButtonGroup *procTypeGroup = nullptr;
    bool running2D = false;
};
