/*
 * Writes points as KML Placemarks grouped into one Folder per folder name and reads Placemarks
 * back with Qt's streaming XML classes. ReadKml walks the document, tracking element depth and a
 * stack of open Folders, and hands each Placemark to ReadPlacemark, which reads through to the
 * Placemark's end. Only Placemarks with a Point become points; those whose coordinates do not
 * parse are refused.
 */
#include "exchange/kml_format.h"

#include <QByteArray>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "exchange/coordinates.h"
#include "exchange/messages.h"
#include "exchange/qt_text.h"
#include "exchange/xml_points.h"

namespace exchange {

namespace {

constexpr char kKmlNamespace[] = "http://www.opengis.net/kml/2.2";

void WritePlacemark(QXmlStreamWriter& xml, const ExchangePoint& point) {
  xml.writeStartElement(kKmlNamespace, "Placemark");
  WriteText(xml, kKmlNamespace, "name", ToQString(point.name));
  if (point.time) {
    xml.writeStartElement(kKmlNamespace, "TimeStamp");
    xml.writeTextElement(kKmlNamespace, "when", IsoTime(*point.time));
    xml.writeEndElement();
  }
  xml.writeStartElement(kKmlNamespace, "Point");
  xml.writeTextElement(
      kKmlNamespace, "coordinates",
      QString::fromStdString(SixDecimals(point.longitude) + "," + SixDecimals(point.latitude)));
  xml.writeEndElement();
  xml.writeEndElement();
}

// "lon,lat[,alt]" of a Point's coordinates; none for anything else.
std::optional<std::pair<double, double>> ParseKmlCoordinates(const QString& text) {
  const QStringList parts = text.trimmed().split(u',');
  // Two or three comma parts: longitude, latitude and an optional altitude that is not read.
  if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
  const std::optional<double> longitude = ParseDegrees(parts[0].toStdString());
  const std::optional<double> latitude = ParseDegrees(parts[1].toStdString());
  if (!longitude || !latitude) return std::nullopt;
  return std::pair(*longitude, *latitude);
}

// One Placemark, from its start to its end; false when it holds no Point.
bool ReadPlacemark(QXmlStreamReader& xml, ExchangePoint& point, std::optional<QString>& coordinates) {
  bool has_point = false;
  // depth starts at 1 for the Placemark and falls at each end tag. readElementText and
  // skipCurrentElement consume the end tag, so those branches take back the step they added.
  int depth = 1;
  while (!xml.atEnd() && depth > 0) {
    xml.readNext();
    if (xml.isEndElement()) {
      --depth;
      continue;
    }
    if (!xml.isStartElement()) continue;
    ++depth;
    // Only a <name> directly inside the Placemark names it, while a <when> is taken at any depth.
    if (xml.name() == u"name" && depth == 2) {
      point.name = FromQString(xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
      --depth;
    } else if (xml.name() == u"when") {
      point.time = ParseIsoTime(xml.readElementText());
      --depth;
    } else if (xml.name() == u"Point") {
      has_point = true;
    } else if (xml.name() == u"coordinates" && has_point) {
      coordinates = xml.readElementText();
      --depth;
    } else if (xml.name() == u"LineString" || xml.name() == u"Polygon" || xml.name() == u"LinearRing") {
      xml.skipCurrentElement();
      --depth;
    }
  }
  return has_point;
}

}  // namespace

std::string WriteKml(const std::vector<ExchangePoint>& points) {
  QByteArray bytes;
  QXmlStreamWriter xml(&bytes);
  xml.setAutoFormatting(true);
  xml.setAutoFormattingIndent(2);
  xml.writeStartDocument();
  xml.writeDefaultNamespace(kKmlNamespace);
  xml.writeStartElement(kKmlNamespace, "kml");
  xml.writeStartElement(kKmlNamespace, "Document");
  std::vector<bool> written(points.size(), false);
  // Each folder is written once, at its first point, with every later point of that folder.
  // Example: folders A, none, A, B give Folder A with points 1 and 3, then point 2, then Folder B.
  for (size_t i = 0; i < points.size(); ++i) {
    if (written[i]) continue;
    const std::u16string& folder = points[i].folder;
    if (folder.empty()) {
      WritePlacemark(xml, points[i]);
      written[i] = true;
      continue;
    }
    xml.writeStartElement(kKmlNamespace, "Folder");
    WriteText(xml, kKmlNamespace, "name", ToQString(folder));
    for (size_t j = i; j < points.size(); ++j) {
      if (written[j] || points[j].folder != folder) continue;
      WritePlacemark(xml, points[j]);
      written[j] = true;
    }
    xml.writeEndElement();
  }
  xml.writeEndElement();
  xml.writeEndElement();
  xml.writeEndDocument();
  return bytes.toStdString();
}

ReadResult ReadKml(std::string_view bytes) {
  ReadResult result;
  QXmlStreamReader xml(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
  if (!xml.readNextStartElement() || xml.name() != u"kml") {
    result.error = xml.hasError() ? XmlErrorText(xml) : std::u16string(kNotKml);
    return result;
  }
  // The Folders the reader is inside: the element depth of each and its name, which is
  // the <name> child one level below it.
  struct OpenFolder {
    int depth = 0;
    std::u16string name;
  };
  std::vector<OpenFolder> folders;
  int depth = 1;  // inside <kml>
  int counted = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isEndElement()) {
      // A Folder leaves the stack at its own end tag, recognised by the depth it was opened at.
      if (!folders.empty() && folders.back().depth == depth) folders.pop_back();
      --depth;
      continue;
    }
    if (!xml.isStartElement()) continue;
    ++depth;
    if (xml.name() == u"Folder") {
      folders.push_back({depth, u""});
    } else if (xml.name() == u"name" && !folders.empty() && folders.back().depth == depth - 1) {
      folders.back().name =
          FromQString(xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
      --depth;
    } else if (xml.name() == u"Placemark") {
      ++counted;
      ExchangePoint point;
      point.where = ElementWhere(xml, counted);
      // Takes the innermost Folder's name, which is still empty if that Folder's <name> comes
      // after the Placemark.
      if (!folders.empty()) point.folder = folders.back().name;
      std::optional<QString> coordinates;
      const bool has_point = ReadPlacemark(xml, point, coordinates);
      // ReadPlacemark consumed the Placemark's end tag, so the depth it added is taken back here.
      --depth;
      if (!has_point) continue;
      const auto position = coordinates ? ParseKmlCoordinates(*coordinates) : std::nullopt;
      if (!position) {
        result.refused.push_back({point.where, point.name, kBadCoordinates});
        continue;
      }
      point.longitude = position->first;
      point.latitude = position->second;
      result.points.push_back(std::move(point));
    }
  }
  if (xml.hasError()) return ReadResult{{}, {}, XmlErrorText(xml)};
  return result;
}

}  // namespace exchange
