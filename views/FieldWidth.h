#pragma once
#include <QStringList>

class QLineEdit;

namespace FieldWidth
{
// Keeps a number field wide enough for the widest text it shows at typical sizes (and for
// its own text), whatever the font; a maximum width below that is raised.
void fit(QLineEdit *e, const QStringList &widest);
} // namespace FieldWidth
