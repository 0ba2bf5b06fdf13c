#pragma once

// Answer-like texts of a given size for the text benchmarks: tests/fixtures' real
// answers, English and Arabic, repeated in a fixed order until the size is reached.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <ctime>

namespace pantrova::bench {

inline QStringList fixtureAnswers() {
  QStringList files;
  QDirIterator it(QStringLiteral(PANTROVA_FIXTURES), {QStringLiteral("*.md")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (!path.endsWith(QLatin1String("README.md")) && !path.endsWith(QLatin1String("SOURCES.md")))
      files << path;
  }
  std::sort(files.begin(), files.end());
  QStringList answers;
  for (const QString &path : std::as_const(files)) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
      answers << QString::fromUtf8(file.readAll());
  }
  return answers;
}

inline QString answerOfSize(qsizetype units) {
  const QStringList answers = fixtureAnswers();
  QString text;
  if (answers.isEmpty())
    return text;
  for (qsizetype k = 0; text.size() < units; ++k)
    text += answers[k % answers.size()] + QStringLiteral("\n\n");
  return text;
}

// CPU time of the calling thread: both sides of a comparison run on this thread, and other
// processes on a busy machine do not count against either.
inline double threadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

} // namespace pantrova::bench
