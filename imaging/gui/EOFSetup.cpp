/*
 * Turns this window's choices into one energy per image file: energyOfFile picks the rule from the
 * radio buttons and passes the field values to the matching FileEnergy function. The start, delta,
 * end and point-count fields are kept consistent with each other by the new* slots. Those slots
 * run on editingFinished, or after a setter writes a field. The pattern field and its combo box
 * mirror each other and set the name factor, while the reference list is read only when a file is
 * chosen and is kept in refEnergies.
 */
#include "imaging/gui/EOFSetup.h"

#include "core/NumberText.h"
#include "imaging/FileEnergy.h"
#include "imaging/gui/_FileDialog.h"

using namespace FileEnergy;

// The dialog has no parent, so it is a window of its own and the destructor deletes it.
EOFSetup::EOFSetup(QWidget *parent) : QFrame(parent), refFileDialog(new _FileDialog(QString(), nullptr))
{
    setupUi(this);
    refFileDialog->setFileMode(QFileDialog::AnyFile);
    refFileDialog->setAcceptMode(QFileDialog::AcceptOpen);
    refFileDialog->setNameFilters({tr("XAFS Data File (*.dat)"), tr("Any Files (* *.*)")});
    // This runs before the connections below, so this first text does not pass through newPattern
    // and Factor keeps the form's value.
    Pattern->setText(PatternList->itemText(0));

    connect(Start, &QLineEdit::editingFinished, this, &EOFSetup::newStart);
    connect(Delta, &QLineEdit::editingFinished, this, &EOFSetup::newDelta);
    connect(End, &QLineEdit::editingFinished, this, &EOFSetup::newEnd);
    connect(NumOfPoints, &QLineEdit::editingFinished, this, &EOFSetup::newNumOfPoints);
    connect(Pattern, &QLineEdit::editingFinished, this, &EOFSetup::newPattern);
    connect(PatternList, &QComboBox::currentTextChanged, this, &EOFSetup::newPatternSelected);
    // show keeps the dialog modeless; the chosen name arrives later through fileSelected.
    connect(SelRefFile, &QPushButton::clicked, refFileDialog, &QWidget::show);
    connect(refFileDialog, &QFileDialog::fileSelected, this, &EOFSetup::refFileSelected);
}

EOFSetup::~EOFSetup()
{
    delete refFileDialog;
}

double EOFSetup::start() const
{
    return NumberText::finiteOf(Start->text());
}
double EOFSetup::delta() const
{
    return NumberText::finiteOf(Delta->text());
}
double EOFSetup::end() const
{
    return NumberText::finiteOf(End->text());
}
double EOFSetup::nameFactor() const
{
    return NumberText::finiteOf(Factor->text());
}
int EOFSetup::numOfPoints() const
{
    return NumberText::intOf(NumOfPoints->text());
}

double EOFSetup::energyOfFile(const QString &name, int i, int total) const
{
    // By-name takes precedence over the other two options.
    if (FromFileName->isChecked())
        return energyByName(name, i);
    // File number is also the fallback when neither by-name nor by-reference is checked.
    if (FromFileNum->isChecked() || !FromRefFile->isChecked())
        return energyByNumber(i);
    return energyByRef(i, total);
}

double EOFSetup::energyByNumber(int i) const
{
    CalcParams p;
    p.unit = DisplayUnit->currentIndex();
    p.evenInEnergy = EvenInEnergy->isChecked();
    p.start = start();
    p.delta = delta();
    p.end = end();
    p.num = numOfPoints();
    p.d = units.D;
    return FileEnergy::energyByNumber(i, p);
}

double EOFSetup::energyByName(const QString &name, int i) const
{
    return FileEnergy::energyByName(name, Pattern->text(), nameFactor(), i);
}

double EOFSetup::energyByRef(int i, int total) const
{
    return FileEnergy::energyByRef(refEnergies, i, total, CorrespondFromEnd->isChecked());
}

void EOFSetup::setEngByNameFactor(double x)
{
    Factor->setText(fieldText(x));
}

void EOFSetup::setEngCalcStart(double x)
{
    Start->setText(fieldText(x));
    // setText does not emit editingFinished, so each of these setters calls its slot itself to
    // refresh the dependent field.
    newStart();
}

void EOFSetup::setEngCalcDelta(double x)
{
    Delta->setText(fieldText(x));
    newDelta();
}

void EOFSetup::setEngCalcEnd(double x)
{
    End->setText(fieldText(x));
    newEnd();
}

void EOFSetup::setEngCalcNum(int n)
{
    NumOfPoints->setText(QString::number(n, 10));
    newNumOfPoints();
}

void EOFSetup::setEngByRef(const QString &name)
{
    // An empty name turns the by-reference option off and reads nothing.
    FromRefFile->setChecked(!name.isEmpty());
    RefFilePath->setText(name);
    if (!name.isEmpty())
        refFileSelected(name);
}

void EOFSetup::addPattern(const QString &pattern)
{
    PatternList->addItem(pattern);
    PatternList->setCurrentIndex(PatternList->count() - 1);
}

void EOFSetup::newStart()
{
    // Start and delta lead: the point count is kept and End is recomputed from them, and newDelta
    // comes here too.
    End->setText(fieldText(endOf(start(), delta(), numOfPoints())));
}

void EOFSetup::newDelta()
{
    newStart();
}

void EOFSetup::newEnd()
{
    // End and the point count lead: Start is kept and Delta is recomputed, and newNumOfPoints
    // comes here too. Whichever field was edited last therefore decides the others.
    Delta->setText(fieldText(deltaOf(start(), end(), numOfPoints())));
}

void EOFSetup::newNumOfPoints()
{
    newEnd();
}

void EOFSetup::newPattern()
{
    const QString pattern = Pattern->text();
    // The match ignores case: "keV", "KEV" or "kev" anywhere in the pattern gives factor 1000, and
    // anything else gives 1.
    Factor->setText(pattern.toUpper().contains(QLatin1String("KEV")) ? QStringLiteral("1000")
                                                                     : QStringLiteral("1"));
    // The match is exact and case-sensitive. A new pattern is appended and made current, which
    // emits currentTextChanged; newPatternSelected then writes the same text back and calls here
    // again, and this time the pattern is found and already current.
    const int idx = PatternList->findText(pattern, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (idx >= 0)
        PatternList->setCurrentIndex(idx); // already current: no signal, so the echo stops here
    else
        addPattern(pattern);
}

void EOFSetup::newPatternSelected(const QString &pattern)
{
    Pattern->setText(pattern);
    newPattern();
}

void EOFSetup::refFileSelected(const QString &fname)
{
    QVector<double> energies;
    // The file is read into a local list, so a file that fails to read leaves the previous path
    // and energies in place.
    if (!readRefFile(fname, &energies, units.D))
        return;
    RefFilePath->setText(fname);
    refEnergies = energies;
}
