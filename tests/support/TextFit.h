#pragma once
#include <QStringList>
#include <QTranslator>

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

// The languages a window is checked in, as a "language" column of a _data() table.
void addLanguages();
// While it lives, the program's texts are in the named language: "English" (the source
// texts) or "Japanese" (the translation built beside the program named by QUORVEX_BIN).
class Language
{
  public:
    explicit Language(const QString &name);
    ~Language();
    // False when no program names where the translation is.
    bool available() const { return found; }
    // False when the translation could not be loaded.
    bool ready() const { return ok; }

  private:
    QTranslator translator;
    bool found = true;
    bool ok = true;
    bool installed = false;
};
} // namespace TextFit
