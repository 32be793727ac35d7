// What the XML readers share: naming an element's place and a parse error for messages.
#pragma once

#include <QXmlStreamReader>
#include <string>

namespace exchange {

// "12行目の<wpt>（3番目）": the element the reader stands on.
std::u16string ElementWhere(const QXmlStreamReader& xml, int ordinal);

// "XMLとして読めません（12行目）: <the parser's reason>".
std::u16string XmlErrorText(const QXmlStreamReader& xml);

}  // namespace exchange
