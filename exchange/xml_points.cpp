/*
 * Helpers shared by the XML formats. ElementWhere and XmlErrorText build message text from a
 * QXmlStreamReader's current line and element, or from its error. WriteText writes a text element
 * whose carriage returns survive being read back.
 */
#include "exchange/xml_points.h"

#include "exchange/messages.h"
#include "exchange/qt_text.h"

namespace exchange {

std::u16string ElementWhere(const QXmlStreamReader& xml, int ordinal) {
  return FromQString(
      QStringLiteral("%1行目の<%2>（%3番目）").arg(xml.lineNumber()).arg(xml.name().toString()).arg(ordinal));
}

std::u16string XmlErrorText(const QXmlStreamReader& xml) {
  return kBrokenXml +
         FromQString(QStringLiteral("（%1行目）: %2").arg(xml.lineNumber()).arg(xml.errorString()));
}

void WriteText(QXmlStreamWriter& xml, const char* namespace_uri, const char* name, const QString& text) {
  xml.writeStartElement(namespace_uri, name);
  qsizetype start = 0;
  // Splits at each CR: "a\rb" is written as "a", then &#13;, then "b". The text after the last CR,
  // or the whole text if there is none, is written after the loop.
  for (qsizetype at = text.indexOf(u'\r'); at >= 0; at = text.indexOf(u'\r', start)) {
    xml.writeCharacters(text.mid(start, at - start));
    xml.writeEntityReference(QStringLiteral("#13"));
    start = at + 1;
  }
  xml.writeCharacters(text.mid(start));
  xml.writeEndElement();
}

}  // namespace exchange
