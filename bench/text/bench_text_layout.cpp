// Laying out a 50 KB answer with the block layout must stay within three times what Qt's
// own QTextDocument takes to read the same text as Markdown and lay it out at the same width.
//   bench_text_layout [rounds]        exit status 1 when over the bound

#include "bench_answers.h"

#include "core/theme/fonts.h"

#include <QtQml/qqmlextensionplugin.h>

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickRenderControl>
#include <QQuickWindow>
#include <QTextDocument>
#include <QTextStream>

#include <limits>
#include <memory>

// Only the modules shown here, so this builds without the rest of the app.
Q_IMPORT_QML_PLUGIN(Pantrova_CorePlugin)
Q_IMPORT_QML_PLUGIN(Pantrova_WidgetsPlugin)

namespace {

constexpr qreal kWidth = 800;

// Creation of every component, text layout inside each, and the positioners' polish: all a
// window does before it draws the first frame.
double blockLayoutMs(QQmlEngine &engine, QQuickRenderControl &control, QQuickWindow &window, const QString &text,
                     qreal *height) {
  QQmlComponent component(&engine);
  component.setData("import QtQuick\nimport Pantrova.Widgets\nTextWellFormattedWithBulleted { width: 800 }", QUrl());
  const double start = pantrova::bench::threadCpuMs();
  std::unique_ptr<QObject> object(component.beginCreate(engine.rootContext()));
  object->setProperty("text", text);
  component.completeCreate();
  auto *item = qobject_cast<QQuickItem *>(object.get());
  item->setParentItem(window.contentItem());
  control.polishItems();
  const double ms = pantrova::bench::threadCpuMs() - start;
  *height = item->height();
  return ms;
}

double documentMs(const QString &text, const QFont &font, qreal *height) {
  const double start = pantrova::bench::threadCpuMs();
  QTextDocument document;
  document.setDefaultFont(font);
  document.setMarkdown(text, QTextDocument::MarkdownDialectGitHub);
  document.setTextWidth(kWidth);
  *height = document.documentLayout()->documentSize().height();
  document.pageCount();
  return pantrova::bench::threadCpuMs() - start;
}

} // namespace

int main(int argc, char *argv[]) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication app(argc, argv);
  pantrova::Fonts::loadAll();
  QTextStream out(stdout);
  const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
  const QString text = pantrova::bench::answerOfSize(50 * 1024);
  if (text.isEmpty()) {
    out << "no fixtures found under " PANTROVA_FIXTURES "\n";
    return 2;
  }

  QQmlEngine engine;
  // Static QML modules keep their qmldir files in the resources.
  engine.addImportPath(QStringLiteral("qrc:/"));
  QQuickRenderControl control;
  QQuickWindow window(&control);
  window.resize(int(kWidth), 600);
  QFont font = QGuiApplication::font();
  font.setPixelSize(16);

  qreal layoutHeight = 0;
  qreal documentHeight = 0;
  blockLayoutMs(engine, control, window, text, &layoutHeight); // compiles the components
  documentMs(text, font, &documentHeight);
  double ours = std::numeric_limits<double>::max();
  double theirs = std::numeric_limits<double>::max();
  for (int k = 0; k < rounds; ++k) {
    ours = std::min(ours, blockLayoutMs(engine, control, window, text, &layoutHeight));
    theirs = std::min(theirs, documentMs(text, font, &documentHeight));
  }

  out << "lay out " << text.size() << " units at " << kWidth << " px: block layout " << ours << " ms ("
      << layoutHeight << " px tall), QTextDocument Markdown " << theirs << " ms (" << documentHeight
      << " px tall), ratio " << ours / theirs << " (thread CPU time, best of " << rounds << ")\n";
  const bool ok = layoutHeight > 0 && ours <= 3 * theirs;
  out << (ok ? "PASS" : "FAIL") << ": block layout within 3 x QTextDocument\n";
  return ok ? 0 : 1;
}
