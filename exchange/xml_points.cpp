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

}  // namespace exchange
