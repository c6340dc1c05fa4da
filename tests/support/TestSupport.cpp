/*
 * Small helpers the tests share: writing and reading text files, and setting an Analyzer panel to
 * one fixed analysis selection.
 */
#include "TestSupport.h"
#include "analysis/gui/Analyzer.h"
#include <QFile>

namespace TestSupport
{
bool writeTextFile(const QString &path, const QByteArray &contents)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // True only when every byte went out, so a short write counts as a failure.
    return f.write(contents) == contents.size();
}

QStringList linesOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList l = QString::fromUtf8(f.readAll()).split('\n');
    // Split leaves one empty piece after a final line feed, so "a\nb\n" gives "a", "b", and an
    // empty file gives no lines.
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

void onlyDEdge(Analyzer *a)
{
    a->Sel2DA->setChecked(true);
    a->Sel2DADEdgeA->setChecked(true);
    a->Sel2DAMLCFA->setChecked(false);
    a->Sel2DAElemA->setChecked(false);
    a->Sel2DARAA->setChecked(false);
    a->Sel2DAFVA->setChecked(false);
    a->DEdgeMidPoint->setChecked(true);
}
} // namespace TestSupport
