// Icons cannot fall back to words: every icon of the app's one list is drawn from the icon
// font as one glyph, a name outside the list draws nothing, and every icon the QML names,
// whichever way it is written, is on the list.

#include "core/di/service_locator.h"
#include "core/theme/fonts.h"
#include "core/theme/theme.h"
#include "core/ui/icons.h"

#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <memory>

#include "pantrova_qml_plugins.h"

namespace {

// The string literals given to an icon property (name, icon, iconName), also inside a
// conditional or a model entry: `name: fav ? "favorite" : "favorite_border"`.
QStringList iconLiteralsIn(const QString &qml) {
  static const QRegularExpression binding(
      QStringLiteral(R"((?<![\w.])(?:name|icon|iconName)\s*:\s*([^,}\n;]*))"));
  static const QRegularExpression literal(QStringLiteral(R"re("([a-z0-9_]+)")re"));
  // What a value is compared with chooses the icon; it is none itself.
  static const QRegularExpression compared(QStringLiteral("[!=]==?\\s*\"[^\"]*\""));
  QStringList found;
  for (auto match = binding.globalMatch(qml); match.hasNext();) {
    const QString value = match.next().captured(1).remove(compared);
    for (auto words = literal.globalMatch(value); words.hasNext();)
      found.append(words.next().captured(1));
  }
  return found;
}

} // namespace

class TestIcons : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    pantrova::Fonts::loadAll();
  }

  // Each listed icon comes out of the icon font as one square glyph with ink in it; a
  // name that did not become a ligature would be a row of letters several times as wide.
  void everyListedIconDrawsAsOneGlyph() {
    const QStringList names = pantrova::sl.holder<pantrova::Icons>()->names();
    QVERIFY(names.size() >= 10);
    QVERIFY2(QFontDatabase::families().contains(pantrova::sl.holder<pantrova::Theme>()->iconFontFamily()),
             "the icon font was not built into the app (tools/dev.sh fetches its package)");
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(R"(
      import QtQuick
      import Pantrova.Core
      Window {
        width: 48 * 10; height: 48 * Math.ceil(Icons.names.length / 10); visible: true; color: "white"
        property alias icons: icons
        Repeater {
          id: icons
          model: Icons.names
          MaterialIcon { required property string modelData; required property int index
                         name: modelData; size: 40; color: "black"
                         x: 48 * (index % 10) + 4; y: 48 * Math.floor(index / 10) + 4 }
        }
      })",
                      QUrl(QStringLiteral("icons.qml")));
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QImage image = window->grabWindow();
    auto *repeater = root->property("icons").value<QQuickItem *>();
    QCOMPARE(repeater->property("count").toInt(), names.size());
    for (int i = 0; i < names.size(); ++i) {
      QQuickItem *icon = nullptr;
      QMetaObject::invokeMethod(repeater, "itemAt", Q_RETURN_ARG(QQuickItem *, icon), Q_ARG(int, i));
      QVERIFY(icon);
      const qreal width = icon->property("contentWidth").toReal();
      QVERIFY2(width > 20 && width <= 40 * 1.2,
               qPrintable(QStringLiteral("%1 is %2 px wide: drawn as letters").arg(names.at(i)).arg(width)));
      int ink = 0;
      const QRect cell = icon->mapRectToScene(QRectF(0, 0, 40, 40)).toRect();
      for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
          ink += qGray(image.pixel(x, y)) < 128;
      QVERIFY2(ink > 30, qPrintable(names.at(i) + QStringLiteral(" draws nothing")));
    }
  }

  // A name outside the list draws nothing at all, and says so.
  void unlistedNameDrawsNothing() {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData("import Pantrova.Core\nMaterialIcon { name: \"favorite_border\" }\n",
                      QUrl(QStringLiteral("one.qml")));
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("\"favorite_border\" is not in .*icon-names.txt")));
    std::unique_ptr<QObject> icon(component.create());
    QVERIFY(icon);
    QCOMPARE(icon->property("text").toString(), QString());
    QCOMPARE(icon->property("contentWidth").toReal(), 0.0);
  }

  void literalsAreFound_data() {
    QTest::addColumn<QString>("qml");
    QTest::addColumn<QStringList>("icons");
    QTest::newRow("plain") << "name: \"search\"" << QStringList{"search"};
    QTest::newRow("conditional") << "name: fav ? \"favorite\" : \"favorite_border\""
                                 << QStringList{"favorite", "favorite_border"};
    QTest::newRow("model entry") << "{ key: \"home\", text: qsTr(\"Home\"), icon: \"home_filled\" }"
                                 << QStringList{"home_filled"};
    QTest::newRow("icon button") << "IconButton { iconName: open ? \"close\" : \"menu\"; size: 3 }"
                                 << QStringList{"close", "menu"};
    QTest::newRow("chosen by a comparison")
        << "name: kind === \"fits\" ? \"check_circle\" : kind !== \"unsure\" ? \"error\" : \"warning_rounded\""
        << QStringList{"check_circle", "error", "warning_rounded"};
    QTest::newRow("not icons")
        << "objectName: \"search\"\nAccessible.name: qsTr(\"Back\")\nname: path.substring(1)"
        << QStringList{};
  }

  void literalsAreFound() {
    QFETCH(QString, qml);
    QFETCH(QStringList, icons);
    QCOMPARE(iconLiteralsIn(qml), icons);
  }

  // Whatever the QML names must be on the list, or the font is cut without it.
  void everyIconNamedInQmlIsListed() {
    const QStringList listed = pantrova::sl.holder<pantrova::Icons>()->names();
    QStringList missing;
    int files = 0;
    for (QDirIterator it(QStringLiteral(PANTROVA_SOURCE_DIR "/src"), {QStringLiteral("*.qml")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
      QFile file(it.next());
      QVERIFY(file.open(QIODevice::ReadOnly));
      ++files;
      for (const QString &name : iconLiteralsIn(QString::fromUtf8(file.readAll())))
        if (!listed.contains(name))
          missing.append(QFileInfo(file).fileName() + QStringLiteral(": ") + name);
    }
    QVERIFY(files > 10);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
  }
};

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
