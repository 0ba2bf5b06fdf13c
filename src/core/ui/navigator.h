#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pantrova {

// The app's one navigator: every page that goes on or comes off the shell's stack goes
// through here, named routes and slid-in pages alike, from QML and from C++. The shell
// (App.qml) attaches itself with its route table, carries each request out on its
// StackView (it hears them as openRequested and closeRequested, addressed to it) and
// reports back what is on top. A name the table does not hold is refused
// loudly (a critical message, which fails the self-test), never ignored.
//
// It also tells code without a screen the window's size.
class Navigator : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString currentRoute READ currentRoute NOTIFY stackChanged)
  Q_PROPERTY(int depth READ depth NOTIFY stackChanged)
  Q_PROPERTY(QStringList routeNames READ routeNames NOTIFY attachedChanged)
  Q_PROPERTY(qreal windowWidth READ windowWidth NOTIFY windowChanged)
  Q_PROPERTY(qreal windowHeight READ windowHeight NOTIFY windowChanged)
  Q_PROPERTY(bool attached READ attached NOTIFY attachedChanged)
  // The page of the home page in view: 0 meals, 1 search, 2 scan. The home page shows the
  // one set here and reports the one the user moves to, so C++ and QML read and choose it
  // the same way.
  Q_PROPERTY(int homePage READ homePage WRITE setHomePage NOTIFY homePageChanged)

public:
  // Reached through the registry (sl.holder<Navigator>()), which makes it on first lookup. The
  // parent has no default, or QML would make an instance of its own rather than ask create().
  static constexpr bool madeOnFirstLookup = true;
  explicit Navigator(QObject *parent) : QObject(parent) {}
  static Navigator *create(QQmlEngine *, QJSEngine *);

  // Pushes the named route with the stack's own transition; the page gets `routeName` and
  // `routeArgument`. False (and a critical message) for a name not in the route table.
  Q_INVOKABLE bool push(const QString &routeName, const QVariant &argument = QVariant());

  // Slides a page in from the trailing side; popping slides it back out. `screen` is a
  // route name (then `argument` is its routeArgument) or a Component, URL or Item (then
  // `argument` holds its initial properties). Returns the page, or null.
  Q_INVOKABLE QObject *slideIn(const QVariant &screen, const QVariant &argument = QVariant());

  // Pushes a page that is not a route (a component looked at on its own) with the stack's
  // own transition. Its route reads as its `routeName`, else its objectName.
  Q_INVOKABLE QObject *pushScreen(const QVariant &screen, const QVariantMap &properties = QVariantMap());

  // Takes the top page off; the home page stays.
  Q_INVOKABLE void pop();

  QString currentRoute() const { return m_currentRoute; }
  int depth() const { return m_depth; }
  QStringList routeNames() const { return m_routeNames; }
  bool hasRoute(const QString &name) const { return m_routeNames.contains(name); }
  qreal windowWidth() const { return m_windowWidth; }
  qreal windowHeight() const { return m_windowHeight; }
  bool attached() const { return !m_shell.isNull(); }
  int homePage() const { return m_homePage; }
  void setHomePage(int page);

  // Called by the shell: it carries out the requests addressed to it, and answers an
  // openRequested with pageOpened (the page it made, or null).
  Q_INVOKABLE void attach(QObject *shell, const QStringList &routeNames);
  Q_INVOKABLE void pageOpened(QObject *page);
  Q_INVOKABLE void reportStack(const QString &currentRoute, int depth);
  Q_INVOKABLE void reportWindow(qreal width, qreal height);

Q_SIGNALS:
  void stackChanged();
  void windowChanged();
  void attachedChanged();
  void homePageChanged();
  // For the attached shell: put `page` (a route name the table holds, or a Component, URL
  // or Item) on the stack with `properties`, sliding it in if `slide`; take the top one off.
  void openRequested(QObject *shell, const QVariant &page, const QVariantMap &properties, bool slide);
  void closeRequested(QObject *shell);

private:
  QObject *open(const QVariant &page, const QVariantMap &properties, bool slide);
  bool knownRoute(const QString &name, const char *operation) const;

  QPointer<QObject> m_shell;
  // The shell's answer to the openRequested being emitted.
  QPointer<QObject> m_opened;
  QStringList m_routeNames;
  QString m_currentRoute = QStringLiteral("/");
  int m_depth = 0;
  qreal m_windowWidth = 0;
  qreal m_windowHeight = 0;
  int m_homePage = 0;
};

} // namespace pantrova
