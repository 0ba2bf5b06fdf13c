// A model answer is outside input: pictures in it, written as Markdown or HTML, with web,
// file or relative addresses, load nothing. The Markdown view shows a Markdown picture as
// its alt text and its address, HTML as the text it is (line breaks in table cells aside),
// and the formatted text shows the text as written. A fake server that every such address
// points at must see no request while both views are on screen.
#include "app/app_main.h"
#include "core/theme/fonts.h"
#include "fakes/fake_http_server.h"

#include "pantrova_qml_plugins.h"

#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include <memory>

using namespace pantrova;
using pantrova::testing::FakeHttpServer;

namespace {

constexpr auto kHarness = R"(
import QtQuick
import Pantrova.Widgets

Column {
    property string answer
    readonly property alias markdown: markdown
    width: 600
    CustomizedMarkdown { id: markdown; width: parent.width; text: answer }
    TextWellFormattedWithBulleted { width: parent.width; text: answer }
}
)";

// Pictures and resources named in a document, as the view will look them up.
int imagesIn(QTextDocument *document) {
  int images = 0;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat())
        ++images;
  return images;
}

} // namespace

class TestAnswersLoadNothing : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    Fonts::loadAll();
    addAppImportPath(m_engine);
    m_component = std::make_unique<QQmlComponent>(&m_engine);
    m_component->setData(kHarness, QUrl(QStringLiteral("qrc:/answers/Harness.qml")));
    QVERIFY2(m_component->isReady(), qPrintable(m_component->errorString()));
    QVERIFY(m_server.start());
    // Anything the server gets is a failure; it answers with a real picture all the same,
    // so that a view that did fetch would also show it.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(m_dir.isValid());
    m_picturePath = m_dir.filePath(QStringLiteral("t.png"));
    QVERIFY(picture.save(m_picturePath));
    QFile png(m_picturePath);
    QVERIFY(png.open(QIODevice::ReadOnly));
    const QByteArray bytes = png.readAll();
    m_server.setHandler([bytes](const FakeHttpServer::Request &) {
      FakeHttpServer::Response response;
      response.contentType = "image/png";
      response.body = bytes;
      return response;
    });
  }

  void answers_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("shown"); // texts the Markdown view must show
    const QString web = m_server.baseUrl().toString() + QStringLiteral("/t.png");
    const QString file = QUrl::fromLocalFile(m_picturePath).toString();
    QTest::newRow("Markdown picture") << QStringLiteral("Look: ![x](%1) here").arg(web) << QStringList{"Look: x (", web, ") here"};
    QTest::newRow("Markdown picture with a title")
        << QStringLiteral("![a dish](%1 \"Koshari\")").arg(web) << QStringList{"a dish (", web};
    // Qt's reader drops a picture without alt text altogether.
    QTest::newRow("Markdown picture without alt text") << QStringLiteral("![](%1)\n\nnext").arg(web) << QStringList{"next"};
    QTest::newRow("HTML picture") << QStringLiteral("Text <img src=\"%1\" alt=\"y\"> more").arg(web)
                                  << QStringList{QStringLiteral("Text <img src=\"%1\" alt=\"y\"> more").arg(web)};
    QTest::newRow("HTML picture alone") << QStringLiteral("<img src=\"%1\">\n\nAfter").arg(web)
                                        << QStringList{QStringLiteral("<img src=\"%1\">").arg(web), "After"};
    QTest::newRow("style sheet") << QStringLiteral("<link rel=\"stylesheet\" href=\"%1\">\n\nAfter").arg(web)
                                 << QStringList{"After"};
    // Nothing after an unclosed tag goes missing.
    QTest::newRow("unclosed tag") << QStringLiteral("a <span>open\n\nnext paragraph") << QStringList{"<span>open", "next paragraph"};
    QTest::newRow("line breaks in a table cell")
        << QStringLiteral("| a | b |\n|---|---|\n| one<br>two<BR/>three<br />four | `x<br>y` |\n\nafter")
        << QStringList{"one\ntwo\nthree\nfour", "x<br>y", "after"};
    QTest::newRow("picture in a table")
        << QStringLiteral("| a | b |\n|---|---|\n| ![cell](%1) | 2 |").arg(web) << QStringList{"cell (", web};
    QTest::newRow("picture inside a link") << QStringLiteral("[![badge](%1)](https://example.org)").arg(web)
                                           << QStringList{"badge (", web};
    QTest::newRow("file: picture") << QStringLiteral("![secret](%1)").arg(file) << QStringList{"secret (", file};
    QTest::newRow("plain path picture") << QStringLiteral("![secret](%1)").arg(m_picturePath) << QStringList{"secret ("};
    QTest::newRow("relative picture") << QStringLiteral("![rel](t.png)") << QStringList{"rel (t.png)"};
    QTest::newRow("reference-style picture")
        << QStringLiteral("![ref][1]\n\n[1]: %1").arg(web) << QStringList{"ref (", web};
  }

  void answers() {
    QFETCH(QString, answer);
    QFETCH(QStringList, shown);
    m_server.clear();

    QQuickWindow window;
    std::unique_ptr<QObject> object(m_component->create());
    QVERIFY2(object, qPrintable(m_component->errorString()));
    auto *root = qobject_cast<QQuickItem *>(object.get());
    root->setParentItem(window.contentItem());
    root->setProperty("answer", answer);
    window.resize(600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!window.grabWindow().isNull());

    auto *markdown = root->property("markdown").value<QQuickItem *>();
    auto *edit = markdown->findChild<QQuickItem *>(QStringLiteral("markdownText"));
    QVERIFY(edit);
    QTextDocument *document = edit->property("textDocument").value<QQuickTextDocument *>()->textDocument();
    auto *reader = markdown->findChild<QObject *>(QStringLiteral("markdownDocument"));
    QVERIFY(reader);
    QTRY_VERIFY(reader->property("revision").toInt() > 0);
    QCOMPARE(imagesIn(document), 0);
    const QString plain = document->toPlainText();
    for (const QString &text : shown)
      QVERIFY2(plain.contains(text), qPrintable(QStringLiteral("\"%1\" not in \"%2\"").arg(text, plain)));

    // Long enough for any load that had started to arrive.
    QTest::qWait(300);
    QVERIFY(!window.grabWindow().isNull());
    QCOMPARE(m_server.requestCount(), 0);
    QCOMPARE(m_server.connectionCount(), 0);
  }

private:
  QQmlEngine m_engine;
  std::unique_ptr<QQmlComponent> m_component;
  FakeHttpServer m_server;
  QTemporaryDir m_dir;
  QString m_picturePath;
};

QTEST_MAIN(TestAnswersLoadNothing)
#include "tst_answers_load_nothing.moc"
