/*
 * Raises a line edit's minimum and maximum width to what its style needs for the wider of its own
 * text and the given samples, plus frame and margins; limits that are already larger are kept.
 */
#include "views/FieldWidth.h"
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace FieldWidth
{
void fit(QLineEdit *e, const QStringList &widest)
{
    const QFontMetrics fm = e->fontMetrics();
    int text = fm.horizontalAdvance(e->text());
    for (const QString &s : widest)
        text = std::max(text, fm.horizontalAdvance(s));
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    const QMargins m = e->textMargins();
    // QLineEdit keeps 2 pixels on each side of its text; one more for rounding.
    const QSize contents(text + 4 + m.left() + m.right() + 1, fm.height());
    // sizeFromContents adds the style's frame and padding to the content size, giving the width of
    // the whole widget.
    const int w = e->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, contents, e).width();
    if (e->minimumWidth() < w)
        e->setMinimumWidth(w);
    // The maximum is raised as well, so a fixed-width field cannot stay narrower than its text.
    if (e->maximumWidth() < w)
        e->setMaximumWidth(w);
}
} // namespace FieldWidth
