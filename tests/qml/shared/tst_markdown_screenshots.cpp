// Renders real model answers in the Markdown answer view, inside the titled answer card, in
// both themes and both interface languages, and saves each as a PNG in the build folder
// (screenshots/shared/) for people to look at. It checks what a picture can show for
// sure: the view has content, and an answer reads in its own direction.
#include "app/app_main.h"
#include "core/di/service_locator.h"
#include "core/theme/fonts.h"
#include "core/theme/theme.h"
#include "l10n/localization.h"

#include "pantrova_qml_plugins.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace pantrova;

namespace {

// The root's height is the card's height plus 40, a 20 px margin above and below, so it grows as
// the answer is laid out. Mirroring follows the interface language, while the direction of the
// answer is read from the view's own rtl property, so an Arabic answer can stand in an English
// card.
constexpr auto kHarness = R"(
import QtQuick
import Pantrova.Core
import Pantrova.Widgets

Rectangle {
    property alias answer: view.text
    readonly property alias view: view
    width: 720
    height: column.height + 40
    color: Theme.canvas
    LayoutMirroring.enabled: L10n.isRtl
    LayoutMirroring.childrenInherit: true
    Column {
        id: column
        x: 20; y: 20
        width: parent.width - 40
        NoteDescription {
            width: parent.width
            title: L10n.isRtl ? "التقييم الغذائي" : "Nutritional evaluation"
            icon: MaterialIcon { name: "fact_check_outlined"; size: 30; color: Theme.primary }
            CustomizedMarkdown { id: view }
        }
    }
}
)";

// A missing file ends the whole run through qFatal: QVERIFY returns without a value and so cannot
// be used in a function that returns a string.
QString fixture(const QString &relative) {
  QFile file(QStringLiteral(PANTROVA_FIXTURES "/") + relative);
  if (!file.open(QIODevice::ReadOnly))
    qFatal("missing fixture %s", qPrintable(file.fileName()));
  return QString::fromUtf8(file.readAll());
}

} // namespace

