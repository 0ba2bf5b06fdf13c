#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pantrova {

// What the app asks of the desktop: opening addresses, the clipboard and sharing.
// Sharing uses Windows' own share UI on Windows; elsewhere (and where that UI cannot be
// shown) our own share sheet (ShareSheet.qml, installed by the shell), whose actions come
// back here.
class Platform : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // When set, nothing leaves the app: addresses and hand-offs are only recorded (tests,
  // screenshots).
  Q_PROPERTY(bool dryRun READ dryRun WRITE setDryRun NOTIFY dryRunChanged)
  Q_PROPERTY(QString lastOpenedUrl READ lastOpenedUrl NOTIFY lastOpenedUrlChanged)

public:
  // Reached through the registry (sl.holder<Platform>()), which makes it on first lookup. The
  // parent has no default, or QML would make an instance of its own rather than ask create().
  static constexpr bool madeOnFirstLookup = true;
  explicit Platform(QObject *parent);
  static Platform *create(QQmlEngine *, QJSEngine *);

  // Only web, e-mail and telephone addresses may reach the system's URL handler; anything
  // else from a model answer or a setting (file:, javascript:, custom schemes) is refused.
  static bool isOpenableUrl(const QUrl &url);

  Q_INVOKABLE bool openUrl(const QString &url);
  Q_INVOKABLE void copyToClipboard(const QString &text);
  Q_INVOKABLE QString clipboardText() const;
  // The local path of a file URL as the platform writes it ("C:/..." on Windows).
  Q_INVOKABLE QString localFilePath(const QUrl &url) const { return url.toLocalFile(); }

  // Offer a text or one file to the system's share UI or our share sheet.
  Q_INVOKABLE void shareText(const QString &text);
  Q_INVOKABLE void shareFile(const QString &filePath, const QString &text = QString());

  // The share sheet's actions. openFile opens only a report this run saved (see
  // rememberSavedReport); any other path is refused.
  Q_INVOKABLE bool openFile(const QString &filePath);
  Q_INVOKABLE bool showInFileManager(const QString &filePath);
  Q_INVOKABLE bool sendByEmail(const QString &text, const QString &filePath = QString());

  // Called by the report writer for each report it saves: the file's real path becomes one
  // that openFile will open. Not for QML, so no screen can widen what opens.
  void rememberSavedReport(const QString &filePath);

  bool dryRun() const { return m_dryRun; }
  void setDryRun(bool dryRun);
  QString lastOpenedUrl() const { return m_lastOpenedUrl; }
  // The arguments the mail helper was last started with, one entry per argument.
  QStringList lastHandOffArguments() const { return m_lastHandOffArguments; }

Q_SIGNALS:
  void shareRequested(const QString &text, const QString &filePath);
  void dryRunChanged();
  void lastOpenedUrlChanged();

private:
  bool handOff(const QUrl &url);
  bool handOffLocalPath(const QString &path);
  void record(const QString &handOff);
  void share(const QString &text, const QString &filePath);

  bool m_dryRun = false;
  QString m_lastOpenedUrl;
  QStringList m_lastHandOffArguments;
  // Real paths (links resolved) of the reports saved in this run.
  QSet<QString> m_savedReports;
};

} // namespace pantrova
