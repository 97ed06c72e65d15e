#pragma once

#include <QChar>
#include <QHostAddress>
#include <QString>

#include <optional>

namespace uvv {

// True when the text is four "."-separated numbers, each from 0 to 255 (blanks around a number
// do not matter; an empty part or one that is not a number makes the text invalid).
bool IsValidIP(const QString& text);

// The text before the last occurrence of `delimiter`, or empty text when it does not occur.
QString TextBeforeLast(const QString& text, QChar delimiter);

// The text after the last occurrence of `delimiter`, or empty text when it does not occur.
QString TextAfterLast(const QString& text, QChar delimiter);

// True when the text is meant as an IPv6 address: it holds a ":".
bool IsIpv6Text(const QString& text);

// The IPv6 address of the text (bare, in brackets or with a zone, blanks around it allowed);
// nothing when the text is not an IPv6 literal.
std::optional<QHostAddress> Ipv6FromText(const QString& text);

// The first seven groups of an IPv6 address written out, each in lower-case hexadecimal without
// leading zeros and followed by ":" ("2001:db8:3:0:0:0:0:").
QString Ipv6LeadingGroups(const QHostAddress& address);

// The last group of an IPv6 address in lower-case hexadecimal without leading zeros ("ff").
QString Ipv6LastGroup(const QHostAddress& address);

// A last group as typed: one to four hexadecimal digits (either case, blanks around allowed),
// 0 to 0xffff; nothing otherwise.
std::optional<int> ParseHexGroup(const QString& text);

// The IPv6 address with its last group replaced by `group` (0 to 0xffff); its zone is kept.
QHostAddress WithLastGroup(const QHostAddress& address, int group);

}  // namespace uvv
