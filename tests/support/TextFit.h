#pragma once
#include <QStringList>

class QLineEdit;
class QWidget;

// Whether widgets show their texts whole, as a user sees them.
namespace TextFit
{
// Empty when the field shows text whole, else what is cut.
QString lineEditCut(const QLineEdit *e, const QString &text);
// Every visible label, button, check box, radio button and line edit under root whose own
// text is cut, described as "<object name>: "<text>" needs N, has M".
QStringList cutTexts(const QWidget *root);
} // namespace TextFit
