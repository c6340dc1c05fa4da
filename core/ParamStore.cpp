/*
 * Keeps the latest value per key twice: in lists keyed as given, and in lists keyed by the
 * upper-case form. History lists grow on every set call, and each family's lists stay
 * index-aligned. parseArgs turns command words into set calls. Lookups by exact key or through the
 * history mark the matching used flags.
 */
#include "core/ParamStore.h"

namespace
{
bool isKeyWord(const QString &w)
{
    return !w.isEmpty() && w[0] == QLatin1Char('-');
}
} // namespace

void ParamStore::set(const QString &key, const QString &value, const QString &attribute,
                     const QString &comment)
{
    const QString upper = key.toUpper();
    // A repeated key replaces value and attribute but keeps the comment from its first set.
    const int e = exactKeys.indexOf(key);
    if (e >= 0) {
        exactValues[e] = value;
        exactAttributes[e] = attribute;
    } else {
        exactKeys << key;
        exactValues << value;
        exactAttributes << attribute;
        exactComments << comment;
        exactUsed << false;
    }
    // "-Out" and "-OUT" share this entry, so whichever was set later decides what value() returns.
    const int u = upperKeys.indexOf(upper);
    if (u >= 0) {
        upperValues[u] = value;
        upperAttributes[u] = attribute;
    } else {
        upperKeys << upper;
        upperValues << value;
        upperAttributes << attribute;
        upperComments << comment;
    }
    historyKeys << key;
    historyUpperKeys << upper;
    historyValues << value;
    historyAttributes << attribute;
    historyComments << comment;
    historyUsed << false;
}

QString ParamStore::value(const QString &key, const QString &defaultValue) const
{
    const int u = upperKeys.indexOf(key.toUpper());
    return u >= 0 ? upperValues.at(u) : defaultValue;
}

QString ParamStore::exactValue(const QString &key, const QString &defaultValue) const
{
    const int e = exactKeys.indexOf(key);
    if (e < 0)
        return defaultValue;
    exactUsed[e] = true;
    return exactValues.at(e);
}

bool ParamStore::contains(const QString &key) const
{
    return upperKeys.contains(key.toUpper());
}

bool ParamStore::containsExact(const QString &key) const
{
    return exactKeys.contains(key);
}

QStringList ParamStore::allValues(const QString &key) const
{
    const QString upper = key.toUpper();
    QStringList out;
    for (int i = 0; i < historyUpperKeys.size(); ++i) {
        if (historyUpperKeys.at(i) == upper) {
            out << historyAttributes.at(i);
            historyUsed[i] = true;
        }
    }
    return out;
}

void ParamStore::parseArgs(int argc, char **argv)
{
    if (!argv || argc <= 0)
        return;
    QStringList words;
    for (int i = 0; i < argc; ++i)
        words << (argv[i] ? QString::fromUtf8(argv[i]) : QString());
    argWords << words;
    // Example: words "prog -o a.txt b -v" give set("-o", "a.txt", "a.txt b") and set("-v", "",
    // ""). Words before the first key, such as the program name, are skipped.
    for (int k = 0; k < words.size(); ++k) {
        if (!isKeyWord(words[k]))
            continue;
        int next = k + 1;
        while (next < words.size() && !isKeyWord(words[next]))
            ++next;
        const QStringList following = words.mid(k + 1, next - k - 1);
        set(words[k], following.value(0), following.join(QLatin1Char(' ')), QString());
        // Resumes at the next key, because the loop's increment then lands on index next.
        k = next - 1;
    }
}
