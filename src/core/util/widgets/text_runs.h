#pragma once

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace pantrova {

// The text toolkit as the formatted-text components use it. Stateless: every call splits
// afresh, as the components do on every rebuild.
class TextRuns : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // The height of one line of text at size 16 in the toolkit's default font; bullets are
  // centred on it.
  Q_PROPERTY(qreal charHeight READ charHeight CONSTANT)

public:
  explicit TextRuns(QObject *parent = nullptr) : QObject(parent) {}

  qreal charHeight() const;

  // Whether `text` reads right to left; a blank text follows the interface language.
  Q_INVOKABLE bool isRtl(const QString &text) const;
  Q_INVOKABLE bool firstCharIsArabic(const QString &text) const;

  // The block layout's items: {kind: "paragraph"|"dotItem"|"numberedItem"|"code"|"table",
  // text, rtl, number, code, languageName, blankLines}.
  Q_INVOKABLE QVariantList blocks(const QString &text) const;

  // Whether `text` holds bullet lines, code or a table, i.e. needs more than one paragraph.
  Q_INVOKABLE bool hasBlocks(const QString &text) const;

  // What the paragraph component shows: rich text starting with "<div dir=", whose links
  // carry their run index as href, or plain text starting with a direction mark. A string
  // and not a map: converting a map for every paragraph doubled the block layout's time.
  Q_INVOKABLE QString paragraph(const QString &paragraph, bool rtl, int pressedIndex, bool dark,
                                const QColor &secondary) const;
  // The address the link run `index` opens, as a strict URL, or "" when that run is no link.
  Q_INVOKABLE QString linkAddress(const QString &paragraph, int index) const;

  // {columns, rows: [{cells: [...], spanning}]}
  Q_INVOKABLE QVariantMap tableGrid(const QString &text) const;
};

} // namespace pantrova