// QtTest runs answer() once for each row of answer_data(). Language and theme are shared objects,
// so each row sets both before it builds its card and takes nothing over from the row before.
class TestMarkdownScreenshots : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    Fonts::loadAll();
    // The import path has to be in place before setData, which compiles the harness and resolves
    // its imports.
    addAppImportPath(m_engine);
    m_component = std::make_unique<QQmlComponent>(&m_engine);
    m_component->setData(kHarness, QUrl(QStringLiteral("qrc:/screenshots/Harness.qml")));
    QVERIFY2(m_component->isReady(), qPrintable(m_component->errorString()));
    m_folder = QStringLiteral(PANTROVA_BINARY_DIR "/screenshots/shared");
    QVERIFY(QDir().mkpath(m_folder));
  }

  // The last row leaves the shared objects in Arabic and dark; this puts back English and light,
  // and keeps the theme's current seed colour.
  void cleanupTestCase() {
    sl.holder<Localization>()->setLanguage(QStringLiteral("en"));
    sl.holder<Theme>()->apply(sl.holder<Theme>()->seed(), false, false);
  }

  // Eight answers in two languages and two themes make 32 rows.
  void answer_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("rtl");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("dark");
    struct Answer {
      const char *file;
      // The direction expected of the answer itself, whatever the interface language.
      bool rtl;
    };
    const Answer answers[] = {
        {"real/gemini-markdown/cookbook-broccoli-soup-recipe-comparison.md", false},
        {"real/gemini-markdown/alpacaeval-gemini-pro-december-temps-table.md", false},
        {"real/gemini-markdown/cookbook-agent-sales-analysis-tables-code.md", false},
        {"real/nutrition-markdown/alpacaeval-ghost-8b-protein-sources-table.md", false},
        {"real/arabic-markdown/coop-translator-ar-troubleshooting-codeblocks.md", true},
        {"real/arabic-markdown/coop-translator-ar-command-reference-pipeless-table.md", true},
        {"synthetic/ar-overview-koshari.md", true},
        {"synthetic/en-nutrition-facts-mixed.md", false},
    };
    for (const Answer &answer : answers) {
      for (const char *language : {"en", "ar"}) {
        for (const bool dark : {false, true}) {
          const QString name = QFileInfo(QString::fromLatin1(answer.file)).completeBaseName();
          // The tag also becomes the picture's file name, such as ar-overview-koshari-en-dark.png.
          // Two answers with the same base name in different folders would overwrite each other's
          // pictures.
          QTest::addRow("%s-%s-%s", qPrintable(name), language, dark ? "dark" : "light")
              << QString::fromLatin1(answer.file) << answer.rtl << QString::fromLatin1(language) << dark;
        }
      }
    }
  }

  void answer() {
    QFETCH(QString, file);
    QFETCH(bool, rtl);
    QFETCH(QString, language);
    QFETCH(bool, dark);

    const QString text = fixture(file);
    QVERIFY2(!text.isEmpty(), qPrintable(file));
    QVERIFY(sl.holder<Localization>()->setLanguage(language));
    sl.holder<Theme>()->apply(sl.holder<Theme>()->seed(), dark, false);

    // Declared before the object, so the card is destroyed first, while its window still exists.
    QQuickWindow window;
    std::unique_ptr<QObject> object(m_component->create());
    QVERIFY2(object, qPrintable(m_component->errorString()));
    auto *root = qobject_cast<QQuickItem *>(object.get());
    root->setProperty("answer", text);
    root->setParentItem(window.contentItem());
    window.resize(int(root->width()), int(root->height()));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The card settles its height once the answer is laid out; the window follows.
    QTRY_VERIFY((window.resize(int(root->width()), int(std::ceil(root->height()))),
                 window.height() == int(std::ceil(root->height()))));

    const auto *view = root->property("view").value<QQuickItem *>();
    QCOMPARE(view->property("rtl").toBool(), rtl);
    QVERIFY(view->height() > 100);

    const QImage image = window.grabWindow();
    QVERIFY(!image.isNull());
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    // Saved ahead of the ink checks, so a row that fails on direction still leaves its picture to
    // look at.
    QVERIFY(image.save(m_folder + QLatin1Char('/') + tag + QStringLiteral(".png")));

    // The view's first text line: its ink leans to the side the answer reads from.
    const QRectF box = view->mapRectToScene(QRectF(0, 0, view->width(), 40));
    // This pixel lies in the 20 px margin outside the card.
    const QColor canvas = image.pixelColor(2, 2);
    // The range starts inside out: for a box from 40 to 680, left starts at 680 and right at 40.
    // If no ink is found they stay that way and the check after the loop fails.
    qreal inkLeft = box.right(), inkRight = box.left();
    for (int y = int(box.top()); y < int(box.bottom()); ++y) {
      for (int x = int(box.left()); x < int(box.right()); ++x) {
        // The box is in scene units and the image in device pixels: at a ratio of 2, x = 100 reads
        // pixel 200.
        const QColor pixel = image.pixelColor(int(x * image.devicePixelRatio()), int(y * image.devicePixelRatio()));
        // The background is sampled in the same row, 10 px left of the view, so a background that
        // changes from row to row does not count as ink.
        const QColor cardColour = image.pixelColor(int((box.left() - 10) * image.devicePixelRatio()), int(y * image.devicePixelRatio()));
        if (pixel != cardColour && pixel != canvas) {
          inkLeft = std::min<qreal>(inkLeft, x);
          inkRight = std::max<qreal>(inkRight, x);
        }
      }
    }
    QVERIFY2(inkRight > inkLeft, "no text drawn in the first line");
    // One edge is checked, since a short line may end anywhere on the other side. With the box
    // ending at 680, ink up to 670 leaves 10 px and passes; ink up to 660 leaves 20 and fails.
    if (rtl)
      QVERIFY2(box.right() - inkRight < 12, qPrintable(QStringLiteral("ink ends %1 px from the right").arg(box.right() - inkRight)));
    else
      QVERIFY2(inkLeft - box.left() < 12, qPrintable(QStringLiteral("ink starts %1 px from the left").arg(inkLeft - box.left())));
  }

private:
  // Declared before the component, so the engine outlives it.
  QQmlEngine m_engine;
  std::unique_ptr<QQmlComponent> m_component;
  QString m_folder;
};

QTEST_MAIN(TestMarkdownScreenshots)
#include "tst_markdown_screenshots.moc"
