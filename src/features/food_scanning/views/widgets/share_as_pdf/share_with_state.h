#pragma once

// The work behind the share dialog: build the report of a scan, save it in the desktop
// folder as "food_report_<id>.pdf", then hand it on. The dialog shows the stage it is in.

#include "core/state/async_state.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace pantrova {

class ShareWithStateWork : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(Stage stage READ stage NOTIFY stageChanged)
  // The stage's text, in the interface language of the moment the stage began.
  Q_PROPERTY(QString message READ message NOTIFY stageChanged)
  // Material icon name of the stage.
  Q_PROPERTY(QString icon READ icon NOTIFY stageChanged)
  Q_PROPERTY(qreal progress READ progress NOTIFY stageChanged)
  Q_PROPERTY(bool error READ error NOTIFY stageChanged)
  // The whole sequence: done with the saved file's path, or failed.
  Q_PROPERTY(pantrova::AsyncState *outcome READ outcome CONSTANT)
  // How long the first and the saving stage are shown (2 s; tests shorten it).
  Q_PROPERTY(int stageDelay READ stageDelay WRITE setStageDelay NOTIFY stageDelayChanged)

public:
  enum Stage { Start, Converting, Saving, Error };
  Q_ENUM(Stage)

  explicit ShareWithStateWork(QObject *parent = nullptr);

  Stage stage() const { return m_stage; }
  QString message() const { return m_message; }
  QString icon() const;
  qreal progress() const;
  bool error() const { return m_stage == Error; }
  AsyncState *outcome() { return &m_outcome; }
  int stageDelay() const { return m_stageDelay; }
  void setStageDelay(int milliseconds);

  // Starts the sequence for a scan record in its map form (id, dateTime, imagePath,
  // resultOverview, questionsResults). A record that cannot be read, or whose id is not 1
  // to 20 ASCII digits, ends in the error stage and writes nothing.
  Q_INVOKABLE void start(const QVariantMap &record);

  // The folder reports are saved in (the desktop-folder setting).
  static QString desktopPath();
  // "food_report_" + id + ".pdf" in that folder.
  static QString reportPath(const QString &id);

Q_SIGNALS:
  void stageChanged();
  void stageDelayChanged();

private:
  void enter(Stage stage);

  Stage m_stage = Start;
  QString m_message;
  int m_stageDelay = 2000;
  AsyncState m_outcome{this};
};

} // namespace pantrova
