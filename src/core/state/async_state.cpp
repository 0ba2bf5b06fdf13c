#include "core/state/async_state.h"

namespace pantrova {

AsyncState::AsyncState(QObject *parent) : QObject(parent) {}

AsyncState::~AsyncState() = default;

quint64 AsyncState::begin() {
  const quint64 run = ++m_run;
  const bool wasLoading = m_status == Loading;
  m_status = Loading;
  m_result = QVariant();
  m_errorText.clear();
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
  Q_EMIT changed();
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
  if (m_status == Idle && m_result.isNull() && m_errorText.isEmpty())
    return;
  m_status = Idle;
  m_result = QVariant();
  m_errorText.clear();
  Q_EMIT changed();
}

} // namespace pantrova
