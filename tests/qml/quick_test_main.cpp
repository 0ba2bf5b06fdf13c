// Runs a folder of tst_*.qml files with every app module importable, the fonts loaded, the
// boxes open in a scratch folder and the shell's theme and language applied.
#include "app/app_main.h"
#include "app/shell_controller.h"
#include "core/di/service_locator.h"
#include "app/startup.h"
#include "core/platform/platform.h"
#include "core/theme/fonts.h"
#include "storage/blocking_wait.h"

#include "pantrova_qml_plugins.h"

#include <QCoro/QCoroTask>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtQuickTest>

class Setup : public QObject {
  Q_OBJECT

public Q_SLOTS:
  void applicationAvailable() {
    QStandardPaths::setTestModeEnabled(true);
    pantrova::Fonts::loadAll();
    pantrova::Fonts::loadArabic();
    pantrova::sl.holder<pantrova::Platform>()->setDryRun(true);
  }

  void qmlEngineAvailable(QQmlEngine *engine) {
    pantrova::addAppImportPath(*engine);
    if (!m_started) {
      pantrova::storage::blockingWait(pantrova::startCore(m_data.path()));
      m_started = true;
    }
    pantrova::sl.holder<pantrova::Shell>()->start(engine);
  }

private:
  QTemporaryDir m_data;
  bool m_started = false;
};

QUICK_TEST_MAIN_WITH_SETUP(pantrova_qml_tests, Setup)

#include "quick_test_main.moc"
