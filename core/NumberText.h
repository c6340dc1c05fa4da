#pragma once
#include <QString>

// Numbers typed into fields, configuration values and command arguments: 0 wherever the
// text holds no number, so a stray entry never stops the program. Readers of file formats
// that must tell a bad value from 0 use QString's own conversions with their ok flag.
namespace NumberText
{
// Whole number in base 10; 0 when the text is not one. Blanks around it are allowed as Qt
// allows them (ASCII white space only).
int intOf(const QString &text);
// The same after trimming any Unicode white space.
int intOfTrimmed(const QString &text);
// 0 when the text is not a number; "nan" and "inf" are numbers here.
double doubleOf(const QString &text);
// 0 when the text is not a finite number: "nan" and "inf" count as no number.
double finiteOf(const QString &text);
} // namespace NumberText
