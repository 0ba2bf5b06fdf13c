// A scan of a 24-megapixel photograph, against baselines measured in the same run:
//
// 1. Building the request (read the picture, check its size, Base64 it into the body) as a
//    ratio to reading the file and Base64-encoding it alone. Goal: at most 1.3.
// 2. The longest stall of the GUI thread while a scan of that photograph is prepared and
//    sent to a fake Gemini on another thread, next to the same request built on the GUI
//    thread (the plain way). Goal: at most 50 ms; the bytes sent are the same.
//
//   bench_food_scanning [rounds]        exit status 1 when a goal is missed

#include "core/di/service_locator.h"
#include "fakes/fake_gemini.h"
#include "features/food_scanning/data/services/food_scanning_service.h"
#include "core/network/http_client.h"
#include "l10n/localization.h"
#include "storage/blocking_wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <vector>

using namespace pantrova;
using pantrova::testing::FakeGemini;

namespace {

constexpr double ratioGoal = 1.3;
constexpr double stallGoalMs = 50;

// A photograph's worth of JPEG: smooth shading with grain, 6000 x 4000 pixels. The grain
// brings the file to the size a camera writes (several megabytes).
QByteArray writePhotograph(const QString &path) {
  QImage image(6000, 4000, QImage::Format_RGB888);
  QRandomGenerator random(7);
  for (int y = 0; y < image.height(); ++y) {
    uchar *line = image.scanLine(y);
    for (int x = 0; x < image.width(); ++x) {
      const int grain = int(random.bounded(24u)) - 12;
      line[3 * x] = uchar(std::clamp(60 + x / 40 + grain, 0, 255));
      line[3 * x + 1] = uchar(std::clamp(90 + y / 30 + grain, 0, 255));
      line[3 * x + 2] = uchar(std::clamp(40 + (x + y) / 70 + grain, 0, 255));
    }
  }
  image.save(path, "JPEG", 92);
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

// CPU time of this thread (page faults included), so other work on a shared machine does
// not count.
double threadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.at(values.size() / 2);
}

// The longest gap between ticks of a 1 ms timer on this thread while the task that `start`
// starts runs. Tasks run from their call up to their first wait, so the task is started
// inside the measurement.
template <class Start> double longestStallMs(Start start) {
  QElapsedTimer clock;
  clock.start();
  qint64 last = clock.nsecsElapsed();
  qint64 longest = 0;
  QTimer ticker;
  ticker.setTimerType(Qt::PreciseTimer);
  ticker.setInterval(1);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    longest = std::max(longest, now - last);
    last = now;
  });
  ticker.start();
  last = clock.nsecsElapsed();
  storage::blockingWait(start());
  longest = std::max(longest, clock.nsecsElapsed() - last);
  return double(longest) / 1e6;
}

// The plain way: the picture is read and encoded on the GUI thread, then sent.
QCoro::Task<QString> sendBuiltOnThisThread(QString instruction, QString path) {
  const QByteArray body = FoodScanningGeminiProVisionImpl::buildRequestBody(instruction, path, {}, {});
  const HttpReply reply = co_await sendHttpRequest(FoodScanningGeminiProVisionImpl::newRequest(), "POST", body);
  co_return FoodScanningGeminiProVisionImpl::answerFromReplyBody(reply.text());
}

} // namespace

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("photograph.jpg"));
  const QByteArray photograph = writePhotograph(path);
  sl.holder<Localization>()->setLanguage(QStringLiteral("en"));
  const QString instruction = FoodScanningGeminiProVisionImpl::instruction();
  out << "photograph: 6000 x 4000 JPEG, " << photograph.size() / 1024 << " KiB\n";

  // 1. Building the request against reading and encoding alone, in CPU time; the file is
  //    in the page cache for both after the first round, and the two alternate.
  std::vector<double> buildMs, baselineMs;
  QByteArray body;
  for (int round = 0; round <= rounds; ++round) {
    double start = threadCpuMs();
    {
      QFile file(path);
      file.open(QIODevice::ReadOnly);
      const QByteArray encoded = file.readAll().toBase64();
      if (encoded.isEmpty())
        return 2;
    }
    const double baseline = threadCpuMs() - start;
    body.clear();
    start = threadCpuMs();
    body = FoodScanningGeminiProVisionImpl::buildRequestBody(instruction, path, {}, {});
    const double build = threadCpuMs() - start;
    if (round > 0) {
      baselineMs.push_back(baseline);
      buildMs.push_back(build);
    }
  }
  const double ratio = median(buildMs) / median(baselineMs);
  out << QStringLiteral("request build: %1 ms, read + Base64 alone: %2 ms, ratio %3 (goal <= %4)\n")
             .arg(median(buildMs), 0, 'f', 1)
             .arg(median(baselineMs), 0, 'f', 1)
             .arg(ratio, 0, 'f', 2)
             .arg(ratioGoal);

  // 2. The fake Gemini runs on a thread of its own, so receiving megabytes never counts as
  //    a stall of this one.
  QThread serverThread;
  serverThread.start();
  QObject serverContext;
  serverContext.moveToThread(&serverThread);
  FakeGemini *gemini = nullptr;
  QMetaObject::invokeMethod(
      &serverContext,
      [&] {
        gemini = new FakeGemini;
        gemini->setAnswer(QStringLiteral("A plate of koshari."));
        gemini->start();
      },
      Qt::BlockingQueuedConnection);
  qputenv("PANTROVA_GEMINI_BASE_URL", gemini->baseUrl().toString().toUtf8());
  qputenv("PANTROVA_GEMINI_API_KEY", "bench-key");
  auto sentBodies = [&] {
    QList<QByteArray> bodies;
    QMetaObject::invokeMethod(
        &serverContext,
        [&] {
          for (const auto &request : gemini->requests())
            bodies << request.body;
          gemini->clear();
        },
        Qt::BlockingQueuedConnection);
    return bodies;
  };

  FoodScanningGeminiProVisionImpl service;
  std::vector<double> ours, plain;
  bool sameBytes = true;
  const int stallRounds = std::max(3, rounds / 2);
  for (int round = 0; round < stallRounds; ++round) {
    ours.push_back(longestStallMs([&] { return service.getResult(path); }));
    plain.push_back(longestStallMs([&] { return sendBuiltOnThisThread(instruction, path); }));
    const QList<QByteArray> bodies = sentBodies();
    sameBytes = sameBytes && bodies.size() == 2 && bodies.at(0) == body && bodies.at(1) == body;
  }
  const double oursWorst = *std::max_element(ours.begin(), ours.end());
  const double plainWorst = *std::max_element(plain.begin(), plain.end());
  out << QStringLiteral("longest GUI-thread stall while a scan is prepared and sent: %1 ms (worst of %2), "
                        "built on the GUI thread: %3 ms (goal <= %4 ms)\n")
             .arg(oursWorst, 0, 'f', 1)
             .arg(stallRounds)
             .arg(plainWorst, 0, 'f', 1)
             .arg(stallGoalMs);
  out << "bytes sent: " << (sameBytes ? "the same both ways" : "DIFFERENT") << '\n';

  QMetaObject::invokeMethod(&serverContext, [&] { delete gemini; }, Qt::BlockingQueuedConnection);
  serverThread.quit();
  serverThread.wait();
  const bool met = ratio <= ratioGoal && oursWorst <= stallGoalMs && sameBytes;
  out << (met ? "goals met\n" : "GOAL MISSED\n");
  return met ? 0 : 1;
}
