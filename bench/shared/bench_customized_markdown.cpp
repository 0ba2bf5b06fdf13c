// Laying out a 50 KB answer with tables in the Markdown answer view must stay within two
// times what QTextDocument alone takes to read the same Markdown and lay it out at the
// same width, measured in the same run.
//   bench_customized_markdown [rounds] [kilobytes]        exit status 1 when over the bound
//
// Three timings, best of the rounds:
//   qtextdocument  setMarkdown (GitHub dialect) + layout at 800 px: the baseline
//   document       the view's document: read, restyled (theme, tables, code boxes,
//                  spacing, direction) and laid out at 800 px
//   view           the QML view in a window: text set until its height is known

#include "core/di/service_locator.h"
#include "core/theme/color_scheme.h"
#include "core/theme/fonts.h"
#include "core/theme/theme.h"
#include "core/util/widgets/customized_markdown.h"

#include <QtQml/qqmlextensionplugin.h>

#include <QAbstractTextDocumentLayout>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextDocument>
#include <QTextStream>

#include <algorithm>
#include <limits>
#include <memory>

Q_IMPORT_QML_PLUGIN(Pantrova_CorePlugin)
Q_IMPORT_QML_PLUGIN(Pantrova_WidgetsPlugin)

namespace {

constexpr qreal kWidth = 800;

// Real answers that hold tables, English and Arabic, repeated until 50 KB.
QString answerWithTables(qsizetype size) {
  QStringList files;
  QDirIterator it(QStringLiteral(PANTROVA_FIXTURES "/real"), {QStringLiteral("*.md")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext())
    files << it.next();
  std::sort(files.begin(), files.end());
  QStringList answers;
  for (const QString &path : std::as_const(files)) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
      const QString text = QString::fromUtf8(file.readAll());
      if (text.contains(QLatin1String("|---")) || text.contains(QLatin1String("|:--")) || text.contains(QLatin1String("---|")))
        answers << text;
    }
  }
  QString text;
  for (qsizetype i = 0; !answers.isEmpty() && text.size() < size; ++i)
    text += answers.at(i % answers.size()) + QStringLiteral("\n\n");
  text.truncate(size);
  return text;
}

template <typename F>
double bestMs(int rounds, F &&run) {
  double best = std::numeric_limits<double>::max();
  for (int i = 0; i < rounds; ++i) {
    QElapsedTimer clock;
    clock.start();
    run();
    best = std::min(best, clock.nsecsElapsed() / 1e6);
  }
  return best;
}

} // namespace

int main(int argc, char *argv[]) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication app(argc, argv);
  pantrova::Fonts::loadAll();
  const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
  QTextStream out(stdout);

  const qsizetype kilobytes = argc > 2 ? std::max(1, atoi(argv[2])) : 50;
  const QString text = answerWithTables(kilobytes * 1024);
  if (!text.contains(QLatin1Char('|'))) {
    out << "no fixture answers with tables found\n";
    return 2;
  }
  pantrova::MarkdownStyle style = pantrova::MarkdownStyle::fromTheme(pantrova::sl.holder<pantrova::Theme>()->targetScheme());

  qreal baselineHeight = 0, documentHeight = 0, viewHeight = 0;
  const double baseline = bestMs(rounds, [&] {
    QTextDocument document;
    document.setDefaultFont(style.body);
    document.setMarkdown(text, QTextDocument::MarkdownDialectGitHub);
    document.setTextWidth(kWidth);
    baselineHeight = document.documentLayout()->documentSize().height();
  });
  const double documentMs = bestMs(rounds, [&] {
    QTextDocument document;
    pantrova::buildMarkdownDocument(document, text, style);
    document.setTextWidth(kWidth);
    documentHeight = document.documentLayout()->documentSize().height();
  });

  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/"));
  QQmlComponent component(&engine);
  component.setData("import QtQuick\nimport Pantrova.Widgets\nCustomizedMarkdown { width: 800 }", QUrl());
  if (!component.isReady()) {
    out << component.errorString() << '\n';
    return 2;
  }
  QQuickWindow window;
  window.resize(int(kWidth), 600);
  const double view = bestMs(rounds, [&] {
    std::unique_ptr<QObject> object(component.create());
    auto *item = qobject_cast<QQuickItem *>(object.get());
    item->setParentItem(window.contentItem());
    item->setProperty("text", text);
    viewHeight = item->implicitHeight();
  });

  const double ratio = view / baseline;
  out << "answer: " << text.size() << " UTF-16 units, width " << kWidth << " px, best of " << rounds << '\n'
      << "qtextdocument  " << QString::number(baseline, 'f', 1) << " ms  (height " << baselineHeight << ")\n"
      << "document       " << QString::number(documentMs, 'f', 1) << " ms  (height " << documentHeight << ", x"
      << QString::number(documentMs / baseline, 'f', 2) << ")\n"
      << "view           " << QString::number(view, 'f', 1) << " ms  (height " << viewHeight << ", x"
      << QString::number(ratio, 'f', 2) << ")\n"
      << "bound          x2.00: " << (ratio <= 2.0 ? "met" : "NOT MET") << '\n';
  return ratio <= 2.0 ? 0 : 1;
}
