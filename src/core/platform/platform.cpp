#include "core/platform/platform.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJSEngine>
#include <QProcess>
#include <QStandardPaths>
#include <QUrlQuery>

#ifdef Q_OS_WIN
#include "core/platform/windows_share.h"

#include <QDir>
#include <QWindow>
#endif

namespace pantrova {

Platform::Platform(QObject *parent) : QObject(parent) {
  m_dryRun = qEnvironmentVariableIntValue("PANTROVA_PLATFORM_DRY_RUN") != 0;
}

Platform *Platform::instance() {
  static Platform *platform = new Platform;
  return platform;
}

Platform *Platform::create(QQmlEngine *, QJSEngine *) {
  QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
  return instance();
}

void Platform::setDryRun(bool dryRun) {
  if (m_dryRun == dryRun)
    return;
  m_dryRun = dryRun;
  Q_EMIT dryRunChanged();
}

bool Platform::isOpenableUrl(const QUrl &url) {
  if (!url.isValid())
    return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
    return !url.host().isEmpty();
  if (scheme == QLatin1String("mailto") || scheme == QLatin1String("tel"))
    return !url.path().isEmpty();
  return false;
}

bool Platform::handOff(const QUrl &url) {
  m_lastOpenedUrl = url.toString();
  Q_EMIT lastOpenedUrlChanged();
  if (m_dryRun)
    return true;
  return QDesktopServices::openUrl(url);
}

bool Platform::openUrl(const QString &url) {
  const QUrl parsed(url.trimmed(), QUrl::StrictMode);
  if (!isOpenableUrl(parsed))
    return false;
  return handOff(parsed);
}

void Platform::copyToClipboard(const QString &text) {
  if (auto *clipboard = QGuiApplication::clipboard())
    clipboard->setText(text);
}

QString Platform::clipboardText() const {
  auto *clipboard = QGuiApplication::clipboard();
  return clipboard ? clipboard->text() : QString();
}

void Platform::shareText(const QString &text) { share(text, QString()); }

void Platform::shareFile(const QString &filePath, const QString &text) { share(text, filePath); }

void Platform::share(const QString &text, const QString &filePath) {
#ifdef Q_OS_WIN
  // Windows has a share UI of its own; ours stands in where it cannot be shown.
  QWindow *window = QGuiApplication::focusWindow();
  if (!window && !QGuiApplication::topLevelWindows().isEmpty())
    window = QGuiApplication::topLevelWindows().constFirst();
  if (!m_dryRun && window) {
    const QString title = filePath.isEmpty() ? QGuiApplication::applicationDisplayName() : QFileInfo(filePath).fileName();
    const windows_share::Offer offer{title.toStdWString(), text.toStdWString(),
                                     QDir::toNativeSeparators(filePath).toStdWString()};
    if (windows_share::show(reinterpret_cast<void *>(window->winId()), offer))
      return;
  }
#endif
  Q_EMIT shareRequested(text, filePath);
}

bool Platform::openFile(const QString &filePath) {
  if (!QFileInfo::exists(filePath))
    return false;
  return handOff(QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath()));
}

bool Platform::showInFileManager(const QString &filePath) {
  const QFileInfo info(filePath);
  if (!info.exists())
    return false;
  return handOff(QUrl::fromLocalFile(info.absolutePath()));
}

bool Platform::sendByEmail(const QString &text, const QString &filePath) {
  // A file can only be attached through the desktop's mail hand-off helper; a bare mailto:
  // address cannot carry one.
  if (!filePath.isEmpty()) {
    const QString helper = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (!helper.isEmpty() && QFileInfo::exists(filePath)) {
      QStringList arguments{QStringLiteral("--attach"), QFileInfo(filePath).absoluteFilePath()};
      if (!text.isEmpty())
        arguments << QStringLiteral("--body") << text;
      m_lastOpenedUrl = QStringLiteral("xdg-email:") + arguments.join(QLatin1Char(' '));
      Q_EMIT lastOpenedUrlChanged();
      return m_dryRun || QProcess::startDetached(helper, arguments);
    }
  }
  QUrl mail(QStringLiteral("mailto:"));
  QUrlQuery query;
  QString body = text;
  if (!filePath.isEmpty())
    body += (body.isEmpty() ? QString() : QStringLiteral("\n\n")) + QFileInfo(filePath).absoluteFilePath();
  query.addQueryItem(QStringLiteral("body"), QString::fromLatin1(QUrl::toPercentEncoding(body)));
  mail.setQuery(query);
  return handOff(mail);
}

} // namespace pantrova
