#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

namespace pantrova {

// One of the built-in meal categories; never stored, never parsed.
class Category {
  Q_GADGET
  Q_PROPERTY(QString id READ id CONSTANT)
  Q_PROPERTY(QString title READ title CONSTANT)
  // 32-bit ARGB; QML turns it into a colour.
  Q_PROPERTY(quint32 color READ color CONSTANT)
  Q_PROPERTY(QString imageUrl READ imageUrl CONSTANT)

public:
  Category() = default;
  Category(QString id, QString title, quint32 argb, QString imageUrl)
      : m_id(std::move(id)), m_title(std::move(title)), m_argb(argb), m_imageUrl(std::move(imageUrl)) {}

  const QString &id() const { return m_id; }
  // English in both languages: the titles are names, not prose.
  const QString &title() const { return m_title; }
  quint32 color() const { return m_argb; }
  const QString &imageUrl() const { return m_imageUrl; }

  friend bool operator==(const Category &, const Category &) = default;

private:
  QString m_id;
  QString m_title;
  quint32 m_argb = 0;
  QString m_imageUrl;
};

} // namespace pantrova

Q_DECLARE_METATYPE(pantrova::Category)
