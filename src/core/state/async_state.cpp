#include "core/state/async_state.h"

#include <QElapsedTimer>
#include <QPointer>

#include <algorithm>

namespace pantrova {

AsyncState::AsyncState(QObject *parent) : QObject(parent) {
  m_progressPause.setSingleShot(true);
  m_progressPause.setInterval(progressInterval);
  connect(&m_progressPause, &QTimer::timeout, this, &AsyncState::publishProgress);
}

AsyncState::Progress AsyncState::progressOfNextRun() {
  return [self = QPointer<AsyncState>(this), run = m_run + 1](const QVariant &progress) {
    if (self)
      self->reportProgress(run, progress);
  };
}

void AsyncState::reportProgress(quint64 run, const QVariant &progress) {
  if (run != m_run || m_status != Loading)
    return;
  m_pendingProgress = progress;
  // The first piece shows at once; later ones wait for the pause to end, and only the
  // newest of them shows then.
  if (!m_progressPause.isActive())
    publishProgress();
}

void AsyncState::publishProgress() {
  if (!m_pendingProgress)
    return;
  // The first piece often brings the screen that shows it: its cost says nothing of the
  // pieces after it.
  const bool first = m_progress.isNull();
  m_progress = *std::exchange(m_pendingProgress, std::nullopt);
  // The screens lay the progress out while it is announced. When that costs more than a
  // twentieth of the pause, the pause grows with it, up to maxProgressPause: a long table
  // or paragraph streaming in then takes a bounded share of the interface thread.
  QElapsedTimer laidOut;
  laidOut.start();
  m_progressPause.start();
  QPointer<AsyncState> self(this);
  Q_EMIT progressChanged();
  if (!self || first || !m_progressPause.isActive())
    return;
  const qint64 cost = laidOut.elapsed();
  const qint64 pause = std::min<qint64>(progressCostShare * cost, maxProgressPause);
  if (pause > progressInterval)
    m_progressPause.start(int(std::max<qint64>(pause - cost, 0)));
}

void AsyncState::clearProgress() {
  m_pendingProgress.reset();
  m_progressPause.stop();
  if (m_progress.isNull())
    return;
  m_progress = QVariant();
  Q_EMIT progressChanged();
}

AsyncState::~AsyncState() = default;

quint64 AsyncState::begin() {
  const quint64 run = ++m_run;
  const bool wasLoading = m_status == Loading;
  m_status = Loading;
  m_result = QVariant();
  m_errorText.clear();
  clearProgress();
  if (!wasLoading)
    Q_EMIT changed();
  return run;
}

void AsyncState::settle(quint64 run, Status status, QVariant result, QString errorText) {
  if (run != m_run)
    return;
  // A settled run cannot settle again.
  ++m_run;
  m_status = status;
  m_result = std::move(result);
  m_errorText = std::move(errorText);
  QPointer<AsyncState> self(this);
  // The result takes the progress's place in one step: no frame shows neither.
  m_pendingProgress.reset();
  m_progressPause.stop();
  const bool hadProgress = !m_progress.isNull();
  m_progress = QVariant();
  Q_EMIT changed();
  if (self && hadProgress)
    Q_EMIT progressChanged();
  if (!self)
    return;
  if (m_status == Done)
    Q_EMIT succeeded(m_result);
  else if (m_status == Failed)
    Q_EMIT failedWith(m_errorText);
}

QString AsyncState::textFor(const ErrorMapper &mapError, const std::exception_ptr &failure) {
  try {
    return mapError ? mapError(failure).message() : remoteErrorMessageFor(failure).message();
  } catch (...) {
    return ErrorTexts::unexpected();
  }
}

void AsyncState::setDone(const QVariant &result) { settle(++m_run, Done, result, QString()); }

void AsyncState::setFailed(const QString &errorText) { settle(++m_run, Failed, QVariant(), errorText); }

void AsyncState::reset() {
  ++m_run;
  clearProgress();
  if (m_status == Idle && m_result.isNull() && m_errorText.isEmpty())
    return;
  m_status = Idle;
  m_result = QVariant();
  m_errorText.clear();
  Q_EMIT changed();
}

} // namespace pantrova
