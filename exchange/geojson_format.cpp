/*
 * Writes points as a GeoJSON FeatureCollection and reads them back with Qt's JSON classes. Each
 * point becomes a Feature with a Point geometry in longitude, latitude order, with name, folder
 * and time as properties. Reading parses the whole document first, then hands each Feature to
 * ReadFeature, which appends either a point or a refusal to the shared result.
 */
#include "exchange/geojson_format.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include "exchange/coordinates.h"
#include "exchange/messages.h"
#include "exchange/qt_text.h"

namespace exchange {

namespace {

// The value the file shows: six decimals, read back as a number.
double Rounded(double degrees) {
  // Passing the six-decimal text back through ParseDegrees makes the JSON number equal the value
  // GPX and KML write as text; text that does not parse becomes 0.
  return ParseDegrees(SixDecimals(degrees)).value_or(0);
}

std::u16string FeatureWhere(int ordinal) {
  return FromQString(QStringLiteral("%1番目のFeature").arg(ordinal));
}

// A string property under any of the given keys.
QString StringProperty(const QJsonObject& properties, std::initializer_list<const char*> keys) {
  for (const char* key : keys) {
    const QJsonValue value = properties.value(QLatin1String(key));
    if (value.isString()) return value.toString();
  }
  return {};
}

// Features whose geometry is not a Point return without a refusal. Missing properties leave empty
// texts and no time. The ordinal counts every feature, so it gives the feature's place in the
// file.
void ReadFeature(const QJsonObject& feature, int ordinal, ReadResult& result) {
  const QJsonObject geometry = feature.value("geometry").toObject();
  if (geometry.value("type").toString() != u"Point") return;
  const QJsonObject properties = feature.value("properties").toObject();
  ExchangePoint point;
  point.where = FeatureWhere(ordinal);
  point.name = FromQString(StringProperty(properties, {"name", "Name", "title"}).trimmed());
  point.folder = FromQString(StringProperty(properties, {"folder"}).trimmed());
  const QString time = StringProperty(properties, {"time"});
  if (!time.isEmpty()) point.time = ParseIsoTime(time);
  const QJsonArray coordinates = geometry.value("coordinates").toArray();
  // Longitude comes first; anything other than two leading numbers is refused under the point's
  // name.
  if (coordinates.size() < 2 || !coordinates[0].isDouble() || !coordinates[1].isDouble()) {
    result.refused.push_back({point.where, point.name, kBadCoordinates});
    return;
  }
  point.longitude = coordinates[0].toDouble();
  point.latitude = coordinates[1].toDouble();
  result.points.push_back(std::move(point));
}

}  // namespace

std::string WriteGeoJson(const std::vector<ExchangePoint>& points) {
  QJsonArray features;
  for (const ExchangePoint& point : points) {
    QJsonObject properties;
    properties.insert("name", ToQString(point.name));
    properties.insert("folder", ToQString(point.folder));
    // An absent time is written as JSON null, which reads back as no time because only string
    // properties are taken.
    properties.insert("time", point.time ? QJsonValue(IsoTime(*point.time)) : QJsonValue());
    features.append(QJsonObject{
        {"type", "Feature"},
        {"geometry",
         QJsonObject{{"type", "Point"},
                     {"coordinates", QJsonArray{Rounded(point.longitude), Rounded(point.latitude)}}}},
        {"properties", properties}});
  }
  const QJsonObject collection{{"type", "FeatureCollection"}, {"features", features}};
  return QJsonDocument(collection).toJson(QJsonDocument::Indented).toStdString();
}

ReadResult ReadGeoJson(std::string_view bytes) {
  ReadResult result;
  QJsonParseError error;
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), &error);
  if (error.error != QJsonParseError::NoError) {
    result.error = kBrokenJson +
                   FromQString(QStringLiteral("（%1文字目）: %2").arg(error.offset).arg(error.errorString()));
    return result;
  }
  // A root that is not an object, such as an array, gives an empty object here and so falls to the
  // not-a-collection error.
  const QJsonObject root = document.object();
  const QString type = root.value("type").toString();
  // A lone Feature is read as the first and only one.
  if (type == u"Feature") {
    ReadFeature(root, 1, result);
    return result;
  }
  if (type != u"FeatureCollection" || !root.value("features").isArray()) {
    result.error = kNotFeatureCollection;
    return result;
  }
  int ordinal = 0;
  for (const QJsonValue& feature : root.value("features").toArray())
    ReadFeature(feature.toObject(), ++ordinal, result);
  return result;
}

}  // namespace exchange
