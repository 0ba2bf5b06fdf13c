#pragma once

#include "core/error/error_exceptions_with_message.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <concepts>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace pantrova {

// The outcome of one asynchronous operation as a screen draws it: idle, loading, done with
// a result, or failed with the text to show. A state holder keeps one per operation (or is
// handed one that the screen owns) and the screen binds to it; QML never awaits anything.
//
// A holder with one operation per screen, the state owned by the holder:
//
//   class FoodScan : public QObject {
//     Q_OBJECT
//     QML_ELEMENT                                   // a screen declares `FoodScan { id: scan }`
//     Q_PROPERTY(pantrova::AsyncState *overview READ overview CONSTANT)
//   public:
//     explicit FoodScan(QObject *parent = nullptr); // takes its view models from `sl`
//     AsyncState *overview() { return &m_overview; }
//     Q_INVOKABLE void getFoodOverview(const QString &imagePath) {
//       // The task must not touch `this` once it waits: it holds what it needs by value.
//       m_overview.start(overviewOf(m_viewModel, imagePath),
//                        [this](QString answer) { m_resultOverview = answer; return QVariant(answer); });
//     }
//   private:
//     static QCoro::Task<QString> overviewOf(std::shared_ptr<FoodScanningViewModel> vm, QString path);
//     AsyncState m_overview{this};
//   };
//
//   QML:  BusyIndicator { visible: scan.overview.loading }
//         Text { visible: scan.overview.failed; text: scan.overview.errorText }
//         CustomizedMarkdown { visible: scan.overview.done; text: scan.overview.result }
//
// A process-wide holder fills a state the screen owns instead, so the outcome goes when the
// screen goes: `AsyncState { id: outcome }` and `SearchMeals.searchMeal(name, outcome)`.
//
// Guarantees:
// - The continuation runs only while this object lives and only for the latest start():
//   a state destroyed with its screen, or a run superseded by a newer one, drops the late
//   result without a trace (the request itself runs to its end and is discarded).
// - Failures are turned into text by the error mapper at the moment they arrive, so the
//   text is in the language current at the failure and stays so until the next run.
// - Nothing thrown escapes: an exception from the task, from the result callback or from
//   the mapper ends in the failed state.
class AsyncState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(Status status READ status NOTIFY changed)
  Q_PROPERTY(bool idle READ isIdle NOTIFY changed)
  Q_PROPERTY(bool loading READ isLoading NOTIFY changed)
  Q_PROPERTY(bool done READ isDone NOTIFY changed)
  Q_PROPERTY(bool failed READ isFailed NOTIFY changed)
  Q_PROPERTY(QVariant result READ result NOTIFY changed)
  Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
  // While loading, what of the result has arrived so far (a streamed answer's text, say);
  // null otherwise. It changes at most every progressInterval, so a screen that lays it out
  // again at each change does so about 20 times a second, however fast the pieces come;
  // less often when laying it out takes longer than a twentieth of that.
  Q_PROPERTY(QVariant progress READ progress NOTIFY progressChanged)

public:
  enum Status { Idle, Loading, Done, Failed };
  Q_ENUM(Status)

  static constexpr int progressInterval = 50; // milliseconds
  // A pause between changes lasts at least this many times what announcing the last took,
  // but no longer than maxProgressPause.
  static constexpr int progressCostShare = 20;
  static constexpr int maxProgressPause = 500; // milliseconds

  // Reports the progress of one run; does nothing once that run is over or superseded.
  using Progress = std::function<void(const QVariant &)>;

  // Picks the text for a failure; called when the failure arrives.
  using ErrorMapper = std::function<ErrorMessage(const std::exception_ptr &)>;

  explicit AsyncState(QObject *parent = nullptr);
  ~AsyncState() override;

  Status status() const { return m_status; }
  bool isIdle() const { return m_status == Idle; }
  bool isLoading() const { return m_status == Loading; }
  bool isDone() const { return m_status == Done; }
  bool isFailed() const { return m_status == Failed; }
  QVariant result() const { return m_result; }
  template <class T> T resultAs() const { return m_result.value<T>(); }
  QString errorText() const { return m_errorText; }
  QVariant progress() const { return m_progress; }

  // The reporter for the run the next start() begins: made before the task, which needs it.
  Progress progressOfNextRun();

  // Loading until `task` ends, then done with the value it gave (as a QVariant), or failed
  // with the mapper's text. `onResult`, if given, turns the value into the result and may
  // keep it in the holder: it runs only when the outcome is still wanted.
  template <class T> void start(QCoro::Task<T> task, ErrorMapper mapError = remoteErrorMessageFor) {
    if constexpr (std::is_void_v<T>)
      start(
          std::move(task), [] { return QVariant(); }, std::move(mapError));
    else
      start(
          std::move(task), [](T value) { return QVariant::fromValue(std::move(value)); },
          std::move(mapError));
  }

  template <class T, class OnResult>
  requires(std::is_void_v<T> ? std::invocable<OnResult> : std::invocable<OnResult, T>) void start(
      QCoro::Task<T> task, OnResult onResult, ErrorMapper mapError = remoteErrorMessageFor) {
    const quint64 run = begin();
    // Detached: the driver keeps itself alive until the task ends and then frees itself.
    drive<T, OnResult>(QPointer<AsyncState>(this), run, std::move(task), std::move(onResult),
                       std::move(mapError));
  }

  // Outcomes known without waiting (an answer already at hand, a check that failed before
  // anything was sent). Each ends any run in flight.
  void setDone(const QVariant &result);
  void setFailed(const QString &errorText);

  // Back to idle; a run in flight is forgotten.
  Q_INVOKABLE void reset();

Q_SIGNALS:
  // After every change of status, result or error text.
  void changed();
  // Once per run, after `changed`: for one-off reactions such as a snack bar.
  void succeeded(const QVariant &result);
  void failedWith(const QString &errorText);
  void progressChanged();

private:
  quint64 begin();
  void reportProgress(quint64 run, const QVariant &progress);
  void publishProgress();
  void clearProgress();
  void settle(quint64 run, Status status, QVariant result, QString errorText);
  static QString textFor(const ErrorMapper &mapError, const std::exception_ptr &failure);

  template <class T, class OnResult>
  static QCoro::Task<void> drive(QPointer<AsyncState> self, quint64 run, QCoro::Task<T> task,
                                 OnResult onResult, ErrorMapper mapError) {
    std::exception_ptr failure;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    try {
      if constexpr (std::is_void_v<T>)
        co_await std::move(task);
      else
        value.emplace(co_await std::move(task));
    } catch (...) {
      failure = std::current_exception();
    }
    if (!self || self->m_run != run)
      co_return;
    if (!failure) {
      try {
        QVariant result;
        if constexpr (std::is_void_v<T>)
          result = onResult();
        else
          result = onResult(std::move(*value));
        // The callback may have destroyed the state or started another run.
        if (self && self->m_run == run)
          self->settle(run, Done, std::move(result), QString());
        co_return;
      } catch (...) {
        failure = std::current_exception();
      }
      if (!self || self->m_run != run)
        co_return;
    }
    QString text = textFor(mapError, failure);
    if (self)
      self->settle(run, Failed, QVariant(), std::move(text));
  }

  Status m_status = Idle;
  QVariant m_result;
  QString m_errorText;
  quint64 m_run = 0;
  QVariant m_progress;
  std::optional<QVariant> m_pendingProgress;
  QTimer m_progressPause;
};

} // namespace pantrova
