#pragma once
#include <QString>

// The reference page of the batch language, made from the command tables, so the page in
// docs/ can be checked against the words the program knows.
QString batchCommandReference();
