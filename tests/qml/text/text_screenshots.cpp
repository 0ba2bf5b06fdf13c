// Renders long real answers with the block layout, in English and Arabic, light and dark,
// to PNG files for people to look at (build folder: screenshots/text/).

#include "core/di/service_locator.h"
#include "core/theme/fonts.h"
#include "core/theme/theme.h"
#include "l10n/localization.h"

#include <QtQml/qqmlextensionplugin.h>

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>

// Each row builds its own engine and component, and sets the shared language and theme first, so
// the rows can run alone or in any order.
class TextScreenshots : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    pantrova::Fonts::loadAll();
    QVERIFY(QDir().mkpath(outputDir()));
  }

  // One English and one Arabic answer appear in both themes for comparison; two more answers
  // appear in one theme each. The interface language matches the answer's language in each row.
  void answer_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("dark");
    const QString english = QStringLiteral("real/gemini-markdown/cookbook-agent-sales-analysis-tables-code.md");
    const QString arabic = QStringLiteral("real/arabic-markdown/coop-translator-ar-troubleshooting-codeblocks.md");
    QTest::newRow("en-light") << english << "en" << false;
    QTest::newRow("en-dark") << english << "en" << true;
    QTest::newRow("ar-light") << arabic << "ar" << false;
    QTest::newRow("ar-dark") << arabic << "ar" << true;
    QTest::newRow("ar-overview-light") << QStringLiteral("synthetic/ar-overview-koshari.md") << "ar" << false;
    QTest::newRow("en-nutrition-dark") << QStringLiteral("real/nutrition-markdown/alpacaeval-gpt-4o-nutrition-basics.md")
                                       << "en" << true;
  }

  void answer() {
    QFETCH(QString, fixture);
    QFETCH(QString, language);
    QFETCH(bool, dark);
    QFile file(QStringLiteral(PANTROVA_FIXTURES "/") + fixture);
    // QFAIL ends this row and lets the remaining ones run.
    if (!file.open(QIODevice::ReadOnly))
      QFAIL(qPrintable(QStringLiteral("missing fixture ") + file.fileName()));
    pantrova::sl.holder<pantrova::Localization>()->setLanguage(language);
    // A fixed opaque seed colour keeps the pictures from depending on the theme's current seed.
    pantrova::sl.holder<pantrova::Theme>()->apply(QColor::fromRgba(0xFF5FBE1E), dark, false);

    QQmlEngine engine;
    // Static QML modules keep their qmldir files in the resources.
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    // The 32 px added to the height are 16 above and 16 below the answer. brokenIcons walks the
    // item tree from the item it is given and counts the copy icons wider than one and a half
    // times their size: at size 20, a content width of 31 counts as broken and 30 does not.
    component.setData(R"(
      import QtQuick
      import Pantrova.Core
      import Pantrova.Widgets
      Rectangle {
        property alias text: answer.text
        width: 720
        height: answer.height + 32
        color: Theme.surface
        LayoutMirroring.enabled: L10n.isRtl
        LayoutMirroring.childrenInherit: true
        TextWellFormattedWithBulleted { id: answer; x: 16; y: 16; width: parent.width - 32 }
        // Icons are drawn by ligature: a name that did not become one glyph shows as wide text.
        function brokenIcons(item) {
          let broken = 0
          if (item.objectName === "copyCodeIcon" && item.contentWidth > item.size * 1.5)
            ++broken
          for (let k = 0; k < item.children.length; ++k)
            broken += brokenIcons(item.children[k])
          return broken
        }
      })", QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    object->setProperty("text", QString::fromUtf8(file.readAll()));
    auto *root = qobject_cast<QQuickItem *>(object.get());

    // setParentItem sets the visual parent and not the owner. The window is destroyed first at the
    // end of the row, and the unique_ptr then deletes the card.
    QQuickWindow window;
    root->setParentItem(window.contentItem());
    // A provisional height, as the real one is not known until the text is laid out.
    window.resize(int(root->width()), 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The heights settle once the positioners have been polished; then fit the window.
    QTest::qWait(100);
    QVERIFY(root->height() > 100);
    // The cap bounds the size of the grabbed image. An answer 20000 px high is cut at 16000, and
    // the rest does not appear in the picture.
    window.resize(int(root->width()), int(std::min<qreal>(root->height(), 16000)));
    QTest::qWait(100);
    QVariant broken;
    // Functions written in QML without types take and return QVariant, so the item is wrapped and
    // the count comes back in one.
    QVERIFY(QMetaObject::invokeMethod(root, "brokenIcons", Q_RETURN_ARG(QVariant, broken),
                                      Q_ARG(QVariant, QVariant::fromValue(root))));
    QCOMPARE(broken.toInt(), 0);
    const QImage image = window.grabWindow();
    QVERIFY(!image.isNull());
    // The row's tag names the file, so a new run overwrites the pictures of the last one.
    const QString path = outputDir() + QLatin1Char('/') + QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".png");
    QVERIFY(image.save(path));
    qInfo().noquote() << "wrote" << path << image.size();
  }

private:
  // initTestCase creates this folder before any row runs; QImage::save does not create missing
  // folders.
  static QString outputDir() { return QStringLiteral(PANTROVA_BINARY_DIR "/screenshots/text"); }
};

QTEST_MAIN(TextScreenshots)
#include "text_screenshots.moc"

// Only the modules shown here, so this builds without the rest of the app.
Q_IMPORT_QML_PLUGIN(Pantrova_CorePlugin)
Q_IMPORT_QML_PLUGIN(Pantrova_WidgetsPlugin)
