/*
 * Turns navigation requests into signals for the attached shell and keeps the state reported back
 * to it. push, slideIn and pushScreen check their input and then meet in open, which emits
 * openRequested and takes the page from m_opened. attach has to come first: without a shell the
 * opening calls fail and pop does nothing.
 */
#include "navigator.h"

#include "core/di/service_locator.h"

#include <QUrl>

namespace pantrova {

Navigator *Navigator::create(QQmlEngine *, QJSEngine *) { return sl.holder<Navigator>(); }

bool Navigator::knownRoute(const QString &name, const char *operation) const {
  // Checked before the table because m_routeNames outlives a destroyed shell and would still
  // accept the name.
  if (!m_shell) {
    qCritical("Navigator: no shell to %s \"%s\" on", operation, qPrintable(name));
    return false;
  }
  if (!hasRoute(name)) {
    qCritical("Navigator: no route named \"%s\"", qPrintable(name));
    return false;
  }
  return true;
}

bool Navigator::push(const QString &routeName, const QVariant &argument) {
  if (!knownRoute(routeName, "push"))
    return false;
  return open(routeName,
              {{QStringLiteral("routeName"), routeName}, {QStringLiteral("routeArgument"), argument}},
              false) != nullptr;
}

QObject *Navigator::slideIn(const QVariant &screen, const QVariant &argument) {
  // The variant's type decides how `argument` is read: whole, as routeArgument, for a string; as a
  // property map for anything else, where a value that is no map gives no properties.
  if (screen.typeId() == QMetaType::QString) {
    const QString routeName = screen.toString();
    if (!knownRoute(routeName, "slide in"))
      return nullptr;
    return open(routeName,
                {{QStringLiteral("routeName"), routeName}, {QStringLiteral("routeArgument"), argument}},
                true);
  }
  if (!m_shell) {
    qCritical("Navigator: no shell to slide a page in on");
    return nullptr;
  }
  return open(screen, argument.toMap(), true);
}

QObject *Navigator::pushScreen(const QVariant &screen, const QVariantMap &properties) {
  if (screen.typeId() == QMetaType::QString) {
    qCritical("Navigator: \"%s\" is a name; push a route with push()", qPrintable(screen.toString()));
    return nullptr;
  }
  if (!m_shell) {
    qCritical("Navigator: no shell to push a page on");
    return nullptr;
  }
  return open(screen, properties, false);
}

QObject *Navigator::open(const QVariant &page, const QVariantMap &properties, bool slide) {
  // Without this, a shell that never answers would seem to have opened the page of an earlier
  // request.
  m_opened.clear();
  // The shell answers with pageOpened while the signal is delivered (a direct connection).
  Q_EMIT openRequested(m_shell, page, properties, slide);
  QObject *opened = m_opened;
  m_opened.clear();
  if (!opened)
    qCritical("Navigator: the shell could not open the page");
  return opened;
}

void Navigator::pop() {
  if (m_shell)
    Q_EMIT closeRequested(m_shell);
}

void Navigator::pageOpened(QObject *page) { m_opened = page; }

void Navigator::attach(QObject *shell, const QStringList &routeNames) {
  // Otherwise the old shell's later destruction would still emit attachedChanged, and attaching
  // the same shell twice would emit it twice.
  if (m_shell)
    disconnect(m_shell, &QObject::destroyed, this, nullptr);
  m_shell = shell;
  m_routeNames = routeNames;
  // A new shell opens on its first page; a request made before it attached would not be
  // what it shows.
  setHomePage(0);
  // QPointers are cleared before destroyed is emitted, so attached() already reads false in the
  // handlers.
  if (shell)
    connect(shell, &QObject::destroyed, this, &Navigator::attachedChanged);
  Q_EMIT attachedChanged();
}

void Navigator::reportStack(const QString &currentRoute, int depth) {
  // Both have to match: a second page of the same route keeps the name but takes the depth from,
  // say, 2 to 3, which must still notify.
  if (currentRoute == m_currentRoute && depth == m_depth)
    return;
  m_currentRoute = currentRoute;
  m_depth = depth;
  Q_EMIT stackChanged();
}

void Navigator::setHomePage(int page) {
  // Ends the echo when the home page reports back the page that was just set here.
  if (page == m_homePage)
    return;
  m_homePage = page;
  Q_EMIT homePageChanged();
}

void Navigator::reportWindow(qreal width, qreal height) {
  if (width == m_windowWidth && height == m_windowHeight)
    return;
  m_windowWidth = width;
  m_windowHeight = height;
  Q_EMIT windowChanged();
}

} // namespace pantrova
