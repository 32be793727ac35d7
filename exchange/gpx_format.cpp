/*
 * Writes points as GPX 1.1 waypoints and reads waypoints back, with route and track points on
 * request, using Qt's streaming XML classes. A point's folder travels as the waypoint's <type> and
 * its time as ISO text. Reading walks the document once, taking each wanted element's coordinate
 * attributes and then its children.
 */
#include "exchange/gpx_format.h"

#include <QByteArray>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "exchange/coordinates.h"
#include "exchange/messages.h"
#include "exchange/qt_text.h"
#include "exchange/xml_points.h"

namespace exchange {

namespace {

constexpr char kGpxNamespace[] = "http://www.topografix.com/GPX/1/1";

}  // namespace

std::string WriteGpx(const std::vector<ExchangePoint>& points) {
  QByteArray bytes;
  QXmlStreamWriter xml(&bytes);
  xml.setAutoFormatting(true);
  xml.setAutoFormattingIndent(2);
  xml.writeStartDocument();
  xml.writeDefaultNamespace(kGpxNamespace);
  xml.writeStartElement(kGpxNamespace, "gpx");
  xml.writeAttribute("version", "1.1");
  xml.writeAttribute("creator", "TARNIX MANEGER");
  for (const ExchangePoint& point : points) {
    xml.writeStartElement(kGpxNamespace, "wpt");
    xml.writeAttribute("lat", QString::fromStdString(SixDecimals(point.latitude)));
    xml.writeAttribute("lon", QString::fromStdString(SixDecimals(point.longitude)));
    // The schema's order: time before name, type last.
    if (point.time) xml.writeTextElement(kGpxNamespace, "time", IsoTime(*point.time));
    WriteText(xml, kGpxNamespace, "name", ToQString(point.name));
    if (!point.folder.empty()) WriteText(xml, kGpxNamespace, "type", ToQString(point.folder));
    xml.writeEndElement();
  }
  xml.writeEndElement();
  xml.writeEndDocument();
  return bytes.toStdString();
}

ReadResult ReadGpx(std::string_view bytes, bool route_and_track_points) {
  ReadResult result;
  QXmlStreamReader xml(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
  // The first element must be <gpx>; a parse error there is reported in preference to the not-GPX
  // message.
  if (!xml.readNextStartElement() || xml.name() != u"gpx") {
    result.error = xml.hasError() ? XmlErrorText(xml) : std::u16string(kNotGpx);
    return result;
  }
  int counted = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    const QStringView element = xml.name();
    const bool wanted =
        element == u"wpt" || (route_and_track_points && (element == u"rtept" || element == u"trkpt"));
    if (!wanted) continue;
    // Every wanted element is counted, including ones later refused, so the position text names
    // its place among them.
    ++counted;
    const std::u16string where = ElementWhere(xml, counted);
    // Attributes are read before the children, while the reader still stands on the start element.
    const std::optional<double> latitude =
        ParseDegrees(xml.attributes().value("lat").toString().toStdString());
    const std::optional<double> longitude =
        ParseDegrees(xml.attributes().value("lon").toString().toStdString());
    ExchangePoint point;
    point.where = where;
    // Children up to the element's end: name, time and type.
    const QString end_name = element.toString();
    while (!xml.atEnd()) {
      xml.readNext();
      // Stops at the end tag named like the wanted element; other children are skipped whole so
      // that nested <name> or <type> elements are not taken.
      if (xml.isEndElement() && xml.name() == end_name) break;
      if (!xml.isStartElement()) continue;
      if (xml.name() == u"name") {
        point.name = FromQString(xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
      } else if (xml.name() == u"time") {
        point.time = ParseIsoTime(xml.readElementText(QXmlStreamReader::IncludeChildElements));
      } else if (xml.name() == u"type") {
        point.folder = FromQString(xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
      } else {
        xml.skipCurrentElement();
      }
    }
    // The coordinates are judged only after the children are read, so a refusal carries the
    // point's name.
    if (!latitude || !longitude) {
      result.refused.push_back({where, point.name, kBadCoordinates});
      continue;
    }
    point.latitude = *latitude;
    point.longitude = *longitude;
    result.points.push_back(std::move(point));
  }
  // An XML error anywhere discards the points already read and returns only the error.
  if (xml.hasError()) return ReadResult{{}, {}, XmlErrorText(xml)};
  return result;
}

}  // namespace exchange
