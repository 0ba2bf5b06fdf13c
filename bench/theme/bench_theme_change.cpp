// A theme change (the user picks another colour, or switches between light and dark) over
// 2,000 texts styled by the theme's text roles, against 2,000 texts that bind only a colour
// of the theme, in the same run. The theme moves its colours over 200 ms; the animation is
// stepped here frame by frame (16 ms) with every item polished after each frame, as a window
// would before drawing it. Thread CPU time, best of the rounds.
//   bench_theme_change [rounds]        exit status 1 when a colour change costs the styled
//                                      texts more than 1.3 times the colour-only ones

#include "core/di/service_locator.h"
#include "core/theme/fonts.h"
#include "core/theme/theme.h"

#include <QtQml/qqmlextensionplugin.h>

#include <QAbstractAnimation>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickRenderControl>
#include <QQuickWindow>
#include <QTextStream>

#include <ctime>
#include <limits>
#include <memory>

Q_IMPORT_QML_PLUGIN(Pantrova_CorePlugin)

namespace {

constexpr int kTexts = 2000;
constexpr int kFrameMs = 16;

// Half the texts in a role with the theme's text colour, half in one with its own ink.
constexpr auto kStyled = R"(
import QtQuick
import Pantrova.Core
Column {
    Repeater {
        model: %1
        Text { required property int index; text: "Styled text " + index; font: Theme.bodyMedium.font; color: Theme.bodyMedium.color }
    }
    Repeater {
        model: %1
        Text { required property int index; text: "Styled text " + index; font: Theme.titleSmall.font; color: Theme.titleSmall.color }
    }
}
)";

constexpr auto kColourOnly = R"(
import QtQuick
import Pantrova.Core
Column {
    Repeater {
        model: %1
        Text { required property int index; text: "Plain text " + index; color: Theme.onSurface }
    }
    Repeater {
        model: %1
        Text { required property int index; text: "Plain text " + index; color: Theme.onSurfaceVariant }
    }
}
)";

double threadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Animation time that moves only when told to, so every run sees the same frames.
class SteppedDriver : public QAnimationDriver {
public:
  qint64 elapsed() const override { return m_ms; }
  void step() {
    m_ms += kFrameMs;
    advance();
  }

protected:
  // Animation time counts from each start of the driver.
  void start() override {
    m_ms = 0;
    QAnimationDriver::start();
  }

private:
  qint64 m_ms = 0;
};

struct Bench {
  explicit Bench(SteppedDriver &stepped) : driver(stepped) {}
  SteppedDriver &driver;
  QQmlEngine engine;
  QQuickRenderControl control;
  QQuickWindow window{&control};

  std::unique_ptr<QQuickItem> make(const char *source) {
    QQmlComponent component(&engine);
    component.setData(QString::fromLatin1(source).arg(kTexts / 2).toUtf8(), QUrl());
    std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(component.create()));
    if (!item)
      qFatal("%s", qPrintable(component.errorString()));
    item->setParentItem(window.contentItem());
    control.polishItems();
    return item;
  }

  // One change, from its start to the last frame of its animation.
  double change(const QColor &seed, bool dark) {
    pantrova::Theme *theme = pantrova::sl.holder<pantrova::Theme>();
    const double start = threadCpuMs();
    theme->apply(seed, dark, true);
    control.polishItems();
    // The animation joins the running ones from the event loop, in two posted steps.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    for (int t = 0; t <= theme->animationMs() + kFrameMs; t += kFrameMs) {
      driver.step();
      control.polishItems();
    }
    const double ms = threadCpuMs() - start;
    if (theme->surface() != theme->targetScheme().surface)
      qFatal("the theme's animation did not finish");
    return ms;
  }
};

} // namespace

int main(int argc, char *argv[]) {
  QGuiApplication app(argc, argv);
  pantrova::Fonts::loadAll();
  QTextStream out(stdout);
  const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;

  // Installed before anything else can install a driver of its own.
  SteppedDriver driver;
  driver.install();
  Bench bench(driver);
  bench.engine.addImportPath(QStringLiteral("qrc:/"));
  bench.window.resize(800, 600);

  const QColor green = QColor::fromRgba(0xFF5FBE1E);
  const QColor red = QColor::fromRgba(0xFFF44336);
  pantrova::sl.holder<pantrova::Theme>()->apply(green, false, false);

  // [kind][0: styled, 1: colour only]
  double best[2][2];
  for (auto &kind : best)
    kind[0] = kind[1] = std::numeric_limits<double>::max();
  for (int round = 0; round <= rounds; ++round) {
    for (int styled = 0; styled < 2; ++styled) {
      auto texts = bench.make(styled == 0 ? kStyled : kColourOnly);
      // A colour change there and back, then light to dark and back.
      const double toRed = bench.change(red, false);
      const double colour = std::min(toRed, bench.change(green, false));
      const double toDark = bench.change(green, true);
      const double mode = std::min(toDark, bench.change(green, false));
      if (round == 0)
        continue; // compiles the components and warms the caches
      best[0][styled] = std::min(best[0][styled], colour);
      best[1][styled] = std::min(best[1][styled], mode);
    }
  }

  const double colourRatio = best[0][0] / best[0][1];
  const double modeRatio = best[1][0] / best[1][1];
  out << kTexts << " texts, one theme change each (" << pantrova::sl.holder<pantrova::Theme>()->animationMs()
      << " ms animation in " << kFrameMs << " ms frames), thread CPU time, best of " << rounds << ":\n"
      << "  colour change: styled " << best[0][0] << " ms, colour only " << best[0][1] << " ms, ratio "
      << colourRatio << "\n"
      << "  light/dark:    styled " << best[1][0] << " ms, colour only " << best[1][1] << " ms, ratio "
      << modeRatio << "\n";
  const bool ok = colourRatio <= 1.3;
  out << (ok ? "PASS" : "FAIL") << ": a colour change over styled texts within 1.3 x colour-only bindings\n";
  return ok ? 0 : 1;
}
