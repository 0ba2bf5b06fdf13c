#include "core/platform/platform.h"

#include "core/di/service_locator.h"


#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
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

Platform *Platform::create(QQmlEngine *, QJSEngine *) { return sl.holder<Platform>(); }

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
  if (scheme == QLatin1String("tel"))
    return !url.path().isEmpty();
  // A message may name no address and only carry its text ("mailto:?body=...").
  if (scheme == QLatin1String("mailto"))
    return !url.path().isEmpty() || url.hasQuery();
  return false;
}

// The one way an address leaves the app, so the check above cannot be skipped by a new
// caller.
bool Platform::handOff(const QUrl &url) {
  if (!isOpenableUrl(url))
    return false;
  record(url.toString());
  if (m_dryRun)
    return true;
  return QDesktopServices::openUrl(url);
}

// Our own files (a report we saved) open in the program the desktop has for them. Only a
// path that names an existing file or folder on this machine becomes a file: address, and
// only here.
bool Platform::handOffLocalPath(const QString &path) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.exists())
    return false;
  const QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
  record(url.toString());
  if (m_dryRun)
    return true;
  return QDesktopServices::openUrl(url);
}

void Platform::record(const QString &handOff) {
  m_lastOpenedUrl = handOff;
  Q_EMIT lastOpenedUrlChanged();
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

void Platform::rememberSavedReport(const QString &filePath) {
  const QString saved = QFileInfo(filePath).canonicalFilePath();
  if (!saved.isEmpty())
    m_savedReports.insert(saved);
}

// The path comes from QML, which could be handed anything; the desktop would run whatever
// program it has for that file. Only what this run wrote itself opens. The real path is
// compared, and opened, so a report replaced by a link to something else opens nothing.
bool Platform::openFile(const QString &filePath) {
  const QString path = QFileInfo(filePath).canonicalFilePath();
  if (path.isEmpty() || !QFileInfo(path).isFile() || !m_savedReports.contains(path)) {
    qWarning("Refused to open a file that is not a report saved in this run.");
    return false;
  }
  return handOffLocalPath(path);
}

bool Platform::showInFileManager(const QString &filePath) {
  const QFileInfo info(filePath);
  if (filePath.isEmpty() || !info.exists())
    return false;
  return handOffLocalPath(info.absolutePath());
}

bool Platform::sendByEmail(const QString &text, const QString &filePath) {
  // A file can only be attached through the desktop's mail hand-off helper; a bare mailto:
  // address cannot carry one. The helper is started directly with its arguments, never
  // through a shell, so nothing in the text or the file's name is read as a command; each
  // value follows its option, so none is read as an option either.
  if (!filePath.isEmpty() && QFileInfo(filePath).isFile()) {
    const QString helper = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (!helper.isEmpty()) {
      QStringList arguments{QStringLiteral("--attach"), QFileInfo(filePath).absoluteFilePath()};
      if (!text.isEmpty())
        arguments << QStringLiteral("--body") << text;
      m_lastHandOffArguments = arguments;
      record(QStringLiteral("xdg-email:") + arguments.join(QLatin1Char(' ')));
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
