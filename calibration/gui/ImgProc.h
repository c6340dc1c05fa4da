#pragma once
#include "calibration/ImageAlign.h"
#include "calibration/ProcImage.h"
#include "ui_ImgProc.h"
#include <QFrame>
#include <QImage>
#include <memory>

class TiffData;

// The image-alignment panel: turns the I1 frame shown in the main window into an edge image and
// a binary image, keeps one binary image as the reference, scores the current binary image moved
// by a trial shift against it, searches the best shift and hands it to the frame.
class ImgProc : public QFrame, public Ui_ImgProc
{
    Q_OBJECT
  public:
    explicit ImgProc(QWidget *parent = nullptr);
    ~ImgProc() override;

    // The frame to work on (not owned). Null drops the frame whatever the boxes say, so the
    // panel never holds a frame its owner has freed; another frame is taken only while
    // EdgeDetect is checked.
    void setData(TiffData *d);

    TiffData *frame() const { return data; }
    int currentWidth() const { return curW; }
    int currentHeight() const { return curH; }
    const ProcImage *edgeImage() const { return edge.get(); }
    const ProcImage *binaryImage() const { return bin.get(); }
    const ProcImage *referenceImage() const { return ref.get(); }
    double score() const { return normScolarP; }
    const QImage &displayedImage() const { return image; }

  signals:
    void askGiveData();
    void askClearAllShifts();
    void imgShift(int sx, int sy);
    void updateImg();

  private slots:
    void movedBinThVSlider(int) { newBinThV(); }
    void newBinThV();
    void setBinThV();
    void setRefBin();
    void toggledEdgeDetect(bool) { emit askGiveData(); }
    void edgeDetect();
    void binarize();
    void drawOnImage();
    void shiftBinImg();
    void autoShiftBinImg();
    void autoShiftBinImg0();
    void setShift();
    void clearAllShifts() { emit askClearAllShifts(); }

  private:
    // Binary and reference images present and of the current size; says why not.
    bool comparable() const;
    ImageAlign::Shift trialShift() const;
    void setTrialShift(ImageAlign::Shift s);

    QImage image;
    int curW = 0, curH = 0;
    TiffData *data = nullptr;
    std::unique_ptr<ProcImage> edge, bin, ref;
    double normScolarP = 0;
};
