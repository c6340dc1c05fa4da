#pragma once
#include <QString>

// Small pieces of the Stars wire format shared by the client and its tests.
namespace StarsWire
{
// A line longer than this is taken as a broken or hostile peer.
constexpr qint64 MaxLineBytes = qint64(16) * 1024 * 1024;
// Bytes waiting to be written beyond this mean a peer that does not read what it asks for.
constexpr qint64 MaxUnsentBytes = qint64(8) * 1024 * 1024;

// "node[.ch]>to text", with CR and LF turned into blanks so that one message stays one line.
QString line(const QString &node, const QString &ch, const QString &to, const QString &text);

// Index of the key for a login challenge: the challenge as a 32-bit decimal integer (0 when it
// is none) modulo the key count, always in 0 .. keyCount - 1. keyCount must be positive.
int keyIndex(const QString &challenge, int keyCount);

// A port text as a decimal number in 0 .. 65535; 0 for anything else.
quint16 portOf(const QString &text);

// Last host ("A:") and port ("P:") records of the connection history file; false when the
// file cannot be read.
bool readHistory(const QString &path, QString &host, QString &port);
} // namespace StarsWire
