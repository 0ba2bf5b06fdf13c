#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QMetaType>
#include <QObject>
#include <QString>

namespace pantrova {

// One line of a recipe's ingredient list. Immutable: a changed ingredient is a new one.
class Ingredient {
  Q_GADGET
  Q_PROPERTY(QString name READ name CONSTANT)
  Q_PROPERTY(QString imageUrl READ imageUrl CONSTANT)
  Q_PROPERTY(QString quantity READ quantity CONSTANT)

public:
  Ingredient() = default;
  Ingredient(QString name, QString imageUrl, QString quantity)
      : m_name(std::move(name)), m_imageUrl(std::move(imageUrl)), m_quantity(std::move(quantity)) {}

  // From the model's answer: "name" and "quantity" must be strings; "name_in_english"
  // (missing or null gives "") is kept in imageUrl until the picture lookup replaces it.
  // Throws JsonTypeError otherwise, also when `json` is not a map.
  static Ingredient fromJson(const nlohmann::ordered_json &json);

  Ingredient copyWith(QString imageUrl) const { return Ingredient(m_name, std::move(imageUrl), m_quantity); }

  const QString &name() const { return m_name; }
  const QString &imageUrl() const { return m_imageUrl; }
  const QString &quantity() const { return m_quantity; }

  friend bool operator==(const Ingredient &, const Ingredient &) = default;

private:
  QString m_name;
  QString m_imageUrl;
  QString m_quantity;
};

} // namespace pantrova

Q_DECLARE_METATYPE(pantrova::Ingredient)
