#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pantrova {

// The app's one navigator. Screens and code without a screen push named routes here; the
// shell's StackView carries them out and reports back what is on top. It also tells code
// without a screen the window's size and direction.
class Navigator : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString currentRoute READ currentRoute NOTIFY stackChanged)
  Q_PROPERTY(int depth READ depth NOTIFY stackChanged)
  Q_PROPERTY(qreal windowWidth READ windowWidth NOTIFY windowChanged)
  Q_PROPERTY(qreal windowHeight READ windowHeight NOTIFY windowChanged)
  Q_PROPERTY(bool attached READ attached NOTIFY stackChanged)

public:
  static Navigator *instance();
  static Navigator *create(QQmlEngine *, QJSEngine *);

  Q_INVOKABLE void push(const QString &routeName, const QVariant &argument = QVariant());
  Q_INVOKABLE void pop();

  QString currentRoute() const { return m_currentRoute; }
  int depth() const { return m_depth; }
  qreal windowWidth() const { return m_windowWidth; }
  qreal windowHeight() const { return m_windowHeight; }
  bool attached() const { return m_attached; }

  // Called by the shell.
  Q_INVOKABLE void reportStack(const QString &currentRoute, int depth);
  Q_INVOKABLE void reportWindow(qreal width, qreal height);

Q_SIGNALS:
  void pushRequested(const QString &routeName, const QVariant &argument);
  void popRequested();
  void stackChanged();
  void windowChanged();

private:
  explicit Navigator(QObject *parent = nullptr) : QObject(parent) {}

  QString m_currentRoute = QStringLiteral("/");
  int m_depth = 0;
  qreal m_windowWidth = 0;
  qreal m_windowHeight = 0;
  bool m_attached = false;
};

} // namespace pantrova
