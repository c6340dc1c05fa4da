#pragma once
#include "ui_Body.h"
#include <QButtonGroup>
#include <QList>
#include <QMainWindow>

class QCloseEvent;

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
    void startCollectQInfo() {}

private:
    int boundedBin(const QLineEdit *field, int imageSize) const;

    QList<QWidget *> ownedWindows;
    QButtonGroup dispSourceGroup;

    int imgW = -1, imgH = -1;
    int frameOrgX = 0, frameOrgY = 0;
    int mapOrgX = 0, mapOrgY = 0;
    int curX = 0, curY = 0;
    bool running2DA = false;
    bool calibRunning = false;

    bool i0DarkAreaSet = false, i1DarkAreaSet = false;
    QRectF i0DarkArea, i1DarkArea;
    QList<double> i0DarkAreaVals, i1DarkAreaVals;

    bool highlightOn = false;
    double highlightMin = 0, highlightMax = 1.0;
    bool useStars = true;
    bool inShowXafsSpectrum = false;
};
