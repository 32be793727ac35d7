// What the XML formats share: naming an element's place and a parse error for messages,
// and writing a text element that reads back as it was.
#pragma once

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <string>

namespace exchange {

// "12行目の<wpt>（3番目）": the element the reader stands on.
std::u16string ElementWhere(const QXmlStreamReader& xml, int ordinal);

// "XMLとして読めません（12行目）: <the parser's reason>".
std::u16string XmlErrorText(const QXmlStreamReader& xml);

// A text element in `namespace_uri`. XML reads a bare carriage return as a line feed,
// so each one is written as a character reference.
void WriteText(QXmlStreamWriter& xml, const char* namespace_uri, const char* name, const QString& text);

}  // namespace exchange
