#include "navigator.h"

#include <QJSEngine>

namespace pantrova {

Navigator *Navigator::instance() {
  static Navigator *navigator = new Navigator;
  return navigator;
}

Navigator *Navigator::create(QQmlEngine *, QJSEngine *) {
  QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
  return instance();
}

void Navigator::push(const QString &routeName, const QVariant &argument) { Q_EMIT pushRequested(routeName, argument); }

void Navigator::pop() { Q_EMIT popRequested(); }

void Navigator::reportStack(const QString &currentRoute, int depth) {
  m_currentRoute = currentRoute;
  m_depth = depth;
  m_attached = true;
  Q_EMIT stackChanged();
}

void Navigator::reportWindow(qreal width, qreal height) {
  if (width == m_windowWidth && height == m_windowHeight)
    return;
  m_windowWidth = width;
  m_windowHeight = height;
  Q_EMIT windowChanged();
}

} // namespace pantrova
