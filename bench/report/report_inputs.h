#pragma once

// The scan a report benchmark prints: a camera-sized photograph and answers shaped like the
// vision model's. Shared so that every benchmark of the report measures the same work.

#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QString>

#include <algorithm>

namespace pantrova::bench {

// 4000 x 3000 pixels of shading with grain, saved as a camera would (several megabytes).
// Returns the file's size.
inline qint64 writePhotograph(const QString &path) {
  QImage image(4000, 3000, QImage::Format_RGB888);
  QRandomGenerator random(11);
  for (int y = 0; y < image.height(); ++y) {
    uchar *line = image.scanLine(y);
    for (int x = 0; x < image.width(); ++x) {
      const int grain = int(random.bounded(24u)) - 12;
      line[3 * x] = uchar(std::clamp(70 + x / 30 + grain, 0, 255));
      line[3 * x + 1] = uchar(std::clamp(80 + y / 25 + grain, 0, 255));
      line[3 * x + 2] = uchar(std::clamp(40 + (x + y) / 60 + grain, 0, 255));
    }
  }
  image.save(path, "JPEG", 92);
  return QFile(path).size();
}

// About 3 KB of the Markdown the vision model writes: headings, a list, a table, prose.
inline QString answer(int n) {
  QString text = QStringLiteral("## Section %1\n\nThe dish in the picture is **grilled chicken** with rice and a green "
                                "salad. Estimates are per serving and vary with portion size and oil.\n\n")
                     .arg(n);
  text += QStringLiteral("| Item | Calories | Protein (g) | Fat (g) |\n|---|---|---|---|\n");
  for (int row = 0; row < 8; ++row)
    text += QStringLiteral("| Item %1 | %2 | %3 | %4 |\n").arg(row).arg(100 + 17 * row).arg(3 + row).arg(1 + row % 4);
  text += QStringLiteral("\n");
  while (text.size() < 3000)
    text += QStringLiteral("- A point about vitamins, minerals and how the food is prepared at home, with *care*.\n");
  return text.left(3072);
}

// An answer that grows in the three ways a model's answer can run long: `times` × 40
// table rows, `times` × 60 lines of code and one word of `times` × 2,000 letters, around
// a little prose. The 8× answer is the 1× answer's parts made eight times as long.
inline QString grownAnswer(int times) {
  QString text = QStringLiteral("## Nutrients\n\nEstimates per serving; they vary with portion size and oil.\n\n"
                                "| Item | Calories | Protein (g) | Fat (g) |\n|---|---|---|---|\n");
  for (int row = 0; row < 40 * times; ++row)
    text += QStringLiteral("| Item %1 | %2 | %3 | %4 |\n").arg(row).arg(100 + row % 400).arg(3 + row % 30).arg(1 + row % 4);
  text += QStringLiteral("\nThe recipe as a program:\n\n```python\n");
  for (int line = 0; line < 60 * times; ++line)
    text += QStringLiteral("grams_%1 = weigh(ingredient_%1) * portion  # step %1\n").arg(line);
  text += QStringLiteral("```\n\nA reference code the model copied whole: ");
  for (int letter = 0; letter < 2000 * times; ++letter)
    text += QChar(u'a' + letter % 26);
  text += QStringLiteral(" and a closing sentence.\n");
  return text;
}

} // namespace pantrova::bench
