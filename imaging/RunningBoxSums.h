#pragma once
#include <QtGlobal>
#include <cstddef>
#include <memory>
#include <vector>

class TiffData;

// Box sums of one frame at evenly spaced points of a row, for one row after another, equal
// to TiffData::boxSum at each point: the frame's shift moves the box over it and pixels off
// the frame count 0. Column sums over the box height are kept and updated as the row moves,
// and a running sum along the row gives each point, so a point costs the same whatever the
// box. Integer pixels are summed in 64-bit integers, float pixels as whole multiples of the
// finest step among the pixels taken, in 128-bit integers: both exact, so a sum never depends
// on what left the box before. Once a float pixel that is not a finite number, or one that
// makes the range too wide for that fixed point, enters the boxes, each point of that frame
// is summed on its own with TiffData::boxSum (until setFrame).
class RunningBoxSums
{
  public:
    // Points x = xFirst + k * xStep, k = 0 .. points - 1 (xStep >= 1); half sizes as boxSum
    // takes them (their magnitudes). The frame must outlive this object and stay unchanged.
    // sameColumns, when given, may lend its column layout (frames of one width and shift
    // share it).
    void setFrame(const TiffData *frame, int hw, int vw, int xFirst, int xStep, int points,
                  const RunningBoxSums *sameColumns = nullptr);
    // The box rows around y; moving down by a few rows costs only the rows entering and
    // leaving the box.
    void setRow(int y);
    // Box sum of every point at the current row into out[k * stride].
    void sums(double *out, std::ptrdiff_t stride);

  private:
    struct Run {
        qint64 start, length, offset; // frame columns start.., at offset in the column sums
    };
    // Which frame columns are summed and which of them each point takes.
    struct Columns {
        qint64 width = 0, shiftX = 0, hx = 0, xFirst = 0, step = 1, points = 0;
        std::vector<Run> runs;
        std::vector<qint64> first, count; // per point: its first column sum and how many
        qint64 size = 0;
    };
    using Fixed = __int128;
    template <class T, class Acc, class Conv>
    void addRows(std::vector<Acc> &cols, qint64 from, qint64 to, int sign, Conv conv) const;
    template <class Acc>
    void pointSums(const std::vector<Acc> &cols, double *out, std::ptrdiff_t stride) const;
    void addRows(qint64 from, qint64 to, int sign);
    bool takeFloatRows(qint64 from, qint64 to);
    void zeroColumns();

    const TiffData *f = nullptr;
    int kind = -1; // pixel layout: 0 16-bit, 1 32-bit, 2 float, -1 nothing to read
    qint64 hy = 0, shiftY = 0, rowsUsable = 0;
    std::shared_ptr<const Columns> layout;
    qint64 r0 = 0, r1 = -1; // frame rows now summed (none while r1 < r0)
    std::vector<qint64> intCols;
    // Float sums are whole multiples of 2^unitExp, the finest step of any pixel taken so far;
    // no pixel taken reaches 2^topExp in magnitude, and no sum holds more than 2^termBits
    // pixels, which bounds the sums' size.
    std::vector<Fixed> fixCols;
    int unitExp = 0, topExp = 0, termBits = 0;
    bool haveUnit = false;
    // Where running sums cannot serve (a pixel that is not a finite number, or a range too
    // wide for the fixed point), each point is summed on its own.
    bool direct = false;
    int rowY = 0, halfW = 0, halfH = 0, pointX0 = 0, pointStep = 1, nPoints = 0;
};
