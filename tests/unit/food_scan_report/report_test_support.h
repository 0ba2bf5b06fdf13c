#pragma once

// Reading a PDF back with poppler's command-line tools, an implementation independent of the
// one that wrote it; and a photograph made on the spot.

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace pantrova::testing {

struct ToolRun {
  int exitCode = -1;
  QByteArray out;
  QByteArray err;
};

inline ToolRun runTool(const QString &program, const QStringList &arguments, int timeoutMs = 60000) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished();
  }
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
          process.readAllStandardError()};
}

// pdfinfo's "Key: value" lines.
inline QString pdfInfo(const QString &path, const QString &key) {
  const ToolRun run = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path});
  for (const QString &line : QString::fromUtf8(run.out).split(QLatin1Char('\n')))
    if (line.startsWith(key + QLatin1Char(':')))
      return line.mid(key.size() + 1).trimmed();
  return {};
}

inline int pdfPages(const QString &path) { return pdfInfo(path, QStringLiteral("Pages")).toInt(); }

// The text of the whole document, or of one page (1-based).
inline QString pdfText(const QString &path, int page = 0) {
  QStringList arguments{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
  if (page > 0)
    arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
  arguments << path << QStringLiteral("-");
  return QString::fromUtf8(runTool(QStringLiteral("pdftotext"), arguments).out);
}

// Text as a reader's search sees it: direction marks dropped. Letters are not folded: a
// search for "سلطة" must find the ordinary letters in the file itself.
inline QString searchable(QString text) {
  static const QRegularExpression marks(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]"));
  return text.remove(marks);
}

// Runs of blanks as one space, so words split over lines still read in order.
inline QString squeezed(QString text) {
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  return text.replace(blanks, QStringLiteral(" "));
}

// A photograph-like picture: gradients and shapes, so it compresses as photos do.
inline QImage samplePhoto(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient gradient(0, 0, width, height);
  gradient.setColorAt(0, QColor(0xE0, 0x9A, 0x3C));
  gradient.setColorAt(1, QColor(0x4A, 0x7A, 0x2C));
  painter.fillRect(image.rect(), gradient);
  painter.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < 40; ++i) {
    painter.setBrush(QColor::fromHsv((i * 37) % 360, 160, 220));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF((i * 7919) % width, (i * 104729) % height), width / 12.0, height / 14.0);
  }
  return image;
}

} // namespace pantrova::testing
